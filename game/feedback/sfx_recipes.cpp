/*
 * Builds the game's sound effects as sample buffers, each from a few layered synth notes. A recipe
 * seeds its own synth, takes a silent buffer long enough for its tails, adds noise, tones or
 * plucks at set times, and hands the result to Master for its final level. Those that take a
 * variant shift pitch and noise by it, so repeats of one event differ while the same variant gives
 * the same sound again. Ring, Crackle, Voice and Thud are building blocks that add into the
 * caller's buffer and draw on the caller's synth.
 */
#include "game/feedback/sfx_recipes.hpp"

#include "engine/audio/synth.hpp"

#include <cmath>
#include <initializer_list>

namespace Valdrin::Manager {

using Engine::Envelope;
using Engine::Note;
using Engine::Pluck;
using Engine::Synth;
using F = Engine::FilterMode;
using W = Engine::Waveform;
using Buffer = std::vector<float>;

namespace {

// Four pitches take turns as the variant counts up. The cast to unsigned keeps a negative variant
// inside the table: -1 becomes 4294967295, whose remainder is 3, giving 0.95.
float Pitch(int variant) {
    static const float ratios[] = {1.0f, 0.9f, 1.11f, 0.95f};
    return ratios[static_cast<unsigned>(variant) % 4];
}

// Spreads the variants of one recipe far apart: base 101 gives 101, 8020 and 15939 for variants 0,
// 1 and 2. Variant 4 shares its pitch with variant 0 but not its seed, so its noise still differs.
uint32_t Seed(uint32_t base, int variant) { return base + 7919u * static_cast<uint32_t>(variant); }

// A percussive envelope: near-instant rise, exponential fall over `decay` seconds.
Envelope Hit(float decay, float attack = 0.001f) { return {.Attack = attack, .Decay = decay, .Release = 0.01f}; }

// The edges are faded over 1.5 ms so that a sound starts and stops without a click. Normalize
// comes after, since a peak inside a faded edge would otherwise leave the result below the level
// asked for.
Buffer Master(Buffer b, float peak) {
    Synth::FadeEdges(b, 0.0015f);
    Synth::Normalize(b, peak);
    return b;
}

// Ratio multiplies the base frequency, Gain the gain of the whole ring, and Decay is in seconds.
struct Partial {
    float Ratio, Gain, Decay;
};

// Inharmonic partials decaying at their own rates: the ring of struck metal.
void Ring(Synth& s, Buffer& b, float start, float base, std::initializer_list<Partial> partials, float gain) {
    // For a base of 520 Hz and a gain of 0.5, the partial {2.76, 0.6, 0.55} becomes a sine at 1435
    // Hz with gain 0.3, dying over 0.55 s.
    for (const Partial& p : partials)
        s.Add(b, Note{.Wave = W::Sine, .Start = start, .Frequency = base * p.Ratio, .Gain = gain * p.Gain,
                      .VibratoRate = 5.3f, .VibratoDepth = 0.03f, .Env = Hit(p.Decay)});
}

// Sparse short ticks of band-passed noise: crackle of fire and falling debris.
void Crackle(Synth& s, Buffer& b, float from, float to, int count, float cutoff, float gain) {
    // Each tick draws its time, its loudness and its filter pitch from the synth in that order.
    // Changing the count or the order changes the random values that follow.
    for (int i = 0; i < count; ++i) {
        const float t = s.Uniform(from, to);
        // Later ticks are quieter: the factor falls from 1 at `from` to 0.4 at `to`. `to` must be
        // greater than `from`, as their difference is the divisor.
        const float fade = 1 - 0.6f * (t - from) / (to - from);
        s.Add(b, Note{.Wave = W::Noise, .Start = t, .Gain = gain * fade * s.Uniform(0.4f, 1.f), .Env = Hit(0.012f, 0.0005f),
                      .Filter = F::BandPass, .Cutoff = cutoff * s.Uniform(0.7f, 1.4f), .Resonance = 1.5f});
    }
}

// A voiced "uh" through three formant band-passes; `f0`/`f1` is the falling pitch.
void Voice(Synth& s, Buffer& b, float start, float f0, float f1, float glide, const Envelope& env, float formant,
           float formantEnd, float gain, float vibratoDepth) {
    // Each row is a multiple of the base formant, its gain and its resonance. A formant of 700
    // puts the bands at 700, 1190 and 2520 Hz, with the higher ones weaker and narrower; all three
    // slide together towards `formantEnd`.
    const float formants[][3] = {{1.0f, 1.0f, 5}, {1.7f, 0.55f, 6}, {3.6f, 0.22f, 7}};
    for (const auto& f : formants)
        s.Add(b, Note{.Wave = W::Saw, .Start = start, .Frequency = f0, .FrequencyEnd = f1, .Glide = glide,
                      .Gain = gain * f[1], .VibratoRate = 5.5f, .VibratoDepth = vibratoDepth, .Env = env,
                      .Filter = F::BandPass, .Cutoff = formant * f[0], .CutoffEnd = formantEnd * f[0],
                      .Resonance = f[2], .Drive = 0.4f});
    // The chest under the voice.
    s.Add(b, Note{.Wave = W::Saw, .Start = start, .Frequency = f0, .FrequencyEnd = f1, .Glide = glide, .Gain = gain * 0.35f,
                  .Env = env, .Filter = F::LowPass, .Cutoff = 450, .Resonance = 0.7f});
    // Breath.
    s.Add(b, Note{.Wave = W::Noise, .Start = start, .Gain = gain * 0.12f, .Env = env, .Filter = F::BandPass,
                  .Cutoff = 1600, .Resonance = 1.0f});
}

// A body meeting the ground.
void Thud(Synth& s, Buffer& b, float start, float from, float gain) {
    // The pitch drops to 45 % within 0.1 s, for example from 95 to 42.75 Hz, while the dull noise
    // below supplies the slap of contact.
    s.Add(b, Note{.Wave = W::Sine, .Start = start, .Frequency = from, .FrequencyEnd = from * 0.45f, .Glide = 0.1f,
                  .Gain = gain, .Env = Hit(0.16f), .Drive = 0.8f});
    s.Add(b, Note{.Wave = W::Noise, .Start = start, .Gain = gain * 0.5f, .Env = Hit(0.07f), .Filter = F::LowPass,
                  .Cutoff = 900, .CutoffEnd = 250, .Resonance = 0.8f});
}

float Hz(int midi) { return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f); }

} // namespace

// Three layers of noise. The main band sweeps up from 320 to 2100 Hz behind a slow 0.11 s attack,
// which gives the swell of something passing rather than a strike. A thinner hiss sweeps above it,
// and a low rumble gives it weight.
Buffer SfxRecipes::SpearWhoosh(int variant) {
    Synth s(Seed(101, variant));
    const float p = Pitch(variant);
    Buffer b = Synth::Silence(0.5f);
    s.Add(b, Note{.Wave = W::Noise, .Gain = 1.0f, .Env = {.Attack = 0.11f, .Decay = 0.3f, .Release = 0.04f},
                  .Filter = F::BandPass, .Cutoff = 320 * p, .CutoffEnd = 2100 * p, .Resonance = 1.8f});
    s.Add(b, Note{.Wave = W::Noise, .Start = 0.02f, .Gain = 0.3f, .Env = {.Attack = 0.08f, .Decay = 0.22f},
                  .Filter = F::BandPass, .Cutoff = 2600 * p, .CutoffEnd = 5200 * p, .Resonance = 1.0f});
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.45f, .Env = {.Attack = 0.1f, .Decay = 0.25f}, .Filter = F::LowPass,
                  .Cutoff = 260 * p, .Resonance = 0.9f});
    return Master(std::move(b), 0.8f);
}

Buffer SfxRecipes::ArrowTwang(int variant) {
    Synth s(Seed(202, variant));
    const float p = Pitch(variant);
    Buffer b = Synth::Silence(0.55f);
    // The string itself is plucked at 146 Hz. The second pluck sits near the octave but a little
    // sharp, at 295.9 Hz instead of 292, so the two beat against each other like a real string's
    // overtones.
    s.Add(b, Pluck{.Frequency = 146 * p, .Gain = 0.9f, .Length = 0.5f, .Feedback = 0.975f, .Brightness = 0.85f});
    s.Add(b, Pluck{.Frequency = 293 * p * 1.01f, .Gain = 0.3f, .Length = 0.4f, .Feedback = 0.97f, .Brightness = 0.7f});
    // A brief low thump for the bow's recoil, then air noise that sweeps upwards as the arrow
    // leaves.
    s.Add(b, Note{.Wave = W::Sine, .Frequency = 120 * p, .FrequencyEnd = 60 * p, .Gain = 0.45f, .Env = Hit(0.06f)});
    s.Add(b, Note{.Wave = W::Noise, .Start = 0.02f, .Gain = 0.35f, .Env = {.Attack = 0.03f, .Decay = 0.18f},
                  .Filter = F::BandPass, .Cutoff = 1500 * p, .CutoffEnd = 3600 * p, .Resonance = 1.2f});
    return Master(std::move(b), 0.75f);
}

// The low-pass opens from 240 to 1500 Hz as the flame catches, while a band-passed layer sinks
// from 650 to 220 Hz, so the body stays heavy as the top brightens.
Buffer SfxRecipes::FireballWhoomp(int variant) {
    Synth s(Seed(303, variant));
    const float p = Pitch(variant);
    Buffer b = Synth::Silence(0.75f);
    s.Add(b, Note{.Wave = W::Noise, .Gain = 1.0f, .Env = {.Attack = 0.07f, .Decay = 0.5f, .Release = 0.05f},
                  .Filter = F::LowPass, .Cutoff = 240 * p, .CutoffEnd = 1500 * p, .Resonance = 1.1f, .Drive = 0.6f});
    s.Add(b, Note{.Wave = W::Sine, .Frequency = 75 * p, .FrequencyEnd = 45 * p, .Gain = 0.7f,
                  .Env = {.Attack = 0.03f, .Decay = 0.4f}});
    s.Add(b, Note{.Wave = W::Noise, .Start = 0.03f, .Gain = 0.4f, .Env = {.Attack = 0.12f, .Decay = 0.45f},
                  .Filter = F::BandPass, .Cutoff = 650 * p, .CutoffEnd = 220 * p, .Resonance = 1.2f});
    // The last tick can start at 0.62 s and lasts about 22 ms, which fits the 0.75 s buffer. Keep
    // `to` short of the end if either is changed.
    Crackle(s, b, 0.05f, 0.62f, 14, 3200, 0.35f);
    return Master(std::move(b), 0.8f);
}

// A low sine falling from 135 to 48 Hz carries the weight and two dull noise layers give the
// impact. The first noise closes to 300 Hz in all variants, as its end is not scaled by the pitch.
Buffer SfxRecipes::HitBody(int variant) {
    Synth s(Seed(404, variant));
    const float p = Pitch(variant);
    Buffer b = Synth::Silence(0.3f);
    s.Add(b, Note{.Wave = W::Sine, .Frequency = 135 * p, .FrequencyEnd = 48 * p, .Glide = 0.12f, .Gain = 1.0f,
                  .Env = Hit(0.17f, 0.002f), .Drive = 1.0f});
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.6f, .Env = Hit(0.07f), .Filter = F::LowPass, .Cutoff = 1300 * p,
                  .CutoffEnd = 300, .Resonance = 0.8f});
    s.Add(b, Note{.Wave = W::Noise, .Start = 0.004f, .Gain = 0.4f, .Env = Hit(0.12f, 0.003f), .Filter = F::BandPass,
                  .Cutoff = 380 * p, .Resonance = 1.0f});
    return Master(std::move(b), 0.9f);
}

// Brighter and shorter than the body hit: high-passed noise of 35 ms and a narrow band at 2700 Hz
// make the crack, a falling triangle adds a hard knock, and the low sine keeps it in the same
// family.
Buffer SfxRecipes::HitHead(int variant) {
    Synth s(Seed(505, variant));
    const float p = Pitch(variant);
    Buffer b = Synth::Silence(0.3f);
    s.Add(b, Note{.Wave = W::Noise, .Gain = 1.0f, .Env = Hit(0.035f, 0.0005f), .Filter = F::HighPass,
                  .Cutoff = 1800 * p, .Resonance = 0.8f});
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.45f, .Env = Hit(0.02f, 0.0005f), .Filter = F::BandPass,
                  .Cutoff = 2700 * p, .Resonance = 4});
    s.Add(b, Note{.Wave = W::Triangle, .Frequency = 950 * p, .FrequencyEnd = 600 * p, .Gain = 0.5f,
                  .Env = Hit(0.05f, 0.0005f)});
    s.Add(b, Note{.Wave = W::Sine, .Frequency = 230 * p, .FrequencyEnd = 90 * p, .Glide = 0.1f, .Gain = 0.75f,
                  .Env = Hit(0.12f, 0.002f), .Drive = 0.8f});
    return Master(std::move(b), 0.9f);
}

// The low-pass closes from 3600 to 170 Hz, the reverse of the launch sound's opening, so it bursts
// bright and rolls off into a rumble. Its peak of 0.92 is the highest in these recipes.
Buffer SfxRecipes::FireballBlast(int variant) {
    Synth s(Seed(606, variant));
    const float p = Pitch(variant);
    Buffer b = Synth::Silence(1.0f);
    s.Add(b, Note{.Wave = W::Noise, .Gain = 1.0f, .Env = Hit(0.8f, 0.003f), .Filter = F::LowPass, .Cutoff = 3600 * p,
                  .CutoffEnd = 170, .Resonance = 0.8f, .Drive = 1.5f});
    s.Add(b, Note{.Wave = W::Sine, .Frequency = 85 * p, .FrequencyEnd = 30, .Glide = 0.5f, .Gain = 0.9f,
                  .Env = Hit(0.6f, 0.002f), .Drive = 1.0f});
    s.Add(b, Note{.Wave = W::Noise, .Start = 0.01f, .Gain = 0.4f, .Env = {.Attack = 0.01f, .Decay = 0.5f},
                  .Filter = F::BandPass, .Cutoff = 900 * p, .CutoffEnd = 300, .Resonance = 1.0f});
    // More ticks than at launch, 22 over 0.82 s, and duller, for debris falling after the burst.
    Crackle(s, b, 0.08f, 0.9f, 22, 2600, 0.3f);
    return Master(std::move(b), 0.92f);
}

Buffer SfxRecipes::InjuryGrunt(int variant) {
    Synth s(Seed(707, variant));
    const float p = Pitch(variant);
    Buffer b = Synth::Silence(0.4f);
    // The voice enters 15 ms in, so the thump and the noise below, which start at 0, are heard
    // first as the blow that causes the grunt.
    Voice(s, b, 0.015f, 150 * p, 112 * p, 0.25f, {.Attack = 0.02f, .Decay = 0.12f, .Sustain = 0.4f, .Hold = 0.08f, .Release = 0.1f},
          700 * p, 620 * p, 1.0f, 0.3f);
    s.Add(b, Note{.Wave = W::Sine, .Frequency = 110 * p, .FrequencyEnd = 60, .Gain = 0.5f, .Env = Hit(0.08f, 0.002f)});
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.35f, .Env = Hit(0.04f), .Filter = F::LowPass, .Cutoff = 1500,
                  .Resonance = 0.8f});
    return Master(std::move(b), 0.8f);
}

Buffer SfxRecipes::EnemyDeath(int variant) {
    Synth s(Seed(808, variant));
    const float p = Pitch(variant);
    Buffer b = Synth::Silence(0.85f);
    // The voice starts its release at 0.43 s and is gone at 0.68 s, so the thud at 0.5 s lands
    // while it fades: the cry breaks off as the body falls.
    Voice(s, b, 0, 190 * p, 80 * p, 0.6f, {.Attack = 0.03f, .Decay = 0.2f, .Sustain = 0.6f, .Hold = 0.2f, .Release = 0.25f},
          680 * p, 430 * p, 1.0f, 0.5f);
    Thud(s, b, 0.5f, 95 * p, 0.8f);
    return Master(std::move(b), 0.85f);
}

Buffer SfxRecipes::PlayerDeath(int variant) {
    Synth s(Seed(909, variant));
    const float p = Pitch(variant);
    Buffer b = Synth::Silence(1.7f);
    // The same plan as the enemy's death, drawn out: lower, falling from 130 to 50 Hz, and 1.4 s
    // long.
    Voice(s, b, 0, 130 * p, 50 * p, 1.2f, {.Attack = 0.05f, .Decay = 0.3f, .Sustain = 0.65f, .Hold = 0.55f, .Release = 0.5f},
          600 * p, 370 * p, 1.0f, 0.6f);
    // A falling minor third underneath: the moment should feel like a loss, not a grunt.
    s.Add(b, Note{.Wave = W::Triangle, .Start = 0.1f, .Frequency = Hz(45) * p, .FrequencyEnd = Hz(40) * p,
                  .Glide = 0.9f, .Gain = 0.35f, .Env = {.Attack = 0.2f, .Decay = 0.5f, .Sustain = 0.5f, .Hold = 0.4f, .Release = 0.45f},
                  .Filter = F::LowPass, .Cutoff = 900, .Resonance = 0.7f});
    // Timed just after the voice begins its release at 0.9 s. Move it along with the voice's
    // envelope if that changes.
    Thud(s, b, 0.95f, 80 * p, 1.0f);
    return Master(std::move(b), 0.88f);
}

// Takes no variant and uses a fixed seed, so it is the same sound each time. The partials reach
// from 520 Hz to about 6937 Hz and the higher they are the sooner they fade, from 0.8 s down to
// 0.14 s, as struck metal does.
Buffer SfxRecipes::MetalClang() {
    Synth s(1010);
    Buffer b = Synth::Silence(0.9f);
    Ring(s, b, 0, 520, {{1, 1, 0.8f}, {2.76f, 0.6f, 0.55f}, {5.4f, 0.45f, 0.35f}, {8.93f, 0.3f, 0.22f}, {13.34f, 0.2f, 0.14f}},
         0.5f);
    // A 20 ms burst is the strike; the narrow band at 4200 Hz after it has a high resonance, so it
    // rings along with the partials.
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.7f, .Env = Hit(0.02f, 0.0005f), .Filter = F::HighPass, .Cutoff = 3000,
                  .Resonance = 0.7f});
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.25f, .Env = Hit(0.15f), .Filter = F::BandPass, .Cutoff = 4200,
                  .Resonance = 8});
    return Master(std::move(b), 0.8f);
}

// Lower and shorter than the plain metal clang: the base is 310 Hz and the longest partial lasts
// 0.5 s. The falling sine and the dull noise below add the weight of a blow caught on something
// broad.
Buffer SfxRecipes::ShieldClang() {
    Synth s(1111);
    Buffer b = Synth::Silence(0.7f);
    Ring(s, b, 0, 310, {{1, 1, 0.5f}, {1.58f, 0.7f, 0.35f}, {2.37f, 0.5f, 0.25f}, {3.91f, 0.35f, 0.15f}, {5.2f, 0.25f, 0.1f}},
         0.45f);
    s.Add(b, Note{.Wave = W::Sine, .Frequency = 160, .FrequencyEnd = 70, .Glide = 0.1f, .Gain = 0.9f,
                  .Env = Hit(0.12f, 0.001f), .Drive = 0.8f});
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.5f, .Env = Hit(0.06f), .Filter = F::LowPass, .Cutoff = 2200,
                  .Resonance = 0.8f});
    return Master(std::move(b), 0.85f);
}

Buffer SfxRecipes::SwordSwoosh() {
    Synth s(1212);
    Buffer b = Synth::Silence(0.36f);
    // The band rises from 900 to 4300 Hz in a short sweep, higher and narrower than the spear's,
    // so it reads as a thin, fast blade.
    s.Add(b, Note{.Wave = W::Noise, .Gain = 1.0f, .Env = {.Attack = 0.07f, .Decay = 0.22f, .Release = 0.03f},
                  .Filter = F::BandPass, .Cutoff = 900, .CutoffEnd = 4300, .Resonance = 2.2f});
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.25f, .Env = {.Attack = 0.05f, .Decay = 0.15f}, .Filter = F::HighPass,
                  .Cutoff = 5200, .Resonance = 0.7f});
    // A faint tone near 2600 Hz, at a twentieth of the main layer's gain, lets the blade sing
    // without sounding like a note.
    s.Add(b, Note{.Wave = W::Sine, .Start = 0.03f, .Frequency = 2650, .FrequencyEnd = 2500, .Gain = 0.05f,
                  .VibratoRate = 9, .VibratoDepth = 0.2f, .Env = {.Attack = 0.04f, .Decay = 0.2f}});
    return Master(std::move(b), 0.75f);
}

Buffer SfxRecipes::HealingShimmer() {
    Synth s(1313);
    Buffer b = Synth::Silence(1.4f);
    const int notes[] = {84, 88, 91, 96, 100}; // C6 E6 G6 C7 E7
    for (int i = 0; i < 5; ++i) {
        // The notes enter 75 ms apart, the fifth at 0.3 s. Each sine has a softer triangle an
        // octave below for body, and their long decays let the chord build up.
        const float t = 0.075f * static_cast<float>(i);
        s.Add(b, Note{.Wave = W::Sine, .Start = t, .Frequency = Hz(notes[i]), .Gain = 0.35f, .VibratoRate = 6,
                      .VibratoDepth = 0.12f, .Env = {.Attack = 0.01f, .Decay = 0.45f, .Release = 0.1f}});
        s.Add(b, Note{.Wave = W::Triangle, .Start = t, .Frequency = Hz(notes[i] - 12), .Gain = 0.12f,
                      .Env = {.Attack = 0.01f, .Decay = 0.35f, .Release = 0.1f}});
    }
    s.Add(b, Note{.Wave = W::Sine, .Frequency = Hz(72), .Gain = 0.15f, .Env = {.Attack = 0.15f, .Decay = 0.7f}});
    // The echo is applied before the airy noise is added, so the notes repeat and the noise stays
    // a single soft swell.
    Synth::Echo(b, 0.11f, 0.45f, 4);
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.08f, .Env = {.Attack = 0.2f, .Decay = 0.6f}, .Filter = F::HighPass,
                  .Cutoff = 6500, .Resonance = 0.7f});
    return Master(std::move(b), 0.6f);
}

Buffer SfxRecipes::ShieldBubble() {
    Synth s(1414);
    Buffer b = Synth::Silence(0.65f);
    // Two wobbling sines glide upwards, 260 to 820 Hz and, 80 ms later, 400 to 1200 Hz. The rising
    // pair sounds like a bubble closing, and the steady triangle at 1560 Hz is the gleam once it
    // has formed.
    s.Add(b, Note{.Wave = W::Sine, .Frequency = 260, .FrequencyEnd = 820, .Glide = 0.18f, .Gain = 0.8f,
                  .VibratoRate = 11, .VibratoDepth = 1.2f,
                  .Env = {.Attack = 0.01f, .Decay = 0.25f, .Sustain = 0.3f, .Hold = 0.1f, .Release = 0.15f}});
    s.Add(b, Note{.Wave = W::Sine, .Start = 0.08f, .Frequency = 400, .FrequencyEnd = 1200, .Glide = 0.12f, .Gain = 0.4f,
                  .VibratoRate = 13, .VibratoDepth = 1.0f, .Env = {.Attack = 0.01f, .Decay = 0.25f}});
    s.Add(b, Note{.Wave = W::Triangle, .Start = 0.12f, .Frequency = 1560, .Gain = 0.15f, .Env = {.Attack = 0.02f, .Decay = 0.35f}});
    s.Add(b, Note{.Wave = W::Sine, .Frequency = 120, .FrequencyEnd = 180, .Gain = 0.4f, .Env = {.Attack = 0.02f, .Decay = 0.2f}});
    return Master(std::move(b), 0.7f);
}

Buffer SfxRecipes::CoinsJingle() {
    Synth s(1515);
    Buffer b = Synth::Silence(0.75f);
    // Start times of seven coins. The gaps widen from about 0.05 s to 0.1 s, so the handful
    // scatters and then settles.
    const float times[] = {0, 0.05f, 0.09f, 0.16f, 0.22f, 0.31f, 0.41f};
    float gain = 1;
    for (float t : times) {
        // The jitter of at most 15 ms is smaller than the shortest gap of 40 ms, so the coins keep
        // their order. The time is drawn before the pitch; swapping the two draws would change the
        // sound.
        const float at = t + s.Uniform(0, 0.015f);
        const float f = s.Uniform(2300, 3400);
        Ring(s, b, at, f, {{1, 1, 0.12f}, {2.41f, 0.5f, 0.08f}, {3.93f, 0.3f, 0.05f}}, 0.4f * gain);
        s.Add(b, Note{.Wave = W::Noise, .Start = at, .Gain = 0.2f * gain, .Env = Hit(0.005f, 0.0003f),
                      .Filter = F::HighPass, .Cutoff = 5000, .Resonance = 0.7f});
        // Each coin is 15 % quieter than the one before, which leaves the seventh at 0.85 to the
        // sixth, about 0.38.
        gain *= 0.85f;
    }
    return Master(std::move(b), 0.6f);
}

// Kept within 80 ms and mastered to 0.5, the lowest peak here, since it follows ordinary button
// taps. The falling sine is the body of the click, and the 10 ms triangle and 4 ms noise are its
// edge.
Buffer SfxRecipes::UiClick() {
    Synth s(1616);
    Buffer b = Synth::Silence(0.08f);
    s.Add(b, Note{.Wave = W::Sine, .Frequency = 1500, .FrequencyEnd = 900, .Glide = 0.03f, .Gain = 0.7f,
                  .Env = Hit(0.03f, 0.0005f)});
    s.Add(b, Note{.Wave = W::Triangle, .Frequency = 3000, .Gain = 0.2f, .Env = Hit(0.01f, 0.0005f)});
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.2f, .Env = Hit(0.004f, 0.0003f), .Filter = F::HighPass, .Cutoff = 4000,
                  .Resonance = 0.7f});
    return Master(std::move(b), 0.5f);
}

Buffer SfxRecipes::LevelUpFanfare() {
    Synth s(1717);
    Buffer b = Synth::Silence(1.7f);
    // A brass-like rising arpeggio, then the full chord held.
    auto brass = [&](float start, int midi, float hold, float gain) {
        // With no hold a note lasts 0.27 s, more than twice the 0.12 s between the notes of the
        // run, so they overlap into one phrase. With the chord's hold of 0.75 s it lasts 1.02 s
        // and ends at 1.52 s, inside the buffer.
        const Envelope env{.Attack = 0.02f, .Decay = 0.1f, .Sustain = 0.7f, .Hold = hold, .Release = 0.15f};
        // The filter opens from 1200 to 2600 Hz as the note sounds, the brightening that makes a
        // plain saw pass for brass.
        s.Add(b, Note{.Wave = W::Saw, .Start = start, .Frequency = Hz(midi), .Gain = gain, .VibratoRate = 5.5f,
                      .VibratoDepth = 0.08f, .Env = env, .Filter = F::LowPass, .Cutoff = 1200, .CutoffEnd = 2600,
                      .Resonance = 1.1f});
        // A quiet narrow square an octave up adds edge at a quarter of the gain.
        s.Add(b, Note{.Wave = W::Square, .Start = start, .Frequency = Hz(midi + 12), .Gain = gain * 0.25f, .Duty = 0.25f,
                      .Env = env, .Filter = F::LowPass, .Cutoff = 3500, .Resonance = 0.7f});
    };
    const int run[] = {67, 72, 76, 79}; // G4 C5 E5 G5
    for (int i = 0; i < 4; ++i) brass(0.12f * static_cast<float>(i), run[i], 0.0f, 0.35f);
    // Quieter per note than the run, 0.25 against 0.35, because four notes start together. A low
    // sine and a wash of high noise enter with them at 0.5 s to mark the arrival.
    for (int midi : {72, 76, 79, 84}) brass(0.5f, midi, 0.75f, 0.25f);
    s.Add(b, Note{.Wave = W::Sine, .Start = 0.5f, .Frequency = Hz(48), .FrequencyEnd = Hz(46), .Gain = 0.5f,
                  .Env = Hit(0.5f, 0.002f), .Drive = 0.5f});
    s.Add(b, Note{.Wave = W::Noise, .Start = 0.5f, .Gain = 0.15f, .Env = Hit(0.9f), .Filter = F::HighPass,
                  .Cutoff = 6000, .Resonance = 0.7f});
    Synth::Echo(b, 0.14f, 0.25f, 2);
    return Master(std::move(b), 0.8f);
}

Buffer SfxRecipes::ChestOpen() {
    Synth s(1818);
    Buffer b = Synth::Silence(1.25f);
    // Hinge creak: a rough low tone shaking in pitch.
    s.Add(b, Note{.Wave = W::Saw, .Frequency = 95, .FrequencyEnd = 140, .Glide = 0.35f, .Gain = 0.55f,
                  .VibratoRate = 18, .VibratoDepth = 1.5f,
                  .Env = {.Attack = 0.03f, .Decay = 0.1f, .Sustain = 0.8f, .Hold = 0.22f, .Release = 0.05f},
                  .Filter = F::BandPass, .Cutoff = 800, .CutoffEnd = 1100, .Resonance = 6});
    // The lid falling back.
    s.Add(b, Note{.Wave = W::Sine, .Start = 0.38f, .Frequency = 180, .FrequencyEnd = 90, .Glide = 0.08f, .Gain = 0.8f,
                  .Env = Hit(0.09f), .Drive = 0.8f});
    // Starts with the thump above at 0.38 s, while the creak is in its final 50 ms release, so the
    // lid lands as the hinge stops.
    s.Add(b, Note{.Wave = W::Noise, .Start = 0.38f, .Gain = 0.5f, .Env = Hit(0.04f), .Filter = F::LowPass,
                  .Cutoff = 1600, .Resonance = 0.8f});
    // What is inside: a sparkle.
    const int chime[] = {79, 84, 88, 91}; // G5 C6 E6 G6
    // The chimes enter 45 ms apart from 0.45 s, after the lid has landed. The last starts at 0.585
    // s and ends at 1.14 s, within the 1.25 s buffer.
    for (int i = 0; i < 4; ++i)
        s.Add(b, Note{.Wave = W::Sine, .Start = 0.45f + 0.045f * static_cast<float>(i), .Frequency = Hz(chime[i]),
                      .Gain = 0.25f, .Env = {.Attack = 0.005f, .Decay = 0.5f, .Release = 0.05f}});
    Synth::Echo(b, 0.12f, 0.35f, 3);
    return Master(std::move(b), 0.75f);
}

Buffer SfxRecipes::RewardChime() {
    Synth s(1919);
    Buffer b = Synth::Silence(0.75f);
    // Something gained: a bright two-note rise with a coin's ring over it, short enough to follow
    // a tap at once.
    const int rise[] = {84, 91}; // C6 G6
    // The second note enters 70 ms after the first, while that one still sounds, so the rise is
    // heard as one gesture.
    for (int i = 0; i < 2; ++i)
        s.Add(b, Note{.Wave = W::Triangle, .Start = 0.07f * static_cast<float>(i), .Frequency = Hz(rise[i]),
                      .Gain = 0.4f, .Env = {.Attack = 0.004f, .Decay = 0.32f, .Release = 0.05f}});
    // Starts with the second note and lies an octave above it, at about 3136 Hz, so it comes
    // across as that note's ring and not as a third note.
    s.Add(b, Note{.Wave = W::Sine, .Start = 0.07f, .Frequency = Hz(103), .Gain = 0.15f,
                  .Env = {.Attack = 0.002f, .Decay = 0.25f, .Release = 0.04f}});
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.12f, .Env = Hit(0.03f, 0.0005f), .Filter = F::HighPass, .Cutoff = 7000,
                  .Resonance = 0.7f});
    // Applied after all layers are in, so the tick of noise repeats along with the notes.
    Synth::Echo(b, 0.09f, 0.3f, 2);
    return Master(std::move(b), 0.6f);
}

} // namespace Valdrin::Manager
