// The box models the client knows by name: creatures (pig, chicken, cow,
// sheep, zombie, skeleton, cod and the young ones), block items (chest,
// crafting table, furnace, doors, fence posts and rails, gates, torch, wheat
// stages, saplings), held and dropped items ("item:<name>": a small cube for
// a block, a thin plate of its icon otherwise), arrows, the fishing hook and
// the first-person arm. Models face +z, stand on y = 0, one unit a block.
// Part names the animation drivers pose: head, body, leg_fl/fr/bl/br,
// leg_l/r, arm_l/r, wing_l/r, tail, lid, door.
#pragma once

#include "platform/stage/scene/BoxModel.h"

#include <map>
#include <memory>
#include <string>

namespace Render
{

class ModelLibrary
{
public:
    // Whether an item is drawn as a small cube of its world tiles when held or dropped.
    using IsBlockItem = bool (*)(const std::string& item);

    explicit ModelLibrary(IsBlockItem isBlock = nullptr);

    // The model of a name, built on first ask; null for a name with no model.
    std::shared_ptr<const Stage::BoxModel> Get(const std::string& name);

private:
    std::shared_ptr<Stage::BoxModel> Build(const std::string& name) const;
    IsBlockItem _isBlock;
    std::map<std::string, std::shared_ptr<const Stage::BoxModel>> _models;
};

} // namespace Render
