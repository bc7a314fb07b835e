// The heaviest fight: a level-99 arena held at four enemies and a boss alive, ten dead
// rag-dolls on the ground and forty arrows in flight. One full game step (logic and physics at
// one 0.02 s step per frame) against the physics step alone of the same world.
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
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
#include "game/intrinsics/intrinsic_weapon.hpp"
#include "game/foundation/game_const.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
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

struct Fight {
    std::unique_ptr<Engine::SaveStore> Store;
    std::unique_ptr<Engine::World> World;
    std::unique_ptr<Engine::PhysicsWorld> Physics;
    Engine::Template Arrow = Content::ArrowTemplate(0);
    Role::BaseRole* Shooter = nullptr;
    int Flying = 0;
    // With fans: the player's splitting spear, always armed, thrown every half second high over
    // the field, so a fan of its shards is always in flight.
    bool Fans = false;
    Engine::Template Splitter = Content::ThrownWeaponTemplate(static_cast<int>(Utilities::WeaponIntrinsicType::Split));
    int Steps = 0;

    explicit Fight(bool fans = false) : Fans(fans) {
        // The same draws in every run, so the two fights differ only by the fans.
        Engine::Random::Shared().Seed(1);
        static auto config = Data::ConfigLoader::LoadFile(std::string(VALDRIN_DATA_DIR) + "/config.json");
        if (!Data::Deserializer::IsLoaded()) Data::Deserializer::Deserialize(*config.Set);
        Store = Engine::SaveStore::OpenInMemory();
        Utilities::GameSaver::Use(Store.get());
        Utilities::GameSaver::SetInt(Utilities::GameKey::KEY_LEVEL, 99);
        World = std::make_unique<Engine::World>();
        Physics = std::make_unique<Engine::PhysicsWorld>();
        World->SetFixedStepper(Physics.get());
        Content::RegisterScenes(*World, &*config.Set, {.PracticeRange = true});
        World->LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
        Role::Player::Role()->IsInvulnerable = true;
        for (int i = 0; i < 4; ++i) {
            auto* e = World->Instantiate(Content::ArcherTemplate(), {6.0f + 5 * i, -10.0f + 6 * (i % 2)})
                          ->GetComponent<Role::EnemyRole>();
            e->IsInvulnerable = true;
            Shooter = e;
        }
        World->Instantiate(Content::BossTemplate(0), {26, -4})->GetComponent<Role::EnemyRole>()->IsInvulnerable = true;
        for (int i = 0; i < 10; ++i) {
            auto* e = World->Instantiate(Content::CasterTemplate(), {-14.0f + 2.4f * i, -10})->GetComponent<Role::EnemyRole>();
            Step();
            e->TakeDamage(nullptr, 100000, 1);
            // Kept lying there: the body is not cleared after its usual six seconds.
            e->StopAllRoutines();
        }
        for (int i = 0; i < 120; ++i) Step();
    }
    ~Fight() {
        World.reset();
        Physics.reset();
        Utilities::GameSaver::Use(nullptr);
    }
    // Keeps forty arrows in the air, high above the fighters, crossing the field.
    void TopUp() {
        auto& pool = Engine::PoolManager::Current()->Get(Utilities::GameConst::WEAPON_POOL);
        while (pool.SpawnedCount() < 40 + 12) {
            Engine::SceneObject* o = pool.Spawn(Arrow, {30, 14.0f - static_cast<float>(Flying % 8)}, 0);
            auto* w = o->GetComponent<Weapon::BaseWeapon>();
            w->SetOwner(Shooter);
            w->SetForce(60);
            ++Flying;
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
        TopUp();
        World->Frame(STEP);
    }
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

} // namespace

static void BM_HeavyFightGameStep(benchmark::State& state) {
    Fight fight(state.range(0) != 0);
    for (int i = 0; i < 300; ++i) fight.Step();
    std::vector<double> times;
    times.reserve(100000);
    const uint64_t before = BenchAlloc::Count.load();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        fight.Step();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    const double steps = static_cast<double>(times.size());
    state.counters["allocs_per_step"] = static_cast<double>(BenchAlloc::Count.load() - before) / steps;
    state.counters["median_us"] = Percentile(times, 0.5);
    state.counters["p99_us"] = Percentile(times, 0.99);
    state.counters["steps_per_s"] = 1e6 / Percentile(times, 0.5);
}
// Argument 1: the same fight with split fans in flight as well.
BENCHMARK(BM_HeavyFightGameStep)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

static void BM_HeavyFightPhysicsStepOnly(benchmark::State& state) {
    Fight fight;
    for (int i = 0; i < 300; ++i) fight.Step();
    for (auto _ : state) {
        fight.TopUp();
        fight.Physics->Step(STEP);
    }
}
BENCHMARK(BM_HeavyFightPhysicsStepOnly)->Iterations(3000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
