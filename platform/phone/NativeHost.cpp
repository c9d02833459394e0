/*
 * Answers a game's bridge calls as a phone's native half would, from a profile and a table of ad
 * units. Call records the request and runs Handle under _mutex; an answer is either returned at
 * once or queued by Enqueue under a due time. Workers then run Deliver, which applies the effects
 * of due replies under the lock and hands their messages to the attached bridge with the lock
 * released. Effects look their unit up again by key, since it may have been destroyed meanwhile.
 * Random outcomes come from one seeded generator, so the order of draws decides the results.
 */
#include "platform/phone/NativeHost.h"

#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"
#include "platform/phone/MessageBridgeImplDesktop.h"
#include "platform/phone/PluginManagerImplDesktop.h"
#include "platform/phone/ThreadImplDesktop.h"
#include "platform/stage/core/Clock.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/tasks/WorkerPool.h"

#include <algorithm>
#include <charconv>

namespace Phone
{
namespace
{
using Kivo::Internal::BridgeRecords;

// A reply is never due at the very moment of its request: it is sent by the
// next step of the clock, whatever the thread timing of this one.
constexpr double MinimumLatency = 0.001;

// Ties the first part of an ad unit's tag to its network and kind. HandleAdTag accepts only
// prefixes listed in the table below.
struct AdPrefix
{
    const char* prefix;
    const char* network;
    AdUnit::Kind kind;
};

constexpr AdPrefix AdPrefixes[] = {
    {"AdMobBannerAd", "ad_mob", AdUnit::Kind::Banner},
    {"AdMobAppOpenAd", "ad_mob", AdUnit::Kind::FullScreen},
    {"AdMobInterstitialAd", "ad_mob", AdUnit::Kind::FullScreen},
    {"AdMobRewardedInterstitialAd", "ad_mob", AdUnit::Kind::Rewarded},
    {"AdMobRewardedAd", "ad_mob", AdUnit::Kind::Rewarded},
    {"FacebookBannerAd", "facebook_ads", AdUnit::Kind::Banner},
    {"FacebookInterstitialAd", "facebook_ads", AdUnit::Kind::FullScreen},
    {"FacebookRewardedAd", "facebook_ads", AdUnit::Kind::Rewarded},
    {"IronSourceBannerAd", "iron_source", AdUnit::Kind::Banner},
    {"UnityBannerAd", "unity_ads", AdUnit::Kind::Banner},
};

// Compares the whole prefix, so the order of the table does not matter. The result points into the
// constant table and is null for an unknown prefix.
const AdPrefix* FindPrefix(std::string_view prefix)
{
    for (const auto& p : AdPrefixes)
        if (prefix == p.prefix) return &p;
    return nullptr;
}

// What HandleNetworkTag needs to recognize a network's tags. No tagPrefix may be the beginning of
// another one, or a tag would match two networks.
struct NetworkTagSet
{
    const char* tagPrefix; // "AdMobBridge"
    const char* network;   // "ad_mob"
    // The name AddPlugin must have been given before the network initializes or creates ads.
    const char* plugin;    // "AdMob"
    // The prefix given to units made by CreateBannerAd. It must also stand in AdPrefixes, or later
    // tags for the banner would not be recognized.
    const char* bannerPrefix;
};

constexpr NetworkTagSet Networks[] = {
    {"AdMobBridge", "ad_mob", "AdMob", "AdMobBannerAd"},
    {"FacebookAdsBridge", "facebook_ads", "FacebookAds", "FacebookBannerAd"},
    {"IronSourceBridge", "iron_source", "IronSource", "IronSourceBannerAd"},
    {"UnityAdsBridge", "unity_ads", "UnityAds", "UnityBannerAd"},
};

// Full-screen create tags and the prefix of the unit they make.
struct CreateTag
{
    const char* tag;
    // Must be listed in AdPrefixes: HandleNetworkTag uses the entry FindPrefix returns for it
    // directly.
    const char* prefix;
};
constexpr CreateTag CreateTags[] = {
    {"AdMobBridgeCreateAppOpenAd", "AdMobAppOpenAd"},
    {"AdMobBridgeCreateInterstitialAd", "AdMobInterstitialAd"},
    {"AdMobBridgeCreateRewardedInterstitialAd", "AdMobRewardedInterstitialAd"},
    {"AdMobBridgeCreateRewardedAd", "AdMobRewardedAd"},
    {"FacebookAdsBridgeCreateInterstitialAd", "FacebookInterstitialAd"},
    {"FacebookAdsBridgeCreateRewardedAd", "FacebookRewardedAd"},
};

// The fixed keys of the network-kept units.
const std::string IronSourceInterstitial = "IronSource:interstitial";
const std::string IronSourceRewarded = "IronSource:rewarded";
// Combined with an ad's id, so there is one unit per id; the two IronSource keys go with an empty
// id and so name a single unit each.
const std::string UnityFullScreen = "UnityAds:fullscreen";

// The line break keeps the two parts apart: without it, prefix "ab" with id "c" and prefix "a"
// with id "bc" would share a key.
std::string UnitKey(const std::string& prefix, const std::string& id) { return prefix + "\n" + id; }

std::string Bool(bool value) { return value ? "true" : "false"; }

std::string ErrorJson(int code, const std::string& message)
{
    return BridgeRecords::Write(Kivo::Internal::ErrorResponse{code, message});
}

// Narrows to float first, then writes the shortest text that reads back as the same float,
// whatever the locale: 2.75 gives "2.75" and 3.0 gives "3".
std::string FloatText(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The envelope of an asynchronous call, or nullopt when it is not one.
std::optional<Kivo::Internal::CallAsyncRequest> ReadEnvelope(const std::string& message)
{
    // The callback tag is required, as without it there is nowhere to send the answer. A missing
    // or non-text message is tolerated and leaves the request's message at its default.
    auto node = Stage::ParseJson(message, "an asynchronous call's envelope");
    if (!node || !node->is_object() || !node->contains("callback_tag") || !node->at("callback_tag").is_string())
        return std::nullopt;
    Kivo::Internal::CallAsyncRequest request;
    request.callback_tag = node->at("callback_tag").get<std::string>();
    if (node->contains("message") && node->at("message").is_string())
        request.message = node->at("message").get<std::string>();
    return request;
}
} // namespace

// The seed is read from _profile because the argument has been moved from by then; _profile must
// therefore be declared before _random.
NativeHost::NativeHost(Stage::Host& host, NativeProfile profile)
    : _host(host), _profile(std::move(profile)), _random(_profile.seed)
{
}

NativeHost::~NativeHost() = default;

// The host has to be owned by a shared pointer: the platform halves take shared_from_this, and
// queued jobs find the host through weak_from_this.
std::shared_ptr<NativeHost> NativeHost::Create(Stage::Host& host, NativeProfile profile)
{
    return std::make_shared<NativeHost>(host, std::move(profile));
}

std::unique_ptr<Kivo::Internal::IPluginManagerImpl> NativeHost::CreatePluginManagerImpl()
{
    return std::make_unique<PluginManagerImplDesktop>(shared_from_this());
}

std::unique_ptr<Kivo::Internal::IMessageBridgeImpl> NativeHost::CreateMessageBridgeImpl(
    Kivo::Internal::NativeCallback callCpp)
{
    return std::make_unique<MessageBridgeImplDesktop>(shared_from_this(), std::move(callCpp));
}

std::unique_ptr<Kivo::Internal::IThreadImpl> NativeHost::CreateThreadImpl(Kivo::Internal::RunCallback run,
                                                                          Kivo::Internal::RunDelayedCallback runDelayed)
{
    return std::make_unique<ThreadImplDesktop>(std::move(run), std::move(runDelayed));
}

void NativeHost::SetProfile(NativeProfile profile)
{
    std::lock_guard lock(_mutex);
    _profile = std::move(profile);
    // Restarts the sequence of draws, so setting the same profile again repeats the same outcomes
    // for the same requests. Replies already queued keep their message and due time.
    _random.Seed(_profile.seed);
}

NativeProfile NativeHost::Profile() const
{
    std::lock_guard lock(_mutex);
    return _profile;
}

void NativeHost::InitializePlugins(const std::string& version)
{
    std::lock_guard lock(_mutex);
    _calls.push_back({"initializePlugins", version});
    _version = version;
}

void NativeHost::AddPlugin(const std::string& name)
{
    std::lock_guard lock(_mutex);
    _calls.push_back({"addPlugin", name});
    _plugins.insert(name);
}

void NativeHost::RemovePlugin(const std::string& name)
{
    std::lock_guard lock(_mutex);
    _calls.push_back({"removePlugin", name});
    _plugins.erase(name);
}

// Only one bridge receives messages at a time; a later one replaces the earlier.
void NativeHost::Attach(MessageBridgeImplDesktop* bridge)
{
    std::lock_guard lock(_mutex);
    _bridge = bridge;
}

// Called from the bridge's destructor. It stops new sends through the bridge and returns only when
// no other thread is still inside its CallCpp, since those threads use the raw pointer without the
// lock.
void NativeHost::Detach(MessageBridgeImplDesktop* bridge)
{
    std::unique_lock lock(_mutex);
    // A newer bridge may have taken the place already, and an old one that goes must not
    // disconnect it.
    if (_bridge == bridge) _bridge = nullptr;
    const auto self = std::this_thread::get_id();
    const auto othersSending = [&] {
        return static_cast<std::size_t>(std::count_if(_sending.begin(), _sending.end(), [&](const auto& entry) {
            // The calling thread's own sends are left out: if the bridge is destroyed from within
            // a delivery, waiting for that delivery would never end.
            return entry.bridge == bridge && entry.thread != self;
        }));
    };
    const auto waiting = othersSending();
    if (waiting == 0) return;
    Stage::Log::Info("phone: the message bridge waits for " + std::to_string(waiting) +
                     " message(s) in delivery before it goes");
    // Tells SendingEnded that someone waits, so that it notifies. The wait releases the mutex,
    // which the senders need to take their entries out.
    ++_detaching;
    _sent.wait(lock, [&] { return othersSending() == 0; });
    --_detaching;
}

// Expects the lock to be held and returns, or throws, with it held again. In between it is open,
// so callers must not rely on iterators or references into the guarded state across this call.
void NativeHost::Send(std::unique_lock<std::mutex>& lock, const std::string& tag, const std::string& message)
{
    MessageBridgeImplDesktop* bridge = _bridge;
    if (bridge == nullptr)
    {
        Stage::Log::Warning("phone: no message bridge to send \"" + tag + "\" to; dropped");
        return;
    }
    // Entered before the lock is opened; otherwise Detach could run in the gap, see no send under
    // way and let the bridge be destroyed.
    _sending.push_back({bridge, std::this_thread::get_id()});
    // CallCpp runs without the mutex, so that code it reaches can call back into the host; the
    // mutex is not recursive.
    lock.unlock();
    try
    {
        bridge->CallCpp(tag, message);
    }
    catch (...)
    {
        // The list of sends is guarded by the mutex, and an entry left behind by an exception
        // would keep Detach waiting forever.
        lock.lock();
        SendingEnded(bridge);
        throw;
    }
    lock.lock();
    SendingEnded(bridge);
}

// Needs the lock. Nested sends can leave several equal entries for one thread and bridge; removing
// any one of them is right, because only their number matters.
void NativeHost::SendingEnded(const MessageBridgeImplDesktop* bridge)
{
    const auto self = std::this_thread::get_id();
    const auto it = std::find_if(_sending.begin(), _sending.end(),
                                 [&](const Sending& s) { return s.bridge == bridge && s.thread == self; });
    if (it != _sending.end())
    {
        *it = _sending.back();
        // The last entry has been copied over the removed one, as the order of the list has no
        // meaning.
        _sending.pop_back();
    }
    if (_detaching > 0) _sent.notify_all();
}

// Sends on the calling thread without passing through the queue, so it can overtake replies that
// are already due but not yet delivered.
void NativeHost::SendFromNative(const std::string& tag, const std::string& message)
{
    std::unique_lock lock(_mutex);
    Send(lock, tag, message);
}

void NativeHost::SendAfter(double seconds, const std::string& tag, const std::string& message)
{
    std::lock_guard lock(_mutex);
    Enqueue(seconds, tag, message);
}

std::vector<NativeCall> NativeHost::Calls() const
{
    std::lock_guard lock(_mutex);
    return _calls;
}

std::size_t NativeHost::CountCalls(std::string_view tag) const
{
    std::lock_guard lock(_mutex);
    return static_cast<std::size_t>(
        std::count_if(_calls.begin(), _calls.end(), [&](const NativeCall& c) { return c.tag == tag; }));
}

void NativeHost::ClearCalls()
{
    std::lock_guard lock(_mutex);
    _calls.clear();
}

// Returns a copy, which does not follow later changes of the unit.
std::optional<AdUnit> NativeHost::Unit(const std::string& prefix, const std::string& id) const
{
    std::lock_guard lock(_mutex);
    const auto it = _units.find(UnitKey(prefix, id));
    if (it == _units.end()) return std::nullopt;
    return it->second;
}

std::set<std::string> NativeHost::Plugins() const
{
    std::lock_guard lock(_mutex);
    return _plugins;
}

std::string NativeHost::Version() const
{
    std::lock_guard lock(_mutex);
    return _version;
}

// Counts everything still queued, including timers without a tag and the next refresh of a loaded
// ad. Messages that Deliver has already taken into its batch are no longer counted.
std::size_t NativeHost::PendingReplies() const
{
    std::lock_guard lock(_mutex);
    return _replies.size();
}

// The lock is held for the whole of Handle, so the handlers must queue their answers with Enqueue
// and not use the public methods, which would lock the same mutex again.
std::string NativeHost::Call(const std::string& tag, const std::string& message)
{
    std::lock_guard lock(_mutex);
    _calls.push_back({tag, message});
    return Handle(tag, message);
}

// ---- delivery ------------------------------------------------------------------------------------------------

void NativeHost::Enqueue(double delay, std::string tag, std::string message, std::function<bool()> effect)
{
    // With the clock at 10 and a delay of 0, the reply is due at 10.001.
    const double due = _host.Clock().Now() + std::max(delay, MinimumLatency);
    // The running number keeps equal due times in request order and makes each key unique, so no
    // reply is refused by the map. Effects may capture this because they are stored in the host
    // and run while a job's shared pointer keeps it alive.
    _replies.emplace(Key{due, _order++}, Reply{std::move(tag), std::move(message), std::move(effect)});
    std::weak_ptr<NativeHost> weak = weak_from_this();
    // The job is only a wake-up: it delivers whatever is due, not this reply in particular. It
    // holds the host weakly, so waiting jobs do not prolong its life.
    _host.Workers().RunAt(due, [weak] {
        if (auto self = weak.lock()) self->Deliver();
    });
}

void NativeHost::Deliver()
{
    std::unique_lock lock(_mutex);
    // One worker delivers at a time, in due then request order; a worker that
    // finds another one delivering leaves its replies to it.
    if (_delivering) return;
    // Set and cleared under the lock. The deliverer checks the queue once more before it clears
    // the flag, so a worker that left on seeing it loses nothing.
    _delivering = true;
    for (;;)
    {
        // Read anew in each round: time may have passed and new replies may have been queued while
        // the last batch was being sent with the lock open.
        const double now = _host.Clock().Now();
        std::vector<Reply> batch;
        while (!_replies.empty() && _replies.begin()->first.first <= now)
        {
            auto reply = std::move(_replies.begin()->second);
            _replies.erase(_replies.begin());
            // Effects run under the lock and before any message of the batch is sent, so a game
            // that asks isLoaded from its callback sees the new state. An effect that returns
            // false cancels its message.
            const bool send = reply.effect ? reply.effect() : true;
            // A reply without a tag is the SDK's own timer: its effect is all it does.
            if (send && !reply.tag.empty()) batch.push_back(std::move(reply));
        }
        if (batch.empty())
        {
            _delivering = false;
            // A job may run before its time (someone waits for all the pool's work, as a world that goes
            // does): what is not due yet gets a job again at its time, scheduled from the next frame so
            // that the wait under way does not run it early once more. No answer is left waiting for a job
            // that already ran.
            if (!_replies.empty())
            {
                const double due = _replies.begin()->first.first;
                std::weak_ptr<NativeHost> weak = weak_from_this();
                // Both steps capture the host weakly, so it can be destroyed before the frame or
                // the job comes.
                _host.Post([weak, due] {
                    auto self = weak.lock();
                    if (!self) return;
                    self->_host.Workers().RunAt(due, [weak] {
                        if (auto again = weak.lock()) again->Deliver();
                    });
                });
            }
            return;
        }
        // The bridge is looked up for each message: it may go away between two of them.
        try
        {
            for (const auto& reply : batch) Send(lock, reply.tag, reply.message);
        }
        catch (...)
        {
            // Left set, the flag would make all later deliveries return at once. Send has taken
            // the lock again before the exception arrives here.
            _delivering = false;
            throw;
        }
    }
}

// ---- answers -------------------------------------------------------------------------------------------------

bool NativeHost::Draw(double rate)
{
    // Certain outcomes use up no random number. Changing a rate from 1 to 0.5 therefore also
    // shifts the draws that come after it.
    if (rate >= 1.0) return true;
    if (rate <= 0.0) return false;
    return _random.Value() < static_cast<float>(rate);
}

bool NativeHost::PluginAdded(const std::string& network) const
{
    for (const auto& n : Networks)
        if (network == n.network) return _plugins.contains(n.plugin);
    return false;
}

// Finds or makes the unit and sets its identity afresh. Its loaded and showing flags, size and
// position are kept, so creating an existing unit again does not reset it. Needs the lock.
AdUnit& NativeHost::UnitOf(const std::string& prefix, const std::string& id, const std::string& network,
                           AdUnit::Kind kind)
{
    auto& unit = _units[UnitKey(prefix, id)];
    unit.prefix = prefix;
    unit.id = id;
    unit.network = network;
    unit.kind = kind;
    return unit;
}

AdUnit* NativeHost::FindUnit(const std::string& prefix, const std::string& id)
{
    const auto it = _units.find(UnitKey(prefix, id));
    return it == _units.end() ? nullptr : &it->second;
}

// Gives the banner's size in pixels from the profile's density; a code the network does not have
// gives 0 by 0. For ad_mob code 0 at density 2, 320 by 50 becomes 640 by 100.
std::pair<int, int> NativeHost::BannerSize(const std::string& network, int code) const
{
    const double d = _profile.device.density;
    // Cut to whole units before it is scaled back, so a full-width banner can be slightly narrower
    // than the view: 1080 / 2.75 gives 392, and 392 * 2.75 gives 1078.
    const int fullWidth = static_cast<int>(_profile.device.viewWidth / d);
    int w = 0, h = 0;
    if (network == "ad_mob")
    {
        if (code == 0) w = 320, h = 50;
        if (code == 1) w = 320, h = 100;
        if (code == 2) w = fullWidth, h = 50;
        if (code == 3) w = 300, h = 250;
    }
    else if (network == "facebook_ads")
    {
        if (code == 0) w = fullWidth, h = 50;
        if (code == 1) w = fullWidth, h = 90;
        if (code == 2) w = fullWidth, h = static_cast<int>(_profile.device.viewHeight / d);
        if (code == 3) w = 300, h = 250;
    }
    else if (network == "iron_source")
    {
        if (code == 0) w = 320, h = 50;
        if (code == 1) w = 320, h = 90;
        if (code == 2) w = 300, h = 250;
    }
    else if (network == "unity_ads")
    {
        if (code == 0) w = 320, h = 50;
    }
    return {static_cast<int>(w * d), static_cast<int>(h * d)};
}

// Decides the outcome now and queues it for later; the unit's flags change only when the reply is
// delivered. Fill is drawn first, then the click, and that only for a filled banner.
void NativeHost::StartLoad(AdUnit& unit, const std::string& loadedTag, const std::string& loadedMessage,
                           const std::string& failedTag)
{
    const auto& b = _profile.Network(unit.network);
    const std::string key = UnitKey(unit.prefix, unit.id);
    if (Draw(b.fillRate))
    {
        const bool clicks = unit.kind == AdUnit::Kind::Banner && Draw(b.clickRate);
        const std::string clickedTag = unit.kind == AdUnit::Kind::Banner ? unit.prefix + "_onClicked_" + unit.id : "";
        const double reload = b.reloadInterval;
        const double latency = b.loadLatency;
        Enqueue(latency, loadedTag, loadedMessage, [this, key, loadedTag, loadedMessage, reload] {
            auto it = _units.find(key);
            if (it == _units.end()) return true;
            it->second.loaded = true;
            // Each finished load gets a new number, which ends the refreshes that belong to an
            // earlier load of the same unit.
            const auto generation = ++it->second.loadGeneration;
            if (reload > 0) ScheduleReload(key, generation, loadedTag, loadedMessage);
            return true;
        });
        // Queued one second after the loaded message: with a load latency of 0.5, the ad is loaded
        // at 0.5 and clicked at 1.5.
        if (clicks) Enqueue(latency + 1.0, clickedTag, "");
    }
    else
    {
        Enqueue(b.loadLatency, failedTag, ErrorJson(b.loadErrorCode, b.loadErrorMessage), [this, key] {
            // Clearing the flag also ends a refresh chain still running from an earlier load,
            // since a refresh needs a loaded unit.
            if (auto it = _units.find(key); it != _units.end()) it->second.loaded = false;
            return true;
        });
    }
}

// Queues one refresh, whose effect queues the next, so the loaded message repeats for as long as
// that load stays current. Needs the lock, which both callers hold.
void NativeHost::ScheduleReload(const std::string& key, std::uint64_t generation, const std::string& tag,
                                const std::string& message)
{
    const auto it = _units.find(key);
    if (it == _units.end()) return;
    // Read from the current profile at each step, so a new interval takes hold from the next
    // refresh and an interval of 0 ends the chain.
    const double interval = _profile.Network(it->second.network).reloadInterval;
    if (interval <= 0) return;
    Enqueue(interval, tag, message, [this, key, generation, tag, message] {
        auto unit = _units.find(key);
        // A unit shown, destroyed or loaded again since has no refresh of this load.
        if (unit == _units.end() || !unit->second.loaded || unit->second.loadGeneration != generation) return false;
        ScheduleReload(key, generation, tag, message);
        return true;
    });
}

// Settles the whole show at the time of the request and queues its messages. Both message
// functions are called before this returns, so they may capture the caller's locals by reference.
void NativeHost::StartShow(AdUnit& unit, const std::string& closedTag,
                           const std::function<std::string(bool)>& closedMessage, const std::string& failedTag,
                           const std::function<std::string(const std::string&)>& failedMessage,
                           const std::string& clickedTag)
{
    const auto& b = _profile.Network(unit.network);
    const std::string key = UnitKey(unit.prefix, unit.id);
    if (!unit.loaded || unit.showing)
    {
        Enqueue(0, failedTag, failedMessage(unit.showing ? "An ad is already showing." : "The ad is not loaded."));
        return;
    }
    // The SDK uses its ad up the moment it starts showing it.
    unit.loaded = false;
    // Makes a queued refresh stale even if the unit is loaded again. If the load had number 1, the
    // show makes it 2, and the refresh that carries 1 sends nothing.
    ++unit.loadGeneration;
    if (!b.answerShows)
    {
        // No answer is queued and the unit stays in showing, so a further show is refused as
        // already showing.
        unit.showing = true;
        return;
    }
    if (Draw(b.showFailureRate))
    {
        // A failed show has used the ad up as well: showing stays false, and another show answers
        // that the ad is not loaded until a new load fills. With a show latency of 2, the failure
        // comes after 0.2.
        Enqueue(b.showLatency * 0.1, failedTag, failedMessage(b.showErrorMessage));
        return;
    }
    unit.showing = true;
    const bool rewarded = Draw(b.rewardRate);
    if (!clickedTag.empty() && Draw(b.clickRate)) Enqueue(b.showLatency * 0.5, clickedTag, "");
    // The reward is already fixed in the message; the effect only frees the unit for its next
    // show. Since effects run before sending, the game can show again from its closed callback
    // once an ad is loaded.
    Enqueue(b.showLatency, closedTag, closedMessage(rewarded), [this, key] {
        if (auto it = _units.find(key); it != _units.end()) it->second.showing = false;
        return true;
    });
}

// Runs both from a request and from an effect; the lock is held in either case, so it must not
// take it.
void NativeHost::StartIronSourceRewardedLoad()
{
    UnitOf(IronSourceRewarded, "", "iron_source", AdUnit::Kind::Rewarded);
    const auto& b = _profile.Network("iron_source");
    if (Draw(b.fillRate))
    {
        Enqueue(b.loadLatency, "IronSourceBridgeOnRewardedAdLoaded", "", [this] {
            if (auto* u = FindUnit(IronSourceRewarded, "")) u->loaded = true;
            return true;
        });
    }
    else
    {
        // The network keeps trying by itself; nothing is reported for a rewarded load that did not fill.
        const double retry = std::max(b.loadLatency, 1.0) + 5.0;
        // The empty tag makes this a timer that sends nothing. With a load latency of 0.5 the
        // retry starts after 6 seconds, with 2 after 7, and each retry draws the fill anew.
        Enqueue(retry, "", "", [this] {
            StartIronSourceRewardedLoad();
            return true;
        });
    }
}

// Returns the immediate answer. Asynchronous calls return an empty text here and answer later
// through their callback tag. Network tags are tried before ad tags, and a tag that neither claims
// is logged.
std::string NativeHost::Handle(const std::string& tag, const std::string& message)
{
    const auto& device = _profile.device;
    if (tag == "Platform_getVersionName") return device.versionName;
    if (tag == "Platform_getVersionCode") return device.versionCode;
    if (tag == "Platform_getDensity") return FloatText(device.density);
    if (tag == "Platform_getViewSize")
        return BridgeRecords::Write(Kivo::Internal::ViewSizeResponse{device.viewWidth, device.viewHeight});
    if (tag == "Platform_testConnection")
    {
        const auto envelope = ReadEnvelope(message);
        if (!envelope) return "";
        Kivo::Internal::TestConnectionRequest request;
        try
        {
            request = BridgeRecords::ReadLenient<Kivo::Internal::TestConnectionRequest>(envelope->message);
        }
        catch (const std::exception&)
        {
            // An unreadable request counts as one with no time to wait, so it still gets an answer
            // on its callback tag.
            request.time_out = 0;
        }
        const auto& c = _profile.connection;
        const bool inTime = c.latency <= request.time_out;
        // Answers at whichever comes first, the connection or the time-out. A latency of 0.2 with
        // a time-out of 3 answers after 0.2 with the profile's reachable value; a latency of 5
        // answers "false" after 3.
        Enqueue(inTime ? c.latency : request.time_out, envelope->callback_tag, Bool(c.reachable && inTime));
        return "";
    }
    if (tag == "AdjustBridgeInitialize") return "";

    bool handled = false;
    std::string reply = HandleNetworkTag(tag, message, handled);
    if (handled) return reply;
    reply = HandleAdTag(tag, message, handled);
    if (handled) return reply;
    Stage::Log::Warning("phone: no native answer for tag \"" + tag + "\"");
    return "";
}

// Sets handled once the tag belongs to a known network and clears it again at the end if the
// operation is unknown, so that Handle goes on and logs the tag.
std::string NativeHost::HandleNetworkTag(const std::string& tag, const std::string& message, bool& handled)
{
    const NetworkTagSet* net = nullptr;
    for (const auto& n : Networks)
        if (tag.starts_with(n.tagPrefix)) net = &n;
    if (net == nullptr) return "";
    handled = true;
    // The rest of the tag names the operation: "AdMobBridgeInitialize" leaves "Initialize".
    const std::string op = tag.substr(std::string_view(net->tagPrefix).size());
    const std::string network = net->network;
    const auto& b = _profile.Network(network);
    const bool added = _plugins.contains(net->plugin);

    if (op == "Initialize")
    {
        const auto envelope = ReadEnvelope(message);
        if (!envelope) return "";
        // A network whose plug-in was not added still answers, with "false", so the game does not
        // wait in vain.
        const bool ok = added && b.initialize;
        Enqueue(b.initializeLatency, envelope->callback_tag, Bool(ok));
        if (ok && network == "iron_source") StartIronSourceRewardedLoad();
        return "";
    }
    if (op == "GetBannerAdSize")
    {
        // Stays -1 when the message holds no readable number, which BannerSize turns into 0 by 0.
        int code = -1;
        std::from_chars(message.data(), message.data() + message.size(), code);
        const auto [w, h] = BannerSize(network, code);
        return BridgeRecords::Write(Kivo::Internal::GetBannerAdSizeResponse{w, h});
    }
    if (op == "CreateBannerAd")
    {
        Kivo::Internal::CreateBannerAdRequest request;
        try
        {
            request = BridgeRecords::ReadLenient<Kivo::Internal::CreateBannerAdRequest>(message);
        }
        catch (const std::exception&)
        {
            return "false";
        }
        if (!added || !b.create) return "false";
        // The size comes from the requested code at the current density; a later setSize replaces
        // it.
        auto& unit = UnitOf(net->bannerPrefix, request.adId, network, AdUnit::Kind::Banner);
        const auto [w, h] = BannerSize(network, request.adSize);
        unit.width = w;
        unit.height = h;
        return "true";
    }
    if (op == "DestroyAd")
    {
        bool found = false;
        // Looks through the units instead of using a key, because the tag names only the network
        // and the id, not the prefix. Replies already queued for the unit remain, and their
        // effects then find nothing to change.
        for (auto it = _units.begin(); it != _units.end();)
        {
            if (it->second.network == network && it->second.id == message)
            {
                it = _units.erase(it);
                found = true;
            }
            else
                ++it;
        }
        return Bool(found);
    }
    for (const auto& create : CreateTags)
        if (tag == create.tag)
        {
            if (!added || !b.create) return "false";
            const auto* prefix = FindPrefix(create.prefix);
            // The message is the bare ad id here, not a record as for a banner.
            UnitOf(prefix->prefix, message, network, prefix->kind);
            return "true";
        }

    if (network == "iron_source")
    {
        if (op == "HasInterstitialAd")
        {
            const auto* unit = FindUnit(IronSourceInterstitial, "");
            return Bool(unit && unit->loaded);
        }
        if (op == "LoadInterstitialAd")
        {
            // These units have no create call, so the first load or show makes them. A show before
            // any load thus finds an unloaded unit and is answered with a failure.
            auto& unit = UnitOf(IronSourceInterstitial, "", network, AdUnit::Kind::FullScreen);
            StartLoad(unit, "IronSourceBridgeOnInterstitialAdLoaded", "", "IronSourceBridgeOnInterstitialAdFailedToLoad");
            return "";
        }
        if (op == "ShowInterstitialAd")
        {
            auto& unit = UnitOf(IronSourceInterstitial, "", network, AdUnit::Kind::FullScreen);
            StartShow(
                unit, "IronSourceBridgeOnInterstitialAdClosed", [](bool) { return std::string(); },
                "IronSourceBridgeOnInterstitialAdFailedToShow",
                [&](const std::string& why) { return ErrorJson(b.showErrorCode, why); },
                "IronSourceBridgeOnInterstitialAdClicked");
            return "";
        }
        if (op == "HasRewardedAd")
        {
            const auto* unit = FindUnit(IronSourceRewarded, "");
            return Bool(unit && unit->loaded);
        }
        if (op == "ShowRewardedAd")
        {
            auto& unit = UnitOf(IronSourceRewarded, "", network, AdUnit::Kind::Rewarded);
            StartShow(
                unit, "IronSourceBridgeOnRewardedAdClosed", [](bool rewarded) { return Bool(rewarded); },
                "IronSourceBridgeOnRewardedAdFailedToShow",
                [&](const std::string& why) { return ErrorJson(b.showErrorCode, why); },
                "IronSourceBridgeOnRewardedAdClicked");
            // The network loads its next rewarded ad by itself once this one is used.
            Enqueue(b.showLatency + b.loadLatency, "", "", [this] {
                StartIronSourceRewardedLoad();
                return true;
            });
            return "";
        }
    }
    if (network == "unity_ads")
    {
        if (op == "HasRewardedAd")
        {
            // Only looks the unit up, so asking about an id never loaded gives "false" without
            // making a unit.
            const auto* unit = FindUnit(UnityFullScreen, message);
            return Bool(unit && unit->loaded);
        }
        if (op == "LoadRewardedAd")
        {
            const auto envelope = ReadEnvelope(message);
            if (!envelope) return "";
            const std::string id = envelope->message;
            const std::string key = UnitKey(UnityFullScreen, id);
            UnitOf(UnityFullScreen, id, network, AdUnit::Kind::Rewarded);
            if (Draw(b.fillRate))
            {
                // Queued before the callback's answer with the same latency, so the game hears
                // that the ad is loaded first, and the flag is set before either message goes out.
                Enqueue(b.loadLatency, "UnityAdsBridgeOnLoaded", id, [this, key] {
                    if (auto it = _units.find(key); it != _units.end()) it->second.loaded = true;
                    return true;
                });
                Enqueue(b.loadLatency, envelope->callback_tag, "true");
            }
            else
            {
                Enqueue(b.loadLatency, envelope->callback_tag, "false");
            }
            return "";
        }
        if (op == "ShowRewardedAd")
        {
            auto& unit = UnitOf(UnityFullScreen, message, network, AdUnit::Kind::Rewarded);
            const std::string id = message;
            StartShow(
                unit, "UnityAdsBridgeOnClosed",
                [id](bool rewarded) { return BridgeRecords::Write(Kivo::Internal::OnClosedResponse{id, rewarded}); },
                "UnityAdsBridgeOnFailedToShow",
                [id](const std::string& why) {
                    return BridgeRecords::Write(Kivo::Internal::OnFailedToShowResponse{id, why});
                },
                "");
            return "";
        }
    }
    handled = false;
    return "";
}

// Handles tags of the form prefix_operation_id. A tag of another form, or with an unknown prefix,
// is left unclaimed for Handle to log.
std::string NativeHost::HandleAdTag(const std::string& tag, const std::string& message, bool& handled)
{
    const auto first = tag.find('_');
    if (first == std::string::npos) return "";
    const auto second = tag.find('_', first + 1);
    if (second == std::string::npos) return "";
    const auto* prefix = FindPrefix(std::string_view(tag).substr(0, first));
    if (prefix == nullptr) return "";
    handled = true;
    const std::string op = tag.substr(first + 1, second - first - 1);
    // Only the first two underscores separate, so an id may contain more:
    // "AdMobBannerAd_load_my_ad" gives the operation "load" and the id "my_ad".
    const std::string id = tag.substr(second + 1);
    const std::string base = std::string(prefix->prefix);
    auto* unit = FindUnit(base, id);
    if (unit == nullptr)
    {
        // An ad unit the SDK never made: it has nothing loaded and fails whatever is asked of it.
        if (op == "load") Enqueue(0, base + "_onFailedToLoad_" + id, ErrorJson(0, "Unknown ad unit."));
        if (op == "show") Enqueue(0, base + "_onFailedToShow_" + id, ErrorJson(0, "Unknown ad unit."));
        // Operations without an answer, such as setVisible, are ignored for an unknown unit, but
        // the tag still counts as handled and is not logged.
        return op == "isLoaded" ? "false" : "";
    }
    if (op == "isLoaded") return Bool(unit->loaded);
    if (op == "load")
    {
        StartLoad(*unit, base + "_onLoaded_" + id, "", base + "_onFailedToLoad_" + id);
        return "";
    }
    if (op == "show")
    {
        const int code = _profile.Network(unit->network).showErrorCode;
        const bool rewardedKind = unit->kind == AdUnit::Kind::Rewarded;
        StartShow(
            *unit, base + "_onClosed_" + id,
            [rewardedKind](bool rewarded) { return rewardedKind ? Bool(rewarded) : std::string(); },
            base + "_onFailedToShow_" + id, [code](const std::string& why) { return ErrorJson(code, why); },
            base + "_onClicked_" + id);
        return "";
    }
    try
    {
        if (op == "setVisible")
        {
            // Any text other than exactly "true" hides the unit.
            unit->visible = message == "true";
            return "";
        }
        if (op == "setPosition")
        {
            // The record is read in full before the unit is touched, so a bad payload leaves the
            // old position in place.
            const auto p = BridgeRecords::ReadLenient<Kivo::Internal::PositionRequest>(message);
            unit->x = p.x;
            unit->y = p.y;
            return "";
        }
        if (op == "setSize")
        {
            const auto s = BridgeRecords::ReadLenient<Kivo::Internal::SizeRequest>(message);
            unit->width = s.width;
            unit->height = s.height;
            return "";
        }
    }
    catch (const std::exception& e)
    {
        Stage::Log::Warning(std::string("phone: bad payload for \"") + tag + "\": " + e.what());
        // The tag stays handled, so a bad payload is logged once here and not a second time as an
        // unknown tag.
        return "";
    }
    handled = false;
    return "";
}

} // namespace Phone
