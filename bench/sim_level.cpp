// One whole `valdrin sim --level 1 --bot` level in this process: heap allocations per frame
// over the level, from its first frame (enemy waves, the boss, coins and effects included) to
// its end. The scene load before the first frame is not counted, nor the data files the program
// reads at start. Beside it, the same from the second frame on: the player takes up its weapon
// at the end of the first (its thrown weapons are prewarmed then), so from there a fight that
// allocates nothing shows zero.
#include "app/sim.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/storage/save_store.hpp"
#include "game/content/scenes.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/config_loader.hpp"
#include "game/progression/offer_sheet.hpp"

#include "bench/alloc_counter.hpp"

#include <benchmark/benchmark.h>

using namespace Valdrin;

static void BM_SimLevel(benchmark::State& state) {
    auto config = Data::ConfigLoader::LoadFile(std::string(VALDRIN_DATA_DIR) + "/config.json");
    App::Options options;
    options.RunMode = App::Mode::Sim;
    options.Level = 1;
    options.Levels = 1;
    options.Bot = true;
    double allocs = 0;
    double afterFirst = 0;
    double frames = 0;
    for (auto _ : state) {
        Engine::Random::SeedRun(1);
        auto store = Engine::SaveStore::OpenInMemory();
        Utilities::GameSaver::Use(store.get());
        {
            Engine::World world;
            Engine::PhysicsWorld physics;
            world.SetFixedStepper(&physics);
            Content::RegisterScenes(world, &*config.Set, {.BotPlayer = true});
            Utilities::GameSaver::SetInt(Utilities::GameKey::KEY_LEVEL, *options.Level);
            world.LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
            // Read at start by the program, not in the middle of its level (it needs the tables).
            Data::Offers();
            const uint64_t before = BenchAlloc::Count.load();
            const uint64_t firstFrame = world.GetClock().FrameCount();
            // The level's first frame, at the frame time RunSim plays the rest with.
            world.Frame(1.0f / 60);
            const uint64_t second = BenchAlloc::Count.load();
            App::RunSim(world, options);
            allocs += static_cast<double>(BenchAlloc::Count.load() - before);
            afterFirst += static_cast<double>(BenchAlloc::Count.load() - second);
            frames += static_cast<double>(world.GetClock().FrameCount() - firstFrame);
        }
        Utilities::GameSaver::Use(nullptr);
    }
    state.counters["allocs_per_frame"] = allocs / frames;
    state.counters["allocs_per_frame_after_first"] =
        afterFirst / (frames - static_cast<double>(state.iterations()));
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SimLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
