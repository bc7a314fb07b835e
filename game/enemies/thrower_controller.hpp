#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/routine.hpp"
#include "engine/timing/scheduler.hpp"
#include "game/combat/interfaces.hpp"

namespace Valdrin::Role {
class EnemyRole;
}

namespace Valdrin::Control {

// The throwing cycle the caster and the bomber share: pause 1 to 2 s, roll a hit against the hit
// rate, pick an angle on the aimed or spoiled side of the pivot, solve the ballistic power, turn
// the upper body for one real second, throw, cool down, pause again. Stops and cheers when the
// player dies and starts again on the respawn. The kinds differ in their power rule and in what
// they do right after a throw.
class ThrowerController : public Engine::Component, public Interface::ICanGetStunned {
public:
    static constexpr float MAX_HIT_RATE = 60;
    static constexpr float DEGENERATE_POWER = 200;

    float _baseHitRate = 10;
    float _deltaAccuracyRate = 5;
    float _waitingTime = 1.5f;      // s before the first aim
    float _launchWeaponTime = 0.3f; // s between the end of the turn and the throw
    float _nextAttackTime = 0.35f;  // s between a throw and the next pause
    float MinPauseBeforeAim = 1;    // s, the pause before every aim is drawn from this range
    float MaxPauseBeforeAim = 2;

    // The pivot between aimed and spoiled angles, in (-180, 180]: the held weapon's world
    // rotation with the upper body at rest. A [0, 360) reading would put a weapon held a little
    // above level near 355 and push every aimed angle against the maximum.
    static float PivotOf(float rotationDegrees);

    float HitRate() const { return _hitRate; }
    void SetHitRate(float rate) { _hitRate = rate; }
    float ZeroAngle() const { return _zeroAngle; }
    float Angle() const { return _angle; }
    float Power() const { return _power; }
    bool LastShotAimed() const { return _aimed; }
    bool IsStunned() const { return _isStunned; }

    void StartShooting();
    void OnPlayerDie();
    void OnPlayerRespawn();
    void OnBossModeDie();
    void GetStunned() override;
    void ReleaseStunned() override;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

    // The launch force for the solved horizontal speed of an aimed or spoiled throw.
    virtual float PowerFor(float speed, bool aimed) const = 0;
    // Right after the role has thrown.
    virtual void AfterLaunch() {}

    Role::EnemyRole* Thrower() const { return _role.Get(); }
    bool Alive() const;

private:
    Engine::Routine StartUp();
    void GetHitRate();
    void FindAngleAndPower();
    Engine::Routine Rotate();
    void LaunchWeapon();
    float WeaponTheta() const;
    void DrawAngle(float low, float high);

    Engine::Ref<Role::EnemyRole> _role;
    Engine::Ref<Engine::SceneObject> _target;
    float _hitRate = 30;
    float _startingTime = 0;
    float _zeroAngle = 0;
    float _power = 0;
    float _angle = 0;
    float _previousAngle = 0;
    bool _aimed = false;
    bool _isStunned = false;
    Engine::CallHandle _pendingCall;
};

} // namespace Valdrin::Control
