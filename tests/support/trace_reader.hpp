#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string_view>
#include <vector>

namespace Valdrin::Testing {

// The events of a trace file, in order: all of them, or those named `ev`. The trace is flushed
// line by line, so a trace still open reads complete up to its last event.
std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file, std::string_view ev = {});

} // namespace Valdrin::Testing
