/*
 * A thrown weapon that can rebound from the role it strikes. While _canCreate holds, HandleTrigger
 * sorts each contact by tag: protections, other weapons and shields disarm it, surroundings and
 * shields hold it fast, and other contacts may take damage, force and the intrinsic. The intrinsic
 * is a callback handed to the struck object, which leads back to TakingIntrinsic, where the weapon
 * is turned and relaunched with less force. Once disarmed, it leaves contacts to SpearWeapon.
 */
#include "game/intrinsics/bounce_weapon.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/fight_events.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_helper.hpp"

namespace Valdrin::Weapon {

namespace GameConst = Utilities::GameConst;

void BounceWeapon::OnEnabled() {
    // Forgets the last struck role, so a weapon enabled again can strike that same role.
    _struck.Reset();
    IntrinsicWeapon::OnEnabled();
}

void BounceWeapon::SetForce(float force) {
    // Remembered because TakingIntrinsic derives the rebound's force from it.
    _baseForce = force;
    IntrinsicWeapon::SetForce(force);
}

void BounceWeapon::Stick(Engine::SceneObject& other, Engine::Vec2 impact) {
    _hit = true;
    // Collision and simulation stop before the move, so physics neither reports new contacts nor
    // pulls the weapon off its new parent.
    if (Collider) Collider->SetEnabled(false);
    if (Body) Body->SetSimulated(false);
    Engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + impact * GameConst::EXTEND_HIT_FORCE);
    t.SetParent(&other.GetTransform());
    if (Engine::Trace::On()) Engine::Trace::Emit("stick", {{"on", other.Tag()}});
}

void BounceWeapon::HandleTrigger(const Engine::Contact& contact) {
    // A hit ends the handling only for a disarmed weapon; an armed one goes on after a hit.
    if ((!_canCreate && _hit) || !contact.Other) return;
    Engine::SceneObject& other = contact.Other->Object();
    if (other.CompareTag(GameConst::FLICKER_TAG)) return;
    Role::BaseRole* struckRole = other.GetComponentInParent<Role::BaseRole>();
    // The null test matters: without it, a weapon with no owner would ignore everything that
    // belongs to no role.
    if (struckRole && owner.Get() == struckRole) return;
    // Only the latest struck role is remembered, so a rebound may still hit one struck before it.
    if (struckRole && _struck.Get() == struckRole) return;
    if (!_canCreate) {
        // Unarmed it is an ordinary spear.
        SpearWeapon::HandleTrigger(contact);
        return;
    }

    if (Trail) Trail->SetActive(false);
    if (other.CompareTag(GameConst::PROTECTION_TAG)) {
        _canCreate = false;
        // A player's weapon is only disarmed here and flies on, with later contacts handled as a
        // spear's; any other owner's weapon counts this as its hit.
        if (OwnerIsPlayer()) return;
        Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::WeaponHit);
        SetHitAndNormalize();
        return;
    }
    if (other.CompareTag(GameConst::WEAPON_TAG)) {
        _canCreate = false;
        BaseWeapon* otherWeapon = other.GetComponentInParent<BaseWeapon>();
        // Weapons of one owner do not deflect each other, though the touch has already disarmed
        // this one.
        if (otherWeapon && otherWeapon->owner.Get() == owner.Get()) return;
        // Deflected once, however the other weapon fares.
        SetHitAndNormalize();
        return;
    }

    // Read before Stick, which takes the body out of the simulation.
    const Engine::Vec2 impact = Body ? Body->Velocity() : Engine::Vec2{};
    if (other.CompareTag(GameConst::ENVIRONMENT_TAG)) {
        Stick(other, impact);
        SelfDestroy();
        return;
    }
    if (other.CompareTag(GameConst::SHIELD_TAG)) {
        _canCreate = false;
        Stick(other, impact);
        SelfDestroy();
        return;
    }
    auto* target = other.GetComponentInParent<Interface::ICanTakeDamage>();
    // A helmet takes no damage here and does not use up the weapon, but still receives the force
    // and the intrinsic below.
    if (target && !other.CompareTag(GameConst::HELMET_TAG)) {
        auto& factory = Manager::Factory::Instance();
        const bool head = other.CompareTag(GameConst::HEAD_TAG);
        const float rate =
            head ? GameConst::EXTEND_HEAD_DAMAGE_RATE
                 : (other.CompareTag(GameConst::BODY_TAG) ? GameConst::EXTEND_BODY_DAMAGE_RATE : 1.0f);
        if (Engine::Trace::On())
            Engine::Trace::Emit("hit", {{"target", struckRole ? struckRole->Object().Name() : other.Name()},
                                        {"part", other.Tag()},
                                        {"rate", rate},
                                        {"damage", Role::BaseRole::DamageOf(damage, rate)},
                                        {"by", OwnerIsPlayer() ? "player" : "enemy"}});
        target->TakeDamage(this, damage, rate);
        // TakeDamage may destroy this weapon, and then no blood, force or rebound may follow.
        if (IsDestroyed()) return;
        const Engine::Vec2 at = GetTransform().Position();
        if (head)
            if (Engine::SceneObject* blood = factory.CreateHeadBlood(at, &Object()))
                ListEfxHit.emplace_back(blood);
        factory.CreateEfx(Utilities::EffectType::RegularBlood, at);
        // No return here: a damaged target still gets the force and the intrinsic.
        SelfDestroy();
    }
    // Set before the intrinsic is handed over, so further contacts with this role are ignored
    // during the rebound.
    _struck = struckRole;
    auto* intrinsicTaker = other.GetComponentInParent<Interface::ICanTakeIntrinsic>();
    if (auto* forceTaker = other.GetComponent<Interface::ICanTakeForce>())
        forceTaker->TakeForce(&Object(), impact, impact * 50.0f);
    if (intrinsicTaker) intrinsicTaker->TakeIntrinsic([this](Role::BaseRole& r) { TakingIntrinsic(r); });
}

void BounceWeapon::TakingIntrinsic(Role::BaseRole& takenRole) {
    if (!_canCreate) return;
    HideEffect();
    Engine::Transform& t = GetTransform();
    if (OwnerIsPlayer()) {
        t.SetPosition(t.Position() + Engine::Vec2{0.5f, 0.15f});
    } else if (Collider) {
        Collider->SetEnabled(false);
    }
    // In the screen plane the turn is about the depth axis, whatever the rotation (0 included).
    _directionVector = t.Rotation();
    _randAngle = Utilities::GameHelper::GetRandomFloat(-_maxAngle, _maxAngle);
    t.SetRotation(_directionVector + _randAngle);
    // SetForce stores the reduced value as the new base, so forces shrink from 90 to 30 to 10 over
    // successive rebounds, and the trace below reports the reduced one.
    SetForce(_baseForce / 3);
    TraceEffect(takenRole.Object().Name(), _baseForce);
}

} // namespace Valdrin::Weapon
