#pragma once

#include "game/foundation/singleton.hpp"

namespace Valdrin::Manager {

// The level director. Until the enemy waves are built it only takes the calls the fighters and
// the spawner make, so those rules are already wired.
class EnemyManager : public Utilities::PersistentSingleton<EnemyManager> {
public:
    void StartSpawning() {}
    // A fighter that is neither the player nor an enemy died: the arena asks for a new one.
    void ForceCreateNew() {}
};

} // namespace Valdrin::Manager
