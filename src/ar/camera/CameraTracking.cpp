/*
 * Runs the camera page in a browser child and collects what it sends back. Start checks the
 * browser and the page's files, then starts the server before the browser, because the page's URL
 * comes from the server. The server's callbacks leave notices, flags and the newest picture under
 * mutex_, where Poll and TakePicture pick them up; poses go straight into the mailbox. Once
 * failed_ is set nothing here clears it, and Poll shuts the browser down.
 */
#include "ar/camera/CameraTracking.h"

#include <chrono>

#include "ar/camera/PageMessage.h"

namespace ar::camera {
namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A query value made safe for a URL: letters, digits and a few marks kept, the rest percent-encoded.
std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      // A space, byte 0x20, becomes %20: the high four bits first, then the low four.
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xfu];
    }
  }
  return out;
}

constexpr const char* kPlayOn = "; playing on with keys and mouse";

}  // namespace

std::map<std::string, std::filesystem::path> PageFiles(const std::filesystem::path& pageDir, std::string& error) {
  std::map<std::string, std::filesystem::path> files;
  std::error_code ec;
  for (const char* own : {"index.html", "camera.js"}) {
    const std::filesystem::path p = pageDir / own;
    if (!std::filesystem::is_regular_file(p, ec)) {
      error = "the camera page is missing (" + p.string() + ")";
      return {};
    }
    files[own] = p;
  }
  const std::filesystem::path model = pageDir / "node_modules" / "@mediapipe" / "pose";
  // These names are checked one by one so that an incomplete package is reported by the file it
  // lacks. The loop after it then adds whatever regular files the folder holds, under keys such as
  // pose/pose.js.
  for (const char* needed : {"pose.js", "pose_landmark_full.tflite", "pose_solution_packed_assets.data",
                             "pose_solution_packed_assets_loader.js", "pose_web.binarypb",
                             "pose_solution_simd_wasm_bin.wasm", "pose_solution_simd_wasm_bin.js"}) {
    if (!std::filesystem::is_regular_file(model / needed, ec)) {
      error = "the pose model's files are missing (" + (model / needed).string() + ")";
      return {};
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(model, ec))
    if (entry.is_regular_file(ec)) files["pose/" + entry.path().filename().string()] = entry.path();
  return files;
}

std::unique_ptr<CameraTracking> CameraTracking::Start(const Options& options, std::string& error) {
  std::unique_ptr<CameraTracking> camera(new CameraTracking());
  const std::string browser = options.browser.empty() ? FindBrowser() : options.browser;
  if (browser.empty()) {
    error = "--body camera needs chromium to run the camera page, and it is not installed: " +
            std::string(kInstallStep) + kPlayOn;
    return nullptr;
  }
  std::string missing;
  auto files = PageFiles(options.pageDir, missing);
  if (files.empty()) {
    error = "--body camera: " + missing + ": " + kInstallStep + " (it runs npm ci in " + options.pageDir.string() +
            ")" + kPlayOn;
    return nullptr;
  }

  PageServer::Options serverOptions;
  serverOptions.token = RandomToken();
  serverOptions.files = std::move(files);
  serverOptions.maxText = kMaxPageText;
  PageServer::Handlers handlers;
  CameraTracking* self = camera.get();  // the server stops before the rest of this object goes
  handlers.text = [self](std::string_view text) { self->OnText(text); };
  handlers.binary = [self](std::string_view bytes) { self->OnPicture(bytes); };
  handlers.closed = [self] { self->OnClosed(); };
  std::string serverError;
  camera->server_ = PageServer::Start(std::move(serverOptions), std::move(handlers), serverError);
  if (!camera->server_) {
    error = "--body camera: " + serverError + kPlayOn;
    return nullptr;
  }

  std::error_code ec;
  // A device that names an existing regular file is played by the browser itself, so it goes into
  // the launch options. Any other value is handed to the page in the URL: "USB Cam" as
  // camera=USB%20Cam.
  const bool clip = !options.device.empty() && std::filesystem::is_regular_file(options.device, ec);
  camera->url_ = camera->server_->Url("index.html") + "?pictures=" + (options.pictures ? "1" : "0") +
                 "&model=" + UrlEncode(options.model);
  if (!options.device.empty() && !clip) camera->url_ += "&camera=" + UrlEncode(options.device);

  BrowserProcess::Options browserOptions;
  browserOptions.executable = browser;
  browserOptions.url = camera->url_;
  browserOptions.fakeCameraFile = clip ? options.device : "";
  browserOptions.passOutput = options.passBrowserOutput;
  std::string browserError;
  camera->browser_ = BrowserProcess::Launch(browserOptions, browserError);
  if (!camera->browser_) {
    error = "--body camera: " + browserError + kPlayOn;
    return nullptr;
  }
  // Poll measures the page's silence from here, so its `now` must come from this same clock.
  camera->started_ = SteadySeconds();
  return camera;
}

CameraTracking::~CameraTracking() {
  browser_.reset();  // the page goes first, so its socket closes from its side
  server_.reset();
}

void CameraTracking::OnText(std::string_view text) {
  const PageMessage m = ParsePageMessage(text);
  std::lock_guard lock(mutex_);
  connectedOnce_ = true;
  switch (m.kind) {
    case PageMessage::Kind::Pose:
      // The age is taken off to date the pose by its camera frame: 50 ms old at 12.00 s is posted
      // as 11.95 s.
      mailbox_->Post(m.pose, SteadySeconds() - m.ageMs / 1000.0);
      ++poses_;
      return;
    case PageMessage::Kind::Ready:
      ready_ = true;
      return;
    case PageMessage::Kind::Error:
      if (m.what == "model") {
        notices_.push_back({true, "the camera page's pose model did not start (" + m.text + "): " + kInstallStep + kPlayOn});
      } else {
        notices_.push_back({true, "no camera to play with (" + m.text + "): plug one in, or choose one with --camera DEVICE" +
                           kPlayOn});
      }
      failed_ = true;
      return;
    case PageMessage::Kind::Bad:
      // Each unreadable message is counted, but only a count still at zero raises the notice, so a
      // page that keeps sending them does not flood the player. Rejected pictures raise the same
      // count.
      if (bad_++ == 0)
        notices_.push_back({true, "the camera page sent a message the game cannot read (" + m.text +
                           "); such messages are ignored"});
      return;
  }
}

void CameraTracking::OnClosed() {
  std::lock_guard lock(mutex_);
  // Poll closes the browser after a failure, which ends the connection too; the player has already
  // been given the reason.
  if (failed_) return;
  notices_.push_back({true, "the camera page's connection closed; the player is lost until it comes back"});
}

void CameraTracking::OnPicture(std::string_view bytes) {
  // The page's frame number (8 bytes, little-endian), then a JPEG: it starts
  // with the SOI marker. Anything else is dropped.
  constexpr std::size_t kHeader = 8;
  if (bytes.size() < kHeader + 4 || static_cast<unsigned char>(bytes[kHeader]) != 0xFF ||
      static_cast<unsigned char>(bytes[kHeader + 1]) != 0xD8) {
    ++bad_;
    return;
  }
  uint64_t frame = 0;
  // Byte i lands at bit 8 * i: 0x2C, 0x01 and six zeros give 44 + 256 = 300.
  for (std::size_t i = 0; i < kHeader; ++i) frame |= uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  std::lock_guard lock(mutex_);
  picture_.assign(bytes.begin() + kHeader, bytes.end());
  pictureFrame_ = frame;
  ++pictureNumber_;
}

// pictureNumber_ counts accepted pictures from 0, so a caller starting with `seen` at 0 gets
// nothing until the first arrives. Only the newest is kept: with `seen` at 4 and three more
// received, the call copies number 7, and 5 and 6 are skipped.
bool CameraTracking::TakePicture(uint64_t& seen, std::vector<uint8_t>& jpeg, uint64_t* frame) const {
  std::lock_guard lock(mutex_);
  if (pictureNumber_ == seen) return false;
  seen = pictureNumber_;
  jpeg.assign(picture_.begin(), picture_.end());
  if (frame) *frame = pictureFrame_;
  return true;
}

void CameraTracking::Poll(double now, std::vector<Notice>& out) {
  bool stop = false;
  {
    std::lock_guard lock(mutex_);
    for (Notice& n : notices_) out.push_back(std::move(n));
    notices_.clear();
    if (ready_ && !readyTold_) {
      readyTold_ = true;
      out.push_back({false, "the camera is on: stand 1.2 to 2.5 m in front of it and raise your right hand"});
    }
    stop = failed_;
    // Any text message, readable or not, ends this wait. With started_ at 100.0, the notice comes
    // at the first call after 130.0.
    if (!failed_ && !connectedOnce_ && started_ >= 0.0 && now - started_ > kConnectTimeout) {
      out.push_back({true, "the camera page did not answer within " +
                               std::to_string(static_cast<int>(kConnectTimeout)) + " s" + kPlayOn});
      failed_ = stop = true;
    }
  }
  // browser_ is dropped further down once this is found, so the notice is not repeated on the next
  // call.
  if (browser_ && !browser_->Running()) {
    out.push_back({true, "the camera page's browser stopped (" + browser_->ExitDescription() + ")" + kPlayOn});
    std::lock_guard lock(mutex_);
    failed_ = stop = true;
  }
  // Done with mutex_ released: stopping the browser can wait up to 3 s for it to end, and the
  // server's callbacks take that lock.
  if (stop) browser_.reset();  // removes its profile; the last skeleton fades out as lost
}

}  // namespace ar::camera
