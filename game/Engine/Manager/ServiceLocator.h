// The registry of game-wide services, keyed by the exact type a service was
// added under. Managers created by Initialize are owned here for the whole
// process; objects that register themselves (the player's health, the block
// controller, popups) stay owned by their scene and remove themselves.
// Main thread only; no locks.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Stage
{
class Host;
}

namespace Engine::Manager
{

class ServiceNotAvailable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace detail
{
// The unqualified name of a type ("ManagerData").
template <class T> std::string_view TypeName()
{
    std::string_view f = __PRETTY_FUNCTION__;
    const auto start = f.find("T = ") + 4;
    auto end = f.find_first_of(";]", start);
    std::string_view full = f.substr(start, end - start);
    const auto colons = full.rfind("::");
    return colons == std::string_view::npos ? full : full.substr(colons + 2);
}
} // namespace detail

// One step of the registry's start-up, in the order it ran: the services library
// ("PluginManager.InitializePlugins"), then each manager it made, with the service
// types its Initialize looked up (GetService or ServiceAvailable), in order.
struct StartUpStep
{
    std::string name;
    std::vector<std::string> lookups;
};

class ServiceLocator
{
public:
    // Builds and registers the managers in their fixed order, once per process, for the host it is
    // started on (the first scene's start-up object passes its own).
    static void Initialize(Stage::Host& host);
    static bool Initialized() { return _initialized; }
    // The host the registry was started on, which the managers it made work on (their scene objects,
    // the time scale, the services library); null before Initialize and after Reset.
    static Stage::Host* GetHost() { return _host; }

    template <class T> static T* AddService(T* service)
    {
        auto& services = Services();
        const std::type_index key(typeid(T));
        if (services.count(key) != 0)
        {
            WarnAlreadyAdded();
            return service;
        }
        services.emplace(key, static_cast<void*>(service));
        return service;
    }

    template <class T> static T* GetService()
    {
        NoteLookup<T>();
        auto& services = Services();
        auto it = services.find(std::type_index(typeid(T)));
        if (it == services.end())
            throw ServiceNotAvailable("Service " + std::string(detail::TypeName<T>()) + " not available " +
                                      "no entry for type " + std::string(detail::TypeName<T>()));
        return static_cast<T*>(it->second);
    }

    template <class T> static void RemoveService(T* service)
    {
        auto& services = Services();
        auto it = services.find(std::type_index(typeid(T)));
        if (it != services.end() && it->second == static_cast<void*>(service)) services.erase(it);
    }

    template <class T> static bool ServiceAvailable()
    {
        NoteLookup<T>();
        return Services().count(std::type_index(typeid(T))) != 0;
    }

    // What the last Initialize did, step by step (empty before it and after Reset).
    static const std::vector<StartUpStep>& StartUp() { return StartUpSteps(); }

    // Forgets every registration and destroys the managers it owns (then stops the services
    // library if it started it), so that a test or a restarted runner starts from a fresh process state.
    static void Reset();
    // The first half of Reset: the managers and every registration go; the services library, when
    // the registry started it, stays up (a host lets its operations in flight end before Reset).
    static void ReleaseManagers();

private:
    template <class T> static T* CreateManager();
    static std::unordered_map<std::type_index, void*>& Services();
    static std::vector<std::shared_ptr<void>>& Owned();
    static void WarnAlreadyAdded();
    static std::vector<StartUpStep>& StartUpSteps();
    // Notes a look-up made while a manager of the start-up initialises (the type's name is only
    // worked out then: look-ups are many a frame).
    template <class T> static void NoteLookup()
    {
        if (_initializing) StartUpSteps().back().lookups.emplace_back(detail::TypeName<T>());
    }
    // Starts the services library on the registry's host and the registered native half, when there is one.
    static void StartPlugins();

    static inline bool _initialized = false;
    static inline Stage::Host* _host = nullptr;
    static inline bool _startedPlugins = false;
    static inline bool _initializing = false;
};

} // namespace Engine::Manager
