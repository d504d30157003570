// Writes the recorded joint file the game ships as "Data/joint_xyz": a
// synthetic player standing 2.2 m in front of the phone, confirming with a
// raised right hand, then aiming and throwing three darts.
//
//   make_joint_file [output] [--fps N] [--seed N]
//
// Without an output path the file goes to standard output. The same
// arguments always give the same file.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ar/JointFile.h"
#include "ar/Performer.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: make_joint_file [output] [--fps N] [--seed N]\n");
  return 2;
}

bool ParsePositive(const char* text, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v <= 0) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output;
  long fps = 60;
  long seed = 2024;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--fps" || arg == "--seed") && i + 1 < argc) {
      if (!ParsePositive(argv[++i], arg == "--fps" ? fps : seed)) return Usage();
    } else if (!arg.empty() && arg[0] != '-' && output.empty()) {
      output = arg;
    } else {
      return Usage();
    }
  }

  namespace act = ar::act;
  ar::PerformerParams params;
  params.seed = static_cast<uint64_t>(seed);
  ar::Performer player(params);
  // Aims below mid-height of the screen: a wrist held 5 cm or more above the
  // shoulder for 1.5 s would also read as the confirm gesture.
  player.Script()
      .Then(act::Stand{1.0})
      .Then(act::RaiseRightHand{2.2})
      .Then(act::Stand{1.0})
      .Then(act::Throw{.viewport = {0.50f, 0.45f}})
      .Then(act::Throw{.viewport = {0.46f, 0.47f}})
      .Then(act::Throw{.viewport = {0.54f, 0.43f}})
      .Then(act::Stand{1.0});

  std::string text;
  const double end = player.Script().End();
  for (long frame = 0; static_cast<double>(frame) / static_cast<double>(fps) <= end; ++frame) {
    const double t = static_cast<double>(frame) / static_cast<double>(fps);
    player.Update(t);
    ar::AppendJointLine(text, frame, t, player.Joints());
  }

  FILE* out = output.empty() ? stdout : std::fopen(output.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "make_joint_file: cannot write %s\n", output.c_str());
    return 1;
  }
  const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (out != stdout) std::fclose(out);
  if (!ok) {
    std::fprintf(stderr, "make_joint_file: writing %s failed\n", output.empty() ? "standard output" : output.c_str());
    return 1;
  }
  return 0;
}
