/*
 * Gives a creature its life cycle: blows, feeding and pairing, ambient calls, death, and its place
 * in the world save. Awake caches the movement and health components, and the health component
 * reports its end through a callback that leads to Kill. Two delayed calls, named so that they can
 * be cancelled, end a knock-back and a fed period. OnEnable and OnDisable keep the save
 * registration in step with the object being active, so a pooled creature is not filed. The
 * controller supplies the random draws and the daylight test, and drops its pointers when a
 * creature is destroyed.
 */
#include "game/Creatures/Mob.h"

#include "game/Creatures/Animals.h"
#include "game/Creatures/MobController.h"
#include "game/Creatures/Moveable.h"
#include "game/Engine/Components/Health.h"
#include "game/Engine/Manager/ManagerAudio.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/ItemLookup.h"
#include "game/World/PlayerInventory.h"
#include "platform/stage/animation/ParticleSystem.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/core/Time.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/ItemDefinition.h"
#include "platform/voxel/World.h"

#include <algorithm>

namespace Creatures
{

void Mob::Awake()
{
    // Either component may be absent, which is why later uses test for null.
    _moveable = GetComponent<Moveable>();
    _health = GetComponent<Engine::Components::Health>();
    if (_health != nullptr)
        _health->SetOnIncapacitated([this] {
            // Movement stops before the death. Kill tests IsAlive itself, so a report about a
            // creature already dead plays no second death sound.
            if (_moveable != nullptr) _moveable->ForceStop();
            Kill(true);
        });
}

void Mob::Start() { Entity::Start(); }

void Mob::PlaySound(const std::string& clip, bool global)
{
    if (clip.empty()) return;
    std::string copy(clip);
    // Recorded before the audio manager is looked up, so the request is visible even when nothing
    // can play it.
    lastSound.swap(copy);
    using Engine::Manager::ManagerAudio;
    using Engine::Manager::ServiceLocator;
    if (!ServiceLocator::ServiceAvailable<ManagerAudio>()) return;
    auto* audio = ServiceLocator::GetService<ManagerAudio>();
    if (global)
        audio->PlayAudio(audio->GetClip(clip), false);
    else
        audio->PlayAudio(audio->GetClip(clip), GetTransform().Position());
}

void Mob::HitMe(const glm::vec3& direction, float velocity, float damage, bool hitByArrow)
{
    if (mobType == World::ItemName::Cod) return;
    PlaySound(hitByArrow ? arrowHitSound : HitSound);
    if (_health != nullptr)
    {
        _health->TakeDamage(damage);
        // TakeDamage may already have run the incapacitated callback, so a blow that uses up the
        // health ends here without a knock-back.
        if (_health->GetCurrentHealth() <= 0.0f) return;
    }
    if (!IsAlive()) return;
    if (auto* body = GetComponent<Stage::Rigidbody>())
    {
        // Between blows the body is kinematic and ignores velocity, so it has to become dynamic
        // before it can be thrown.
        body->collisionDetectionMode = Stage::CollisionDetectionMode::Continuous;
        body->isKinematic = false;
        body->useGravity = true;
        // The lift is twice the velocity whatever direction.y holds: direction (1, 0, 0) with
        // velocity 3 gives (3, 6, 0).
        body->velocity = {direction.x * velocity, 2.0f * velocity, direction.z * velocity};
    }
    if (_moveable != nullptr) _moveable->IsBeaten(true);
    // A second blow restarts the half second. Without the cancel, the first timer would end the
    // new knock-back early.
    CancelInvoke(ResetAfterBeatenTimer);
    Invoke(ResetAfterBeatenTimer, 0.5, [this] { ResetAfterBeaten(); });
}

void Mob::ResetAfterBeaten()
{
    if (auto* body = GetComponent<Stage::Rigidbody>())
    {
        body->collisionDetectionMode = Stage::CollisionDetectionMode::Discrete;
        body->isKinematic = true;
        body->useGravity = false;
    }
    if (_moveable != nullptr) _moveable->IsBeaten(false);
    if (auto* move = GetComponent<AnimalMove>()) move->SetHateFood();
}

bool Mob::FeedMe()
{
    if (!Hungry) return false;
    // With no partner, clearing Hungry makes FindingLover true, so feeding is what opens the
    // breeding period.
    Hungry = false;
    ShowHeart(false);
    CancelInvoke(ToHungryTimer);
    // The default 30 seconds give a fed period of 30.1 seconds, after which ToHungry also ends any
    // pairing.
    Invoke(ToHungryTimer, timeToBeHungry + 0.1, [this] { ToHungry(); });
    World::PlayerInventory::ConsumeItem();
    return true;
}

void Mob::ToHungry()
{
    Hungry = true;
    LeavePartner();
    if (auto* couple = GetComponent<MakeCouple>()) couple->hadBaby = false;
}

void Mob::LeavePartner()
{
    Mob* other = lover;
    lover = nullptr;
    if (auto* couple = GetComponent<MakeCouple>()) couple->ComeApart();
    // The other side is cleared only if it points back here, so a partner linked to a third
    // creature keeps that link.
    if (other == nullptr || other->lover != this) return;
    other->lover = nullptr;
    if (auto* couple = other->GetComponent<MakeCouple>()) couple->ComeApart();
}

void Mob::Retired()
{
    // ToHungry runs now instead. A timer left pending could break up a later pairing once this
    // object is reused.
    CancelInvoke(ToHungryTimer);
    ToHungry();
}

bool Mob::SetLover(Mob* mob)
{
    // Refuses a hungry or already paired creature. Only this side is set; the partner needs its
    // own call.
    if (!FindingLover()) return false;
    lover = mob;
    return true;
}

bool Mob::CheckItemCanBeAte(World::ItemName name) const
{
    return std::find(eatableItem.begin(), eatableItem.end(), name) != eatableItem.end();
}

float Mob::GetDamage() const
{
    const auto* definition = World::GetItemDefinition(mobType);
    // Only the first damage entry counts, and a kind without one does no damage.
    if (definition == nullptr || definition->damage.empty()) return 0.0f;
    return static_cast<float>(definition->damage.front());
}

void Mob::ShowHeart(bool loop)
{
    ++heartsShown;
    if (heart == nullptr) return;
    if (loop)
    {
        heart->loop = true;
        heart->startLifetimeMin = heart->startLifetimeMax = HeartLoopLifetime;
    }
    heart->Play();
}

void Mob::StopHeart()
{
    if (heart == nullptr) return;
    heart->loop = false;
    heart->startLifetimeMin = heart->startLifetimeMax = HeartStopLifetime;
    heart->Stop();
}

bool Mob::Resurrect()
{
    // Asks for the full maximum, so a reused creature does not keep the low health it died with.
    if (_health != nullptr) _health->GiveHealth(_health->maxValue);
    if (_moveable != nullptr) _moveable->ForceStop();
    return Entity::Resurrect();
}

bool Mob::Kill(bool trigger)
{
    if (!IsAlive()) return false;
    PlaySound(deadSound, true);
    return Entity::Kill(trigger);
}

std::string Mob::SaveKind() const { return SavedKindPrefix + World::ToString(mobType); }

glm::vec3 Mob::SavePosition() const { return GetTransform().Position(); }

void Mob::OnSaveGame(Voxel::SaveMap& data)
{
    static const std::string yes = "1", no = "0";
    data.insert_or_assign("IsSaveThis", IsSaveThis ? yes : no);
    if (auto* growth = GetComponent<AnimalProcess>()) growth->OnSaveGame(data);
}

void Mob::OnLoadGame(const Voxel::SaveMap& data)
{
    const auto it = data.find("IsSaveThis");
    // A missing key counts as unmarked, and the object just made from the row is then destroyed
    // below.
    IsSaveThis = it != data.end() && it->second == "1";
    if (auto* growth = GetComponent<AnimalProcess>()) growth->OnLoadGame(data);
    if (IsSaveThis)
    {
        if (auto* controller = MobController::Find()) controller->AddMob(*this);
    }
    else
        Stage::GameObject::Destroy(&GetGameObject());
}

void Mob::LiveStep(float deltaTime)
{
    liveSoundProcess += deltaTime;
    // Without a controller the elapsed time is kept, so the call is tried again on the next frame.
    if (liveSoundProcess <= liveSoundStep) return;
    auto* controller = MobController::Find();
    if (controller == nullptr) return;
    auto& random = controller->Draws();
    if (!liveSounds.empty()) PlaySound(liveSounds[static_cast<std::size_t>(random.Range(0, static_cast<int>(liveSounds.size())))]);
    liveSoundProcess = 0.0f;
    // The next wait, between 2 and 10 seconds, is drawn even for a creature that has no sounds.
    liveSoundStep = random.Range(2.0f, 10.0f);
}

void Mob::LateUpdate()
{
    if (!IsAlive()) return;
    LiveStep(static_cast<float>(GetHost().GetTime().deltaTime));
}

void Mob::OnEnable()
{
    // An active creature is in the world save; a retired one (inactive, in its pool) is not.
    using Engine::Manager::ServiceLocator;
    // A set _savedIn means it is already registered, which prevents a second entry.
    if (_savedIn != nullptr || !ServiceLocator::ServiceAvailable<Voxel::World>()) return;
    _savedIn = ServiceLocator::GetService<Voxel::World>();
    _savedIn->RegisterSavedObject(this);
}

void Mob::LeaveSave()
{
    using Engine::Manager::ServiceLocator;
    // When the scene ends the world may go first; it is then no longer registered.
    if (_savedIn != nullptr && ServiceLocator::ServiceAvailable<Voxel::World>() &&
        ServiceLocator::GetService<Voxel::World>() == _savedIn)
        _savedIn->UnregisterSavedObject(this);
    // Makes a repeat call harmless, as when OnDestroy follows OnDisable, and lets a later OnEnable
    // register again.
    _savedIn = nullptr;
}

void Mob::OnDisable() { LeaveSave(); }

void Mob::OnDestroy()
{
    LeaveSave();
    if (auto* controller = MobController::Find()) controller->Forget(*this);
}

void Enemy::LiveStep(float deltaTime)
{
    Mob::LiveStep(deltaTime);
    auto* controller = MobController::Find();
    // IsDay is false when there is no world, so hostile creatures are not killed then.
    if (controller == nullptr || !controller->IsDay() || !IsAlive()) return;
    if (_moveable != nullptr) _moveable->ForceStop();
    Kill(true);
}

} // namespace Creatures
