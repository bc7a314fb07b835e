#pragma once

#include "game/combat/spear_weapon.hpp"
#include "game/foundation/enums.hpp"

namespace Valdrin::Weapon {

// What an intrinsic weapon reads from its own level table at one upgrade level.
struct IntrinsicLevel {
    int baseDamage = 0;
    int chanceToCreateIntrinsic = 0;
};

template <class Sheet> IntrinsicLevel LevelOf(int level) {
    const Sheet& row = Sheet::Get(level);
    return {row.baseDamage, row.chanceToCreateIntrinsic};
}

// The arming rule the eleven weapons with an effect share. A player's weapon (usePlayerData)
// arms by chance at every launch from its pool; an enemy's arms when its thrower is set and has
// thrown exactly fireTimes weapons. While armed it shows its effect object (the glow) and, for
// most kinds, hides its trail. Damage and chance come from the weapon's own level table.
class IntrinsicWeapon : public SpearWeapon {
public:
    // The armed look, a designer-made child of the template: effectPoison, lifeStealEffect,
    // cutHalfEffect, fireballObject, goldStealEffect, effectShowOff, scaleEffect,
    // createShieldEffect, splitEffect or bounceEffect by kind.
    Engine::Ref<Engine::SceneObject> EffectObject;

    Utilities::WeaponIntrinsicType Type() const { return _type; }
    bool Armed() const { return _canCreate; }
    int Chance() const { return _chanceToCreateIntrinsic; }
    // Replaces the table's chance for the later throws of this object (tests, tuning).
    void SetChance(int percent) { _chanceToCreateIntrinsic = percent; }
    void SetOwner(Role::BaseRole* role) override;

protected:
    IntrinsicWeapon(Utilities::WeaponIntrinsicType type, bool hidesTrail)
        : _type(type), _hidesTrail(hidesTrail) {}

    virtual IntrinsicLevel LevelValues(int level) const = 0;
    // Runs once the throw is known to be armed; the launch-time kinds act here. The default
    // shows the armed look.
    virtual void OnArmed() { ShowArmed(); }
    void ShowArmed();
    void HideEffect();
    // One `effect` trace event: the kind acted on `target` with `amount`.
    void TraceEffect(const std::string& target, double amount) const;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

    int _chanceToCreateIntrinsic = 0;
    bool _canCreate = false;

private:
    void Arm(bool armed);

    Utilities::WeaponIntrinsicType _type;
    bool _hidesTrail;
};

// A kind of intrinsic weapon bound to its level table.
template <class Sheet> class IntrinsicWeaponOf : public IntrinsicWeapon {
protected:
    using IntrinsicWeapon::IntrinsicWeapon;
    IntrinsicLevel LevelValues(int level) const override { return LevelOf<Sheet>(level); }
};

} // namespace Valdrin::Weapon
