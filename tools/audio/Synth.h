#pragma once
// Small building blocks for offline sound synthesis: a seeded random source,
// filters, a reverb, oscillators and envelopes. Times are in seconds,
// frequencies in hertz.

#include <cstdint>
#include <random>
#include <vector>

#include "Wave.h"

namespace tools {

constexpr double kPi = 3.14159265358979323846;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midi);

// Seeded random numbers, so every build of the clips is identical.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : gen_(seed) {}
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }
    float noise() { return static_cast<float>(uniform(-1.0, 1.0)); }  // white, -1..1
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }

private:
    std::mt19937 gen_;
};

// Second-order filter (RBJ cookbook). Coefficients may be changed while it
// runs, for gliding formants and sweeps.
class Biquad {
public:
    void lowpass(double rate, double hz, double q = 0.7071);
    void highpass(double rate, double hz, double q = 0.7071);
    void bandpass(double rate, double hz, double q);  // 0 dB at the centre
    float process(float x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low-pass, for gentle smoothing.
class OnePole {
public:
    void set(double rate, double hz);
    float process(float x);

private:
    double a_ = 1, y_ = 0;
};

// A plain Schroeder/Moorer room: parallel damped combs into series all-passes.
class Reverb {
public:
    Reverb(int rate, double room, double damp);  // room 0..1 (decay), damp 0..1
    float process(float x);                      // wet signal only

private:
    struct Comb { std::vector<float> buf; std::size_t i = 0; float store = 0; };
    struct AllPass { std::vector<float> buf; std::size_t i = 0; };
    std::vector<Comb> combs_;
    std::vector<AllPass> passes_;
    float feedback_, damp_;
};

// Adds reverb to a buffer. A loop is processed twice so that the tail of
// its end rings on into its start and the loop stays seamless.
void addReverb(Wave& w, double room, double damp, float wet, bool loop = false);

// Band-limited sawtooth (PolyBLEP) with its own phase.
class Saw {
public:
    float next(double hz, double rate);

private:
    double phase_ = 0;
};

// Envelope that rises linearly over `attack` and then decays exponentially
// with time constant `decay`; 0 before t = 0.
float percEnv(double t, double attack, double decay);

// Smooth 0..1..0 window over [0, length] with raised-cosine ends of `edge`.
float windowEnv(double t, double length, double edge);

// A plucked string (Karplus-Strong), `seconds` long.
Wave pluck(int rate, double hz, double seconds, double brightness, Rng& rng);

// A struck bell: a few inharmonic partials with their own decays.
Wave bell(int rate, double hz, double seconds, double decay, Rng& rng);

// A buffer of filtered noise: white noise through a band-pass at hz.
Wave bandNoise(int rate, double seconds, double hz, double q, Rng& rng);

}  // namespace tools
