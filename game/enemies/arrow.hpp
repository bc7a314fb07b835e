#pragma once

#include "game/combat/base_weapon.hpp"

namespace Valdrin::Weapon {

// The archer's arrow: tilts along its arc and sticks into what it hits, dealing its table damage
// scaled by the body part. The art points left.
class ArrowWeapon : public BaseWeapon {
public:
    // The current tilt in degrees: negative while rising, positive while falling.
    float Tilt() const { return _tempNum; }

protected:
    // Turned before each physics step, like the spear, so the drawn pose stays smooth.
    void OnFixedStep() override;
    void OnTriggerEnter(const Engine::Contact& contact) override;

private:
    float _tempNum = 0;
};

} // namespace Valdrin::Weapon
