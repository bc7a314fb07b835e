#pragma once

#include "engine/audio/audio_source.hpp"
#include "engine/timing/tween.hpp"
#include "game/foundation/enums.hpp"
#include "game/foundation/singleton.hpp"

#include <vector>

namespace Valdrin::Manager {

// Plays the two music loops, the fight's effects and the interface sounds, and keeps the music
// and sound switches ("bgm_settings", "sfx_settings"; on by default, stored at each change).
//
// The sources and clips are set by the scene; whatever is left unset when the manager is
// created gets the synthesised defaults of SoundLibrary, so a bare manager works as it is.
class SoundManager : public Utilities::PersistentSingleton<SoundManager> {
public:
    static constexpr float FADE_SECONDS = 0.25f;
    static constexpr float DEFAULT_MENU_VOLUME = 0.6f;
    static constexpr float DEFAULT_GAMEPLAY_VOLUME = 0.45f;

    Engine::Ref<Engine::AudioSource> _bgmMenuSource;
    Engine::Ref<Engine::AudioSource> _bgmGameplaySource;
    Engine::Ref<Engine::AudioSource> _gameplaySfxSource;
    Engine::Ref<Engine::AudioSource> _commonSfxSource;

    std::vector<Engine::ClipRef> enemyDeadClips, playerDeadClips, playerInjuryClips, arrowCreatedClips,
        fireballCreatedClips, spearCreatedClips, hitBodyClips, hitHeadClips, hitFireballClips;
    Engine::ClipRef weaponHit, weaponHitShield, swordSwoosh, shieldUp, healing, coinsOut;
    Engine::ClipRef clickClip, levelUpClip, chestOpen, rewardClip;

    bool IsBGMPlaying();
    bool IsSFXPlaying();
    void TurnOnBGM();
    void TurnOffBGM();
    void TurnOnSfx();
    void TurnOffSfx();

    void PlayBGM();
    // The menu music goes on playing, silently.
    void FadeOffMenuBGM();
    void PlayGameplayBGM(bool isFadeOn);
    void FadeOffGameplayBGM();

    void PlayGameplaySfx(Utilities::GameplayAudioType type);
    void PlayCommonSfx(Utilities::ActionAudioType type);

protected:
    void OnCreate() override;
    void OnFirstFrame() override { Load(); }

private:
    // Reads the switches and the authored volumes once; every operation calls it, so a screen
    // that plays music in its own first frame, ahead of this one's, still sees the switches.
    void Load();
    void AuthorDefaults();
    Engine::TweenHandle FadeTo(Engine::AudioSource& source, float volume);

    bool _bgmOn = true;
    bool _sfxOn = true;
    const std::vector<Engine::ClipRef>* _tempArr = nullptr;
    Engine::ClipRef _tempClip;
    float _originVolumeMenuBGM = DEFAULT_MENU_VOLUME;
    float _originVolumeGameplayBGM = DEFAULT_GAMEPLAY_VOLUME;

    bool _loaded = false;
    Engine::TweenHandle _menuFade;
    Engine::TweenHandle _gameplayFade;
};

} // namespace Valdrin::Manager
