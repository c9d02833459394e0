// The desktop's debug summon keys: which kinds the keys of a frame summon (at
// most one, in the keys' order, P besides any other), and where they come:
// where the camera's ray meets the world, nothing when it meets nothing.
#include "game/Client/DebugSummonKeys.h"
#include "game/Creatures/Mob.h"
#include "game/Creatures/MobController.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/GamePlayer.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/voxel/FirstPersonController.h"
#include "platform/voxel/World.h"
#include "tests/stage/TempDir.h"

#include <gtest/gtest.h>

namespace
{
using World::ItemName;

TEST(DebugSummonKeys, AtMostOneKeyActsAFrameInTheKeysOrderAndPBesidesAnother)
{
    const struct
    {
        const char* pressed;
        std::vector<ItemName> kinds;
    } cases[] = {
        {"", {}},
        {"P", {ItemName::Pig}},
        {"O", {ItemName::LittlePig}},
        {"I", {ItemName::Cod}},
        {"U", {ItemName::Chicken}},
        {"Y", {ItemName::LittleChicken}},
        {"T", {ItemName::Skeleton}},
        {"R", {ItemName::Zombie}},
        {"RT", {ItemName::Skeleton}},          // T is tested before R
        {"YOU", {ItemName::LittlePig}},        // O first of the three
        {"RP", {ItemName::Pig, ItemName::Zombie}}, // P lets the later keys be tested
        {"WASDE", {}},                          // not summon keys
    };
    for (const auto& c : cases) EXPECT_EQ(Voxmire::Client::DebugSummonKinds(c.pressed), c.kinds) << c.pressed;
}

TEST(DebugSummonKeys, ACreatureComesWhereTheCamerasRayMeetsTheWorldAndNoneWhenItMeetsNothing)
{
    StageTests::TempDir dir;
    Voxmire::GameOptions options;
    options.dataDir = dir.Path();
    Voxmire::GameApp app(options);
    app.NewGame(7);
    auto* player = dynamic_cast<World::GamePlayer*>(
        Engine::Manager::ServiceLocator::GetService<World::IPlayer>());
    ASSERT_NE(player, nullptr);
    auto* mobs = Creatures::MobController::Find();
    ASSERT_NE(mobs, nullptr);
    Voxel::FirstPersonController& controller = player->Controller();
    const Stage::Transform& camera = controller.MainCamera()->GetTransform();
    // Only the pigs of this test (the generator's may fill the kind's cap).
    for (auto* lists : {&mobs->mobs, &mobs->usedList, &mobs->unusedList})
        for (auto& [kind, list] : *lists)
            for (Creatures::Mob* m : std::vector<Creatures::Mob*>(list)) Stage::GameObject::Destroy(&m->GetGameObject());
    app.Advance(1.0 / 60);
    auto pigs = [&] { return mobs->mobs[ItemName::Pig].size(); };
    // At the sky: nothing.
    controller.LookAt(camera.Position() + glm::vec3(0.0f, 100.0f, 0.1f));
    app.Advance(1.0 / 60);
    const auto before = pigs();
    EXPECT_EQ(Voxmire::Client::DebugSummon(app.Host(), camera, {ItemName::Pig}), 0);
    EXPECT_EQ(pigs(), before);
    // At the ground in front of the feet: a pig there.
    const glm::vec3 feet = player->GetPosition();
    const glm::vec3 spot = feet + glm::vec3(2.0f, 0.0f, 0.0f);
    controller.LookAt(spot);
    app.Advance(1.0 / 60);
    EXPECT_EQ(Voxmire::Client::DebugSummon(app.Host(), camera, {ItemName::Pig}), 1);
    ASSERT_EQ(pigs(), before + 1);
    const glm::vec3 at = mobs->mobs[ItemName::Pig].back()->GetTransform().Position();
    EXPECT_LT(glm::length(glm::vec2(at.x - spot.x, at.z - spot.z)), 1.5f);
}

} // namespace
