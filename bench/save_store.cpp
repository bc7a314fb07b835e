/*
 * Times single calls on the save store against files on disk: sets, gets and opening, with a run
 * of sets on bare SQLite for comparison. The set and get benchmarks cycle through the same small
 * list of keys and keep one sample per call, sorted into percentile counters once the loop ends.
 * Each benchmark has its own directory, and the store or connection is closed before that
 * directory is deleted.
 */
#include "engine/storage/save_store.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int KEY_COUNT = 64;

// The process id keeps two runs at the same time apart. What an earlier process with the same id
// left is deleted, and the path returned does not exist yet.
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
    // With no samples, size() - 1 would wrap around and back() would have nothing to return.
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    // Truncates q * size to an index: of 100000 sorted samples, p50 is the one at index 50000. The
    // min would matter only for a q of 1.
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

// Sets as the game makes them: the store's own checkpoint policy, so a figure includes whatever
// a set has to wait for. Every 500 sets (a level's worth and more) comes a quiet moment, timed
// apart: the game flushes at level end, pause and quit.
void BM_SetIntOnFile(benchmark::State& state) {
    fs::path dir = FreshDir("set");
    auto store = Engine::SaveStore::Open(dir);
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const auto keys = Keys();
    std::vector<double> samples, flushes;
    // Room for 1048576 samples, more than the 100000 iterations, so push_back never reallocates
    // inside the loop.
    samples.reserve(1 << 20);
    int counter = 0;
    for (auto _ : state) {
        // After the first 64 sets each one goes to a key that was set before, with a new value.
        const std::string& key = keys[counter % KEY_COUNT];
        samples.push_back(TimeUs([&] { benchmark::DoNotOptimize(store->SetInt(key, counter)); }));
        if (++counter % 500 == 0) {
            // Keeps the flush out of the mean; 100000 sets give 200 flushes.
            state.PauseTiming();
            flushes.push_back(TimeUs([&] { store->Flush(); }));
            state.ResumeTiming();
        }
    }
    ReportPercentiles(state, samples);
    std::sort(flushes.begin(), flushes.end());
    if (!flushes.empty()) state.counters["flush_p50_us"] = flushes[flushes.size() / 2];
    store.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_SetIntOnFile)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// The baseline, in the same run: the same table, statement and settings straight on SQLite, with
// its automatic checkpoint (every 1000 log pages, inside whichever commit crosses the mark).
void BM_SetIntOnFileAutoCheckpoint(benchmark::State& state) {
    fs::path dir = FreshDir("set_auto");
    fs::create_directories(dir);
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    // The chain stops at the first failure; the table has to exist before a statement naming it
    // can be prepared.
    const bool ready =
        sqlite3_open((dir / Engine::SaveStore::FILE_NAME).c_str(), &db) == SQLITE_OK &&
        sqlite3_exec(db,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                     "CREATE TABLE save_entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                     "WITHOUT ROWID;",
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO save_entries(key, type, value) VALUES(?1, ?2, ?3)", -1,
                           SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) == SQLITE_OK;
    if (!ready) {
        state.SkipWithError("cannot open the baseline database");
        // A failed sqlite3_open can still leave a handle to close, and closing null does nothing.
        sqlite3_close(db);
        return;
    }
    const auto keys = Keys();
    std::vector<double> samples;
    samples.reserve(1 << 20);
    int counter = 0;
    for (auto _ : state) {
        const std::string& key = keys[counter % KEY_COUNT];
        samples.push_back(TimeUs([&] {
            // SQLITE_STATIC makes SQLite keep the pointer without copying the text, which holds
            // because keys outlives the statement.
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, 1);
            sqlite3_bind_int64(upsert, 3, counter);
            benchmark::DoNotOptimize(sqlite3_step(upsert));
            // Without the reset the next round's binds would be refused.
            sqlite3_reset(upsert);
        }));
        ++counter;
    }
    ReportPercentiles(state, samples);
    // sqlite3_close refuses while a statement is still unfinalized.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    fs::remove_all(dir);
}
BENCHMARK(BM_SetIntOnFileAutoCheckpoint)->Iterations(100000)->Unit(benchmark::kMicrosecond);

void BM_GetIntOnFile(benchmark::State& state) {
    fs::path dir = FreshDir("get");
    auto store = Engine::SaveStore::Open(dir);
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const auto keys = Keys();
    // Fills every key first, so that each timed read asks for an entry that was set.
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
        // This store closes at the end of the block, so the loop opens a finished save of 200
        // entries of 100 characters.
        auto store = Engine::SaveStore::Open(dir);
        if (!store) {
            state.SkipWithError("cannot open the store");
            return;
        }
        for (int i = 0; i < 200; ++i)
            store->SetString("entry_" + std::to_string(i), std::string(100, 'x'));
    }
    for (auto _ : state) {
        // Destroyed at the end of each round, so closing the store is part of the time too.
        auto store = Engine::SaveStore::Open(dir);
        benchmark::DoNotOptimize(store.get());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenExistingSave)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
