// Hands an address (a store page, a mail link) to the system's opener. The
// desktop's and the phone's openers register themselves under this interface;
// without one, a screen that wants to open an address logs that it cannot.
#pragma once

#include <string>

namespace Voxmire::UI
{

class IUrlOpener
{
public:
    virtual ~IUrlOpener() = default;
    // False when the address was refused or no opener took it.
    virtual bool OpenURL(const std::string& url) = 0;
};

// Opens url with the registered opener; false (and a log line) when there is none or it refused.
bool OpenUrl(const std::string& url);

} // namespace Voxmire::UI
