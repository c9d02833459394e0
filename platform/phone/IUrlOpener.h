// The system's opener of links: a web page (the store page of a game) or a
// mail link (the feedback mail). The game builds the link; the opener checks
// it where it leaves the game and hands it to the system as it is.
#pragma once

#include <string>

namespace Phone
{

class IUrlOpener
{
public:
    virtual ~IUrlOpener() = default;
    // Asks the system to open the link; false (with a log line) when it is refused or cannot be handed over.
    virtual bool OpenURL(const std::string& url) = 0;
};

} // namespace Phone
