// Kivo over JNI on the embedded JVM, in microseconds: a synchronous Call from
// the game to the Java half and back (strings converted both ways, the Java
// plug-in's answer), and a report from a Java thread to a game handler (the
// native method, RunOnLibraryThread, the dispatcher's queue, the frame's drain).
#include "kivo/Runtime/Kivo/IAdMob.h"
#include "kivo/Runtime/Kivo/Internal/MessageBridge.h"
#include "kivo/Runtime/Kivo/PluginManager.h"
#include "kivo/Android/Kivo/Internal/JniStrings.h"
#include "platform/phone/Java/EmbeddedJvm.h"
#include "platform/phone/Java/JavaNativeHost.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/tasks/Task.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace
{
namespace Jni = Kivo::Internal::Jni;

struct Library
{
    Library()
    {
        Phone::JvmOptions options;
        options.classPath = {Phone::EmbeddedJvm::BuiltClasses(), KIVO_BENCH_JAVA_CLASSES};
        Phone::EmbeddedJvm::Start(options);
        Stage::HostOptions hostOptions;
        hostOptions.workers = 1;
        host = std::make_unique<Stage::Host>(hostOptions);
        native = Phone::JavaNativeHost::Create(*host);
        // The desktop's records of every call would grow with the run; the road is measured without them.
        native->SetRecording(false);
        Kivo::PluginManager::InitializePlugins(*host, *native);
    }
    ~Library()
    {
        Kivo::PluginManager::Shutdown();
        native.reset();
        host.reset();
    }
    std::unique_ptr<Stage::Host> host;
    std::shared_ptr<Phone::JavaNativeHost> native;
};

// A platform query (no payload, a short reply) and a banner placement (a JSON record the Java plug-in reads).
void CallRoundTrip(benchmark::State& state)
{
    Stage::Log::SetEchoOff();
    Library library;
    auto& bridge = Kivo::PluginManager::Bridge();
    const bool placement = state.range(0) == 1;
    std::string tag = "Platform_getVersionName";
    std::string message;
    if (placement)
    {
        auto admob = Kivo::PluginManager::CreatePlugin<Kivo::IAdMob>();
        admob->CreateBannerAd("bench", Kivo::AdMobBannerAdSize::Normal);
        tag = "AdMobBannerAd_setPosition_bench";
        message = R"({"x":120,"y":1780})";
    }
    std::size_t bytes = 0;
    for (auto _ : state) bytes += bridge.Call(tag, message).size();
    benchmark::DoNotOptimize(bytes);
    state.SetLabel(placement ? "banner placement" : "platform query");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CallRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Reports from a Java thread, handled on the main thread as the frames drain:
// one at a time (the latency of a report, the Java thread's wake-up included)
// and in bursts (the cost of each when they come together).
void JavaReportToHandler(benchmark::State& state)
{
    Stage::Log::SetEchoOff();
    Library library;
    const int burst = static_cast<int>(state.range(0));
    std::int64_t handled = 0;
    Kivo::PluginManager::Bridge().RegisterHandler([&](const std::string&) { ++handled; }, "Bench_report");
    JNIEnv* env = Jni::Env(library.native->Vm());
    Jni::Local<jclass> burstClass(env, env->FindClass("com/kivo/bench/Burst"));
    Jni::Check(env, "com.kivo.bench.Burst");
    const auto tag = Jni::NewString(env, "Bench_report");
    const auto payload = Jni::NewString(env, R"({"code": 3, "message": "No fill."})");
    Jni::Local<jobject> sender(env, env->NewObject(burstClass.Get(),
                                                   Jni::Method(env, burstClass.Get(), "<init>", "(Ljava/lang/String;Ljava/lang/String;)V"),
                                                   tag.Get(), payload.Get()));
    Jni::Check(env, "the sender");
    const jmethodID send = Jni::Method(env, burstClass.Get(), "send", "(I)V");
    for (auto _ : state)
    {
        const std::int64_t target = handled + burst;
        env->CallVoidMethod(sender.Get(), send, static_cast<jint>(burst));
        Jni::Check(env, "a burst");
        while (handled < target) library.host->Step(0.0);
    }
    env->CallVoidMethod(sender.Get(), Jni::Method(env, burstClass.Get(), "stop", "()V"));
    Jni::Check(env, "the sender's end");
    // Microseconds per report: the time of an iteration divided by its burst (or one over items_per_second).
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(JavaReportToHandler)->Arg(1)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
