// The desktop's host of Kivo's Java half: the same Java classes a phone build
// links (reached through the library's JNI platform halves), with the
// simulated SDKs of com.kivo.internal.sim behind them, in the embedded JVM.
// It reads and stages like Phone::NativeHost, so the same tests and the
// headless runner drive either: a profile says how each network behaves, and
// the calls the game made and the SDKs' units can be read back. The SDKs
// answer from their own Java thread; their clock is the host's, and a due
// answer is delivered from one of the host's workers (which waits for the
// Java thread), so under the manual clock each answer arrives in the same
// frame on any machine, in request order.
#pragma once

#include "kivo/Android/Kivo/Internal/NativeHalfAndroid.h"
#include "platform/phone/NativeHost.h"
#include "platform/phone/NativeProfile.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Stage
{
class Host;
}

namespace Phone
{

class JavaNativeHost : public Kivo::Internal::INativeHalf, public std::enable_shared_from_this<JavaNativeHost>
{
    struct PassKey
    {
    };

public:
    // Makes a host; hand it to Kivo::PluginManager::InitializePlugins as the library's native half. The
    // embedded JVM must be running (EmbeddedJvm::Start) with the Java half on its class path.
    static std::shared_ptr<JavaNativeHost> Create(Stage::Host& host, NativeProfile profile = {});
    JavaNativeHost(PassKey, Stage::Host& host, NativeProfile profile);
    ~JavaNativeHost() override;

    std::unique_ptr<Kivo::Internal::IPluginManagerImpl> CreatePluginManagerImpl() override;
    std::unique_ptr<Kivo::Internal::IMessageBridgeImpl> CreateMessageBridgeImpl(
        Kivo::Internal::NativeCallback callCpp) override;
    std::unique_ptr<Kivo::Internal::IThreadImpl> CreateThreadImpl(Kivo::Internal::RunCallback run,
                                                                  Kivo::Internal::RunDelayedCallback runDelayed) override;

    // Staging: applies to requests made from now on.
    void SetProfile(NativeProfile profile);
    NativeProfile Profile() const;

    // HostPluginManager.addPlugin, as the game's plug-in manager calls it.
    void AddPlugin(const std::string& name);
    // A native message to the game, from the calling thread (any thread), at once.
    void SendFromNative(const std::string& tag, const std::string& message);
    // A native message sent from the SDKs' thread after the given seconds of the host's clock.
    void SendAfter(double seconds, const std::string& tag, const std::string& message);

    // Reading back what the game sent and what the SDKs hold.
    std::vector<NativeCall> Calls() const;
    std::size_t CountCalls(std::string_view tag) const;
    void ClearCalls();
    std::optional<AdUnit> Unit(const std::string& prefix, const std::string& id) const;
    std::set<std::string> Plugins() const;
    std::string Version() const;
    std::size_t PendingReplies() const;
    // How many reports the Java half sent to the game on that tag.
    std::size_t CountSent(std::string_view tag) const;
    // Calls and reports are recorded unless switched off (a benchmark measures the road alone).
    void SetRecording(bool on);

    JavaVM* Vm() const { return _vm; }

private:
    struct Bindings;
    void Start();
    // A worker's wake-up: the SDKs' thread delivers what is due, and this returns once it has.
    void Deliver();

    Stage::Host& _host;
    JavaVM* _vm;
    std::shared_ptr<Kivo::Internal::NativeHalfAndroid> _half;
    std::unique_ptr<Bindings> _java;
    jlong _clockPeer = 0;
    mutable std::mutex _mutex;
    NativeProfile _profile;
};

} // namespace Phone
