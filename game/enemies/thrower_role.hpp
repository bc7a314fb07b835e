#pragma once

#include "game/combat/enemy_role.hpp"

namespace Valdrin::Role {

// What the caster and the bomber share as fighters: an upper body turned to aim within an angle
// range, both kinds of gear by the table, and a held weapon that falls with the hand at death.
class ThrowerRole : public EnemyRole {
public:
    float _startMinAngle = -30;
    float _startMaxAngle = 15;
    Engine::Ref<Engine::SceneObject> UpperBodyTrans;

    void LoadConfiguration() override;
    // Only while alive: a dead thrower's torso belongs to the rag-doll.
    void SetUpperBodyAngle(float angle) override;
    void RotateUpperBody(float delta) override;
    void ReleaseWeapon() override;

protected:
    void OnCreate() override;
};

// Lets the held weapon fall with the hand that held it and clears it away later; then the role
// holds nothing. Shared by every kind that carries one piece in its hand.
void DropHeldWeapon(BaseRole& role);

} // namespace Valdrin::Role
