// The C++ side of Java objects whose native methods enter C++: a Java object
// holds a number, not a pointer, and each call looks its peer up. A peer that
// was removed is simply not found (its Java object may outlive it, and other
// threads may be calling it), and a call in flight keeps its peer alive.
#pragma once

#include <jni.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace Kivo::Internal::Jni
{

template <class T> class PeerTable
{
public:
    jlong Add(std::shared_ptr<T> peer)
    {
        std::lock_guard lock(_mutex);
        const jlong id = _next++;
        _peers.emplace(id, std::move(peer));
        return id;
    }

    std::shared_ptr<T> Find(jlong id) const
    {
        std::lock_guard lock(_mutex);
        const auto it = _peers.find(id);
        return it == _peers.end() ? nullptr : it->second;
    }

    void Remove(jlong id)
    {
        std::shared_ptr<T> gone;
        std::lock_guard lock(_mutex);
        const auto it = _peers.find(id);
        if (it == _peers.end()) return;
        gone = std::move(it->second);
        _peers.erase(it);
    }

private:
    mutable std::mutex _mutex;
    std::unordered_map<jlong, std::shared_ptr<T>> _peers;
    jlong _next = 1;
};

} // namespace Kivo::Internal::Jni
