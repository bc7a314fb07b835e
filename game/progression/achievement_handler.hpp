#pragma once

#include "game/foundation/enums.hpp"
#include "game/foundation/singleton.hpp"

namespace Valdrin::Manager {

// Counts achievement steps. Until the achievement chains are built this only takes the calls,
// so the rules that count steps are already wired.
class AchievementHandler : public Utilities::PersistentSingleton<AchievementHandler> {
public:
    void PlusAchievement(Utilities::AchievementType /*type*/, int /*amount*/) {}
};

} // namespace Valdrin::Manager
