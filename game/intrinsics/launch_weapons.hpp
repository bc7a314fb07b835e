#pragma once

#include "engine/core/world.hpp"
#include "engine/timing/ease.hpp"
#include "game/intrinsics/intrinsic_weapon.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Valdrin::Weapon {

// Grows in flight, 0.1 s after launch (or at once), and hits as a bigger spear.
class BecomeBiggerWeapon : public IntrinsicWeaponOf<BecomeBiggerWeaponSheet> {
public:
    BecomeBiggerWeapon() : IntrinsicWeaponOf(Utilities::WeaponIntrinsicType::Bigger, true) {}
    float _scaleRate = Data::Fight().Weapons.GrowScale;
    bool _scaleImmediately = false;
    float _timeScaling = Data::Fight().Weapons.GrowTime; // s
    Engine::Ease _ease = Engine::Ease::Linear;

protected:
    void OnArmed() override;
};

// Heals its thrower at launch by a share of the player's maximum health.
class HealingWeapon : public IntrinsicWeaponOf<HealingWeaponSheet> {
public:
    HealingWeapon() : IntrinsicWeaponOf(Utilities::WeaponIntrinsicType::HealingWeapon, true) {}
    float PercentHealing() const { return _percentHealing; }

protected:
    void OnCreate() override;
    void OnArmed() override;

private:
    float _percentHealing = 0;
};

// Raises the player's protection bubble at launch, whoever threw it.
class CreateShieldWeapon : public IntrinsicWeaponOf<CreateShieldSheet> {
public:
    CreateShieldWeapon() : IntrinsicWeaponOf(Utilities::WeaponIntrinsicType::CreateShield, true) {}
    float _timeShieldExist = Data::Fight().Weapons.ShieldTime; // s; 0 or less: the player's own bubble time

protected:
    void OnArmed() override;
};

// Turns into a fan of spears a moment after launch.
class SplitWeapon : public IntrinsicWeaponOf<SplitWeaponSheet> {
public:
    SplitWeapon() : IntrinsicWeaponOf(Utilities::WeaponIntrinsicType::Split, true) {}
    float _timeBeginSplitWeapon = Data::Fight().Weapons.SplitDelay; // s after launch
    float _angleEach = Data::Fight().Weapons.SplitFan;              // degrees between neighbours of the fan
    Engine::Template weaponClonePrefab;

    int NumberSplit() const { return _numberSplit; }
    void SetForce(float force) override;
    // The rotation of each clone relative to the launch, in degrees, in the order they are made.
    static void FanAngles(int numberSplit, float angleEach, std::vector<float>& out);

protected:
    void OnCreate() override;
    void OnArmed() override;

private:
    void CreateClone();

    int _numberSplit = 2;
    float _directionVector = 0; // the launch rotation about the depth axis, degrees
    float _baseForce = 0;
    std::vector<float> _fan;
};

} // namespace Valdrin::Weapon
