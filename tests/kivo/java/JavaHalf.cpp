/*
 * Starts the embedded JVM with JNI checking on and filters its output down to the lines that the
 * fixture compares before and after each test.
 */
#include "java/JavaHalf.h"

#include <sstream>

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
    // A line matching several of the markers is still added once.
    while (std::getline(lines, line))
        if (line.find("WARNING") != std::string::npos || line.find("FATAL") != std::string::npos ||
            line.find("JNI") != std::string::npos)
            reports += line + "\n";
    return reports;
}

} // namespace KivoTests
