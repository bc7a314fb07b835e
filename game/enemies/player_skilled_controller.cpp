#include "game/enemies/player_skilled_controller.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/player_role.hpp"
#include "game/combat/trajectory.hpp"
#include "game/foundation/game_const.hpp"
#include "game/foundation/game_helper.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Valdrin::Control {

using Utilities::CommonEnemyType;
using Utilities::GameHelper;

namespace {

// How much each kind's attack is feared, in the order of CommonEnemyType; a boss counts above
// any of them, a swordman above everything because it is walking up to the player.
constexpr float KIND_DANGER[] = {1, 2, 10, 3, 3};
constexpr float BOSS_DANGER = 5;
// Degrees between two angles tried across the throw range.
constexpr float ANGLE_STEP = 1;

// Far more than any distance or time on the field, so that the kind ranks first.
constexpr double RANK = 10000;

double Danger(const Role::EnemyRole& e, float playerX, double age) {
    const int kind = std::clamp(static_cast<int>(e.type), 0, 4);
    float weight = KIND_DANGER[kind];
    if (e.IsBoss) weight = std::max(weight, BOSS_DANGER);
    if (e.type == CommonEnemyType::Swordman)
        return weight * RANK - std::fabs(e.GetTransform().Position().x - playerX);
    return weight * RANK + age;
}

bool InView(Engine::Vec2 p) {
    Engine::Camera* cam = Engine::Camera::Main();
    if (!cam) return true;
    const Engine::Vec2 c = cam->GetTransform().Position();
    return std::fabs(p.x - c.x) < cam->VisibleWidth() / 2 && std::fabs(p.y - c.y) < cam->VisibleHeight() / 2;
}

Engine::Vec2 TorsoOf(const Role::EnemyRole& e) {
    Engine::Transform* torso = e.GetTransform().FindDeep("Torso");
    return torso ? torso->Position() : e.GetTransform().Position();
}

// A player goes for the head (twice the damage, and the kill pays double), or for the torso
// when the head cannot be reached.
Engine::Vec2 HeadOf(const Role::EnemyRole& e) {
    if (Role::CharacterPart* head = e.TheHeadPart.Get()) return head->GetTransform().Position();
    return TorsoOf(e);
}

// Points tested along a planned flight, per point of the dotted line.
constexpr float PATH_SAMPLES_PER_POINT = 4;
// How far ahead of the hand's hold the spear's striking part reaches, m: the middle and the tip
// of its head.
constexpr float SPEAR_REACH[] = {1.05f, 1.55f};

} // namespace

bool PlayerSkilledController::PathClear(Engine::Vec2 start, Engine::Vec2 direction,
                                        const TrajectorySolution& s, Role::EnemyRole& target,
                                        float gravityY) const {
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
    if (!physics || s.Force <= 0) return true;
    const Engine::Vec2 d = direction.Normalized();
    const float points = s.FlightTime / TRAJECTORY_POINT_TIME;
    const Engine::Vec2 step = d * (s.Force * TRAJECTORY_STEP_PER_FORCE);
    const Engine::Vec2 fall{0, gravityY * TRAJECTORY_FALL_PER_GRAVITY};
    std::vector<Engine::Collider*> found;
    // The spear strikes with its head, some way ahead of where it is held, along its flight:
    // whatever that head meets first on the way decides the throw.
    for (float k = 1.0f / PATH_SAMPLES_PER_POINT; k <= points + 1; k += 1.0f / PATH_SAMPLES_PER_POINT) {
        const Engine::Vec2 p = start + step * k + fall * (k * k);
        const Engine::Vec2 heading = (step + fall * (2 * k)).Normalized();
        for (float reach : SPEAR_REACH) {
            found.clear();
            physics->OverlapPoint(p + heading * reach, found);
            bool blocked = false;
            for (Engine::Collider* c : found) {
                Engine::SceneObject& o = c->Object();
                auto* role = o.GetComponentInParent<Role::BaseRole>();
                if (o.CompareTag(Utilities::GameConst::ENVIRONMENT_TAG)) {
                    blocked = true;
                } else if (role == &target) {
                    return true;
                } else if (role && role != _player.Get() && role->IsAlive()) {
                    blocked = true;
                }
            }
            if (blocked) return false;
        }
    }
    return true;
}

void PlayerSkilledController::OnCreate() {
    _player = GetComponent<Role::PlayerRole>();
}

float PlayerSkilledController::Gaussian() {
    const float u1 = std::max(GameHelper::GetRandomFloat(0, 1), 1e-7f);
    const float u2 = GameHelper::GetRandomFloat(0, 1);
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * Utilities::GameConst::SHORT_PI * u2);
}

double PlayerSkilledController::FirstSeen(Role::EnemyRole& enemy) {
    std::erase_if(_seen, [](const Sighting& s) { return !s.Enemy || !s.Enemy->IsAlive(); });
    for (const Sighting& s : _seen)
        if (s.Enemy.Get() == &enemy) return s.Time;
    const double now = GetWorld().GetClock().GameTime();
    _seen.push_back({&enemy, now});
    return now;
}

std::vector<Role::EnemyRole*> PlayerSkilledController::RankTargets() {
    std::vector<Engine::SceneObject*> tagged;
    GetWorld().FindAllWithTag(Utilities::GameConst::ENEMY_TAG, tagged);
    const float playerX = GetTransform().Position().x;
    const double now = GetWorld().GetClock().GameTime();
    std::vector<std::pair<double, Role::EnemyRole*>> ranked;
    for (Engine::SceneObject* o : tagged) {
        auto* e = o->GetComponent<Role::EnemyRole>();
        if (!e || !e->IsAlive() || !InView(TorsoOf(*e))) continue;
        ranked.emplace_back(Danger(*e, playerX, now - FirstSeen(*e)), e);
    }
    // Ties keep the scene's order, so the same fight ranks the same way.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Role::EnemyRole*> out;
    for (const auto& r : ranked)
        out.push_back(r.second);
    return out;
}

Role::EnemyRole* PlayerSkilledController::PickTarget() {
    std::vector<Role::EnemyRole*> ranked = RankTargets();
    return ranked.empty() ? nullptr : ranked.front();
}

Engine::Vec2 PlayerSkilledController::AimPoint(Role::EnemyRole& enemy, bool head, float seconds) const {
    const Engine::Vec2 at = head ? HeadOf(enemy) : TorsoOf(enemy);
    if (_tracked.Get() != &enemy) return at;
    return at + _trackedVelocity * seconds;
}

void PlayerSkilledController::OnFrame() {
    // The eye follows the chosen enemy to lead its walk (its feet: the body bobs as it breathes).
    Role::EnemyRole* e = _tracked.Get();
    const float dt = GetWorld().GetClock().DeltaTime();
    if (!e || dt <= 0) return;
    const Engine::Vec2 now = e->GetTransform().Position();
    _trackedVelocity = (now - _trackedLast) / dt;
    _trackedLast = now;
}

Engine::Routine PlayerSkilledController::Play() {
    co_await Engine::Wait(START_DELAY);
    while (true) {
        Role::PlayerRole* player = _player.Get();
        if (!player || !player->IsAlive()) co_return;
        co_await Engine::Wait(MIN_INTERVAL);
        Role::EnemyRole* enemy = PickTarget();
        if (!enemy) continue;
        if (_tracked.Get() != enemy) {
            _tracked = enemy;
            _trackedLast = enemy->GetTransform().Position();
            _trackedVelocity = {};
        }
        // Reaction time: never less than a frame, so the walk of a new target is measured.
        co_await Engine::Wait(std::max(Settings.Think * GameHelper::GetRandomFloat(0.5f, 1.5f), 1.0f / 60));
        player = _player.Get();
        if (!player || !player->IsAlive()) co_return;
        if (Role::EnemyRole* target = _tracked.Get(); target && target->IsAlive()) ThrowAt(*target);
    }
}

bool PlayerSkilledController::PlanThrow(Role::EnemyRole& enemy, Plan& plan) {
    Role::PlayerRole* player = _player.Get();
    Engine::SceneObject* hand = player ? player->WeaponTrans.Get() : nullptr;
    plan = {};
    if (!hand) return false;
    float gravityY = -9.81f;
    if (Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current()) gravityY = physics->Gravity().y;

    // For the head, then the torso: every angle of the range whose solved force a drag can give
    // and whose line passes clear of everything else. Failing that, a line that is blocked;
    // failing that, the angle that comes nearest, thrown at the nearest force there is.
    std::vector<Plan> clear, blocked;
    Plan nearest;
    float nearestGap = -1;
    for (bool head : {true, false}) {
        for (float a = player->MinEulerAngle; a <= player->MaxEulerAngle + 1e-3f; a += ANGLE_STEP) {
            player->SetUpperBodyAngle(a);
            const Engine::Transform& t = hand->GetTransform();
            const Engine::Vec2 start = t.Position(), direction = Engine::RotateDegrees({1, 0}, t.Rotation());
            TrajectorySolution s;
            float lead = RELEASE_DELAY;
            for (int i = 0; i < 3; ++i) {
                s = SolveTrajectoryForce(start, direction, AimPoint(enemy, head, lead), gravityY);
                if (s.Force <= 0) break;
                lead = RELEASE_DELAY + s.FlightTime;
            }
            if (s.Force <= 0) continue;
            if (s.Force >= MIN_FORCE && s.Force <= MAX_FORCE) {
                (PathClear(start, direction, s, enemy, gravityY) ? clear : blocked)
                    .push_back({a, s.Force, true});
                continue;
            }
            const float gap = s.Force < MIN_FORCE ? MIN_FORCE - s.Force : s.Force - MAX_FORCE;
            if (nearestGap < 0 || gap < nearestGap) {
                nearestGap = gap;
                nearest = {a, std::clamp(s.Force, MIN_FORCE, MAX_FORCE), true};
            }
        }
        if (!clear.empty()) break;
    }
    const std::vector<Plan>& options = clear.empty() ? blocked : clear;
    if (!options.empty()) {
        plan = options[static_cast<size_t>(
            GameHelper::GetRandomInteger(0, static_cast<int>(options.size()), false))];
    } else {
        plan = nearest;
    }
    return !clear.empty();
}

bool PlayerSkilledController::ThrowAt(Role::EnemyRole& enemy) {
    Role::PlayerRole* player = _player.Get();
    if (!player) return false;
    // A player shoots at what it can hit: with no clear line to the one it fears most, the next
    // most dangerous one with a clear line; failing any, the blocked line after all.
    Plan plan;
    if (!PlanThrow(enemy, plan)) {
        Plan fallback = plan;
        for (Role::EnemyRole* other : RankTargets()) {
            if (other == &enemy) continue;
            if (PlanThrow(*other, plan)) {
                fallback = plan;
                break;
            }
        }
        plan = fallback;
    }
    if (!plan.Valid) return false;
    _angle = plan.Angle + Gaussian() * Settings.AimNoise;
    _force = std::clamp(plan.Force * (1 + Gaussian() * Settings.PowerNoise / 100), MIN_FORCE, MAX_FORCE);
    player->SetUpperBodyAngle(_angle);
    player->Attack(_force);
    ++_throws;
    return true;
}

} // namespace Valdrin::Control
