#pragma once

#include "game/combat/base_weapon.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Valdrin::Weapon {

// The thrown spear: points along its flight and resolves what it strikes: head, torso, limbs,
// helmets, shields, other weapons, the protection bubble, scenery.
class SpearWeapon : public BaseWeapon {
public:
    bool usePlayerData = true;
    int fireTimes = Data::Fight().Weapons.EnemyFireTimes;
    // A shard of a split spear strikes as hard as the spear it split from; 0: a spear of its own.
    int splitDamage = 0;

protected:
    void OnFirstFrame() override;
    // Aligned before each physics step rather than each frame: a body turned between steps
    // would lose its smooth drawing.
    void OnFixedStep() override;
    void OnTriggerEnter(const Engine::Contact& contact) override { HandleTrigger(contact); }
    virtual void HandleTrigger(const Engine::Contact& contact);
};

// Spins a weapon while it flies.
class WeaponRotate : public Engine::Component {
public:
    bool isClockwise = true;
    float _timeACircle = Data::Fight().Weapons.SpinTurn;

protected:
    void OnCreate() override;
    void OnFirstFrame() override { _speed = 360.0f / _timeACircle; }
    void OnFrame() override;

private:
    float _speed = 1800;
    float _z = 0;
    Engine::Ref<BaseWeapon> _weapon;
};

} // namespace Valdrin::Weapon
