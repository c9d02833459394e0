// A reference to a scene object or component that knows when its target is
// destroyed: Get() yields null afterwards, like a destroyed engine object
// comparing equal to null.
#pragma once

#include <memory>

namespace Stage
{

// Objects that can be referred to weakly hold one of these.
class LifeToken
{
public:
    LifeToken() : _token(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : _token(std::make_shared<char>(0)) {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    void Expire() { _token.reset(); }
    bool Alive() const { return static_cast<bool>(_token); }
    std::weak_ptr<char> Watch() const { return _token; }

private:
    std::shared_ptr<char> _token;
};

template <class T> class WeakRef
{
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* target) : _target(target)
    {
        if (target) _watch = target->Life().Watch();
    }

    T* Get() const { return (_target && !_watch.expired()) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset()
    {
        _target = nullptr;
        _watch.reset();
    }

private:
    T* _target = nullptr;
    std::weak_ptr<char> _watch;
};

} // namespace Stage
