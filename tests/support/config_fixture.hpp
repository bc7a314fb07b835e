#pragma once

#include "game/progression/serializable_set.hpp"

#include <filesystem>
#include <string>

namespace Valdrin::Testing {

// The tables' maps are never cleared, so every test process fills them at most once, from the
// shipped data asset. Call this at the start of any test that reads a table.
void EnsureShippedConfigLoaded();

std::filesystem::path ShippedConfigPath();
std::string ShippedConfigText();
// The shipped asset as parsed (and validated) by the loader; parsed once per process.
const Data::SerializableSet& ShippedConfig();

} // namespace Valdrin::Testing
