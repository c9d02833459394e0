// Health and armour: the order of the callbacks, healing, the invulnerability
// window on the game clock, the player's registration and revive listeners,
// and the worn armour absorbing a blow before health.
#include "BagFixture.h"

#include "game/Engine/Components/Health.h"
#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Entities/Entity.h"
#include "game/World/PlayerArmor.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <string>
#include <vector>

namespace
{
using Engine::Components::Health;
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;
using enum World::ItemName;

class HealthTest : public BagTest
{
protected:
    // Builds a creature or a player whose callbacks write their names into calls, so a test can
    // compare the order as well as the number of calls. onHealthChanged takes an added listener,
    // while the other three are assigned directly. The step at the end lets the components start
    // before a test uses them.
    Health* Make(bool player)
    {
        auto* o = host->Scenes().ActiveScene().CreateObject(player ? "Player" : "Pig");
        o->AddComponent<Engine::Entities::Entity>();
        auto* h = o->AddComponent<Health>(player);
        h->maxValue = 20;
        h->onTakenDamage = [this] { calls.push_back("taken"); };
        h->incapacitatedCallback = [this] { calls.push_back("incapacitated"); };
        h->onHealthChanged.Add(Stage::Delegate<void()>::Unique([this] { calls.push_back("changed"); }));
        h->onReviveCallback = [this](bool free) { calls.push_back(free ? "revived free" : "revived paid"); };
        host->Step(1.0 / 60); // started
        return h;
    }
    // Shared by every Health made in one test, so a call from the wrong object shows up as an
    // extra entry.
    std::vector<std::string> calls;
};

TEST_F(HealthTest, ABlowReachingTheMaximumCallsBackInOrder)
{
    Health* h = Make(false);
    // Health is stored as damage taken: 19 + 5 would be 24, is capped at maxValue 20, and the
    // value left is 20 - 20 = 0.
    h->takenDamage = 19;
    h->TakeDamage(5);
    EXPECT_FLOAT_EQ(h->takenDamage, 20);
    EXPECT_EQ(calls, (std::vector<std::string>{"taken", "incapacitated", "changed"}));
    EXPECT_FLOAT_EQ(h->Value(), 0);
    // Incapacitated health keeps taking calls: the callback runs again.
    calls.clear();
    h->TakeDamage(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"taken", "incapacitated", "changed"}));
}

TEST_F(HealthTest, HealingStopsAtFullAndRefusesWhenNothingIsMissing)
{
    Health* h = Make(false);
    h->takenDamage = 1;
    // Only 1 point is missing, so healing by 3 ends at 0 damage and not at -2. The same call on
    // full health returns false and calls nothing back.
    EXPECT_TRUE(h->GiveHealth(3));
    EXPECT_FLOAT_EQ(h->takenDamage, 0);
    EXPECT_TRUE(h->HealthIsFull());
    calls.clear();
    EXPECT_FALSE(h->GiveHealth(3));
    EXPECT_TRUE(calls.empty());
    // Converted to damage taken: 20 - 15 = 5.
    h->SetCurrentHealth(15);
    EXPECT_FLOAT_EQ(h->takenDamage, 5);
    EXPECT_TRUE(calls.empty()); // applied without callbacks
}

TEST_F(HealthTest, InvulnerableForItsWindowOfGameTime)
{
    Health* h = Make(false);
    h->SetImmortal();
    // Just inside the window. A refused blow must not even reach the "taken" callback.
    host->Advance(2.9);
    h->TakeDamage(4);
    EXPECT_FLOAT_EQ(h->takenDamage, 0);
    EXPECT_TRUE(calls.empty());
    // The window runs on game time: a paused game keeps the player invulnerable.
    host->SetTimeScale(0);
    host->Advance(5);
    EXPECT_TRUE(h->Immortal);
    host->SetTimeScale(1);
    // Game time since SetImmortal is now 2.9 + 0.2 = 3.1 s, as the 5 s spent at time scale 0 don't
    // count. The window therefore has to end between 2.9 and 3.1 s.
    host->Advance(0.2);
    EXPECT_FALSE(h->Immortal);
    h->TakeDamage(4);
    EXPECT_FLOAT_EQ(h->takenDamage, 4);
}

TEST_F(HealthTest, APlayersHealthIsRegisteredAndHearsTheReviveEvents)
{
    // Made before the player, so that the check below shows a creature's health does not register
    // itself as the service.
    Health* creature = Make(false);
    EXPECT_FALSE(ServiceLocator::ServiceAvailable<Health>());
    Health* h = Make(true);
    EXPECT_EQ(ServiceLocator::GetService<Health>(), h);
    calls.clear();
    const struct
    {
        MyEventID event;
        const char* callback; // nullptr: only the refill
    } cases[] = {{MyEventID::RevivePaid, "revived paid"},
                 {MyEventID::ReviveFree, "revived free"},
                 {MyEventID::ActiveBoosterHealth, nullptr}};
    for (const auto& c : cases)
    {
        h->takenDamage = 20;
        // The creature is hurt as well, to show that a revive event refills the player alone. A
        // refill of the creature would also add a second "changed" to calls.
        creature->takenDamage = 20;
        calls.clear();
        events->DispatcherListener(c.event);
        EXPECT_TRUE(h->HealthIsFull()) << Engine::Manager::ToString(c.event);
        EXPECT_FLOAT_EQ(creature->takenDamage, 20);
        // The refill is announced before the revive callback runs, and the booster event stops
        // after the refill.
        std::vector<std::string> expected{"changed"};
        if (c.callback) expected.push_back(c.callback);
        EXPECT_EQ(calls, expected) << Engine::Manager::ToString(c.event);
    }
    Stage::GameObject::Destroy(&h->GetGameObject());
    // The step carries out the destruction; h must not be used after it. The service entry and the
    // listener have to go with the object, or a later event would reach a dead component.
    host->Step(1.0 / 60);
    EXPECT_FALSE(ServiceLocator::ServiceAvailable<Health>());
    EXPECT_EQ(events->ListenerCount(MyEventID::RevivePaid), 0u);
}

// Armour in slot order, and what reaches health.
TEST_F(HealthTest, ArmourAbsorbsInSlotOrderBeforeHealth)
{
    struct Piece
    {
        int slot;
        World::ItemName item;
        float durability;
    };
    // The blow passes from the lowest slot upwards, each piece taking as much as its durability
    // allows. In the first case the helmet takes 4 of 10 and the boots the other 6, leaving 20 - 6
    // = 14. In the second 4 + 20 are absorbed and 30 - 24 = 6 reaches health. A piece that ends at
    // exactly zero is removed, as the chestplate with 7 against a blow of 7 shows.
    const struct
    {
        const char* name;
        std::vector<Piece> worn;
        float blow;
        float left;                       // for health
        std::vector<float> durabilityAfter; // per worn piece, 0 for removed
    } cases[] = {
        {"helmet worn out, boots keep the rest", {{0, iron_helmet, 4}, {3, iron_boots, 20}}, 10, 0, {0, 14}},
        {"both worn out, the rest to health", {{0, iron_helmet, 4}, {3, iron_boots, 20}}, 30, 6, {0, 0}},
        {"exactly the durability", {{1, golden_chestplate, 7}}, 7, 0, {0}},
        {"two pieces too weak", {{0, iron_helmet, 4}, {1, iron_chestplate, 3}}, 10, 3, {0, 0}},
        {"the second keeps 24", {{0, iron_helmet, 4}, {2, diamond_leggings, 30}}, 10, 0, {0, 24}},
        {"nothing worn", {}, 5, 5, {}},
    };
    auto& equipment = Bag(Engine::Defines::BagName::CharEquipments);
    for (const auto& c : cases)
    {
        // Clears the pieces left by the previous case, which would otherwise absorb part of this
        // blow.
        equipment.DeleteAllItems();
        for (const auto& p : c.worn)
        {
            Put(Engine::Defines::BagName::CharEquipments, p.slot, p.item, 1);
            // Set after the item is in the slot, replacing the durability it came with by the one
            // the case needs.
            equipment.GetSlot(p.slot)->durability = p.durability;
        }
        // Emptied after the slots are filled, so that only events raised by the absorption itself
        // are counted.
        raised.clear();
        EXPECT_FLOAT_EQ(World::AbsorbByArmor(equipment, c.blow), c.left) << c.name;
        for (std::size_t i = 0; i < c.worn.size(); ++i)
        {
            const auto& slot = equipment.GetInventoryItem(c.worn[i].slot);
            // A 0 in the table means an empty slot, not a worn piece with no durability left.
            if (c.durabilityAfter[i] == 0)
                EXPECT_TRUE(slot.IsEmpty()) << c.name;
            else
                EXPECT_FLOAT_EQ(slot.durability, c.durabilityAfter[i]) << c.name;
        }
        EXPECT_TRUE(raised.empty()) << c.name; // no event for the wear or the removal
    }
}

} // namespace
