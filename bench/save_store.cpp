#include "engine/storage/save_store.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int KEY_COUNT = 64;

fs::path FreshDir(const char* name) {
    fs::path dir =
        fs::temp_directory_path() / ("valdrin_bench_" + std::string(name) + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    return dir;
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < KEY_COUNT; ++i)
        keys.push_back("weapon_" + std::to_string(i));
    return keys;
}

// Microsecond percentiles of single calls, as counters next to the mean Google Benchmark reports.
void ReportPercentiles(benchmark::State& state, std::vector<double>& samples) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, static_cast<size_t>(q * samples.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = samples.back();
}

template <class F> double TimeUs(F&& call) {
    auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_SetIntOnFile(benchmark::State& state) {
    fs::path dir = FreshDir("set");
    auto store = Engine::SaveStore::Open(dir);
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const auto keys = Keys();
    std::vector<double> samples;
    samples.reserve(1 << 20);
    int counter = 0;
    for (auto _ : state) {
        const std::string& key = keys[counter % KEY_COUNT];
        samples.push_back(TimeUs([&] { benchmark::DoNotOptimize(store->SetInt(key, counter)); }));
        ++counter;
    }
    ReportPercentiles(state, samples);
    store.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_SetIntOnFile)->Iterations(100000)->Unit(benchmark::kMicrosecond);

void BM_GetIntOnFile(benchmark::State& state) {
    fs::path dir = FreshDir("get");
    auto store = Engine::SaveStore::Open(dir);
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const auto keys = Keys();
    for (int i = 0; i < KEY_COUNT; ++i)
        store->SetInt(keys[i], i);
    std::vector<double> samples;
    samples.reserve(1 << 20);
    int counter = 0;
    for (auto _ : state) {
        const std::string& key = keys[counter++ % KEY_COUNT];
        samples.push_back(TimeUs([&] { benchmark::DoNotOptimize(store->GetInt(key)); }));
    }
    ReportPercentiles(state, samples);
    store.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_GetIntOnFile)->Iterations(200000)->Unit(benchmark::kMicrosecond);

// Start-up cost: opening an existing save runs the soundness checks.
void BM_OpenExistingSave(benchmark::State& state) {
    fs::path dir = FreshDir("open");
    {
        auto store = Engine::SaveStore::Open(dir);
        if (!store) {
            state.SkipWithError("cannot open the store");
            return;
        }
        for (int i = 0; i < 200; ++i)
            store->SetString("entry_" + std::to_string(i), std::string(100, 'x'));
    }
    for (auto _ : state) {
        auto store = Engine::SaveStore::Open(dir);
        benchmark::DoNotOptimize(store.get());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenExistingSave)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
