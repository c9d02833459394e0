/*
 * Turns a name into a native half for a host and keeps the process-wide default name. A mutex
 * guards the default, so setting and reading it may happen on different threads. The default is
 * stored as given: IsNativeHalf is the check, and MakeNativeHalf throws on a name it cannot make.
 */
#include "game/Voxmire/GameNativeHalf.h"

#include "platform/phone/NativeHost.h"
#ifdef VOXMIRE_KIVO_JAVA
#include "platform/phone/Java/EmbeddedJvm.h"
#include "platform/phone/Java/JavaNativeHost.h"
#endif

#include <mutex>
#include <stdexcept>

namespace Voxmire
{
namespace
{
std::mutex defaultMutex;
std::string defaultHalf = "desktop";
} // namespace

bool IsNativeHalf(const std::string& name)
{
#ifdef VOXMIRE_KIVO_JAVA
    if (name == "java") return true;
#endif
    return name == "desktop";
}

std::shared_ptr<Kivo::Internal::INativeHalf> MakeNativeHalf(const std::string& name, Stage::Host& host)
{
    if (name == "desktop") return Phone::NativeHost::Create(host);
#ifdef VOXMIRE_KIVO_JAVA
    if (name == "java")
    {
        Phone::JvmOptions options;
        options.classPath = {Phone::EmbeddedJvm::BuiltClasses()};
        // The JVM must be running before the Java half is created on it.
        Phone::EmbeddedJvm::Start(options);
        return Phone::JavaNativeHost::Create(host);
    }
#endif
    throw std::invalid_argument("no native half \"" + name + "\" in this build");
}

void SetDefaultNativeHalf(std::string name)
{
    std::lock_guard lock(defaultMutex);
    defaultHalf = std::move(name);
}

std::string DefaultNativeHalf()
{
    std::lock_guard lock(defaultMutex);
    return defaultHalf;
}

} // namespace Voxmire
