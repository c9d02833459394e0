// The item in hand: the cube for a block, the held model of an item, the bow
// object, the bare hand, fishing stopped when the rod leaves the hand; and the
// wear of the selected item, which removes it when worn out.
#include "BagFixture.h"

#include "game/Engine/Components/HasToolOnHand.h"
#include "game/Engine/Controller/ControllerGamePlay.h"
#include "game/World/PlayerServices.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/scene/Templates.h"
#include "platform/voxel/VoxelDefinition.h"

namespace
{
using Engine::Components::HasToolOnHand;
using Engine::Defines::ToolType;
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;
using enum World::ItemName;

// Records what the hands ask of the fishing rod.
struct FakeFishing : World::IFishing
{
    int stopped = 0;
    // Goes by the object's name, which the template "Test/First/rod" sets.
    bool IsFishingRod(const Stage::GameObject& tool) const override { return tool.name == "rod"; }
    Stage::GameObject* ItemHook(const Stage::GameObject&) const override { return nullptr; }
    void SetFishing(Stage::GameObject&, Stage::GameObject*) override {}
    void doFishing(Stage::GameObject&) override {}
    void StopFishing(Stage::GameObject&) override { ++stopped; }
};

class ToolOnHandTest : public BagTest
{
protected:
    void SetUp() override
    {
        // Runs first because the scene below is taken from host.
        BagTest::SetUp();
        Stage::Templates::Register("Test/Cube", [](Stage::GameObject& o) { o.AddComponent<Stage::MeshRenderer>("cube"); });
        Stage::Templates::Register("Test/Hand", [](Stage::GameObject& o) { o.AddComponent<Stage::MeshRenderer>("arm"); });
        // The held models only set a name, which is enough for the tests to tell which template
        // was used.
        Stage::Templates::Register("Test/First/apple", [](Stage::GameObject& o) { o.name = "apple first"; });
        Stage::Templates::Register("Test/Third/apple", [](Stage::GameObject& o) { o.name = "apple third"; });
        Stage::Templates::Register("Test/First/rod", [](Stage::GameObject& o) { o.name = "rod"; });
        apple.title = "Apple";
        apple.itemName = static_cast<int>(World::ItemName::apple);
        apple.prefabFirst = "Test/First/apple";
        apple.prefabThird = "Test/Third/apple";
        rod.itemName = static_cast<int>(fishing_rod);
        // The rod gets no third-person model on purpose: the body's hand must stay empty with it.
        rod.prefabFirst = "Test/First/rod";
        bowItem.itemName = static_cast<int>(World::ItemName::bow);
        bowItem.prefabFirst = "Test/First/apple"; // only used when the hand keeps no bow
        auto& scene = host->Scenes().ActiveScene();
        auto* arms = scene.CreateObject("Arms");
        first = arms->AddComponent<HasToolOnHand>();
        first->handParent = &scene.CreateObject("Hand", &arms->GetTransform())->GetTransform();
        // The first entry is the cube for blocks, the second the bare hand. The third-person hand
        // below has an empty second entry and so shows nothing when bare.
        first->toolPrefabs = {"Test/Cube", "Test/Hand"};
        auto* bowObject = scene.CreateObject("Bow", first->handParent);
        // The bow starts hidden and is part of the hand from the beginning. The hand switches it
        // on and off instead of creating it.
        bowObject->SetActive(false);
        first->bow = bowObject;
        auto* body = scene.CreateObject("Body");
        third = body->AddComponent<HasToolOnHand>();
        third->IsThirdPerson = true;
        third->handParent = &scene.CreateObject("HandThird", &body->GetTransform())->GetTransform();
        third->toolPrefabs = {"Test/Cube", ""};
    }
    void TearDown() override
    {
        // The templates are registered statically, so they would otherwise still be there for the
        // next test.
        Stage::Templates::Clear();
        BagTest::TearDown();
    }

    World::ItemDefinition apple, rod, bowItem;
    HasToolOnHand* first = nullptr;
    HasToolOnHand* third = nullptr;
};

TEST_F(ToolOnHandTest, ABlockIsTheCubeWithTheBlocksFaces)
{
    Voxel::VoxelDefinition grass;
    grass.textureTop = "grass_top";
    grass.textureSide = "grass_side";
    grass.textureBottom = "dirt";
    first->SetVoxelTool(grass);
    ASSERT_NE(first->CurrentTool.Get(), nullptr);
    EXPECT_EQ(first->ToolType, ToolType::Voxel);
    EXPECT_EQ(first->CurrentTool->GetTransform().Parent(), first->handParent);
    auto& material = first->CurrentTool->GetComponent<Stage::MeshRenderer>()->GetMaterial();
    // The main texture is the top face as well, next to the three textures of the separate faces.
    EXPECT_EQ(material.GetTexture("_MainTex"), "grass_top");
    EXPECT_EQ(material.GetTexture("_TexTop"), "grass_top");
    EXPECT_EQ(material.GetTexture("_TexSides"), "grass_side");
    EXPECT_EQ(material.GetTexture("_TexBottom"), "dirt");
}

TEST_F(ToolOnHandTest, AnItemIsItsHeldModelOfTheHandsView)
{
    // Both hands get the same item; IsThirdPerson alone decides which of its two models is made.
    first->SetTool(apple);
    third->SetTool(apple);
    EXPECT_EQ(first->ToolType, ToolType::Other);
    EXPECT_EQ(first->CurrentTool->name, "apple first");
    EXPECT_EQ(third->CurrentTool->name, "apple third");
    // An item without a held model leaves the hand empty.
    third->SetTool(rod);
    // The apple held before must go too, even though nothing takes its place.
    EXPECT_EQ(third->ToolType, ToolType::None);
    EXPECT_EQ(third->CurrentTool.Get(), nullptr);
}

TEST_F(ToolOnHandTest, TheBowIsShownAndHiddenNeverDestroyed)
{
    Stage::GameObject* bowObject = first->bow.Get();
    first->SetTool(bowItem);
    EXPECT_EQ(first->ToolType, ToolType::Bow);
    EXPECT_EQ(first->CurrentTool.Get(), bowObject);
    EXPECT_TRUE(bowObject->ActiveSelf());
    first->SetTool(apple);
    // A frame passes before the checks, so that anything the switch left for later has been done.
    host->Step(1.0 / 60);
    EXPECT_FALSE(bowObject->ActiveSelf());
    EXPECT_FALSE(bowObject->IsDestroyed());
    EXPECT_EQ(first->CurrentTool->name, "apple first");
    // A hand without a bow object shows the bow's held model, and with none stays empty.
    third->SetTool(bowItem);
    // The type follows what is really shown: with neither a bow object nor a model it stays None,
    // although a bow was asked for.
    EXPECT_EQ(third->ToolType, ToolType::None);
    EXPECT_EQ(third->CurrentTool.Get(), nullptr);
    bowItem.prefabThird = "Test/Third/apple";
    third->SetTool(bowItem);
    EXPECT_EQ(third->ToolType, ToolType::Bow);
    EXPECT_EQ(third->CurrentTool->name, "apple third");
}

TEST_F(ToolOnHandTest, BareHandAndEmptyHand)
{
    first->SetTool(apple);
    Stage::GameObject* held = first->CurrentTool.Get();
    first->SetHandTool();
    // The old model counts as destroyed at once, without a frame being stepped.
    EXPECT_TRUE(held->IsDestroyed());
    ASSERT_NE(first->CurrentTool.Get(), nullptr);
    EXPECT_EQ(first->CurrentTool->GetComponent<Stage::MeshRenderer>()->Model(), "arm");
    // A bare hand has a model but no tool type, so CurrentTool being set does not mean that an
    // item is held.
    EXPECT_EQ(first->ToolType, ToolType::None);
    third->SetTool(apple);
    third->SetHandTool(); // no bare-hand model on the body
    EXPECT_EQ(third->CurrentTool.Get(), nullptr);
    // Hiding only switches the object off. CurrentTool keeps pointing to it, which is what lets
    // ShowCurrentTool bring it back.
    first->HideCurrentTool();
    EXPECT_FALSE(first->CurrentTool->ActiveSelf());
    first->ShowCurrentTool();
    EXPECT_TRUE(first->CurrentTool->ActiveSelf());
}

TEST_F(ToolOnHandTest, SwitchingAwayFromTheRodStopsFishing)
{
    FakeFishing fishing;
    ServiceLocator::AddService<World::IFishing>(&fishing);
    first->SetTool(rod);
    EXPECT_EQ(first->ToolType, ToolType::FishingRob);
    first->SetTool(apple);
    // Taking up the rod does not count; leaving it does, whether for another item as here or with
    // RemoveCurrentTool below. That makes two stops in all.
    EXPECT_EQ(fishing.stopped, 1);
    first->SetTool(rod);
    first->RemoveCurrentTool();
    EXPECT_EQ(fishing.stopped, 2);
    // The fake lives on this test's stack, so it must be taken out of the locator before it goes
    // out of scope.
    ServiceLocator::RemoveService<World::IFishing>(&fishing);
}

TEST_F(ToolOnHandTest, TheSelectedItemWearsAndGoesWhenWornOut)
{
    auto* controller = host->Scenes().ActiveScene().CreateObject("GamePlay")->AddComponent<Engine::Controller::ControllerGamePlay>();
    // Gives the new controller a frame before the first event is sent to it.
    host->Step(1.0 / 60);
    ASSERT_NE(controller, nullptr);
    Put("bag8", 2, wooden_pickaxe, 1);
    // Three uses in all: the first two leave 2 and 1, and the third removes the item instead of
    // leaving it at 0.
    Bag("bag8").GetSlot(2)->durability = 3;
    player.selected = 2;
    // Drops the events raised while the bag was being filled, so the counts below are those of the
    // wear alone.
    raised.clear();
    for (int hit = 1; hit <= 2; ++hit)
    {
        events->DispatcherListener(MyEventID::ReduceDurability);
        EXPECT_FLOAT_EQ(At("bag8", 2).durability, 3.0f - static_cast<float>(hit));
    }
    EXPECT_EQ(Count(MyEventID::UpdateInventory), 0); // wear alone raises nothing
    EXPECT_EQ(player.selected, 2);
    events->DispatcherListener(MyEventID::ReduceDurability);
    EXPECT_TRUE(At("bag8", 2).IsEmpty());
    // The selection is cleared together with the slot, so the next event finds nothing to wear.
    EXPECT_EQ(player.selected, -1);
    EXPECT_EQ(Count(MyEventID::UpdateInventory), 1);
    // Nothing selected: nothing wears.
    Put("bag8", 0, dirt_block, 5);
    events->DispatcherListener(MyEventID::ReduceDurability);
    EXPECT_FLOAT_EQ(At("bag8", 0).durability, Def(dirt_block)->durability);
    // An item whose durability is 1 or less goes at its first use, blocks included.
    player.selected = 0;
    Bag("bag8").GetSlot(0)->durability = 1;
    events->DispatcherListener(MyEventID::ReduceDurability);
    // The slot held five blocks, and the whole stack goes with the one use.
    EXPECT_TRUE(At("bag8", 0).IsEmpty());
}

} // namespace
