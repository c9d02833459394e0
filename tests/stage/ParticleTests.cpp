// Particle effects over their cycle and the pool of free bits.
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/animation/ParticlePool.h"
#include "platform/stage/animation/ParticleSystem.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/physics/SolidCellCollider.h"

#include <gtest/gtest.h>

using namespace Stage;

namespace
{
struct Floor : SolidCellCollider
{
    bool IsSolidCell(const glm::ivec3& c) const override { return c.y < 0; }
};
} // namespace

TEST(Particles, AnEffectEmitsOverItsDurationAndItsParticlesRunOut)
{
    Host host;
    auto* o = host.Scenes().ActiveScene().CreateObject("fx");
    auto* fx = o->AddComponent<ParticleSystem>();
    fx->duration = 1.0f;
    fx->emissionRate = 10.0f;
    fx->startLifetimeMin = fx->startLifetimeMax = 0.5f;
    fx->bursts.push_back({0.0f, 5});
    fx->Play();
    EXPECT_EQ(fx->Particles().size(), 5u); // the opening burst
    host.Advance(0.25);
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_EQ(fx->Particles().size(), 7u); // the burst and a quarter second at 10 per second
    host.Advance(1.0);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->IsAlive()); // the last ones still fly
    host.Advance(0.5);
    EXPECT_FALSE(fx->IsAlive());
    // A looping one keeps going until stopped; stopped, it emits no more.
    fx->loop = true;
    fx->Play();
    host.Advance(3.0);
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_EQ(fx->Particles().size(), 5u);
    fx->Stop();
    host.Advance(0.6);
    EXPECT_FALSE(fx->IsAlive());
}

TEST(Particles, AnExhaustedPoolGivesNothingAndBitsRestOnTheGround)
{
    ParticlePool pool(3);
    Floor floor;
    pool.ground = &floor;
    for (int i = 0; i < 3; ++i)
    {
        PooledParticle* p = pool.Spawn();
        ASSERT_NE(p, nullptr);
        p->position = {0.5f, 1.0f, 0.5f};
        p->velocity = {0.0f, 0.0f, 0.0f};
        p->size = 0.02f;
        p->lifetime = 1.0f + static_cast<float>(i);
    }
    EXPECT_EQ(pool.Spawn(), nullptr);
    for (int i = 0; i < 75; ++i) pool.Update(0.02f); // 1.5 s
    EXPECT_EQ(pool.LiveCount(), 2u);
    for (const auto& p : pool.Particles())
        if (p.alive) { EXPECT_NEAR(p.position.y, 0.01f, 1e-4f); }
    EXPECT_NE(pool.Spawn(), nullptr); // the retired one is free again
}
