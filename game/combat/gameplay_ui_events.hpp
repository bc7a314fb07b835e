#pragma once

#include "engine/core/event.hpp"

namespace Valdrin::UI {

// The gameplay screen's level events. Fighters and the level director raise them and the HUD
// listens, so this header stays free of widget code.
struct GameplayUI {
    static inline Engine::Event<> OnBossShowOff;
    static inline Engine::Event<> OnBossDie;
    static inline Engine::Event<int, int> OnHpBossChange;        // hp, maxHp
    static inline Engine::Event<int, int> OnProgressLevelChange; // dead, total
    // A level was started again from its first enemy (power-up buttons refill).
    static inline Engine::Event<> OnNewGameplay;

    // Whether losing focus pauses the fight; off from the boss's death until the next level.
    static inline bool AllowPauseLogic = true;
    // Whether regaining focus may show an interstitial; a rewarded video clears it first.
    static inline bool AllowShowInters = true;
};

} // namespace Valdrin::UI
