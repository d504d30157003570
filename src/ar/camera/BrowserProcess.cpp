#include "ar/camera/BrowserProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ar::camera {
namespace {

std::string Describe(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "ended";
}

bool Executable(const std::filesystem::path& p) { return ::access(p.c_str(), X_OK) == 0 && !std::filesystem::is_directory(p); }

}  // namespace

std::string FindBrowser() {
  if (const char* chosen = std::getenv("DARTS_BROWSER"); chosen && *chosen) return Executable(chosen) ? chosen : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (const char* name : {"chromium", "chromium-browser"}) {
    std::size_t start = 0;
    while (start <= dirs.size()) {
      const std::size_t end = std::min(dirs.find(':', start), dirs.size());
      const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
      if (end > start && Executable(candidate)) return candidate.string();
      start = end + 1;
    }
  }
  return "";
}

std::vector<std::string> BrowserProcess::CommandLine(const Options& o, const std::filesystem::path& profile) {
  std::vector<std::string> args = {
      o.executable,
      "--headless=new",
      "--user-data-dir=" + profile.string(),
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-extensions",
      "--disable-sync",
      "--disable-default-apps",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-features=Translate,MediaRouter,OptimizationHints",
      // Nothing may leave the machine: every host name but ours fails to resolve.
      "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1",
      "--mute-audio",
      "--autoplay-policy=no-user-gesture-required",
      "--use-fake-ui-for-media-stream",  // the camera permission, granted for our page
      "--use-angle=swiftshader",         // software WebGL for the model's input canvas
      "--enable-unsafe-swiftshader",
      "--disable-background-timer-throttling",
      "--disable-renderer-backgrounding",
      "--disable-backgrounding-occluded-windows",
      "--enable-logging=stderr",
  };
  if (::geteuid() == 0) args.push_back("--no-sandbox");  // the browser refuses to run as root otherwise
  if (!o.fakeCameraFile.empty()) {
    args.push_back("--use-fake-device-for-media-stream");
    args.push_back("--use-file-for-fake-video-capture=" + std::filesystem::absolute(o.fakeCameraFile).string());
  }
  args.push_back(o.url);
  return args;
}

std::unique_ptr<BrowserProcess> BrowserProcess::Launch(const Options& options, std::string& error) {
  if (options.executable.empty()) {
    error = "no browser to run the camera page";
    return nullptr;
  }
  std::error_code ec;
  std::string folder = (std::filesystem::temp_directory_path(ec) / "darts-camera-XXXXXX").string();
  if (ec || ::mkdtemp(folder.data()) == nullptr) {
    error = "cannot make a temporary browser profile: " + std::string(std::strerror(errno));
    return nullptr;
  }
  std::unique_ptr<BrowserProcess> browser(new BrowserProcess());
  browser->profile_ = folder;

  // Everything the child needs is made before fork: after it, only calls
  // that are safe in a child of a threaded process.
  const std::vector<std::string> args = CommandLine(options, browser->profile_);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string log = (browser->profile_ / "browser.log").string();
  const pid_t parent = ::getpid();

  const pid_t pid = ::fork();
  if (pid < 0) {
    error = "cannot start the browser: " + std::string(std::strerror(errno));
    return nullptr;  // the destructor removes the folder
  }
  if (pid == 0) {
    ::setpgid(0, 0);  // its own group, so stopping it stops its helpers too
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the game died before the line above
    const int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0) ::dup2(in, STDIN_FILENO);
    if (!options.passOutput) {
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out >= 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
      }
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);  // also from this side, whichever runs first
  browser->pid_ = pid;
  return browser;
}

bool BrowserProcess::Running() {
  if (pid_ <= 0 || ended_) return false;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  ended_ = true;
  exit_ = r == pid_ ? Describe(status) : "lost";
  return false;
}

void BrowserProcess::Stop() {
  if (pid_ <= 0 || ended_) return;
  // Ask the whole group to end, give it a moment, then make it.
  ::kill(-pid_, SIGTERM);
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (Running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
  if (!ended_) {
    ::kill(-pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ended_ = true;
    exit_ = Describe(status);
  }
  ::kill(-pid_, SIGKILL);  // helpers of the group that outlived their parent
}

BrowserProcess::~BrowserProcess() {
  Stop();
  if (!profile_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(profile_, ignored);
  }
}

}  // namespace ar::camera
