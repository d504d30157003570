/*
 * Renders short one-shot sounds: board hits from filtered noise and sines, and tunes from plucked,
 * bell and brass notes. Each public function allocates a Wave, fills it sample by sample or mixes
 * notes in at their start times, then adds reverb to the whole. All but countdown finish with a
 * fade after the reverb, so the room's tail is faded too. Start times and buffer lengths depend on
 * each other, so moving a note later may need a longer Wave.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace tools {

// Only variant 2 selects the second set of values, with a lower and longer thump; any other number
// gives the first set.
Wave dartThud(int rate, int variant, Rng& rng) {
    const bool two = variant == 2;
    Wave w(rate, 0.5);
    Biquad click, body, fibre;
    click.highpass(rate, two ? 2600 : 2000);
    body.bandpass(rate, two ? 300 : 360, 1.3);
    fibre.bandpass(rate, two ? 2300 : 1700, 0.9);
    // The thump's pitch drops from low plus drop towards low with a 12 ms time constant: 222 Hz at
    // the strike, about 140 Hz after 12 ms, then settling at 92 Hz.
    const double thumpLow = two ? 78 : 92, thumpDrop = two ? 160 : 130;
    const double flutterHz = two ? 290 : 240;
    double phase = 0;
    for (std::size_t i = 0; i < w.s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // One noise sample feeds the click, body and fibre filters, so the three layers are heard
        // as a single impact.
        const float n = rng.noise();
        // the tip striking the fibres
        float x = 0.55f * click.process(n * percEnv(t, 0.0002, 0.0016));
        // the low thump of the board taking the dart
        phase += 2 * kPi * (thumpLow + thumpDrop * std::exp(-t / 0.012)) / rate;
        x += 1.0f * static_cast<float>(std::sin(phase)) * percEnv(t, 0.001, two ? 0.06 : 0.05);
        // the board's wooden body and the crunch of the sisal
        x += 0.9f * body.process(n * percEnv(t, 0.0005, 0.03));
        x += 0.5f * fibre.process(n * percEnv(t, 0.0003, two ? 0.016 : 0.011));
        // the shaft buzzing for a moment after the hit
        const double buzz = 0.5 + 0.5 * std::sin(2 * kPi * 32 * t);
        // The buzz swells 32 times a second and its envelope is shifted by 10 ms, so it follows
        // the strike instead of blurring it.
        x += static_cast<float>(0.07 * buzz * std::sin(2 * kPi * flutterHz * t)) * percEnv(t - 0.01, 0.005, 0.07);
        w.s[i] = x;
    }
    addReverb(w, 0.25, 0.6, 0.12f);
    w.fadeOut(0.05);
    return w;
}

Wave wireClank(int rate, Rng& rng) {
    Wave w(rate, 0.6);
    // inharmonic partials of a short stiff wire, damped fast
    struct Partial { double hz, amp, decay; };
    // The ratios are not whole numbers (1453 / 612 is about 2.37), which gives a clank and not a
    // clear note. From 612 Hz upwards, higher partials die sooner.
    const Partial partials[] = {{612, 1.0, 0.06}, {1453, 0.6, 0.04}, {2387, 0.45, 0.028},
                                {3310, 0.3, 0.02}, {4512, 0.2, 0.014}, {287, 0.6, 0.05}};
    Biquad dull, thud;
    dull.lowpass(rate, 2800, 0.8);
    thud.bandpass(rate, 180, 1.0);
    for (std::size_t i = 0; i < w.s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double metal = 0;
        for (const Partial& p : partials) metal += p.amp * std::sin(2 * kPi * p.hz * t) * percEnv(t, 0.0005, p.decay);
        // the rattle: the wire knocking against the board a few times
        const double rattle = percEnv(t - 0.035, 0.0005, 0.01) * 0.5 + percEnv(t - 0.075, 0.0005, 0.008) * 0.25;
        const float n = rng.noise();
        float x = dull.process(static_cast<float>(0.5 * metal) + n * 0.6f * percEnv(t, 0.0002, 0.003));
        x += 0.8f * thud.process(n * percEnv(t, 0.0005, 0.04));
        // The rattle is two knocks, at 35 and 75 ms, the second half as strong. It is added after
        // the `dull` filter, so that low-pass does not soften it.
        x += static_cast<float>(0.35 * rattle * std::sin(2 * kPi * 980 * t));
        w.s[i] = x;
    }
    addReverb(w, 0.3, 0.6, 0.15f);
    w.fadeOut(0.05);
    return w;
}

Wave chime(int rate, const std::vector<double>& notes, double gap, Rng& rng) {
    const double ring = 1.1;
    // Three notes with a gap of 0.1 give 1.4 s: the last starts at 0.2 and has its full ring
    // before the end. An empty list gives 1.1 s with no notes.
    Wave w(rate, gap * static_cast<double>(notes.size()) + ring);
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const bool last = k + 1 == notes.size();
        w.mix(bell(rate, noteHz(notes[k]), ring, last ? 0.45 : 0.3, rng), gap * static_cast<double>(k),
              last ? 1.0f : 0.8f);
    }
    addReverb(w, 0.6, 0.3, 0.35f);
    w.fadeOut(0.15);
    return w;
}

Wave risingArpeggio(int rate, Rng& rng) {
    const double notes[] = {72, 76, 79, 84, 88, 91, 96};  // C major, up two octaves
    const double gap = 0.055;
    Wave w(rate, gap * 7 + 0.8);
    for (int k = 0; k < 7; ++k) {
        const double hz = noteHz(notes[k]);
        Wave p = pluck(rate, hz, 0.6, 0.8, rng);
        Wave b = bell(rate, hz, 0.6, 0.15, rng);
        const auto t = gap * k;
        w.mix(p, t, 0.7f);
        // The bell's share grows from 0.25 to 0.55 over the seven notes while the pluck stays
        // level, so the run brightens as it climbs.
        w.mix(b, t, 0.25f + 0.05f * static_cast<float>(k));
    }
    addReverb(w, 0.55, 0.3, 0.35f);
    w.fadeOut(0.15);
    return w;
}

namespace {

// One brass note: detuned saws through a low-pass that opens with the attack;
// it dies away over its last `release` seconds.
Wave brass(int rate, double midi, double seconds, double vibratoAfter, double release = 0.03) {
    Wave w(rate, seconds);
    Saw a, b, c;
    Biquad lp;
    const double hz = noteHz(midi);
    for (std::size_t i = 0; i < w.s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Measuring the sine from `vibratoAfter` starts it at zero, so the pitch does not jump.
        // Notes shorter than that delay, such as the fanfare's pick-ups, stay straight.
        const double vib = t > vibratoAfter ? 0.006 * std::sin(2 * kPi * 5.5 * (t - vibratoAfter)) : 0.0;
        const double f = hz * (1 + vib);
        // The cutoff starts at 1.5 times the note's frequency and opens within a few hundredths of
        // a second, then eases towards 5.6 times. It is refreshed every 32 samples, beginning with
        // the first.
        if (i % 32 == 0) {
            const double open = 1 - std::exp(-t / 0.03);
            lp.lowpass(rate, hz * (1.5 + 5.5 * open) * (0.8 + 0.2 * std::exp(-t / 0.3)), 0.9);
        }
        const float x = a.next(f, rate) + b.next(f * 1.004, rate) + c.next(f * 0.996, rate);
        // The fall is squared below: halfway through the release the level is a quarter, not a
        // half.
        const double fall = std::clamp((seconds - t) / release, 0.0, 1.0);
        w.s[i] = lp.process(x) * windowEnv(t, seconds, 0.015) *
                 static_cast<float>((0.7 + 0.3 * std::exp(-t / 0.15)) * fall * fall);
    }
    return w;
}

}  // namespace

Wave fanfare(int rate, Rng& rng) {
    Wave w(rate, 2.0);
    // "ta-da" pick-ups, then the held chord
    w.mix(brass(rate, 67, 0.11, 1.0), 0.0, 0.5f);
    // Each pick-up lasts 0.11 s and starts 0.13 s after the last, leaving 20 ms of silence that
    // separates them. The chord enters one step later, at 0.26.
    w.mix(brass(rate, 67, 0.11, 1.0), 0.13, 0.5f);
    for (double n : {60.0, 64.0, 67.0, 72.0}) w.mix(brass(rate, n, 1.45, 0.25, 0.7), 0.26, n == 72.0 ? 0.45f : 0.35f);
    // sparkle over the chord
    const double sparkle[] = {84, 88, 91, 96, 100};
    for (int k = 0; k < 5; ++k) w.mix(bell(rate, noteHz(sparkle[k]), 0.8, 0.25, rng), 0.28 + 0.045 * k, 0.18f);
    // a soft cymbal swell under the chord
    Wave cym(rate, 1.4);
    Biquad hp;
    hp.highpass(rate, 6000);
    for (std::size_t i = 0; i < cym.s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        cym.s[i] = hp.process(rng.noise()) * percEnv(t, 0.005, 0.35);
    }
    cym.fadeOut(0.6);
    w.mix(cym, 0.26, 0.25f);
    addReverb(w, 0.6, 0.35, 0.35f);
    w.fadeOut(0.3);
    return w;
}

Wave countdown(int rate) {
    Wave w(rate, 4.4);
    auto beep = [rate](double hz, double len) {
        Wave b(rate, len);
        for (std::size_t i = 0; i < b.s.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double x = std::sin(2 * kPi * hz * t) + 0.25 * std::sin(2 * kPi * 2 * hz * t) +
                             0.1 * std::sin(2 * kPi * 3 * hz * t);
            b.s[i] = static_cast<float>(x) * windowEnv(t, len, 0.006) * percEnv(t, 0.002, len * 0.9);
        }
        return b;
    };
    for (double t : {0.0, 1.0, 2.0}) w.mix(beep(880, 0.16), t, 0.6f);
    // This beep comes 0.65 s after the third, not a full second, and the high one follows at 3.4.
    // Anything synchronised with the sound must use these times.
    w.mix(beep(880, 0.16), 2.65, 0.6f);
    // One octave up and longer, it ends at 4.0 s, leaving 0.4 s of the wave for the reverb.
    w.mix(beep(1760, 0.6), 3.4, 0.6f);
    addReverb(w, 0.3, 0.5, 0.15f);
    return w;
}

}  // namespace tools
