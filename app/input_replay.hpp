#pragma once

#include "engine/input/pointer.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Valdrin::App {

// What a window session does to the game besides the pointer. Cover: a page covered the game
// (a phone held upright), which pauses a fight but is no leave and return.
enum class AppEvent { Pause, Resume, Back, Cover };

// Pointer events recorded as JSON lines {"frame":N,"type":"down"|"move"|"up","x":px,"y":py},
// fed to the pointer at their frames: replays drive the game exactly like a hand would.
// A recorded session (valdrin --record) adds a first line {"record":1,...} with what the session
// started from, one line {"frame":N,"dt":seconds} per frame, and "pause", "resume", "back" and
// "cover" events; a plain input replay ignores those.
class InputReplay {
public:
    struct Entry {
        uint64_t Frame;
        Engine::PointerEvent Event;
        std::optional<AppEvent> App; // set: not a pointer event
    };

    // Reads the file; on a malformed line returns nothing and sets `error` to one line.
    static std::optional<InputReplay> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<InputReplay> Parse(const std::string& text, const std::string& name,
                                            std::string& error);

    // Queues every pointer event of this frame and hands the other events to `onApp`.
    void Feed(uint64_t frame, Engine::Pointer& pointer, const std::function<void(AppEvent)>& onApp = {});
    bool Finished() const { return _next >= _entries.size(); }
    uint64_t LastFrame() const { return _entries.empty() ? 0 : _entries.back().Frame; }

    // The header of a recorded session (null when the file has none) and its frame lengths in
    // seconds, frame 0 first.
    const nlohmann::json& Header() const { return _header; }
    const std::vector<float>& FrameLengths() const { return _frameLengths; }

private:
    std::vector<Entry> _entries;
    size_t _next = 0;
    nlohmann::json _header;
    std::vector<float> _frameLengths;
};

} // namespace Valdrin::App
