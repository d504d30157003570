// The browser child: its private profile goes when it does, it is stopped
// with the game, and a crash of it is seen.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ar/camera/BrowserProcess.h"
#include "ar/camera/CameraTracking.h"
#include "ar/camera/PageServer.h"

namespace {

// A stand-in browser: a shell script that waits like one.
std::filesystem::path FakeBrowser(const std::filesystem::path& dir, const std::string& body) {
  std::filesystem::create_directories(dir);
  const std::filesystem::path script = dir / "browser.sh";
  // The temporary stream closes at the end of the statement, so the script is complete and no
  // longer open for writing when it is run. The permissions call adds the execute bit it needs.
  std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

struct Browser : ::testing::Test {
  // A random name keeps test runs out of each other's folders. remove_all accepts a folder that
  // was never made, as in the command-line test.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("darts-browser-test-" + ar::camera::RandomToken(6));
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(Browser, StoppedWithItsProfileRemoved) {
  ar::camera::BrowserProcess::Options o;
  // The shell starts a child and waits for it, so stopping has more than one process to deal with.
  // 30 s is well past the 5 s allowed below, so the script can't simply end by itself in time.
  o.executable = FakeBrowser(dir, "sleep 30 & wait").string();
  o.url = "http://127.0.0.1:1/x/index.html";
  std::string error;
  auto browser = ar::camera::BrowserProcess::Launch(o, error);
  ASSERT_NE(browser, nullptr) << error;
  // Copied now, as the browser object is gone by the time the folder is checked again.
  const std::filesystem::path profile = browser->Profile();
  EXPECT_TRUE(std::filesystem::is_directory(profile));
  EXPECT_TRUE(browser->Running());
  const pid_t pid = browser->Pid();
  const auto start = std::chrono::steady_clock::now();
  browser.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(std::filesystem::exists(profile));
  // Signal 0 sends nothing and only asks whether the pid exists. An unreaped child would still
  // exist, so the failure also shows that it was waited for.
  EXPECT_NE(::kill(pid, 0), 0);  // gone, with its group
}

TEST_F(Browser, ACrashIsSeen) {
  ar::camera::BrowserProcess::Options o;
  // $$ is the shell's own pid, so the script dies by a real signal rather than by an exit code.
  o.executable = FakeBrowser(dir, "kill -SEGV $$").string();
  std::string error;
  auto browser = ar::camera::BrowserProcess::Launch(o, error);
  ASSERT_NE(browser, nullptr) << error;
  // Polls for about 3 s at most, 300 times 10 ms, as the script may still be alive when Launch
  // returns.
  for (int i = 0; i < 300 && browser->Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(browser->Running());
  EXPECT_EQ(browser->ExitDescription(), "killed by signal 11");
}

TEST_F(Browser, TheCommandLineKeepsTheBrowserToItself) {
  ar::camera::BrowserProcess::Options o;
  o.executable = "/usr/bin/chromium";
  o.url = "http://127.0.0.1:5/t/index.html";
  o.fakeCameraFile = "clip.mjpeg";
  // Only builds the argument list: nothing is launched, so neither the executable nor the clip has
  // to exist.
  const auto args = ar::camera::BrowserProcess::CommandLine(o, "/tmp/profile");
  const auto has = [&args](const std::string& a) { return std::find(args.begin(), args.end(), a) != args.end(); };
  EXPECT_TRUE(has("--user-data-dir=/tmp/profile"));
  EXPECT_TRUE(has("--headless=new"));
  EXPECT_TRUE(has("--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1"));
  EXPECT_TRUE(has("--use-fake-device-for-media-stream"));
  // The relative clip path is made absolute, so it doesn't depend on the browser's working
  // directory.
  EXPECT_TRUE(has("--use-file-for-fake-video-capture=" + std::filesystem::absolute("clip.mjpeg").string()));
  EXPECT_EQ(args.back(), o.url);
}

// The page's folder without the model's packages: one line naming the install step.
TEST_F(Browser, MissingModelFilesSayWhatToRun) {
  std::filesystem::create_directories(dir / "page");
  std::ofstream(dir / "page" / "index.html") << "x";
  std::ofstream(dir / "page" / "camera.js") << "x";
  ar::camera::CameraTracking::Options o;
  o.pageDir = dir / "page";
  // The browser exists, so a missing one can't be what the error reports.
  o.browser = FakeBrowser(dir, "sleep 30").string();
  std::string error;
  EXPECT_EQ(ar::camera::CameraTracking::Start(o, error), nullptr);
  EXPECT_NE(error.find("pose model's files are missing"), std::string::npos) << error;
  EXPECT_NE(error.find("scripts/install-deps.sh"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
