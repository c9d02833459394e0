// Render state as data: materials shared until asked for, switching renderers
// off, and the main camera's view keeping +x on the right.
#include "platform/stage/scene/Camera.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <gtest/gtest.h>

using namespace Stage;

// Checks what renderers and cameras report about their state, without drawing anything. Two
// renderers start from one shared material; asking one for its own material gives it a copy, so
// its changes stay away from the other, while changes to the shared one still reach whoever kept
// it. The camera test covers which camera counts as main and which way its view matrix points.
TEST(Renderer, OwnMaterialIsACopyAndSharedOnesStayShared)
{
    Host host;
    auto& scene = host.Scenes().ActiveScene();
    auto shared = std::make_shared<Material>("Voxel");
    shared->SetFloat("_VoxelLight", 0.5f);
    auto* a = scene.CreateObject("a")->AddComponent<MeshRenderer>("chest");
    auto* b = scene.CreateObject("b")->AddComponent<MeshRenderer>("chest");
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    a->GetMaterial().SetFloat("_VoxelLight", 1.0f);
    // The second call must return the same copy as the first, since both values are looked for
    // together below.
    a->GetMaterial().SetTexture("_TexTop", "oak_planks");
    EXPECT_EQ(shared->GetFloat("_VoxelLight"), 0.5f);
    EXPECT_EQ(b->SharedMaterial()->GetFloat("_VoxelLight"), 0.5f);
    EXPECT_EQ(a->SharedMaterial()->GetFloat("_VoxelLight"), 1.0f);
    EXPECT_EQ(a->SharedMaterial()->GetTexture("_TexTop"), "oak_planks");
    // The second argument is what comes back for a name that was not set.
    EXPECT_EQ(a->SharedMaterial()->GetFloat("_Missing", 7.0f), 7.0f);

    const auto before = shared->Version();
    shared->SetColor("_Color", Color::Black());
    EXPECT_GT(shared->Version(), before);
    EXPECT_EQ(b->SharedMaterial()->GetMainColor(), Color::Black());

    EXPECT_TRUE(b->IsVisible());
    b->SetEnabled(false);
    EXPECT_FALSE(b->IsVisible());
    // Switched on again first, so that the last check depends on the inactive object alone.
    b->SetEnabled(true);
    b->GetGameObject().SetActive(false);
    EXPECT_FALSE(b->IsVisible());
}

TEST(Camera, TheTaggedCameraIsMainAndItsViewKeepsRightOnTheRight)
{
    Host host;
    auto& scene = host.Scenes().ActiveScene();
    auto* other = scene.CreateObject("Other")->AddComponent<Camera>();
    // With no tagged camera in the scene, an untagged one serves as main.
    EXPECT_EQ(Camera::Main(host), other);
    auto* o = scene.CreateObject("Main Camera");
    o->tag = "MainCamera";
    auto* cam = o->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(host), cam);

    o->GetTransform().localPosition = {0, 2, 0};
    // The unturned camera looks along +z, while view space has its front at -z. The view therefore
    // flips z but keeps x: the point 5 ahead comes out at z -5.
    const glm::mat4 view = cam->ViewMatrix();
    const glm::vec4 ahead = view * glm::vec4(0, 2, 5, 1);
    const glm::vec4 right = view * glm::vec4(1, 2, 5, 1);
    EXPECT_NEAR(ahead.x, 0, 1e-5);
    EXPECT_NEAR(ahead.z, -5, 1e-5); // in front of a GL camera
    EXPECT_GT(right.x, 0);          // +x appears to the right

    // A disabled camera is passed over even with the tag, so main falls back to the other one.
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::Main(host), other);
}
