#pragma once

#include "game/enemies/thrower_controller.hpp"
#include "game/enemies/thrower_role.hpp"

namespace Valdrin::Role {

// Lobs bombs from the factory's bomb list; the bomb in its hand is what it aims with.
class BomberRole : public ThrowerRole {
public:
    void Attack(float force) override;
};

} // namespace Valdrin::Role

namespace Valdrin::Control {

class BomberController : public ThrowerController {
public:
    // Launch force per m/s of solved horizontal speed.
    float PowerPerSpeed = 20;
    float _timeShowWeapon = Data::Fight().Enemies.BomberHandEmpty; // s the hand stays empty after a throw

    // 0, infinite or not a number throw at 200; every throw is then spread by 0.95 to 1.25.
    float PowerFor(float speed, bool aimed) const override;

protected:
    void AfterLaunch() override;

private:
    void DelayHideWeapon();
    void ShowWeapon();
};

} // namespace Valdrin::Control
