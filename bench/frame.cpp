// One frame of the world with nothing in it, and of the placeholder arena scene.
#include "engine/core/world.hpp"
#include "engine/storage/save_store.hpp"
#include "game/content/scenes.hpp"
#include "game/foundation/game_saver.hpp"

#include <benchmark/benchmark.h>

static void BM_EmptySceneFrame(benchmark::State& state) {
    Engine::World world;
    world.RegisterScene("Empty", [](Engine::World&) {});
    world.LoadScene("Empty");
    for (auto _ : state) world.Frame(1.0f / 60);
}
BENCHMARK(BM_EmptySceneFrame);

static void BM_ArenaSceneFrame(benchmark::State& state) {
    auto store = Engine::SaveStore::OpenInMemory();
    Valdrin::Utilities::GameSaver::Use(store.get());
    {
        Engine::World world;
        Valdrin::Content::RegisterScenes(world, nullptr);
        world.LoadScene("Gameplay");
        for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60);
        for (auto _ : state) world.Frame(1.0f / 60);
    }
    Valdrin::Utilities::GameSaver::Use(nullptr);
}
BENCHMARK(BM_ArenaSceneFrame);

BENCHMARK_MAIN();
