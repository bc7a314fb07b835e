#pragma once

#include "engine/audio/audio_clip.hpp"

#include <vector>

namespace Valdrin::Manager {

// The two music loops, rendered so their end runs straight into their start.
struct MusicRecipes {
    // 84 BPM, four bars in A minor: pad, plucked arpeggio, bass and bells. About 11.4 s.
    static constexpr float MENU_BPM = 84;
    static constexpr int MENU_BARS = 4;
    // 140 BPM, eight bars in E minor: drums, driving bass, pad and a square lead. About 13.7 s.
    static constexpr float GAMEPLAY_BPM = 140;
    static constexpr int GAMEPLAY_BARS = 8;

    static std::vector<float> MenuLoop();
    static std::vector<float> GameplayLoop();
    // The same loops in steps of a few milliseconds each, for a page that has no threads.
    static Engine::AudioClip::Steps MenuLoopSteps();
    static Engine::AudioClip::Steps GameplayLoopSteps();
};

} // namespace Valdrin::Manager
