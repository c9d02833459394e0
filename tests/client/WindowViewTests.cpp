// The window's view switch on the game's player: one owner of the view (the
// player's controller), so the models drawn are the ones of the view the
// player is in: in first person one held item under the camera and no body;
// in third person the body with its held item and nothing under the camera.
#include "NewGameFixture.h"

#include "game/Client/PlayerView.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/GamePlayer.h"
#include "game/World/GameWorld.h"
#include "game/World/PlayFirstPersonController.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/voxel/VoxelPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using Voxmire::Client::PlayerView;

namespace
{
struct WindowView : ClientTests::NewGame
{
    ::World::GamePlayer* player = nullptr;
    void SetUp() override
    {
        ClientTests::NewGame::SetUp();
        if (HasFatalFailure()) return;
        player = app->Session().GetGamePlayer();
        ASSERT_NE(player, nullptr);
    }
    void Frames(PlayerView& view, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            view.Update(1.0f / 60.0f);
            app->Host().Step(1.0 / 60.0);
        }
    }
};

bool Under(const Stage::Transform& t, const Stage::Transform& ancestor)
{
    for (const Stage::Transform* p = &t; p != nullptr; p = p->Parent())
        if (p == &ancestor) return true;
    return false;
}

// The models the renderer would draw of the player: the ones under its camera (the first-person
// view's) and the rest of the player's (the body and what it holds).
struct Drawn
{
    std::vector<std::string> firstPerson, body;
};

Drawn DrawnOfPlayer(Stage::Scene& scene, ::World::GamePlayer& player)
{
    Drawn out;
    const Stage::Transform& root = player.Controller().GetTransform();
    const Stage::Transform& camera = player.Controller().MainCamera()->GetTransform();
    for (Stage::GameObject* o : scene.Objects())
    {
        if (!o->ActiveInHierarchy() || !Under(o->GetTransform(), root)) continue;
        for (Stage::MeshRenderer* r : o->GetComponents<Stage::MeshRenderer>())
        {
            if (!r->IsVisible() || (r->Model().empty() && !r->Inline())) continue;
            (Under(o->GetTransform(), camera) ? out.firstPerson : out.body).push_back(r->Model());
        }
    }
    return out;
}
} // namespace

TEST_F(WindowView, TheViewSwitchGoesThroughThePlayerAndDrawsOnlyThatViewsModels)
{
    ASSERT_FALSE(player->Player().GetSelectedItem().IsEmpty()) << "a new game starts with something in hand";
    PlayerView view(*player);
    auto& controller = player->PlayerController();
    Stage::Scene& scene = controller.GetGameObject().GetScene();
    struct Step
    {
        bool third;
    };
    // There and back twice: the switch holds no state of its own that drifts from the player's.
    for (const Step step : {Step{false}, Step{true}, Step{false}, Step{true}, Step{false}})
    {
        if (view.ThirdPerson() != step.third) view.ToggleView();
        Frames(view, 3);
        SCOPED_TRACE(step.third ? "third person" : "first person");
        EXPECT_EQ(view.ThirdPerson(), step.third);
        EXPECT_EQ(controller.IsThirdPerson(), step.third) << "the player's controller owns the view";
        EXPECT_EQ(controller.isThirdPerson, step.third);
        const Drawn drawn = DrawnOfPlayer(scene, *player);
        const glm::vec3 eye = controller.MainCamera()->GetTransform().localPosition;
        if (step.third)
        {
            EXPECT_TRUE(drawn.firstPerson.empty()) << "first-person models drawn in third person: " << drawn.firstPerson.front();
            ASSERT_EQ(drawn.body.size(), 2u) << "the body and the item in its hand";
            EXPECT_EQ(std::count(drawn.body.begin(), drawn.body.end(), "player"), 1);
            EXPECT_LT(eye.z, -1.0f) << "the camera is behind the player";
        }
        else
        {
            EXPECT_TRUE(drawn.body.empty()) << "a body model drawn in first person: " << drawn.body.front();
            EXPECT_EQ(drawn.firstPerson.size(), 1u) << "one item in hand, not two in the same place";
            EXPECT_EQ(eye, glm::vec3(0.0f, 0.8f, 0.0f));
        }
    }
}
