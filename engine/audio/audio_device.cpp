#include "engine/audio/audio_device.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/core/world.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

struct Slot {
    uint64_t Serial = 0; // 0: never used or stopped
    uint64_t Order = 0;  // start order, for stealing
    bool Loop = false;
    double StartsAt = 0; // silent device only, unscaled seconds
    double EndsAt = 0;
};

bool s_open = false;
uint32_t s_generation = 0;
AudioDevice::Spec s_spec;
// Not reset by Close or StopAll, so an old voice does not match a slot filled later.
uint64_t s_nextSerial = 0;
std::array<Slot, AudioDevice::CHANNELS> s_slots;

double Now() { return World::HasCurrent() ? World::Current().GetClock().UnscaledTime() : 0.0; }

// A sound seen to have ended frees its channel at once. On the silent device the clock is the
// current world's, which starts at 0 again in a new world: a sound whose start lies ahead of
// the clock was timed by an earlier world and has ended too.
bool SlotPlaying(int channel) {
    Slot& s = s_slots[static_cast<size_t>(channel)];
    if (s.Serial == 0) return false;
    const double now = s_open ? 0 : Now();
    const bool playing = s_open ? Mix_Playing(channel) != 0 : s.Loop || (now >= s.StartsAt && now < s.EndsAt);
    if (!playing) s.Serial = 0;
    return playing;
}

// MIX_MAX_VOLUME is 128, so 0.5 gives 64.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

int PickChannel(bool reserved) {
    const int first = reserved ? 0 : AudioDevice::RESERVED_CHANNELS;
    const int last = reserved ? AudioDevice::RESERVED_CHANNELS : AudioDevice::CHANNELS;
    for (int c = first; c < last; ++c)
        if (!SlotPlaying(c)) return c;
    // Everything busy: a one-off sound that has played longest is the least missed.
    int pick = -1;
    // The first pass skips loops; the second, needed when all are loops, takes any. With a loop of
    // order 5 and one-offs of 7 and 9, the 7 gives way.
    for (int pass = 0; pass < 2 && pick < 0; ++pass)
        for (int c = first; c < last; ++c) {
            const Slot& s = s_slots[static_cast<size_t>(c)];
            if (pass == 0 && s.Loop) continue;
            if (pick < 0 || s.Order < s_slots[static_cast<size_t>(pick)].Order) pick = c;
        }
    return pick;
}

bool Owns(AudioDevice::Voice v) {
    return v.Serial != 0 && v.Channel >= 0 && v.Channel < AudioDevice::CHANNELS &&
           s_slots[static_cast<size_t>(v.Channel)].Serial == v.Serial;
}

} // namespace

bool AudioDevice::Open(bool headless) {
    if (s_open) return true;
    if (headless) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    Mix_ReserveChannels(RESERVED_CHANNELS);
    int frequency = FREQUENCY, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&frequency, &format, &channels);
    s_spec = {frequency, format, channels};
    // Sounds kept by the silent device have no channel in the mixer, so their voices end here.
    s_slots = {};
    s_open = true;
    ++s_generation;
    return true;
}

void AudioDevice::Close() {
    if (!s_open) {
        s_slots = {};
        return;
    }
    // SDL_Quit may already have taken the audio system down; the mixer must not touch it then.
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s_open = false;
    s_slots = {};
}

bool AudioDevice::IsOpen() { return s_open; }

uint32_t AudioDevice::Generation() { return s_generation; }

AudioDevice::Spec AudioDevice::OutputSpec() { return s_spec; }

AudioDevice::Voice AudioDevice::Start(const AudioClip& clip, float volume, bool loop, bool reserved) {
    // The silent device makes no sound: a clip nobody made yet stays unmade and plays as an
    // empty one would.
    if (!s_open && !clip.IsMade()) return {};
    if (clip.FrameCount() == 0) return {};
    const int channel = PickChannel(reserved);
    if (channel < 0) return {};
    if (s_open) {
        Mix_Chunk* chunk = clip.Chunk();
        if (!chunk) return {};
        Mix_HaltChannel(channel);
        Mix_Volume(channel, MixVolume(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return {};
    }
    Slot& s = s_slots[static_cast<size_t>(channel)];
    s.Serial = ++s_nextSerial;
    s.Order = s.Serial;
    s.Loop = loop;
    s.StartsAt = Now();
    s.EndsAt = s.StartsAt + clip.Length();
    return {channel, s.Serial};
}

bool AudioDevice::IsPlaying(Voice voice) { return Owns(voice) && SlotPlaying(voice.Channel); }

void AudioDevice::Stop(Voice voice) {
    if (!Owns(voice)) return;
    if (s_open) Mix_HaltChannel(voice.Channel);
    s_slots[static_cast<size_t>(voice.Channel)].Serial = 0;
}

void AudioDevice::SetVolume(Voice voice, float volume) {
    if (Owns(voice) && s_open) Mix_Volume(voice.Channel, MixVolume(volume));
}

int AudioDevice::PlayingCount() {
    int n = 0;
    for (int c = 0; c < CHANNELS; ++c) n += SlotPlaying(c) ? 1 : 0;
    return n;
}

void AudioDevice::StopAll() {
    if (s_open) Mix_HaltChannel(-1);
    s_slots = {};
}

} // namespace Engine
