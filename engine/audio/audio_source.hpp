#pragma once

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/core/component.hpp"

#include <vector>

namespace Engine {

// Plays clips from a scene object. Its own clip plays with Play (looping if Loop is set); any
// number of one-shots may sound on top. Volume applies to everything the source is playing,
// at once, so it can be tweened:
//   tweens.To([s] { return s->Volume(); }, [s](float v) { s->SetVolume(v); }, 0, 0.25f, s);
// A source stops all its sounds when it is disabled or destroyed.
class AudioSource : public Component {
public:
    ClipRef Clip;
    bool Loop = false;
    // Music plays on the device's reserved channels, so a burst of effects never cuts it.
    bool Music = false;

    ~AudioSource() override;

    float Volume() const { return _volume; }
    // Clamped to 0..1.
    void SetVolume(float volume);

    // Starts Clip from its beginning, replacing the source's clip if it was playing; one-shots
    // go on. Nothing without a clip or while the source is not live.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays `clip` once at Volume() x volumeScale, beside whatever else the source plays.
    void PlayOneShot(const ClipRef& clip, float volumeScale = 1);
    // Whether the clip or any one-shot of this source is sounding.
    bool IsPlaying() const;
    // Whether the source's own clip (not a one-shot) is sounding.
    bool IsClipPlaying() const { return AudioDevice::IsPlaying(_main); }

protected:
    void OnDisabled() override { Stop(); }

private:
    struct OneShot {
        AudioDevice::Voice Voice;
        float Scale = 1;
    };
    void Prune();

    float _volume = 1;
    AudioDevice::Voice _main;
    std::vector<OneShot> _oneShots;
};

} // namespace Engine
