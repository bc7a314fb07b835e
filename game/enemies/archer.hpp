#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/routine.hpp"
#include "engine/timing/scheduler.hpp"
#include "game/combat/interfaces.hpp"

namespace Valdrin::Role {
class ArcherRole;
}

namespace Valdrin::Control {

// The archer's shooting cycle: roll a hit against the hit rate, pick an angle, solve the
// ballistic power, draw the bow for one real second, release, pause, aim again. Stops and
// cheers when the player dies and starts again on the respawn.
class ArcherController : public Engine::Component, public Interface::ICanGetStunned {
public:
    static constexpr float MIN_POWER = 40;
    static constexpr float MAX_POWER = 200;
    static constexpr float MAX_HIT_RATE = 60;
    static constexpr float MAX_START_HIT_RATE = 30;

    float _deltaAccuracyRate = 5;
    float _waitingTime = 1.5f;      // s before the first shot
    float _nextAttackTime = 0.35f;  // s between a launch and the next aim
    float _launchWeaponTime = 0.3f; // s between the end of the draw and the launch
    float _armRHoldStartPosX = 0;
    Engine::Ref<Engine::SceneObject> _rHoldArm;
    float _armRShoulderStartPosX = 0;
    Engine::Ref<Engine::SceneObject> _rShoulderArm;
    float _deltaX = 0;
    float _deltaY = 0;
    // Launch force per m/s of solved horizontal speed. It belongs to the arrow's body: a force
    // acts for one 0.02 s step, so an arrow of mass m needs about 50 x m per m/s.
    float PowerPerSpeed = 24;

    // Starting chance in percent: the table's base plus 0.4 a level, at most 30.
    static float StartHitRate(float baseHitRate, int level);
    // Horizontal launch speed that makes a projectile leaving at world angle `thetaDegrees`
    // (normalised to [0, 360); positive tangent points below the horizontal towards the target)
    // fall by dy over dx. Infinite or not a number when there is no real solution.
    static float SolveSpeed(float dx, float dy, float thetaDegrees, float gravity);
    // The launch force for a solved speed: clamped; 0, infinite or not a number give the maximum.
    float PowerFromSpeed(float speed) const;

    float HitRate() const { return _hitRate; }
    // Overrides the current chance (tools and tests); it keeps growing from there, up to 60.
    void SetHitRate(float rate) { _hitRate = rate; }
    float Angle() const { return _angle; }
    float Power() const { return _power; }
    bool LastShotAimed() const { return _aimed; }
    bool IsStunned() const { return _isStunned; }
    float DrawProgress() const { return _startingTime; }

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

private:
    Engine::Routine StartUp();
    void GetHitRate();
    void CalculateAllPosition();
    void FindAngleAndPower();
    Engine::Routine Rotate();
    void LaunchWeapon();
    void DelayHideWeapon();
    bool Alive() const;
    float WeaponTheta() const;
    void DrawAngle(float low, float high);
    void SetPullPoint(Engine::Vec2 p);

    Engine::Ref<Role::ArcherRole> _archer;
    Engine::Ref<Engine::SceneObject> _target;
    float _hitRate = 30;
    float _baseHitRate = 10;
    float _startingTime = 0;
    float _angle = 0;
    float _previousAngle = 0;
    float _power = 0;
    bool _aimed = false;
    Engine::Vec2 _defaultWeaponPosition;
    Engine::Vec2 _defaultRightHoldArmPosition;
    Engine::Vec2 _defaultRightShoulderArmPosition;
    Engine::Vec2 _defaultBowLinePosition;
    Engine::Vec2 _armRHoldStartPosition;
    Engine::Vec2 _armRShoulderStartPosition;
    Engine::Vec2 _finalWeaponPosition;
    Engine::Vec2 _finalRightHoldArmPosition;
    Engine::Vec2 _finalBowLinePosition;
    bool _isStunned = false;
    Engine::CallHandle _pendingCall;
};

} // namespace Valdrin::Control
