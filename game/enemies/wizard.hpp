#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/routine.hpp"
#include "engine/timing/scheduler.hpp"
#include "engine/timing/tween.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/interfaces.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Engine {
class ShapeRenderer;
}

namespace Valdrin::Misc {
class Flicker;
}

namespace Valdrin::Role {

// Casts fireballs from its staff. The staff is the held weapon: its art points along its local
// +x, so a staff turned to 180 - a points a degrees above the leftward horizontal.
class WizardRole : public EnemyRole {
public:
    float _startMinAngle = -90;
    float _startMaxAngle = 90;
    // Where the fireball leaves: the staff's tip, turned so the fireball's own forward (its -x)
    // runs along the staff. Without one it leaves from the staff itself.
    Engine::Ref<Engine::SceneObject> Muzzle;
    // The glow round the staff's orb: it swells while a boss's cast is being warned of.
    Engine::Ref<Engine::ShapeRenderer> CastGlow;

    int ChanceToFlicker() const { return _chanceToFlicker; }
    float StoredForce() const { return _force; }

    void LoadConfiguration() override;
    // Stores the force of the coming fireball; the cast animation releases it.
    void Attack(float force) override;
    void SetUpperBodyAngle(float angle) override;
    void ReleaseWeapon() override;
    // The cast animation's release: the fireball leaves now, if the wizard still stands.
    void DelayAttack();

protected:
    void OnCreate() override;

private:
    float _force = 0;
    int _chanceToFlicker = 0;
};

} // namespace Valdrin::Role

namespace Valdrin::Control {

// The wizard's casting: a pause, a whole-degree elevation from its range, its own ballistic
// formula spoiled by a random factor, the staff turned and the cast animation played; once the
// fireball has left it may flicker to another seat.
class WizardController : public Engine::Component, public Interface::ICanGetStunned {
public:
    float _timeStarting = 1.2f;
    float _minTimeEachAttack = 2.5f;
    float _maxTimeEachAttack = 4;
    int _minAngle = 0;                                    // degrees, included
    int _maxAngle = Data::Fight().Enemies.WizardMaxAngle; // degrees, excluded
    Engine::Ref<Misc::Flicker> _flicker;
    // Launch force per m/s of solved horizontal speed.
    float PowerPerSpeed = 20;
    // Seconds the cast is seen (the orb's glow swells) and heard before the fireball leaves; 0:
    // it leaves with the cast animation. A fireball kills at a touch, so the boss's is warned of.
    float CastWarning = 0;

    // The elevation range actually drawn from, [low, high): the formula takes the angle's square
    // root and tangent, so it lives in [0, 90); a range with max <= min holds min alone.
    static std::pair<int, int> AngleRange(int minAngle, int maxAngle);
    // Horizontal launch speed for an elevation of `angle` degrees over dx, dy; not a number when
    // there is none.
    static float SolveSpeed(float dx, float dy, int angle, float gravity);
    // 0, infinite or not a number gives 200; then the cast is spread by 0.75 to 1.2.
    float PowerFor(float speed) const;

    int LastAngle() const { return _lastAngle; }
    float Power() const { return _power; }
    bool HasPendingCast() const;

    void StartShooting();
    void OnPlayerDie();
    void OnPlayerRespawn();
    void OnBossModeDie();
    void GetStunned() override;
    void ReleaseStunned() override;
    // Called with the cast animation's release, after the fireball left.
    void AfterRelease();

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

private:
    Engine::Routine StartUp();
    void FindAngleAndPower();
    void Cast();
    void WarnOfCast();
    bool Alive() const;

    Engine::Ref<Role::WizardRole> _wizard;
    Engine::Ref<Engine::SceneObject> _target;
    float _power = 0;
    float _timeEachAttack = 0;
    int _lastAngle = 0;
    Engine::TweenHandle _warning;
    float _glowRadius = 0;
    bool _isStunned = false;
    // The one pending call of the casting: the next cast, or the restart after a respawn.
    Engine::CallHandle _pendingCall;
};

} // namespace Valdrin::Control
