#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Engine {

// A sound held in memory: float PCM samples in -1..1, interleaved when there is more than one
// channel. The mixer's copy (converted to the device's format) is made on first use, or by
// Prepare(), and rebuilt when the device was reopened with another format.
//
// A clip made from a recipe has its name at once and its samples when first asked for (or when
// Make runs, on any thread: the recipe runs once, and a reader waits for a make in progress).
// A recipe in steps can also be made a step at a time (MakeStep), so a host without threads
// spreads a long recipe over its frames; a reader in between makes the rest at once.
class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;
    using Recipe = std::function<std::vector<float>()>;
    // One recipe's steps, in order: each call does the next piece of the work and returns the
    // samples with the last.
    using Steps = std::function<std::optional<std::vector<float>>()>;
    using StepRecipe = std::function<Steps()>;

    AudioClip(std::string name, std::vector<float> samples, int channels = 1, int sampleRate = SAMPLE_RATE);
    AudioClip(std::string name, Recipe recipe, int channels = 1, int sampleRate = SAMPLE_RATE);
    AudioClip(std::string name, StepRecipe recipe, int channels = 1, int sampleRate = SAMPLE_RATE);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    // Whether the samples exist (always, for a clip given its samples).
    bool IsMade() const { return _made.load(std::memory_order_acquire); }
    // Runs the recipe now (what of it has not run yet) unless it ran already.
    void Make() const;
    // Runs the recipe's next step (a recipe not in steps: all of it); true once the samples exist.
    bool MakeStep() const;
    const std::vector<float>& Samples() const {
        Make();
        return _samples;
    }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    // Sample frames (one sample per channel each).
    size_t FrameCount() const { return Samples().size() / static_cast<size_t>(_channels); }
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

    // The next step; the caller holds _making.
    void TakeStep() const;

    std::string _name;
    StepRecipe _recipe;
    mutable Steps _steps; // the recipe under way
    mutable std::vector<float> _samples;
    mutable std::mutex _making;
    mutable std::atomic<bool> _made{false};
    int _channels;
    int _sampleRate;
    mutable std::unique_ptr<MixerCopy> _mixer;
};

using ClipRef = std::shared_ptr<const AudioClip>;

// Clips made in the frames of a host without threads, in their order: each MakeSome makes the
// next steps until its budget has passed (at least one step while any is left), and converts
// each clip for the open device once it is made.
class ClipQueue {
public:
    explicit ClipQueue(std::vector<ClipRef> clips) : _clips(std::move(clips)) {}
    // True while some clips are left.
    bool MakeSome(std::chrono::microseconds budget);

private:
    std::vector<ClipRef> _clips;
    size_t _next = 0; // the clip under way
};

} // namespace Engine
