#pragma once

#include "app/cli.hpp"
#include "engine/render/render_target.hpp"
#include "engine/services/sdl_haptics.hpp"

#include <memory>

namespace Valdrin::App {

// The window, the audio device and the rumble exist before the first scene is built and go after
// the last object is gone.
class WindowHost {
public:
    // False, with one line on stderr, when there is no display or no window can be had; a missing
    // sound device is one line and the game plays on silently.
    bool Open(const Options& o);
    ~WindowHost();

    std::unique_ptr<Engine::RenderTarget> Target;

private:
    std::unique_ptr<Engine::SdlHaptics> _haptics;
    bool _sdl = false;
};

} // namespace Valdrin::App
