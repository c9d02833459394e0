/*
 * Starts the process's JVM on the first call of Start and hands the same pointer to later callers.
 * One static state holds that pointer and the text the JVM writes through the WriteOutput hook,
 * which Output copies out under its own lock.
 */
#include "platform/phone/Java/EmbeddedJvm.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace Phone
{
namespace
{
struct JvmState
{
    std::mutex start; // held while the JVM starts (which writes output)
    std::atomic<JavaVM*> vm{nullptr};
    // Separate from start because the JVM may call WriteOutput while Start still holds that mutex;
    // sharing one would deadlock.
    std::mutex outputMutex;
    std::string output;
};

JvmState& State()
{
    static JvmState state;
    return state;
}

extern "C" jint JNICALL WriteOutput(FILE* stream, const char* format, va_list args)
{
    // The arguments are read twice, here and by vfprintf below, and a va_list cannot be reused
    // after vsnprintf has consumed it.
    va_list copy;
    va_copy(copy, args);
    char buffer[2048];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n > 0)
    {
        std::lock_guard lock(State().outputMutex);
        // n is the full length even when the buffer cut the text: of 3000 characters, 2047 are
        // kept, without the closing NUL.
        State().output.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
    }
    return std::vfprintf(stream == stdout ? stderr : stream, format, args);
}
} // namespace

JavaVM* EmbeddedJvm::Start(const JvmOptions& options)
{
    auto& s = State();
    std::lock_guard lock(s.start);
    if (s.vm.load() != nullptr) return s.vm.load();
    std::vector<std::string> texts;
    std::string classPath;
    for (const auto& entry : options.classPath) classPath += (classPath.empty() ? "" : ":") + entry;
    texts.push_back("-Djava.class.path=" + classPath);
    // The game keeps its own signals (interrupt, terminate, quit); the JVM still handles its faults.
    texts.push_back("-Xrs");
    // No shared performance files in /tmp, a small heap and quick start-up: the Java half is small.
    texts.push_back("-XX:-UsePerfData");
    texts.push_back("-XX:+UseSerialGC");
    texts.push_back("-XX:TieredStopAtLevel=1");
    if (options.checkJni) texts.push_back("-Xcheck:jni");
    for (const auto& e : options.extra) texts.push_back(e);

    std::vector<JavaVMOption> jvmOptions;
    // The options point into the strings of texts, so texts must neither grow nor go before
    // JNI_CreateJavaVM has returned.
    for (auto& t : texts) jvmOptions.push_back({t.data(), nullptr});
    jvmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&WriteOutput)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(jvmOptions.size());
    args.options = jvmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
        throw std::runtime_error("phone: the JVM did not start (class path " + classPath + ")");
    // Stored only after success, so Vm() stays null after a failed start.
    s.vm.store(vm);
    return vm;
}

JavaVM* EmbeddedJvm::Vm() { return State().vm.load(); }

std::string EmbeddedJvm::Output()
{
    std::lock_guard lock(State().outputMutex);
    return State().output;
}

std::string EmbeddedJvm::BuiltClasses()
{
#ifdef VOXMIRE_KIVO_JAVA_CLASSES
    return VOXMIRE_KIVO_JAVA_CLASSES;
#else
    return "";
#endif
}

} // namespace Phone
