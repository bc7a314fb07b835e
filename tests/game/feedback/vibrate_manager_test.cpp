/*
 * Checks when the game asks for a haptic and what it asks for, using a recorder in place of the
 * real device. The fixture binds the recorder and an in-memory save store, then makes the
 * VibrateManager on first use so that it reads its switch from that store. Each test changes the
 * switch or calls Vibrate and compares the recorded entries. A last test looks at the SDL rumble
 * table directly and needs no manager.
 */
#include "engine/core/world.hpp"
#include "engine/services/recording_haptics.hpp"
#include "engine/services/sdl_haptics.hpp"
#include "engine/storage/save_store.hpp"
#include "game/feedback/vibrate_manager.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"

#include <gtest/gtest.h>

using Engine::HapticKind;
using Engine::RecordingHaptics;
using Valdrin::Manager::VibrateManager;
using Valdrin::Utilities::GameKey;
using Valdrin::Utilities::GameSaver;
using Entry = RecordingHaptics::Entry;

namespace {

class VibrateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSaver::Use(store.get());
        Engine::Haptics::Use(&haptics);
    }
    void TearDown() override {
        // Both bindings are raw pointers to members of this fixture, so they are cleared before
        // those members are destroyed.
        Engine::Haptics::Use(nullptr);
        GameSaver::Use(nullptr);
    }
    VibrateManager& Manager() {
        // Made on first use, which lets a test store a switch value before the manager's first
        // frame.
        if (!_manager) {
            _manager = world.CreateObject("VibrateManager")->AddComponent<VibrateManager>();
            world.Frame(1.0f / 60);
        }
        return *_manager;
    }

    std::unique_ptr<Engine::SaveStore> store = Engine::SaveStore::OpenInMemory();
    RecordingHaptics haptics;
    Engine::World world;

private:
    VibrateManager* _manager = nullptr;
};

} // namespace

TEST_F(VibrateManagerTest, FreshInstallIsOnAndSwitchingOnAgainDoesNothing) {
    EXPECT_TRUE(Manager().IsVibrateOn());
    Manager().TurnOnVibrate();
    EXPECT_TRUE(haptics.Played.empty());
    // Vibration is already on by default, so the call changes nothing and must not write the key
    // either.
    EXPECT_FALSE(GameSaver::IsExist(GameKey::KEY_VIBRATE));
}

TEST_F(VibrateManagerTest, SwitchingOnGivesExactlyOneSuccessHaptic) {
    Manager().TurnOffVibrate();
    EXPECT_FALSE(GameSaver::GetBool(GameKey::KEY_VIBRATE, true));
    EXPECT_TRUE(haptics.Played.empty());
    Manager().TurnOnVibrate();
    // The second call finds the switch already on, so it adds no second entry.
    Manager().TurnOnVibrate();
    EXPECT_EQ(haptics.Played, (std::vector<Entry>{{HapticKind::Success, false}}));
    EXPECT_TRUE(GameSaver::GetBool(GameKey::KEY_VIBRATE, false));
}

TEST_F(VibrateManagerTest, VibrateFollowsTypeAndDefaultOnlyWhileOn) {
    struct Case {
        HapticKind Type;
        bool UseDefault;
        Entry Expected;
    };
    const Case cases[] = {
        {HapticKind::MediumImpact, false, {HapticKind::MediumImpact, false}},
        {HapticKind::Selection, false, {HapticKind::Selection, false}},
        {HapticKind::None, false, {HapticKind::None, false}},
        {HapticKind::HeavyImpact, true, {HapticKind::None, true}},
    };
    // The cases show that the type is passed on as given while UseDefault is false, even None.
    // When it is true the type is dropped: HeavyImpact with true is recorded as None with true.
    for (const Case& c : cases) {
        haptics.Played.clear();
        Manager().Vibrate(c.Type, c.UseDefault);
        EXPECT_EQ(haptics.Played, std::vector<Entry>{c.Expected}) << Engine::ToString(c.Type);
    }
    Manager().TurnOffVibrate();
    // Switching off adds no entry, but the last case of the loop left one behind, which must go
    // before the empty check.
    haptics.Played.clear();
    for (const Case& c : cases) Manager().Vibrate(c.Type, c.UseDefault);
    EXPECT_TRUE(haptics.Played.empty());
}

TEST_F(VibrateManagerTest, SwitchIsReadBackByTheNextStart) {
    // Written before the first Manager() call; once the manager has started, a change in the store
    // would come too late for this test.
    GameSaver::SetBool(GameKey::KEY_VIBRATE, false);
    EXPECT_FALSE(Manager().IsVibrateOn());
    Manager().Vibrate(HapticKind::HeavyImpact);
    EXPECT_TRUE(haptics.Played.empty());
}

TEST(SdlHaptics, ImpactsGrowInStrengthAndNoneIsThePlainVibration) {
    using Engine::SdlHaptics;
    EXPECT_LT(SdlHaptics::RumbleFor(HapticKind::LightImpact).Strength,
              SdlHaptics::RumbleFor(HapticKind::MediumImpact).Strength);
    EXPECT_LT(SdlHaptics::RumbleFor(HapticKind::MediumImpact).Strength,
              SdlHaptics::RumbleFor(HapticKind::HeavyImpact).Strength);
    // None still has a duration, that of the plain vibration, so it must not be read as no
    // vibration at all.
    EXPECT_EQ(SdlHaptics::RumbleFor(HapticKind::None).Milliseconds, SdlHaptics::PLAIN_VIBRATION.Milliseconds);
}
