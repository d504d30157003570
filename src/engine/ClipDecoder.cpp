/*
 * Reads sound files into interleaved float samples, or only their headers, choosing the library by
 * the file's first four bytes. Both decoders work alike: open, check the format, refuse an
 * excessive claimed length, then read in chunks while counting the frames that really arrive.
 * DecodeClip wraps them, turning memory failures and empty results into messages. ReadClipHeader
 * applies the same limits but drops the reasons, and gives none whenever the length is not
 * certain.
 */
#include "engine/ClipDecoder.h"

#include <sndfile.h>
#if DARTS_WITH_VORBIS
#include <vorbis/vorbisfile.h>
#endif

#include <cstdio>
#include <fstream>
#include <memory>
#include <new>
#include <stdexcept>

namespace engine {
namespace {

// Frames asked for per read, so a stereo chunk holds 4096 * 2 = 8192 floats.
constexpr long kChunkFrames = 4096;

// Runs before any buffer is sized or samples are read, so later code can rely on one or two
// channels and a positive rate. The messages are sentence ends, to be put after a file's name.
bool SaneFormat(int channels, long frequency, std::string& error) {
  if (channels < 1 || channels > kMaxClipChannels) {
    error = "has " + std::to_string(channels) + " channels; only mono and stereo clips can be played";
    return false;
  }
  if (frequency <= 0 || frequency > kMaxClipFrequency) {
    error = "has a sample rate of " + std::to_string(frequency) + " Hz";
    return false;
  }
  return true;
}

// At 44100 Hz the limit is 600 * 44100 = 26,460,000 frames per channel.
double MaxFrames(long frequency) { return kMaxClipSeconds * static_cast<double>(frequency); }

std::string TooLong() {
  return "is longer than the " + std::to_string(static_cast<int>(kMaxClipSeconds)) + " seconds a clip may last";
}

// Goes by content, not by file extension. A missing file or one shorter than four bytes gives
// false and so goes to libsndfile, which reports the error.
bool StartsWithOggPage(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, 4) && magic[0] == 'O' && magic[1] == 'g' && magic[2] == 'g' && magic[3] == 'S';
}

#if DARTS_WITH_VORBIS
// Ogg Vorbis through libvorbisfile, which lets go of everything it holds
// when a cut or broken stream fails to open (libsndfile's own Ogg reader
// leaks there).
std::optional<DecodedClip> DecodeVorbis(const std::string& file, std::string& error) {
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) < 0) {
    error = "is not a readable Ogg Vorbis stream";
    return std::nullopt;
  }
  // Made only after a successful open, since a failed ov_fopen leaves nothing to clear. From here
  // on each return closes the stream.
  const std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> close(&vf, ov_clear);
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || !SaneFormat(info->channels, info->rate, error)) {
    if (!info) error = "has no stream information";
    return std::nullopt;
  }
  DecodedClip clip;
  clip.channels = info->channels;
  clip.frequency = static_cast<int>(info->rate);
  const ogg_int64_t claimed = ov_pcm_total(&vf, -1);
  // The total is negative when the stream cannot be sought; such a stream passes here and is held
  // to the limit by the count in the loop.
  if (claimed > 0 && static_cast<double>(claimed) > MaxFrames(info->rate)) {
    error = TooLong();
    return std::nullopt;
  }
  double frames = 0;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long got = ov_read_float(&vf, &pcm, static_cast<int>(kChunkFrames), &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the stream: the rest still plays
    if (got < 0) {
      error = "is broken part way (Ogg Vorbis error " + std::to_string(got) + ")";
      return std::nullopt;
    }
    // A chained stream may change its format: only its first one is played.
    const vorbis_info* now = ov_info(&vf, -1);
    if (!now || now->channels != clip.channels) break;
    frames += static_cast<double>(got);
    if (frames > MaxFrames(info->rate)) {
      error = TooLong();
      return std::nullopt;
    }
    // libvorbisfile delivers one array per channel; this weaves them frame by frame, so stereo
    // becomes left, right, left, right.
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < clip.channels; ++c) clip.samples.push_back(pcm[c][i]);
  }
  return clip;
}
#else
// A build without libvorbisfile (the browser's) reads no Ogg Vorbis; the
// game's own clips are all WAV.
std::optional<DecodedClip> DecodeVorbis(const std::string&, std::string& error) {
  error = "is Ogg Vorbis, which this build does not read";
  return std::nullopt;
}
#endif

std::optional<DecodedClip> DecodeSndfile(const std::string& file, std::string& error) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) {
    // With no handle to ask, a null argument fetches the error of the failed open.
    error = sf_strerror(nullptr);
    return std::nullopt;
  }
  const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> close(sf, sf_close);
  if (!SaneFormat(info.channels, info.samplerate, error)) return std::nullopt;
  // SF_COUNT_MAX is libsndfile's "length unknown"; any other claim over
  // the limit is a broken header.
  if (info.frames != SF_COUNT_MAX && static_cast<double>(info.frames) > MaxFrames(info.samplerate)) {
    error = TooLong();
    return std::nullopt;
  }
  DecodedClip clip;
  clip.channels = info.channels;
  clip.frequency = info.samplerate;
  std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames) * static_cast<std::size_t>(info.channels));
  double frames = 0;
  for (;;) {
    const sf_count_t got = sf_readf_float(sf, chunk.data(), kChunkFrames);
    // Zero marks the end of the data. What was read before it is kept, even when the header
    // promised more.
    if (got <= 0) break;
    frames += static_cast<double>(got);
    if (frames > MaxFrames(info.samplerate)) {
      error = TooLong();
      return std::nullopt;
    }
    // got counts frames, so the last, shorter chunk is cut at got * channels; the rest of the
    // buffer still holds older samples.
    clip.samples.insert(clip.samples.end(), chunk.begin(),
                        chunk.begin() + static_cast<std::ptrdiff_t>(got * info.channels));
  }
  return clip;
}

std::optional<ClipHeader> Checked(int channels, long frequency, double frames) {
  std::string ignored;
  if (!SaneFormat(channels, frequency, ignored) || frames <= 0.0 || frames > MaxFrames(frequency)) return std::nullopt;
  // The casts cannot overflow: the checks above cap the rate at 384000 and the frames at
  // 230,400,000.
  return ClipHeader{channels, static_cast<int>(frequency), static_cast<long>(frames)};
}

}  // namespace

std::optional<ClipHeader> ReadClipHeader(const std::string& file) {
  if (StartsWithOggPage(file)) {
#if DARTS_WITH_VORBIS
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) < 0) return std::nullopt;
    const std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> close(&vf, ov_clear);
    const vorbis_info* info = ov_info(&vf, -1);
    // A chained stream's total spans every link; only the first one plays.
    if (!info || ov_streams(&vf) != 1) return std::nullopt;
    // A negative total, libvorbisfile's error value, is turned down by Checked as a length of zero
    // or less.
    return Checked(info->channels, info->rate, static_cast<double>(ov_pcm_total(&vf, -1)));
#else
    return std::nullopt;
#endif
  }
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) return std::nullopt;
  // The handle can go at once, because sf_open has already filled info.
  sf_close(sf);
  if (info.frames == SF_COUNT_MAX) return std::nullopt;
  return Checked(info.channels, info.samplerate, static_cast<double>(info.frames));
}

std::optional<DecodedClip> DecodeClip(const std::string& file, std::string& error) {
  try {
    auto clip = StartsWithOggPage(file) ? DecodeVorbis(file, error) : DecodeSndfile(file, error);
    // A file may open with a valid header and still deliver no frames, which counts as a failure
    // here.
    if (clip && clip->samples.empty()) {
      error = "holds no sound; it may be cut short";
      return std::nullopt;
    }
    return clip;
  } catch (const std::bad_alloc&) {
    error = "does not fit in memory";
  } catch (const std::length_error&) {
    // A vector asked to grow past its maximum size throws this instead of bad_alloc, so both are
    // caught.
    error = "does not fit in memory";
  }
  return std::nullopt;
}

}  // namespace engine
