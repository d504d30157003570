#pragma once
// A mono sample buffer and its 16-bit PCM WAV file.

#include <cstddef>
#include <string>
#include <vector>

namespace tools {

struct Wave {
    int rate = 22050;          // samples per second
    std::vector<float> s;      // samples, nominally -1..1

    Wave() = default;
    Wave(int sampleRate, double seconds);

    double seconds() const { return static_cast<double>(s.size()) / rate; }
    std::size_t at(double t) const { return static_cast<std::size_t>(t * rate + 0.5); }

    // Adds `other` starting at time `t` (seconds), scaled by `gain`. With
    // `wrap` the buffer is a loop: samples past the end come back at the start.
    void mix(const Wave& other, double t, float gain = 1.0f, bool wrap = false);

    float peak() const;        // largest absolute sample
    float rms() const;         // root mean square over the whole buffer
    void scale(float gain);
    void normalise(float targetPeak);   // peak becomes targetPeak (0..1)
    void fadeOut(double seconds);       // linear fade over the last seconds
};

// Writes 16-bit PCM mono; samples are clamped to -1..1. Returns false when
// the file cannot be written.
bool writeWav(const Wave& w, const std::string& path);

}  // namespace tools
