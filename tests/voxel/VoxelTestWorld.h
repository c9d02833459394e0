// A small world for the controller and world-item tests: stone below y = 0,
// air above, a few item definitions, bags of eight slots, and a player
// standing at the origin with the physics, input and sound systems running.
#pragma once

#include "platform/stage/audio/AudioSystem.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/voxel/FirstPersonController.h"
#include "platform/voxel/InputController.h"
#include "platform/voxel/ItemCatalogue.h"
#include "platform/voxel/TerrainGenerator.h"
#include "platform/voxel/VoxelPlayer.h"
#include "platform/voxel/VoxelWorldCollider.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItems.h"
#include "platform/voxel/WorldSounds.h"

#include <array>
#include <memory>

namespace VoxelTest
{

class StoneBelowZero : public Voxel::TerrainGenerator
{
public:
    explicit StoneBelowZero(Voxel::VoxelType stone) : _stone(stone) {}
    // A chunk is decided as a whole by its origin. That suffices because no chunk straddles y = 0:
    // the one with origin y = -16 ends at y = -1, and the one with origin 0 is left unpainted.
    bool PaintChunk(Voxel::ChunkBuild& build) const override
    {
        const glm::ivec3 origin = Voxel::ChunkOrigin(build.Coord());
        if (origin.y >= 0) return false;
        for (int i = 0; i < Voxel::ChunkVoxels; ++i) build.SetVoxel(i, _stone);
        return true;
    }

private:
    Voxel::VoxelType _stone;
};

// Eight slots; stacks of 64.
class Bags : public Voxel::IPlayerBags
{
public:
    std::array<Voxel::BagSlotView, 8> slots{};
    int capacity = 8; // slots that may hold something

    int HotBarSlotCount() const override { return 8; }
    Voxel::BagSlotView HotBarSlot(int i) const override { return slots[static_cast<std::size_t>(i)]; }
    // Returns one unit as a copy taken before the slot is reduced, since using up the last unit
    // resets the slot and its definition with it.
    Voxel::BagSlotView ConsumeOne(int i) override
    {
        auto& s = slots[static_cast<std::size_t>(i)];
        if (s.IsEmpty()) return {};
        Voxel::BagSlotView taken{s.definition, 1.0f};
        if ((s.quantity -= 1.0f) <= 0.0f) s = {};
        return taken;
    }
    // Answers whether at least some of the item fits, not all of it: with one usable slot holding
    // 63 it says yes to a drop of 3. Definitions are compared by address, so callers must pass the
    // catalogue's own object.
    bool CanAddItem(const Voxel::ItemDefinition& item) const override
    {
        for (int i = 0; i < capacity; ++i)
        {
            const auto& s = slots[static_cast<std::size_t>(i)];
            if (s.IsEmpty() || (s.definition == &item && s.quantity < 64)) return true;
        }
        return false;
    }
    float PickUpItem(const Voxel::ItemDefinition& item, float quantity) override { return AddItems(item, quantity); }
    // Walks the usable slots once, in order, and returns what did not fit. With one usable slot
    // holding 63, adding 3 takes min(3, 1) = 1 and returns 2.
    float AddItems(const Voxel::ItemDefinition& item, float quantity) override
    {
        for (int i = 0; i < capacity && quantity > 0; ++i)
        {
            auto& s = slots[static_cast<std::size_t>(i)];
            // An empty slot is first claimed with quantity 0, so the lines below fill it like a
            // started stack. The loop ends once quantity is 0, so no slot is claimed for nothing.
            if (s.IsEmpty()) s = {&item, 0.0f};
            if (s.definition != &item) continue;
            const float take = std::min(quantity, 64.0f - s.quantity);
            s.quantity += take;
            quantity -= take;
        }
        return quantity;
    }
    // Sums all eight slots, also those beyond a lowered capacity.
    float Count(const Voxel::ItemDefinition& item) const
    {
        float n = 0;
        for (const auto& s : slots)
            if (s.definition == &item) n += s.quantity;
        return n;
    }
};

inline Voxel::WorldContent Content()
{
    Voxel::WorldContent c;
    Voxel::VoxelDefinition stone;
    stone.name = "stone";
    stone.resistancePoints = 3;
    c.voxels.Register(stone);
    Voxel::VoxelDefinition water;
    water.name = "water";
    water.content = 0;
    water.opacity = 2;
    water.isWater = true;
    water.shape = Voxel::VoxelShape::Liquid;
    c.voxels.Register(water);
    Voxel::VoxelDefinition leaves;
    leaves.name = "leaves";
    leaves.isLeave = true;
    leaves.isTree = true;
    c.voxels.Register(leaves);
    c.world.minHeight = -32;
    c.world.maxHeight = 32;
    return c;
}

// Members are built in the order they stand and destroyed in reverse, so host must stay first: the
// physics, input and audio systems are built on it. In the same way bags must stand before player,
// which takes its address.
struct World
{
    Stage::Host host;
    Stage::PhysicsWorld physics{host};
    Voxel::InputController input{host};
    Stage::AudioSystem audio{host};
    std::unique_ptr<Voxel::World> world;
    std::unique_ptr<Voxel::VoxelWorldCollider> collider;
    Voxel::ItemCatalogue catalogue;
    const Voxel::ItemDefinition* stoneItem = nullptr;
    const Voxel::ItemDefinition* stickItem = nullptr;
    Bags bags;
    Voxel::VoxelPlayer player{&bags};
    Voxel::WorldSounds sounds;
    std::unique_ptr<Voxel::WorldItems> items;
    Voxel::FirstPersonController* controller = nullptr;
    Voxel::VoxelType stone = 0, water = 0, leaves = 0;

    World()
    {
        auto content = Content();
        // The types are looked up before the content is moved into the world; afterwards the local
        // content can no longer be asked.
        stone = content.voxels.TypeOf("stone");
        water = content.voxels.TypeOf("water");
        leaves = content.voxels.TypeOf("leaves");
        world = std::make_unique<Voxel::World>(std::move(content), std::make_unique<StoneBelowZero>(stone));
        // The ground is generated before the player is placed, so there is something to stand on
        // at the first physics step.
        world->GenerateBox({-2, -2, -2}, {2, 1, 2});
        collider = std::make_unique<Voxel::VoxelWorldCollider>(*world);
        physics.AddStaticCollider(collider.get());

        Voxel::ItemDefinition s;
        s.title = "Stone";
        s.itemName = 1;
        s.voxelTypeName = "stone";
        // This pointer is kept while the next item is added, so it relies on the catalogue not
        // moving its definitions.
        stoneItem = catalogue.Add(s);
        Voxel::ItemDefinition k;
        k.title = "Stick";
        k.itemName = 2;
        k.category = 10;
        stickItem = catalogue.Add(k);
        // Runs after both items are added, so one pass covers them; the stick names no voxel type.
        catalogue.ResolveVoxelTypes([this](std::string_view n) { return world->FindVoxelDefinition(n); });
        world->SetItems(&catalogue);

        items = std::make_unique<Voxel::WorldItems>(*world, host.Scenes().ActiveScene(), player, &sounds);
        auto* o = host.Scenes().ActiveScene().CreateObject("Player");
        o->tag = "Player";
        o->GetTransform().localPosition = {0.5f, 0.9f, 0.5f}; // feet on the ground at y = 0
        controller = o->AddComponent<Voxel::FirstPersonController>();
        controller->Init(*world, player, items.get(), &sounds);
    }
    // The body runs before any member is destroyed. The scenes are unloaded here because their
    // objects use the world, the player and the items, which would otherwise be gone before host
    // is.
    ~World()
    {
        physics.RemoveStaticCollider(collider.get());
        host.Scenes().UnloadAll();
    }

    glm::vec3 Position() const { return controller->GetTransform().Position(); }
    // Faces along +x, level.
    void FaceX() { controller->LookAt(Position() + glm::vec3(10.0f, 0.8f, 0.0f)); }
    // Both corners are included: (0, 0, 0) to (1, 0, 2) writes 6 cells. If lo exceeds hi on an
    // axis, nothing is written.
    void Fill(glm::ivec3 lo, glm::ivec3 hi, Voxel::VoxelType type)
    {
        for (int x = lo.x; x <= hi.x; ++x)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int z = lo.z; z <= hi.z; ++z) world->SetVoxel({x, y, z}, type);
    }
};

} // namespace VoxelTest
