#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ar::camera {

// The headless browser that runs the camera page, as a child process with a
// private profile in a new temporary folder. It is stopped, and the folder
// removed, when this object goes (the game ends, also by Ctrl-C), and it is
// killed by the system if the game itself dies.
class BrowserProcess {
 public:
  struct Options {
    std::string executable;          // the browser program (FindBrowser)
    std::string url;                 // the page to open
    std::string fakeCameraFile;      // non-empty: play this MJPEG or Y4M file as the camera
    bool passOutput = false;         // the browser's output to our stderr; otherwise to a log in its profile
  };

  // Starts the browser; none and the reason in `error` when it cannot.
  static std::unique_ptr<BrowserProcess> Launch(const Options& options, std::string& error);
  ~BrowserProcess();
  BrowserProcess(const BrowserProcess&) = delete;
  BrowserProcess& operator=(const BrowserProcess&) = delete;

  // True while the child runs; once it has ended, ExitDescription says how.
  bool Running();
  const std::string& ExitDescription() const { return exit_; }  // "exit status 1", "killed by signal 11"
  const std::filesystem::path& Profile() const { return profile_; }
  pid_t Pid() const { return pid_; }

  // The command line Launch runs (also for the log and tests).
  static std::vector<std::string> CommandLine(const Options& options, const std::filesystem::path& profile);

 private:
  BrowserProcess() = default;
  void Stop();

  pid_t pid_ = -1;
  bool ended_ = false;
  std::string exit_;
  std::filesystem::path profile_;
};

// The browser to run: $DARTS_BROWSER when set, else the first of chromium
// and chromium-browser on PATH; empty when there is none.
std::string FindBrowser();

}  // namespace ar::camera
