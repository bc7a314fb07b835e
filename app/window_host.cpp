#include "app/window_host.hpp"
#include "app/host.hpp"

#include "engine/audio/audio_device.hpp"
#include "engine/services/haptics.hpp"
#include "game/feedback/sound_library.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace Valdrin::App {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
#endif

// Without a display SDL falls back to a driver that shows nothing, and the game would run on
// unseen; that is refused, naming the way to run without a window. An SDL_VIDEODRIVER the user
// chose is theirs to keep.
bool DisplayReachable() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (!EnvironmentSet("SDL_VIDEODRIVER") && !EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "valdrin: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY "
                             "is set); run with --headless to play without a window\n");
        return false;
    }
#endif
    return true;
}

// The sound libraries below SDL print screens of warnings of their own when there is no sound
// device; they are held back while the device opens, and one line says what happened.
void OpenAudioQuietly() {
#if !defined(__EMSCRIPTEN__)
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && quiet >= 0) ::dup2(quiet, STDERR_FILENO);
    const bool opened = Engine::AudioDevice::Open(false);
    std::fflush(stderr);
    if (saved >= 0 && quiet >= 0) ::dup2(saved, STDERR_FILENO);
    if (quiet >= 0) ::close(quiet);
    if (saved >= 0) ::close(saved);
#else
    const bool opened = Engine::AudioDevice::Open(false);
#endif
    if (!opened) std::fprintf(stderr, "valdrin: no sound device (%s); the game plays on silently\n", SDL_GetError());
}

} // namespace

bool WindowHost::Open(const Options& o) {
    if (!DisplayReachable()) return false;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "valdrin: cannot start the video system: %s\n", SDL_GetError());
        return false;
    }
    _sdl = true;
    Target = Engine::RenderTarget::OpenWindow({"Valdrin", o.Width, o.Height});
    if (!Target) {
        std::fprintf(stderr, "valdrin: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    // No sound card or no rumble is no reason not to play: both fall back to silence.
    OpenAudioQuietly();
    _haptics = Engine::SdlHaptics::Open();
    if (_haptics)
        Engine::Haptics::Use(_haptics.get());
    else if (Engine::Haptics* page = Host::Vibration()) // a phone's browser vibrates through its page
        Engine::Haptics::Use(page);
    Manager::SoundLibrary::MakeInBackground();
    return true;
}

WindowHost::~WindowHost() {
    Engine::Haptics::Use(nullptr);
    _haptics.reset();
    Target.reset();
    Engine::AudioDevice::Close();
    if (_sdl) SDL_Quit();
}

} // namespace Valdrin::App
