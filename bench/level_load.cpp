// What a fight's level load costs with its pools prewarmed from assets/data/pools.json
// (argument 1) and without, the pools making their instances as the fight goes (argument 0):
// the Gameplay scene of level 12 built into a fresh world, timed from the load call to the
// scene being ready. Counters: heap_kb (heap in use after the load less before it, from
// mallinfo2), allocs (heap allocations of the load), objects (scene objects after it) and
// prewarmed (pooled instances waiting after it).
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/storage/save_store.hpp"
#include "game/content/pool_prewarm.hpp"
#include "game/content/scenes.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/config_loader.hpp"
#include "game/progression/deserializer.hpp"

#include "bench/alloc_counter.hpp"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

using namespace Valdrin;

static void BM_LevelLoad(benchmark::State& state) {
    static auto config = Data::ConfigLoader::LoadFile(std::string(VALDRIN_DATA_DIR) + "/config.json");
    if (!Data::Deserializer::IsLoaded()) Data::Deserializer::Deserialize(*config.Set);
    const Content::PoolPrewarmSheet cold;
    const Content::PoolPrewarmSheet& sheet = state.range(0) != 0 ? Content::PoolPrewarm() : cold;
    Content::UsePoolPrewarm(&sheet);
    double heap = 0, allocs = 0, objects = 0, prewarmed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Random::SeedRun(1);
        auto store = Engine::SaveStore::OpenInMemory();
        Utilities::GameSaver::Use(store.get());
        Utilities::GameSaver::SetInt(Utilities::GameKey::KEY_LEVEL, 12);
        auto world = std::make_unique<Engine::World>();
        auto physics = std::make_unique<Engine::PhysicsWorld>();
        world->SetFixedStepper(physics.get());
        Content::RegisterScenes(*world, &*config.Set);
        const size_t heapBefore = mallinfo2().uordblks;
        const uint64_t allocsBefore = BenchAlloc::Count.load();
        state.ResumeTiming();
        world->LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
        state.PauseTiming();
        heap += static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heapBefore);
        allocs += static_cast<double>(BenchAlloc::Count.load() - allocsBefore);
        objects += static_cast<double>(world->Objects().size());
        if (Engine::PoolManager* pools = Engine::PoolManager::Current())
            for (const auto& e : Content::PoolPrewarm().Entries)
                if (const Engine::Pool* pool = pools->Find(e.Pool))
                    prewarmed += pool->WaitingCount(e.Template);
        world.reset();
        physics.reset();
        Utilities::GameSaver::Use(nullptr);
        state.ResumeTiming();
    }
    Content::UsePoolPrewarm(nullptr);
    const double n = static_cast<double>(state.iterations());
    state.counters["heap_kb"] = heap / n / 1024;
    state.counters["allocs"] = allocs / n;
    state.counters["objects"] = objects / n;
    state.counters["prewarmed"] = prewarmed / n;
}
BENCHMARK(BM_LevelLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
