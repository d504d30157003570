/*
 * Generates and filters sound one sample at a time. The filters, reverb and saw keep their state
 * between calls, so each independent signal needs its own object and samples must be fed in order.
 * The envelopes are pure functions of time, and the functions that return a Wave combine these
 * parts with random numbers drawn from the caller's Rng.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace tools {

// Each 12 notes double the frequency, so 81 gives 880 Hz. Fractions of a note are allowed.
double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Dividing by a0 here spares process() the division. The filter's history is left alone, so a
// sweep can change coefficients in mid-signal without restarting the filter.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::lowpass(double rate, double hz, double q) {
    // The frequency is capped at 45 % of the sample rate, 9922.5 Hz at 22050, which keeps w below
    // pi, where the formulas hold.
    const double w = 2 * kPi * std::min(hz, rate * 0.45) / rate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double rate, double hz, double q) {
    const double w = 2 * kPi * std::min(hz, rate * 0.45) / rate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(double rate, double hz, double q) {
    const double w = 2 * kPi * std::min(hz, rate * 0.45) / rate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must move back before the newer ones are overwritten.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

// Gives the share of the remaining distance to the input covered per sample, which lies between 0
// and 1 for a positive hz.
void OnePole::set(double rate, double hz) { a_ = 1.0 - std::exp(-2 * kPi * hz / rate); }

float OnePole::process(float x) {
    y_ += a_ * (x - y_);
    return static_cast<float>(y_);
}

// Room 0..1 maps to a feedback of 0.7..0.98. It must stay below 1, or the echoes would never die
// away.
Reverb::Reverb(int rate, double room, double damp)
    : feedback_(static_cast<float>(0.7 + 0.28 * room)), damp_(static_cast<float>(damp)) {
    // Delay lengths are in samples at 44100 Hz and are scaled to keep the same times at other
    // rates: 1557 becomes 778 at 22050. No buffer may end up empty, because process() takes its
    // index modulo the size.
    const double k = rate / 44100.0;
    for (int len : {1557, 1617, 1491, 1422, 1277, 1356}) {
        Comb c;
        c.buf.assign(static_cast<std::size_t>(len * k), 0.0f);
        combs_.push_back(c);
    }
    for (int len : {556, 441, 341}) {
        AllPass a;
        a.buf.assign(static_cast<std::size_t>(len * k), 0.0f);
        passes_.push_back(a);
    }
}

float Reverb::process(float x) {
    float out = 0.0f;
    for (Comb& c : combs_) {
        const float y = c.buf[c.i];
        // A low-pass inside the feedback path, so highs fade faster on each trip round the comb.
        c.store = y * (1 - damp_) + c.store * damp_;
        // The small input gain offsets the build-up in six combs. With room 0.7 (feedback 0.896) a
        // steady input settles at 0.015 / 0.104 per comb, about 0.87 in total.
        c.buf[c.i] = x * 0.015f + c.store * feedback_;
        c.i = (c.i + 1) % c.buf.size();
        out += y;
    }
    for (AllPass& a : passes_) {
        const float b = a.buf[a.i];
        a.buf[a.i] = out + b * 0.5f;
        a.i = (a.i + 1) % a.buf.size();
        out = b - out;
    }
    return out;
}

void addReverb(Wave& w, double room, double damp, float wet, bool loop) {
    Reverb r(w.rate, room, damp);
    if (loop) {
        for (float x : w.s) r.process(x);  // first pass only warms the rooms up
    }
    // The buffer does not grow, so without `loop` any tail beyond its end is lost.
    for (float& x : w.s) x += wet * r.process(x);
}

// A plain ramp from -1 to 1 aliases at its jump, so the sample on either side of the jump is bent
// towards the middle. At phase 0 the raw value -1 becomes 0. `hz` must be below `rate`, as only
// one whole turn is subtracted.
float Saw::next(double hz, double rate) {
    const double dt = hz / rate;
    double t = phase_;
    double v = 2.0 * t - 1.0;
    // PolyBLEP correction around the jump
    if (t < dt) {
        t /= dt;
        v -= t + t - t * t - 1.0;
    } else if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        v -= t * t + t + t + 1.0;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(v);
}

float percEnv(double t, double attack, double decay) {
    if (t < 0) return 0.0f;
    // With an attack of 0 this branch is never taken, so there is no division by zero and the
    // envelope starts at 1.
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

// `length` should be at least twice `edge`; otherwise the rise is cut off by the fall with a jump.
float windowEnv(double t, double length, double edge) {
    if (t < 0 || t > length) return 0.0f;
    if (t < edge) return static_cast<float>(0.5 - 0.5 * std::cos(kPi * t / edge));
    if (t > length - edge) return static_cast<float>(0.5 - 0.5 * std::cos(kPi * (length - t) / edge));
    return 1.0f;
}

Wave pluck(int rate, double hz, double seconds, double brightness, Rng& rng) {
    Wave w(rate, seconds);
    // One period of the note in whole samples: 440 Hz at 44100 gives 100. At least 2 are needed so
    // that the averaging below has two different neighbours.
    const auto period = std::max<std::size_t>(2, static_cast<std::size_t>(rate / hz));
    std::vector<float> line(period);
    // Excitation: noise softened by a low-pass, so the pluck is not harsh.
    OnePole soft;
    soft.set(rate, 800.0 + 6000.0 * brightness);
    for (float& x : line) x = soft.process(rng.noise());
    std::size_t i = 0;
    // The 0.5 averages two neighbours and the rest is the loss per trip: brightness 0.5 keeps
    // 0.992. Averaging wears down high harmonics first, as on a real string.
    const float keep = static_cast<float>(0.5 * (0.985 + 0.014 * brightness));
    for (float& out : w.s) {
        const std::size_t j = (i + 1) % period;
        const float v = line[i];
        line[i] = keep * (v + line[j]);
        out = v;
        i = j;
    }
    w.fadeOut(0.02);
    return w;
}

Wave bell(int rate, double hz, double seconds, double decay, Rng& rng) {
    Wave w(rate, seconds);
    struct Partial { double ratio, amp, decayScale; };
    static const Partial partials[] = {
        {1.0, 1.0, 1.0}, {2.0, 0.45, 0.6}, {3.01, 0.22, 0.4}, {4.17, 0.12, 0.25}, {5.43, 0.07, 0.16}, {0.5, 0.15, 1.2}};
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        // Partials too near half the sample rate would alias. A skipped one also draws no random
        // phase, so pitch and rate affect what later users of rng receive.
        if (f > rate * 0.45) continue;
        const double phase0 = rng.uniform(0, 2 * kPi);
        for (std::size_t i = 0; i < w.s.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // Each partial has its own decay: with `decay` 1.2 the one at 5.43 times the pitch
            // gets 0.19 s, and the one an octave below gets 1.44 s.
            w.s[i] += static_cast<float>(p.amp * percEnv(t, 0.002, decay * p.decayScale) *
                                         std::sin(2 * kPi * f * t + phase0));
        }
    }
    w.fadeOut(seconds * 0.3);
    return w;
}

Wave bandNoise(int rate, double seconds, double hz, double q, Rng& rng) {
    Wave w(rate, seconds);
    Biquad b;
    b.bandpass(rate, hz, q);
    for (float& x : w.s) x = b.process(rng.noise());
    return w;
}

}  // namespace tools
