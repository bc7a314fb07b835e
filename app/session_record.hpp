#pragma once

#include "app/input_replay.hpp"
#include "engine/input/pointer.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class SaveStore;
}

namespace Valdrin::App {

// Writes a window session as a replay: the header first (seed, size, scene, the whole save as it
// stood), then every event at the frame it reached the game and every frame's length. The
// physics runs in fixed steps, so the lengths are what lets a replay take the same steps.
class SessionRecorder {
public:
    static std::unique_ptr<SessionRecorder> Open(const std::filesystem::path& file,
                                                 const nlohmann::json& header);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    void Pointer(uint64_t frame, const Engine::PointerEvent& event);
    void App(uint64_t frame, AppEvent event);
    void Frame(uint64_t frame, float seconds);

private:
    explicit SessionRecorder(std::FILE* file) : _file(file) {}
    void Line(const nlohmann::json& j);
    std::FILE* _file;
};

// The save's every key as {"key":[type, value]}; floats as their bit pattern, so they come back
// exactly.
nlohmann::json SnapshotSave(const Engine::SaveStore& store);
// Writes a snapshot into the store; false on a malformed snapshot.
bool RestoreSave(Engine::SaveStore& store, const nlohmann::json& snapshot);

} // namespace Valdrin::App
