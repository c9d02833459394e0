// Comparable callbacks. A Delegate is a target plus an operation; two
// delegates are equal when both are the same, so "remove the same listener"
// works as it does in the engine's event lists. An Event is an ordered list
// of delegates: adding twice runs twice, removing removes every equal one,
// invoking runs a snapshot so listeners may add or remove during the call.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Stage
{

template <class Signature> class Delegate;

template <class R, class... Args> class Delegate<R(Args...)>
{
public:
    Delegate() = default;

    // A member operation of an object: equal to any other delegate of the same object and operation.
    template <auto Method, class T> static Delegate Member(T* target)
    {
        Delegate d;
        d._target = target;
        d._key = &MemberKey<Method>;
        d._fn = [target](Args... args) -> R { return (target->*Method)(std::forward<Args>(args)...); };
        return d;
    }

    // A free function: equal to any other delegate of the same function.
    static Delegate Function(R (*fn)(Args...))
    {
        Delegate d;
        d._target = nullptr;
        d._key = reinterpret_cast<const void*>(fn);
        d._fn = fn;
        return d;
    }

    // Any callable, with an explicit identity (target, key) for removal.
    template <class F> static Delegate Make(const void* target, const void* key, F&& fn)
    {
        Delegate d;
        d._target = target;
        d._key = key;
        d._fn = std::function<R(Args...)>(std::forward<F>(fn));
        return d;
    }

    // A callable that is only ever equal to copies of itself.
    template <class F> static Delegate Unique(F&& fn)
    {
        Delegate d;
        auto token = std::make_shared<char>(0);
        d._target = token.get();
        d._key = token.get();
        d._token = std::move(token);
        d._fn = std::function<R(Args...)>(std::forward<F>(fn));
        return d;
    }

    R operator()(Args... args) const { return _fn(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(_fn); }

    const void* Target() const { return _target; }
    friend bool operator==(const Delegate& a, const Delegate& b)
    {
        return a._target == b._target && a._key == b._key;
    }

private:
    template <auto Method> static inline const char MemberKey = 0;

    const void* _target = nullptr;
    const void* _key = nullptr;
    std::shared_ptr<char> _token;
    std::function<R(Args...)> _fn;
};

template <class Signature> class Event;

template <class... Args> class Event<void(Args...)>
{
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler handler) { _handlers.push_back(std::move(handler)); }
    // Removes every handler equal to the given one; returns how many were removed.
    std::size_t Remove(const Handler& handler)
    {
        const auto before = _handlers.size();
        _handlers.erase(std::remove(_handlers.begin(), _handlers.end(), handler), _handlers.end());
        return before - _handlers.size();
    }
    // Removes every handler bound to target.
    void RemoveTarget(const void* target)
    {
        _handlers.erase(std::remove_if(_handlers.begin(), _handlers.end(),
                                       [&](const Handler& h) { return h.Target() == target; }),
                        _handlers.end());
    }
    void Clear() { _handlers.clear(); }
    bool Empty() const { return _handlers.empty(); }
    std::size_t Count() const { return _handlers.size(); }

    void Invoke(Args... args) const
    {
        const auto snapshot = _handlers;
        for (const auto& h : snapshot) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    Event& operator+=(Handler h)
    {
        Add(std::move(h));
        return *this;
    }
    Event& operator-=(const Handler& h)
    {
        Remove(h);
        return *this;
    }

private:
    std::vector<Handler> _handlers;
};

} // namespace Stage
