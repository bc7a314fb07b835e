#pragma once

#include "game/enemies/ranged_controller.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Valdrin::Control {

// The throwing cycle the caster and the bomber share: the aiming cycle with a pause of 1 to 2 s
// before every aim, the pivot taken from the held weapon at rest, and a turn of the upper body
// alone. The kinds differ in their power rule and in what they do right after a throw.
class ThrowerController : public RangedController {
public:
    static constexpr float DEGENERATE_POWER = 200;

    // s, the pause before every aim is drawn from this range
    float MinPauseBeforeAim = Data::Fight().Enemies.ThrowerMinPause;
    float MaxPauseBeforeAim = Data::Fight().Enemies.ThrowerMaxPause;

    // The pivot between aimed and spoiled angles, in (-180, 180]: the held weapon's world
    // rotation with the upper body at rest. A [0, 360) reading would put a weapon held a little
    // above level near 355 and push every aimed angle against the maximum.
    static float PivotOf(float rotationDegrees);

    float ZeroAngle() const { return _zeroAngle; }

    void StartShooting() override;

protected:
    Engine::Routine StartUp() override;
    // The angle was applied only to measure; the turn shows it from the previous one.
    void Aimed() override;

    Role::EnemyRole* Thrower() const { return Shooter(); }
};

} // namespace Valdrin::Control
