/*
 * Decides what a fireball does to what it touches. The trigger handler sorts contacts by tag, in
 * an order that matters: flicker contacts are passed over, protection and other weapons are dealt
 * with next, and only then is the struck collider checked for a role. Ground gets just the burst,
 * while other things can take damage, force and the body explosion in turn. ExplodeAndReturn shows
 * the closing effect and hands the object back to the weapon pool.
 */
#include "game/enemies/fireball.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/fight_events.hpp"
#include "game/combat/interfaces.hpp"
#include "game/foundation/game_names.hpp"

namespace Valdrin::Weapon {

namespace GameConst = Utilities::GameConst;
using Utilities::GameplayAudioType;

void FireballWeapon::TakingIntrinsic(Role::BaseRole& takenRole) { takenRole.Explosion(true); }

// The sound and the camera kick of an impact.
void FireballWeapon::Burst() {
    Role::FightEvents::OnSound.Invoke(GameplayAudioType::HitFireball);
    Role::FightEvents::OnShake.Invoke();
}

void FireballWeapon::ExplodeAndReturn() {
    auto& factory = Manager::Factory::Instance();
    const Engine::Vec2 at = GetTransform().Position();
    if (Engine::Trace::On())
        Engine::Trace::Emit("explode", {{"what", Object().Name()}, {"x", at.x}, {"y", at.y}});
    factory.CreateEfx(Utilities::EffectType::Explosion, at);
    factory.DestroyItem(&Object(), GameConst::WEAPON_POOL);
}

void FireballWeapon::OnTriggerEnter(const Engine::Contact& contact) {
    if (_hit || !contact.Other) return;
    Engine::SceneObject& other = contact.Other->Object();
    if (other.CompareTag(GameConst::FLICKER_TAG)) return;

    if (other.CompareTag(GameConst::PROTECTION_TAG)) {
        // A fireball thrown by the player flies on through protection; one from another owner
        // bursts on it.
        if (OwnerIsPlayer()) return;
        Burst();
        ExplodeAndReturn();
        return;
    }
    if (other.CompareTag(GameConst::WEAPON_TAG)) {
        Burst();
        auto* otherWeapon = other.GetComponentInParent<BaseWeapon>();
        // The tagged collider may be a child of the weapon, so the object that carries the
        // BaseWeapon is removed, and the collider's own object only if there is none.
        Manager::Factory::Instance().DestroyItem(otherWeapon ? &otherWeapon->Object() : &other, GameConst::WEAPON_POOL);
        ExplodeAndReturn();
        return;
    }

    Role::BaseRole* struckRole = other.GetComponentInParent<Role::BaseRole>();
    // The null test keeps a contact without a role, such as bare ground, from matching an owner
    // that is already gone.
    if (struckRole && struckRole == owner.Get()) return;
    // Set before the damage and force calls, so a further contact during or after them is ignored.
    _hit = true;
    Manager::Factory::Instance().CreateExplosion(0, GetTransform().Position());

    if (other.CompareTag(GameConst::ENVIRONMENT_TAG)) {
        Burst();
    } else {
        // A shooter gone before the impact leaves a spent fireball that touches nothing more.
        if (!owner || !owner->IsAlive()) return;
        Engine::Vec2 v = Body ? Body->Velocity() : Engine::Vec2{};
        // Found before the force: a helmet or shield that breaks off under it has left its
        // wearer by the time the explosion looks for one.
        auto* intrinsicTaker = other.GetComponentInParent<Interface::ICanTakeIntrinsic>();
        auto* target = other.GetComponentInParent<Interface::ICanTakeDamage>();
        // Helmets and shields skip the damage but can still pass on the force and the body
        // explosion.
        if (target && !other.CompareTag(GameConst::HELMET_TAG) && !other.CompareTag(GameConst::SHIELD_TAG)) {
            Role::FightEvents::OnSound.Invoke(GameplayAudioType::HitFireball);
            if (Engine::Trace::On())
                Engine::Trace::Emit("hit",
                                    {{"target", struckRole ? struckRole->Object().Name() : other.Name()},
                                     {"part", other.Tag()},
                                     {"rate", 1},
                                     {"damage", FIREBALL_DAMAGE}});
            target->TakeDamage(this, FIREBALL_DAMAGE, 1);
        }
        if (auto* forceTaker = other.GetComponent<Interface::ICanTakeForce>()) forceTaker->TakeForce(&Object(), v, v);
        if (intrinsicTaker) intrinsicTaker->TakeIntrinsic([this](Role::BaseRole& r) { TakingIntrinsic(r); });
    }
    // The reactions above may already have destroyed the fireball, and then it must not be
    // returned again.
    if (!IsDestroyed()) ExplodeAndReturn();
}

} // namespace Valdrin::Weapon
