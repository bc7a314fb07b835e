#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace Valdrin::Testing {

// The event trace of one test, in a file of its own that goes with it: open for the capture's
// life, read back whole or by event name. A fixture that holds one as a member traces from
// before its SetUp to after its TearDown.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<nlohmann::json> Events(const std::string& ev = {}) const;

private:
    std::filesystem::path _path;
};

} // namespace Valdrin::Testing
