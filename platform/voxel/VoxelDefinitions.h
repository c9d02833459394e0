// The table of voxel types, indexed by the 16-bit type stored in cells. Type 0
// is always air. Names are the game's item names where a voxel is an item, so
// an item definition finds its voxel by name.
#pragma once

#include "platform/voxel/VoxelDefinition.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Voxel
{

class VoxelDefinitions
{
public:
    VoxelDefinitions();

    // Adds a type (its index is assigned); a name already present is replaced in place.
    VoxelType Register(VoxelDefinition definition);
    const VoxelDefinition* FindByName(std::string_view name) const;
    // Type index of a name, AirVoxel when unknown.
    VoxelType TypeOf(std::string_view name) const;
    // Any stored type; an index outside the table reads as air.
    const VoxelDefinition& Get(VoxelType type) const
    {
        return type < _definitions.size() ? _definitions[type] : _definitions[0];
    }
    std::size_t Count() const { return _definitions.size(); }
    const std::vector<VoxelDefinition>& All() const { return _definitions; }

private:
    std::vector<VoxelDefinition> _definitions;
    std::unordered_map<std::string, VoxelType> _byName;
};

} // namespace Voxel
