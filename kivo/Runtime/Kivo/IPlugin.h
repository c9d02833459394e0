#pragma once

namespace Kivo
{

// Marks the objects PluginManager makes, one per outside service.
class IPlugin
{
public:
    virtual ~IPlugin() = default;
};

} // namespace Kivo
