#include "engine/audio/synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr int TABLE_BITS = 12;
constexpr int TABLE_SIZE = 1 << TABLE_BITS;
// How often a sweeping filter recomputes its coefficients, in samples.
constexpr int FILTER_BLOCK = 16;
// How often pitch (glide and vibrato) is updated, in samples.
constexpr size_t PITCH_BLOCK = 16;

// One period of a sine, plus a guard sample for interpolation; far cheaper than std::sin per
// sample and identical on every run.
const std::array<float, TABLE_SIZE + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, TABLE_SIZE + 1> t{};
        for (int i = 0; i <= TABLE_SIZE; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / TABLE_SIZE));
        return t;
    }();
    return table;
}

inline float SineAt(const std::array<float, TABLE_SIZE + 1>& table, float phase) {
    const float x = phase * TABLE_SIZE;
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    const float a = table[static_cast<size_t>(i)];
    return a + (table[static_cast<size_t>(i) + 1] - a) * f;
}

// Softens the step of a naive saw or square around each wrap (PolyBLEP), which keeps high
// notes from sounding gritty with aliasing.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

inline float SoftClip(float x) {
    if (x > 3) return 1;
    if (x < -3) return -1;
    const float x2 = x * x;
    return x * (27 + x2) / (27 + 9 * x2);
}

// A biquad (RBJ cookbook shapes) in transposed direct form II: the shortest chain of
// dependent operations per sample, which is what bounds the speed of rendering a voice.
// Band-pass is normalised to 1 at the centre.
struct Biquad {
    float B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
    float Z1 = 0, Z2 = 0;

    void Set(FilterMode mode, float cutoff, float q) {
        cutoff = std::clamp(cutoff, 10.f, 0.45f * Synth::RATE);
        const float w = 2 * PI * cutoff / Synth::RATE;
        const float cosw = std::cos(w);
        const float alpha = std::sin(w) / (2 * std::max(q, 0.05f));
        const float a0 = 1 + alpha;
        float b0 = 1, b1 = 0, b2 = 0;
        switch (mode) {
        case FilterMode::LowPass: b0 = b2 = (1 - cosw) / 2, b1 = 1 - cosw; break;
        case FilterMode::HighPass: b0 = b2 = (1 + cosw) / 2, b1 = -(1 + cosw); break;
        case FilterMode::BandPass: b0 = alpha, b1 = 0, b2 = -alpha; break;
        case FilterMode::None: b0 = a0; break;
        }
        B0 = b0 / a0, B1 = b1 / a0, B2 = b2 / a0;
        A1 = -2 * cosw / a0, A2 = (1 - alpha) / a0;
    }
    float Process(float x) {
        const float y = B0 * x + Z1;
        Z1 = B1 * x - A1 * y + Z2;
        Z2 = B2 * x - A2 * y;
        return y;
    }
};

size_t EnvelopeLength(const Envelope& e, size_t& attack, size_t& release, size_t& releaseStart) {
    attack = std::max<size_t>(1, Synth::SampleCount(e.Attack));
    releaseStart = attack + Synth::SampleCount(e.Decay) + Synth::SampleCount(e.Hold);
    release = std::max<size_t>(1, Synth::SampleCount(e.Release));
    return releaseStart + release;
}

float StageCoef(float seconds) {
    const float samples = std::max(1.f, seconds * Synth::RATE);
    return std::exp(-6.9f / samples); // about -60 dB over the stage
}

// Multiplies a voice by its envelope and gain, stage by stage.
void ApplyEnvelope(float* v, const Envelope& e, float gain) {
    size_t attack, release, releaseStart;
    EnvelopeLength(e, attack, release, releaseStart);
    const float rise = gain / static_cast<float>(attack);
    for (size_t n = 0; n < attack; ++n) v[n] *= rise * static_cast<float>(n);
    const float decay = StageCoef(e.Decay);
    const float floor = e.Sustain * gain;
    // Four interleaved decays (each stepping four samples) instead of one long chain of
    // multiplications: the same curve, several times faster.
    float over[4];
    over[0] = (1 - e.Sustain) * gain;
    for (int k = 1; k < 4; ++k) over[k] = over[k - 1] * decay;
    const float decay4 = decay * decay * decay * decay;
    size_t n = attack;
    for (; n + 4 <= releaseStart; n += 4)
        for (int k = 0; k < 4; ++k) {
            v[n + static_cast<size_t>(k)] *= floor + over[k];
            over[k] *= decay4;
        }
    float tail = over[0];
    for (; n < releaseStart; ++n) {
        v[n] *= floor + tail;
        tail *= decay;
    }
    float level = releaseStart > attack ? floor + tail : gain;
    // The release falls exponentially and is pulled to exactly zero by a straight ramp.
    const float fall = StageCoef(e.Release);
    const float step = 1.0f / static_cast<float>(release);
    float ramp = 1;
    for (n = releaseStart; n < releaseStart + release; ++n) {
        level *= fall;
        ramp -= step;
        v[n] *= level * std::max(ramp, 0.f);
    }
}

// The buffer index something starting at `seconds` begins at; with wrap, folded into the buffer.
size_t StartIndex(const std::vector<float>& buffer, float seconds, bool wrap) {
    size_t start = Synth::SampleCount(std::max(0.f, seconds));
    if (wrap && !buffer.empty()) start %= buffer.size();
    return start;
}

} // namespace

Synth::Synth(uint32_t seed) : _state(seed ? seed : 0x9E3779B9u) {}

size_t Synth::SampleCount(float seconds) {
    return seconds <= 0 ? 0 : static_cast<size_t>(std::lround(static_cast<double>(seconds) * RATE));
}

float Synth::NextNoise() {
    // xorshift32: tiny, fast and the same everywhere.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(static_cast<int32_t>(_state)) * (1.0f / 2147483648.0f);
}

float Synth::Uniform(float lo, float hi) { return lo + (hi - lo) * (NextNoise() * 0.5f + 0.5f); }

namespace {

// The oscillator pass of a note, one instantiation per waveform so the per-sample loop has
// no branching on the kind. Pitch (glide and vibrato) moves in steps of one small block, which
// keeps the inner loop to a phase increment and the wave shape.
template <Waveform WAVE>
void Oscillate(float* out, size_t count, const Note& note, size_t glideSamples, double glideRatio) {
    const auto& table = SineTable();
    const float vibratoStep = note.VibratoRate / Synth::RATE * PITCH_BLOCK;
    const float vibratoDepth = note.VibratoDepth * 0.057762265f; // ln 2 / 12: semitones to a ratio, near 1
    const float duty = std::clamp(note.Duty, 0.05f, 0.95f);
    const float offset = 2 * duty - 1;
    const double blockGlide = std::pow(glideRatio, static_cast<double>(PITCH_BLOCK));
    double freq = note.Frequency;
    float vibratoPhase = 0;
    float phase = 0;
    for (size_t from = 0; from < count; from += PITCH_BLOCK) {
        float f = static_cast<float>(freq);
        if (vibratoDepth != 0) {
            f *= 1 + vibratoDepth * SineAt(table, vibratoPhase);
            vibratoPhase += vibratoStep;
            if (vibratoPhase >= 1) vibratoPhase -= 1;
        }
        if (from < glideSamples) freq *= blockGlide;
        const float dt = std::min(f * (1.0f / Synth::RATE), 0.49f);
        const size_t to = std::min(count, from + PITCH_BLOCK);
        for (size_t n = from; n < to; ++n) {
            float v;
            if constexpr (WAVE == Waveform::Sine) {
                v = SineAt(table, phase);
            } else if constexpr (WAVE == Waveform::Triangle) {
                v = phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
            } else if constexpr (WAVE == Waveform::Saw) {
                v = 2 * phase - 1 - PolyBlep(phase, dt);
            } else {
                float shifted = phase + (1 - duty);
                if (shifted >= 1) shifted -= 1;
                // Less the pulse's average, so a narrow pulse carries no DC offset.
                v = (phase < duty ? 1.f : -1.f) + PolyBlep(phase, dt) - PolyBlep(shifted, dt) - offset;
            }
            out[n] = v;
            phase += dt;
            if (phase >= 1) phase -= 1;
        }
    }
}

void FilterPass(float* data, size_t count, FilterMode mode, float from, float to, float q) {
    Biquad filter;
    filter.Set(mode, from, q);
    double cutoff = from;
    const bool sweeps = to > 0 && from > 0 && to != from;
    const double ratio = sweeps ? std::pow(static_cast<double>(to) / from, static_cast<double>(FILTER_BLOCK) / count) : 1;
    for (size_t start = 0; start < count; start += FILTER_BLOCK) {
        if (sweeps && start > 0) {
            cutoff *= ratio;
            filter.Set(mode, static_cast<float>(cutoff), q);
        }
        const size_t end = std::min(count, start + FILTER_BLOCK);
        for (size_t n = start; n < end; ++n) data[n] = filter.Process(data[n]);
    }
}

// out += in x gain. Written four at a time so the compiler turns each group into one vector
// operation even where it would not vectorise the plain loop.
void AddScaled(float* __restrict out, const float* __restrict in, size_t count, float gain) {
    size_t n = 0;
    for (; n + 4 <= count; n += 4) {
        out[n] += in[n] * gain;
        out[n + 1] += in[n + 1] * gain;
        out[n + 2] += in[n + 2] * gain;
        out[n + 3] += in[n + 3] * gain;
    }
    for (; n < count; ++n) out[n] += in[n] * gain;
}

// Adds `count` samples into the buffer from `start`, folding past the end when wrapping.
void Accumulate(std::vector<float>& buffer, size_t start, const float* v, size_t count, bool wrap, float gain = 1) {
    const size_t size = buffer.size();
    while (count > 0 && start < size) {
        const size_t run = std::min(count, size - start);
        AddScaled(buffer.data() + start, v, run, gain);
        v += run;
        count -= run;
        start = 0;
        if (!wrap) break;
    }
}

} // namespace

void Synth::Add(std::vector<float>& buffer, const Note& note, bool wrap) {
    if (buffer.empty() || note.Gain == 0) return;
    size_t attack, release, releaseStart;
    const size_t total = EnvelopeLength(note.Env, attack, release, releaseStart);
    _scratch.resize(total);
    float* voice = _scratch.data();

    size_t glideSamples = 0;
    double glideRatio = 1;
    if (note.FrequencyEnd > 0 && note.Frequency > 0) {
        glideSamples = note.Glide > 0 ? SampleCount(note.Glide) : total;
        glideRatio = std::pow(static_cast<double>(note.FrequencyEnd) / note.Frequency, 1.0 / std::max<size_t>(1, glideSamples));
    }
    switch (note.Wave) {
    case Waveform::Sine: Oscillate<Waveform::Sine>(voice, total, note, glideSamples, glideRatio); break;
    case Waveform::Triangle: Oscillate<Waveform::Triangle>(voice, total, note, glideSamples, glideRatio); break;
    case Waveform::Saw: Oscillate<Waveform::Saw>(voice, total, note, glideSamples, glideRatio); break;
    case Waveform::Square: Oscillate<Waveform::Square>(voice, total, note, glideSamples, glideRatio); break;
    case Waveform::Noise:
        for (size_t n = 0; n < total; ++n) voice[n] = NextNoise();
        break;
    }
    if (note.Filter != FilterMode::None) FilterPass(voice, total, note.Filter, note.Cutoff, note.CutoffEnd, note.Resonance);
    if (note.Drive > 0) {
        const float g = 1 + note.Drive;
        for (size_t n = 0; n < total; ++n) voice[n] = SoftClip(voice[n] * g);
    }
    ApplyEnvelope(voice, note.Env, note.Gain);
    Accumulate(buffer, StartIndex(buffer, note.Start, wrap), voice, total, wrap);
}

void Synth::Filter(std::vector<float>& buffer, FilterMode mode, float cutoff, float resonance, bool wrap) {
    if (buffer.empty() || mode == FilterMode::None) return;
    Biquad filter;
    filter.Set(mode, cutoff, resonance);
    // A loop's filter must start in the state its end leaves it in: run the tail through first.
    if (wrap)
        for (size_t n = buffer.size() - std::min(buffer.size(), SampleCount(0.1f)); n < buffer.size(); ++n)
            filter.Process(buffer[n]);
    for (float& v : buffer) v = filter.Process(v);
}

void Synth::Add(std::vector<float>& buffer, const Pluck& pluck, bool wrap) {
    if (buffer.empty() || pluck.Frequency <= 0 || pluck.Gain == 0) return;
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(RATE / pluck.Frequency)));
    std::vector<float> line(period);
    // A duller burst: noise smoothed by a one-pole low-pass.
    const float smooth = std::clamp(1 - pluck.Brightness, 0.f, 0.95f);
    float prev = 0;
    for (float& v : line) {
        prev = prev * smooth + NextNoise() * (1 - smooth);
        v = prev;
    }
    // Keep the burst free of a DC offset, which would otherwise ring on as a slow thump.
    float mean = 0;
    for (float v : line) mean += v;
    mean /= static_cast<float>(period);
    for (float& v : line) v -= mean;

    const size_t total = SampleCount(pluck.Length);
    if (total == 0) return;
    _scratch.resize(total);
    float* out = _scratch.data();
    // The circulating line, unrolled: each sample is the damped average of the two that left
    // the line one period earlier, so y[n] = k/2 (y[n-P] + y[n-P+1]).
    const float half = 0.5f * std::clamp(pluck.Feedback, 0.f, 0.99999f);
    std::copy_n(line.begin(), std::min(period, total), out);
    // Runs of period - 1 samples only read samples written before the run, so each run is a
    // plain (vectorisable) loop.
    for (size_t from = period; from < total; from += period - 1) {
        const size_t run = std::min(period - 1, total - from);
        const float* __restrict src = out + from - period;
        float* __restrict dst = out + from;
        for (size_t n = 0; n < run; ++n) dst[n] = half * (src[n] + src[n + 1]);
    }

    // A 1.5 ms rise keeps the burst from starting on a step; the last 20 ms fade to silence.
    const size_t rise = std::min(total, SampleCount(0.0015f));
    const size_t fade = std::min(total, SampleCount(0.02f));
    for (size_t n = 0; n < total; ++n) out[n] *= pluck.Gain;
    for (size_t n = 0; n < rise; ++n) out[n] *= static_cast<float>(n) / static_cast<float>(rise);
    for (size_t n = total - fade; n < total; ++n) out[n] *= static_cast<float>(total - n) / static_cast<float>(fade);
    Accumulate(buffer, StartIndex(buffer, pluck.Start, wrap), out, total, wrap);
}

void Synth::Mix(std::vector<float>& buffer, const std::vector<float>& source, float at, float gain, bool wrap) {
    if (buffer.empty()) return;
    Accumulate(buffer, StartIndex(buffer, at, wrap), source.data(), source.size(), wrap, gain);
}

void Synth::Echo(std::vector<float>& buffer, float delay, float feedback, int taps, bool wrap) {
    const size_t d = SampleCount(delay);
    if (buffer.empty() || d == 0 || taps <= 0) return;
    const std::vector<float> dry = buffer;
    float gain = 1;
    for (int t = 1; t <= taps; ++t) {
        gain *= feedback;
        const size_t offset = d * static_cast<size_t>(t);
        if (!wrap && offset >= buffer.size()) break;
        Accumulate(buffer, offset % buffer.size(), dry.data(), dry.size(), wrap, gain);
    }
}

void Synth::Normalize(std::vector<float>& buffer, float peak) {
    float high = 0;
    for (float s : buffer) high = std::max(high, std::fabs(s));
    if (high <= 0) return;
    const float k = peak / high;
    for (float& s : buffer) s *= k;
}

void Synth::Saturate(std::vector<float>& buffer, float drive) {
    if (drive <= 0) return;
    const float g = 1 + drive;
    for (float& s : buffer) s = SoftClip(s * g);
}

void Synth::FadeEdges(std::vector<float>& buffer, float seconds) {
    const size_t n = std::min(buffer.size() / 2, SampleCount(seconds));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        buffer[i] *= g;
        buffer[buffer.size() - 1 - i] *= g;
    }
}

} // namespace Engine
