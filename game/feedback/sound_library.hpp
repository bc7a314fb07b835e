#pragma once

#include "engine/audio/audio_clip.hpp"
#include "game/foundation/enums.hpp"

#include <chrono>
#include <memory>
#include <vector>

namespace Valdrin::Manager {

// Every sound of the game, synthesised (nothing is loaded from files). The clips exist with
// their names at once; their samples are made on a worker thread once MakeInBackground is
// called (in a page without threads, a few milliseconds of each frame: MakeSome), or else when
// a clip is first played on a real device. Where no audio plays (headless runs, simulations,
// pictures) nothing is ever synthesised.
class SoundLibrary {
public:
    // The one set of sounds.
    static const SoundLibrary& Shared();
    // Starts making every clip of the shared set on a worker thread, the music first; a clip played before its turn is made at once by the
    // player. Without threads MakeSome makes them instead. Waits for the worker at exit.
    static void MakeInBackground();
    // Where MakeInBackground found no threads: the next steps of the making (a long clip is made
    // in several) until `budget` has passed; true while some are left. Else nothing, false.
    static bool MakeSome(std::chrono::microseconds budget);
    // Every sound afresh, not made yet; the same samples every time.
    static std::unique_ptr<SoundLibrary> Build();

    std::vector<Engine::ClipRef> EnemyDead, PlayerDead, PlayerInjury, ArrowCreated, FireballCreated, SpearCreated,
        HitBody, HitHead, HitFireball;
    Engine::ClipRef WeaponHit, WeaponHitShield, SwordSwoosh, Healing, ShieldUp, CoinsOut;
    Engine::ClipRef Click, LevelUp, ChestOpen, Reward;
    Engine::ClipRef MenuMusic, GameplayMusic;

    // The clips a sound type draws from (a single clip is a list of one).
    std::vector<Engine::ClipRef> ClipsFor(Utilities::GameplayAudioType type) const;
    Engine::ClipRef ClipFor(Utilities::ActionAudioType type) const;
    // Every clip, music included.
    std::vector<Engine::ClipRef> All() const;
};

} // namespace Valdrin::Manager
