// The small JNI toolkit of the library's Java half: the calling thread's
// environment (a thread the JVM did not make is attached on first use, as a
// daemon, and detached when it ends), owned local and global references, and
// exceptions in both directions: a Java exception pending after a call becomes
// a C++ JavaException, and a C++ exception never leaves a native method (it
// becomes a Java RuntimeException there).
#pragma once

#include <jni.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Kivo::Internal::Jni
{

// A Java exception that came out of a call into Java (its toString()).
class JavaException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The calling thread's environment, attaching the thread to the VM when needed.
JNIEnv* Env(JavaVM* vm);

// Throws JavaException (and clears the Java one) when a Java exception is pending after `what`.
void Check(JNIEnv* env, std::string_view what);

// In a native method's catch (...): raises the C++ exception being handled as a Java RuntimeException.
void ThrowToJava(JNIEnv* env) noexcept;

// A local reference released when it goes out of scope. An attached native thread
// (the game's main thread) never returns to Java, so nothing else would release it.
template <class T = jobject> class Local
{
public:
    Local() = default;
    Local(JNIEnv* env, T ref) : _env(env), _ref(ref) {}
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    Local(Local&& other) noexcept : _env(other._env), _ref(std::exchange(other._ref, nullptr)) {}
    Local& operator=(Local&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            _env = other._env;
            _ref = std::exchange(other._ref, nullptr);
        }
        return *this;
    }
    ~Local() { Reset(); }

    T Get() const { return _ref; }
    explicit operator bool() const { return _ref != nullptr; }
    void Reset()
    {
        if (_ref != nullptr) _env->DeleteLocalRef(_ref);
        _ref = nullptr;
    }

private:
    JNIEnv* _env = nullptr;
    T _ref = nullptr;
};

// A global reference, released (from whichever thread) when it goes.
class Global
{
public:
    Global() = default;
    Global(JavaVM* vm, JNIEnv* env, jobject local);
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;
    Global(Global&& other) noexcept : _vm(other._vm), _ref(std::exchange(other._ref, nullptr)) {}
    Global& operator=(Global&& other) noexcept;
    ~Global();

    jobject Get() const { return _ref; }
    jclass Class() const { return static_cast<jclass>(_ref); }
    explicit operator bool() const { return _ref != nullptr; }

private:
    JavaVM* _vm = nullptr;
    jobject _ref = nullptr;
};

// Look-ups that throw JavaException with the name when they fail. A class is
// returned as a global reference: look-ups are made once and kept.
Global FindClass(JavaVM* vm, JNIEnv* env, const char* name);
jmethodID StaticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature);
jmethodID Method(JNIEnv* env, jclass cls, const char* name, const char* signature);

} // namespace Kivo::Internal::Jni
