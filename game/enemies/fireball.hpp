#pragma once

#include "game/combat/base_weapon.hpp"

namespace Valdrin::Weapon {

// The wizard's fireball: kills any fighter it touches outright, blows its body apart, and takes a
// player weapon it meets in the air down with it.
class FireballWeapon : public BaseWeapon {
public:
    static constexpr int FIREBALL_DAMAGE = 1000000;

    bool IsFireball() const override { return true; }
    void TakingIntrinsic(Role::BaseRole& takenRole) override;

protected:
    void OnTriggerEnter(const Engine::Contact& contact) override;

private:
    void Burst();
    void ExplodeAndReturn();
};

} // namespace Valdrin::Weapon
