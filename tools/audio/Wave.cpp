/*
 * Holds the arithmetic on sample buffers and writes them out as WAV. Levels may go beyond -1..1
 * while sounds are being mixed; they are brought into range by normalise(), or clipped when
 * written. Times are turned into sample positions with the buffer's own rate.
 */
#include "Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace tools {

// A part of a sample rounds up, and the buffer starts silent so that sounds can be added to it.
Wave::Wave(int sampleRate, double seconds)
    : rate(sampleRate), s(static_cast<std::size_t>(std::ceil(seconds * sampleRate)), 0.0f) {}

// Samples are added one for one without resampling, so both waves must share a rate, and `t` must
// not be negative.
void Wave::mix(const Wave& other, double t, float gain, bool wrap) {
    if (s.empty()) return;
    const std::size_t start = at(t);
    for (std::size_t i = 0; i < other.s.size(); ++i) {
        std::size_t j = start + i;
        if (j >= s.size()) {
            if (!wrap) return;
            // The modulo also covers a sound longer than the loop. In a loop of 10 samples,
            // position 13 becomes 3.
            j %= s.size();
        }
        s[j] += gain * other.s[i];
    }
}

float Wave::peak() const {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

float Wave::rms() const {
    if (s.empty()) return 0.0f;
    double sum = 0.0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

void Wave::scale(float gain) {
    for (float& x : s) x *= gain;
}

void Wave::normalise(float targetPeak) {
    const float p = peak();
    // Silence is left as it is, which avoids dividing by zero.
    if (p > 0.0f) scale(targetPeak / p);
}

void Wave::fadeOut(double seconds) {
    const std::size_t n = std::min(s.size(), at(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        // Counts back from the end, so the last sample becomes exactly 0. With n = 4 the final
        // factors are 0.75, 0.5, 0.25 and 0.
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
    }
}

namespace {
// Writes the low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void put32(std::ofstream& f, std::uint32_t v) {
    put16(f, static_cast<std::uint16_t>(v & 0xffff));
    put16(f, static_cast<std::uint16_t>(v >> 16));
}
}  // namespace

bool writeWav(const Wave& w, const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const auto bytes = static_cast<std::uint32_t>(w.s.size() * 2);
    f.write("RIFF", 4);
    // The size field leaves out its own 8-byte chunk header: 44 header bytes less 8 is 36.
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, static_cast<std::uint32_t>(w.rate));
    put32(f, static_cast<std::uint32_t>(w.rate * 2));
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (float x : w.s) {
        // Clamping comes first because a value outside the 16-bit range would not survive the
        // conversion. Full scale maps to -32767..32767.
        const float c = std::clamp(x, -1.0f, 1.0f);
        const auto v = static_cast<std::int16_t>(std::lrint(c * 32767.0f));
        put16(f, static_cast<std::uint16_t>(v));
    }
    return static_cast<bool>(f);
}

}  // namespace tools
