// The creatures in a started game: blows, feeding, death through the ghost,
// the pools and caps, culling, night summons, partners, saving, facing the
// player, and the generator's creatures.
#include "game/Creatures/Ghost.h"
#include "game/Creatures/Mob.h"
#include "game/Creatures/MobController.h"
#include "game/Creatures/MobMoving.h"
#include "game/Creatures/Moveable.h"
#include "game/Engine/Manager/ManagerAudio.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/stage/animation/Animator.h"
#include "platform/stage/animation/ParticleSystem.h"
#include "platform/stage/audio/AudioSource.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/voxel/WorldClock.h"
#include "tests/game/PlayerFixture.h"

#include <algorithm>
#include <cmath>

namespace PlayerTests
{
namespace
{
using Creatures::Mob;
using Creatures::MobController;
using World::ItemName;

// Fixture for the creature tests: the started game of PlayerGame with every generated creature
// removed, so the controller's lists hold what a test summons and list sizes can be compared
// exactly. Tests move time only through Advance; between two calls nothing in the world runs,
// which many of them rely on when they set a state by hand and check it at once.
class CreatureGame : public PlayerGame
{
protected:
    void SetUp() override
    {
        PlayerGame::SetUp();
        mobs = MobController::Find();
        ASSERT_NE(mobs, nullptr);
        // Noon keeps the night summons out of a test unless it sets the clock itself. A test with
        // hostile creatures has to set the night before its first Advance, because daylight kills
        // them within a frame.
        world->Clock().SetTimeOfDay(12.0f);
        // Only the creatures a test summons.
        for (auto* lists : {&mobs->mobs, &mobs->usedList, &mobs->unusedList})
            for (auto& [kind, list] : *lists)
                for (Mob* m : std::vector<Mob*>(list)) Stage::GameObject::Destroy(&m->GetGameObject());
        // Destroyed creatures stay in the controller's lists until a frame has run, so one passes
        // here before a test counts anything.
        Advance(1.0 / 60);
    }

    // Summons through the controller as the game does. With limitMax true the kind has to be below
    // its cap, since the controller answers a full kind with null; false passes over the cap, as
    // breeding does.
    Mob& Summon(ItemName kind, const glm::vec3& at, bool limitMax = true)
    {
        Mob* m = mobs->Summon(kind, at, limitMax);
        EXPECT_NE(m, nullptr) << World::ToString(kind);
        return *m;
    }

    // Drops lying near the test's creatures (the generator's creatures die and drop elsewhere).
    int Dropped(ItemName item) const
    {
        // Walks the whole active scene, skips creatures and objects already destroyed, and takes
        // only items within 4 units of (0.5, 41.5, 0.5). A pig killed at (2.5, 41, 0.5) is about
        // 2.06 units away, so its drop counts. The test for a null definition keeps an item
        // without one from matching a kind that has none either. Tests compare with a count taken
        // before the kill.
        int n = 0;
        for (auto* o : app->Host().Scenes().ActiveScene().Objects())
            if (auto* w = o->GetComponent<Voxel::WorldItem>())
                if (w->definition != nullptr && w->definition == World::GetItemDefinition(item) &&
                    o->GetComponent<Mob>() == nullptr && !o->IsDestroyed() &&
                    glm::length(o->GetTransform().Position() - glm::vec3(0.5f, 41.5f, 0.5f)) < 4.0f)
                    ++n;
        return n;
    }

    const World::InventoryItem& Slot(int i) { return Bag(Engine::Defines::BagName::Bag8).GetInventoryItem(i); }
    // Living and retired creatures together, so one that was made and then went out of sight still
    // counts. Use usedList alone where only those in the world matter, as the caps do.
    std::size_t Count(ItemName kind) { return mobs->usedList[kind].size() + mobs->unusedList[kind].size(); }

    // Belongs to the running game: after Start(true) it has to be looked up again with Find, and
    // so does every Mob pointer.
    MobController* mobs = nullptr;
};

// The blow of 100 reaches HitMe directly, so all four signs of a hit are checked for absence:
// death, lost health, knock-back and sound.
TEST_F(CreatureGame, ACodIgnoresEveryBlow)
{
    Mob& cod = Summon(ItemName::Cod, {2.5f, 41, 0.5f});
    EXPECT_NEAR(cod.GetTransform().Position().y, 42.0f, 1e-4f); // a fish comes one unit higher
    cod.HitMe({1, 0, 0}, 6, 100, false);
    EXPECT_TRUE(cod.IsAlive());
    EXPECT_FLOAT_EQ(cod.GetHealth()->GetCurrentHealth(), cod.GetHealth()->maxValue);
    EXPECT_FALSE(cod.GetMoveable()->isBeaten);
    EXPECT_TRUE(cod.lastSound.empty()); // no sound either
}

TEST_F(CreatureGame, ABlowKnocksBackForHalfASecondButAKillingBlowDoesNot)
{
    // The blow of 2 leaves the pig alive, which is the condition for a knock-back; the second pig
    // below takes 1000 and must show none.
    Mob& pig = Summon(ItemName::Pig, {2.5f, 41, 0.5f});
    auto* body = pig.GetComponent<Stage::Rigidbody>();
    pig.HitMe({1, 0, 0}, 6, 2, false);
    EXPECT_TRUE(pig.GetMoveable()->isBeaten);
    // For the length of the knock-back the body is handed to physics and swept continuously. Both
    // settings have to go back together when it ends, or the creature would stay a loose body.
    EXPECT_FALSE(body->isKinematic);
    EXPECT_EQ(body->collisionDetectionMode, Stage::CollisionDetectionMode::Continuous);
    EXPECT_EQ(pig.lastSound, pig.HitSound);
    // A tenth of a second past the half second of the knock-back.
    Advance(0.6);
    EXPECT_FALSE(pig.GetMoveable()->isBeaten);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->collisionDetectionMode, Stage::CollisionDetectionMode::Discrete);

    Mob& other = Summon(ItemName::Pig, {-2.5f, 41, 0.5f});
    other.HitMe({1, 0, 0}, 6, 1000, true);
    EXPECT_FALSE(other.IsAlive());
    EXPECT_FALSE(other.GetMoveable()->isBeaten);
}

// Death has two stages. Within the call of HitMe the creature is switched off and moved to the
// unused list; the drop comes later, from the ghost, somewhere between 0.5 and 1.1 seconds after
// the blow.
TEST_F(CreatureGame, DeathLeavesTheGhostThenTheDropAndRetiresTheCreature)
{
    Mob& pig = Summon(ItemName::Pig, {2.5f, 41, 0.5f});
    const int before = Dropped(ItemName::raw_porkchop);
    pig.HitMe({1, 0, 0}, 6, 1000, false);
    EXPECT_FALSE(pig.IsAlive());
    EXPECT_EQ(pig.lastSound, pig.deadSound);
    EXPECT_FALSE(pig.GetGameObject().ActiveSelf());
    // Retiring takes the creature out of both mobs and usedList and puts it in unusedList; being
    // left in one of the first two would make it count as living.
    EXPECT_EQ(mobs->unusedList[ItemName::Pig], std::vector<Mob*>{&pig});
    EXPECT_TRUE(mobs->usedList[ItemName::Pig].empty());
    EXPECT_TRUE(mobs->mobs[ItemName::Pig].empty());
    Advance(0.5); // the ghost is still tipping over
    EXPECT_EQ(Dropped(ItemName::raw_porkchop), before);
    Advance(0.6);
    EXPECT_EQ(Dropped(ItemName::raw_porkchop), before + 1);
}

// Retired creatures are reused in the order they were retired: a goes first, so a comes back and b
// stays in the pool. Reuse means the same object, which is why the address is compared.
TEST_F(CreatureGame, ASummonReusesTheFirstRetiredCreatureAlive)
{
    Mob& a = Summon(ItemName::Pig, {2.5f, 41, 0.5f});
    Mob& b = Summon(ItemName::Pig, {3.5f, 41, 0.5f});
    mobs->UnusedMob(a);
    mobs->UnusedMob(b);
    // Struck after it was retired, so the full health checked below has to hold whatever this blow
    // of 3 did to it.
    a.HitMe({0, 0, 1}, 6, 3, false);
    Mob& again = Summon(ItemName::Pig, {-3.5f, 41, 0.5f});
    EXPECT_EQ(&again, &a);
    EXPECT_TRUE(a.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(a.GetHealth()->GetCurrentHealth(), a.GetHealth()->maxValue);
    EXPECT_NEAR(a.GetTransform().Position().x, -3.5f, 1e-4f);
    EXPECT_EQ(mobs->unusedList[ItemName::Pig], std::vector<Mob*>{&b});
}

// For each kind the cap is filled, one more summon with the limit is refused, and one without it
// succeeds. For the cod that is five made, the sixth refused, then the sixth made after all, so
// usedList ends at cap + 1 = 6.
TEST_F(CreatureGame, TheCapOfAKindRefusesSummonsButNotBreeding)
{
    struct Case
    {
        ItemName kind;
        int cap;
    } cases[] = {{ItemName::Cod, 5}, {ItemName::Chicken, 15}, {ItemName::Cow, 10}, {ItemName::LittlePig, 10}};
    for (const auto& c : cases)
    {
        // No frame runs inside the loop, so none of the creatures can be retired and free a place
        // while the cap is being filled.
        for (int i = 0; i < c.cap; ++i) EXPECT_NE(mobs->Summon(c.kind, {0.5f + i * 0.1f, 41, 3.5f}, true), nullptr);
        EXPECT_EQ(mobs->Summon(c.kind, {0.5f, 41, 3.5f}, true), nullptr) << World::ToString(c.kind);
        EXPECT_NE(mobs->Summon(c.kind, {0.5f, 41, 3.5f}, false), nullptr) << World::ToString(c.kind);
        EXPECT_EQ(mobs->usedList[c.kind].size(), static_cast<std::size_t>(c.cap + 1));
    }
}

// One creature near the player and one 5000 units off: a single frame has to retire the far one to
// the pool and leave the near one untouched.
TEST_F(CreatureGame, ACreatureOutOfTheVisibleChunksIsRetired)
{
    Mob& near = Summon(ItemName::Pig, {2.5f, 41, 0.5f});
    Mob& far = Summon(ItemName::Pig, {5000.5f, 41, 0.5f});
    Advance(1.0 / 60);
    EXPECT_TRUE(near.GetGameObject().ActiveSelf());
    EXPECT_FALSE(far.GetGameObject().ActiveSelf());
    EXPECT_EQ(mobs->mobs[ItemName::Pig], std::vector<Mob*>{&near});
    EXPECT_EQ(mobs->unusedList[ItemName::Pig], std::vector<Mob*>{&far});
}

// The summons follow a timer that stands full by day, so the first frame of the night already
// brings a group and the next follows ten seconds later. The test walks through that order: day,
// first group, just before and just after the second, many groups, sunrise.
TEST_F(CreatureGame, NightsSummonFourOrFiveHostileCreaturesEveryTenSecondsWithinTheirCaps)
{
    // With the clock stopped the hour stays as set, so the more than 200 seconds advanced below
    // all belong to one night.
    world->Clock().SetDayCycleSpeed(0.0f);
    Advance(1.0 / 60);
    // By day the timer waits at its limit rather than at zero, which is what makes the first group
    // come without a delay of ten seconds.
    EXPECT_FLOAT_EQ(mobs->timeProcess, mobs->timeToSummonEnemies);
    world->Clock().SetTimeOfDay(22.0f);
    Advance(1.0 / 60); // the first frame of the night
    const auto first = Count(ItemName::Zombie) + Count(ItemName::Skeleton);
    EXPECT_GE(first, 4u);
    EXPECT_LE(first, 5u);
    for (ItemName kind : {ItemName::Zombie, ItemName::Skeleton})
        for (Mob* m : mobs->usedList[kind])
            EXPECT_LE(Creatures::DistanceXZ::Distance(m->GetTransform().Position(), player->GetPosition()), 30.5f);
    // 9.5 seconds after the first group the count must not have moved; the next 0.6 carry the
    // timer over ten.
    Advance(9.5);
    EXPECT_EQ(Count(ItemName::Zombie) + Count(ItemName::Skeleton), first);
    Advance(0.6); // 10 s after the first: the second group
    const auto second = Count(ItemName::Zombie) + Count(ItemName::Skeleton);
    // Two groups of at most five make ten creatures, so neither kind can pass its cap of ten yet
    // and the second group arrives whole.
    EXPECT_GE(second, first + 4);
    EXPECT_LE(second, first + 5);
    // Twenty more groups ask for at least 80 creatures, far more than the two caps of ten allow,
    // so the caps have to hold here.
    for (int night = 0; night < 20; ++night) Advance(10.1);
    EXPECT_LE(mobs->usedList[ItemName::Zombie].size(), 10u);
    EXPECT_LE(mobs->usedList[ItemName::Skeleton].size(), 10u);
    // Sunrise: every hostile creature dies and the timer waits for the next night.
    world->Clock().SetTimeOfDay(6.0f);
    // One frame of daylight is enough to empty both hostile kinds from the living lists and to
    // fill the timer again.
    Advance(1.0 / 60);
    EXPECT_TRUE(mobs->mobs[ItemName::Zombie].empty());
    EXPECT_TRUE(mobs->mobs[ItemName::Skeleton].empty());
    EXPECT_FLOAT_EQ(mobs->timeProcess, mobs->timeToSummonEnemies);
}

// A group draws a kind for each creature, and a draw that falls on a full kind brings nothing.
// With ten zombies standing from the start, only the skeletons may grow, up to ten of their own.
TEST_F(CreatureGame, WithItsKindAtTheCapANightsSummonsBringOnlyTheOtherKindUpToItsOwnCap)
{
    world->Clock().SetDayCycleSpeed(0.0f);
    // Summoned at noon, but no frame passes before the clock is set to night, so daylight does not
    // burn them. They stand in a row from x = -4.5 to 4.5.
    for (int i = 0; i < 10; ++i) Summon(ItemName::Zombie, {-4.5f + i, 41, 6.5f});
    world->Clock().SetTimeOfDay(22.0f);
    Advance(1.0 / 60);
    const auto skeletons = mobs->usedList[ItemName::Skeleton].size();
    EXPECT_GE(skeletons, 1u); // four or five drawn at even chances: some were skeletons
    EXPECT_EQ(mobs->usedList[ItemName::Zombie].size(), 10u);
    for (int group = 0; group < 6; ++group)
    {
        // Slightly more than the ten seconds between groups, so each pass brings one group.
        Advance(10.1);
        // No zombie was made beyond the ten (none retired either: they stand by the player).
        EXPECT_EQ(Count(ItemName::Zombie), 10u);
        EXPECT_EQ(mobs->usedList[ItemName::Zombie].size(), 10u);
        EXPECT_LE(mobs->usedList[ItemName::Skeleton].size(), 10u);
    }
    // Count includes retired skeletons, so the comparison shows that more were made even when some
    // have left the world since.
    EXPECT_GT(Count(ItemName::Skeleton), skeletons); // more skeletons came (some went out of sight again)
}

// The first frame at night shows that the skeleton lives without daylight, so its death in the
// single frame after sunrise can only come from the change of hour.
TEST_F(CreatureGame, AHostileCreatureBurnsInDaylightLeavingItsDrop)
{
    world->Clock().SetDayCycleSpeed(0.0f);
    world->Clock().SetTimeOfDay(22.0f);
    Mob& skeleton = Summon(ItemName::Skeleton, {2.5f, 41, 0.5f});
    const int before = Dropped(ItemName::arrow);
    Advance(1.0 / 60);
    EXPECT_TRUE(skeleton.IsAlive());
    world->Clock().SetTimeOfDay(6.0f);
    Advance(1.0 / 60);
    EXPECT_FALSE(skeleton.IsAlive());
    // Death by daylight goes through the ghost like death by a blow, so the arrow needs a little
    // over a second to appear.
    Advance(1.2);
    EXPECT_EQ(Dropped(ItemName::arrow), before + 1);
}

// Feeding eats one item from the hand and starts the fed period; while it lasts a second feeding
// is refused and costs nothing. The three wheat therefore become 2 and stay 2.
TEST_F(CreatureGame, FeedingMakesACreatureFedUntilItsTimeRunsOut)
{
    Hold({{ItemName::wheat, 3}});
    Mob& pig = Summon(ItemName::Pig, {2.5f, 41, 0.5f});
    ASSERT_TRUE(pig.CheckItemCanBeAte(ItemName::wheat));
    EXPECT_FALSE(pig.CheckItemCanBeAte(ItemName::apple));
    ASSERT_NE(pig.heart, nullptr);
    EXPECT_FALSE(pig.heart->IsPlaying());
    EXPECT_TRUE(pig.FeedMe());
    EXPECT_FALSE(pig.Hungry);
    EXPECT_EQ(pig.heartsShown, 1);
    EXPECT_TRUE(pig.heart->IsPlaying()); // the hearts once, not looping
    EXPECT_FALSE(pig.heart->loop);
    EXPECT_FLOAT_EQ(Slot(0).quantity, 2);
    EXPECT_FALSE(pig.FeedMe()); // already fed: nothing eaten
    EXPECT_FLOAT_EQ(Slot(0).quantity, 2);
    // The partner is not fed; only the pig's own side of the pairing is checked here, up to its
    // partner being dropped when it turns hungry.
    Mob& partner = Summon(ItemName::Pig, {3.5f, 41, 0.5f});
    EXPECT_TRUE(pig.SetLover(&partner));
    EXPECT_TRUE(pig.ReadyToMakeCouple());
    // No frame has run since the feeding, so the whole period passes in this one call. The pig is
    // still fed at its end and hungry within the next 0.2 seconds.
    Advance(pig.timeToBeHungry);
    EXPECT_FALSE(pig.Hungry);
    Advance(0.2);
    EXPECT_TRUE(pig.Hungry);
    EXPECT_EQ(pig.lover, nullptr);
}

// Four pairs of conditions in one scene: at3 is 3 units away along x, at5 is 5 units away along z,
// and the chicken is nearest of all at 1 unit but of another kind.
TEST_F(CreatureGame, APartnerIsFoundAtThreeUnitsButNotAtFive)
{
    Mob& pig = Summon(ItemName::Pig, {0.5f, 41, 3.5f});
    Mob& at3 = Summon(ItemName::Pig, {3.5f, 41, 3.5f});
    Mob& at5 = Summon(ItemName::Pig, {0.5f, 41, -1.5f});
    Mob& chicken = Summon(ItemName::Chicken, {1.5f, 41, 3.5f});
    // The fed state is set directly, so the search is tested without food or a running fed period.
    for (Mob* m : {&pig, &at3, &at5, &chicken}) m->Hungry = false;
    EXPECT_EQ(mobs->FindNearestMobInRange(pig), &at3);
    at3.Hungry = true; // not looking for a partner
    // With at3 out of the question the answer is null; the search does not fall back on the pig
    // five units away.
    EXPECT_EQ(mobs->FindNearestMobInRange(pig), nullptr);
}

// The mark travels through the saved text as "1" or "0". On loading, a marked creature enters the
// controller's list again, while an unmarked one destroys itself.
TEST_F(CreatureGame, OnlyCreaturesMarkedToBeSavedComeBackFromASave)
{
    Mob& bred = Summon(ItemName::LittlePig, {2.5f, 41, 0.5f});
    Mob& wild = Summon(ItemName::Pig, {3.5f, 41, 0.5f});
    bred.IsSaveThis = true;
    std::map<std::string, std::string> a, b;
    bred.OnSaveGame(a);
    wild.OnSaveGame(b);
    EXPECT_EQ(a.at("IsSaveThis"), "1");
    EXPECT_EQ(b.at("IsSaveThis"), "0");
    // Taken off the list first, so finding it there afterwards proves that OnLoadGame put it back.
    mobs->RemoveMob(bred);
    bred.OnLoadGame(a);
    wild.OnLoadGame(b);
    EXPECT_EQ(mobs->mobs[ItemName::LittlePig], std::vector<Mob*>{&bred});
    EXPECT_TRUE(wild.GetGameObject().IsDestroyed());
    // The wild pig is already marked as destroyed, but it leaves the list only when a frame runs.
    Advance(1.0 / 60);
    EXPECT_TRUE(mobs->mobs[ItemName::Pig].empty());
}

// The player's side knows only game objects, so these calls go through the controller, which has
// to find the creature behind the object. A zombie is a creature but not an animal, and the blow
// of 4 takes exactly 4 health.
TEST_F(CreatureGame, ThePlayersBlowsAndFoodReachTheCreatures)
{
    Mob& pig = Summon(ItemName::Pig, {2.5f, 41, 0.5f});
    EXPECT_TRUE(mobs->IsMob(pig.GetGameObject()));
    EXPECT_TRUE(mobs->IsAnimal(pig.GetGameObject()));
    Mob& zombie = Summon(ItemName::Zombie, {-2.5f, 41, 0.5f});
    EXPECT_FALSE(mobs->IsAnimal(zombie.GetGameObject()));
    EXPECT_FLOAT_EQ(zombie.GetDamage(), 3.0f);
    EXPECT_TRUE(mobs->CanBeFed(pig.GetGameObject(), ItemName::wheat));
    EXPECT_FALSE(mobs->CanBeFed(pig.GetGameObject(), ItemName::apple));
    mobs->HitMe(pig.GetGameObject(), {1, 0, 0}, 6, 4, false);
    EXPECT_FLOAT_EQ(pig.GetHealth()->GetCurrentHealth(), pig.GetHealth()->maxValue - 4);
}

// The larger of the two horizontal offsets decides. (5, 0, 1) lies mostly along +x and gives 90
// degrees, (1, 0, -5) mostly along -z and gives 180. Mostly along +z, as (1, 0, 5), or an exact
// tie, as (3, 0, 3), leaves the rotation as it was.
TEST(CmpFaceToPlayer, TurnsToTheSideThePlayerStandsOnMostly)
{
    struct Case
    {
        glm::vec3 player;
        float yaw; // degrees; < 0: unchanged
    } cases[] = {{{5, 0, 1}, 90}, {{-5, 0, 1}, 270}, {{1, 0, -5}, 180}, {{0, 0, -5}, 180}, {{1, 0, 5}, -1}, {{3, 0, 3}, -1}};
    Stage::Host host;
    auto& scene = host.Scenes().ActiveScene();
    for (const auto& c : cases)
    {
        auto* object = scene.CreateObject("placed");
        auto* player = scene.CreateObject("player");
        player->GetTransform().localPosition = c.player;
        // 33 degrees is none of the possible results, so an object left alone can be told from one
        // that was turned.
        const glm::quat before = glm::angleAxis(glm::radians(33.0f), glm::vec3(0, 1, 0));
        object->GetTransform().localRotation = before;
        Creatures::CmpFaceToPlayer::FaceToPlayer(object->GetTransform(), player->GetTransform());
        const glm::quat expected = c.yaw < 0 ? before : glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0));
        // A quaternion and its negative are the same rotation, hence the absolute value. A product
        // above 0.9999 allows a difference of about 1.6 degrees.
        EXPECT_GT(std::abs(glm::dot(object->GetTransform().localRotation, expected)), 0.9999f) << c.player.x << "," << c.player.z;
    }
}

// Equal seeds must give equal creatures, position for position and in the same order, whatever the
// number of workers. The check that the list is not empty keeps two empty worlds from passing as
// equal.
TEST(CreatureWorld, TheGeneratorsCreaturesComeTheSameForASeed)
{
    // Plays one new game in a directory of its own, so no run finds the save of another, and
    // copies kinds and positions out before the game ends. Zero workers leaves the option at its
    // default.
    auto run = [](std::uint64_t seed, unsigned workers = 0) {
        StageTests::TempDir dir;
        Voxmire::GameOptions options;
        options.dataDir = dir.Path();
        if (workers > 0) options.workers = workers;
        Voxmire::GameApp app(options);
        app.NewGame(seed);
        std::vector<std::pair<int, glm::vec3>> seen;
        if (auto* mobs = MobController::Find())
            for (auto& [kind, list] : mobs->mobs)
                for (Mob* m : list) seen.emplace_back(static_cast<int>(kind), m->GetTransform().Position());
        return seen;
    };
    const auto a = run(7), b = run(7);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // However many workers make the chunks: they are applied in a fixed order, and so are their creatures.
    EXPECT_EQ(run(7, 1), a);
    EXPECT_EQ(run(7, 3), a);
    // The counterpart: if the seed were ignored, all the equalities above would still hold and
    // only this line would fail.
    EXPECT_NE(run(8), a);
}

} // namespace
} // namespace PlayerTests

namespace PlayerTests
{
namespace
{
using Creatures::Mob;
using Creatures::MobMove;
using Creatures::MobMoving;
using World::ItemName;

// Fixture for the movement steps. The tests call CheckCollision, OnGround, Unstick and the like
// directly on a pig in a known pose, instead of waiting for its own choices to lead there.
class CreatureMoves : public CreatureGame
{
protected:
    // A pig standing at x = 1.5 facing +x, towards whatever stands at x = 3.
    MobMove& PigFacingEast(float x = 1.5f)
    {
        // A creature faces +z without rotation, so 90 degrees about the y axis turns it to +x.
        Mob& pig = Summon(ItemName::Pig, {x, 41, 0.5f});
        pig.GetTransform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
        auto* move = pig.GetComponent<MobMove>();
        EXPECT_NE(move, nullptr);
        Advance(1.0 / 60); // started: its size measured
        // The frame above may have turned or moved the pig, so the pose is set a second time; the
        // checks depend on its exact distance from the obstacle.
        pig.GetTransform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
        pig.GetTransform().SetPosition({x, 41, 0.5f});
        return *move;
    }
};

// CheckCollision only decides: it leaves the jump in direction.y, and StartJump then turns it into
// velocity. When the upper ray is blocked too, there is no jump; the creature is marked as stuck
// and its next moving step turns it.
TEST_F(CreatureMoves, AWallOfOneVoxelIsJumpedAndAWallOfTwoIsTurnedFrom)
{
    // The voxel fills x from 2 to 3, half a unit in front of the pig at 1.5.
    world->SetVoxel({2, 41, 0}, Type("dirt_block"));
    MobMove& low = PigFacingEast();
    ASSERT_GT(low.GetTransform().Forward().x, 0.99f);
    EXPECT_TRUE(low.CheckCollision());
    EXPECT_FLOAT_EQ(low.direction.y, low.JumpSpeed); // the upper ray is free: a jump
    low.StartJump();
    EXPECT_FLOAT_EQ(low.GetMoveable()->Velocity().y, low.JumpSpeed);

    world->SetVoxel({2, 42, 0}, Type("dirt_block"));
    // The jump of the first half is cleared, so the zero in direction.y below is the result of the
    // second check.
    low.direction = glm::vec3(0.0f);
    low.GetMoveable()->Velocity(glm::vec3(0.0f));
    EXPECT_TRUE(low.CheckCollision());
    EXPECT_FLOAT_EQ(low.direction.y, 0.0f);
    EXPECT_TRUE(low.GetMoveable()->isStuck);
    // Set by hand, because no frame runs here that could land the pig after the jump.
    low.IsGrounded = true;
    const glm::vec3 before = low.GetTransform().Forward();
    low.MovingProcess();
    // The clamp matters: rounding can carry the product of two unit vectors just past 1, where
    // acos gives no number.
    const float turned = glm::degrees(std::acos(std::clamp(glm::dot(before, low.GetTransform().Forward()), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, 10.0f, 0.01f);
}

// The cow stands 0.9 units ahead. Unlike a low voxel, a creature in the way stops the pig: the
// horizontal velocity of 1.5 must be zero after the check.
TEST_F(CreatureMoves, ACreatureInTheWayStopsItAndCountsAsBlocked)
{
    MobMove& pig = PigFacingEast();
    Summon(ItemName::Cow, {2.4f, 41, 0.5f});
    pig.GetMoveable()->Velocity({1.5f, 0, 0});
    Advance(1.0 / 60);
    EXPECT_TRUE(pig.CheckCollision());
    EXPECT_FLOAT_EQ(pig.GetMoveable()->Velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(pig.GetMoveable()->Velocity().z, 0.0f);
}

// The damping acts in two places: once on the velocity at the moment of entering, 2.0 to 1.0, and
// for as long as it lasts on the speed that GetSpeed gives. Were the velocity halved at every
// call, the pig would come to a halt in a few frames.
TEST_F(CreatureMoves, FallingIntoWaterHalvesTheSpeedOnce)
{
    world->SetVoxel({1, 41, 0}, Type("water"));
    world->SetVoxel({1, 42, 0}, Type("water"));
    MobMove& pig = PigFacingEast();
    // The frame inside PigFacingEast has already run with the pig in the water, so the falling
    // state and the undamped speed are put back by hand.
    pig.IsGrounded = false;
    pig.waterDamp = 1.0f;
    pig.GetMoveable()->Velocity({2.0f, 0, 0});
    pig.OnGround();
    EXPECT_TRUE(pig.IsInWater);
    EXPECT_FLOAT_EQ(pig.waterDamp, 0.5f);
    EXPECT_FLOAT_EQ(pig.GetMoveable()->Velocity().x, 1.0f);
    pig.OnGround(); // still in water: not halved again
    EXPECT_FLOAT_EQ(pig.GetMoveable()->Velocity().x, 1.0f);
    EXPECT_FLOAT_EQ(pig.GetSpeed(), pig.GetMoveable()->speed * 0.5f);
}

TEST_F(CreatureMoves, ACreatureInsideTheGroundIsLiftedOnTopOfItsVoxel)
{
    MobMove& pig = PigFacingEast();
    // At y = 40.3 the feet are inside the ground voxel that reaches from 40 to 41. Unstick places
    // them on its top with a margin of 0.01, which gives 41.01.
    pig.GetTransform().SetPosition({1.5f, 40.3f, 0.5f});
    pig.Unstick();
    EXPECT_NEAR(pig.GetTransform().Position().y, 41.01f, 1e-4f);
}

// A dead creature must be inert both when DoMoving is called directly and when frames run: no
// velocity, no progress of its action, no change of place.
TEST_F(CreatureMoves, ADeadCreatureNeitherMovesNorChoosesActions)
{
    MobMove& pig = PigFacingEast();
    Mob& mob = *pig.GetComponent<Mob>();
    mob.Kill(false);
    pig.GetMoveable()->Velocity(glm::vec3(0.0f));
    const float progress = pig.actionProgress;
    pig.DoMoving();
    EXPECT_EQ(pig.GetMoveable()->Velocity(), glm::vec3(0.0f));
    Advance(0.5);
    EXPECT_FLOAT_EQ(pig.actionProgress, progress);
    EXPECT_NEAR(pig.GetTransform().Position().x, 1.5f, 1e-4f);
}

TEST(DistanceXZ, IgnoresHeight)
{
    // A 3-4-5 triangle in x and z; the 100 units of height would show at once if they were
    // counted.
    EXPECT_FLOAT_EQ(Creatures::DistanceXZ::Distance({0, 0, 0}, {3, 100, 4}), 5.0f);
}

} // namespace
} // namespace PlayerTests

#include "game/Creatures/Animals.h"
#include "platform/stage/physics/BoxCollider.h"

namespace PlayerTests
{
namespace
{
using Creatures::AnimalMove;
using Creatures::MakeCouple;
using Creatures::Mob;
using World::ItemName;

// Fixture for pairing, young and growth. The food is put in the player's hand and eaten through
// FeedMe, so the fed period and its timer start as they do in play.
class CreatureBreeding : public CreatureGame
{
protected:
    // Wheat is handed out anew before each feeding, so earlier ones cannot leave the hand empty.
    // The ASSERT leaves only this helper when it fails; the test that called it goes on.
    void Feed(Mob& m)
    {
        Hold({{ItemName::wheat, 10}});
        ASSERT_TRUE(m.FeedMe());
    }
    // Counts the young in the world only; a young that has grown up or been retired is no longer
    // in the list.
    std::size_t Young() { return mobs->mobs[ItemName::LittlePig].size(); }
};

// The two pigs find each other within 0.1 seconds, meet, and bring the young well within 12. Ten
// little pigs already fill the cap, so the birth has to pass over the limit, and the young must
// carry the save mark because only marked creatures are saved.
TEST_F(CreatureBreeding, TwoFedPigsThreeUnitsApartPairAndBringOneYoungPerFedPeriodEvenAtTheCap)
{
    Mob& a = Summon(ItemName::Pig, {-1.0f, 41, 0.5f});
    Mob& b = Summon(ItemName::Pig, {2.0f, 41, 0.5f});
    for (int i = 0; i < 10; ++i) Summon(ItemName::LittlePig, {-6.5f + i, 41, 6.5f}); // the young's kind is full
    const auto before = Young();
    Feed(a);
    Feed(b);
    Advance(0.1);
    EXPECT_EQ(a.lover, &b);
    EXPECT_EQ(b.lover, &a);
    Advance(12.0);
    EXPECT_EQ(Young(), before + 1);
    // A new creature is added at the end of its list, so the last one is the young just born.
    Mob* young = mobs->mobs[ItemName::LittlePig].back();
    EXPECT_TRUE(young->IsSaveThis);
    EXPECT_TRUE(a.GetComponent<MakeCouple>()->hadBaby);
    for (Mob* m : {&a, &b}) EXPECT_FALSE(m->heart->IsPlaying()); // the hearts stopped with the young
    // 27.1 seconds after the feeding in all, still inside the fed period of 30, so the parents
    // could pair again but for the rule of one young.
    Advance(15.0); // still the same fed period
    EXPECT_EQ(Young(), before + 1);
}

TEST_F(CreatureBreeding, FedPigsFiveUnitsApartOrOfTwoKindsDoNotPair)
{
    Mob& a = Summon(ItemName::Pig, {-2.5f, 41, 0.5f});
    Mob& b = Summon(ItemName::Pig, {2.5f, 41, 0.5f});
    Mob& chicken = Summon(ItemName::Chicken, {-2.5f, 41, 2.5f});
    // Standby keeps all three in place; if they wandered, the five units between the pigs could
    // shrink to a distance at which they pair.
    for (Mob* m : {&a, &b, &chicken}) m->GetComponent<AnimalMove>()->isStandby = true;
    Feed(a);
    Feed(b);
    // Set directly rather than by feeding, so that the chicken, only 2 units from the first pig,
    // fails to pair for its kind and not for hunger.
    chicken.Hungry = false;
    Advance(1.0 / 60);
    EXPECT_EQ(a.lover, nullptr);
    EXPECT_EQ(b.lover, nullptr);
    EXPECT_EQ(chicken.lover, nullptr);
}

// Growth replaces the animal: the young is retired and an adult is summoned, so the save mark has
// to be handed over or a bred animal would be lost from the save once grown.
TEST_F(CreatureBreeding, AYoungGrowsIntoOneAdultThatKeepsTheSaveMark)
{
    Mob& young = Summon(ItemName::LittlePig, {2.5f, 41, 0.5f});
    young.IsSaveThis = true;
    auto* growth = young.GetComponent<Creatures::AnimalProcess>();
    ASSERT_NE(growth, nullptr);
    const auto adults = mobs->mobs[ItemName::Pig].size();
    // One second short of the growing time, then 1.5 more: the change falls between the two
    // checks.
    Advance(growth->timeToGrow - 1.0f);
    EXPECT_TRUE(young.GetGameObject().ActiveSelf());
    Advance(1.5);
    EXPECT_FALSE(young.GetGameObject().ActiveSelf());
    ASSERT_EQ(mobs->mobs[ItemName::Pig].size(), adults + 1);
    EXPECT_TRUE(mobs->mobs[ItemName::Pig].back()->IsSaveThis);
}

// A pair comes apart when one of the two leaves the world before their young comes (killed, out of
// sight): the other stops walking through things to where it was, and, still fed, takes a new partner;
// the one that left comes back from the pool as a wild animal of its kind, free to walk.
TEST_F(CreatureBreeding, APartnerLeavingBeforeTheYoungComesFreesTheOtherAndComesBackFree)
{
    struct Case
    {
        const char* name;
        bool untilTheyTouch; // gone while making the young, else while walking to each other
        bool producerGoes;   // the side that was to bring the young leaves
    } cases[] = {{"walking, the other side goes", false, false},
                 {"making, the producing side goes", true, true},
                 {"making, the other side goes", true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one game, so the animals of the previous case, retired ones included,
        // are cleared away; a leftover in the pool would be reused in place of the one that left.
        for (auto* lists : {&mobs->mobs, &mobs->usedList, &mobs->unusedList})
            for (auto& [kind, list] : *lists)
                for (Mob* m : std::vector<Mob*>(list)) Stage::GameObject::Destroy(&m->GetGameObject());
        Advance(1.0 / 60);
        Mob& a = Summon(ItemName::Pig, {-1.0f, 41, 0.5f});
        Mob& b = Summon(ItemName::Pig, {2.0f, 41, 0.5f});
        Feed(a);
        Feed(b);
        Advance(0.1);
        ASSERT_EQ(a.lover, &b);
        auto* moveA = a.GetComponent<AnimalMove>();
        auto* moveB = b.GetComponent<AnimalMove>();
        ASSERT_TRUE(moveA->isGotoLover && moveB->isGotoLover);
        // Frame by frame for at most 120 frames, two seconds, so the wait stops at the first frame
        // in which both are making the young and well before it is born. In the walking case the
        // condition is false from the start and no time passes.
        for (int i = 0; c.untilTheyTouch && i < 120 && !(moveA->MakingBaby && moveB->MakingBaby); ++i) Advance(1.0 / 60);
        ASSERT_EQ(moveA->MakingBaby && moveB->MakingBaby, c.untilTheyTouch);
        if (c.untilTheyTouch) // touching: the hearts loop, with long-lived particles
            for (Mob* m : {&a, &b})
            {
                EXPECT_TRUE(m->heart->IsPlaying() && m->heart->loop);
                EXPECT_FLOAT_EQ(m->heart->startLifetimeMax, Mob::HeartLoopLifetime);
            }
        // Which of the two brings the young is settled when they pair, so it is read here rather
        // than assumed.
        const bool aProduces = a.GetComponent<MakeCouple>()->isCreateBaby;
        // Picks the side by its part in the pair: with a producing and the producer to go, or b
        // producing and the other side to go, it is a; in the two remaining combinations it is b.
        Mob& gone = aProduces == c.producerGoes ? a : b;
        Mob& stays = &gone == &a ? b : a;
        auto* stay = stays.GetComponent<AnimalMove>();
        const auto young = Young();
        gone.HitMe({1, 0, 0}, 6, 1000, false);
        ASSERT_FALSE(gone.IsAlive());
        // The partner that stays learns of the loss in its own update, so it needs one frame to
        // let go.
        Advance(1.0 / 60);
        EXPECT_EQ(stays.lover, nullptr);
        EXPECT_FALSE(stay->isGotoLover);
        EXPECT_FALSE(stay->MakingBaby);
        // Hearts shown once may still be running; only the looping ones have to be over.
        EXPECT_FALSE(stays.heart->IsPlaying() && stays.heart->loop);
        // A pair walks with its colliders as triggers. Left that way, the animal would go on
        // passing through things.
        EXPECT_FALSE(stays.GetComponent<Stage::BoxCollider>()->isTrigger);
        Advance(8.0);
        EXPECT_EQ(Young(), young); // no young from a pair that came apart
        // The pool's pig is the one that left: it comes back hungry, without a partner, free to walk.
        Mob& newcomer = Summon(ItemName::Pig, stays.GetTransform().Position() + glm::vec3(0.0f, 0.0f, 2.5f));
        // The pool holds exactly one pig, so the summon must return that very object. Without this
        // the checks below could pass on a fresh creature that never had a partner.
        ASSERT_EQ(&newcomer, &gone);
        auto* back = newcomer.GetComponent<AnimalMove>();
        EXPECT_TRUE(newcomer.Hungry);
        EXPECT_EQ(newcomer.lover, nullptr);
        EXPECT_FALSE(back->isGotoLover || back->MakingBaby);
        EXPECT_FALSE(newcomer.GetComponent<Stage::BoxCollider>()->isTrigger);
        // Still fed, the one that stayed pairs with it once it is fed, and they bring a young.
        Feed(newcomer);
        // The one that stayed was fed about 19 seconds ago at the end of this call, still within
        // its 30, so it needs no second feeding to pair.
        Advance(9.0);
        EXPECT_EQ(stays.lover, &newcomer);
        EXPECT_EQ(Young(), young + 1);
    }
}

// The fed period of the first one fed ends while the two make their young: the pair comes apart, neither
// is held standing or walking through things, and fed again they pair and bring it.
TEST_F(CreatureBreeding, APairWhoseFedPeriodEndsBeforeTheYoungComesPartsAndNeitherIsHeld)
{
    Mob& a = Summon(ItemName::Pig, {-1.0f, 41, 0.5f});
    Mob& b = Summon(ItemName::Pig, {2.0f, 41, 0.5f});
    const auto before = Young();
    Feed(a);
    // Leaves the first pig 1.5 seconds of its fed period, enough to pair and touch but not to
    // bring the young.
    Advance(a.timeToBeHungry - 1.5f);
    // The pig has wandered for most of a fed period and so has the other; both are put back 3
    // units apart, within the range of the search.
    a.GetTransform().SetPosition({-1.0f, 41, 0.5f});
    b.GetTransform().SetPosition({2.0f, 41, 0.5f});
    Feed(b);
    Advance(0.1);
    ASSERT_EQ(a.lover, &b);
    // 2.1 seconds after the second feeding the first pig has been hungry for about 0.6, while the
    // second has most of its period left.
    Advance(2.0); // they touched; the first one's fed period is over before the young is due
    EXPECT_TRUE(a.Hungry);
    EXPECT_FALSE(b.Hungry);
    for (Mob* m : {&a, &b})
    {
        auto* move = m->GetComponent<AnimalMove>();
        EXPECT_EQ(m->lover, nullptr);
        EXPECT_FALSE(move->isGotoLover || move->MakingBaby);
        EXPECT_FALSE(m->GetComponent<Stage::BoxCollider>()->isTrigger);
    }
    Advance(8.0);
    EXPECT_EQ(Young(), before);
    // Brought close again after eight seconds of wandering. The second pig is still fed from
    // before, so feeding the first is enough for a new pair.
    a.GetTransform().SetPosition(b.GetTransform().Position() + glm::vec3(0.0f, 0.0f, 2.5f));
    Feed(a);
    Advance(9.0);
    EXPECT_EQ(Young(), before + 1);
}

TEST_F(CreatureBreeding, AStruckAnimalIgnoresFoodForTenSeconds)
{
    Hold({{ItemName::wheat, 3}});
    Mob& pig = Summon(ItemName::Pig, {3.5f, 41, 0.5f});
    auto* move = pig.GetComponent<AnimalMove>();
    // A blow of 1 leaves it alive but sets hateFood. The checks follow at 0.6 seconds, when the
    // knock-back is over, at 9.6, still inside the ten seconds, and at 10.6, past them. The wheat
    // in the hand would otherwise draw the pig.
    pig.HitMe({1, 0, 0}, 6, 1, false);
    Advance(0.6);
    EXPECT_TRUE(move->hateFood);
    EXPECT_FALSE(move->FollowFood());
    Advance(9.0);
    EXPECT_TRUE(move->hateFood);
    EXPECT_FALSE(move->FollowFood());
    Advance(1.0);
    EXPECT_FALSE(move->hateFood);
}

} // namespace
} // namespace PlayerTests

#include "game/Creatures/EnemyMove.h"

namespace PlayerTests
{
namespace
{
using Creatures::EnemyMove;
using Creatures::Mob;
using World::ItemName;

// Tests of the hostile creatures. They run in a stopped night, so that daylight does not burn what
// they summon.
class CreatureEnemies : public CreatureGame
{
};

// The times add up from the summon: 0.1 is inside the turn, 0.3 inside the "Hit" state that runs
// from 0.2 to 0.8, 0.55 just after its event at 0.5, 0.85 just after its end, and 0.95 shows that
// no third blow follows at once.
TEST_F(CreatureEnemies, AZombieStrikesOnItsClipsEventAndAgainWhenItsAttackEndsWithinTheCooldown)
{
    world->Clock().SetDayCycleSpeed(0.0f);
    world->Clock().SetTimeOfDay(22.0f);
    // By day the timer stands full, so both values are needed: the limit moves out of reach and
    // the elapsed time goes back to zero. Otherwise the first frame of the night would bring a
    // group.
    mobs->timeToSummonEnemies = 1e6f; // only this zombie
    mobs->timeProcess = 0.0f;
    auto& health = *controller->health;
    Mob& zombie = Summon(ItemName::Zombie, {2.5f, 41, 0.5f});
    auto* move = zombie.GetComponent<EnemyMove>();
    auto* animator = zombie.GetComponent<Stage::Animator>();
    ASSERT_NE(move, nullptr);
    ASSERT_NE(animator, nullptr);
    const float full = health.GetCurrentHealth();
    // The attack: the turn to the player (0.2 s), then the "Hit" state (0.6 s, its event at half of it).
    Advance(0.1);
    EXPECT_FALSE(move->CanAttack);
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
    Advance(0.2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
    EXPECT_EQ(move->blows, 0);
    Advance(0.25); // the clip's event
    EXPECT_EQ(move->blows, 1);
    EXPECT_LT(health.GetCurrentHealth(), full); // the blow goes through the player's hit path (armour first)
    // The lower bound holds the loss to one blow's damage, so a blow dealt twice on one event
    // would be noticed.
    EXPECT_GE(health.GetCurrentHealth(), full - zombie.GetDamage());
    // The cooldown (1 s) clears the blow's mark every frame: the end of the state deals a second one.
    Advance(0.3);
    EXPECT_EQ(move->blows, 2);
    Advance(0.1);
    EXPECT_EQ(move->blows, 2);
    // The cooldown over, the zombie follows the player it pushed away and strikes again.
    Advance(3.0);
    EXPECT_GE(move->blows, 3);
}

// With the player at about x = z = 0.5, the near zombie is 6.5 units away. The far one is off by 8
// in x and 7 in z, about 10.6 units, beyond the reach of eight.
TEST_F(CreatureEnemies, AZombieChasesAPlayerWithinEightUnitsOnly)
{
    world->Clock().SetDayCycleSpeed(0.0f);
    world->Clock().SetTimeOfDay(22.0f);
    mobs->timeToSummonEnemies = 1e6f;
    mobs->timeProcess = 0.0f;
    Mob& near = Summon(ItemName::Zombie, {7.0f, 41, 0.5f});
    Mob& far = Summon(ItemName::Zombie, {-7.5f, 41, 7.5f});
    Advance(0.2);
    EXPECT_TRUE(near.GetComponent<EnemyMove>()->IsFollowing());
    EXPECT_FALSE(far.GetComponent<EnemyMove>()->IsFollowing());
    EXPECT_LT(near.GetTransform().Forward().x, -0.9f); // turned to the player
    Advance(1.5);
    EXPECT_LT(near.GetTransform().Position().x, 6.0f);
}

} // namespace
} // namespace PlayerTests

namespace PlayerTests
{
namespace
{
class CreatureFalls : public CreatureGame
{
};

// Dropped from 38 units above the ground, so that it is fast when it arrives; a step that skipped
// the thin contact with the ground would leave it below 41. Standby keeps it from walking off the
// spot.
TEST_F(CreatureFalls, AFallingCreatureLandsOnTheGroundAndNeverPassesThroughIt)
{
    Creatures::Mob& pig = Summon(World::ItemName::Pig, {2.5f, 79, 0.5f});
    pig.GetComponent<Creatures::MobMove>()->isStandby = true;
    Advance(3.0);
    EXPECT_NEAR(pig.GetTransform().Position().y, 41.0f, 0.05f);
}
} // namespace
} // namespace PlayerTests

namespace PlayerTests
{
// Hits play through the spatial sources, placed at the creature. The death sound does not use
// them, so it shows only in lastSound.
TEST_F(CreatureGame, ACreaturesHitSoundsFromItsPlaceAndItsDeathEverywhere)
{
    auto* audio = Engine::Manager::ServiceLocator::GetService<Engine::Manager::ManagerAudio>();
    // An active object among the spatial sources stands for a sound that is playing, so the list
    // has to be empty before the test begins.
    auto busy = [&] {
        std::vector<Stage::AudioSource*> out;
        for (const auto& c : audio->spatialSfxSources)
            if (c && c->GetGameObject().ActiveSelf()) out.push_back(c.Get());
        return out;
    };
    Advance(1.0); // the world's own sounds of the start have ended
    ASSERT_TRUE(busy().empty());
    Mob& pig = Summon(ItemName::Pig, {2.5f, 41, 0.5f});
    pig.HitMe({1, 0, 0}, 6, 2, false);
    auto playing = busy();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->clip, audio->GetClip(pig.HitSound));
    EXPECT_NEAR(glm::length(playing[0]->GetTransform().Position() - pig.GetTransform().Position()), 0.0f, 1e-4f);
    pig.HitMe({1, 0, 0}, 6, 1000, false); // the killing blow sounds from its place, the death everywhere
    playing = busy();
    // One source is still playing the first hit and the second plays the killing blow. A death
    // sound sent through the same sources would make three.
    ASSERT_EQ(playing.size(), 2u);
    for (auto* channel : playing) EXPECT_EQ(channel->clip, audio->GetClip(pig.HitSound));
    EXPECT_EQ(pig.lastSound, pig.deadSound);
}
} // namespace PlayerTests

#include "game/Creatures/ArrowFlying.h"
#include "platform/stage/physics/BoxCollider.h"

namespace PlayerTests
{
namespace
{
using Creatures::ArrowFlying;
using Creatures::EnemyMove;
using Creatures::Mob;
using World::ItemName;

// Fixture for the arrows. An arrow may destroy itself during any frame, so tests hold it by a weak
// reference and ask Gone before they look at it.
class CreatureArrows : public CreatureGame
{
protected:
    // An arrow launched from a point along a direction, as a bow or a skeleton looses it.
    Stage::WeakRef<ArrowFlying> Shoot(const glm::vec3& from, const glm::vec3& direction, bool fromPlayer)
    {
        Stage::GameObject* o = player->Operations().ThrowArror(from, from, direction, *World::GetItemDefinition(ItemName::arrow));
        EXPECT_NE(o, nullptr);
        auto* arrow = o->GetComponent<ArrowFlying>();
        EXPECT_NE(arrow, nullptr);
        // Set after the launch but before a frame runs, so the arrow already knows its side when
        // it first meets something.
        arrow->FromPlayer = fromPlayer;
        return Stage::WeakRef<ArrowFlying>(arrow);
    }
    // Either sign counts as gone: the reference has become empty, or the object is marked as
    // destroyed but still there.
    static bool Gone(const Stage::WeakRef<ArrowFlying>& arrow)
    {
        return arrow.Get() == nullptr || arrow->GetGameObject().IsDestroyed();
    }
};

// The shares belong to the places in the list: 75 percent for the first, 20 for the second, 5 for
// the third. With the single tier {5}, the other 25 percent find no tier and give 0; an empty list
// always gives 0.
TEST_F(CreatureArrows, ADrawnDamageIsOneOfTheTiersAsOftenAsTheirShares)
{
    struct Case
    {
        std::vector<float> tiers;
        // share of hits per value, in percent
        std::map<float, double> shares;
    } cases[] = {{{3, 4, 6}, {{3, 75}, {4, 20}, {6, 5}}}, {{5}, {{5, 75}, {0, 25}}}, {{}, {{0, 100}}}};
    // Shot upwards, and no frame runs during the draws, so the arrow cannot hit anything and
    // disappear.
    ArrowFlying& arrow = *Shoot({0.5f, 45, 0.5f}, {0, 1, 0}, true);
    auto* item = arrow.GetComponent<Voxel::WorldItem>();
    ASSERT_NE(item, nullptr);
    for (const auto& c : cases)
    {
        // A copy, since the real definition is shared by every arrow and must keep its own tiers.
        Voxel::ItemDefinition definition = *World::GetItemDefinition(ItemName::arrow);
        definition.damage = c.tiers;
        item->definition = &definition;
        // With 4000 draws a share of 75 percent varies by about 0.7 points, so the tolerance of
        // 2.5 leaves room for chance and still tells the tiers apart.
        constexpr int Draws = 4000;
        std::map<float, int> seen;
        for (int i = 0; i < Draws; ++i) ++seen[arrow.GetDamage()];
        for (const auto& [value, n] : seen) EXPECT_TRUE(c.shares.count(value)) << value << " is no tier";
        for (const auto& [value, share] : c.shares)
            EXPECT_NEAR(100.0 * seen[value] / Draws, share, 2.5) << value << " of " << c.tiers.size() << " tiers";
    }
}

TEST_F(CreatureArrows, AnArrowThatMissesSticksForTwoSecondsAndOneThatMeetsAnArrowGoesAtOnce)
{
    // Both arrows fall along the same line, so the second meets the first one standing in the
    // ground instead of the ground itself.
    auto first = Shoot({3.5f, 44, 0.5f}, {0, -1, 0}, false);
    Advance(0.2);
    ASSERT_FALSE(Gone(first));
    EXPECT_TRUE(first->IsStuck());
    EXPECT_NEAR(first->GetTransform().Position().y, 41.05f, 0.06f); // in the ground's face
    EXPECT_TRUE(first->rigidBody->isKinematic);
    auto second = Shoot({3.5f, 44, 0.5f}, {0, -1, 0}, false);
    Advance(0.2);
    EXPECT_TRUE(Gone(second));
    EXPECT_FALSE(Gone(first));
    // Now 2.0 seconds since the shot. The flight down took part of that, so the arrow's two
    // seconds in the ground are not quite over; 0.2 later they are.
    Advance(1.6); // 2.0 s after it stuck
    EXPECT_FALSE(Gone(first));
    Advance(0.2);
    EXPECT_TRUE(Gone(first));
}

// FromPlayer decides whom an arrow can hurt. The player's own passes through the player and wounds
// the pig; a creature's sticks in the pig without harm and wounds the player. An arrow that hurts
// is gone at once, one that sticks stays for a while.
TEST_F(CreatureArrows, ThePlayersArrowHurtsCreaturesNotThePlayerAndACreaturesArrowTheOtherWayRound)
{
    auto& health = *controller->health;
    const float full = health.GetCurrentHealth();
    // The player's arrow through the player: it flies on.
    auto own = Shoot({-1.5f, 42, 0.5f}, {1, 0, 0}, true);
    // Stands behind the player on the arrow's line, 3 units further along x, so the arrow reaches
    // it only by passing through the player.
    Mob& pig = Summon(ItemName::Pig, {3.5f, 41, 0.5f});
    pig.GetComponent<Creatures::MobMove>()->isStandby = true;
    Advance(0.2);
    EXPECT_FLOAT_EQ(health.GetCurrentHealth(), full);
    EXPECT_TRUE(Gone(own));
    EXPECT_LT(pig.GetHealth()->GetCurrentHealth(), pig.GetHealth()->maxValue);
    // A skeleton's arrow: a creature in its way only holds it; the player is hurt.
    Advance(1.5); // the pig's knock-back is over: it stands again
    const float pigHealth = pig.GetHealth()->GetCurrentHealth();
    // The first arrow pushed the pig away, so the second is aimed at where it stands now, from 3
    // units to the side.
    const glm::vec3 at = pig.GetTransform().Position();
    auto stray = Shoot(at + glm::vec3(0.0f, 0.4f, 3.0f), {0, 0, -1}, false);
    Advance(0.1);
    ASSERT_FALSE(Gone(stray));
    EXPECT_TRUE(stray->IsStuck());
    EXPECT_FLOAT_EQ(pig.GetHealth()->GetCurrentHealth(), pigHealth);
    auto aimed = Shoot({0.5f, 42, 5.5f}, {0, 0, -1}, false);
    Advance(0.2);
    EXPECT_TRUE(Gone(aimed));
    EXPECT_LT(health.GetCurrentHealth(), full);
}

// Three units from the player, the skeleton has to shoot and hit within 1.5 seconds. A shot counts
// in blows like a zombie's strike, and the lost health shows that the arrow arrived.
TEST_F(CreatureArrows, ASkeletonWithinReachLoosesArrowsAtThePlayer)
{
    world->Clock().SetDayCycleSpeed(0.0f);
    world->Clock().SetTimeOfDay(22.0f);
    mobs->timeToSummonEnemies = 1e6f;
    mobs->timeProcess = 0.0f;
    Mob& skeleton = Summon(ItemName::Skeleton, {0.5f, 41, 3.5f});
    auto* move = skeleton.GetComponent<EnemyMove>();
    ASSERT_NE(move, nullptr);
    const float full = controller->health->GetCurrentHealth();
    Advance(1.5);
    ASSERT_NE(move->shootable, nullptr);
    EXPECT_GE(move->blows, 1);
    EXPECT_LT(controller->health->GetCurrentHealth(), full);
}

} // namespace
} // namespace PlayerTests

namespace PlayerTests
{
namespace
{
using Creatures::Mob;
using Creatures::MobMove;
using World::ItemName;

// The same object is checked with only the open flag changed, so the answer must come from the
// block's state and not from its collider, which stays in the way in both passes.
TEST_F(CreatureGame, AnOpenDoorInTheWayIsNoObstacleAndAClosedOneIs)
{
    FakeBlocks blocks;
    Register<World::IBlockItems>(blocks);
    Stage::GameObject* door = app->Host().Scenes().ActiveScene().CreateObject("door");
    door->GetTransform().SetPosition({2.5f, 41, 0.5f});
    auto* box = door->AddComponent<Stage::BoxCollider>();
    // Two units high with its base at the pig's feet, and reaching along x from 2 to 3, so its
    // edge is half a unit ahead of the pig.
    box->size = {1.0f, 2.0f, 0.2f};
    box->center = {0.0f, 1.0f, 0.0f};
    blocks.blocks[door].door = true;
    Mob& pig = Summon(ItemName::Pig, {1.5f, 41, 0.5f});
    auto* move = pig.GetComponent<MobMove>();
    Advance(1.0 / 60);
    // The pose is set again after the first frame, which may have moved the pig.
    pig.GetTransform().SetPosition({1.5f, 41, 0.5f});
    pig.GetTransform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    move->direction = glm::vec3(0.0f);
    for (bool open : {true, false})
    {
        blocks.blocks[door].open = open;
        EXPECT_EQ(move->CheckCollision(), !open) << (open ? "open" : "closed");
        EXPECT_FLOAT_EQ(move->direction.y, 0.0f); // two high: never a jump
    }
}

// Saves a marked young and an unmarked chicken, then continues the game. The growth is copied
// beforehand because the pointers of the old game end with Start.
TEST_F(CreatureGame, BredCreaturesComeBackFromASaveWithTheirGrowthAndWildOnesDoNot)
{
    Mob& young = Summon(ItemName::LittlePig, {2.5f, 41, 0.5f});
    young.IsSaveThis = true;
    Summon(ItemName::Chicken, {-2.5f, 41, 0.5f}); // wild
    Advance(5.0);
    const float grown = young.GetComponent<Creatures::AnimalProcess>()->timeProcess;
    ASSERT_GT(grown, 4.9f);
    app->SaveAll();
    Start(true);
    mobs = MobController::Find();
    ASSERT_NE(mobs, nullptr);
    std::vector<Mob*> kept;
    for (auto& [kind, list] : mobs->mobs)
        for (Mob* m : list)
            if (m->IsSaveThis) kept.push_back(m);
    // Generated creatures may be about as well, so the bred one is picked out by its mark, and
    // there must be exactly one: neither lost nor loaded twice.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->mobType, ItemName::LittlePig);
    EXPECT_LT(glm::length(kept[0]->GetTransform().Position() - glm::vec3(2.5f, 41, 0.5f)), 1.0f);
    // Grown on from where it was saved (the continued game's first frames count too).
    EXPECT_GE(kept[0]->GetComponent<Creatures::AnimalProcess>()->timeProcess, grown);
    EXPECT_LT(kept[0]->GetComponent<Creatures::AnimalProcess>()->timeProcess, grown + 1.0f);
    // Chickens made by the generator are allowed; only one near the place where the wild one stood
    // would mean that it had been saved.
    for (Mob* m : mobs->mobs[ItemName::Chicken])
        EXPECT_GT(glm::length(m->GetTransform().Position() - glm::vec3(-2.5f, 41, 0.5f)), 1.0f) << "a wild chicken came back";
}

TEST_F(CreatureGame, ABredCreatureOnGroundNotYetMadeAtContinueWaitsForItAndComesBack)
{
    // Far from the arena and the start, on the generator's own ground: its chunk is not in the save and
    // is made again while the continued game starts.
    const float x = 60.5f, z = -60.5f;
    // The heights are asked from the terrain itself, because this spot lies outside the arena with
    // its known ground at 41.
    StandAt({x, world->GetTerrainHeight(x, z, true) + 0.05f, z});
    const glm::vec3 at{x + 2.0f, world->GetTerrainHeight(x + 2.0f, z, true), z};
    Mob& young = Summon(ItemName::LittlePig, at);
    young.IsSaveThis = true;
    Advance(0.5);
    // Copied before the restart, and taken after half a second of moving, so the comparison is
    // with the place that is really saved.
    const glm::vec3 saved = young.GetTransform().Position();
    app->SaveAll();
    Start(true);
    mobs = MobController::Find();
    ASSERT_NE(mobs, nullptr);
    std::vector<Mob*> kept;
    for (auto& [kind, list] : mobs->mobs)
        for (Mob* m : list)
            if (m->IsSaveThis) kept.push_back(m);
    ASSERT_EQ(kept.size(), 1u);
    // A young that did not wait for its ground would fall and end up well beyond this distance.
    EXPECT_LT(glm::length(kept[0]->GetTransform().Position() - saved), 1.5f);
}

} // namespace
} // namespace PlayerTests

#include "game/Creatures/AnimalAnimation.h"
#include "game/Creatures/EnemyAnimation.h"

namespace PlayerTests
{
namespace
{
using Creatures::Mob;
using World::ItemName;

// A downward component in the velocity given to SyncMove selects running: (1.5, 0, 0) is "Walk"
// for a pig and (1.5, -1, 0) is "Run". A fish has "Swim" for both, and no movement is "Idle" for
// every kind listed.
TEST_F(CreatureGame, MovementPicksTheAnimationStateAFishSwimsWhereOthersWalk)
{
    struct Case
    {
        ItemName kind;
        glm::vec3 velocity;
        const char* state;
    } cases[] = {
        {ItemName::Pig, {1.5f, 0, 0}, "Walk"},  {ItemName::Pig, {1.5f, -1, 0}, "Run"},  {ItemName::Pig, {0, 0, 0}, "Idle"},
        {ItemName::Cod, {1.5f, 0, 0}, "Swim"},  {ItemName::Cod, {1.5f, -1, 0}, "Swim"}, {ItemName::Cod, {0, 0, 0}, "Idle"},
        {ItemName::Zombie, {2, 0, 0}, "Walk"},  {ItemName::Zombie, {0, 0, 0}, "Idle"},
    };
    // One creature for each kind serves all its cases, so every state is also reached from the one
    // before. The pig goes from "Walk" to "Run" to "Idle".
    std::map<ItemName, Mob*> made;
    float x = -4.5f;
    for (const auto& c : cases)
    {
        // x grows only when a creature is made: the pig stands at -1.5, the cod at 1.5 and the
        // zombie at 4.5, clear of each other.
        if (!made.count(c.kind)) made[c.kind] = &Summon(c.kind, {x += 3.0f, 41, 4.5f});
        Mob& mob = *made[c.kind];
        if (auto* animal = mob.GetComponent<Creatures::AnimalAnimation>())
            animal->SyncMove(c.velocity);
        else if (auto* enemy = mob.GetComponent<Creatures::EnemyAnimation>())
            enemy->SyncMove(c.velocity);
        else
            ADD_FAILURE() << World::ToString(c.kind) << " has no animation";
        auto* animator = mob.GetComponent<Stage::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, c.state)
            << World::ToString(c.kind) << " at " << c.velocity.x << "," << c.velocity.y;
    }
}

TEST_F(CreatureGame, APairBreedsAgainOnlyOnceBothAreHungryAndFedAgain)
{
    Mob& a = Summon(ItemName::Pig, {-1.0f, 41, 0.5f});
    Mob& b = Summon(ItemName::Pig, {2.0f, 41, 0.5f});
    Hold({{ItemName::wheat, 10}});
    auto young = [&] { return mobs->mobs[ItemName::LittlePig].size(); };
    const auto before = young();
    ASSERT_TRUE(a.FeedMe());
    ASSERT_TRUE(b.FeedMe());
    Advance(12.0);
    ASSERT_EQ(young(), before + 1);
    EXPECT_FALSE(a.FeedMe()); // still fed: nothing eaten
    // 32 seconds after the feeding, past the 30 of the fed period. Hunger is what makes the pair
    // able to breed again.
    Advance(20.0);            // the fed period (30 s) is over for both
    EXPECT_TRUE(a.Hungry);
    EXPECT_TRUE(b.Hungry);
    EXPECT_EQ(young(), before + 1);
    ASSERT_TRUE(a.FeedMe());
    Advance(12.0);
    EXPECT_EQ(young(), before + 1); // one fed animal alone has no partner
    // The first pig was fed 12 seconds ago and has 18 left, so both are fed during the next 12 and
    // the second young can come.
    ASSERT_TRUE(b.FeedMe());
    Advance(12.0);
    EXPECT_EQ(young(), before + 2);
}

} // namespace
} // namespace PlayerTests
