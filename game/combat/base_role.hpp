#pragma once

#include "engine/core/event.hpp"
#include "engine/timing/routine.hpp"
#include "game/combat/character_part.hpp"
#include "game/combat/interfaces.hpp"
#include "game/foundation/enums.hpp"

#include <limits>
#include <vector>

namespace Engine {
class Animator;
}

namespace Valdrin::Role {

// What every fighter shares: health, life state, rag-doll parts, the damage entry point,
// recovery, death and the explosive death that tears limbs off.
class BaseRole : public Engine::Component, public Interface::ICanTakeDamage, public Interface::ICanTakeIntrinsic {
public:
    int Hp = 100;
    int MaxHp = 100;
    Utilities::RoleState State = Utilities::RoleState::Normal;
    float MinEulerAngle = -90;
    float MaxEulerAngle = 90;
    Engine::Ref<Engine::Animator> Anim;
    Engine::Ref<Engine::SceneObject> WeaponTrans;
    std::vector<Engine::Ref<CharacterPart>> BodyPart;
    Engine::Ref<CharacterPart> TheHeadPart;
    Engine::Ref<CharacterPart> PartHolderWeapon;
    Engine::Ref<Engine::SceneObject> stand;
    bool IsInvulnerable = false;
    // Raised before every health change with its signed amount.
    Engine::Event<int> OnHpChange;
    int FireCount = 0;

    Engine::Transform& ThisTrans() const { return GetTransform(); }
    bool IsAlive() const { return State == Utilities::RoleState::Normal; }

    void TakeIntrinsic(const Interface::Intrinsic& intrinsic) override { intrinsic(*this); }
    virtual void LoadConfiguration() = 0;
    virtual void SetMaxHp(int max);
    virtual void Recovery(int hpAmount);
    virtual void Attack(float force) = 0;
    virtual void SetUpperBodyAngle(float /*angle*/) {}
    virtual void RotateUpperBody(float /*angle*/) {}
    // Drops what the hand holds; may run after the weapon is already gone.
    virtual void ReleaseWeapon() = 0;
    void TakeDamage(Weapon::BaseWeapon* /*weapon*/, int /*baseDamage*/, float /*rate*/) override {}

    void Die();
    void Explosion(bool fullBody);

    // baseDamage x rate in single precision, truncated toward zero and held to 0..INT_MAX: a
    // product past the int range would otherwise convert to garbage.
    static int DamageOf(int baseDamage, float rate) {
        const float damage = static_cast<float>(baseDamage) * rate;
        if (!(damage > 0)) return 0;
        if (damage >= 2147483648.0f) return std::numeric_limits<int>::max();
        return static_cast<int>(damage);
    }
    // The sound of a hit the fighter survives, by its rate.
    static Utilities::GameplayAudioType HitSound(float rate);

protected:
    void OnCreate() override;
    virtual Engine::Routine DeathDelay();
    // Explosion of a living fighter reports the death here: the player raises its death event,
    // an enemy tells the level director; anything else asks the arena for a new fighter.
    virtual void ReportExplosionDeath();
    // Health bookkeeping shared by the damage rules: raises the event, then subtracts.
    void LoseHp(int damage);
};

} // namespace Valdrin::Role
