/*
 * Times the synthesis of the game's sounds: the whole library, the two music loops one by one, and
 * the sound effects as a group. Each benchmark calls the recipes directly and passes the results
 * to DoNotOptimize, so the compiler cannot drop work whose output goes unused. The BENCHMARK lines
 * register the functions, and the main at the end runs them.
 */
#include "game/feedback/music_recipes.hpp"
#include "game/feedback/sfx_recipes.hpp"
#include "game/feedback/sound_library.hpp"

#include <benchmark/benchmark.h>

using Valdrin::Manager::MusicRecipes;
using Valdrin::Manager::SfxRecipes;
using Valdrin::Manager::SoundLibrary;

// Everything the game synthesises at start-up, on one core.
static void BM_SoundLibraryBuild(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        auto library = SoundLibrary::Build();
        // Reset on each pass, so the counters describe one library and do not grow with the number
        // of iterations.
        samples = 0;
        for (const auto& clip : library->All()) samples += clip->Samples().size();
        benchmark::DoNotOptimize(library);
    }
    state.counters["samples"] = static_cast<double>(samples);
    // Megabytes here are decimal: with four-byte floats, one million samples are 4 MB.
    state.counters["MB"] = static_cast<double>(samples * sizeof(float)) / 1e6;
}
BENCHMARK(BM_SoundLibraryBuild)->Unit(benchmark::kMillisecond);

static void BM_MenuLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MusicRecipes::MenuLoop());
}
BENCHMARK(BM_MenuLoop)->Unit(benchmark::kMillisecond);

static void BM_GameplayLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MusicRecipes::GameplayLoop());
}
BENCHMARK(BM_GameplayLoop)->Unit(benchmark::kMillisecond);

// One iteration makes 34 sounds, and the reported time is for all of them: seven recipes in three
// variants, two in two variants and nine single ones. A recipe added to the game has to be added
// here by hand to be measured.
static void BM_Effects(benchmark::State& state) {
    for (auto _ : state) {
        // The variant number is passed in, so each variant is synthesised once per iteration.
        for (int v = 0; v < 3; ++v) {
            benchmark::DoNotOptimize(SfxRecipes::SpearWhoosh(v));
            benchmark::DoNotOptimize(SfxRecipes::ArrowTwang(v));
            benchmark::DoNotOptimize(SfxRecipes::FireballWhoomp(v));
            benchmark::DoNotOptimize(SfxRecipes::HitBody(v));
            benchmark::DoNotOptimize(SfxRecipes::HitHead(v));
            benchmark::DoNotOptimize(SfxRecipes::InjuryGrunt(v));
            benchmark::DoNotOptimize(SfxRecipes::EnemyDeath(v));
        }
        for (int v = 0; v < 2; ++v) {
            benchmark::DoNotOptimize(SfxRecipes::FireballBlast(v));
            benchmark::DoNotOptimize(SfxRecipes::PlayerDeath(v));
        }
        benchmark::DoNotOptimize(SfxRecipes::MetalClang());
        benchmark::DoNotOptimize(SfxRecipes::ShieldClang());
        benchmark::DoNotOptimize(SfxRecipes::SwordSwoosh());
        benchmark::DoNotOptimize(SfxRecipes::HealingShimmer());
        benchmark::DoNotOptimize(SfxRecipes::ShieldBubble());
        benchmark::DoNotOptimize(SfxRecipes::CoinsJingle());
        benchmark::DoNotOptimize(SfxRecipes::UiClick());
        benchmark::DoNotOptimize(SfxRecipes::LevelUpFanfare());
        benchmark::DoNotOptimize(SfxRecipes::ChestOpen());
    }
}
BENCHMARK(BM_Effects)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
