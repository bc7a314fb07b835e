/*
 * Checks how SoundManager plays effects and music, keeps its two on/off switches in the save and
 * fades volumes. Each test gets an in-memory store, a trace that collects the sound events, and a
 * world stepped by hand at 60 frames a second. Effects are judged by the traced events and by
 * whether their source is playing, music by the state and volume of its source. SetUp installs the
 * store before a test places the manager, because the switches are read from it.
 */
#include "engine/audio/audio_device.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/save_store.hpp"
#include "game/feedback/sound_library.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "tests/support/trace_capture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


using Valdrin::Manager::SoundManager;
using Valdrin::Utilities::ActionAudioType;
using Valdrin::Utilities::GameKey;
using Valdrin::Utilities::GameplayAudioType;
using Valdrin::Utilities::GameSaver;
using Valdrin::Utilities::ToString;

namespace {

const float DT = 1.0f / 60;
// Used by loops that cast 0, 1, 2 and so on to the enum, so CoinsOut must stay the last enumerator
// and the values must run from 0 without gaps; a type added after it would go untested.
constexpr int GAMEPLAY_TYPES = static_cast<int>(GameplayAudioType::CoinsOut) + 1;

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The silent device keeps time only for clips that exist; these tests follow sounds
        // playing and ending, so the default clips are made first (once per run).
        for (const Engine::ClipRef& clip : Valdrin::Manager::SoundLibrary::Shared().All()) clip->Make();
        GameSaver::Use(store.get());
    }
    void TearDown() override {
        // GameSaver was given a bare pointer to the fixture's store, so it is detached before the
        // members are destroyed.
        GameSaver::Use(nullptr);
    }

    // Placed as a scene places it, then one frame so its first frame has run.
    SoundManager& Manager() {
        // Created on the first call, so a test can place its own manager instead and set it up
        // before any frame runs.
        if (!_manager) {
            _manager = world.CreateObject("SoundManager")->AddComponent<SoundManager>();
            world.Frame(DT);
        }
        return *_manager;
    }
    void Advance(float seconds) {
        // Rounding in the summed t could leave it just under the target and run one frame too
        // many; the small margin prevents that. Advance(0.1f) runs 6 frames, while 0.125f is no
        // whole number of frames and runs 8, about 0.133 s.
        for (float t = 0; t < seconds - 1e-4f; t += DT) world.Frame(DT);
    }
    std::vector<nlohmann::json> Sounds() const {
        return trace.Events("sound");
    }
    std::vector<std::string> SoundNames() const {
        std::vector<std::string> names;
        for (const auto& j : Sounds()) names.push_back(j["name"]);
        return names;
    }
    void PlayEverything() {
        for (int t = 0; t < GAMEPLAY_TYPES; ++t) Manager().PlayGameplaySfx(static_cast<GameplayAudioType>(t));
        for (auto t : {ActionAudioType::Click, ActionAudioType::LevelUp, ActionAudioType::ChestOpen, ActionAudioType::Reward})
            Manager().PlayCommonSfx(t);
    }

    std::unique_ptr<Engine::SaveStore> store = Engine::SaveStore::OpenInMemory();
    Valdrin::Testing::TraceCapture trace;
    Engine::World world;

private:
    SoundManager* _manager = nullptr;
};

} // namespace

TEST_F(SoundManagerTest, FreshInstallHasMusicAndSoundsOnAndWritesNothing) {
    EXPECT_TRUE(Manager().IsBGMPlaying());
    EXPECT_TRUE(Manager().IsSFXPlaying());
    EXPECT_FALSE(GameSaver::IsExist(GameKey::KEY_BACKGROUND_MUSIC));
    EXPECT_FALSE(GameSaver::IsExist(GameKey::KEY_SOUND_EFFECT));
}

TEST_F(SoundManagerTest, SwitchesAreStoredAtOnceAndReadBackByTheNextStart) {
    // Each start of the game is a world of its own with a fresh manager.
    auto start = [](auto&& use) {
        // This world is destroyed when the lambda returns, so the second manager can learn the
        // switches only from the store, which stays installed between the starts.
        Engine::World game;
        auto* m = game.CreateObject("SoundManager")->AddComponent<SoundManager>();
        game.Frame(DT);
        use(*m);
    };
    start([](SoundManager& m) {
        m.TurnOffBGM();
        m.TurnOffSfx();
    });
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_FALSE(GameSaver::GetBool(GameKey::KEY_BACKGROUND_MUSIC, true));
    EXPECT_FALSE(GameSaver::GetBool(GameKey::KEY_SOUND_EFFECT, true));
    start([](SoundManager& m) {
        EXPECT_FALSE(m.IsBGMPlaying());
        EXPECT_FALSE(m.IsSFXPlaying());
        m.TurnOnBGM();
        m.TurnOnSfx();
    });
    EXPECT_TRUE(GameSaver::GetBool(GameKey::KEY_BACKGROUND_MUSIC, false));
    EXPECT_TRUE(GameSaver::GetBool(GameKey::KEY_SOUND_EFFECT, false));
}

TEST_F(SoundManagerTest, EveryTypePlaysOnItsSourceAndTracesItsName) {
    PlayEverything();
    std::vector<std::string> expected;
    for (int t = 0; t < GAMEPLAY_TYPES; ++t) expected.push_back(ToString(static_cast<GameplayAudioType>(t)));
    for (auto t : {ActionAudioType::Click, ActionAudioType::LevelUp, ActionAudioType::ChestOpen, ActionAudioType::Reward})
        expected.push_back(ToString(t));
    EXPECT_EQ(SoundNames(), expected);
    EXPECT_TRUE(Manager()._gameplaySfxSource->IsPlaying());
    EXPECT_TRUE(Manager()._commonSfxSource->IsPlaying());
    EXPECT_FALSE(Manager()._bgmMenuSource->IsPlaying()) << "effects never start music";
}

TEST_F(SoundManagerTest, WithSoundsOffNothingPlays) {
    Manager().TurnOffSfx();
    PlayEverything();
    EXPECT_TRUE(SoundNames().empty());
    EXPECT_FALSE(Manager()._gameplaySfxSource->IsPlaying());
    EXPECT_FALSE(Manager()._commonSfxSource->IsPlaying());
    Manager().TurnOnSfx();
    Manager().PlayGameplaySfx(GameplayAudioType::HitHead);
    EXPECT_EQ(SoundNames(), std::vector<std::string>{"HitHead"});
}

TEST_F(SoundManagerTest, SwitchingSoundsOffCutsAPlayingGameplayEffect) {
    Manager().PlayGameplaySfx(GameplayAudioType::PlayerDead);
    Manager().PlayCommonSfx(ActionAudioType::LevelUp);
    Advance(0.1f);
    ASSERT_TRUE(Manager()._gameplaySfxSource->IsPlaying());
    Manager().TurnOffSfx();
    EXPECT_FALSE(Manager()._gameplaySfxSource->IsPlaying());
    EXPECT_TRUE(Manager()._commonSfxSource->IsPlaying()) << "only the fight's effects are cut";
}

TEST_F(SoundManagerTest, EmptyListOrMissingClipPlaysNothing) {
    Manager().hitHeadClips.clear();
    Manager().weaponHit = nullptr;
    Manager().clickClip = nullptr;
    Manager().PlayGameplaySfx(GameplayAudioType::HitHead);
    Manager().PlayGameplaySfx(GameplayAudioType::WeaponHit);
    Manager().PlayCommonSfx(ActionAudioType::Click);
    EXPECT_TRUE(SoundNames().empty());
    EXPECT_FALSE(Manager()._gameplaySfxSource->IsPlaying());
    EXPECT_FALSE(Manager()._commonSfxSource->IsPlaying());
}

TEST_F(SoundManagerTest, VariantsAreDrawnEvenlyFromTheGamesRandomSource) {
    std::map<std::string, int> seen;
    Engine::Random::Shared().Seed(11);
    for (int i = 0; i < 300; ++i) Manager().PlayGameplaySfx(GameplayAudioType::EnemyDead);
    for (const auto& j : Sounds()) ++seen[j["clip"]];
    ASSERT_EQ(seen.size(), Manager().enemyDeadClips.size());
    // 300 plays over n clips average 300/n each: 100 for three clips, 75 for four. With five the
    // average is 60 and the check cannot pass, so more variants need more plays.
    for (const auto& [clip, count] : seen) EXPECT_GT(count, 60) << clip;
}

TEST_F(SoundManagerTest, MutingDoesNotChangeTheFightsRandomSequence) {
    auto drawAfterPlays = [&](bool sfxOn) {
        if (sfxOn) Manager().TurnOnSfx();
        else Manager().TurnOffSfx();
        // With the same seed before both runs, the next value matches when muted plays consume as
        // many draws as audible ones. If muting skipped the choice of a variant, later random
        // rolls would depend on the sound switch.
        Engine::Random::Shared().Seed(99);
        for (int i = 0; i < 10; ++i) Manager().PlayGameplaySfx(GameplayAudioType::HitBody);
        return Engine::Random::Shared().NextU32();
    };
    EXPECT_EQ(drawAfterPlays(true), drawAfterPlays(false));
}

TEST_F(SoundManagerTest, GameplayMusicFadesBackToItsAuthoredVolumeOverAQuarterSecond) {
    SoundManager& m = Manager();
    const float authored = m._bgmGameplaySource->Volume();
    ASSERT_GT(authored, 0);
    m.PlayGameplayBGM(false);
    EXPECT_TRUE(m._bgmGameplaySource->IsPlaying());
    m.FadeOffGameplayBGM();
    Advance(0.3f);
    EXPECT_FLOAT_EQ(m._bgmGameplaySource->Volume(), 0);
    EXPECT_TRUE(m._bgmGameplaySource->IsPlaying()) << "faded, not stopped";

    m.PlayGameplayBGM(true);
    // 8 frames are about 0.133 s, a little over half of the fade, so the volume must lie well
    // between the two ends; the 9 frames below bring the total to about 0.283 s, past the end.
    Advance(0.125f);
    EXPECT_GT(m._bgmGameplaySource->Volume(), 0.2f * authored);
    EXPECT_LT(m._bgmGameplaySource->Volume(), 0.8f * authored);
    Advance(0.15f);
    EXPECT_FLOAT_EQ(m._bgmGameplaySource->Volume(), authored);
    EXPECT_TRUE(m._bgmGameplaySource->IsPlaying());
}

TEST_F(SoundManagerTest, FadesRunOnRealTimeWhileTheGameIsPaused) {
    SoundManager& m = Manager();
    m.PlayGameplayBGM(false);
    // At scale 0 game time stands still, so a fade counted in scaled time would stay at full
    // volume however many frames run.
    world.GetClock().SetTimeScale(0);
    m.FadeOffGameplayBGM();
    Advance(0.3f);
    EXPECT_FLOAT_EQ(m._bgmGameplaySource->Volume(), 0);
}

TEST_F(SoundManagerTest, PlayingAgainMidFadeCancelsTheFade) {
    SoundManager& m = Manager();
    const float authored = m._bgmGameplaySource->Volume();
    m.PlayGameplayBGM(false);
    m.FadeOffGameplayBGM();
    Advance(0.1f);
    m.PlayGameplayBGM(false);
    EXPECT_FLOAT_EQ(m._bgmGameplaySource->Volume(), authored);
    Advance(0.3f);
    EXPECT_FLOAT_EQ(m._bgmGameplaySource->Volume(), authored) << "the old fade must not pull it down again";
}

TEST_F(SoundManagerTest, MenuMusicFadesSilentlyAndPlayBGMRestoresItsVolume) {
    SoundManager& m = Manager();
    const float authored = m._bgmMenuSource->Volume();
    m.PlayBGM();
    m.FadeOffMenuBGM();
    Advance(0.3f);
    EXPECT_FLOAT_EQ(m._bgmMenuSource->Volume(), 0);
    EXPECT_TRUE(m._bgmMenuSource->IsPlaying());
    // No frame runs before the next check, so the volume has to jump back within the call rather
    // than fade in.
    m.PlayBGM();
    EXPECT_FLOAT_EQ(m._bgmMenuSource->Volume(), authored);
    EXPECT_TRUE(m._bgmMenuSource->IsPlaying());
}

TEST_F(SoundManagerTest, AuthoredVolumesAreThoseSetBeforeTheFirstFrame) {
    // Manager() would run the first frame at once; the object is placed by hand so that the volume
    // can be changed before it.
    auto* m = world.CreateObject("SoundManager")->AddComponent<SoundManager>();
    m->_bgmGameplaySource->SetVolume(0.3f);
    world.Frame(DT);
    m->_bgmGameplaySource->SetVolume(0.9f); // a later change is not the authored value
    m->FadeOffGameplayBGM();
    Advance(0.3f);
    // Playing restores the volume held at the first frame, 0.3, not the 0.9 set later nor the 0
    // left by the fade.
    m->PlayGameplayBGM(false);
    EXPECT_FLOAT_EQ(m->_bgmGameplaySource->Volume(), 0.3f);
}

TEST_F(SoundManagerTest, MusicSwitchStartsAndStopsTheMenuMusicOnly) {
    SoundManager& m = Manager();
    m.PlayGameplayBGM(false);
    m.PlayBGM();
    m.TurnOffBGM();
    EXPECT_FALSE(m._bgmMenuSource->IsPlaying());
    m.PlayBGM();
    m.PlayGameplayBGM(true);
    EXPECT_FALSE(m._bgmMenuSource->IsPlaying()) << "music off: nothing starts";
    // The track was started while music was on, so it is stopped by hand; the check then shows
    // that PlayGameplayBGM itself starts nothing with music off.
    m._bgmGameplaySource->Stop();
    m.PlayGameplayBGM(false);
    EXPECT_FALSE(m._bgmGameplaySource->IsPlaying());
    m.TurnOnBGM();
    EXPECT_TRUE(m._bgmMenuSource->IsPlaying());
    EXPECT_FALSE(m._bgmGameplaySource->IsPlaying());
}

TEST_F(SoundManagerTest, MusicPlaysOnReservedChannelsThroughABurstOfEffects) {
    SoundManager& m = Manager();
    m.PlayGameplayBGM(false);
    // No frame passes between the plays, so none runs out in the meantime; three times the channel
    // count would claim the music's channel too if it were not reserved.
    for (int i = 0; i < 3 * Engine::AudioDevice::CHANNELS; ++i) m.PlayGameplaySfx(GameplayAudioType::HitBody);
    EXPECT_TRUE(m._bgmGameplaySource->IsPlaying());
}
