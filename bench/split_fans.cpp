// Splitting spears in the real arena scene, headless: a spear thrown high over the field every
// 25 frames, always armed, so a fan of shards is always in flight. Time per frame and heap
// allocations per frame once the pools have warmed up; argument 0 throws the plain spear the
// same way, the baseline of the same work without the split.
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/storage/save_store.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/scenes.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/intrinsics/intrinsic_weapon.hpp"
#include "game/progression/config_loader.hpp"
#include "game/progression/deserializer.hpp"

#include "bench/alloc_counter.hpp"

#include <benchmark/benchmark.h>

using namespace Valdrin;

static void BM_SplitFansInFlight(benchmark::State& state) {
    const bool split = state.range(0) != 0;
    auto config = Data::ConfigLoader::LoadFile(std::string(VALDRIN_DATA_DIR) + "/config.json");
    if (!Data::Deserializer::IsLoaded()) Data::Deserializer::Deserialize(*config.Set);
    auto store = Engine::SaveStore::OpenInMemory();
    Utilities::GameSaver::Use(store.get());
    Engine::Random::SeedRun(1);
    {
        Engine::World world;
        Engine::PhysicsWorld physics;
        world.SetFixedStepper(&physics);
        Content::RegisterScenes(world, &*config.Set, {.PracticeRange = true});
        world.LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
        for (int i = 0; i < 90; ++i) world.Frame(1.0f / 60);
        Role::PlayerRole* player = Role::Player::Role();
        auto& pool = Engine::PoolManager::Current()->Get(Utilities::GameConst::WEAPON_POOL);
        const Engine::Template source =
            Content::ThrownWeaponTemplate(split ? static_cast<int>(Utilities::WeaponIntrinsicType::Split) : 0);

        int frame = 0;
        auto step = [&] {
            if (frame % 25 == 0) {
                Engine::SceneObject* s = pool.Spawn(source, {-22, 8}, 70);
                auto* armed = s->GetComponent<Weapon::IntrinsicWeapon>();
                if (armed && armed->Chance() != 100) {
                    // The chance is read when the object is made: set, then thrown again armed.
                    armed->SetChance(100);
                    pool.Despawn(s);
                    s = pool.Spawn(source, {-22, 8}, 70);
                }
                auto* w = s->GetComponent<Weapon::BaseWeapon>();
                w->SetOwner(player);
                w->SetForce(500);
            }
            world.Frame(1.0f / 60);
            ++frame;
        };
        // Warm-up: the pools grow to their peak.
        for (int i = 0; i < 1500; ++i) step();
        const uint64_t before = BenchAlloc::Count.load();
        long long frames = 0;
        for (auto _ : state) {
            step();
            ++frames;
        }
        state.counters["allocs_per_frame"] =
            static_cast<double>(BenchAlloc::Count.load() - before) / static_cast<double>(frames);
        state.counters["weapons_out"] = pool.SpawnedCount();
    }
    Utilities::GameSaver::Use(nullptr);
}
BENCHMARK(BM_SplitFansInFlight)->Arg(0)->Arg(1)->Iterations(1500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
