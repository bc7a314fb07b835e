#pragma once

#include "game/combat/enemy_role.hpp"

namespace Engine {
class ShapeRenderer;
}

namespace Valdrin::Role {

// The archer as a fighter: its aiming torso, the bow string (a two-point line: point 0 the bow
// tip, point 1 the pull point) and the arrow held on it, which is what leaves when it shoots.
class ArcherRole : public EnemyRole {
public:
    float _startMinAngle = -25;
    float _startMaxAngle = 10;
    // The string; its PointA is point 0 and PointB point 1, in the held arrow's parent frame.
    Engine::Ref<Engine::ShapeRenderer> BowLine;
    Engine::Ref<Engine::SceneObject> UpperTrans;
    Engine::Ref<CharacterPart> ArmHoldBowTrans;
    Engine::Ref<CharacterPart> ArmHoldBowLineTrans;

    void LoadConfiguration() override;
    void Attack(float force) override;
    void SetUpperBodyAngle(float angle) override;
    void RotateUpperBody(float delta) override;
    void ReleaseWeapon() override;
    void DisableAnim();

protected:
    void OnCreate() override;
};

} // namespace Valdrin::Role
