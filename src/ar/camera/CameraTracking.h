#pragma once

#include <atomic>
#include <map>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ar/LiveSource.h"
#include "ar/camera/BrowserProcess.h"
#include "ar/camera/PageServer.h"

namespace ar::camera {

// What the player is told when the camera cannot play: the step that
// installs the browser and the page's packages.
inline constexpr const char* kInstallStep = "run scripts/install-deps.sh";

// The files the camera page needs, from its folder: its own page and the
// pose model's package (installed there by `npm ci`). Empty, with the
// reason in `error`, when a file is missing.
std::map<std::string, std::filesystem::path> PageFiles(const std::filesystem::path& pageDir, std::string& error);

// The live camera chain: the page server, the browser child that runs the
// page, and the mailbox its pose results arrive in. Everything the page
// sends is read on the server's thread; the game polls from its own.
class CameraTracking {
 public:
  struct Options {
    std::filesystem::path pageDir;  // the camera page's folder
    std::string browser;            // empty: FindBrowser()
    std::string device;             // --camera: a camera's name or number, or a clip file to play as the camera
    bool pictures = true;           // ask the page for JPEG pictures of the camera
    std::string model = "full";     // the pose model: lite, full or heavy
    bool passBrowserOutput = false; // the browser's own output to our stderr
  };

  // Starts the server and the browser. None, and one line saying what is
  // missing and what to do, in `error` when it cannot.
  static std::unique_ptr<CameraTracking> Start(const Options& options, std::string& error);
  ~CameraTracking();  // stops the browser, removes its profile, stops the server

  std::shared_ptr<PoseMailbox> Mailbox() const { return mailbox_; }

  // One line for the player: news (the camera is on) or a problem (the
  // camera failed, the browser stopped, the page sends nonsense).
  struct Notice {
    bool problem = true;
    std::string text;
  };
  // Game thread, once a frame: appends the notices since the last call to
  // `out`. `now`: steady-clock seconds.
  void Poll(double now, std::vector<Notice>& out);
  bool Failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
  }  // the chain has stopped for good; the game plays on without it

  // Copies the newest camera picture (JPEG bytes) when it is newer than
  // `seen`, with the page's number of its frame (the pose's PoseFrame::number).
  bool TakePicture(uint64_t& seen, std::vector<uint8_t>& jpeg, uint64_t* frame = nullptr) const;

  // Counters, for tests and benchmarks.
  uint64_t PosesReceived() const { return poses_.load(); }
  uint64_t BadMessages() const { return bad_.load(); }
  int SocketsRefused() const { return server_ ? server_->SocketsRefused() : 0; }
  const PageServer& Server() const { return *server_; }
  BrowserProcess* Browser() const { return browser_.get(); }
  std::string PageUrl() const { return url_; }

  static constexpr double kConnectTimeout = 30.0;  // seconds for the page to open its socket

 private:
  CameraTracking() = default;
  void OnText(std::string_view text);
  void OnPicture(std::string_view bytes);
  void OnClosed();

  std::shared_ptr<PoseMailbox> mailbox_ = std::make_shared<PoseMailbox>();
  std::unique_ptr<PageServer> server_;
  std::unique_ptr<BrowserProcess> browser_;
  std::string url_;
  double started_ = -1.0;
  bool failed_ = false;
  bool readyTold_ = false;
  bool connectedOnce_ = false;

  mutable std::mutex mutex_;   // guards what the server thread hands over below
  std::vector<Notice> notices_;
  bool ready_ = false;
  std::vector<uint8_t> picture_;
  uint64_t pictureNumber_ = 0;
  uint64_t pictureFrame_ = 0;
  uint64_t badLogged_ = 0;

  std::atomic<uint64_t> poses_{0};
  std::atomic<uint64_t> bad_{0};
};

}  // namespace ar::camera
