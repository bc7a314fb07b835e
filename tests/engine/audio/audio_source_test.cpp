/*
 * Plays clips through sources and straight through the device, and checks when they start, end,
 * share channels and get cut off. The fixture's tests use the silent device, where a sound runs
 * out only as world frames move the clock past its length. Voices belong to the device rather than
 * to a world, so tests stop what they leave playing. The later tests count recipe steps to prove
 * when samples are made, and the last one opens the SDL mixer and closes it again, which returns
 * the device to its silent state.
 */
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using Engine::AudioClip;
using Engine::AudioDevice;
using Engine::AudioSource;
using Engine::ClipRef;

namespace {

const float DT = 1.0f / 60;

// A constant level is enough, since these tests look at timing and state, not at what is heard.
// The sample count sets the length: half a second gives half of SAMPLE_RATE samples.
ClipRef Tone(float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * AudioClip::SAMPLE_RATE), 0.25f);
    return std::make_shared<const AudioClip>("tone", std::move(samples));
}

// The silent device: time is the world's unscaled clock, advanced frame by frame.
class AudioSourceTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the world and its sources still exist
    // when the voices stop. Without it, leftover voices would be counted by the next test's
    // PlayingCount.
    void TearDown() override { AudioDevice::StopAll(); }

    AudioSource* Source(bool music = false) {
        auto* s = world.CreateObject("source")->AddComponent<AudioSource>();
        s->Music = music;
        return s;
    }
    void Advance(float seconds) {
        // Steps whole frames, so the clock may pass the asked time by up to a frame. 0.4 s is
        // about 24 frames; callers keep well clear of a clip's end rather than testing at it.
        for (float t = 0; t < seconds; t += DT) world.Frame(DT);
    }

    Engine::World world;
};

} // namespace

TEST_F(AudioSourceTest, ClipPlaysForItsLengthLoopKeepsGoing) {
    AudioSource* once = Source();
    once->Clip = Tone(0.5f);
    once->Play();
    AudioSource* loop = Source();
    loop->Clip = Tone(0.5f);
    loop->Loop = true;
    loop->Play();
    EXPECT_TRUE(once->IsPlaying());
    Advance(0.4f);
    EXPECT_TRUE(once->IsPlaying());
    // The clock is now near 0.6 s, past the 0.5 s of both clips, so only looping can explain a
    // sound that still plays.
    Advance(0.2f);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsOneShotsToo) {
    AudioSource* s = Source();
    s->PlayOneShot(Tone(2));
    s->PlayOneShot(Tone(2));
    EXPECT_TRUE(s->IsPlaying());
    // The two queries differ: IsPlaying also counts one-shots, while IsClipPlaying looks at the
    // source's own Clip, which was never set here.
    EXPECT_FALSE(s->IsClipPlaying());
    EXPECT_EQ(AudioDevice::PlayingCount(), 2);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(AudioDevice::PlayingCount(), 0);
}

TEST_F(AudioSourceTest, PlayWithoutClipOrWhileDisabledIsSilent) {
    AudioSource* s = Source();
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    s->Clip = Tone(1);
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot(Tone(1));
    // One count covers both refused calls, the Play with a clip set and the one-shot.
    EXPECT_EQ(AudioDevice::PlayingCount(), 0);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsSounds) {
    AudioSource* a = Source();
    a->Clip = Tone(5);
    a->Play();
    AudioSource* b = Source();
    b->PlayOneShot(Tone(5));
    EXPECT_EQ(AudioDevice::PlayingCount(), 2);
    a->Object().SetActive(false);
    EXPECT_EQ(AudioDevice::PlayingCount(), 1);
    // Deactivating above had to silence the source at once; here a frame runs before the count is
    // read, so the check does not depend on the object going immediately.
    world.Destroy(&b->Object());
    world.Frame(DT);
    EXPECT_EQ(AudioDevice::PlayingCount(), 0);
}

TEST_F(AudioSourceTest, AnEndedSoundsChannelGoesToOthersAndStoppingTheOldOwnerLeavesThemAlone) {
    AudioSource* first = Source();
    first->PlayOneShot(Tone(0.1f));
    Advance(0.2f);
    ASSERT_FALSE(first->IsPlaying());
    AudioSource* other = Source();
    const int effectChannels = AudioDevice::CHANNELS - AudioDevice::RESERVED_CHANNELS;
    // Filling every effect channel forces the one that first used to be handed out again.
    for (int i = 0; i < effectChannels; ++i) other->PlayOneShot(Tone(5));
    EXPECT_EQ(AudioDevice::PlayingCount(), effectChannels) << "every effect channel in use, the ended one included";
    // The old owner may still remember a voice on that channel. If a voice were known by its
    // channel number alone, this Stop would end a stranger's sound and the count would drop by
    // one.
    first->Stop();
    first->SetVolume(0);
    EXPECT_EQ(AudioDevice::PlayingCount(), effectChannels);
    EXPECT_FALSE(first->IsPlaying());
}

TEST_F(AudioSourceTest, EffectsNeverTakeTheMusicChannels) {
    AudioSource* music = Source(true);
    music->Clip = Tone(1);
    music->Loop = true;
    music->Play();
    AudioSource* sfx = Source();
    // Far more effects than there are channels, so later ones must displace earlier ones. The
    // final count, all effect channels plus one, shows that none spilled into the reserved ones.
    for (int i = 0; i < 3 * AudioDevice::CHANNELS; ++i) sfx->PlayOneShot(Tone(3));
    EXPECT_TRUE(music->IsClipPlaying());
    EXPECT_TRUE(sfx->IsPlaying()) << "a full mixer still plays the newest effect";
    EXPECT_EQ(AudioDevice::PlayingCount(), AudioDevice::CHANNELS - AudioDevice::RESERVED_CHANNELS + 1);
}

TEST_F(AudioSourceTest, FullMixerDropsTheOldestOneShotBeforeAnyLoop) {
    AudioSource* loops = Source();
    loops->Clip = Tone(1);
    loops->Loop = true;
    // The loop is not music, so it competes for effect channels, and it starts first. Dropping
    // simply the oldest sound would pick it.
    loops->Play();
    AudioSource* sfx = Source();
    for (int i = 0; i < 2 * AudioDevice::CHANNELS; ++i) sfx->PlayOneShot(Tone(3));
    EXPECT_TRUE(loops->IsClipPlaying());
}

TEST(AudioDevice, HeadlessOpenStaysSilentAndPlayStillTracksState) {
    // False here means that no mixer was opened, not that sounds are refused: voices are still
    // tracked below.
    EXPECT_FALSE(AudioDevice::Open(true));
    EXPECT_FALSE(AudioDevice::IsOpen());
    ClipRef clip = Tone(1);
    EXPECT_EQ(clip->Chunk(), nullptr);
    auto v = AudioDevice::Start(*clip, 1, false, false);
    EXPECT_TRUE(AudioDevice::IsPlaying(v));
    AudioDevice::Stop(v);
    EXPECT_FALSE(AudioDevice::IsPlaying(v));
    const std::vector<float> none;
    EXPECT_FALSE(AudioDevice::Start(AudioClip("empty", none), 1, false, false)) << "an empty clip never plays";
}

// A clip made from a recipe costs nothing until its samples are wanted: the silent device never
// asks (so headless runs synthesise nothing), a reader makes it once, and readers on several
// threads still run the recipe once.
TEST(AudioDevice, RecipeClipIsMadeOnceOnFirstUseAndNeverBySilence) {
    ASSERT_FALSE(AudioDevice::IsOpen());
    // Atomic because the recipe may run on any of the reader threads below.
    std::atomic<int> runs{0};
    auto recipe = [&runs] {
        ++runs;
        return std::vector<float>(4410, 0.25f);
    };
    AudioClip silent("silent", AudioClip::Recipe(recipe));
    EXPECT_FALSE(AudioDevice::Start(silent, 1, false, false)) << "an unmade clip plays as an empty one";
    EXPECT_FALSE(silent.IsMade());
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(silent.Name(), "silent");

    // Asking for the frame count needs the samples, so this is the call that runs the recipe.
    EXPECT_EQ(silent.FrameCount(), 4410u);
    EXPECT_TRUE(silent.IsMade());
    EXPECT_TRUE(AudioDevice::IsPlaying(AudioDevice::Start(silent, 1, false, false))) << "made, it keeps time";
    AudioDevice::StopAll();

    AudioClip shared("shared", AudioClip::Recipe(recipe));
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) readers.emplace_back([&shared] { EXPECT_EQ(shared.Samples().size(), 4410u); });
    for (auto& r : readers) r.join();
    // One run for each clip. Had every reader of the shared clip run the recipe, this would be 1 +
    // 4 = 5.
    EXPECT_EQ(runs.load(), 2);
}

// A recipe in steps: MakeStep runs one step at a time, a reader between steps makes the rest
// at once without starting over, and a plain recipe is one step.
TEST(AudioClip, RecipeInStepsIsMadeAStepAtATimeOrTheRestAtOnce) {
    int steps = 0;
    // The recipe is a factory: each call returns a new stepper with its own n at 0, so one recipe
    // can serve two clips. The outer count sees the steps of them all.
    const AudioClip::StepRecipe recipe = [&steps] {
        return AudioClip::Steps([&steps, n = 0]() mutable -> std::optional<std::vector<float>> {
            ++steps;
            // An empty optional means more steps are to come; the third call hands over the
            // samples, and MakeStep then returns true.
            if (++n < 3) return std::nullopt;
            return std::vector<float>(100, 0.5f);
        });
    };
    AudioClip stepped("stepped", recipe);
    EXPECT_FALSE(stepped.MakeStep());
    EXPECT_FALSE(stepped.MakeStep());
    EXPECT_FALSE(stepped.IsMade());
    EXPECT_TRUE(stepped.MakeStep());
    EXPECT_EQ(stepped.FrameCount(), 100u);
    EXPECT_TRUE(stepped.MakeStep()) << "made stays made";
    EXPECT_EQ(steps, 3);

    steps = 0;
    AudioClip read("read", recipe);
    EXPECT_FALSE(read.MakeStep());
    EXPECT_EQ(read.Samples().size(), 100u);
    // One step from MakeStep and two from the reader. Starting over would have made it 4.
    EXPECT_EQ(steps, 3) << "the reader made the two steps left";

    AudioClip plain("plain", AudioClip::Recipe([] { return std::vector<float>(10, 0.5f); }));
    EXPECT_TRUE(plain.MakeStep());
    EXPECT_EQ(plain.FrameCount(), 10u);
}

// A queue with no time to spare makes one step a call, clip after clip in its order, and
// tells when it is done.
TEST(ClipQueue, MakesItsClipsInOrderAStepAtATime) {
    std::vector<std::string> made;
    // Builds a clip that takes count steps and notes its name at each, so the order of work across
    // clips can be read from one list.
    auto clip = [&made](std::string name, int count) {
        return std::make_shared<const AudioClip>(
            name, AudioClip::StepRecipe([&made, name, count] {
                return AudioClip::Steps([&made, name, count, n = 0]() mutable -> std::optional<std::vector<float>> {
                    made.push_back(name);
                    if (++n < count) return std::nullopt;
                    return std::vector<float>(10, 0.5f);
                });
            }));
    };
    const ClipRef first = clip("first", 2), second = clip("second", 1);
    Engine::ClipQueue queue({first, second});
    // Even a budget of zero makes one step, or a queue called this way would never finish. True
    // means that work is left.
    EXPECT_TRUE(queue.MakeSome(std::chrono::microseconds(0)));
    EXPECT_FALSE(first->IsMade());
    EXPECT_TRUE(queue.MakeSome(std::chrono::microseconds(0)));
    EXPECT_TRUE(first->IsMade());
    EXPECT_FALSE(second->IsMade());
    // The third step is the last one, 2 + 1, so the call that makes it already returns false.
    EXPECT_FALSE(queue.MakeSome(std::chrono::microseconds(0)));
    EXPECT_TRUE(second->IsMade());
    EXPECT_FALSE(queue.MakeSome(std::chrono::seconds(1))) << "nothing left";
    EXPECT_EQ(made, (std::vector<std::string>{"first", "first", "second"}));

    Engine::ClipQueue generous({clip("a", 3), clip("b", 2)});
    EXPECT_FALSE(generous.MakeSome(std::chrono::seconds(10))) << "time enough for every step";
}

// The real mixer, on SDL's dummy output so it runs anywhere.
TEST(AudioDevice, MixerPlaysConvertedChunks) {
    // Must be set before the device opens, since SDL reads the variable when it starts audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!AudioDevice::Open(false)) GTEST_SKIP() << "no SDL audio driver at all";
    const auto spec = AudioDevice::OutputSpec();
    {
        ClipRef clip = Tone(0.5f);
        Mix_Chunk* chunk = clip->Chunk();
        ASSERT_NE(chunk, nullptr);
        // The chunk's length is in bytes, so it is divided by the size of a frame: 16-bit stereo
        // would be 16 / 8 * 2 = 4 bytes.
        const size_t bytesPerFrame = static_cast<size_t>(SDL_AUDIO_BITSIZE(spec.Format) / 8 * spec.Channels);
        // Conversion changes the rate but keeps the duration, so the expected frames scale by
        // output rate over clip rate. Two frames are allowed for rounding.
        EXPECT_NEAR(static_cast<double>(chunk->alen) / static_cast<double>(bytesPerFrame),
                    static_cast<double>(clip->FrameCount()) * spec.Frequency / AudioClip::SAMPLE_RATE, 2);
        EXPECT_EQ(clip->Chunk(), chunk) << "converted once";

        Engine::World world;
        auto* s = world.CreateObject("source")->AddComponent<AudioSource>();
        s->Clip = clip;
        s->Loop = true;
        s->Play();
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_EQ(Mix_Playing(-1), 1);
        s->SetVolume(0.5f);
        // A volume of -1 only reads the setting. The first channel after the reserved ones is
        // where this lone effect landed.
        EXPECT_EQ(Mix_Volume(AudioDevice::RESERVED_CHANNELS, -1), MIX_MAX_VOLUME / 2);
        s->Stop();
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    {
        ClipRef clip = Tone(0.5f);
        EXPECT_TRUE(AudioDevice::IsPlaying(AudioDevice::Start(*clip, 1, true, false)));
    } // the clip goes while its channel still plays: the channel is halted first
    EXPECT_EQ(Mix_Playing(-1), 0);
    AudioDevice::Close();
    EXPECT_FALSE(AudioDevice::IsOpen());
    unsetenv("SDL_AUDIODRIVER");
}
