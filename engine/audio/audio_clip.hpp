#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Engine {

// A sound held in memory: float PCM samples in -1..1, interleaved when there is more than one
// channel. The mixer's copy (converted to the device's format) is made on first use, or by
// Prepare(), and rebuilt when the device was reopened with another format.
class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;

    AudioClip(std::string name, std::vector<float> samples, int channels = 1, int sampleRate = SAMPLE_RATE);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    const std::vector<float>& Samples() const { return _samples; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    // Sample frames (one sample per channel each).
    size_t FrameCount() const { return _samples.size() / static_cast<size_t>(_channels); }
    // Seconds.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate); }

    // Root mean square and peak of all samples; NaN anywhere makes both NaN.
    float Rms() const;
    float Peak() const;

    // Converts for the open device now rather than at the first play; nothing without a device.
    void Prepare() const { (void)Chunk(); }
    // The mixer's chunk for the open device; null with the silent device or when conversion fails.
    Mix_Chunk* Chunk() const;

private:
    struct MixerCopy;

    std::string _name;
    std::vector<float> _samples;
    int _channels;
    int _sampleRate;
    mutable std::unique_ptr<MixerCopy> _mixer;
};

using ClipRef = std::shared_ptr<const AudioClip>;

} // namespace Engine
