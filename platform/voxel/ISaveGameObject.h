// An object of the scene that keeps state in the world save: its kind and
// position say how to build it again, its string map holds the rest.
#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <string>

namespace Voxel
{

using SaveMap = std::map<std::string, std::string>;

class ISaveGameObject
{
public:
    virtual ~ISaveGameObject() = default;
    virtual std::string SaveKind() const = 0;
    virtual glm::vec3 SavePosition() const = 0;
    virtual void OnSaveGame(SaveMap& map) = 0;
    virtual void OnLoadGame(const SaveMap& map) = 0;
};

// One saved object as read back from a save.
struct SavedObject
{
    std::string kind;
    glm::vec3 position{0.0f};
    SaveMap map;
};

} // namespace Voxel
