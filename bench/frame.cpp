// One frame of a world with nothing in it, and one of the fight scene with its physics.
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/storage/save_store.hpp"
#include "game/content/scenes.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/config_loader.hpp"
#include "game/progression/deserializer.hpp"

#include <benchmark/benchmark.h>

static void BM_EmptySceneFrame(benchmark::State& state) {
    Engine::World world;
    world.RegisterScene("Empty", [](Engine::World&) {});
    // The scene is loaded before the loop, so the figure is Frame alone.
    world.LoadScene("Empty");
    for (auto _ : state) world.Frame(1.0f / 60);
}
BENCHMARK(BM_EmptySceneFrame);

static void BM_ArenaSceneFrame(benchmark::State& state) {
    auto config = Valdrin::Data::ConfigLoader::LoadFile(std::string(VALDRIN_DATA_DIR) + "/config.json");
    // Loaded data outlives this function, which the library may call several times to settle on an
    // iteration count, hence the guard.
    if (!Valdrin::Data::Deserializer::IsLoaded()) Valdrin::Data::Deserializer::Deserialize(*config.Set);
    auto store = Engine::SaveStore::OpenInMemory();
    Valdrin::Utilities::GameSaver::Use(store.get());
    {
        // The inner block ends the world and physics while the in-memory store is still in use by
        // GameSaver; the store is detached only afterwards.
        Engine::World world;
        Engine::PhysicsWorld physics;
        world.SetFixedStepper(&physics);
        Valdrin::Content::RegisterScenes(world, &*config.Set);
        world.LoadScene("Gameplay");
        // Sixty frames of 1/60 s let one simulated second pass before timing, so start-up work
        // stays out of the figure.
        for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
        for (auto _ : state) world.Frame(1.0f / 60);
    }
    Valdrin::Utilities::GameSaver::Use(nullptr);
}
BENCHMARK(BM_ArenaSceneFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
