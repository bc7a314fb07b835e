#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string_view>

namespace Engine {

// The event trace: one JSON object per line, each with "ev" and "frame" first. Tests, replays
// and bug reports read it, so event names and fields stay stable. Nothing is built when the
// trace is off: guard calls with On().
class Trace {
public:
    using Fields = nlohmann::ordered_json;

    static bool Open(const std::filesystem::path& file);
    static void Close();
    static bool On();
    // The frame number written with every event.
    static void SetFrame(uint64_t frame);
    static void Emit(std::string_view ev, const Fields& fields = Fields::object());
};

} // namespace Engine
