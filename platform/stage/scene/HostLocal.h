// One instance of an engine system per host (the physics world, the audio
// system): the system registers itself with its host when it is made, and
// components find it from their host. Main thread only.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace Stage
{

class Host;

template <class T> class HostLocal
{
public:
    // The instance bound to host, or null.
    static T* Of(const Host* host)
    {
        for (auto& [h, t] : Table())
            if (h == host) return t;
        return nullptr;
    }

protected:
    void BindHost(const Host* host, T* self)
    {
        UnbindHost();
        _host = host;
        _self = self;
        Table().emplace_back(host, self);
    }
    void UnbindHost()
    {
        if (_host == nullptr) return;
        auto& table = Table();
        table.erase(std::remove_if(table.begin(), table.end(),
                                   [this](const auto& e) { return e.first == _host && e.second == _self; }),
                    table.end());
        _host = nullptr;
    }
    ~HostLocal() { UnbindHost(); }

private:
    static std::vector<std::pair<const Host*, T*>>& Table()
    {
        static std::vector<std::pair<const Host*, T*>> table;
        return table;
    }
    const Host* _host = nullptr;
    T* _self = nullptr;
};

} // namespace Stage
