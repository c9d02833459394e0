// Hands an address (a store page, a mail link) to the system's opener. The
// desktop's and the phone's openers register themselves under this interface;
// without one, a screen that wants to open an address logs that it cannot.
#pragma once

#include "platform/phone/IUrlOpener.h"

#include <string>

namespace Voxmire::UI
{

// The phone layer's opener (Phone::DesktopUrlOpener on the desktop), registered by the phone's services.
using IUrlOpener = Phone::IUrlOpener;

// Opens url with the registered opener; false (and a log line) when there is none or it refused.
bool OpenUrl(const std::string& url);

} // namespace Voxmire::UI
