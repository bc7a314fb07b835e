/*
 * Renders two looping music tracks from synth notes into sample buffers. Each recipe is a small
 * state machine: it starts with a seeded synth and a tempo grid, and successive Step calls render
 * the instruments into separate buffers of one shared length, apply echo and filter, then mix and
 * master into Out. InSteps wraps a recipe in a closure that advances it by one step a call, and
 * AtOnce calls that closure until the buffer comes. Order matters twice: an effect needs its
 * buffer filled first, and one synth serves all the instruments of a recipe in turn.
 */
#include "game/feedback/music_recipes.hpp"

#include "engine/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace Valdrin::Manager {

using Engine::Envelope;
using Engine::Note;
using Engine::Pluck;
using Engine::Synth;
using F = Engine::FilterMode;
using W = Engine::Waveform;
using Buffer = std::vector<float>;

namespace {

// Everything in a loop is added with wrap on: a note still sounding at the end carries on
// from the start, which is what makes the loop seamless.
constexpr bool WRAP = true;

// Equal temperament around A4: 69 gives 440 Hz, 57 is twelve semitones lower and gives 220 Hz, and
// 40 gives about 82.4 Hz.
float Hz(int midi) { return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f); }

// A struck sound: the short rise runs straight into the decay, with no hold. The whole envelope
// lasts attack + decay + 10 ms, which the one-shot buffers below have to cover.
Envelope Hit(float decay, float attack = 0.001f) { return {.Attack = attack, .Decay = decay, .Release = 0.01f}; }

struct Grid {
    float Beat; // s
    // Bars and beats count from 0, with four beats to a bar. At 140 BPM a beat is 0.4286 s, so
    // At(1, 2.5f) is 6.5 beats, or about 2.786 s.
    float At(int bar, float beats) const { return (static_cast<float>(bar) * 4 + beats) * Beat; }
};

Buffer LoopBuffer(float bpm, int bars) {
    // A whole number of samples per beat at both tempos, so every bar starts on an exact sample.
    return Buffer(static_cast<size_t>(std::lround(60.0 / bpm * Synth::RATE)) * 4 * static_cast<size_t>(bars), 0.f);
}

// Saturation depends on how hot its input is, so the mix is first brought to a peak of 1 to give
// the same colour whatever the instruments add up to. Saturating changes the level again, hence
// the second Normalize to the peak asked for.
Buffer Master(Buffer mix, float peak) {
    Synth::Normalize(mix, 1.0f);
    Synth::Saturate(mix, 0.3f);
    Synth::Normalize(mix, peak);
    return mix;
}

// Drums are rendered once and laid down at every hit, as a drum machine plays its samples:
// identical hits cost nothing more, and the loop renders several times faster.
Buffer Kick(Synth& s) {
    Buffer b = Synth::Silence(0.3f);
    // The drop from 150 to 45 Hz within 70 ms is the punch. The envelope lasts 0.291 s, just
    // inside the 0.3 s buffer; lengthen both together.
    s.Add(b, Note{.Wave = W::Sine, .Frequency = 150, .FrequencyEnd = 45, .Glide = 0.07f, .Gain = 0.75f, .Env = Hit(0.28f),
                  .Drive = 0.8f});
    // An 8 ms burst of dulled noise on top marks the beater's attack, which the sine alone lacks.
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.3f, .Env = Hit(0.008f, 0.0005f), .Filter = F::LowPass, .Cutoff = 3000,
                  .Resonance = 0.7f});
    return b;
}

// Three layers: band-passed noise for the wires, a short falling triangle for the drum's skin, and
// high-passed noise for the sizzle.
Buffer Snare(Synth& s) {
    Buffer b = Synth::Silence(0.2f);
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.6f, .Env = Hit(0.17f), .Filter = F::BandPass, .Cutoff = 1800,
                  .Resonance = 0.8f});
    s.Add(b, Note{.Wave = W::Triangle, .Frequency = 200, .FrequencyEnd = 160, .Gain = 0.4f, .Env = Hit(0.08f)});
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.2f, .Env = Hit(0.1f), .Filter = F::HighPass, .Cutoff = 5000,
                  .Resonance = 0.7f});
    return b;
}

// Open and closed hats share one filter and differ in decay and buffer length: 0.14 s in a 0.16 s
// buffer against 0.03 s in a 0.045 s one.
Buffer Hat(Synth& s, bool open) {
    Buffer b = Synth::Silence(open ? 0.16f : 0.045f);
    s.Add(b, Note{.Wave = W::Noise, .Gain = 1, .Env = Hit(open ? 0.14f : 0.03f, 0.0005f), .Filter = F::HighPass,
                  .Cutoff = 7500, .Resonance = 0.7f});
    return b;
}

Buffer Crash(Synth& s) {
    Buffer b = Synth::Silence(1.45f);
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.22f, .Env = Hit(1.4f), .Filter = F::HighPass, .Cutoff = 4500,
                  .Resonance = 0.7f});
    s.Add(b, Note{.Wave = W::Noise, .Gain = 0.1f, .Env = Hit(1.0f), .Filter = F::BandPass, .Cutoff = 8000,
                  .Resonance = 0.8f});
    return b;
}

void Lay(Buffer& track, const Buffer& hit, float t, float gain) { Synth::Mix(track, hit, t, gain, WRAP); }

// A held chord, `length` s from the start of its attack to the start of its release: soft
// triangles, plus saws added to `saws`, a bus the caller filters once for every chord.
void Pad(Synth& s, Buffer& tones, Buffer& saws, float t, const int (&chord)[3], float length, Envelope env, float gain,
         float sawGain) {
    // Hold takes what attack and decay leave. For a gameplay bar of 1.714 s that is 1.714 - 0.25 -
    // 0.3 = 1.164 s, so the release begins as the next bar does and neighbouring chords overlap. A
    // chord shorter than attack plus decay gets no hold. `env` is a copy, so the caller's envelope
    // keeps its own.
    env.Hold = std::max(0.f, length - env.Attack - env.Decay);
    for (int midi : chord) {
        s.Add(tones, Note{.Wave = W::Triangle, .Start = t, .Frequency = Hz(midi), .Gain = gain, .VibratoRate = 4.2f,
                          .VibratoDepth = 0.07f, .Env = env},
              WRAP);
        // The saws are tuned 0.3 % sharp of the triangles, 220.66 Hz against 220 Hz for midi 57,
        // so the two drift against each other and the chord sounds wider.
        s.Add(saws, Note{.Wave = W::Saw, .Start = t, .Frequency = Hz(midi) * 1.003f, .Gain = gain * sawGain, .Env = env},
              WRAP);
    }
}

// A loop made in steps: `Making` is the recipe's state, and its Step() does the next piece of
// the work (a few milliseconds), true once Out holds the loop. Every step keeps the recipe's
// order of synth calls, so a loop made in steps sounds exactly as one made at once.
template <class Making>
Engine::AudioClip::Steps InSteps() {
    // The state sits behind a shared_ptr, so copies of the closure advance the same recipe rather
    // than starting their own. Stop calling once a buffer has come back: the buffers it was mixed
    // in have been moved out by then.
    return [making = std::make_shared<Making>()]() -> std::optional<Buffer> {
        if (!making->Step()) return std::nullopt;
        return std::move(making->Out);
    };
}

// Ends because both recipes reach a default case that returns true: the eighth call for gameplay,
// the seventh for the menu.
template <class Making>
Buffer AtOnce() {
    const Engine::AudioClip::Steps steps = InSteps<Making>();
    for (;;)
        if (std::optional<Buffer> done = steps()) return std::move(*done);
}

class GameplayLoopMaking {
public:
    bool Step();
    Buffer Out;

private:
    void Drums();
    void Bass();
    void Pads();
    void Lead();

    // A fixed seed, so the noise in the drums comes out the same on each render.
    Synth _s{4242};
    const Grid _g{60.f / MusicRecipes::GAMEPLAY_BPM};
    Buffer _drums, _bass, _pad, _padSaws, _lead;
    int _step = 0;
};

bool GameplayLoopMaking::Step() {
    // Seven calls prepare and mix, and the eighth masters. The cases can't be swapped freely: the
    // filter needs the pads, the echo needs the lead, and the mix needs them all.
    switch (_step++) {
    case 0: Drums(); return false;
    case 1: Bass(); return false;
    case 2: Pads(); return false;
    case 3:
        // The saws are filtered before they join the triangles, so the triangles keep their full
        // tone.
        Synth::Filter(_padSaws, F::LowPass, 900, 0.7f, WRAP);
        for (size_t i = 0; i < _pad.size(); ++i) _pad[i] += _padSaws[i];
        _padSaws = {};
        return false;
    case 4: Lead(); return false;
    // The delay is three sixteenths, 0.75 x 0.4286 = 0.321 s, which drops the repeats halfway
    // between the melody's eighths. It runs before the mix so that the drums and bass stay dry.
    case 5: Synth::Echo(_lead, 0.75f * _g.Beat, 0.3f, 2, WRAP); return false;
    case 6:
        // Indexing four buffers with one counter relies on each having been made by LoopBuffer
        // with the same tempo and bars. The drums double as the mix buffer.
        for (size_t i = 0; i < _drums.size(); ++i)
            _drums[i] = _drums[i] * 0.9f + _bass[i] * 0.8f + _pad[i] * 0.7f + _lead[i] * 0.75f;
        _bass = _pad = _lead = {};
        return false;
    default: Out = Master(std::move(_drums), 0.8f); return true;
    }
}

void GameplayLoopMaking::Drums() {
    Synth& s = _s;
    const Grid& g = _g;
    constexpr int BARS = MusicRecipes::GAMEPLAY_BARS;
    Buffer& drums = _drums = LoopBuffer(MusicRecipes::GAMEPLAY_BPM, BARS);
    // Rendered in a fixed order, left to right, like the hats below. Rearranging them changes
    // which stretch of the synth's noise each drum gets.
    const Buffer kick = Kick(s), snare = Snare(s), crash = Crash(s);
    const Buffer closedHats[] = {Hat(s, false), Hat(s, false), Hat(s, false)};
    const Buffer openHat = Hat(s, true);
    for (int bar = 0; bar < BARS; ++bar) {
        // The fourth bar of each group of four, here bars 3 and 7, gets an extra kick on the last
        // half beat to push into the next group.
        const bool turnaround = bar % 4 == 3;
        const float kickGain[] = {1, 0.8f, 0.95f, 0.8f};
        for (int beat = 0; beat < 4; ++beat) Lay(drums, kick, g.At(bar, static_cast<float>(beat)), kickGain[beat]);
        if (turnaround) Lay(drums, kick, g.At(bar, 3.5f), 0.7f);
        Lay(drums, snare, g.At(bar, 1), 1);
        // The last bar swaps its second backbeat for four sixteenths that swell from 0.5 to 0.9,
        // leading back to the crash at the start.
        if (bar == BARS - 1) {
            const float fill[] = {0.5f, 0.6f, 0.75f, 0.9f};
            for (int i = 0; i < 4; ++i) Lay(drums, snare, g.At(bar, 3 + 0.25f * static_cast<float>(i)), fill[i]);
        } else {
            Lay(drums, snare, g.At(bar, 3), 1);
        }
        for (int i = 0; i < 16; ++i) {
            const float t = g.At(bar, 0.25f * static_cast<float>(i));
            // Of each beat's four sixteenths the third is the offbeat and gets the open hat. The
            // rest rotate through three closed renders so that repeats don't sound mechanical;
            // adding the bar shifts the rotation, so bar 0 opens with render 0 and bar 1 with
            // render 1.
            if (i % 4 == 2) Lay(drums, openHat, t, 0.14f);
            else Lay(drums, closedHats[(bar + i) % 3], t, i % 2 == 0 ? 0.18f : 0.07f);
        }
    }
    Lay(drums, crash, 0, 1);
    Lay(drums, crash, g.At(4, 0), 0.6f);
}

// Em Em C D Em Em C B: the last bar's B major leads back into the first.
constexpr int GAMEPLAY_ROOTS[] = {40, 40, 36, 38, 40, 40, 36, 35};

void GameplayLoopMaking::Bass() {
    // Semitones above the bar's root, one per eighth: root, octave and a closing fifth. Over root
    // 40 the bar plays 40 40 52 40 40 40 52 47.
    const int bassLine[] = {0, 0, 12, 0, 0, 0, 12, 7};
    _bass = LoopBuffer(MusicRecipes::GAMEPLAY_BPM, MusicRecipes::GAMEPLAY_BARS);
    // Every bass note is rendered once per pitch and laid down wherever it recurs.
    std::map<int, Buffer> bassNotes;
    // Attack, decay, hold and release add up to 0.213 s, just under the 0.214 s of an eighth, so
    // each note ends before the next begins.
    const Envelope bassEnv{.Attack = 0.003f, .Decay = 0.12f, .Sustain = 0.45f, .Hold = 0.05f, .Release = 0.04f};
    // Returning a reference is sound because a std::map never moves its elements on insertion. The
    // 64 notes of the loop need 11 renders, as the fifth over root 40 and the octave over root 35
    // are both 47.
    auto bassNote = [&](int midi) -> const Buffer& {
        auto [it, fresh] = bassNotes.try_emplace(midi, Synth::Silence(bassEnv.Length()));
        if (fresh) {
            _s.Add(it->second, Note{.Wave = W::Saw, .Frequency = Hz(midi), .Gain = 0.45f, .Env = bassEnv,
                                    .Filter = F::LowPass, .Cutoff = 1100, .CutoffEnd = 300, .Resonance = 1.4f, .Drive = 0.6f});
            _s.Add(it->second, Note{.Wave = W::Sine, .Frequency = Hz(midi), .Gain = 0.3f, .Env = bassEnv});
        }
        return it->second;
    };
    for (int bar = 0; bar < MusicRecipes::GAMEPLAY_BARS; ++bar)
        for (int e = 0; e < 8; ++e)
            Lay(_bass, bassNote(GAMEPLAY_ROOTS[bar] + bassLine[e]), _g.At(bar, 0.5f * static_cast<float>(e)), 1);
}

void GameplayLoopMaking::Pads() {
    const int chords[][3] = {{52, 55, 59}, {52, 55, 59}, {48, 52, 55}, {50, 54, 57},
                             {52, 55, 59}, {52, 55, 59}, {48, 52, 55}, {47, 51, 54}};
    _pad = LoopBuffer(MusicRecipes::GAMEPLAY_BPM, MusicRecipes::GAMEPLAY_BARS);
    _padSaws = _pad;
    // Every chord is rendered once and laid down wherever it recurs.
    const Envelope padEnv{.Attack = 0.25f, .Decay = 0.3f, .Sustain = 0.7f, .Release = 0.35f};
    // Keyed by the chord's lowest note alone, which works while no two different chords share one.
    // The four here start on 52, 48, 50 and 47; a new chord on 52 would silently replay the first
    // one.
    std::map<int, std::pair<Buffer, Buffer>> padChords;
    for (int bar = 0; bar < MusicRecipes::GAMEPLAY_BARS; ++bar) {
        auto [it, fresh] = padChords.try_emplace(chords[bar][0]);
        auto& [tones, saws] = it->second;
        if (fresh) {
            // One bar plus the release, so the tail is kept and gets laid over the start of the
            // next bar, or of the loop after the last bar.
            tones = Synth::Silence(4 * _g.Beat + padEnv.Release);
            saws = tones;
            Pad(_s, tones, saws, 0, chords[bar], 4 * _g.Beat, padEnv, 0.05f, 0.6f);
        }
        Lay(_pad, tones, _g.At(bar, 0), 1);
        Lay(_padSaws, saws, _g.At(bar, 0), 1);
    }
}

void GameplayLoopMaking::Lead() {
    _lead = LoopBuffer(MusicRecipes::GAMEPLAY_BPM, MusicRecipes::GAMEPLAY_BARS);
    // Eighth is the start within the bar and Length is counted in eighths. The lengths in each bar
    // add up to 8, so the melody has no rests.
    struct Step {
        int Bar, Eighth, Length, Midi;
    };
    const Step melody[] = {
        {0, 0, 2, 76}, {0, 2, 1, 74}, {0, 3, 1, 71}, {0, 4, 2, 69}, {0, 6, 2, 71},
        {1, 0, 1, 67}, {1, 1, 1, 69}, {1, 2, 2, 71}, {1, 4, 1, 74}, {1, 5, 1, 71}, {1, 6, 2, 69},
        {2, 0, 2, 67}, {2, 2, 2, 64}, {2, 4, 1, 67}, {2, 5, 1, 69}, {2, 6, 2, 72},
        {3, 0, 3, 74}, {3, 3, 1, 72}, {3, 4, 2, 69}, {3, 6, 2, 66},
        {4, 0, 1, 71}, {4, 1, 1, 76}, {4, 2, 2, 79}, {4, 4, 1, 78}, {4, 5, 1, 76}, {4, 6, 2, 74},
        {5, 0, 2, 76}, {5, 2, 2, 71}, {5, 4, 1, 74}, {5, 5, 1, 76}, {5, 6, 2, 79},
        {6, 0, 1, 76}, {6, 1, 1, 79}, {6, 2, 2, 76}, {6, 4, 2, 72}, {6, 6, 2, 76},
        {7, 0, 2, 75}, {7, 2, 2, 78}, {7, 4, 2, 71}, {7, 6, 1, 75}, {7, 7, 1, 78},
    };
    for (const Step& m : melody) {
        const float length = 0.5f * _g.Beat * static_cast<float>(m.Length);
        // The hold leaves 0.13 s for the 0.085 s of attack and decay and most of the release, so a
        // note outlasts its slot by 5 ms and joins the next. A single eighth of 0.214 s holds for
        // 0.084 s.
        const Envelope env{.Attack = 0.005f, .Decay = 0.08f, .Sustain = 0.65f, .Hold = std::max(0.f, length - 0.13f),
                           .Release = 0.05f};
        _s.Add(_lead, Note{.Wave = W::Square, .Start = _g.At(m.Bar, 0.5f * static_cast<float>(m.Eighth)), .Frequency = Hz(m.Midi),
                         .Gain = 0.2f, .Duty = 0.3f, .VibratoRate = 5.5f, .VibratoDepth = 0.1f, .Env = env,
                         .Filter = F::LowPass, .Cutoff = 3200, .Resonance = 0.8f},
              WRAP);
    }
}

class MenuLoopMaking {
public:
    bool Step();
    Buffer Out;

private:
    void Bar(int bar);
    void Bells();

    Synth _s{2424};
    const Grid _g{60.f / MusicRecipes::MENU_BPM};
    Buffer _pad = LoopBuffer(MusicRecipes::MENU_BPM, MusicRecipes::MENU_BARS);
    // Copies of the silent `_pad`, which must stay declared above them: members are initialised in
    // declaration order.
    Buffer _keys = _pad, _low = _pad, _padSaws = _pad;
    int _step = 0;
};

// One bar a step, then the bells, the echo and the filter, the mix.
bool MenuLoopMaking::Step() {
    const int step = _step++;
    if (step < MusicRecipes::MENU_BARS) {
        Bar(step);
        return false;
    }
    switch (step - MusicRecipes::MENU_BARS) {
    // The bells are added to `_keys`, so they have to be in before the echo in the next step if
    // they are to repeat with the arpeggio.
    case 0: Bells(); return false;
    case 1:
        Synth::Echo(_keys, 0.75f * _g.Beat, 0.35f, 3, WRAP);
        Synth::Filter(_padSaws, F::LowPass, 700, 0.7f, WRAP);
        for (size_t i = 0; i < _pad.size(); ++i) _pad[i] += _padSaws[i];
        return false;
    default:
        for (size_t i = 0; i < _pad.size(); ++i) _pad[i] = _pad[i] * 0.8f + _keys[i] + _low[i] * 0.8f;
        Out = Master(std::move(_pad), 0.7f);
        return true;
    }
}

void MenuLoopMaking::Bar(int bar) {
    Synth& s = _s;
    const Grid& g = _g;
    Buffer &pad = _pad, &keys = _keys, &low = _low, &padSaws = _padSaws;
    // Am F C G.
    const int chords[][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    const int roots[] = {45, 41, 48, 43};
    const int arpeggio[] = {0, 1, 2, 3, 2, 1, 2, 1};
    Pad(s, pad, padSaws, g.At(bar, 0), chords[bar], 4 * g.Beat,
        {.Attack = 0.7f, .Decay = 0.5f, .Sustain = 0.8f, .Release = 0.9f}, 0.1f, 0.4f);
    // The chord an octave up, then its lowest note two octaves up. Bar 0 gives 69 72 76 81, which
    // the arpeggio plays as 69 72 76 81 76 72 76 72.
    const int tones[] = {chords[bar][0] + 12, chords[bar][1] + 12, chords[bar][2] + 12, chords[bar][0] + 24};
    for (int e = 0; e < 8; ++e)
        s.Add(keys, Pluck{.Start = g.At(bar, 0.5f * static_cast<float>(e)), .Frequency = Hz(tones[arpeggio[e]]),
                          .Gain = e == 0 ? 0.32f : 0.24f, .Length = 1.4f, .Feedback = 0.996f, .Brightness = 0.45f},
              WRAP);
    // The second note lasts 1.22 s but has 1.07 s left in its bar, so its release fades under the
    // next bar's first note.
    for (float beat : {0.f, 2.5f}) {
        const Envelope env{.Attack = 0.02f, .Decay = 0.6f, .Sustain = 0.5f, .Hold = 0.3f, .Release = 0.3f};
        s.Add(low, Note{.Wave = W::Triangle, .Start = g.At(bar, beat), .Frequency = Hz(roots[bar]), .Gain = 0.35f, .Env = env},
              WRAP);
        s.Add(low, Note{.Wave = W::Sine, .Start = g.At(bar, beat), .Frequency = Hz(roots[bar]), .Gain = 0.3f, .Env = env},
              WRAP);
    }
    for (int e = 0; e < 8; ++e)
        s.Add(low, Note{.Wave = W::Noise, .Start = g.At(bar, 0.5f * static_cast<float>(e)), .Gain = e % 2 ? 0.05f : 0.03f,
                        .Env = Hit(0.03f, 0.002f), .Filter = F::HighPass, .Cutoff = 8000, .Resonance = 0.7f},
              WRAP);
}

void MenuLoopMaking::Bells() {
    const Grid& g = _g;
    struct Bell {
        int Bar;
        float Beat;
        int Midi;
    };
    const Bell bells[] = {{0, 0, 76}, {0, 2.5f, 72}, {1, 0, 81}, {1, 2.5f, 77}, {2, 0, 79},
                          {2, 2.5f, 76}, {3, 0, 74}, {3, 2, 71}, {3, 3, 74}};
    // Each bell is three sines at 1, 2 and 3.01 times the pitch, the higher ones quieter and
    // quicker to die. Putting the top one slightly off a whole multiple gives it a metallic edge.
    // Midi 76 sounds at about 659, 1319 and 1984 Hz.
    for (const Bell& b : bells) {
        const float t = g.At(b.Bar, b.Beat);
        const float f = Hz(b.Midi);
        _s.Add(_keys, Note{.Wave = W::Sine, .Start = t, .Frequency = f, .Gain = 0.14f,
                         .Env = {.Attack = 0.004f, .Decay = 1.5f, .Release = 0.2f}},
              WRAP);
        _s.Add(_keys, Note{.Wave = W::Sine, .Start = t, .Frequency = f * 2, .Gain = 0.04f, .Env = Hit(0.6f, 0.004f)}, WRAP);
        _s.Add(_keys, Note{.Wave = W::Sine, .Start = t, .Frequency = f * 3.01f, .Gain = 0.02f, .Env = Hit(0.3f, 0.004f)}, WRAP);
    }
}

} // namespace

Buffer MusicRecipes::GameplayLoop() { return AtOnce<GameplayLoopMaking>(); }
Buffer MusicRecipes::MenuLoop() { return AtOnce<MenuLoopMaking>(); }
Engine::AudioClip::Steps MusicRecipes::GameplayLoopSteps() { return InSteps<GameplayLoopMaking>(); }
// Making the closure renders no notes yet, but it does build the recipe's state, which for the
// menu means four silent buffers of the loop's full length.
Engine::AudioClip::Steps MusicRecipes::MenuLoopSteps() { return InSteps<MenuLoopMaking>(); }

} // namespace Valdrin::Manager
