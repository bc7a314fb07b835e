// 200 spears thrown at the practice target in the real arena scene, headless: time per frame,
// and heap allocations per frame once the pools have warmed up.
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/storage/save_store.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/scenes.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/config_loader.hpp"
#include "game/progression/deserializer.hpp"

#include "bench/alloc_counter.hpp"

#include <benchmark/benchmark.h>

using namespace Valdrin;

static void BM_ThrowsAtTheDummy(benchmark::State& state) {
    auto config = Data::ConfigLoader::LoadFile(std::string(VALDRIN_DATA_DIR) + "/config.json");
    // The deserialized tables outlast one call of this function, so a repeated run finds them
    // loaded and skips the work.
    if (!Data::Deserializer::IsLoaded()) Data::Deserializer::Deserialize(*config.Set);
    auto store = Engine::SaveStore::OpenInMemory();
    Utilities::GameSaver::Use(store.get());
    {
        // The inner block ends the physics and the world before the saver lets go of the store, so
        // their teardown still has it in use.
        Engine::World world;
        Engine::PhysicsWorld physics;
        world.SetFixedStepper(&physics);
        Content::RegisterScenes(world, &*config.Set);
        world.LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
        // Runs 1.5 s of play (90 / 60) first; the target and the player looked up next must exist
        // by then.
        for (int i = 0; i < 90; ++i) world.Frame(1.0f / 60);
        Role::BaseRole* dummy = world.FindWithTag(Utilities::GameConst::ENEMY_TAG)->GetComponent<Role::BaseRole>();
        // Warm-up and measurement throw 200 spears each at this one target, which has to last
        // through all 400.
        dummy->IsInvulnerable = true;
        Role::BaseRole* player = Role::Player::Role();
        auto& pool = Engine::PoolManager::Current()->Get(Utilities::GameConst::WEAPON_POOL);
        const auto& spear = Content::PlayerProjectiles()->Projectiles[0].Prefab;
        // Read once, so throws keep starting from the same point even if the target moves.
        Engine::Vec2 torso = dummy->GetTransform().FindDeep("Torso")->Position();

        int frame = 0;
        auto step = [&] {
            // One throw every 6 frames: 200 throws in 20 s of play.
            if (frame % 6 == 0) {
                Engine::SceneObject* s = pool.Spawn(spear, torso + Engine::Vec2{-5, 0.05f}, 0);
                auto* w = s->GetComponent<Weapon::BaseWeapon>();
                // Set on each spawn and before the frame runs, since a pooled spear may come back
                // from an earlier throw.
                w->SetOwner(player);
                w->SetForce(900);
            }
            world.Frame(1.0f / 60);
            ++frame;
        };
        // Warm-up: the first 200 throws grow the pools to their peak.
        for (int i = 0; i < 1200; ++i) step();
        // Counted from here, so scene load and pool growth stay out. Warm-up ends at frame 1200, a
        // multiple of 6, so the first measured step throws.
        long long before = BenchAlloc::Count.load();
        long long frames = 0;
        for (auto _ : state) {
            step();
            ++frames;
        }
        state.counters["allocs_per_frame"] = static_cast<double>(BenchAlloc::Count.load() - before) / static_cast<double>(frames);
        // A snapshot after the last frame, not an average.
        state.counters["spears_out"] = pool.SpawnedCount();
    }
    Utilities::GameSaver::Use(nullptr);
}
// The fixed 1200 iterations repeat the warm-up's load, 200 throws; the time reported is for one
// frame.
BENCHMARK(BM_ThrowsAtTheDummy)->Iterations(1200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
