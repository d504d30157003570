// Synthesises the game's sound effects and music loops into
// <out>/Sfx/<name>.wav and <out>/Music/<name>.wav (16-bit PCM mono).
// Usage: make_sounds <out dir>   (normally scenes/Audio)

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Crowd.h"
#include "Effects.h"
#include "Music.h"

namespace {

constexpr int kSfxRate = 22050;
constexpr int kMusicRate = 44100;

// Takes its own copy of the wave, so normalising does not alter the caller's. The printed levels
// are measured after normalising.
bool save(tools::Wave w, const std::filesystem::path& path, float peak) {
    w.normalise(peak);
    // The floor keeps the logarithm finite: a silent wave shows as -180 dB.
    const double db = 20.0 * std::log10(std::max(1e-9f, w.rms()));
    std::printf("%-28s %6.2f s  peak %.2f  rms %6.1f dBFS\n", path.filename().c_str(), w.seconds(),
                static_cast<double>(w.peak()), db);
    if (tools::writeWav(w, path.string())) return true;
    std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

// Returns 2 for wrong usage, 1 if any file could not be written and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <out dir, e.g. scenes/Audio>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // Folders that already exist are fine; a failure to create one throws.
    std::filesystem::create_directories(out / "Sfx");
    std::filesystem::create_directories(out / "Music");
    const auto sfx = [&](const char* name) { return out / "Sfx" / (std::string(name) + ".wav"); };
    const auto music = [&](const char* name) { return out / "Music" / (std::string(name) + ".wav"); };

    // All the random sounds below share this generator. Adding, removing or reordering a call that
    // draws from it changes every later random sound.
    tools::Rng rng(20261223);
    const int r = kSfxRate;
    bool ok = true;
    // `&=` does not short-circuit, so one failed file does not stop the others from being written.
    ok &= save(tools::dartThud(r, 1, rng), sfx("TargetSfx_1"), 0.9f);
    ok &= save(tools::dartThud(r, 2, rng), sfx("TargetSfx_2"), 0.9f);
    ok &= save(tools::fanfare(r, rng), sfx("PerfectSfx"), 0.85f);
    ok &= save(tools::applause(r, 2.2, 45, 0.15, 0.8, rng), sfx("HighScoreSfx"), 0.8f);
    ok &= save(tools::aww(r, 1.5, 16, rng), sfx("ZeroScoreSfx"), 0.8f);
    {
        tools::Wave end = tools::applause(r, 3.2, 90, 0.2, 1.0, rng);
        // The cheer joins 0.05 s into the applause. Without wrapping, anything beyond the end of
        // the applause is dropped.
        end.mix(tools::cheer(r, 2.6, 14, rng), 0.05, 0.6f);
        ok &= save(end, sfx("EndSfx"), 0.85f);
    }
    ok &= save(tools::chime(r, {84, 91}, 0.13, rng), sfx("Hit2Sfx"), 0.8f);
    ok &= save(tools::chime(r, {84, 88, 91}, 0.11, rng), sfx("Hit3Sfx"), 0.8f);
    ok &= save(tools::risingArpeggio(r, rng), sfx("DoubleSfx"), 0.8f);
    ok &= save(tools::wireClank(r, rng), sfx("ZeroSfx"), 0.85f);
    ok &= save(tools::countdown(r), sfx("ReadySfx"), 0.8f);
    ok &= save(tools::menuMusic(kMusicRate, rng), music("Bgm"), 0.8f);
    // This loop is made at the lower effects rate, so its 16 s take 352800 samples, against
    // 1058400 for the 24 s of menu music.
    ok &= save(tools::breatheLoop(kSfxRate, rng), music("Breathe"), 0.6f);
    return ok ? 0 : 1;
}
