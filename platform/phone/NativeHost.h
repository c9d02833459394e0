// The desktop's stand-in for Kivo's native (Java) half: an in-process SDK
// host that answers every tag of the message bridge the way the phone's half
// must. Synchronous calls are answered at once; everything an SDK would report
// later (asynchronous replies, loads, shows, clicks, spontaneous reloads) is
// sent from worker threads at a due time of the host's clock, exactly one
// answer per request, so under the manual clock each reply arrives in the
// same frame on any machine, in request order. State changes when the reply
// is delivered, never before. The host's lock is never held while it calls
// back into the library, and it never opens a network connection: the
// connection test is answered from the profile. A bridge that goes away waits
// for the messages being handed to it from other threads; what falls due
// after it has gone is dropped with a log line.
#pragma once

#include "kivo/Runtime/Kivo/INativeHalf.h"
#include "platform/phone/NativeProfile.h"
#include "platform/stage/core/Random.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Stage
{
class Host;
}

namespace Phone
{

class MessageBridgeImplDesktop;

// One SDK ad object as the native side sees it.
struct AdUnit
{
    enum class Kind
    {
        Banner,
        FullScreen,
        Rewarded,
    };
    std::string prefix; // tag prefix ("AdMobRewardedAd"), or the fixed key of IronSource and Unity Ads units
    std::string id;
    std::string network; // network id ("ad_mob")
    Kind kind = Kind::FullScreen;
    bool loaded = false;
    bool showing = false;
    std::uint64_t loadGeneration = 0; // a new load ends the previous one's spontaneous reloads
    // Banners: what the game placed.
    bool visible = false;
    int x = 0, y = 0, width = 0, height = 0;
};

struct NativeCall
{
    std::string tag;
    std::string message;
};

class NativeHost : public Kivo::Internal::INativeHalf, public std::enable_shared_from_this<NativeHost>
{
public:
    NativeHost(Stage::Host& host, NativeProfile profile);
    ~NativeHost() override;

    // Makes a host; hand it to Kivo::PluginManager::InitializePlugins as the library's native half.
    static std::shared_ptr<NativeHost> Create(Stage::Host& host, NativeProfile profile = {});

    std::unique_ptr<Kivo::Internal::IPluginManagerImpl> CreatePluginManagerImpl() override;
    std::unique_ptr<Kivo::Internal::IMessageBridgeImpl> CreateMessageBridgeImpl(
        Kivo::Internal::NativeCallback callCpp) override;
    std::unique_ptr<Kivo::Internal::IThreadImpl> CreateThreadImpl(Kivo::Internal::RunCallback run,
                                                                  Kivo::Internal::RunDelayedCallback runDelayed) override;

    // Staging: applies to requests made from now on.
    void SetProfile(NativeProfile profile);
    NativeProfile Profile() const;

    // The game's calls ("com.kivo.internal.HostMessageBridge.call" and the plug-in manager's).
    std::string Call(const std::string& tag, const std::string& message);
    void InitializePlugins(const std::string& version);
    void AddPlugin(const std::string& name);
    void RemovePlugin(const std::string& name);

    // A native message to the game, from the calling thread (any thread), at once.
    void SendFromNative(const std::string& tag, const std::string& message);
    // A native message sent from a worker after the given seconds of the host's clock.
    void SendAfter(double seconds, const std::string& tag, const std::string& message);

    // Reading back what the game sent and what the SDKs hold.
    std::vector<NativeCall> Calls() const;
    std::size_t CountCalls(std::string_view tag) const;
    void ClearCalls();
    std::optional<AdUnit> Unit(const std::string& prefix, const std::string& id) const;
    std::set<std::string> Plugins() const;
    std::string Version() const;
    // Replies still to be delivered.
    std::size_t PendingReplies() const;

private:
    friend class MessageBridgeImplDesktop;
    struct Reply
    {
        std::string tag;
        std::string message;
        // Runs under the lock when the reply is delivered; false drops the message (a stale refresh).
        std::function<bool()> effect;
    };
    using Key = std::pair<double, std::uint64_t>;

    // All of these run with _mutex held.
    std::string Handle(const std::string& tag, const std::string& message);
    std::string HandleAdTag(const std::string& tag, const std::string& message, bool& handled);
    std::string HandleNetworkTag(const std::string& tag, const std::string& message, bool& handled);
    void Enqueue(double delay, std::string tag, std::string message, std::function<bool()> effect = {});
    bool Draw(double rate);
    AdUnit& UnitOf(const std::string& prefix, const std::string& id, const std::string& network, AdUnit::Kind kind);
    AdUnit* FindUnit(const std::string& prefix, const std::string& id);
    void StartLoad(AdUnit& unit, const std::string& loadedTag, const std::string& loadedMessage,
                   const std::string& failedTag);
    void StartShow(AdUnit& unit, const std::string& closedTag, const std::function<std::string(bool)>& closedMessage,
                   const std::string& failedTag, const std::function<std::string(const std::string&)>& failedMessage,
                   const std::string& clickedTag);
    void ScheduleReload(const std::string& key, std::uint64_t generation, const std::string& tag,
                        const std::string& message);
    void StartIronSourceRewardedLoad();
    std::pair<int, int> BannerSize(const std::string& network, int code) const;
    bool PluginAdded(const std::string& network) const;

    void Deliver();
    // Hands one message to the bridge, or drops it with a log line when there is none.
    // Called with lock held; releases it while the bridge runs.
    void Send(std::unique_lock<std::mutex>& lock, const std::string& tag, const std::string& message);
    void SendingEnded(const MessageBridgeImplDesktop* bridge);
    void Attach(MessageBridgeImplDesktop* bridge);
    // Waits until no other thread is handing this bridge a message (the calling thread's own delivery,
    // when the bridge goes away from inside it, is not waited for).
    void Detach(MessageBridgeImplDesktop* bridge);

    Stage::Host& _host;
    mutable std::mutex _mutex;
    NativeProfile _profile;
    Stage::Random _random;
    std::map<std::string, AdUnit> _units;
    std::set<std::string> _plugins;
    std::string _version;
    std::vector<NativeCall> _calls;
    std::map<Key, Reply> _replies;
    std::uint64_t _order = 0;
    bool _delivering = false;
    MessageBridgeImplDesktop* _bridge = nullptr;
    // The deliveries in progress: which bridge each is handing a message to, from which thread
    // (unordered; kept small, so a message costs no allocation).
    struct Sending
    {
        const MessageBridgeImplDesktop* bridge;
        std::thread::id thread;
    };
    std::vector<Sending> _sending;
    // Detaches waiting for deliveries to end, and how they are woken.
    int _detaching = 0;
    std::condition_variable _sent;
};

} // namespace Phone
