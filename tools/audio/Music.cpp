/*
 * Renders two looping tracks by adding short synthesised notes into a zeroed buffer of fixed
 * length. The helpers each return one dry note or drum hit as its own Wave, and the two public
 * functions place these by bar and beat or by seconds, with wrapping on so that tails land at the
 * start. Reverb is run over the loop twice for the same reason, and normalising comes last because
 * it needs the finished mix. The random source is shared, so the order of the calls that draw from
 * it shapes the result.
 */
#include "Music.h"

#include <array>
#include <cmath>

namespace tools {

namespace {

// At 80 beats a minute a beat lasts 0.75 s, so a bar is 3 s and the eight bars make 24 s.
constexpr double kBeat = 60.0 / 80.0;  // seconds per beat
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 8;

struct Chord { int bass; std::array<int, 4> tones; };
// One entry per bar, as MIDI note numbers. The pad plays the tones as written, the plucks play
// them 12 semitones higher, and the bass adds 7 to its note for the fifth.
const Chord kChords[kBars] = {
    {41, {53, 57, 60, 64}},  // Fmaj7
    {38, {53, 57, 60, 62}},  // Dm7
    {46, {53, 57, 58, 62}},  // Bbmaj7
    {48, {55, 58, 60, 64}},  // C7
    {41, {53, 57, 60, 64}},  // Fmaj7
    {45, {52, 55, 57, 60}},  // Am7
    {46, {53, 57, 58, 62}},  // Bbmaj7
    {48, {55, 60, 64, 67}},  // C
};

// Bars and beats count from 0, and `beats` is the written length. In the table below the lengths
// within each bar add up to 4, so the tune has no rests.
struct Note { int bar; double beat, beats; int midi; };
const Note kMelody[] = {
    {0, 0, 1.5, 81}, {0, 1.5, 0.5, 79}, {0, 2, 1, 77}, {0, 3, 1, 72},
    {1, 0, 1.5, 74}, {1, 1.5, 0.5, 77}, {1, 2, 2, 81},
    {2, 0, 1, 82}, {2, 1, 1, 81}, {2, 2, 1, 77}, {2, 3, 1, 74},
    {3, 0, 2, 76}, {3, 2, 1, 79}, {3, 3, 1, 82},
    {4, 0, 1.5, 81}, {4, 1.5, 0.5, 84}, {4, 2, 1, 81}, {4, 3, 1, 77},
    {5, 0, 1.5, 76}, {5, 1.5, 0.5, 79}, {5, 2, 2, 84},
    {6, 0, 1, 86}, {6, 1, 1, 84}, {6, 2, 1, 82}, {6, 3, 1, 81},
    {7, 0, 2, 79}, {7, 2, 1, 76}, {7, 3, 1, 72},
};

// Start time in seconds: at(1, 1.5) is 3 + 1.125 = 4.125 s.
double at(int bar, double beat) { return bar * kBar + beat * kBeat; }

// Two saws tuned 0.3 % above and below the note drift against each other, which gives a slow
// beating: at 220 Hz they are 1.32 Hz apart. The 900 Hz low-pass takes off their buzz.
Wave padNote(int rate, int midi, double seconds) {
    Wave w(rate, seconds);
    Saw a, b;
    Biquad lp;
    lp.lowpass(rate, 900, 0.6);
    const double hz = noteHz(midi);
    for (std::size_t i = 0; i < w.s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float x = a.next(hz * 1.003, rate) + b.next(hz * 0.997, rate);
        // The fades last 0.45 s, the same as the extra length menuMusic asks for. One bar's pad
        // therefore fades out exactly while the next fades in, and the two raised cosines add up
        // to 1.
        w.s[i] = lp.process(x) * windowEnv(t, seconds, 0.45);
    }
    return w;
}

Wave bassNote(int rate, int midi, double seconds) {
    Wave w(rate, seconds);
    const double hz = noteHz(midi);
    for (std::size_t i = 0; i < w.s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double x = std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t) + 0.1 * std::sin(6 * kPi * hz * t);
        // The decay alone would leave a 1.05 s note at about an eighth of its level when the
        // buffer stops. The window brings both ends to zero over 20 ms, so there is no click.
        w.s[i] = static_cast<float>(x) * percEnv(t, 0.008, 0.5) * windowEnv(t, seconds, 0.02);
    }
    return w;
}

Wave leadNote(int rate, int midi, double seconds, Rng& rng) {
    // The extra 0.3 s holds the release. With its time constant of 0.08 s the note has dropped to
    // about 2 % by then.
    Wave w(rate, seconds + 0.3);
    const double hz = noteHz(midi);
    for (std::size_t i = 0; i < w.s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double vib = t > 0.25 ? 0.004 * std::sin(2 * kPi * 5 * t) : 0.0;
        const double ph = 2 * kPi * hz * t * (1 + vib);
        const double x = std::sin(ph) + 0.25 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph);
        // held while the note lasts, then released
        const float release = t < seconds ? 1.0f : static_cast<float>(std::exp(-(t - seconds) / 0.08));
        w.s[i] = static_cast<float>(x) * percEnv(t, 0.02, 1.2) * release;
    }
    // The bell gives the note a struck onset. It lasts 0.8 s, longer than the shortest notes (0.36
    // + 0.3 s), and is cut at the buffer's end, so the fade has to come after this mix.
    w.mix(bell(rate, hz, 0.8, 0.25, rng), 0, 0.35f);
    w.fadeOut(0.02);
    return w;
}

Wave kick(int rate) {
    Wave w(rate, 0.4);
    double phase = 0;
    for (std::size_t i = 0; i < w.s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch drops from 138 Hz towards 48 Hz with a time constant of 30 ms. Phase is summed
        // step by step because multiplying a changing frequency by t would give the wrong pitch.
        phase += 2 * kPi * (48 + 90 * std::exp(-t / 0.03)) / rate;
        w.s[i] = static_cast<float>(std::sin(phase)) * percEnv(t, 0.001, 0.12);
    }
    w.fadeOut(0.02);
    return w;
}

Wave snare(int rate, Rng& rng) {
    Wave w(rate, 0.3);
    Biquad bp;
    bp.bandpass(rate, 1900, 0.8);
    for (std::size_t i = 0; i < w.s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Band-passed noise makes the rattle, and a 190 Hz sine that dies away sooner makes the
        // body.
        w.s[i] = bp.process(rng.noise()) * percEnv(t, 0.001, 0.07) +
                 0.4f * static_cast<float>(std::sin(2 * kPi * 190 * t)) * percEnv(t, 0.001, 0.04);
    }
    w.fadeOut(0.02);
    return w;
}

Wave hat(int rate, double decay, Rng& rng) {
    // After six time constants the level is about 0.25 %, so the buffer can end without a fade.
    Wave w(rate, decay * 6);
    Biquad hp;
    hp.highpass(rate, 7500);
    for (std::size_t i = 0; i < w.s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        w.s[i] = hp.process(rng.noise()) * percEnv(t, 0.0005, decay);
    }
    return w;
}

// Gentle bus compression, so the mix sits evenly before normalising.
void soften(Wave& w, float knee) {
    // Small samples pass almost unchanged, while large ones bend towards the knee and cannot
    // exceed it. With a knee of 0.9, an input of 0.9 comes out at about 0.69.
    for (float& x : w.s) x = knee * std::tanh(x / knee);
}

}  // namespace

Wave menuMusic(int rate, Rng& rng) {
    Wave loop(rate, kBar * kBars);
    // Must stay as long as `loop`, since the reverb step below reads both with one index.
    Wave rev(rate, kBar * kBars);  // what is sent to the room
    // The drum hits are rendered once and reused in each bar, so repeats are identical. The snare
    // and hats draw from rng before any pluck does.
    const Wave k = kick(rate), sn = snare(rate, rng);
    const Wave closed = hat(rate, 0.025, rng), open = hat(rate, 0.09, rng);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kChords[bar];
        // pad, held across the bar into the next one
        for (int tone : c.tones) {
            const Wave p = padNote(rate, tone, kBar + 0.45);
            loop.mix(p, at(bar, 0) - 0.0, 0.05f, true);
            rev.mix(p, at(bar, 0), 0.05f, true);
        }
        // bass: root on 1, fifth pick-up, root on 3
        loop.mix(bassNote(rate, c.bass, kBeat * 1.4), at(bar, 0), 0.32f, true);
        // The first root lasts 1.4 beats and so ends before this note, which itself stops exactly
        // on beat 2, where the root returns.
        loop.mix(bassNote(rate, c.bass + 7, kBeat * 0.5), at(bar, 1.5), 0.2f, true);
        loop.mix(bassNote(rate, c.bass, kBeat * 1.4), at(bar, 2), 0.3f, true);
        // sixteenth-note plucks over the chord, an octave up
        static const int pattern[16] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 2, 1};
        for (int s = 0; s < 16; ++s) {
            const int midi = c.tones[static_cast<std::size_t>(pattern[s])] + 12;
            const Wave p = pluck(rate, noteHz(midi), 0.7, 0.5, rng);
            // The first of each four sixteenths falls on the beat and is accented.
            const float g = (s % 4 == 0 ? 0.16f : 0.1f);
            loop.mix(p, at(bar, s * 0.25), g, true);
            rev.mix(p, at(bar, s * 0.25), g, true);
        }
        // drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths
        loop.mix(k, at(bar, 0), 0.55f, true);
        loop.mix(k, at(bar, 2), 0.5f, true);
        // Every second bar gets an extra, softer kick half a beat after the one on 3.
        if (bar % 2 == 1) loop.mix(k, at(bar, 2.5), 0.3f, true);
        loop.mix(sn, at(bar, 1), 0.2f, true);
        loop.mix(sn, at(bar, 3), 0.22f, true);
        rev.mix(sn, at(bar, 1), 0.1f, true);
        rev.mix(sn, at(bar, 3), 0.1f, true);
        for (int e = 0; e < 8; ++e) {
            const bool off = e % 2 == 1;
            // The last eighth of the bar uses the open hat. It rings for 0.54 s with 0.375 s of
            // the bar left, so it spills into the next bar, or into bar 0 at the end of the loop.
            loop.mix(off && e == 7 ? open : closed, at(bar, e * 0.5), off ? 0.09f : 0.06f, true);
        }
    }
    for (const Note& n : kMelody) {
        // Notes are held for 95 % of their written length, and the release then overlaps the next
        // note. The last one starts at 23.25 s and runs about 0.26 s past the end, which wraps to
        // the start.
        const Wave l = leadNote(rate, n.midi, n.beats * kBeat * 0.95, rng);
        loop.mix(l, at(n.bar, n.beat), 0.14f, true);
        rev.mix(l, at(n.bar, n.beat), 0.2f, true);
    }
    // the room: only the send goes through it, twice round the loop
    Reverb r(rate, 0.7, 0.35);
    // Output is dropped here: this pass fills the delay lines with the loop's ending, so the
    // second pass starts with that tail already sounding.
    for (float x : rev.s) r.process(x);
    for (std::size_t i = 0; i < loop.s.size(); ++i) loop.s[i] += 0.5f * r.process(rev.s[i]);
    // The amount of squashing depends on absolute level, so this must come before normalising,
    // which then sets the final peak.
    soften(loop, 0.9f);
    loop.normalise(0.8f);
    return loop;
}

Wave breatheLoop(int rate, Rng& rng) {
    constexpr double length = 16.0, cycle = 4.0;
    Wave loop(rate, length);
    // Drone tones on whole multiples of 1/16 Hz, so their phase meets itself
    // at the loop point.
    auto onLoop = [](double hz) { return std::round(hz * length) / length; };
    struct Tone { double midi, amp, lfo; };
    const Tone tones[] = {{50, 0.5, 1}, {57, 0.35, 2}, {62, 0.25, 3}, {64, 0.12, 2}, {69, 0.08, 1}};
    for (const Tone& tone : tones) {
        const double hz = onLoop(noteHz(tone.midi));
        // `lfo` is the number of swells per loop. It has to be a whole number, or the volume would
        // jump at the seam.
        const double lfoHz = tone.lfo / length;
        for (std::size_t i = 0; i < loop.s.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double swell = 0.75 + 0.25 * std::sin(2 * kPi * lfoHz * t);
            const double x = std::sin(2 * kPi * hz * t) + 0.15 * std::sin(4 * kPi * hz * t);
            loop.s[i] += static_cast<float>(tone.amp * swell * x * 0.3);
        }
    }
    // Breaths: a rising inhale, a short hold, a longer falling exhale.
    for (int b = 0; b < 4; ++b) {
        // Within each 4 s cycle the inhale runs from 0 to 1.6 s and the exhale from 1.8 to 3.9 s.
        const double t0 = b * cycle;
        Wave in(rate, 1.6), out(rate, 2.1);
        Biquad f, lp;
        lp.lowpass(rate, 2500);
        for (std::size_t i = 0; i < in.s.size(); ++i) {
            const double t = static_cast<double>(i) / rate, u = t / 1.6;
            // The band glides upwards as u goes from 0 to 1. Coefficients are refreshed every 64
            // samples to save trigonometry, and i = 0 sets them before the first sample is
            // filtered.
            if (i % 64 == 0) f.bandpass(rate, 650 + 500 * u, 0.9);
            // The squared sine is zero at both ends, and the exponent moves its peak. Here 0.8
            // puts it at u = 0.42, about 0.67 s in; the exhale's 0.45 puts it at u = 0.21, for a
            // quick rise and a long fall.
            const double env = std::pow(std::sin(kPi * std::pow(u, 0.8)), 2);
            in.s[i] = lp.process(f.process(rng.noise())) * static_cast<float>(env);
        }
        for (std::size_t i = 0; i < out.s.size(); ++i) {
            const double t = static_cast<double>(i) / rate, u = t / 2.1;
            if (i % 64 == 0) f.bandpass(rate, 900 - 450 * u, 0.8);
            const double env = std::pow(std::sin(kPi * std::pow(u, 0.45)), 2);
            out.s[i] = lp.process(f.process(rng.noise())) * static_cast<float>(env);
        }
        loop.mix(in, t0, 0.5f, true);
        loop.mix(out, t0 + 1.8, 0.45f, true);
    }
    // a few far-away bells from the D pentatonic
    const double bells[][2] = {{2.2, 86}, {6.1, 81}, {10.3, 83}, {13.9, 78}};
    // The last bell starts at 13.9 s and lasts 3 s, so its final 0.9 s wraps to the start.
    for (const auto& bl : bells) loop.mix(bell(rate, noteHz(bl[1]), 3.0, 1.2, rng), bl[0], 0.06f, true);
    addReverb(loop, 0.8, 0.4, 0.6f, true);
    loop.normalise(0.6f);
    return loop;
}

}  // namespace tools
