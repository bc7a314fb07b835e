#include "game/enemies/arrow.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/interfaces.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_const.hpp"

#include <algorithm>
#include <cmath>

namespace Valdrin::Weapon {

using Utilities::GameConst;
using Utilities::GameplayAudioType;

namespace {
float UnsignedAngle(Engine::Vec2 a, Engine::Vec2 b) {
    float la = a.Length(), lb = b.Length();
    if (la < 1e-6f || lb < 1e-6f) return 0;
    float c = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * Engine::RAD_TO_DEG;
}
} // namespace

void ArrowWeapon::OnFixedStep() {
    if (_hit || !Body) return;
    Engine::Vec2 v = Body->Velocity();
    float a = UnsignedAngle(v, {-1, 0});
    if (UnsignedAngle(v, {0, -1}) > 90) a = -a;
    _tempNum = a;
    GetTransform().SetLocalRotation(a);
}

void ArrowWeapon::OnTriggerEnter(const Engine::Contact& contact) {
    if (_hit || !contact.Other) return;
    Engine::SceneObject& other = contact.Other->Object();
    if (other.CompareTag(GameConst::FLICKER_TAG)) return;
    // An arrow with no shooter left ignores whatever belongs to no fighter, like its own shooter.
    if (other.GetComponentInParent<Role::BaseRole>() == owner.Get()) return;

    if (Trail) Trail->SetActive(false);
    auto& sound = Manager::SoundManager::Instance();
    if (other.CompareTag(GameConst::PROTECTION_TAG)) {
        if (OwnerIsPlayer()) return;
        sound.PlayGameplaySfx(GameplayAudioType::WeaponHit);
        SetHitAndNormalize();
        return;
    }
    if (other.CompareTag(GameConst::WEAPON_TAG)) {
        BaseWeapon* otherWeapon = other.GetComponentInParent<BaseWeapon>();
        if (!otherWeapon || !otherWeapon->IsFireball()) sound.PlayGameplaySfx(GameplayAudioType::WeaponHit);
        if (otherWeapon && otherWeapon->owner.Get() == owner.Get()) return;
        SetHitAndNormalize();
        return;
    }

    Engine::Vec2 v = Body ? Body->Velocity() : Engine::Vec2{};
    _hit = true;
    if (Collider) Collider->SetEnabled(false);
    if (Body) Body->SetSimulated(false);
    Engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + v * GameConst::EXTEND_HIT_FORCE);
    t.SetParent(&other.GetTransform());
    if (other.CompareTag(GameConst::ENVIRONMENT_TAG)) {
        SelfDestroy();
        return;
    }
    if (!owner || !owner->IsAlive()) return;

    auto& factory = Manager::Factory::Instance();
    auto* target = other.GetComponentInParent<Interface::ICanTakeDamage>();
    if (target && !other.CompareTag(GameConst::HELMET_TAG) && !other.CompareTag(GameConst::SHIELD_TAG)) {
        if (other.CompareTag(GameConst::HEAD_TAG)) {
            target->TakeDamage(this, damage, GameConst::EXTEND_HEAD_DAMAGE_RATE);
            if (!IsDestroyed())
                if (Engine::SceneObject* blood = factory.CreateHeadBlood(t.Position(), &Object())) ListEfxHit.emplace_back(blood);
        } else {
            target->TakeDamage(this, damage, other.CompareTag(GameConst::BODY_TAG) ? GameConst::EXTEND_BODY_DAMAGE_RATE : 1.0f);
        }
        if (!IsDestroyed()) {
            factory.CreateEfx(Utilities::EffectType::RegularBlood, t.Position());
            SelfDestroy();
        }
    }
    if (IsDestroyed()) return;
    if (auto* forceTaker = other.GetComponent<Interface::ICanTakeForce>()) forceTaker->TakeForce(&Object(), v, v);
}

} // namespace Valdrin::Weapon
