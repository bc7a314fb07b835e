#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/routine.hpp"
#include "engine/timing/scheduler.hpp"
#include "game/combat/interfaces.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Engine {
class SceneObject;
}

namespace Valdrin::Role {
class EnemyRole;
}

namespace Valdrin::Control {

// The aiming cycle every kind that shoots or throws shares: roll a hit against the hit rate,
// pick an angle on the aimed or spoiled side of the pivot (kept below the line to the target),
// solve the ballistic power, turn the upper body for one real second, launch, pause, aim again.
// Stops and cheers when the player dies and starts again on the respawn. A kind adds how it gets
// ready, when it starts an aim, its power rule and what its body shows during the turn.
class RangedController : public Engine::Component, public Interface::ICanGetStunned {
public:
    static constexpr float MAX_HIT_RATE = 60;
    static constexpr float MAX_START_HIT_RATE = 30;

    float _baseHitRate = 10;
    float _deltaAccuracyRate = 5;
    float _waitingTime = Data::Fight().Enemies.FirstAim;     // s before the first aim
    float _launchWeaponTime = Data::Fight().Enemies.Release; // s between the end of the turn and the launch
    float _nextAttackTime = Data::Fight().Enemies.NextAim;   // s between a launch and the next aim

    // Starting chance in percent: the table's base plus 0.4 a level, at most 30.
    static float StartHitRate(float baseHitRate, int level);
    // Horizontal launch speed that makes a projectile leaving at world angle `thetaDegrees`
    // (normalised to [0, 360); positive tangent points below the horizontal towards the target)
    // fall by dy over dx. Infinite or not a number when there is no real solution.
    static float SolveSpeed(float dx, float dy, float thetaDegrees, float gravity);

    float HitRate() const { return _hitRate; }
    // Overrides the current chance (tools and tests); it keeps growing from there, up to 60.
    void SetHitRate(float rate) { _hitRate = rate; }
    float Angle() const { return _angle; }
    float Power() const { return _power; }
    bool LastShotAimed() const { return _aimed; }
    bool IsStunned() const { return _isStunned; }

    // Starts the next aim, at once or after the kind's pause.
    virtual void StartShooting() = 0;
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

    // Gets ready after the first frame and starts shooting.
    virtual Engine::Routine StartUp() = 0;
    // The launch force for the solved horizontal speed of an aimed or spoiled shot.
    virtual float PowerFor(float speed, bool aimed) const = 0;
    // The held weapon is taken up as an aim begins, and takes its aiming place right after the
    // first angle is drawn.
    virtual void TakeUp(Engine::SceneObject& /*held*/) {}
    virtual void PoseForAim(Engine::SceneObject& /*held*/) {}
    // The angle and power are chosen; the turn starts next.
    virtual void Aimed() {}
    // Shows the turn at `u` (0 to 1) beyond the upper body's angle.
    virtual void ShowTurn(float /*u*/) {}
    // The fighter died during the turn.
    virtual void TurnAborted() {}
    virtual void BeforeLaunch() {}
    virtual void AfterLaunch() {}
    virtual void Cheer();

    Role::EnemyRole* Shooter() const { return _role.Get(); }
    bool Alive() const;
    void GetHitRate();
    void FindAngleAndPower();

    float _hitRate = 30;
    // The pivot between aimed and spoiled angles.
    float _zeroAngle = 0;
    float _angle = 0;
    float _previousAngle = 0;
    float _startingTime = 0;
    Engine::Ref<Engine::SceneObject> _target;
    Engine::CallHandle _pendingCall;

private:
    Engine::Routine Rotate();
    void LaunchWeapon();
    float WeaponTheta() const;
    void DrawAngle(float low, float high);

    Engine::Ref<Role::EnemyRole> _role;
    float _power = 0;
    bool _aimed = false;
    bool _isStunned = false;
};

} // namespace Valdrin::Control
