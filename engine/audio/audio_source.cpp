/*
 * Plays one main clip and any number of one-shots over it through the shared audio device, keeping
 * their voices so that volume changes and Stop reach the sounds that still run.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>

namespace Engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.f, 1.f);
    AudioDevice::SetVolume(_main, _volume);
    // A volume of 0.5 and a scale of 0.8 give 0.4.
    for (const OneShot& s : _oneShots) AudioDevice::SetVolume(s.Voice, _volume * s.Scale);
}

void AudioSource::Play() {
    // Stopped first, so a call with no clip or on a source that is not live still ends the
    // previous sound.
    AudioDevice::Stop(_main);
    _main = {};
    if (!Clip || !IsLive()) return;
    _main = AudioDevice::Start(*Clip, _volume, Loop, Music);
}

void AudioSource::Stop() {
    AudioDevice::Stop(_main);
    _main = {};
    for (const OneShot& s : _oneShots) AudioDevice::Stop(s.Voice);
    _oneShots.clear();
}

void AudioSource::PlayOneShot(const ClipRef& clip, float volumeScale) {
    if (!clip || !IsLive()) return;
    // Drops ended one-shots before adding, or the list would grow with each sound started.
    Prune();
    const float scale = std::max(0.f, volumeScale);
    AudioDevice::Voice v = AudioDevice::Start(*clip, _volume * scale, false, Music);
    if (v) _oneShots.push_back({v, scale});
}

bool AudioSource::IsPlaying() const {
    if (AudioDevice::IsPlaying(_main)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [](const OneShot& s) { return AudioDevice::IsPlaying(s.Voice); });
}

void AudioSource::Prune() {
    std::erase_if(_oneShots, [](const OneShot& s) { return !AudioDevice::IsPlaying(s.Voice); });
}

} // namespace Engine
