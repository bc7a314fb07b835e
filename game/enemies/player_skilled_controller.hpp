#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/timing/routine.hpp"
#include "game/combat/trajectory.hpp"

#include <vector>

namespace Valdrin::Role {
class PlayerRole;
class EnemyRole;
} // namespace Valdrin::Role

namespace Valdrin::Control {

// How well the skilled bot plays. The defaults are a first-time player's, measured on the first
// level: about one hit in five throws, a throw every second and a half or so (the README tells how
// they were set).
struct SkilledBotSettings {
    float AimNoise = 10;   // degrees, spread (one standard deviation) of the aim error
    float PowerNoise = 12; // percent, spread of the power error
    float Think = 1.5f;    // s, mean pause before each throw
};

// A player that plays as a person would and can lose: it picks the most dangerous living enemy
// in view, chooses an angle in the throw range, solves the launch force for that angle with the
// dotted line's own parabola (leading a walking target), spoils both by a human-like error and
// throws through the same attack as a finger. Every draw comes from the game's seeded source.
class PlayerSkilledController : public Engine::Component {
public:
    // The forces a drag can give: shortest to longest.
    static constexpr float MIN_FORCE = 700;
    static constexpr float MAX_FORCE = 1500;
    // From the attack order to the spear leaving the hand (the animation's release moment).
    static constexpr float RELEASE_DELAY = 0.24f;
    // The attack animation must have let go and re-armed before the next order.
    static constexpr float MIN_INTERVAL = 0.45f;
    static constexpr float START_DELAY = 1.0f;

    SkilledBotSettings Settings;

    // Most dangerous first: swordmen (the nearer the worse), then the boss, then the others by
    // what their attacks do and, within a kind, the one that has been shooting longest (their
    // aim gets better with every shot). Null when no living enemy is in view.
    Role::EnemyRole* PickTarget();
    // The living enemies in view, most dangerous first (kept until the next call).
    const std::vector<Role::EnemyRole*>& RankTargets();
    // Where the spear should meet `enemy`: its head or its torso, led by its walk over `seconds`.
    Engine::Vec2 AimPoint(Role::EnemyRole& enemy, bool head, float seconds) const;

    float LastAngle() const { return _angle; }
    float LastForce() const { return _force; }
    int Throws() const { return _throws; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override { StartRoutine(Play()); }
    void OnFrame() override;

private:
    Engine::Routine Play();
    struct Plan {
        float Angle = 0, Force = 0;
        bool Valid = false;
    };
    // The angle and force for a throw at `enemy`; true when its line is clear.
    bool PlanThrow(Role::EnemyRole& enemy, Plan& plan);
    bool ThrowAt(Role::EnemyRole& enemy);
    // Whether the planned flight meets nothing but the target on its way: no stone, no other
    // living fighter.
    bool PathClear(Engine::Vec2 start, Engine::Vec2 direction, const TrajectorySolution& s,
                   Role::EnemyRole& target, float gravityY);
    // What meeting `c` on the way means: a stone or another living fighter blocks, the target
    // ends the search, anything else (the player, the dead, weapons) is flown past.
    enum class Verdict { Nothing, Blocked, Target };
    Verdict Judge(const Engine::Collider& c, const Role::EnemyRole& target) const;
    float Gaussian();

    double FirstSeen(Role::EnemyRole& enemy);

    Engine::Ref<Role::PlayerRole> _player;
    struct Sighting {
        Engine::Ref<Role::EnemyRole> Enemy;
        double Time = 0;
    };
    std::vector<Sighting> _seen;
    // Kept between path checks, so looking along a flight allocates nothing.
    std::vector<Engine::Collider*> _found;
    std::vector<Engine::RayHit> _hits;
    struct Ranked {
        double Danger = 0;
        Role::EnemyRole* Enemy = nullptr;
    };
    std::vector<Engine::SceneObject*> _tagged;
    std::vector<Ranked> _ranked;
    std::vector<Role::EnemyRole*> _rankedOut;
    std::vector<Plan> _clearPlans, _blockedPlans;
    Engine::Ref<Role::EnemyRole> _tracked;
    Engine::Vec2 _trackedLast;
    Engine::Vec2 _trackedVelocity;
    float _angle = 0;
    float _force = 0;
    int _throws = 0;
};

} // namespace Valdrin::Control
