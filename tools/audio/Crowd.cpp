/*
 * Builds crowd sounds by layering many short, randomly varied sources into one Wave. clap and
 * voice each render a single source; applause, cheer and aww loop over people, draw pitch, timing
 * and loudness, mix the results in at their offsets and then treat the sum with reverb. All draws
 * come from the caller's Rng in sequence, so adding, removing or reordering one changes everything
 * drawn after it. Filters and oscillators carry state between samples, so each source has its own
 * and is rendered in time order.
 */
#include "Crowd.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

// One hand clap: a sharp burst of band-passed noise with a little palm body.
Wave clap(int rate, Rng& rng) {
    const double decay = rng.uniform(0.006, 0.016);
    // The length follows the decay: 0.01 s of decay gives a wave of 0.08 s, and the longest
    // possible clap is 0.122 s.
    Wave w(rate, decay * 7 + 0.01);
    Biquad hand, palm;
    hand.bandpass(rate, rng.uniform(900, 2600), rng.uniform(1.2, 2.5));
    palm.bandpass(rate, rng.uniform(350, 600), 1.5);
    const float palmMix = static_cast<float>(rng.uniform(0.2, 0.6));
    for (std::size_t i = 0; i < w.s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float n = rng.noise() * percEnv(t, 0.0006, decay);
        w.s[i] = hand.process(n) + palmMix * palm.process(n);
    }
    return w;
}

}  // namespace

Wave applause(int rate, double seconds, int clappers, double rise, double fall, Rng& rng) {
    Wave w(rate, seconds);
    for (int p = 0; p < clappers; ++p) {
        const double gain = rng.uniform(0.25, 1.0);  // near and far people
        // Each person keeps a personal tempo, and each gap then varies by up to 15 percent: at 5
        // claps a second the gaps run from 0.17 to 0.23 s, so the crowd never locks into step.
        const double period = 1.0 / rng.uniform(3.5, 6.5);
        // Stopping at least 0.15 s before the end leaves room for the longest clap. `fall` should
        // be no less than 0.15 to keep the range in order.
        const double stop = seconds - rng.uniform(0.15, fall);
        for (double t = rng.uniform(0.0, rise); t < stop; t += period * rng.uniform(0.85, 1.15)) {
            // people clap softer as they stop
            const double fade = std::clamp((stop - t) / 0.4, 0.2, 1.0);
            // With 0.2 s left before `stop` the fade is 0.5; in the last 0.08 s it is held at 0.2,
            // so final claps remain audible.
            w.mix(clap(rate, rng), t, static_cast<float>(gain * fade * rng.uniform(0.7, 1.0)));
        }
    }
    // the hall: a soft room and a little high-pass to keep it crisp
    Biquad hp;
    hp.highpass(rate, 250);
    for (float& x : w.s) x = hp.process(x);
    addReverb(w, 0.55, 0.4, 0.5f);
    w.fadeOut(0.25);
    return w;
}

Wave voice(int rate, double seconds, double hzStart, double hzEnd, Vowel from, Vowel to, Rng& rng) {
    Wave w(rate, seconds);
    Saw saw;
    Biquad f1, f2, f3;
    OnePole breath;
    breath.set(rate, 3000);
    const double vibRate = rng.uniform(4.5, 6.5), vibDepth = rng.uniform(0.008, 0.02);
    const double vibPhase = rng.uniform(0, 2 * kPi);
    double drift = 0;
    for (std::size_t i = 0; i < w.s.size(); ++i) {
        const double t = static_cast<double>(i) / rate, u = t / seconds;
        // Formants move slowly, so the filters are retuned only every 64 samples; sample 0 is
        // included, which sets them before first use. A quarter of the way through, k is about
        // 0.16, and it levels off at both ends.
        if (i % 64 == 0) {
            const double k = u * u * (3 - 2 * u);  // smooth morph
            f1.bandpass(rate, from.f1 + (to.f1 - from.f1) * k, 5);
            f2.bandpass(rate, from.f2 + (to.f2 - from.f2) * k, 7);
            f3.bandpass(rate, from.f3 + (to.f3 - from.f3) * k, 9);
        }
        // The small pull back towards zero keeps the random steps from carrying the pitch away.
        // Both act per sample, so the speed of the wander depends on `rate`.
        drift += (rng.uniform(-1, 1) * 0.002 - drift * 0.001);  // slow pitch wander
        const double hz = (hzStart + (hzEnd - hzStart) * u) *
                          (1 + vibDepth * std::sin(2 * kPi * vibRate * t + vibPhase) + drift);
        const float src = saw.next(hz, rate) + 0.15f * breath.process(rng.noise());
        const float v = 1.0f * f1.process(src) + 0.6f * f2.process(src) + 0.25f * f3.process(src);
        // Short voices get shorter edges: 0.3 s of sound has edges of 0.09 s, so the two cannot
        // meet.
        w.s[i] = v * windowEnv(t, seconds, std::min(0.12, seconds * 0.3));
    }
    return w;
}

Wave cheer(int rate, double seconds, int people, Rng& rng) {
    Wave w(rate, seconds);
    const Vowel ah{750, 1200, 2600}, oo{330, 800, 2300}, eh{550, 1800, 2600}, ae{690, 1650, 2500};
    for (int p = 0; p < people; ++p) {
        const bool high = rng.uniform(0, 1) < 0.45;
        const double base = high ? rng.uniform(280, 420) : rng.uniform(160, 250);
        const double start = rng.uniform(0.0, seconds * 0.35);
        // The upper limit makes each voice end before the wave does. The range stays in order for
        // any start when `seconds` is about 1.16 or more.
        const double len = rng.uniform(0.7, std::min(1.8, seconds - start - 0.05));
        const bool woo = rng.uniform(0, 1) < 0.5;
        Wave v = woo ? voice(rate, len, base * 1.15, base * 0.85, oo, ah, rng)   // "wooo"
                     : voice(rate, len, base, base * 1.2, eh, ae, rng);          // "yeah!"
        w.mix(v, start, static_cast<float>(rng.uniform(0.3, 0.8)));
    }
    // two whistles: a rising then falling sine with breath
    for (int k = 0; k < 2; ++k) {
        const double start = rng.uniform(0.2, seconds * 0.5), len = rng.uniform(0.5, 0.8);
        const double hz = rng.uniform(1800, 2600);
        Wave whistle(rate, len);
        double phase = 0;
        for (std::size_t i = 0; i < whistle.s.size(); ++i) {
            const double t = static_cast<double>(i) / rate, u = t / len;
            // Phase is summed step by step because the pitch bends: a 2000 Hz whistle climbs to
            // 2500 Hz midway and returns without a jump.
            phase += 2 * kPi * hz * (1 + 0.25 * std::sin(kPi * u)) / rate;
            whistle.s[i] = static_cast<float>(std::sin(phase) + 0.05 * rng.noise()) * windowEnv(t, len, 0.06);
        }
        w.mix(whistle, start, 0.12f);
    }
    addReverb(w, 0.6, 0.4, 0.4f);
    return w;
}

Wave aww(int rate, double seconds, int people, Rng& rng) {
    Wave w(rate, seconds);
    const Vowel ah{800, 1250, 2600}, aw{570, 900, 2400}, oo{380, 760, 2300};
    for (int p = 0; p < people; ++p) {
        const bool high = rng.uniform(0, 1) < 0.5;
        const double base = high ? rng.uniform(230, 320) : rng.uniform(120, 180);
        const double start = rng.uniform(0.0, 0.12);
        const double len = seconds - start - rng.uniform(0.0, 0.25);
        // Two halves: "aa" to "aw" while the pitch falls, then "aw" to "oo" lower still.
        const double half = len * 0.45;
        // The extra 0.1 s overlaps the start of the second half and hides the join, where both
        // share the vowel `aw` and the 0.92 pitch. With len 2.0, this part lasts 1.0 s and the
        // next runs from 0.9 to 2.0 s.
        Wave a = voice(rate, half + 0.1, base * 1.1, base * 0.92, ah, aw, rng);
        Wave b = voice(rate, len - half, base * 0.92, base * 0.62, aw, oo, rng);
        const float g = static_cast<float>(rng.uniform(0.4, 0.9));
        w.mix(a, start, g);
        w.mix(b, start + half, g);
    }
    w.fadeOut(0.5);
    addReverb(w, 0.5, 0.5, 0.35f);
    return w;
}

}  // namespace tools
