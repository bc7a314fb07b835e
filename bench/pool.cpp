/*
 * Measures what reusing objects through a pool costs in time and heap allocations, next to making
 * and destroying them. The spear benchmarks share one small template and go from a bare round trip
 * to one with reparenting, a volley, and a pair with a world frame in the loop; the last plays a
 * particle effect until it goes back by itself. The pooled ones make their first instances before
 * reading the allocation counter, so the loop shows the cost of reuse.
 */
#include "engine/core/world.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/render/particles.hpp"

#include "bench/alloc_counter.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Engine;

constexpr float DT = 1.0f / 60;

// Something a pooled weapon might carry: state reset on every use.
class Resettable : public Component {
public:
    int Uses = 0;

protected:
    // Stands in for the work a component does each time its object comes back into use.
    void OnEnabled() override { ++Uses; }
};

// One spear is three objects, a root with two components and two children, so each spawn and
// despawn deals with a small tree.
const Template SPEAR{"Spear", [](SceneObject& root) {
                         root.AddComponent<Resettable>();
                         root.AddComponent<Resettable>();
                         root.GetWorld().CreateObject("Tip", &root);
                         root.GetWorld().CreateObject("Trail", &root);
                     }};

ParticleBurstSettings Blood() {
    ParticleBurstSettings s;
    s.Count = 24;
    s.LifetimeMin = 0.3f;
    // The longest-lived particle lasts 0.5 s, which is 30 frames at DT.
    s.LifetimeMax = 0.5f;
    s.Gravity = 9.81f;
    s.Shape = ParticleShape::Streak;
    return s;
}
const Template BLOOD{"Blood", [](SceneObject& root) { root.AddComponent<ParticleBurst>(Blood()); }};

// Take the before count just ahead of the timed loop, since everything allocated after it is
// reported. The sum is divided by iterations, so a cycle is one pass of the loop body: in the
// volley, 32 spears out and back.
void ReportAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs_per_cycle"] = benchmark::Counter(
        static_cast<double>(BenchAlloc::Count.load() - before), benchmark::Counter::kAvgIterations);
}

// One spear out and back, at the scene's root.
void BM_SpawnDespawn(benchmark::State& state) {
    World world;
    Pool& pool = PoolManager::Create(world).Get("WeaponPool");
    pool.Prewarm(SPEAR, 1);
    // One round trip before counting, so whatever only a first use allocates is already paid.
    pool.Despawn(pool.Spawn(SPEAR, {1, 2}, 30));
    const uint64_t before = BenchAlloc::Count.load();
    float angle = 0;
    for (auto _ : state) {
        SceneObject* o = pool.Spawn(SPEAR, {1, 2}, angle += 1);
        benchmark::DoNotOptimize(o);
        pool.Despawn(o);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_SpawnDespawn);

// The path of a spear that sticks: spawned, parented under a limb, returned.
void BM_SpawnStickDespawn(benchmark::State& state) {
    World world;
    Pool& pool = PoolManager::Create(world).Get("WeaponPool");
    SceneObject* enemy = world.CreateObject("Enemy");
    SceneObject* limb = world.CreateObject("Arm", enemy);
    pool.Despawn(pool.Spawn(SPEAR, {0, 0}, 0));
    // The warm-up also takes the stuck path once, so any first-time cost of parenting under the
    // limb falls outside the count.
    SceneObject* warm = pool.Spawn(SPEAR, {0, 0}, 0);
    warm->GetTransform().SetParent(&limb->GetTransform());
    pool.Despawn(warm);
    const uint64_t before = BenchAlloc::Count.load();
    for (auto _ : state) {
        SceneObject* o = pool.Spawn(SPEAR, {-4, 1}, 15);
        // The spear is handed back while still under the limb, so Despawn's handling of a parented
        // object is part of the cost.
        o->GetTransform().SetParent(&limb->GetTransform());
        pool.Despawn(o);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_SpawnStickDespawn);

// A volley: many out at once, then all back, so the waiting lists empty and refill.
void BM_SpawnDespawnVolley(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    World world;
    Pool& pool = PoolManager::Create(world).Get("WeaponPool");
    pool.Prewarm(SPEAR, static_cast<int>(count));
    std::vector<SceneObject*> out;
    // Reserved up front, and clear() keeps the capacity, so this list adds no allocations to the
    // count.
    out.reserve(count);
    const uint64_t before = BenchAlloc::Count.load();
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i)
            out.push_back(pool.Spawn(SPEAR, {0, 0}, 0));
        for (SceneObject* o : out)
            pool.Despawn(o);
        out.clear();
    }
    ReportAllocations(state, before);
    // Counts single spears, not volleys: 1000 iterations at 32 report 32000 items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_SpawnDespawnVolley)->Arg(32);

// What the pool saves: the same spear made and destroyed each time (a frame frees it).
void BM_InstantiateDestroyUnpooled(benchmark::State& state) {
    World world;
    const uint64_t before = BenchAlloc::Count.load();
    for (auto _ : state) {
        // No warm-up here, as each pass is meant to pay for building the whole tree again.
        SceneObject* o = world.Instantiate(SPEAR, {1, 2}, 30);
        world.Destroy(o);
        world.Frame(DT);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_InstantiateDestroyUnpooled);

// The pooled counterpart with the same frame in the loop.
void BM_SpawnDespawnWithFrame(benchmark::State& state) {
    World world;
    Pool& pool = PoolManager::Create(world).Get("WeaponPool");
    pool.Despawn(pool.Spawn(SPEAR, {1, 2}, 30));
    world.Frame(DT);
    const uint64_t before = BenchAlloc::Count.load();
    for (auto _ : state) {
        pool.Despawn(pool.Spawn(SPEAR, {1, 2}, 30));
        world.Frame(DT);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_SpawnDespawnWithFrame);

// A whole blood effect: spawned, simulated frame by frame, back in its pool by itself.
void BM_ParticleEffectLife(benchmark::State& state) {
    World world;
    Pool& pool = PoolManager::Create(world).Get("EffectPool");
    auto life = [&] {
        SceneObject* o = pool.SpawnParticles(BLOOD, {0, 0}, 90);
        int frames = 0;
        // Nothing here calls Despawn: the loop ends only because the effect returns itself to the
        // pool once it is over.
        while (pool.IsSpawned(o)) {
            world.Frame(DT);
            ++frames;
        }
        return frames;
    };
    // The first life builds the instance, so it runs before the count and its frames are left out
    // of the average.
    life();
    const uint64_t before = BenchAlloc::Count.load();
    int frames = 0;
    for (auto _ : state)
        frames += life();
    ReportAllocations(state, before);
    state.counters["frames_per_life"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParticleEffectLife)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
