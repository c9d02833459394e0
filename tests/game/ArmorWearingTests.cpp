// The armour shown on the body: the model folders and names, the models
// placed at the attachment points, and the body following the equipment bag.
#include "BagFixture.h"

#include "game/Engine/Components/HasArmorWearing.h"
#include "game/Engine/Defines/BagName.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/scene/Templates.h"

namespace
{
using Engine::Components::HasArmorWearing;
using Engine::Manager::MyEventID;
using enum World::ItemName;
constexpr const char* Equipment = Engine::Defines::BagName::CharEquipments;

class ArmorWearingTest : public BagTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it starts the services and the player, and the tests
        // fill the equipment bag through the inventory it fetches.
        BagTest::SetUp();
        // Three materials by five pieces give 15 templates. There are no right-hand models:
        // shoulders, leggings and boots register a left one that serves both sides.
        for (const char* folder : {"ArmorIron", "ArmorGold", "ArmorDiamond"})
            for (const char* piece : {"Helmet", "ChestPlate", "L_Shoulder", "L_Leggings", "L_Boots"})
            {
                const std::string path = std::string("Worlds/World_1/Items/") + folder + "/Wearing/" + piece;
                // The path is captured by value because the callback runs long after the loop
                // variable is gone. Naming the object after its path lets the tests see which
                // template it came from.
                Stage::Templates::Register(path, [path](Stage::GameObject& o) { o.name = path; });
            }
        auto& scene = host->Scenes().ActiveScene();
        auto* body = scene.CreateObject("Body");
        // The body stays inactive until a test switches it on, so the component does not start
        // before its attachment points are set and the bag is filled.
        body->SetActive(false);
        armor = body->AddComponent<HasArmorWearing>();
        // Each point is a child object of the body, named so that the reported parent tells where
        // a model was placed.
        auto point = [&](const char* name) { return &scene.CreateObject(name, &body->GetTransform())->GetTransform(); };
        armor->HelmetParent = point("Head");
        armor->ChestPlateParent = point("Chest");
        armor->L_ShoulderParent = point("L_Shoulder");
        armor->R_ShoulderParent = point("R_Shoulder");
        armor->L_LeggingParent = point("L_Leg");
        armor->R_LeggingParent = point("R_Leg");
        armor->L_BootParent = point("L_Foot");
        armor->R_BootParent = point("R_Foot");
    }
    void TearDown() override
    {
        // The template registry is reached through static calls and outlives the fixture, so it is
        // emptied here to keep later tests from finding these entries.
        Stage::Templates::Clear();
        BagTest::TearDown();
    }
    // The shown models as "parent: model name".
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> out;
        // Entries that are null or already destroyed are skipped, so a removed model counts as
        // gone even while the list still has a place for it.
        for (const auto& a : armor->ShownArmors())
            if (a && !a->IsDestroyed())
                out.push_back(a->GetTransform().Parent()->GetGameObject().name + ": " + a->name);
        return out;
    }

    HasArmorWearing* armor = nullptr;
};

TEST_F(ArmorWearingTest, ModelFoldersByMaterial)
{
    EXPECT_EQ(HasArmorWearing::GetPrefabPath(iron_boots), "Worlds/World_1/Items/ArmorIron/Wearing/");
    EXPECT_EQ(HasArmorWearing::GetPrefabPath(golden_chestplate), "Worlds/World_1/Items/ArmorGold/Wearing/");
    EXPECT_EQ(HasArmorWearing::GetPrefabPath(diamond_helmet), "Worlds/World_1/Items/ArmorDiamond/Wearing/");
    // The material alone is not enough: an iron sword is not armour and gets no folder. The armour
    // folders end in a slash because the piece's name is appended directly.
    EXPECT_EQ(HasArmorWearing::GetPrefabPath(iron_sword), "");
    EXPECT_EQ(HasArmorWearing::GetPrefabPath(wooden_pickaxe), "");
}

TEST_F(ArmorWearingTest, TheWornPiecesAreShownAtTheirPoints)
{
    Put(Equipment, 0, golden_helmet, 1);
    Put(Equipment, 1, iron_chestplate, 1);
    Put(Equipment, 3, diamond_boots, 1);
    armor->GetGameObject().SetActive(true);
    // The step gives the newly active component its start, and it reads the bag then. No event has
    // to be raised for what was worn beforehand.
    host->Step(1.0 / 60); // started: what is worn is shown
    const std::string iron = "Worlds/World_1/Items/ArmorIron/Wearing/";
    const std::string diamond = "Worlds/World_1/Items/ArmorDiamond/Wearing/";
    // One helmet, two boots and three chest-plate parts make six models. The list is compared in
    // order, helmet first, then boots, then chest plate, and the right side precedes the left.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Head: Worlds/World_1/Items/ArmorGold/Wearing/Helmet",
                                                 "R_Foot: " + diamond + "L_Boots", "L_Foot: " + diamond + "L_Boots",
                                                 "Chest: " + iron + "ChestPlate", "R_Shoulder: " + iron + "L_Shoulder",
                                                 "L_Shoulder: " + iron + "L_Shoulder"}));
    // Slot 2, the leggings, was left empty, so no model name is remembered for it.
    EXPECT_EQ(armor->LeggingPrefab, "");
}

TEST_F(ArmorWearingTest, TakingOffTheHelmetRemovesItsModel)
{
    Put(Equipment, 0, iron_helmet, 1);
    armor->GetGameObject().SetActive(true);
    host->Step(1.0 / 60);
    ASSERT_EQ(Shown().size(), 1u);
    // The character screen: the helmet moved to the backpack, then the screen closes.
    Bag(Equipment).RemoveInventoryItem(0);
    events->DispatcherListener(MyEventID::ChangeArmor);
    // No step has run since the event, so the model must be destroyed or dropped from the list
    // during the dispatch itself.
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(armor->HelmetPrefab, "");
    // A piece that goes without any event (worn out by a blow) leaves the body by the end of the frame.
    Put(Equipment, 2, iron_leggings, 1);
    events->DispatcherListener(MyEventID::ChangeArmor);
    // Leggings are one item but two models, one for each leg.
    ASSERT_EQ(Shown().size(), 2u);
    // Clearing the slot directly goes round the bag's own operations. The component has to find
    // the difference by itself during the next step.
    Bag(Equipment).GetSlot(2)->Clear();
    host->Step(1.0 / 60);
    EXPECT_TRUE(Shown().empty());
}

} // namespace
