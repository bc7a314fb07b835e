#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string_view>

namespace Engine {

// The event trace: one JSON object per line, each with "ev" and "frame" first. Tests, replays
// and bug reports read it, so event names and fields stay stable. Nothing is built when the
// trace is off: guard calls with On(). A reader in the same process (a tool counting what a
// fight did) sees every line too, with or without a file.
class Trace {
public:
    using Fields = nlohmann::ordered_json;
    using Reader = std::function<void(const Fields& line)>;

    static bool Open(const std::filesystem::path& file);
    static void Close();
    static bool On();
    // The frame number written with every event.
    static void SetFrame(uint64_t frame);
    static void Emit(std::string_view ev, const Fields& fields = Fields::object());
    // One reader at a time; an empty one stops reading.
    static void SetReader(Reader reader);
};

} // namespace Engine
