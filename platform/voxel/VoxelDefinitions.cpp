/*
 * Keeps the table of voxel types and its name index in step. Types are handed out in registration
 * order, and registering a known name again keeps its type, so cells that already store the number
 * stay valid. Pointers into the table last only until a new name is registered, since the vector
 * may then move.
 */
#include "platform/voxel/VoxelDefinitions.h"

namespace Voxel
{

VoxelDefinitions::VoxelDefinitions()
{
    VoxelDefinition air;
    air.name = "air";
    air.content = 0;
    air.opacity = 0;
    air.resistancePoints = 0;
    air.collectable = false;
    Register(std::move(air));
}

VoxelType VoxelDefinitions::Register(VoxelDefinition definition)
{
    if (auto it = _byName.find(definition.name); it != _byName.end())
    {
        definition.index = it->second;
        _definitions[it->second] = std::move(definition);
        return it->second;
    }
    const auto index = static_cast<VoxelType>(_definitions.size());
    definition.index = index;
    _byName.emplace(definition.name, index);
    _definitions.push_back(std::move(definition));
    return index;
}

const VoxelDefinition* VoxelDefinitions::FindByName(std::string_view name) const
{
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : &_definitions[it->second];
}

VoxelType VoxelDefinitions::TypeOf(std::string_view name) const
{
    const auto* d = FindByName(name);
    return d ? d->index : AirVoxel;
}

} // namespace Voxel
