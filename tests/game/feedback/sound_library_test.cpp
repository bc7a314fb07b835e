/*
 * Checks the generated sounds by examining their samples directly, without playing them. Effects
 * and interface sounds go through a shared health check and, for the effects, limits on length and
 * on the number of variants. The music loops are also tested for a smooth join, a whole number of
 * bars and equal results whether made in steps or at once. The last test builds a second library
 * and requires it to match the shared one sample for sample.
 */
#include "game/feedback/music_recipes.hpp"
#include "game/feedback/sound_library.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

using Engine::ClipRef;
using Valdrin::Manager::MusicRecipes;
using Valdrin::Manager::SoundLibrary;
using Valdrin::Utilities::ActionAudioType;
using Valdrin::Utilities::GameplayAudioType;
using Valdrin::Utilities::ToString;

namespace {

// -40 dBFS: anything quieter is a broken recipe, not a quiet sound.
constexpr float RMS_FLOOR = 0.01f;

// Presence and content are fatal checks because the lines after them need a clip with samples. A
// fatal failure leaves this helper alone; the calling test carries on. A peak of exactly 1.0 is
// accepted.
void ExpectHealthy(const ClipRef& clip, const std::string& what) {
    ASSERT_TRUE(clip) << what;
    const auto& s = clip->Samples();
    ASSERT_FALSE(s.empty()) << what;
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); })) << what << " has NaN/inf";
    EXPECT_LE(clip->Peak(), 1.0f) << what << " clips";
    EXPECT_GT(clip->Rms(), RMS_FLOOR) << what << " is nearly silent";
}

} // namespace

TEST(SoundLibrary, EveryGameplaySoundHasAudibleCleanClips) {
    const SoundLibrary& lib = SoundLibrary::Shared();
    // Walks the enum by number from 0 up to CoinsOut, so a sound type placed after CoinsOut is not
    // covered until this bound moves.
    for (int t = 0; t <= static_cast<int>(GameplayAudioType::CoinsOut); ++t) {
        const auto type = static_cast<GameplayAudioType>(t);
        const auto clips = lib.ClipsFor(type);
        ASSERT_FALSE(clips.empty()) << ToString(type);
        for (const ClipRef& c : clips) {
            ExpectHealthy(c, ToString(type));
            EXPECT_LE(c->Length(), 2.0f) << ToString(type) << ": an effect, not a song";
        }
    }
}

TEST(SoundLibrary, EveryInterfaceSoundHasAnAudibleCleanClip) {
    const SoundLibrary& lib = SoundLibrary::Shared();
    for (auto type : {ActionAudioType::Click, ActionAudioType::LevelUp, ActionAudioType::ChestOpen, ActionAudioType::Reward})
        ExpectHealthy(lib.ClipFor(type), ToString(type));
}

TEST(SoundLibrary, ListSoundsComeInDistinctVariants) {
    const SoundLibrary& lib = SoundLibrary::Shared();
    for (auto type : {GameplayAudioType::EnemyDead, GameplayAudioType::PlayerDead, GameplayAudioType::PlayerInjury,
                      GameplayAudioType::ArrowCreated, GameplayAudioType::FireballCreated,
                      GameplayAudioType::SpearCreated, GameplayAudioType::HitBody, GameplayAudioType::HitHead,
                      GameplayAudioType::HitFireball}) {
        const auto clips = lib.ClipsFor(type);
        EXPECT_GE(clips.size(), 2u) << ToString(type);
        EXPECT_LE(clips.size(), 3u) << ToString(type);
        // Later variants are compared with the first one: with three clips, 1 against 0 and 2
        // against 0.
        for (size_t i = 1; i < clips.size(); ++i)
            EXPECT_NE(clips[i]->Samples(), clips[0]->Samples()) << ToString(type) << " variant " << i;
    }
}

TEST(SoundLibrary, MusicLoopsLastEightToSixteenSecondsAndJoinWithoutAClick) {
    const SoundLibrary& lib = SoundLibrary::Shared();
    for (const ClipRef& loop : {lib.MenuMusic, lib.GameplayMusic}) {
        ExpectHealthy(loop, loop->Name());
        EXPECT_GE(loop->Length(), 8.0f) << loop->Name();
        EXPECT_LE(loop->Length(), 16.0f) << loop->Name();
        const auto& s = loop->Samples();
        // The join must be no bigger a step than the music takes between neighbours anyway.
        float largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        // When the loop repeats, the last sample is followed by the first, so their difference is
        // the step heard at the seam. It must pass both a fixed limit and the loop's own largest
        // step.
        const float join = std::fabs(s.front() - s.back());
        EXPECT_LT(join, 0.02f) << loop->Name();
        EXPECT_LE(join, largestStep) << loop->Name();
        // And no fade to silence at the ends to hide a seam: the loop sounds right through.
        auto rms = [&](size_t from, size_t to) {
            // Summed in double because a music loop adds up very many small squares, where a float
            // total would lose precision.
            double sum = 0;
            for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
            return std::sqrt(sum / static_cast<double>(to - from));
        };
        // One hundredth of the loop at either end: 0.1 s of a 10 s loop. A fade to silence there
        // would pull the level under the floor.
        const size_t tail = s.size() / 100;
        EXPECT_GT(rms(0, tail), RMS_FLOOR) << loop->Name();
        EXPECT_GT(rms(s.size() - tail, s.size()), RMS_FLOOR) << loop->Name();
    }
}

TEST(SoundLibrary, MusicLoopsHoldWholeBars) {
    const SoundLibrary& lib = SoundLibrary::Shared();
    // A bar is four beats of 60 / bpm seconds. At 120 beats per minute it lasts 2 s, so a 16 s
    // loop would hold 8 bars.
    const auto bars = [](const ClipRef& c, float bpm) { return c->Length() / (4 * 60 / bpm); };
    EXPECT_NEAR(bars(lib.MenuMusic, MusicRecipes::MENU_BPM), MusicRecipes::MENU_BARS, 1e-4);
    EXPECT_NEAR(bars(lib.GameplayMusic, MusicRecipes::GAMEPLAY_BPM), MusicRecipes::GAMEPLAY_BARS, 1e-4);
}

// A page makes the music loops a step at a time: several steps, the same samples.
TEST(SoundLibrary, MusicLoopsInStepsSoundAsMadeAtOnce) {
    for (auto [steps, whole] : {std::pair(&MusicRecipes::MenuLoopSteps, &MusicRecipes::MenuLoop),
                                std::pair(&MusicRecipes::GameplayLoopSteps, &MusicRecipes::GameplayLoop)}) {
        const Engine::AudioClip::Steps step = steps();
        // Starts at 1 because the call that delivers the samples ends the loop without being
        // counted in its body: five empty results and then the samples make 6.
        int count = 1;
        std::optional<std::vector<float>> done;
        while (!(done = step())) ++count;
        EXPECT_GE(count, 6);
        // Compared exactly, with no tolerance, so splitting the work must not change the result by
        // even a rounding error.
        EXPECT_EQ(*done, whole());
    }
}

TEST(SoundLibrary, SynthesisIsDeterministic) {
    // Builds a separate library, so the comparison is between two runs of the synthesis and not
    // between a library and itself.
    const auto again = SoundLibrary::Build();
    const auto first = SoundLibrary::Shared().All();
    const auto second = again->All();
    // Fatal because the loop indexes both lists by the first one's size. Clips are paired by
    // position, so their order has to be the same in both builds too.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]->Name(), second[i]->Name());
        EXPECT_EQ(first[i]->Samples(), second[i]->Samples()) << first[i]->Name();
    }
}
