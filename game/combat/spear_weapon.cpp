#include "game/combat/spear_weapon.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/factory.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_const.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/weapon_data_handler.hpp"

#include <cmath>

namespace Valdrin::Weapon {

using Utilities::GameConst;
using Utilities::GameplayAudioType;

void SpearWeapon::OnFirstFrame() {
    if (OwnerIsPlayer()) {
        damage = DefaultWeaponSheet::Get(Manager::WeaponDataHandler::Instance().GetWeaponLevel(0)).baseDamage;
    } else {
        damage = EnemyWeaponConfigSheet::Get(3).damage;
    }
}

void SpearWeapon::OnFixedStep() {
    if (_hit || !Body) return;
    Engine::Vec2 v = Body->Velocity();
    if (v.LengthSquared() > 1e-8f) GetTransform().SetRotation(std::atan2(v.y, v.x) * Engine::RAD_TO_DEG);
}

void SpearWeapon::HandleTrigger(const Engine::Contact& contact) {
    if (_hit || !contact.Other) return;
    Engine::SceneObject& other = contact.Other->Object();
    if (other.CompareTag(GameConst::FLICKER_TAG)) return;
    Role::BaseRole* struckRole = other.GetComponentInParent<Role::BaseRole>();
    if (struckRole && owner.Get() == struckRole) return;

    if (Trail) Trail->SetActive(false);
    auto& sound = Manager::SoundManager::Instance();
    bool deflect = false;
    if (other.CompareTag(GameConst::PROTECTION_TAG)) {
        if (OwnerIsPlayer()) return;
        sound.PlayGameplaySfx(GameplayAudioType::WeaponHit);
        deflect = true;
    } else if (other.CompareTag(GameConst::WEAPON_TAG)) {
        BaseWeapon* otherWeapon = other.GetComponentInParent<BaseWeapon>();
        if (!otherWeapon || !otherWeapon->IsFireball()) sound.PlayGameplaySfx(GameplayAudioType::WeaponHit);
        if (otherWeapon && otherWeapon->owner.Get() == owner.Get()) return;
        deflect = true;
    }
    if (deflect) {
        SetHitAndNormalize();
        return;
    }

    // Stick in what it struck.
    Engine::Vec2 v = Body ? Body->Velocity() : Engine::Vec2{};
    _hit = true;
    if (Collider) Collider->SetEnabled(false);
    if (Body) Body->SetSimulated(false);
    Engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + v * GameConst::EXTEND_HIT_FORCE);
    t.SetParent(&other.GetTransform());
    if (Engine::Trace::On()) Engine::Trace::Emit("stick", {{"on", other.Tag()}});
    if (other.CompareTag(GameConst::ENVIRONMENT_TAG)) {
        SelfDestroy();
        return;
    }
    if (!owner || !owner->IsAlive()) return;

    auto& factory = Manager::Factory::Instance();
    auto* target = other.GetComponentInParent<Interface::ICanTakeDamage>();
    if (target && !other.CompareTag(GameConst::HELMET_TAG) && !other.CompareTag(GameConst::SHIELD_TAG)) {
        const bool head = other.CompareTag(GameConst::HEAD_TAG);
        const float rate = head ? GameConst::EXTEND_HEAD_DAMAGE_RATE
                                : (other.CompareTag(GameConst::BODY_TAG) ? GameConst::EXTEND_BODY_DAMAGE_RATE : 1.0f);
        if (Engine::Trace::On()) {
            auto* role = dynamic_cast<Role::BaseRole*>(target);
            Engine::Trace::Emit("hit", {{"target", role ? role->Object().Name() : other.Name()},
                                        {"part", other.Tag()},
                                        {"rate", rate},
                                        {"damage", Role::BaseRole::DamageOf(damage, rate)}});
        }
        target->TakeDamage(this, damage, rate);
        if (head && !IsDestroyed())
            if (Engine::SceneObject* blood = factory.CreateHeadBlood(t.Position(), &Object())) ListEfxHit.emplace_back(blood);
        if (!IsDestroyed()) {
            factory.CreateEfx(Utilities::EffectType::RegularBlood, t.Position());
            SelfDestroy();
        }
    }
    if (auto* forceTaker = other.GetComponent<Interface::ICanTakeForce>())
        forceTaker->TakeForce(&Object(), v, v * 50.0f);
    if (auto* intrinsicTaker = other.GetComponentInParent<Interface::ICanTakeIntrinsic>())
        intrinsicTaker->TakeIntrinsic([this](Role::BaseRole& r) { TakingIntrinsic(r); });
}

void WeaponRotate::OnCreate() { _weapon = GetComponent<BaseWeapon>(); }

void WeaponRotate::OnFrame() {
    if (_weapon && _weapon->Hit()) return;
    float step = _speed * GetWorld().GetClock().DeltaTime();
    _z += isClockwise ? -step : step;
    if (_z > 360) _z -= 360;
    if (_z < -360) _z += 360;
    GetTransform().SetLocalRotation(_z);
}

} // namespace Valdrin::Weapon
