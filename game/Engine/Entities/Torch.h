// A torch standing in the world: it lights the cell it stands in with its
// item's light intensity (a light source of the voxel world), keeps that light
// where it stands (it moves with the torch and comes back when the torch's
// chunk is generated again), and takes it away when it goes. Whenever the
// light it gives changes, it asks for its chunk's look to be made again, and
// for the neighbouring chunk's across each face whose first or last layer it
// stands in. A placed torch (not picked up by walking near it) is kept in
// the world save under its template's path.
#pragma once

#include "game/Engine/Entities/Entity.h"
#include "platform/voxel/ISaveGameObject.h"

#include <glm/vec3.hpp>
#include <optional>
#include <string>

namespace Engine::Entities
{

class Torch : public Entity, public Voxel::ISaveGameObject
{
public:
    int lightLevel = 15; // 0..15
    std::string saveKind;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The cell whose light this torch keeps (none while it gives none).
    std::optional<glm::ivec3> LitCell() const { return _lit; }

    std::string SaveKind() const override { return saveKind; }
    glm::vec3 SavePosition() const override;
    void OnSaveGame(Voxel::SaveMap&) override {}
    void OnLoadGame(const Voxel::SaveMap&) override {}

private:
    Voxel::World* World() const;
    void TakeLightAway();
    void Refresh(const glm::ivec3& cell);
    std::optional<glm::ivec3> _lit;
    Voxel::World* _savedIn = nullptr;
};

} // namespace Engine::Entities
