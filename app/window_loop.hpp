#pragma once

#include "app/input_replay.hpp"
#include "engine/input/pointer.hpp"

#include <cstdint>
#include <optional>

union SDL_Event;

namespace Engine {
class RenderTarget;
class World;
} // namespace Engine

namespace Valdrin::App {

class SessionRecorder;

// The world and its interface drawn into the target, at the target's size.
void DrawFrame(Engine::World& world, Engine::RenderTarget& target);

// Pause, resume, back and cover as the game takes them; true when the game acted on it (back at
// the home screen with nothing open to close does nothing, so a page may leave).
bool ApplyAppEvent(Engine::World& world, AppEvent event);

// One frame of the windowed game: the host calls Step until it says the game is over. A desktop
// loop calls it back to back; a browser calls it from its own animation frame. Everything the
// session does to the game goes through here, so a recording misses nothing.
class WindowLoop {
public:
    WindowLoop(Engine::World& world, Engine::RenderTarget& target, std::optional<InputReplay>& replay,
               SessionRecorder* recorder);

    bool Step();
    // Seconds the last step took since it began.
    double SpentSinceStep() const;

private:
    bool App(AppEvent event);
    void Queue(Engine::PointerEventType type, float x, float y);
    void Handle(const SDL_Event& e);
    // What the page asks of the game this frame: leaving and coming back, the notice, back.
    void FollowPage();
    // The screen's points and safe area, for the interface's layout.
    void MeasureScreen();

    Engine::World& _world;
    Engine::RenderTarget& _target;
    std::optional<InputReplay>& _replay;
    SessionRecorder* _recorder;
    uint64_t _last;
    uint64_t _steps = 0;
    bool _mouseDown = false;
    bool _focusLost = false;
    bool _away = false;
    bool _covered = false;
};

} // namespace Valdrin::App
