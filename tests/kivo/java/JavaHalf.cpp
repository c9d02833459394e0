#include "java/JavaHalf.h"

#include <sstream>

// The JVM handles its own faults (implicit null checks and safepoints are
// SIGSEGVs it expects), and it keeps memory to the end of the process: the
// address sanitizer must leave those signals alone and not count that memory.
#if defined(__SANITIZE_ADDRESS__)
#define KIVO_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIVO_TESTS_ASAN 1
#endif
#endif
#ifdef KIVO_TESTS_ASAN
extern "C" const char* __asan_default_options()
{
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:detect_leaks=0:allow_user_segv_handler=1";
}
#endif

namespace KivoTests
{

JavaVM* PrepareNativeSide()
{
    Phone::JvmOptions options;
    options.classPath = {Phone::EmbeddedJvm::BuiltClasses(), KIVO_TEST_JAVA_CLASSES};
    options.checkJni = true;
    options.extra = {"-Xmx128m"};
    return Phone::EmbeddedJvm::Start(options);
}

std::string JniReports()
{
    std::istringstream lines(Phone::EmbeddedJvm::Output());
    std::string line;
    std::string reports;
    while (std::getline(lines, line))
        if (line.find("WARNING") != std::string::npos || line.find("FATAL") != std::string::npos ||
            line.find("JNI") != std::string::npos)
            reports += line + "\n";
    return reports;
}

} // namespace KivoTests
