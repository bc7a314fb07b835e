// The heaviest fight: a level-99 arena with every enemy kind at work - an archer, a caster, a
// bomber and a wizard alive with a swordman boss (animated, aiming, shooting, casting,
// flickering, walking in and slashing), ten dead rag-dolls of all five kinds on the ground and
// projectiles in flight (the first argument, 40 by default): arrows, spears, bombs and fireballs,
// topped up before each step in turn as they stick, burst or fall; a second argument of 1 adds
// fans of split shards (below). Each step is one whole game frame (logic, physics at one 0.02 s
// step, the frame's callbacks); its baseline is Box2D's own b2World::Step, timed inside that same
// frame on the same world by the physics world itself. The scene is the game's own Gameplay
// scene, its pools prewarmed at load as assets/data/pools.json says; the warm-up steps come
// before anything is counted.
//
// Counters: ratio_to_box2d (sum of frame times / sum of Box2D step times), ratio_median (the
// median of the per-frame ratio), dead_cost_ratio (median frame time of this fight over that of
// the same fight without its ten dead, measured first in the same run), allocs_per_step (heap
// allocations per frame, projectile launches included), steps_per_s (frames per second of frame
// time), p99_over_median (of frame times), in_flight (projectiles flying after the frame,
// median), box2d_median_us, median_us, p99_us, draw_median_us (building the frame's draw list
// for a 1280x720 window of SDL's offscreen driver, every twentieth frame: the draw calls, queued
// as for a GPU, not drawing them), budget_share
// (median frame and draw over a 16.7 ms frame), and in_flight_arrows, _spears, _bombs,
// _fireballs (each kind's median).
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/canvas.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/storage/save_store.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/enemy_templates.hpp"
#include "game/content/projectile_templates.hpp"
#include "game/content/scenes.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/combat/factory.hpp"
#include "game/enemies/arrow.hpp"
#include "game/enemies/bomb.hpp"
#include "game/enemies/fireball.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/intrinsics/intrinsic_weapon.hpp"
#include "game/progression/config_loader.hpp"
#include "game/progression/deserializer.hpp"

#include "bench/alloc_counter.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Valdrin;

namespace {

constexpr float STEP = 0.02f;
constexpr int STEPS = 20000;
// The same fight without its dead, for dead_cost_ratio: long enough for a steady median.
constexpr int STEPS_WITHOUT_DEAD = 4000;
constexpr int WARM_UP_STEPS = 600;
constexpr int DEAD = 10;
constexpr double FRAME_BUDGET_US = 1e6 / 60;
constexpr size_t DRAW_EVERY = 20;

enum Kind { ARROW, SPEAR, BOMB, FIREBALL, KINDS };

struct Fight {
    std::unique_ptr<Engine::SaveStore> Store;
    std::unique_ptr<Engine::World> World;
    std::unique_ptr<Engine::PhysicsWorld> Physics;
    // One of each kind's projectiles, launched in turn from high on the right across the field.
    Engine::Template Spear = Content::ThrownWeaponTemplate(Content::CASTER_SPEARS[0], false);
    Engine::SceneObject* Launcher = nullptr;
    Role::BaseRole* Shooter[KINDS] = {};
    std::vector<Role::EnemyRole*> Alive;
    std::vector<Weapon::BaseWeapon*> Weapons;
    int Launched = 0;
    int InFlightGoal = 40;
    // With fans: the player's splitting spear, always armed, thrown every half second high over
    // the field, so a fan of its shards is always in flight besides the rest.
    bool Fans = false;
    Engine::Template Splitter =
        Content::ThrownWeaponTemplate(static_cast<int>(Utilities::WeaponIntrinsicType::Split));
    int Steps = 0;

    Fight(int inFlight, bool fans, int deadCount) : InFlightGoal(inFlight), Fans(fans) {
        // The same draws in every run, so the two fights differ only by the fans.
        Engine::Random::SeedRun(1);
        static auto config = Data::ConfigLoader::LoadFile(std::string(VALDRIN_DATA_DIR) + "/config.json");
        if (!Data::Deserializer::IsLoaded()) Data::Deserializer::Deserialize(*config.Set);
        Store = Engine::SaveStore::OpenInMemory();
        Utilities::GameSaver::Use(Store.get());
        Utilities::GameSaver::SetInt(Utilities::GameKey::KEY_LEVEL, 99);
        World = std::make_unique<Engine::World>();
        Physics = std::make_unique<Engine::PhysicsWorld>();
        Physics->TimeBox2D(true);
        World->SetFixedStepper(Physics.get());
        Content::RegisterScenes(*World, &*config.Set, {.PracticeRange = true});
        World->LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
        Role::Player::Role()->IsInvulnerable = true;
        Launcher = World->CreateObject("Launcher");
        // The practice target would only stand in the swordman's way.
        for (const auto& o : World->Objects())
            if (o->Name() == "PracticeRange" || o->CompareTag(Utilities::GameConst::ENEMY_TAG))
                World->Destroy(o.get());
        const Engine::Template* kinds[] = {&Content::ArcherTemplate(), &Content::CasterTemplate(),
                                           &Content::BomberTemplate(), &Content::WizardTemplate()};
        for (int i = 0; i < 4; ++i) {
            Role::EnemyRole* e = Enemy(*kinds[i], {6.0f + 5 * i, -10.0f + 6 * (i % 2)});
            Shooter[i] = e;
        }
        // The swordman boss walks in from the right edge to the player and slashes.
        Enemy(Content::BossTemplate(2), {30, -10});
        const Engine::Template* dead[] = {kinds[0], kinds[1], kinds[2], kinds[3], &Content::SwordmanTemplate()};
        for (int i = 0; i < deadCount; ++i) {
            auto* e = World->Instantiate(*dead[i % 5], {-14.0f + 2.4f * i, -10})->GetComponent<Role::EnemyRole>();
            Step();
            e->TakeDamage(nullptr, 100000, 1);
            // Kept lying there: the body is not cleared after its usual six seconds.
            e->StopAllRoutines();
        }
        Weapons.reserve(1024);
        for (int i = 0; i < 120; ++i)
            Step();
    }
    ~Fight() {
        World.reset();
        Physics.reset();
        Utilities::GameSaver::Use(nullptr);
    }
    // Alive for good, and with no helmet or shield: one broken off lies in the field and keeps
    // every arrow that lands in it (stuck weapons only fade from fighters and the ground), so
    // over a long run the world would grow by every arrow that falls there.
    Role::EnemyRole* Enemy(const Engine::Template& t, Engine::Vec2 at) {
        auto* e = World->Instantiate(t, at)->GetComponent<Role::EnemyRole>();
        e->IsInvulnerable = true;
        e->ChanceToHelmet = 0;
        e->ChanceToShield = 0;
        Alive.push_back(e);
        return e;
    }
    struct Flying {
        int Kind[KINDS] = {};
        int All = 0;
    };
    // Projectiles flying now: launched, not stuck, not struck aside.
    Flying InFlight() {
        Weapons.clear();
        for (const auto& o : World->Objects())
            if (o->ActiveInHierarchy())
                if (auto* w = o->GetComponent<Weapon::BaseWeapon>(); w && w->IsLive()) Weapons.push_back(w);
        Flying flying;
        for (Weapon::BaseWeapon* w : Weapons)
            if (!w->Hit() && w->Body && w->Body->Simulated() &&
                w->Body->Type() == Engine::BodyType::Dynamic) {
                ++flying.All;
                if (dynamic_cast<Weapon::ArrowWeapon*>(w))
                    ++flying.Kind[ARROW];
                else if (dynamic_cast<Weapon::BombWeapon*>(w))
                    ++flying.Kind[BOMB];
                else if (dynamic_cast<Weapon::FireballWeapon*>(w))
                    ++flying.Kind[FIREBALL];
                else
                    ++flying.Kind[SPEAR];
            }
        return flying;
    }
    // Projectiles high above the fighters, crossing the field from the right, one kind after
    // another, to keep the goal's number in the air.
    void Launch(int count) {
        auto& factory = Manager::Factory::Instance();
        auto& pool = Engine::PoolManager::Current()->Get(Utilities::GameConst::WEAPON_POOL);
        for (int i = 0; i < count; ++i) {
            const Engine::Vec2 at{30, 14.0f - static_cast<float>(Launched % 8)};
            Launcher->GetTransform().SetPosition(at);
            const int kind = Launched % KINDS;
            Engine::SceneObject* o = nullptr;
            switch (kind) {
            case ARROW: o = factory.CreateArrow(0, Launcher->GetTransform(), 60, Shooter[kind]); break;
            case SPEAR:
                o = pool.Spawn(Spear, at, 0);
                o->GetComponent<Weapon::BaseWeapon>()->SetOwner(Shooter[kind]);
                o->GetComponent<Weapon::BaseWeapon>()->SetForce(60 * Content::SPEAR_MASS / Content::ARROW_MASS);
                break;
            case BOMB:
                o = factory.CreateBomb(0, Launcher->GetTransform(), 60 * Content::BOMB_MASS / Content::ARROW_MASS,
                                       Shooter[kind]);
                break;
            default: o = factory.CreateFireball(0, Launcher->GetTransform(), 60, Shooter[kind]); break;
            }
            (void)o;
            ++Launched;
        }
        if (Fans && Steps % 25 == 0) {
            Engine::SceneObject* o = pool.Spawn(Splitter, {-26, 12}, 75);
            auto* w = o->GetComponent<Weapon::IntrinsicWeapon>();
            if (w->Chance() != 100) {
                // The chance is read when the object is made: set, then thrown again armed.
                w->SetChance(100);
                pool.Despawn(o);
                o = pool.Spawn(Splitter, {-26, 12}, 75);
                w = o->GetComponent<Weapon::IntrinsicWeapon>();
            }
            w->SetOwner(Role::Player::Role());
            w->SetForce(500);
        }
        ++Steps;
    }
    void Step() {
        Launch(std::max(0, InFlightGoal - InFlight().All));
        World->Frame(STEP);
    }
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}


// The median frame time of the fight without its dead, after the same warm-up.
double MedianWithoutDead(int inFlight, bool fans) {
    Fight fight(inFlight, fans, 0);
    for (int i = 0; i < WARM_UP_STEPS; ++i)
        fight.Step();
    std::vector<double> frame;
    frame.reserve(STEPS_WITHOUT_DEAD);
    for (int i = 0; i < STEPS_WITHOUT_DEAD; ++i) {
        const int missing = std::max(0, fight.InFlightGoal - fight.InFlight().All);
        const auto t0 = std::chrono::steady_clock::now();
        fight.Launch(missing);
        fight.World->Frame(STEP);
        frame.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    return Percentile(frame, 0.5);
}

// A window of SDL's offscreen video driver with a software renderer that batches: the draw calls
// of a frame queue up as they would for a phone's GPU and are only drawn at the present.
struct DrawTarget {
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    std::unique_ptr<Engine::Canvas> Canvas;

    DrawTarget() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        Window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
        if (Window) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
        if (Renderer) Canvas = std::make_unique<Engine::Canvas>(Renderer);
    }
    ~DrawTarget() {
        Canvas.reset();
        if (Renderer) SDL_DestroyRenderer(Renderer);
        if (Window) SDL_DestroyWindow(Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // What the host draws after a frame: the draw calls alone are timed, not showing them.
    double DrawMicros(Engine::World& world) {
        const auto t0 = std::chrono::steady_clock::now();
        Canvas->Clear({0, 0, 0});
        if (Engine::Camera* cam = Engine::Camera::Main()) Engine::DrawWorld(world, *Canvas, *cam, 1);
        const auto t1 = std::chrono::steady_clock::now();
        SDL_RenderPresent(Renderer);
        return std::chrono::duration<double, std::micro>(t1 - t0).count();
    }
};

} // namespace

static void BM_HeavyFight(benchmark::State& state) {
    const int inFlight = static_cast<int>(state.range(0));
    const bool fans = state.range(1) != 0;
    const double withoutDead = MedianWithoutDead(inFlight, fans);
    Fight fight(inFlight, fans, DEAD);
    DrawTarget target;
    for (int i = 0; i < WARM_UP_STEPS; ++i)
        fight.Step();
    std::vector<double> frame;
    std::vector<double> box2d;
    std::vector<double> ratio;
    std::vector<double> draw;
    std::vector<double> flying[KINDS + 1];
    frame.reserve(STEPS);
    box2d.reserve(STEPS);
    ratio.reserve(STEPS);
    draw.reserve(STEPS);
    for (auto& f : flying)
        f.reserve(STEPS);
    uint64_t allocs = 0;
    bool alive = true;
    for (auto _ : state) {
        const int missing = std::max(0, inFlight - fight.InFlight().All);
        const uint64_t allocsBefore = BenchAlloc::Count.load();
        const double box2dBefore = fight.Physics->Box2DSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        fight.Launch(missing);
        fight.World->Frame(STEP);
        const auto t1 = std::chrono::steady_clock::now();
        allocs += BenchAlloc::Count.load() - allocsBefore;
        const double f = std::chrono::duration<double, std::micro>(t1 - t0).count();
        const double b = (fight.Physics->Box2DSeconds() - box2dBefore) * 1e6;
        frame.push_back(f);
        state.SetIterationTime(f * 1e-6);
        box2d.push_back(b);
        if (b > 0) ratio.push_back(f / b);
        // Drawn now and then: the software renderer takes far longer to show a picture than a
        // frame takes, and only the draw calls are timed.
        if (target.Canvas && frame.size() % DRAW_EVERY == 0) draw.push_back(target.DrawMicros(*fight.World));
        const Fight::Flying now = fight.InFlight();
        for (int k = 0; k < KINDS; ++k)
            flying[k].push_back(now.Kind[k]);
        flying[KINDS].push_back(now.All);
        for (Role::EnemyRole* e : fight.Alive)
            alive = alive && e->IsAlive();
    }
    if (!alive) state.SkipWithError("an enemy died: the fight is no longer the heaviest");
    double frameSum = 0;
    double box2dSum = 0;
    for (double f : frame)
        frameSum += f;
    for (double b : box2d)
        box2dSum += b;
    const double steps = static_cast<double>(frame.size());
    const double median = Percentile(frame, 0.5);
    const double drawMedian = draw.empty() ? 0 : Percentile(draw, 0.5);
    state.counters["ratio_to_box2d"] = frameSum / box2dSum;
    state.counters["ratio_median"] = ratio.empty() ? 0 : Percentile(ratio, 0.5);
    state.counters["dead_cost_ratio"] = median / withoutDead;
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / steps;
    state.counters["steps_per_s"] = steps / (frameSum * 1e-6);
    state.counters["p99_over_median"] = Percentile(frame, 0.99) / median;
    state.counters["in_flight"] = Percentile(flying[KINDS], 0.5);
    state.counters["in_flight_arrows"] = Percentile(flying[ARROW], 0.5);
    state.counters["in_flight_spears"] = Percentile(flying[SPEAR], 0.5);
    state.counters["in_flight_bombs"] = Percentile(flying[BOMB], 0.5);
    state.counters["in_flight_fireballs"] = Percentile(flying[FIREBALL], 0.5);
    state.counters["box2d_median_us"] = Percentile(box2d, 0.5);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = Percentile(frame, 0.99);
    state.counters["draw_median_us"] = drawMedian;
    state.counters["budget_share"] = (median + drawMedian) / FRAME_BUDGET_US;
}
// Arguments: projectiles in flight, and 1 for the same fight with split fans in flight as well.
BENCHMARK(BM_HeavyFight)
    ->ArgsProduct({{10, 40, 100, 200, 400}, {0}})
    ->Args({40, 1})
    ->Iterations(STEPS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
