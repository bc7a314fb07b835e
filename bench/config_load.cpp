/*
 * Times loading the shipped config.json in two ways: LoadFile on the path, and Parse on text read
 * into memory beforehand, so disk access counts in the first figure and not in the second. A
 * failed load marks the run as an error with the loader's own message.
 */
#include "game/progression/config_loader.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path SHIPPED = std::filesystem::path(VALDRIN_DATA_DIR) / "config.json";

// What start-up pays: read the file, parse, validate every table.
void BM_LoadShippedConfigFile(benchmark::State& state) {
    for (auto _ : state) {
        auto result = Valdrin::Data::ConfigLoader::LoadFile(SHIPPED);
        if (!result.Ok()) state.SkipWithError(result.Error.c_str());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LoadShippedConfigFile)->Unit(benchmark::kMicrosecond);

void BM_ParseShippedConfigText(benchmark::State& state) {
    // Read once before the loop and in binary, so json.size() is the file's exact byte count.
    std::ifstream in(SHIPPED, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    for (auto _ : state) {
        auto result = Valdrin::Data::ConfigLoader::Parse(json, "config.json");
        if (!result.Ok()) state.SkipWithError(result.Error.c_str());
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_ParseShippedConfigText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
