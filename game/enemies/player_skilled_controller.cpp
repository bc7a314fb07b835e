#include "game/enemies/player_skilled_controller.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/player_role.hpp"
#include "game/combat/trajectory.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_names.hpp"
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

// How far ahead of the hand's hold the spear's striking part reaches, m: the middle and the tip
// of its head.
constexpr float SPEAR_HEAD_MIDDLE = 1.05f;
constexpr float SPEAR_TIP = 1.55f;

} // namespace

PlayerSkilledController::Verdict PlayerSkilledController::Judge(const Engine::Collider& c,
                                                                const Role::EnemyRole& target) const {
    const Engine::SceneObject& o = c.Object();
    if (o.CompareTag(Utilities::GameConst::ENVIRONMENT_TAG)) return Verdict::Blocked;
    auto* role = o.GetComponentInParent<Role::BaseRole>();
    if (role == &target) return Verdict::Target;
    if (role && role != _player.Get() && role->IsAlive()) return Verdict::Blocked;
    return Verdict::Nothing;
}

bool PlayerSkilledController::PathClear(Engine::Vec2 start, Engine::Vec2 direction, const TrajectorySolution& s,
                                        Role::EnemyRole& target, float gravityY) {
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
    if (!physics || s.Force <= 0) return true;
    const Engine::Vec2 d = direction.Normalized();
    const Engine::Vec2 step = d * (s.Force * TRAJECTORY_STEP_PER_FORCE);
    const Engine::Vec2 fall{0, gravityY * TRAJECTORY_FALL_PER_GRAVITY};
    // Point k of the dotted line, `reach` ahead along the flight there.
    const auto headAt = [&](float k, float reach) {
        const Engine::Vec2 heading = (step + fall * (2 * k)).Normalized();
        return start + step * k + fall * (k * k) + heading * reach;
    };
    // The spear strikes with its head, some way ahead of where it is held: whatever the head
    // meets first on its way decides the throw. Its path is followed from the head's middle as
    // it leaves the hand along the tip's, one ray from each point of the dotted line to the
    // next, to one point past the aim.
    Engine::Vec2 from = headAt(0, SPEAR_HEAD_MIDDLE);
    _found.clear();
    physics->OverlapPoint(from, _found);
    bool blocked = false;
    for (const Engine::Collider* c : _found) {
        const Verdict v = Judge(*c, target);
        if (v == Verdict::Target) return true;
        blocked = blocked || v == Verdict::Blocked;
    }
    if (blocked) return false;
    const float end = s.FlightTime / TRAJECTORY_POINT_TIME + 1;
    for (float k = 0; k < end;) {
        k = std::min(k + 1, end);
        const Engine::Vec2 to = headAt(k, SPEAR_TIP);
        _hits.clear();
        physics->RayCast(from, to, _hits);
        for (const Engine::RayHit& hit : _hits)
            if (const Verdict v = Judge(*hit.Hit, target); v != Verdict::Nothing) return v == Verdict::Target;
        from = to;
    }
    return true;
}

void PlayerSkilledController::OnCreate() {
    _player = GetComponent<Role::PlayerRole>();
    // A throw's plan looks along a flight many times: room enough that it never has to grow.
    _found.reserve(16);
    _hits.reserve(32);
    _tagged.reserve(32);
    _ranked.reserve(16);
    _rankedOut.reserve(16);
    // Two aims (head, torso) over the throw range a degree apart.
    _clearPlans.reserve(256);
    _blockedPlans.reserve(256);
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

const std::vector<Role::EnemyRole*>& PlayerSkilledController::RankTargets() {
    _tagged.clear();
    GetWorld().FindAllWithTag(Utilities::GameConst::ENEMY_TAG, _tagged);
    const float playerX = GetTransform().Position().x;
    const double now = GetWorld().GetClock().GameTime();
    _ranked.clear();
    for (Engine::SceneObject* o : _tagged) {
        auto* e = o->GetComponent<Role::EnemyRole>();
        if (!e || !e->IsAlive() || !InView(TorsoOf(*e))) continue;
        _ranked.push_back({Danger(*e, playerX, now - FirstSeen(*e)), e});
    }
    // Ties keep the scene's order, so the same fight ranks the same way. An insertion sort:
    // stable without the buffer std::stable_sort takes, and a wave is a handful.
    for (size_t k = 1; k < _ranked.size(); ++k) {
        const Ranked r = _ranked[k];
        size_t j = k;
        for (; j > 0 && _ranked[j - 1].Danger < r.Danger; --j) _ranked[j] = _ranked[j - 1];
        _ranked[j] = r;
    }
    _rankedOut.clear();
    for (const Ranked& r : _ranked)
        _rankedOut.push_back(r.Enemy);
    return _rankedOut;
}

Role::EnemyRole* PlayerSkilledController::PickTarget() {
    const std::vector<Role::EnemyRole*>& ranked = RankTargets();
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
    std::vector<Plan>& clear = _clearPlans;
    std::vector<Plan>& blocked = _blockedPlans;
    clear.clear();
    blocked.clear();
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
