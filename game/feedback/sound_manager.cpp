/*
 * Plays the game's music and sound effects through four audio sources, and keeps the player's two
 * on/off settings. `OnCreate` fills in sources and clips from the shared library, then listens for
 * fight sounds, which arrive in `PlayGameplaySfx`. The public calls go through `Load` first, which
 * reads the settings and notes the full music volumes once. Fades change the volume of the source
 * itself, so those noted volumes are what later plays return to.
 */
#include "game/feedback/sound_manager.hpp"

#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "game/combat/fight_events.hpp"
#include "game/feedback/sound_library.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"

namespace Valdrin::Manager {

using Engine::AudioSource;
using Utilities::ActionAudioType;
using Utilities::GameKey;
using Utilities::GameplayAudioType;
using Utilities::GameSaver;

namespace {

// The On() test comes first so that the fields are not built while tracing is off. The names
// passed in are "MenuBGM" and "GameplayBGM", not the object names "BGMMenu" and "BGMGameplay".
void TraceMusic(const char* name, const char* action) {
    if (Engine::Trace::On()) Engine::Trace::Emit("music", {{"name", name}, {"action", action}});
}

// Called after a sound has been started, so a muted sound leaves no trace. `name` is the sound
// type, while the clip's name tells which variant was drawn, such as hit_body_1.
void TraceSound(const char* name, const Engine::AudioClip& clip) {
    if (Engine::Trace::On()) Engine::Trace::Emit("sound", {{"name", name}, {"clip", clip.Name()}});
}

} // namespace

void SoundManager::OnCreate() {
    PersistentSingleton::OnCreate();
    // An object that is not the instance must not subscribe, or each fight sound would be handled
    // twice.
    if (!IsInstance()) return;
    AuthorDefaults();
    // The fight raises what happened; the sound of it plays here.
    Role::FightEvents::OnSound.Subscribe(this, [this](Utilities::GameplayAudioType type) { PlayGameplaySfx(type); });
}

// Fills only what is still unset, so sources and clips assigned earlier are kept. It has to run
// before the first Load, which reads the music volumes from these sources and does so only once.
void SoundManager::AuthorDefaults() {
    const SoundLibrary& lib = SoundLibrary::Shared();
    auto source = [this](const char* name, float volume, Engine::ClipRef clip, bool music) {
        auto* s = GetWorld().CreateObject(name, &Object())->AddComponent<AudioSource>();
        s->SetVolume(volume);
        s->Clip = std::move(clip);
        s->Loop = music;
        s->Music = music;
        return Engine::Ref<AudioSource>(s);
    };
    if (!_bgmMenuSource) _bgmMenuSource = source("BGMMenu", DEFAULT_MENU_VOLUME, lib.MenuMusic, true);
    if (!_bgmGameplaySource) _bgmGameplaySource = source("BGMGameplay", DEFAULT_GAMEPLAY_VOLUME, lib.GameplayMusic, true);
    if (!_gameplaySfxSource) _gameplaySfxSource = source("GameplaySfx", 1.0f, nullptr, false);
    if (!_commonSfxSource) _commonSfxSource = source("CommonSfx", 0.8f, nullptr, false);

    // An empty list counts as unset, so a sound cannot be silenced by leaving its list empty here.
    auto list = [](std::vector<Engine::ClipRef>& field, const std::vector<Engine::ClipRef>& clips) {
        if (field.empty()) field = clips;
    };
    list(enemyDeadClips, lib.EnemyDead);
    list(playerDeadClips, lib.PlayerDead);
    list(playerInjuryClips, lib.PlayerInjury);
    list(arrowCreatedClips, lib.ArrowCreated);
    list(fireballCreatedClips, lib.FireballCreated);
    list(spearCreatedClips, lib.SpearCreated);
    list(hitBodyClips, lib.HitBody);
    list(hitHeadClips, lib.HitHead);
    list(hitFireballClips, lib.HitFireball);
    auto one = [](Engine::ClipRef& field, const Engine::ClipRef& clip) {
        if (!field) field = clip;
    };
    one(weaponHit, lib.WeaponHit);
    one(weaponHitShield, lib.WeaponHitShield);
    one(swordSwoosh, lib.SwordSwoosh);
    one(shieldUp, lib.ShieldUp);
    one(healing, lib.Healing);
    one(coinsOut, lib.CoinsOut);
    one(clickClip, lib.Click);
    one(levelUpClip, lib.LevelUp);
    one(chestOpen, lib.ChestOpen);
    one(rewardClip, lib.Reward);
}

// Both settings count as on when nothing has been saved. The volumes must be read before any fade
// starts: read after a fade to 0, they would make 0 the full volume for the rest of the run.
void SoundManager::Load() {
    if (_loaded) return;
    _loaded = true;
    _bgmOn = GameSaver::GetBool(GameKey::KEY_BACKGROUND_MUSIC, true);
    _sfxOn = GameSaver::GetBool(GameKey::KEY_SOUND_EFFECT, true);
    if (_bgmMenuSource) _originVolumeMenuBGM = _bgmMenuSource->Volume();
    if (_bgmGameplaySource) _originVolumeGameplayBGM = _bgmGameplaySource->Volume();
}

bool SoundManager::IsBGMPlaying() {
    Load();
    return _bgmOn;
}

bool SoundManager::IsSFXPlaying() {
    Load();
    return _sfxOn;
}

void SoundManager::TurnOnBGM() {
    Load();
    // Already on: nothing is saved, played or traced again.
    if (_bgmOn) return;
    _bgmOn = true;
    GameSaver::SetBool(GameKey::KEY_BACKGROUND_MUSIC, true);
    if (_bgmMenuSource) {
        _bgmMenuSource->Play();
        TraceMusic("MenuBGM", "play");
    }
}

void SoundManager::TurnOffBGM() {
    Load();
    if (!_bgmOn) return;
    _bgmOn = false;
    GameSaver::SetBool(GameKey::KEY_BACKGROUND_MUSIC, false);
    if (_bgmMenuSource) {
        _bgmMenuSource->Stop();
        TraceMusic("MenuBGM", "stop");
    }
}

void SoundManager::TurnOnSfx() {
    Load();
    if (_sfxOn) return;
    _sfxOn = true;
    GameSaver::SetBool(GameKey::KEY_SOUND_EFFECT, true);
}

// Later effects are held back by `_sfxOn`, which both play methods test; the Stop is for what the
// gameplay source is already playing.
void SoundManager::TurnOffSfx() {
    Load();
    if (!_sfxOn) return;
    _sfxOn = false;
    if (_gameplaySfxSource) _gameplaySfxSource->Stop();
    GameSaver::SetBool(GameKey::KEY_SOUND_EFFECT, false);
}

// The tween reads the volume through the getter, so a fade that replaces a half-finished one
// carries on from the level reached instead of jumping. The caller keeps the handle and must kill
// the old fade first.
Engine::TweenHandle SoundManager::FadeTo(AudioSource& source, float volume) {
    AudioSource* s = &source;
    // Real time: a fade asked for while the game stands still must still finish.
    return GetWorld()
        .GetTweens()
        .To([s] { return s->Volume(); }, [s](float v) { s->SetVolume(v); }, volume, FADE_SECONDS, s)
        .SetEase(Engine::Ease::Linear)
        .SetUnscaled();
}

void SoundManager::PlayBGM() {
    Load();
    if (!_bgmOn || !_bgmMenuSource) return;
    // A fade still running would go on writing its own volume over the one restored below.
    _menuFade.Kill();
    if (_bgmMenuSource->Volume() != _originVolumeMenuBGM) _bgmMenuSource->SetVolume(_originVolumeMenuBGM);
    _bgmMenuSource->Play();
    TraceMusic("MenuBGM", "play");
}

// Only the volume goes down; the source is not stopped when the fade ends. PlayBGM brings the
// volume back.
void SoundManager::FadeOffMenuBGM() {
    Load();
    if (!_bgmOn || !_bgmMenuSource) return;
    _menuFade.Kill();
    _menuFade = FadeTo(*_bgmMenuSource, 0);
    TraceMusic("MenuBGM", "fade_off");
}

void SoundManager::PlayGameplayBGM(bool isFadeOn) {
    Load();
    if (!_bgmOn || !_bgmGameplaySource) return;
    _gameplayFade.Kill();
    if (isFadeOn) {
        // Climbs from the present volume, which is 0 after a completed FadeOffGameplayBGM.
        _gameplayFade = FadeTo(*_bgmGameplaySource, _originVolumeGameplayBGM);
    } else {
        _bgmGameplaySource->SetVolume(_originVolumeGameplayBGM);
    }
    _bgmGameplaySource->Play();
    TraceMusic("GameplayBGM", isFadeOn ? "fade_in" : "play");
}

void SoundManager::FadeOffGameplayBGM() {
    Load();
    if (!_bgmOn || !_bgmGameplaySource) return;
    _gameplayFade.Kill();
    _gameplayFade = FadeTo(*_bgmGameplaySource, 0);
    TraceMusic("GameplayBGM", "fade_off");
}

// List sounds draw one variant, single sounds draw nothing. The index needs an upper bound that is
// itself left out: with three clips the draw must be 0, 1 or 2. Both temporaries are members, so
// they are cleared first, or a type without a case would repeat the previous sound.
void SoundManager::PlayGameplaySfx(GameplayAudioType type) {
    Load();
    _tempArr = nullptr;
    _tempClip = nullptr;
    switch (type) {
    case GameplayAudioType::EnemyDead: _tempArr = &enemyDeadClips; break;
    case GameplayAudioType::PlayerDead: _tempArr = &playerDeadClips; break;
    case GameplayAudioType::PlayerInjury: _tempArr = &playerInjuryClips; break;
    case GameplayAudioType::ArrowCreated: _tempArr = &arrowCreatedClips; break;
    case GameplayAudioType::FireballCreated: _tempArr = &fireballCreatedClips; break;
    case GameplayAudioType::SpearCreated: _tempArr = &spearCreatedClips; break;
    case GameplayAudioType::HitBody: _tempArr = &hitBodyClips; break;
    case GameplayAudioType::HitHead: _tempArr = &hitHeadClips; break;
    case GameplayAudioType::HitFireball: _tempArr = &hitFireballClips; break;
    case GameplayAudioType::WeaponHit: _tempClip = weaponHit; break;
    case GameplayAudioType::WeaponHitShield: _tempClip = weaponHitShield; break;
    case GameplayAudioType::SwordSwoosh: _tempClip = swordSwoosh; break;
    case GameplayAudioType::Healing: _tempClip = healing; break;
    case GameplayAudioType::ShieldUp: _tempClip = shieldUp; break;
    case GameplayAudioType::CoinsOut: _tempClip = coinsOut; break;
    }
    // The variant is drawn even with sounds off: the fight draws from the same random source,
    // and must not replay differently because the player muted it.
    if (_tempArr && !_tempArr->empty())
        _tempClip = (*_tempArr)[static_cast<size_t>(
            Utilities::GameHelper::GetRandomInteger(0, static_cast<int>(_tempArr->size()), false))];
    // An empty list skips the draw and leaves `_tempClip` null, so it ends here in silence.
    if (!_sfxOn || !_tempClip || !_gameplaySfxSource) return;
    _gameplaySfxSource->PlayOneShot(_tempClip);
    TraceSound(Utilities::ToString(type), *_tempClip);
}

// No random draw is made here, so interface sounds do not shift the sequence the fight draws from.
void SoundManager::PlayCommonSfx(ActionAudioType type) {
    Load();
    _tempClip = nullptr;
    switch (type) {
    case ActionAudioType::Click: _tempClip = clickClip; break;
    case ActionAudioType::LevelUp: _tempClip = levelUpClip; break;
    case ActionAudioType::ChestOpen: _tempClip = chestOpen; break;
    case ActionAudioType::Reward: _tempClip = rewardClip; break;
    }
    if (!_sfxOn || !_tempClip || !_commonSfxSource) return;
    _commonSfxSource->PlayOneShot(_tempClip);
    TraceSound(Utilities::ToString(type), *_tempClip);
}

} // namespace Valdrin::Manager
