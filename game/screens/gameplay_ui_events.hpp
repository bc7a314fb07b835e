#pragma once

#include "engine/core/event.hpp"

namespace Valdrin::UI {

// The gameplay screen's level events. Fighters and the level director raise them and the HUD
// listens, so this header stays free of widget code.
struct GameplayUI {
    static inline Engine::Event<> OnBossShowOff;
    static inline Engine::Event<> OnBossDie;
    static inline Engine::Event<int, int> OnHpBossChange;         // hp, maxHp
    static inline Engine::Event<int, int> OnProgressLevelChange;  // dead, total
};

} // namespace Valdrin::UI
