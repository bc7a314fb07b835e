/*
 * Reads the shipped config.json for tests, as raw text or as a set parsed once and then shared,
 * and passes that set to the deserializer unless something is loaded already.
 */
#include "tests/support/config_fixture.hpp"

#include "game/progression/config_loader.hpp"
#include "game/progression/deserializer.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Valdrin::Testing {

std::filesystem::path ShippedConfigPath() {
    return std::filesystem::path(VALDRIN_DATA_DIR) / "config.json";
}

std::string ShippedConfigText() {
    // Binary mode keeps the line endings exactly as they are on disk.
    std::ifstream in(ShippedConfigPath(), std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + ShippedConfigPath().string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const Data::SerializableSet& ShippedConfig() {
    static const Data::SerializableSet set = [] {
        Data::LoadResult result = Data::ConfigLoader::LoadFile(ShippedConfigPath());
        // A throw here leaves the static uninitialised, so the next call tries the load again.
        if (!result.Ok()) throw std::runtime_error("shipped config refused: " + result.Error);
        return std::move(*result.Set);
    }();
    return set;
}

void EnsureShippedConfigLoaded() {
    if (!Data::Deserializer::IsLoaded()) Data::Deserializer::Deserialize(ShippedConfig());
}

} // namespace Valdrin::Testing
