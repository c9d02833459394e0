/*
 * Implements thread attachment, exception translation, global references and look-ups for JNI. Env
 * supplies the environment valid on the calling thread, and a thread-local object undoes an
 * attachment made there. Calls into Java are followed by Check, which turns a pending Java
 * exception into a C++ one, while ThrowToJava goes the other way at the edge of a native method.
 */
#include "kivo/Android/Kivo/Internal/Jni.h"

#include "kivo/Android/Kivo/Internal/JniStrings.h"

#include <exception>

namespace Kivo::Internal::Jni
{
namespace
{
// Detaches, when the thread ends, a thread that Env attached.
struct Attachment
{
    // Stays null on threads the JVM already knew, so those are never detached from here.
    JavaVM* vm = nullptr;
    ~Attachment()
    {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};
thread_local Attachment attachment;

// Must be called with no exception pending, as Check ensures. Each failure inside clears its own
// exception and falls back to a fixed text, so the caller can still throw.
std::string Describe(JNIEnv* env, jthrowable error)
{
    Local<jclass> throwable(env, env->FindClass("java/lang/Throwable"));
    if (!throwable)
    {
        env->ExceptionClear();
        return "a Java exception";
    }
    const jmethodID toString = env->GetMethodID(throwable.Get(), "toString", "()Ljava/lang/String;");
    if (toString == nullptr)
    {
        env->ExceptionClear();
        return "a Java exception";
    }
    Local<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(error, toString)));
    if (env->ExceptionCheck())
    {
        env->ExceptionClear();
        return "a Java exception";
    }
    return ToUtf8(env, text.Get());
}
} // namespace

JNIEnv* Env(JavaVM* vm)
{
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    // An already attached thread takes this path, so repeated calls attach only once.
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) throw JavaException("kivo: the JVM does not support JNI 1.6");
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("kivo-native"), nullptr};
    // A daemon thread does not hold up the JVM's shutdown.
    if (vm->AttachCurrentThreadAsDaemon(&env, &args) != JNI_OK)
        throw JavaException("kivo: a thread could not be attached to the JVM");
    // Set only after a successful attach, so the thread's end never detaches what was not
    // attached.
    attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

void Check(JNIEnv* env, std::string_view what)
{
    if (!env->ExceptionCheck()) return;
    Local<jthrowable> error(env, env->ExceptionOccurred());
    // Most JNI calls are not allowed while an exception is pending, so it is cleared before
    // Describe calls toString; the local reference keeps the throwable reachable.
    env->ExceptionClear();
    throw JavaException(std::string(what) + ": " + Describe(env, error.Get()));
}

void ThrowToJava(JNIEnv* env) noexcept
{
    std::string what = "a C++ exception";
    try
    {
        // Rethrows the exception being handled to learn its type. Outside a catch block there is
        // none, and the program would terminate.
        throw;
    }
    catch (const std::exception& e)
    {
        what = e.what();
    }
    catch (...)
    {
    }
    if (env->ExceptionCheck()) return; // a Java exception is already on its way
    Local<jclass> runtime(env, env->FindClass("java/lang/RuntimeException"));
    if (!runtime) return; // FindClass left its own error pending
    // ThrowNew expects modified UTF-8, which differs from standard UTF-8 for embedded nulls and
    // characters beyond U+FFFF.
    const auto text = ToModifiedUtf8(what);
    env->ThrowNew(runtime.Get(), text.c_str());
}

Global::Global(JavaVM* vm, JNIEnv* env, jobject local) : _vm(vm), _ref(local ? env->NewGlobalRef(local) : nullptr) {}

Global& Global::operator=(Global&& other) noexcept
{
    if (this != &other)
    {
        this->~Global();
        _vm = other._vm;
        _ref = std::exchange(other._ref, nullptr);
    }
    return *this;
}

Global::~Global()
{
    // Empty and moved-from objects end here, without needing an environment or attaching the
    // thread.
    if (_ref == nullptr) return;
    try
    {
        Env(_vm)->DeleteGlobalRef(_ref);
    }
    catch (const std::exception&)
    {
        // A thread that cannot reach the JVM any more leaves the reference to the JVM's end.
    }
    _ref = nullptr;
}

Global FindClass(JavaVM* vm, JNIEnv* env, const char* name)
{
    // The local reference is dropped on return; only the global one outlives this call and may be
    // used from other threads.
    Local<jclass> cls(env, env->FindClass(name));
    Check(env, std::string("kivo: Java class ") + name);
    return Global(vm, env, cls.Get());
}

jmethodID StaticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature)
{
    // A method ID is not a reference, so it needs no release.
    const jmethodID id = env->GetStaticMethodID(cls, name, signature);
    Check(env, std::string("kivo: Java static method ") + name + signature);
    return id;
}

jmethodID Method(JNIEnv* env, jclass cls, const char* name, const char* signature)
{
    const jmethodID id = env->GetMethodID(cls, name, signature);
    Check(env, std::string("kivo: Java method ") + name + signature);
    return id;
}

} // namespace Kivo::Internal::Jni
