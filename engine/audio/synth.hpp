#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

enum class Waveform { Sine, Triangle, Saw, Square, Noise };
enum class FilterMode { None, LowPass, BandPass, HighPass };

// Loudness over a note: a straight rise to 1, an exponential fall towards Sustain that goes on
// through Hold, then an exponential release that ends exactly at silence.
struct Envelope {
    float Attack = 0.005f; // s
    float Decay = 0.2f;    // s; the fall is complete to -60 dB by then
    float Sustain = 0;     // level 0..1 the fall heads for
    float Hold = 0;        // s after the decay before the release
    float Release = 0.02f; // s
    float Length() const { return Attack + Decay + Hold + Release; }
};

// One oscillator or noise voice, optionally through a resonant filter whose cutoff can sweep.
struct Note {
    Waveform Wave = Waveform::Sine;
    float Start = 0;        // s into the buffer
    float Frequency = 440;  // Hz at the start
    float FrequencyEnd = 0; // Hz the pitch glides to (exponentially); 0 keeps the pitch
    float Glide = 0;        // s the glide takes; 0 = the whole note
    float Gain = 0.5f;      // peak amplitude
    float Duty = 0.5f;      // square: share of the period spent high
    float VibratoRate = 0;  // Hz
    float VibratoDepth = 0; // semitones
    Envelope Env;
    FilterMode Filter = FilterMode::None;
    float Cutoff = 1000;   // Hz
    float CutoffEnd = 0;   // Hz the cutoff sweeps to over the note (exponentially); 0 keeps it
    float Resonance = 0.7f; // Q; band-pass output is normalised to 1 at the centre
    float Drive = 0;        // 0 clean; larger values saturate the voice softly
};

// A plucked string (Karplus-Strong): a noise burst circulating in a tuned delay line.
struct Pluck {
    float Start = 0;         // s
    float Frequency = 220;   // Hz
    float Gain = 0.5f;
    float Length = 1;        // s; rises over 1.5 ms, the last 20 ms fade to silence
    float Feedback = 0.996f; // per period; lower dies sooner
    float Brightness = 0.6f; // 0 dull .. 1 bright attack
};

// A small additive synthesiser over mono float buffers at 44.1 kHz. Everything it makes is a
// pure function of the seed and the calls, so the same recipes give the same samples on every
// start. With `wrap`, what runs past the end of the buffer is folded back to its start: a
// loop rendered that way joins seamlessly.
class Synth {
public:
    static constexpr int RATE = 44100;

    explicit Synth(uint32_t seed = 1);

    static size_t SampleCount(float seconds);
    static std::vector<float> Silence(float seconds) { return std::vector<float>(SampleCount(seconds), 0.f); }

    void Add(std::vector<float>& buffer, const Note& note, bool wrap = false);
    void Add(std::vector<float>& buffer, const Pluck& pluck, bool wrap = false);

    // Filters a whole buffer (a bus of many voices costs one filter instead of one per voice).
    static void Filter(std::vector<float>& buffer, FilterMode mode, float cutoff, float resonance, bool wrap = false);
    // Adds `source` into `buffer` from `at` seconds on.
    static void Mix(std::vector<float>& buffer, const std::vector<float>& source, float at, float gain = 1,
                    bool wrap = false);
    // Repeats of the dry signal `taps` times, each `delay` s later and `feedback` times softer.
    // Made from the dry copy rather than a feedback loop, so a wrapped loop stays seamless.
    static void Echo(std::vector<float>& buffer, float delay, float feedback, int taps, bool wrap = false);
    // Scales so the highest absolute sample is `peak` (a silent buffer stays silent).
    static void Normalize(std::vector<float>& buffer, float peak);
    // Soft saturation; `drive` 0 leaves the signal alone.
    static void Saturate(std::vector<float>& buffer, float drive);
    // Short ramps at both ends so a one-shot never starts or stops with a click.
    static void FadeEdges(std::vector<float>& buffer, float seconds);

    // Deterministic draws for recipes: white noise in -1..1 and a uniform value in [lo, hi].
    float NextNoise();
    float Uniform(float lo, float hi);

private:
    uint32_t _state;
    std::vector<float> _scratch; // one voice before its envelope, reused between notes
};

} // namespace Engine
