// A started game for the player's tests: the whole game (registry, bags,
// world, the player built from its template) on the manual clock, with a flat
// arena of grass over dirt high above the terrain (floor top at y = 41, open
// air from there up) where the player stands at (0.5, 41, 0.5). Stand-ins for
// the parts that come later (popups, ads, boosters, block items, creatures,
// the fishing rod) record what the player asks of them.
#pragma once

#include "game/Engine/Components/HasToolOnHand.h"
#include "game/Engine/Components/Health.h"
#include "game/Engine/Components/Hunger.h"
#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/GamePlayer.h"
#include "game/World/ItemLookup.h"
#include "game/World/PlayFirstPersonController.h"
#include "game/World/PlayerInventory.h"
#include "game/World/PlayerServices.h"
#include "game/World/WorldOperations.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/voxel/InputController.h"
#include "platform/voxel/VoxelPlayer.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItem.h"
#include "platform/voxel/WorldItems.h"
#include "platform/voxel/WorldSounds.h"
#include "tests/stage/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace PlayerTests
{
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;

// Accepts every request without showing anything. ShowPopup appends to both lists, so shown[i] and
// hides[i] belong to the same call, and a test plays the closing of a popup by running hides[i]()
// itself.
struct FakePopups : World::IPopups
{
    std::vector<std::pair<std::string, std::string>> shown; // class, argument
    std::vector<std::function<void()>> hides;
    bool ShowPopup(std::string_view className, std::string_view argument, std::function<void()> callbackHide) override
    {
        shown.emplace_back(std::string(className), std::string(argument));
        hides.push_back(std::move(callbackHide));
        return true;
    }
};

// Keeps the category of every request but only the latest closed callback: a second request
// overwrites pending. The fake doesn't run the callback, so an ad stays open until the test calls
// pending().
struct FakeAds : World::IInterstitialAds
{
    std::vector<Engine::Defines::category> asked;
    std::function<void()> pending;
    void ShowInterstitial(Engine::Defines::category category, std::function<void()> closed) override
    {
        asked.push_back(category);
        pending = std::move(closed);
    }
};

// Only the strength potion can be active here, switched on by a test through strength. Every other
// booster reads as inactive.
struct FakeBoosters : World::IBoosters
{
    bool strength = false;
    std::vector<Engine::Defines::Booster> ended;
    bool IsBoosterActivating(Engine::Defines::Booster b) const override
    {
        return b == Engine::Defines::Booster::potion_of_strength && strength;
    }
    // Records whichever booster is ended, but only the potion of strength has a state to switch
    // off.
    void DeActiveBooster(Engine::Defines::Booster b) override
    {
        ended.push_back(b);
        if (b == Engine::Defines::Booster::potion_of_strength) strength = false;
    }
};

// Block items by object: what kind, how they behave, what was done to them.
struct FakeBlocks : World::IBlockItems
{
    // The defaults describe a closed, animated chest that is not picked up on approach, so a bare
    // blocks[object] is enough to make a scene object one.
    struct Block
    {
        World::ItemName kind = World::ItemName::chest;
        bool pickOnApproach = false, fence = false, door = false, animated = true, open = false, activeBlock = false;
        int hits = 0, activations = 0, closes = 0, opens = 0;
        std::vector<std::function<void()>> endRun;
    };
    // An object counts as a block item exactly when it has an entry here; clearing the map turns
    // the same object back into an ordinary body. Being a std::map, it keeps references to its
    // entries valid while others are added, so a test may hold one and go on registering.
    std::map<const Stage::GameObject*, Block> blocks;
    std::vector<std::pair<Stage::GameObject*, glm::ivec3>> grown; // object, cell
    std::vector<Stage::GameObject*> faced;

    // Null for an object without an entry. The queries below turn that into false or unknown,
    // while the calls that change a block's state dereference the result, so they need a
    // registered object.
    Block* Of(const Stage::GameObject& o)
    {
        auto it = blocks.find(&o);
        return it == blocks.end() ? nullptr : &it->second;
    }
    const Block* Of(const Stage::GameObject& o) const
    {
        auto it = blocks.find(&o);
        return it == blocks.end() ? nullptr : &it->second;
    }
    bool IsBlockItem(const Stage::GameObject& o) const override { return Of(o) != nullptr; }
    World::ItemName Kind(const Stage::GameObject& o) const override { return Of(o) ? Of(o)->kind : World::ItemName::unknown; }
    bool CanPickOnApproach(const Stage::GameObject& o) const override { return Of(o) && Of(o)->pickOnApproach; }
    bool IsFence(const Stage::GameObject& o) const override { return Of(o) && Of(o)->fence; }
    bool HitBlockItem(Stage::GameObject& o, Voxel::World&, const Voxel::CrosshairHit&, int) override
    {
        ++Of(o)->hits;
        return true;
    }
    bool HasItemAnimation(const Stage::GameObject& o) const override { return Of(o) && Of(o)->animated; }
    bool IsOpen(const Stage::GameObject& o) const override { return Of(o) && Of(o)->open; }
    // Opens without looking at the present state: a call on an open block counts one more opening
    // and leaves it open. The overload with the two transforms toggles instead.
    void PlayOpenAnimation(Stage::GameObject& o) override
    {
        ++Of(o)->opens;
        Of(o)->open = true;
    }
    // Toggles: an open block is closed, a closed one opened. Two uses on a closed door therefore
    // give opens = 1, closes = 1 and open = false.
    void PlayOpenAnimation(Stage::GameObject& o, const Stage::Transform&, const Stage::Transform&) override
    {
        auto* b = Of(o);
        if (b->open)
        {
            // Closing goes through the same method as a direct close, so closes counts both ways
            // of getting there.
            PlayCloseAnimation(o, true);
            return;
        }
        ++b->opens;
        b->open = true;
    }
    void PlayCloseAnimation(Stage::GameObject& o, bool) override
    {
        auto* b = Of(o);
        // Only a change from open to closed is counted, so closing twice in a row still leaves
        // closes at 1.
        if (!b->open) return;
        b->open = false;
        ++b->closes;
    }
    // Stored, not run: no animation plays here, so the test calls endRun[i]() to mark its end and
    // can check what must not have happened before it.
    void AddEndRunCallback(Stage::GameObject& o, std::function<void()> f) override { Of(o)->endRun.push_back(std::move(f)); }
    bool IsDoor(const Stage::GameObject& o) const override { return Of(o) && Of(o)->door; }
    bool ActiveBlock(Stage::GameObject& o) override
    {
        // A block without activeBlock set answers false and its activation count stays as it was.
        if (!Of(o)->activeBlock) return false;
        ++Of(o)->activations;
        return true;
    }
    // Needs no entry in blocks, since the object may be one the game has just placed and the test
    // has not seen yet. Chunk and index are turned back into a world cell, so a test can compare
    // it directly with the cell it aimed at.
    void SetGrowCell(Stage::GameObject& o, const Voxel::ChunkCoord& chunk, int index) override
    {
        grown.emplace_back(&o, Voxel::CellOf(chunk, index));
    }
    bool SetFenceEnviroment(Stage::GameObject&, Voxel::World&) override { return false; }
    // Like SetGrowCell, this takes objects without an entry in blocks.
    void FaceToPlayer(Stage::GameObject& o, const Stage::Transform&) override { faced.push_back(&o); }
};

// Creatures by object.
struct FakeCreatures : World::ICreatures
{
    // By default a hungry animal with an empty diet, so CanBeFed refuses every food until a test
    // fills eats.
    struct Creature
    {
        bool animal = true;
        std::set<World::ItemName> eats;
        bool hungry = true;
        int fed = 0;
        std::vector<float> blows;
    };
    std::map<const Stage::GameObject*, Creature> creatures;
    std::vector<std::pair<World::ItemName, glm::vec3>> summoned;

    // Looks up with find, so asking about an object doesn't make it a creature.
    const Creature* Of(const Stage::GameObject& o) const
    {
        auto it = creatures.find(&o);
        return it == creatures.end() ? nullptr : &it->second;
    }
    bool IsMob(const Stage::GameObject& o) const override { return Of(o) != nullptr; }
    bool IsAnimal(const Stage::GameObject& o) const override { return Of(o) && Of(o)->animal; }
    bool CanBeFed(const Stage::GameObject& o, World::ItemName food) const override
    {
        return Of(o) && Of(o)->hungry && Of(o)->eats.count(food) != 0;
    }
    // Feeding leaves hungry as it is, so a long hold of the button may feed more than once; tests
    // compare fed with a lower bound or an earlier count. The operator[] here and in HitMe would
    // add a default creature for an unknown object.
    void FeedMe(Stage::GameObject& o) override { ++creatures[&o].fed; }
    // Of the blow only the damage is kept, one entry per hit in order.
    void HitMe(Stage::GameObject& o, const glm::vec3&, float, float damage, bool) override
    {
        creatures[&o].blows.push_back(damage);
    }
    // Notes the request and creates no object; a test that needs a body in the scene builds it
    // itself.
    void SummonMob(World::ItemName kind, const glm::vec3& at, bool) override { summoned.emplace_back(kind, at); }
    Voxel::ISaveGameObject* CreateSavedMob(const Voxel::SavedObject&) override { return nullptr; }
};

struct FakeFishing : World::IFishing
{
    std::map<const Stage::GameObject*, Stage::GameObject*> hooks; // rod → hook
    int casts = 0, stops = 0;
    // The rod's held models are named after their template ("Hands/First/fishing_rod").
    bool IsFishingRod(const Stage::GameObject& tool) const override { return tool.name == "fishing_rod"; }
    Stage::GameObject* ItemHook(const Stage::GameObject& tool) const override
    {
        auto it = hooks.find(&tool);
        return it == hooks.end() ? nullptr : it->second;
    }
    void SetFishing(Stage::GameObject& tool, Stage::GameObject* hook) override { hooks[&tool] = hook; }
    void doFishing(Stage::GameObject&) override { ++casts; }
    // Forgets the hook as well as counting, so ItemHook returns null for this rod until SetFishing
    // is called again.
    void StopFishing(Stage::GameObject& tool) override
    {
        ++stops;
        hooks.erase(&tool);
    }
};

// SetUp starts a new game before each test, and a test may call Start again for another run. The
// fake services are taken out before the game is destroyed, both here and in a restart, so the
// game goes down with its own services back in place.
class PlayerGame : public ::testing::Test
{
protected:
    static constexpr int Floor = 40; // the arena's top cells; the player's feet at y = 41

    void SetUp() override { Start(false); }
    void TearDown() override
    {
        for (auto& unregister : _registered) unregister();
        _registered.clear();
        app.reset();
    }

    // The game from the home screen: a new game, or (continued) the one stored in the data folder;
    // before runs once the registry is filled, before the game scene is built.
    void Start(bool continued, const std::function<void()>& before = {})
    {
        // Same clean-up as TearDown, for a Start called within a test. Fakes of the earlier run
        // are dropped with it and have to be registered again, for instance in before.
        for (auto& unregister : _registered) unregister();
        _registered.clear();
        // The old game has to be gone first: assigning the new one directly would construct it
        // while the old one was still alive.
        app.reset();
        Voxmire::GameOptions options;
        options.dataDir = dir.Path();
        app = std::make_unique<Voxmire::GameApp>(options);
        if (before) before();
        if (continued)
            app->Continue();
        else
            app->NewGame(7);
        player = dynamic_cast<World::GamePlayer*>(ServiceLocator::GetService<World::IPlayer>());
        // A failure here leaves Start only; a test that called Start itself carries on with the
        // pointers not set for this run.
        ASSERT_NE(player, nullptr);
        controller = &player->PlayerController();
        world = controller->GetWorld();
        data = ServiceLocator::GetService<Managers::ManagerData>();
        bags = ServiceLocator::GetService<Engine::Manager::ManagerInventory>();
        events = ServiceLocator::GetService<Engine::Manager::ManagerEvent>();
        // 17 by 17 columns, x and z from -8 to 8: dirt at y = 39, grass at y = 40, and the cells
        // from 41 to 48 cleared.
        for (int x = -8; x <= 8; ++x)
            for (int z = -8; z <= 8; ++z)
            {
                world->SetVoxel({x, Floor - 1, z}, Type("dirt_block"));
                world->SetVoxel({x, Floor, z}, Type("grass_block"));
                for (int y = Floor + 1; y <= Floor + 8; ++y) world->SetVoxel({x, y, z}, Voxel::AirVoxel);
            }
        // Comes after the arena is built, because StandAt lets time pass and the player needs the
        // floor to settle on.
        StandAt({0.5f, Floor + 1.0f, 0.5f});
    }

    // Puts a stand-in in the place of the game's own service of that kind (the creatures, the ads manager,
    // the booster controller register themselves) while the test runs.
    template <class T> void Register(T& service)
    {
        // Null when the game has no service of this kind; then there is nothing to take out now or
        // to put back later.
        T* own = ServiceLocator::ServiceAvailable<T>() ? ServiceLocator::GetService<T>() : nullptr;
        if (own != nullptr) ServiceLocator::RemoveService<T>(own);
        ServiceLocator::AddService<T>(&service);
        _registered.push_back([&service, own] {
            ServiceLocator::RemoveService<T>(&service);
            // The game's own service returns only if its place is free, so it doesn't displace
            // another one registered meanwhile.
            if (own != nullptr && !ServiceLocator::ServiceAvailable<T>()) ServiceLocator::AddService<T>(own);
        });
    }

    Voxel::VoxelType Type(const std::string& name) const
    {
        const auto* d = world->FindVoxelDefinition(name);
        // An unknown name fails the test but doesn't stop it; the caller goes on with air.
        // ASSERT_NE can't be used in a function that returns a value.
        EXPECT_NE(d, nullptr) << name;
        return d ? d->index : Voxel::AirVoxel;
    }
    std::string VoxelAt(const glm::ivec3& cell) const
    {
        const auto v = world->GetVoxelAtCell(cell);
        // An empty cell gives an empty string, so comparing with "" checks that a block is gone.
        return v.IsEmpty() ? "" : world->Definitions().Get(v.type).name;
    }
    // Feet at a point; settled on the ground.
    void StandAt(const glm::vec3& feet)
    {
        // The controller's position is set 0.9 above the feet: standing at y = 41 moves it to
        // 41.9.
        controller->MoveTo(feet + glm::vec3(0.0f, 0.9f, 0.0f));
        Advance(0.3);
    }
    void Advance(double seconds) { app->Advance(seconds); }
    Voxel::InputController& Input() { return app->Input(); }
    // Turns the view to the middle of a cell's face (normal points out of the cell).
    void Aim(const glm::ivec3& cell, const glm::ivec3& face = {0, 1, 0})
    {
        // Cell {2, 41, 0} with face {-1, 0, 0}: the middle (2.5, 41.5, 0.5) moves half a cell to
        // (2, 41.5, 0.5). With the default face it would be the top, (2.5, 42, 0.5).
        controller->LookAt(glm::vec3(cell) + glm::vec3(0.5f) + glm::vec3(face) * 0.5f);
    }
    // One press and one release, each given 1/60 s to be noticed, so two calls in a row act as two
    // separate presses.
    void Use()
    {
        Input().Press(Voxel::Buttons::Use);
        Advance(1.0 / 60);
        Input().Release(Voxel::Buttons::Use);
        Advance(1.0 / 60);
    }
    // The length decides the number of blows: the tests get a single one from 0.05 s, while 0.3 s
    // is enough for the two that break glass with a bare hand.
    void HoldHit(double seconds)
    {
        Input().Press(Voxel::Buttons::Hit);
        Advance(seconds);
        Input().Release(Voxel::Buttons::Hit);
        Advance(1.0 / 60);
    }

    Engine::Manager::Inventory& Bag(const char* id) { return *bags->GetInventory(id); }
    // Empties the bags, then puts items into hot-bar slots and selects the first given.
    void Hold(std::initializer_list<std::pair<World::ItemName, float>> items)
    {
        // The equipment is emptied too, so nothing from an earlier Hold or from the start of the
        // game affects totals or the item in hand.
        for (const char* id : {Engine::Defines::BagName::Bag8, Engine::Defines::BagName::Bag16,
                               Engine::Defines::BagName::CharEquipments})
            Bag(id).DeleteAllItems();
        int slot = 0;
        // Slots follow the order of the list: {{bow, 1}, {arrow, 5}} puts the bow in slot 0 and
        // the arrows in slot 1.
        for (const auto& [name, count] : items) Bag(Engine::Defines::BagName::Bag8).Add(Def(name), count, slot++);
        // Selected after the filling, so the slot already has its item; an empty list selects -1,
        // the bare hand.
        player->SetSelectedItemIndex(items.size() ? 0 : -1);
        Advance(1.0 / 60);
    }
    static const World::ItemDefinition* Def(World::ItemName name)
    {
        const auto* d = World::GetItemDefinition(name);
        EXPECT_NE(d, nullptr) << World::ToString(name);
        return d;
    }
    // A running total, so tests take it before and after an action and compare the difference.
    int Wooshes() const { return controller->Sounds()->WooshCount(); }
    std::vector<Voxel::WorldItem*> WorldItems() const { return player->Items().Items(); }
    Engine::Components::Health& Health() { return *controller->health; }
    Engine::Components::Hunger& Hunger() { return *controller->hunger; }

    // Kept through every Start of one test, which lets Start(true) continue a game stored by an
    // earlier run. Declared before app, so it is destroyed after it.
    StageTests::TempDir dir;
    std::unique_ptr<Voxmire::GameApp> app;
    // This pointer and the ones below are not owned. Start sets them anew for each run, so copies
    // taken before a restart must not be used after it.
    World::GamePlayer* player = nullptr;
    World::PlayFirstPersonController* controller = nullptr;
    Voxel::World* world = nullptr;
    Managers::ManagerData* data = nullptr;
    Engine::Manager::ManagerInventory* bags = nullptr;
    Engine::Manager::ManagerEvent* events = nullptr;

private:
    // The undo steps of Register, in the order of registration; Start and TearDown run them and
    // then clear the list, so none runs twice.
    std::vector<std::function<void()>> _registered;
};

} // namespace PlayerTests
