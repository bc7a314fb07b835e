#pragma once

#include <cstdint>

namespace Engine {

class AudioClip;

// The one sound output of the program: SDL_mixer when a device could be opened, else a silent
// stand-in that keeps the same channels and playing state on the world's unscaled clock, so
// headless runs and tests see sounds start, end and stop exactly as they would be heard. It
// never makes a clip made from a recipe (nothing would hear it): one not made yet plays as an
// empty clip does. The game never fails to start for lack of audio: a failed open just leaves
// the silent device.
class AudioDevice {
public:
    static constexpr int CHANNELS = 32;
    // Channels 0..RESERVED_CHANNELS-1 are kept for music sources; effects never take them.
    static constexpr int RESERVED_CHANNELS = 4;
    static constexpr int FREQUENCY = 44100;

    // One sound playing on one channel. A channel is reused once its sound ends (or is stolen
    // when every channel is busy), so a voice is also stamped: an outdated voice reads as
    // stopped and acting on it never touches the sound that took its channel.
    struct Voice {
        int Channel = -1;
        uint64_t Serial = 0;
        explicit operator bool() const { return Serial != 0; }
    };

    struct Spec {
        int Frequency = FREQUENCY;
        uint16_t Format = 0; // SDL audio format
        int Channels = 2;
    };

    // Opens the mixer unless headless; returns whether a real device is open now. Call after
    // SDL_Init and before the first scene; calling again while open does nothing.
    static bool Open(bool headless);
    // Stops every sound and closes the mixer. Call before SDL_Quit.
    static void Close();
    static bool IsOpen();
    // Grows with every successful open: clips convert again when it changed.
    static uint32_t Generation();
    static Spec OutputSpec();

    // Starts the clip on a free channel (a reserved one when `reserved`); when every channel
    // of the kind is busy the longest-playing non-looping sound gives way, then the oldest.
    // Returns an empty voice only when the clip has no samples (or, on the silent device, was
    // never made) or the mixer refused it.
    static Voice Start(const AudioClip& clip, float volume, bool loop, bool reserved);
    static bool IsPlaying(Voice voice);
    static void Stop(Voice voice);
    // 0..1.
    static void SetVolume(Voice voice, float volume);
    // Sounds playing right now, all channels.
    static int PlayingCount();
    // Stops every sound on any channel.
    static void StopAll();
};

} // namespace Engine
