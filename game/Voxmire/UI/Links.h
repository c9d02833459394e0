// The links the game's screens open: this game's store page and the feedback
// mail, built from the addresses of content/UI/Links.json. Whatever goes into
// a link is percent-encoded (everything but letters, digits and "-._~"), so a
// typed text with "&", "?", "#", "%" or spaces arrives whole as the mail's
// body and cannot add a parameter of its own. The addresses are checked where
// they are read; one that does not pass is logged and left empty, and an empty
// address opens nothing.
#pragma once

#include <string>
#include <string_view>

namespace Voxmire::UI
{

// Every byte but the unreserved characters of a URL as %XX (upper-case hex digits).
std::string PercentEncode(std::string_view text);

struct Links
{
    std::string feedbackMail; // a plain address: letters, digits and ".-_+" around one "@"
    std::string storePage;    // an https address with "{0}" for the package identifier

    // content/UI/Links.json, checked.
    static Links Load();
    static Links FromText(std::string_view text, std::string_view what);

    // The store page of this game (empty when there is no store page address).
    std::string GameStorePage() const;
    // "mailto:ADDRESS?subject=...&body=..." with both parts percent-encoded (empty without an address).
    std::string FeedbackMail(std::string_view subject, std::string_view body) const;
};

} // namespace Voxmire::UI
