/*
 * Runs simulated ad SDKs, written in Java, inside the embedded JVM and lets C++ stage, drive and
 * inspect them. Create builds the object, then Start registers the native methods, creates the
 * Java clock and the SimulatedSdks object and looks up the Java methods used later. Wakes come
 * from the other side: Java asks for one through ClockWakeAt, the host's worker pool runs it, and
 * Deliver calls into Java for what is due. EmbeddedJvm::Start must have succeeded before Create,
 * and the Stage::Host must outlive this object, which borrows its clock and workers.
 */
#include "platform/phone/Java/JavaNativeHost.h"

#include "kivo/Android/Kivo/Internal/JavaPeers.h"
#include "kivo/Android/Kivo/Internal/JniStrings.h"
#include "platform/phone/Java/EmbeddedJvm.h"
#include "platform/stage/core/Clock.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/tasks/MainThread.h"
#include "platform/stage/tasks/WorkerPool.h"

#include <stdexcept>

namespace Phone
{
namespace Jni = Kivo::Internal::Jni;

namespace
{
// Start uses these names twice: NativeHalfAndroid gets them as its source of the activity, and the
// same class receives the simulated SDKs through its install method. Both must mean the same
// class.
const Kivo::Internal::ActivitySource StandInActivity{"com/kivo/internal/sim/StandInActivity", "currentActivity"};

// What the Java clock's native methods reach.
struct ClockPeer
{
    // Borrowed from the Stage::Host, not owned. The owner below is weak, so a wake still waiting
    // in the pool does not keep the JavaNativeHost alive.
    Stage::IClock* clock;
    Stage::WorkerPool* workers;
    std::weak_ptr<JavaNativeHost> owner;
    std::function<void(JavaNativeHost&)> deliver;
};

// Java holds only a number, which each native method looks up here. Once the destructor has
// removed the entry, a late call from Java finds nothing and does no harm to a freed object.
Jni::PeerTable<const ClockPeer>& ClockPeers()
{
    static Jni::PeerTable<const ClockPeer> peers;
    return peers;
}

// Answers 0.0 once the peer has been removed, so Java code still running at that point gets a time
// rather than a failure.
jdouble JNICALL ClockNow(JNIEnv*, jclass, jlong peer)
{
    const auto p = ClockPeers().Find(peer);
    return p ? p->clock->Now() : 0.0;
}

// Delivers what is due once the clock reaches due. A job may run before its time (someone waits for
// all the pool's work, as a world that goes does): then the wake is asked for again from the next
// frame, so that the wait under way does not run it early once more and no answer is left unwoken.
void WakeAt(const std::shared_ptr<const ClockPeer>& p, double due)
{
    p->workers->RunAt(due, [p, due] {
        // With due at 5.0 and the clock at 3.0 the job has run early: it posts to the main thread,
        // which calls WakeAt with 5.0 again. At 5.0 or later it goes on to deliver.
        if (p->clock->Now() < due)
        {
            // Without this test an early job would keep posting itself for an SDK world that no
            // longer exists.
            if (!p->owner.lock()) return; // the host's SDKs have gone
            Stage::MainThread::Post([p, due] { WakeAt(p, due); });
            return;
        }
        // The locked pointer keeps the host alive until deliver returns. If it turns out to be the
        // last one, the destructor runs here, on the thread of this job.
        if (auto owner = p->owner.lock()) p->deliver(*owner);
    });
}

void JNICALL ClockWakeAt(JNIEnv* env, jclass, jlong peer, jdouble due)
{
    try
    {
        const auto p = ClockPeers().Find(peer);
        if (!p) return; // the host has gone; its SDKs are stopping
        WakeAt(p, due);
    }
    catch (...)
    {
        // A C++ exception must not unwind through the Java frames that called this method, so
        // whatever was thrown is passed to ThrowToJava instead. LogWrite does the same.
        Jni::ThrowToJava(env);
    }
}

// Levels of 2 and above are errors, 1 is a warning, and the rest, negative values included, are
// information.
void JNICALL LogWrite(JNIEnv* env, jclass, jint level, jstring text)
{
    try
    {
        const auto line = Jni::ToUtf8(env, text);
        if (level >= 2)
            Stage::Log::Error(line);
        else if (level == 1)
            Stage::Log::Warning(line);
        else
            Stage::Log::Info(line);
    }
    catch (...)
    {
        Jni::ThrowToJava(env);
    }
}

// The names and signatures in methods must match native methods declared by the Java class, or
// RegisterNatives leaves a Java exception pending, which Check looks for. In a signature J is a
// long, D a double and V no result, so "(JD)V" takes the peer number and the due time.
void Register(JNIEnv* env, jclass cls, const JNINativeMethod* methods, jint count, const char* what)
{
    env->RegisterNatives(cls, methods, count);
    Jni::Check(env, std::string("phone: native methods of ") + what);
}

// The profile as the Java SDKs read it: every member present, already checked.
std::string ProfileJson(const NativeProfile& p)
{
    // Made an object from the start, so that a profile without networks gives an empty object and
    // not a null.
    Stage::Json networks = Stage::Json::object();
    for (const auto& [id, b] : p.networks)
        networks[id] = Stage::Json{{"initialize", b.initialize},
                                   {"initialize_latency", b.initializeLatency},
                                   {"create", b.create},
                                   {"fill_rate", b.fillRate},
                                   {"load_latency", b.loadLatency},
                                   {"load_error_code", b.loadErrorCode},
                                   {"load_error_message", b.loadErrorMessage},
                                   {"show_failure_rate", b.showFailureRate},
                                   {"show_latency", b.showLatency},
                                   {"show_error_code", b.showErrorCode},
                                   {"show_error_message", b.showErrorMessage},
                                   {"reward_rate", b.rewardRate},
                                   {"click_rate", b.clickRate},
                                   {"reload_interval", b.reloadInterval},
                                   {"answer_shows", b.answerShows}};
    const Stage::Json profile{
        {"seed", p.seed},
        {"device",
         {{"version_name", p.device.versionName},
          {"version_code", p.device.versionCode},
          {"density", p.device.density},
          {"view_width", p.device.viewWidth},
          {"view_height", p.device.viewHeight}}},
        {"connection", {{"reachable", p.connection.reachable}, {"latency", p.connection.latency}}},
        {"networks", networks}};
    return profile.dump();
}
} // namespace

// The simulation's Java classes and methods, looked up once per host.
struct JavaNativeHost::Bindings
{
    Jni::Global world; // the SimulatedSdks
    jmethodID setProfile, setRecording, calls, countCalls, clearCalls, countSent, unit, pendingReplies, sendNow,
        sendAfter, deliverDue, stop;
    Jni::Global pluginManager;
    jmethodID version, plugins, addPlugin;
};

std::shared_ptr<JavaNativeHost> JavaNativeHost::Create(Stage::Host& host, NativeProfile profile)
{
    // Two steps, because weak_from_this gives an empty pointer until a shared_ptr owns the object,
    // and Start stores that pointer in the clock's peer. If Start throws, the object is complete
    // and its destructor cleans up what was done so far.
    auto native = std::make_shared<JavaNativeHost>(PassKey{}, host, std::move(profile));
    native->Start();
    return native;
}

JavaNativeHost::JavaNativeHost(PassKey, Stage::Host& host, NativeProfile profile)
    : _host(host), _vm(EmbeddedJvm::Vm()), _profile(std::move(profile))
{
    if (_vm == nullptr) throw std::logic_error("phone: the Java half needs the embedded JVM started first");
}

void JavaNativeHost::Start()
{
    // A JNIEnv belongs to one thread, so it is fetched anew in each method and not kept; only the
    // JavaVM pointer is shared between threads.
    JNIEnv* env = Jni::Env(_vm);
    _half = std::make_shared<Kivo::Internal::NativeHalfAndroid>(_vm, StandInActivity);

    auto clockClass = Jni::FindClass(_vm, env, "com/kivo/internal/sim/HostClock");
    // The native methods must be registered before the Java clock is created and used: a call to
    // one without its function would throw UnsatisfiedLinkError in Java.
    const JNINativeMethod clockNatives[] = {
        {const_cast<char*>("now"), const_cast<char*>("(J)D"), reinterpret_cast<void*>(&ClockNow)},
        {const_cast<char*>("wakeAt"), const_cast<char*>("(JD)V"), reinterpret_cast<void*>(&ClockWakeAt)},
    };
    Register(env, clockClass.Class(), clockNatives, 2, "HostClock");
    auto sinkClass = Jni::FindClass(_vm, env, "com/kivo/internal/sim/NativeLogSink");
    const JNINativeMethod sinkNatives[] = {
        {const_cast<char*>("write0"), const_cast<char*>("(ILjava/lang/String;)V"), reinterpret_cast<void*>(&LogWrite)},
    };
    Register(env, sinkClass.Class(), sinkNatives, 1, "NativeLogSink");

    // The Java half's log goes into the game's.
    auto logClass = Jni::FindClass(_vm, env, "com/kivo/internal/HostLog");
    {
        Jni::Local<jobject> sink(env, env->NewObject(sinkClass.Class(), Jni::Method(env, sinkClass.Class(), "<init>", "()V")));
        Jni::Check(env, "phone: the Java half's log sink");
        env->CallStaticVoidMethod(logClass.Class(),
                                  Jni::StaticMethod(env, logClass.Class(), "setSink", "(Lcom/kivo/internal/HostLog$Sink;)V"),
                                  sink.Get());
        Jni::Check(env, "phone: HostLog.setSink");
    }

    // Registered before the Java clock is built, because the clock's constructor takes the peer's
    // number and passes it back with its calls.
    _clockPeer = ClockPeers().Add(std::make_shared<const ClockPeer>(
        ClockPeer{&_host.Clock(), &_host.Workers(), weak_from_this(), [](JavaNativeHost& h) { h.Deliver(); }}));
    Jni::Local<jobject> clock(env, env->NewObject(clockClass.Class(), Jni::Method(env, clockClass.Class(), "<init>", "(J)V"),
                                                  _clockPeer));
    Jni::Check(env, "phone: the SDKs' clock");

    auto worldClass = Jni::FindClass(_vm, env, "com/kivo/internal/sim/SimulatedSdks");
    const jclass w = worldClass.Class();
    // Set before the lookups, with world still empty. Should one of them fail, the destructor sees
    // the empty world and does not call stop on it.
    _java = std::make_unique<Bindings>();
    auto& b = *_java;
    b.setProfile = Jni::Method(env, w, "setProfile", "(Ljava/lang/String;)V");
    b.setRecording = Jni::Method(env, w, "setRecording", "(Z)V");
    b.calls = Jni::Method(env, w, "calls", "()[Ljava/lang/String;");
    b.countCalls = Jni::Method(env, w, "countCalls", "(Ljava/lang/String;)I");
    b.clearCalls = Jni::Method(env, w, "clearCalls", "()V");
    b.countSent = Jni::Method(env, w, "countSent", "(Ljava/lang/String;)I");
    b.unit = Jni::Method(env, w, "unit", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    b.pendingReplies = Jni::Method(env, w, "pendingReplies", "()I");
    b.sendNow = Jni::Method(env, w, "sendNow", "(Ljava/lang/String;Ljava/lang/String;)V");
    b.sendAfter = Jni::Method(env, w, "sendAfter", "(DLjava/lang/String;Ljava/lang/String;)V");
    b.deliverDue = Jni::Method(env, w, "deliverDue", "()V");
    b.stop = Jni::Method(env, w, "stop", "()V");
    b.pluginManager = Jni::FindClass(_vm, env, "com/kivo/internal/HostPluginManager");
    b.version = Jni::StaticMethod(env, b.pluginManager.Class(), "version", "()Ljava/lang/String;");
    b.plugins = Jni::StaticMethod(env, b.pluginManager.Class(), "plugins", "()[Ljava/lang/String;");
    b.addPlugin = Jni::StaticMethod(env, b.pluginManager.Class(), "addPlugin", "(Ljava/lang/String;)V");

    // The constructor takes the whole profile as JSON text, the same form that SetProfile sends
    // later.
    const auto profile = Jni::NewString(env, ProfileJson(_profile));
    Jni::Local<jobject> world(
        env, env->NewObject(w, Jni::Method(env, w, "<init>", "(Lcom/kivo/internal/sim/SdkClock;Ljava/lang/String;)V"),
                            clock.Get(), profile.Get()));
    Jni::Check(env, "phone: the simulated SDKs");
    // The local reference ends with this method; the global one is what the other methods call and
    // what the destructor stops.
    b.world = Jni::Global(_vm, env, world.Get());

    auto activityClass = Jni::FindClass(_vm, env, StandInActivity.className.c_str());
    env->CallStaticVoidMethod(activityClass.Class(),
                              Jni::StaticMethod(env, activityClass.Class(), "install", "(Lcom/kivo/internal/sim/SimulatedSdks;)V"),
                              world.Get());
    Jni::Check(env, "phone: StandInActivity.install");
}

// The Java side is stopped while its clock peer is still registered, so the clock keeps working
// during stop. Only then is the peer removed, after which calls from Java find none.
JavaNativeHost::~JavaNativeHost()
{
    try
    {
        JNIEnv* env = Jni::Env(_vm);
        if (_java && _java->world)
        {
            env->CallVoidMethod(_java->world.Get(), _java->stop);
            Jni::Check(env, "phone: stopping the simulated SDKs");
        }
    }
    catch (const std::exception& e)
    {
        Stage::Log::Warning(e.what());
    }
    // Still 0 when Start failed before it registered the clock.
    if (_clockPeer != 0) ClockPeers().Remove(_clockPeer);
}

// This and the next two methods only forward to the NativeHalfAndroid made in Start, so the
// plug-in code runs against the same JNI half with simulated SDKs behind it.
std::unique_ptr<Kivo::Internal::IPluginManagerImpl> JavaNativeHost::CreatePluginManagerImpl()
{
    return _half->CreatePluginManagerImpl();
}

std::unique_ptr<Kivo::Internal::IMessageBridgeImpl> JavaNativeHost::CreateMessageBridgeImpl(
    Kivo::Internal::NativeCallback callCpp)
{
    return _half->CreateMessageBridgeImpl(std::move(callCpp));
}

std::unique_ptr<Kivo::Internal::IThreadImpl> JavaNativeHost::CreateThreadImpl(Kivo::Internal::RunCallback run,
                                                                              Kivo::Internal::RunDelayedCallback runDelayed)
{
    return _half->CreateThreadImpl(std::move(run), std::move(runDelayed));
}

// Called from the job that WakeAt gives the worker pool. There is no caller to report to, so a
// failure ends as a log line and does not escape into the pool.
void JavaNativeHost::Deliver()
{
    try
    {
        JNIEnv* env = Jni::Env(_vm);
        env->CallVoidMethod(_java->world.Get(), _java->deliverDue);
        Jni::Check(env, "phone: delivering the SDKs' answers");
    }
    catch (const std::exception& e)
    {
        Stage::Log::Error(e.what());
    }
}

// Java gets the new profile first and the copy follows once Check has passed, so Profile() does
// not show one that failed to arrive. The lock covers only the copy and is not held during the
// call into Java.
void JavaNativeHost::SetProfile(NativeProfile profile)
{
    JNIEnv* env = Jni::Env(_vm);
    const auto text = Jni::NewString(env, ProfileJson(profile));
    env->CallVoidMethod(_java->world.Get(), _java->setProfile, text.Get());
    Jni::Check(env, "phone: staging the SDKs' profile");
    std::lock_guard lock(_mutex);
    _profile = std::move(profile);
}

NativeProfile JavaNativeHost::Profile() const
{
    std::lock_guard lock(_mutex);
    return _profile;
}

void JavaNativeHost::AddPlugin(const std::string& name)
{
    JNIEnv* env = Jni::Env(_vm);
    const auto text = Jni::NewString(env, name);
    env->CallStaticVoidMethod(_java->pluginManager.Class(), _java->addPlugin, text.Get());
    Jni::Check(env, "phone: HostPluginManager.addPlugin");
}

void JavaNativeHost::SendFromNative(const std::string& tag, const std::string& message)
{
    JNIEnv* env = Jni::Env(_vm);
    const auto jtag = Jni::NewString(env, tag);
    const auto jmessage = Jni::NewString(env, message);
    env->CallVoidMethod(_java->world.Get(), _java->sendNow, jtag.Get(), jmessage.Get());
    Jni::Check(env, "phone: a native message");
}

void JavaNativeHost::SendAfter(double seconds, const std::string& tag, const std::string& message)
{
    JNIEnv* env = Jni::Env(_vm);
    const auto jtag = Jni::NewString(env, tag);
    const auto jmessage = Jni::NewString(env, message);
    env->CallVoidMethod(_java->world.Get(), _java->sendAfter, static_cast<jdouble>(seconds), jtag.Get(), jmessage.Get());
    Jni::Check(env, "phone: a later native message");
}

namespace
{
// A null array gives an empty list. Each element's local reference is released within its own
// turn, so a long array does not fill the JVM's table of local references.
std::vector<std::string> Strings(JNIEnv* env, jobjectArray array)
{
    std::vector<std::string> out;
    if (array == nullptr) return out;
    const jsize n = env->GetArrayLength(array);
    out.reserve(static_cast<std::size_t>(n));
    for (jsize i = 0; i < n; ++i)
    {
        Jni::Local<jstring> item(env, static_cast<jstring>(env->GetObjectArrayElement(array, i)));
        out.push_back(Jni::ToUtf8(env, item.Get()));
    }
    return out;
}
} // namespace

std::vector<NativeCall> JavaNativeHost::Calls() const
{
    JNIEnv* env = Jni::Env(_vm);
    Jni::Local<jobjectArray> array(env, static_cast<jobjectArray>(env->CallObjectMethod(_java->world.Get(), _java->calls)));
    Jni::Check(env, "phone: the calls");
    const auto flat = Strings(env, array.Get());
    std::vector<NativeCall> calls;
    // Java returns the calls flattened, two strings for each: four strings make two calls. A last
    // string without its partner would be left out.
    for (std::size_t i = 0; i + 1 < flat.size(); i += 2) calls.push_back({flat[i], flat[i + 1]});
    return calls;
}

std::size_t JavaNativeHost::CountCalls(std::string_view tag) const
{
    JNIEnv* env = Jni::Env(_vm);
    const auto jtag = Jni::NewString(env, tag);
    const jint n = env->CallIntMethod(_java->world.Get(), _java->countCalls, jtag.Get());
    Jni::Check(env, "phone: counting calls");
    return static_cast<std::size_t>(n);
}

void JavaNativeHost::ClearCalls()
{
    JNIEnv* env = Jni::Env(_vm);
    env->CallVoidMethod(_java->world.Get(), _java->clearCalls);
    Jni::Check(env, "phone: clearing the calls");
}

std::size_t JavaNativeHost::CountSent(std::string_view tag) const
{
    JNIEnv* env = Jni::Env(_vm);
    const auto jtag = Jni::NewString(env, tag);
    const jint n = env->CallIntMethod(_java->world.Get(), _java->countSent, jtag.Get());
    Jni::Check(env, "phone: counting reports");
    return static_cast<std::size_t>(n);
}

void JavaNativeHost::SetRecording(bool on)
{
    JNIEnv* env = Jni::Env(_vm);
    env->CallVoidMethod(_java->world.Get(), _java->setRecording, static_cast<jboolean>(on));
    Jni::Check(env, "phone: recording");
}

// Java describes the unit as JSON text, or returns null when it has none to give, which becomes
// nullopt. The members are read with at(), so a missing one throws instead of leaving a default in
// the result.
std::optional<AdUnit> JavaNativeHost::Unit(const std::string& prefix, const std::string& id) const
{
    JNIEnv* env = Jni::Env(_vm);
    const auto jprefix = Jni::NewString(env, prefix);
    const auto jid = Jni::NewString(env, id);
    Jni::Local<jstring> text(
        env, static_cast<jstring>(env->CallObjectMethod(_java->world.Get(), _java->unit, jprefix.Get(), jid.Get())));
    Jni::Check(env, "phone: a unit");
    if (!text) return std::nullopt;
    const auto node = Stage::Json::parse(Jni::ToUtf8(env, text.Get()));
    AdUnit unit;
    // Taken from the argument, while the id is read back from the answer.
    unit.prefix = prefix;
    unit.id = node.at("id").get<std::string>();
    unit.network = node.at("network").get<std::string>();
    const auto kind = node.at("kind").get<std::string>();
    // A kind other than "banner" or "rewarded" counts as FullScreen, so a new kind on the Java
    // side needs its own case here.
    unit.kind = kind == "banner" ? AdUnit::Kind::Banner : kind == "rewarded" ? AdUnit::Kind::Rewarded : AdUnit::Kind::FullScreen;
    unit.loaded = node.at("loaded").get<bool>();
    unit.showing = node.at("showing").get<bool>();
    unit.loadGeneration = node.at("loadGeneration").get<std::uint64_t>();
    unit.visible = node.at("visible").get<bool>();
    unit.x = node.at("x").get<int>();
    unit.y = node.at("y").get<int>();
    unit.width = node.at("width").get<int>();
    unit.height = node.at("height").get<int>();
    return unit;
}

std::set<std::string> JavaNativeHost::Plugins() const
{
    JNIEnv* env = Jni::Env(_vm);
    Jni::Local<jobjectArray> array(
        env, static_cast<jobjectArray>(env->CallStaticObjectMethod(_java->pluginManager.Class(), _java->plugins)));
    Jni::Check(env, "phone: the plug-ins");
    const auto names = Strings(env, array.Get());
    // The set sorts the names and folds duplicates, so the order of the Java array is lost.
    return {names.begin(), names.end()};
}

std::string JavaNativeHost::Version() const
{
    JNIEnv* env = Jni::Env(_vm);
    Jni::Local<jstring> text(env, static_cast<jstring>(env->CallStaticObjectMethod(_java->pluginManager.Class(), _java->version)));
    Jni::Check(env, "phone: the version");
    return Jni::ToUtf8(env, text.Get());
}

std::size_t JavaNativeHost::PendingReplies() const
{
    JNIEnv* env = Jni::Env(_vm);
    const jint n = env->CallIntMethod(_java->world.Get(), _java->pendingReplies);
    Jni::Check(env, "phone: pending replies");
    return static_cast<std::size_t>(n);
}

} // namespace Phone
