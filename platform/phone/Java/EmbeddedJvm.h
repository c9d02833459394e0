// The desktop's JVM, started inside the game's process for Kivo's Java half
// (JNI_CreateJavaVM). JNI allows one JVM per process and no second start after
// it has gone, so it is started once and lives until the process ends. What
// the JVM itself writes (its warnings, the checked-JNI reports) is kept for
// reading back and echoed to standard error.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace Phone
{

struct JvmOptions
{
    // Folders or jars with the Java half's classes (and a test's own).
    std::vector<std::string> classPath;
    // -Xcheck:jni: the JVM checks every JNI call and reports misuse (tests).
    bool checkJni = false;
    // Further options as the java launcher takes them ("-Xmx64m").
    std::vector<std::string> extra;
};

class EmbeddedJvm
{
public:
    // Starts the JVM, or returns the one already started (whose options stay).
    // Throws std::runtime_error when it cannot start.
    static JavaVM* Start(const JvmOptions& options);
    // The started JVM, or null.
    static JavaVM* Vm();
    // Everything the JVM wrote since it started.
    static std::string Output();
    // The classes of the Java half this build compiled (empty when it compiled none).
    static std::string BuiltClasses();
};

} // namespace Phone
