#pragma once

#include "game/combat/enemy_role.hpp"

namespace Valdrin::Control {
class SwordmanController;
}

namespace Valdrin::Role {

// The melee enemy's combatant. Its attack animation calls Attack at the start of each blow and
// AfterAttack at its end; the blade is live in between. It never turns its upper body, wears
// helmets but never shields, and drops its sword when it dies.
class SwordmanRole : public EnemyRole {
public:
    void LoadConfiguration() override;
    void Attack(float force) override;
    void SetUpperBodyAngle(float /*angle*/) override {}
    void RotateUpperBody(float /*angle*/) override {}
    void ReleaseWeapon() override;
    void SetControl(Control::SwordmanController* controller);
    void AfterAttack();

private:
    Engine::Ref<Control::SwordmanController> _controller;
};

} // namespace Valdrin::Role
