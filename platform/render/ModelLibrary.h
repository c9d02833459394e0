// The box models the client draws, by name, built on first ask from the look
// book's descriptions (creatures, block items, arrows...). Held and dropped
// items are "item:<icon>": an item whose icon is a cube of world tiles is a
// small cube of its top and left tiles, any other a thin plate of its icon.
// Models face +z, stand on y = 0, one unit a block. Part names the poser
// moves: head, body, leg_fl/fr/bl/br, leg_l/r, arm_l/r, wing_l/r, tail, lid,
// door.
#pragma once

#include "platform/stage/scene/BoxModel.h"

#include <map>
#include <memory>
#include <string>

namespace Render
{

class LookBook;

class ModelLibrary
{
public:
    // looks must outlive the library.
    explicit ModelLibrary(const LookBook& looks) : _looks(looks) {}

    // The model of a name; null for a name with no model.
    std::shared_ptr<const Stage::BoxModel> Get(const std::string& name);

private:
    std::shared_ptr<Stage::BoxModel> Build(const std::string& name) const;
    const LookBook& _looks;
    std::map<std::string, std::shared_ptr<const Stage::BoxModel>> _models;
};

} // namespace Render
