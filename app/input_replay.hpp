#pragma once

#include "engine/input/pointer.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Valdrin::App {

// Pointer events recorded as JSON lines {"frame":N,"type":"down"|"move"|"up","x":px,"y":py},
// fed to the pointer at their frames: replays drive the game exactly like a hand would.
class InputReplay {
public:
    struct Entry {
        uint64_t Frame;
        Engine::PointerEvent Event;
    };

    // Reads the file; on a malformed line returns nothing and sets `error` to one line.
    static std::optional<InputReplay> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<InputReplay> Parse(const std::string& text, const std::string& name, std::string& error);

    // Queues every event of this frame.
    void Feed(uint64_t frame, Engine::Pointer& pointer);
    bool Finished() const { return _next >= _entries.size(); }
    uint64_t LastFrame() const { return _entries.empty() ? 0 : _entries.back().Frame; }

private:
    std::vector<Entry> _entries;
    size_t _next = 0;
};

} // namespace Valdrin::App
