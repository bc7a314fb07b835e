/*
 * Reads a trace file as one JSON value per line, keeping file order; a malformed line throws, and
 * an unopenable file gives an empty list.
 */
#include "tests/support/trace_reader.hpp"

#include <fstream>
#include <string>

namespace Valdrin::Testing {

std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file, std::string_view ev) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (ev.empty() || j["ev"] == ev) events.push_back(std::move(j));
    }
    return events;
}

} // namespace Valdrin::Testing
