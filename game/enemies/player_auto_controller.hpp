#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/routine.hpp"
#include "engine/timing/scheduler.hpp"

namespace Valdrin::Role {
class PlayerRole;
}

namespace Valdrin::Control {

// Makes the player's fighter play by itself: invulnerable, it picks the first enemy, draws a
// random angle, solves a power with the ranged enemies' solver, turns for a second and throws,
// again and again. It takes the place of the touch aiming on a template made for unattended play.
class PlayerAutoController : public Engine::Component {
public:
    float _waitingTime = 1.5f;
    float _launchWeaponTime = 0.3f;
    float _nextAttackTime = 0.35f;
    // Launch force per m/s of solved horizontal speed.
    float PowerPerSpeed = 100;

    float Power() const { return _power; }
    float Angle() const { return _angle; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override { StartRoutine(StartUp()); }

private:
    Engine::Routine StartUp();
    void StartShooting();
    void FindAngleAndPower();
    Engine::Routine Rotate();
    void LaunchWeapon();

    Engine::Ref<Role::PlayerRole> _player;
    Engine::Ref<Engine::SceneObject> _target;
    float _startingTime = 0;
    float _power = 0;
    float _angle = 0;
    float _previousAngle = 0;
    Engine::CallHandle _pendingCall;
};

} // namespace Valdrin::Control
