#include "app/host.hpp"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Valdrin::App::Host {

#ifdef __EMSCRIPTEN__

namespace {
std::function<bool()> s_step;
bool s_pagePaused = false;

void OneFrame() {
    if (s_step && !s_step()) {
        emscripten_cancel_main_loop();
        EM_ASM(if (Module.onGameOver) Module.onGameOver(););
    }
}
} // namespace

bool DrivesFrames() { return true; }

void RunFrames(std::function<bool()> step) {
    s_step = std::move(step);
    // 0: the browser's own frame rate; true: unwinds to the page without running our destructors.
    emscripten_set_main_loop(OneFrame, 0, true);
    std::abort();
}

bool PageWantsPause() { return s_pagePaused; }

void KeepSaves() {
    EM_ASM(if (Module.keepSaves) Module.keepSaves(););
}

// Called by the page's script.
extern "C" EMSCRIPTEN_KEEPALIVE void valdrin_set_page_paused(int paused) { s_pagePaused = paused != 0; }

#else

bool DrivesFrames() { return false; }
void RunFrames(std::function<bool()>) { std::abort(); }
bool PageWantsPause() { return false; }
void KeepSaves() {}

#endif

} // namespace Valdrin::App::Host

