#pragma once

#include "engine/audio/audio_clip.hpp"
#include "game/foundation/enums.hpp"

#include <memory>
#include <vector>

namespace Valdrin::Manager {

// Every sound of the game, synthesised at start-up (nothing is loaded from files).
class SoundLibrary {
public:
    // The one set of sounds, made on first use. Call it once at start-up so no scene waits for
    // it; clips convert for the device then too when one is open.
    static const SoundLibrary& Shared();
    // Makes every sound afresh; the same samples every time.
    static std::unique_ptr<SoundLibrary> Build();

    std::vector<Engine::ClipRef> EnemyDead, PlayerDead, PlayerInjury, ArrowCreated, FireballCreated, SpearCreated,
        HitBody, HitHead, HitFireball;
    Engine::ClipRef WeaponHit, WeaponHitShield, SwordSwoosh, Healing, ShieldUp, CoinsOut;
    Engine::ClipRef Click, LevelUp, ChestOpen;
    Engine::ClipRef MenuMusic, GameplayMusic;

    // The clips a sound type draws from (a single clip is a list of one).
    std::vector<Engine::ClipRef> ClipsFor(Utilities::GameplayAudioType type) const;
    Engine::ClipRef ClipFor(Utilities::ActionAudioType type) const;
    // Every clip, music included.
    std::vector<Engine::ClipRef> All() const;
};

} // namespace Valdrin::Manager
