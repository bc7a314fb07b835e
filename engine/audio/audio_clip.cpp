/*
 * Turns a clip's samples or recipe into float PCM, then into bytes the open mixer can play. Each
 * constructor leaves either finished samples or a step recipe; TakeStep advances that recipe under
 * the _making lock, driven to the end by Make or once by MakeStep. Chunk makes the samples if
 * needed and caches a converted copy, valid for one device generation. ClipQueue walks its clips
 * in order, stepping and then converting each within a time budget.
 */
#include "engine/audio/audio_clip.hpp"

#include "engine/audio/audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

// The converted bytes belong to the clip, not to SDL_mixer: the chunk is never handed to
// Mix_FreeChunk, so it may outlive a closed mixer safely.
struct AudioClip::MixerCopy {
    // The device opening this copy was converted for; a different current generation makes the
    // copy stale.
    uint32_t Generation = 0;
    std::vector<uint8_t> Bytes;
    // Its abuf points into Bytes, so Bytes must not be resized once that is set.
    Mix_Chunk Chunk{};
};

// Channels and rate below 1 are replaced because FrameCount and Length divide by them.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _made(true), _channels(channels < 1 ? 1 : channels),
      _sampleRate(sampleRate < 1 ? SAMPLE_RATE : sampleRate) {}

AudioClip::AudioClip(std::string name, Recipe recipe, int channels, int sampleRate)
    : AudioClip(std::move(name),
                StepRecipe([recipe = std::move(recipe)] {
                    // A plain recipe becomes a single step that returns its samples at once; an
                    // empty recipe gives an empty clip.
                    return Steps([recipe] { return std::optional(recipe ? recipe() : std::vector<float>()); });
                }),
                channels, sampleRate) {}

AudioClip::AudioClip(std::string name, StepRecipe recipe, int channels, int sampleRate)
    : _name(std::move(name)), _recipe(std::move(recipe)), _channels(channels < 1 ? 1 : channels),
      _sampleRate(sampleRate < 1 ? SAMPLE_RATE : sampleRate) {}

void AudioClip::TakeStep() const {
    if (!_steps) _steps = _recipe ? _recipe() : Steps([] { return std::optional(std::vector<float>()); });
    if (std::optional<std::vector<float>> done = _steps()) {
        _samples = std::move(*done);
        _steps = nullptr;
        // Published last, with release order: a thread that sees true through IsMade's acquire
        // load also sees the finished samples.
        _made.store(true, std::memory_order_release);
    }
}

// Holds the lock through all remaining steps, so a second caller waits, then finds the clip made
// and runs nothing.
void AudioClip::Make() const {
    if (IsMade()) return;
    const std::lock_guard lock(_making);
    while (!IsMade()) TakeStep();
}

bool AudioClip::MakeStep() const {
    if (IsMade()) return true;
    const std::lock_guard lock(_making);
    if (!IsMade()) TakeStep();
    return IsMade();
}

AudioClip::~AudioClip() {
    if (!_mixer || !AudioDevice::IsOpen() || _mixer->Generation != AudioDevice::Generation()) return;
    // Careful: a channel still reading these bytes must stop before they go.
    for (int c = 0; c < AudioDevice::CHANNELS; ++c)
        if (Mix_GetChunk(c) == &_mixer->Chunk) Mix_HaltChannel(c);
}

// Channels are pooled together: samples 1, -1, 0, 0 give sqrt(2 / 4), about 0.71.
float AudioClip::Rms() const {
    Make();
    if (_samples.empty()) return 0;
    double sum = 0;
    for (float s : _samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(_samples.size())));
}

float AudioClip::Peak() const {
    Make();
    float peak = 0;
    for (float s : _samples) {
        // std::max(peak, NaN) would keep peak and lose the NaN, so it is returned explicitly.
        if (std::isnan(s)) return s;
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

Mix_Chunk* AudioClip::Chunk() const {
    // The device is tested first, so a closed one never sets off the recipe.
    if (!AudioDevice::IsOpen() || Samples().empty()) return nullptr;
    if (_mixer && _mixer->Generation == AudioDevice::Generation()) return &_mixer->Chunk;

    const AudioDevice::Spec spec = AudioDevice::OutputSpec();
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(_channels), _sampleRate, spec.Format,
                          static_cast<Uint8>(spec.Channels), spec.Frequency) < 0)
        return nullptr;
    auto copy = std::make_unique<MixerCopy>();
    copy->Generation = AudioDevice::Generation();
    const size_t sourceBytes = _samples.size() * sizeof(float);
    // Conversion happens in place, and len_mult gives the room it may need on the way.
    copy->Bytes.resize(sourceBytes * static_cast<size_t>(cvt.len_mult));
    float* out = reinterpret_cast<float*>(copy->Bytes.data());
    // The converter does not clamp every format; a sample past full scale would wrap.
    for (size_t i = 0; i < _samples.size(); ++i) out[i] = std::clamp(_samples[i], -1.f, 1.f);
    size_t convertedBytes = sourceBytes;
    if (cvt.needed) {
        cvt.buf = copy->Bytes.data();
        cvt.len = static_cast<int>(sourceBytes);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        convertedBytes = static_cast<size_t>(cvt.len_cvt);
    }
    // Cut to the converted length before abuf is taken from it.
    copy->Bytes.resize(convertedBytes);
    copy->Chunk.allocated = 0;
    copy->Chunk.abuf = copy->Bytes.data();
    copy->Chunk.alen = static_cast<Uint32>(convertedBytes);
    copy->Chunk.volume = MIX_MAX_VOLUME;
    _mixer = std::move(copy);
    return &_mixer->Chunk;
}

// The clock is read after a step, so even a zero budget makes progress, and one long step can
// overrun it.
bool ClipQueue::MakeSome(std::chrono::microseconds budget) {
    const auto end = std::chrono::steady_clock::now() + budget;
    while (_next < _clips.size()) {
        const AudioClip& clip = *_clips[_next];
        if (clip.MakeStep()) {
            clip.Prepare();
            ++_next;
        }
        if (std::chrono::steady_clock::now() >= end) break;
    }
    return _next < _clips.size();
}

} // namespace Engine
