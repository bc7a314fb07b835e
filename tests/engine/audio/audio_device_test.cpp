#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <vector>

using Engine::AudioClip;
using Engine::AudioDevice;

namespace {
void Frames(Engine::World& world, int n) {
    for (int i = 0; i < n; ++i)
        world.Frame(1.0f / 60);
}
} // namespace

// The silent device times a sound on the current world's clock, and a new world's clock starts
// at 0 again: a sound that ended in an earlier world stays ended in the next, whether its end
// was seen there (as a source sees its one-shots end) or not.
TEST(SilentAudioDevice, ASoundEndedInAnEarlierWorldStaysEndedInTheNext) {
    const AudioClip clip("tone", std::vector<float>(AudioClip::SAMPLE_RATE, 0.25f)); // 1 s
    AudioDevice::Voice seen, unseen;
    {
        Engine::World first;
        seen = AudioDevice::Start(clip, 1, false, false);
        Frames(first, 30);
        unseen = AudioDevice::Start(clip, 1, false, false);
        Frames(first, 60);
        EXPECT_FALSE(AudioDevice::IsPlaying(seen));
        Frames(first, 60);
    }
    Engine::World next;
    EXPECT_FALSE(AudioDevice::IsPlaying(seen));
    EXPECT_FALSE(AudioDevice::IsPlaying(unseen));
    EXPECT_EQ(AudioDevice::PlayingCount(), 0);
    AudioDevice::StopAll();
}
