/*
 * Renders notes, plucks and echoes into sample buffers and measures the result, instead of
 * comparing it with stored recordings. The helpers reduce a buffer to a peak, a frequency or a
 * brightness figure, and the tests compare these over windows given in seconds. Tests size a
 * buffer first, then have a Synth render into it; the seed given to the Synth decides its noise,
 * so renders that are to be compared share one.
 */
#include "engine/audio/synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Engine::Envelope;
using Engine::FilterMode;
using Engine::Note;
using Engine::Pluck;
using Engine::Synth;
using Engine::Waveform;

namespace {

// Uses the synth's own conversion, so that windows round to the same samples as the notes they
// measure.
size_t At(float seconds) { return Synth::SampleCount(seconds); }

// A window may run past the buffer, where it is cut short; an empty one gives 0.
float Peak(const std::vector<float>& b, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < to && i < b.size(); ++i) p = std::max(p, std::fabs(b[i]));
    return p;
}

// Frequency from upward zero crossings over a window.
float MeasuredHz(const std::vector<float>& b, size_t from, size_t to) {
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (b[i - 1] < 0 && b[i] >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    // One crossing marks no whole period, so there is nothing to measure.
    if (crossings < 2) return 0;
    // Crossings enclose one period fewer than their number: 5 crossings spread over 400 samples
    // are 4 periods of 100, which at a rate of 44100 is 441 Hz.
    return static_cast<float>(crossings - 1) * Synth::RATE / static_cast<float>(last - first);
}

// Frequency from the strongest self-similarity lag between 50 Hz and 2 kHz: robust to harmonics.
float PeriodHz(const std::vector<float>& b, size_t from, size_t to) {
    size_t best = 0;
    double bestScore = 0;
    for (size_t lag = Synth::RATE / 2000; lag <= Synth::RATE / 50; ++lag) {
        double score = 0;
        // Longer lags add up fewer products, which favours one period over its multiples, as does
        // the strict comparison below when scores tie.
        for (size_t i = from; i + lag < to; ++i) score += b[i] * b[i + lag];
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    // A lag is a whole number of samples, so the answer is slightly coarse; callers allow for
    // that. No positive score gives 0.
    return best ? static_cast<float>(Synth::RATE) / static_cast<float>(best) : 0;
}

// Mean squared first difference over mean square: how much of the signal is high frequency.
float Brightness(const std::vector<float>& b) {
    double diff = 0, power = 0;
    for (size_t i = 1; i < b.size(); ++i) {
        diff += (b[i] - b[i - 1]) * (b[i] - b[i - 1]);
        power += b[i] * b[i];
    }
    // Dividing by the power cancels loudness: doubling every sample multiplies both sums by 4.
    // Silence gives 0 instead of a division by zero.
    return power > 0 ? static_cast<float>(diff / power) : 0;
}

} // namespace

TEST(Synth, NoteRisesToItsGainAndEndsInSilenceWithinItsEnvelope) {
    auto b = Synth::Silence(1);
    // From the start at 0.1 s the stages end at 0.11, 0.31, 0.41 and 0.51 s, so the window from
    // 0.33 to 0.4 s lies within the hold. Sustain is a share of the gain: 0.5 * 0.5 = 0.25.
    const Note n{.Wave = Waveform::Sine, .Start = 0.1f, .Frequency = 220, .Gain = 0.5f,
                 .Env = {.Attack = 0.01f, .Decay = 0.2f, .Sustain = 0.5f, .Hold = 0.1f, .Release = 0.1f}};
    Synth s;
    s.Add(b, n);
    EXPECT_EQ(Peak(b, 0, At(0.1f)), 0) << "nothing before the start";
    EXPECT_NEAR(Peak(b, At(0.1f), At(0.13f)), 0.5f, 0.02f);
    EXPECT_NEAR(Peak(b, At(0.33f), At(0.4f)), 0.25f, 0.03f) << "held near the sustain level";
    EXPECT_LT(Peak(b, At(0.1f + n.Env.Length()) - 20, At(0.1f + n.Env.Length())), 0.01f) << "release ends at silence";
    EXPECT_EQ(Peak(b, At(0.1f + n.Env.Length()) + 1, b.size()), 0);
}

TEST(Synth, PitchAndGlideLandOnTheAskedFrequencies) {
    struct Case {
        Waveform Wave;
        float From, To;
    };
    for (const Case c : {Case{Waveform::Sine, 440, 0}, Case{Waveform::Saw, 220, 0}, Case{Waveform::Square, 330, 0},
                         Case{Waveform::Triangle, 880, 0}, Case{Waveform::Sine, 200, 800}}) {
        auto b = Synth::Silence(1);
        Synth s;
        s.Add(b, Note{.Wave = c.Wave, .Frequency = c.From, .FrequencyEnd = c.To, .Glide = 0.5f, .Gain = 0.5f,
                      .Env = {.Attack = 0.001f, .Decay = 0.1f, .Sustain = 1, .Hold = 0.9f, .Release = 0.01f}});
        // At 200 Hz the first 20 ms hold only four periods, and in the gliding case the pitch is
        // already moving, hence the wider tolerance than at the end.
        EXPECT_NEAR(MeasuredHz(b, 0, At(0.02f)), c.From, c.From * 0.04f) << static_cast<int>(c.Wave);
        if (c.To > 0) {
            // Measured from 0.6 s, after the 0.5 s glide is over.
            EXPECT_NEAR(MeasuredHz(b, At(0.6f), At(0.9f)), c.To, c.To * 0.02f) << "glide reached its end";
        }
    }
}

TEST(Synth, OscillatorsCarryNoDcOffset) {
    struct Case {
        Waveform Wave;
        float Duty;
    };
    for (const Case c : {Case{Waveform::Sine, 0.5f}, Case{Waveform::Triangle, 0.5f}, Case{Waveform::Saw, 0.5f},
                         Case{Waveform::Square, 0.5f}, Case{Waveform::Square, 0.25f}, Case{Waveform::Square, 0.1f}}) {
        auto b = Synth::Silence(1);
        Synth s;
        // The narrow squares are the hard cases: a plain +1/-1 wave at a duty of 0.1 averages 0.1
        // - 0.9 = -0.8, or -0.4 at this gain, far outside the limit below.
        s.Add(b, Note{.Wave = c.Wave, .Frequency = 200, .Gain = 0.5f, .Duty = c.Duty,
                      .Env = {.Attack = 0.001f, .Decay = 0.01f, .Sustain = 1, .Hold = 0.98f}});
        double sum = 0;
        for (float v : b) sum += v;
        EXPECT_NEAR(sum / static_cast<double>(b.size()), 0, 0.005) << static_cast<int>(c.Wave) << " duty " << c.Duty;
    }
}

TEST(Synth, FiltersShapeTheSpectrumOfNoise) {
    auto render = [](FilterMode mode, float cutoff) {
        auto b = Synth::Silence(0.5f);
        // The fixed seed gives every render the same noise, so only the filter can explain a
        // difference.
        Synth s(7);
        s.Add(b, Note{.Wave = Waveform::Noise, .Gain = 0.5f,
                      .Env = {.Attack = 0.001f, .Decay = 0.1f, .Sustain = 1, .Hold = 0.4f},
                      .Filter = mode, .Cutoff = cutoff, .Resonance = 0.7f});
        return Brightness(b);
    };
    const float raw = render(FilterMode::None, 0);
    EXPECT_LT(render(FilterMode::LowPass, 500), raw * 0.05f);
    EXPECT_LT(render(FilterMode::LowPass, 500), render(FilterMode::LowPass, 4000));
    // Taking the lows away removes more power than change between samples, so the ratio rises
    // above that of the raw noise.
    EXPECT_GT(render(FilterMode::HighPass, 8000), raw);
    const float band = render(FilterMode::BandPass, 2000);
    EXPECT_GT(band, render(FilterMode::LowPass, 500));
    EXPECT_LT(band, render(FilterMode::HighPass, 8000));
}

TEST(Synth, SweepingFilterStaysFiniteAtHighResonance) {
    auto b = Synth::Silence(1);
    Synth s;
    // A sweep across nearly the whole audible range at strong resonance, where an unstable filter
    // would run off to infinity or NaN.
    s.Add(b, Note{.Wave = Waveform::Saw, .Frequency = 110, .Gain = 1, .Env = {.Decay = 0.9f},
                  .Filter = FilterMode::LowPass, .Cutoff = 20, .CutoffEnd = 20000, .Resonance = 20, .Drive = 2});
    for (float v : b) ASSERT_TRUE(std::isfinite(v));
}

TEST(Synth, WrapFoldsTheTailToTheStartInsteadOfDroppingIt) {
    const Note n{.Wave = Waveform::Sine, .Start = 0.9f, .Frequency = 300, .Gain = 0.5f,
                 .Env = {.Attack = 0.01f, .Decay = 0.2f, .Sustain = 1, .Hold = 0.1f}};
    // The note starts 0.1 s before the end of the buffer and lasts longer than that. Without
    // wrapping the rest is lost; with it, the rest lands at the start.
    auto cut = Synth::Silence(1), folded = Synth::Silence(1);
    Synth a, b;
    a.Add(cut, n, false);
    b.Add(folded, n, true);
    EXPECT_EQ(Peak(cut, 0, At(0.2f)), 0);
    EXPECT_GT(Peak(folded, 0, At(0.2f)), 0.4f);
    // The fold is continuous: the last and first samples sit like any two neighbours.
    EXPECT_LT(std::fabs(folded.back() - folded.front()), 0.05f);
}

TEST(Synth, EchoRepeatsTheDrySignalAtEachTapSofter) {
    std::vector<float> b(1000, 0.f);
    b[10] = 1;
    const float delay = 100.f / Synth::RATE;
    // Three taps, 100 samples apart, each half the one before. Sample 410 would be a fourth and
    // must stay empty.
    Synth::Echo(b, delay, 0.5f, 3, false);
    EXPECT_FLOAT_EQ(b[10], 1);
    EXPECT_FLOAT_EQ(b[110], 0.5f);
    EXPECT_FLOAT_EQ(b[210], 0.25f);
    EXPECT_FLOAT_EQ(b[310], 0.125f);
    EXPECT_FLOAT_EQ(b[410], 0);

    std::vector<float> loop(250, 0.f);
    loop[200] = 1;
    // The tap falls at 200 + 100 = 300, which in a buffer of 250 wraps to 50.
    Synth::Echo(loop, delay, 0.5f, 1, true);
    EXPECT_FLOAT_EQ(loop[50], 0.5f) << "a wrapped echo lands at the start";
}

TEST(Synth, PluckRingsAtItsPitchAndFadesOut) {
    auto b = Synth::Silence(1.2f);
    Synth s(3);
    s.Add(b, Pluck{.Frequency = 196, .Gain = 0.6f, .Length = 1.0f, .Feedback = 0.998f});
    // Measured by self-similarity because a plucked tone is rich in harmonics, which can add zero
    // crossings of their own.
    EXPECT_NEAR(PeriodHz(b, At(0.2f), At(0.4f)), 196, 196 * 0.03f);
    EXPECT_GT(Peak(b, 0, At(0.1f)), Peak(b, At(0.8f), At(0.95f))) << "decays";
    EXPECT_EQ(Peak(b, At(1.0f) + 1, b.size()), 0);
    EXPECT_EQ(b[0], 0) << "rises from silence rather than starting on a step";
}

TEST(Synth, SameSeedSameSamplesOtherSeedOtherNoise) {
    auto render = [](uint32_t seed) {
        auto b = Synth::Silence(0.2f);
        // A new Synth for each render starts the noise again from its seed, so equal seeds must
        // match sample for sample, in the note and the pluck alike.
        Synth s(seed);
        s.Add(b, Note{.Wave = Waveform::Noise, .Gain = 0.5f, .Env = {.Decay = 0.15f}, .Filter = FilterMode::BandPass,
                      .Cutoff = 900, .CutoffEnd = 3000, .Resonance = 2});
        s.Add(b, Pluck{.Frequency = 300, .Length = 0.2f});
        return b;
    };
    EXPECT_EQ(render(5), render(5));
    EXPECT_NE(render(5), render(6));
}

TEST(Synth, NormalizeAndFadeEdges) {
    std::vector<float> b(1000, 0.25f);
    // The loudest sample is negative, so the level has to be found by magnitude. The scale is 0.9
    // / 2 = 0.45, which takes -2 to -0.9.
    b[500] = -2;
    Synth::Normalize(b, 0.9f);
    EXPECT_FLOAT_EQ(b[500], -0.9f);
    Synth::FadeEdges(b, 50.f / Synth::RATE);
    EXPECT_EQ(b.front(), 0);
    EXPECT_EQ(b.back(), 0);
    std::vector<float> silent(10, 0.f);
    // Silence has a peak of 0, and scaling by target over peak would fill the buffer with NaN; it
    // must come back unchanged.
    Synth::Normalize(silent, 1);
    EXPECT_EQ(silent, std::vector<float>(10, 0.f));
}
