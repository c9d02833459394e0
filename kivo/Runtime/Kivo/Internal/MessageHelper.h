// Builds one ad unit's tags: prefix + infix + ad id.
#pragma once

#include <string>

namespace Kivo::Internal
{

// Keeps the prefix and ad id of one unit, so every tag built here differs from the others in its
// infix alone. The infixes bring their own underscores: prefix "P" and id "7" make Load() return
// "P_load_7".
class MessageHelper
{
public:
    MessageHelper(std::string prefix, std::string adId);

    std::string IsLoaded() const { return Make("_isLoaded_"); }
    std::string Load() const { return Make("_load_"); }
    std::string Show() const { return Make("_show_"); }
    std::string SetVisible() const { return Make("_setVisible_"); }
    std::string SetPosition() const { return Make("_setPosition_"); }
    std::string SetSize() const { return Make("_setSize_"); }
    std::string OnLoaded() const { return Make("_onLoaded_"); }
    std::string OnFailedToLoad() const { return Make("_onFailedToLoad_"); }
    std::string OnFailedToShow() const { return Make("_onFailedToShow_"); }
    std::string OnClicked() const { return Make("_onClicked_"); }
    std::string OnClosed() const { return Make("_onClosed_"); }

private:
    // The infix must be a non-null, terminated string, as it goes straight into the concatenation.
    std::string Make(const char* infix) const;

    std::string _prefix;
    std::string _adId;
};

} // namespace Kivo::Internal
