#pragma once

#include "engine/core/event.hpp"
#include "engine/services/haptics.hpp"
#include "game/foundation/enums.hpp"

namespace Valdrin::Role {

class EnemyRole;

// What happened in a fight, raised where it happens (fighters, weapons, enemies, projectiles,
// pickups) for the layers above to act on: the level director counts the deaths and starts the
// waves, the feedback layer plays the sounds, shakes the camera and vibrates. Every handler runs
// at once, inside the step that raised it.
struct FightEvents {
    // An enemy's death, reported after its `enemy_death` trace.
    static inline Engine::Event<EnemyRole*> OnEnemyDeath;
    // A fighter that is neither the player nor an enemy (the practice dummy) was blown apart.
    static inline Engine::Event<> OnOtherBlownApart;
    // The player's spawner is ready for the level's waves.
    static inline Engine::Event<> OnLevelReady;
    // The player's death lost the level, raised once every OnPlayerDie handler has run.
    static inline Engine::Event<> OnPlayerLost;

    // A moment the player hears, named by its sound: a hit, a death, a clash, a blast, a cast.
    static inline Engine::Event<Utilities::GameplayAudioType> OnSound;
    // A blast, or the player's headshot: the camera shakes.
    static inline Engine::Event<> OnShake;
    // The player was hurt: the phone vibrates.
    static inline Engine::Event<Engine::HapticKind> OnVibrate;
};

} // namespace Valdrin::Role
