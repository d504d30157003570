// A camera page that misbehaves, in front of the real game: malformed and
// oversized messages, NaN and absurd coordinates, a body with landmarks
// missing, and a second client. The game never crashes, never takes a bad
// frame as a body, and the hand cursor stays on the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "app/QuickStart.h"
#include "ar/LiveSource.h"
#include "ar/camera/CameraTracking.h"
#include "ar/camera/PageMessage.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "match/MatchFixture.h"
#include "support/WorldFixture.h"

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using nlohmann::json;
constexpr float kFrame = 1.0f / 60.0f;

// A person in the model's terms: every landmark visible, the right wrist
// raised beside the head, 2 m from a 60-degree camera.
json Pose(std::uint64_t frame) {
  json image = json::array(), world = json::array(), vis = json::array();
  for (int i = 0; i < ar::kPoseLandmarkCount; ++i) {
    float x = 0.0f, y = -0.9f + 0.055f * static_cast<float>(33 - i);  // metres, y down from the head
    if (i == ar::landmark::kRightWrist) y = -0.6f, x = -0.25f;
    if (i == ar::landmark::kRightElbow) y = -0.35f, x = -0.25f;
    if (i % 2 == 0 && i >= 11) x -= 0.15f; else if (i >= 11) x += 0.15f;  // right (even) to the image's left
    const float t = std::tan(0.5236f);  // half of 60 degrees
    image.push_back(0.5f + x / (2.0f * 2.0f * t));
    image.push_back(0.5f + y / (2.0f * 2.0f * t * 0.75f));
    world.push_back(x);
    world.push_back(y);
    world.push_back(0.0f);
    vis.push_back(0.95f);
  }
  return {{"type", "pose"}, {"frame", frame}, {"age", 10}, {"w", 640}, {"h", 480}, {"person", true},
          {"image", image}, {"world", world}, {"vis", vis}};
}

class CameraBadPage : public test::WorldFixture {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("darts-bad-page-" + ar::camera::RandomToken(6));
    const std::filesystem::path model = dir / "page" / "node_modules" / "@mediapipe" / "pose";
    std::filesystem::create_directories(model);
    for (const char* f : {"index.html", "camera.js"}) std::ofstream(dir / "page" / f) << "x";
    for (const char* f : {"pose.js", "pose_landmark_full.tflite", "pose_solution_packed_assets.data",
                          "pose_solution_packed_assets_loader.js", "pose_web.binarypb",
                          "pose_solution_simd_wasm_bin.wasm", "pose_solution_simd_wasm_bin.js"})
      std::ofstream(model / f) << "x";
    std::ofstream(dir / "browser.sh") << "#!/bin/sh\nsleep 60\n";  // a browser that leaves the page to us
    std::filesystem::permissions(dir / "browser.sh", std::filesystem::perms::owner_all);

    test::ResetGameClassState();
    app::RegisterGameTypes(world.types());
    ASSERT_TRUE(world.LoadScene("DartsGame").ok);
    ar::camera::CameraTracking::Options o;
    o.pageDir = dir / "page";
    o.browser = (dir / "browser.sh").string();
    std::string error;
    camera = ar::camera::CameraTracking::Start(o, error);
    ASSERT_NE(camera, nullptr) << error;
    input = world.FindFirst<ARInputController>();
    auto source = std::make_unique<ar::LiveSource>(camera->Mailbox());
    live = source.get();
    input->Session()->SetSource(std::move(source));
    Frames(1, kFrame);
    ASSERT_TRUE(app::StartMatchNow(world, 0));
  }
  void TearDown() override {
    camera.reset();
    test::ResetGameClassState();
    std::filesystem::remove_all(dir);
  }

  // Our own page's socket, opened as the page would.
  std::unique_ptr<websocket::stream<tcp::socket>> Open() {
    auto ws = std::make_unique<websocket::stream<tcp::socket>>(ioc);
    ws->next_layer().connect({net::ip::make_address("127.0.0.1"), camera->Server().Port()});
    const std::string origin = camera->Server().Origin();
    ws->set_option(websocket::stream_base::decorator(
        [origin](websocket::request_type& r) { r.set(beast::http::field::origin, origin); }));
    const std::string url = camera->PageUrl();
    const std::string path = url.substr(origin.size(), url.find("index.html") - origin.size()) + "socket";
    beast::error_code ec;
    ws->handshake("127.0.0.1", path, ec);
    return ec ? nullptr : std::move(ws);
  }
  // Sends, then lets the game run a few frames on what arrived.
  void Send(websocket::stream<tcp::socket>& ws, const std::string& text) {
    beast::error_code ec;
    ws.text(true);
    ws.write(net::buffer(text), ec);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (int i = 0; i < 3; ++i) {
      Frames(1, kFrame);
      CheckCursor(text);
    }
  }
  void CheckCursor(const std::string& after) {
    if (input->GetActiveHandIndex() != 1) return;
    const engine::vec2 c = input->GetActiveHandScreenPos3D();
    EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y)) << after.substr(0, 80);
    EXPECT_TRUE(c.x >= 0.0f && c.x <= 1280.0f && c.y >= 0.0f && c.y <= 720.0f)
        << c.x << ", " << c.y << " after " << after.substr(0, 80);
  }

  std::filesystem::path dir;
  std::unique_ptr<ar::camera::CameraTracking> camera;
  ARInputController* input = nullptr;
  const ar::LiveSource* live = nullptr;
  net::io_context ioc;
};

TEST_F(CameraBadPage, NothingItSendsBreaksTheGame) {
  auto page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Open(), nullptr) << "a second client was let in";
  EXPECT_EQ(camera->SocketsRefused(), 1);

  std::uint64_t frame = 1;
  beast::error_code ec0;
  Send(*page, Pose(frame++).dump());
  ASSERT_EQ(live->Status(), ar::LiveStatus::Tracking);
  EXPECT_EQ(input->GetActiveHandIndex(), 1);
  const engine::vec2 cursor = input->GetActiveHandScreenPos3D();

  // Malformed, NaN (JSON's null), absurd and missing: none of it is a body,
  // none of it moves the cursor.
  json absurd = Pose(frame++);
  for (auto& v : absurd["world"]) v = 1e9;
  json nulls = Pose(frame++);
  for (auto& v : nulls["image"]) v = nullptr;
  json noWrist = Pose(frame++);
  noWrist["image"][2 * ar::landmark::kRightWrist] = nullptr;
  json empty = Pose(frame++);
  empty["image"] = json::array();
  empty["world"] = json::array();
  empty["vis"] = json::array();
  for (const std::string& bad : {std::string("{]"), std::string("\"pose\""), std::string(R"({"type":"pose","w":640})"),
                                 std::string(R"({"type":"pose","w":1e400,"h":480,"person":true})"),
                                 absurd.dump(), nulls.dump(), noWrist.dump(), empty.dump()}) {
    Send(*page, bad);
    const engine::vec2 now = input->GetActiveHandScreenPos3D();
    EXPECT_LT(glm::length(now - cursor), 40.0f) << "the cursor jumped after " << bad.substr(0, 60);
  }
  EXPECT_GE(camera->BadMessages(), 3u);

  // Pictures: the frame number, then a JPEG; anything else is dropped.
  const std::uint64_t bad = camera->BadMessages();
  std::vector<std::uint8_t> jpeg;
  std::uint64_t seen = 0, pictureFrame = 0;
  page->binary(true);
  page->write(net::buffer(std::string("not a picture at all")), ec0);
  std::string picture(8, '\0');
  picture[0] = 9;  // frame 9
  picture += "\xFF\xD8\xFF\xE0 rest of a JPEG";
  page->write(net::buffer(picture), ec0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(camera->BadMessages(), bad + 1);
  ASSERT_TRUE(camera->TakePicture(seen, jpeg, &pictureFrame));
  EXPECT_EQ(pictureFrame, 9u);
  EXPECT_EQ(jpeg.size(), picture.size() - 8);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_FALSE(camera->TakePicture(seen, jpeg, &pictureFrame));  // nothing newer

  // An oversized message closes the socket; the game goes on and the page may connect again.
  Send(*page, std::string(ar::camera::kMaxPageText + 100, ' '));
  beast::flat_buffer buffer;
  beast::error_code ec;
  page->read(buffer, ec);
  EXPECT_TRUE(ec);
  auto again = Open();
  ASSERT_NE(again, nullptr);
  Send(*again, Pose(frame++).dump());
  EXPECT_EQ(live->Status(), ar::LiveStatus::Tracking);
  // The server sees the close on its own thread: wait for its notice.
  std::vector<ar::camera::CameraTracking::Notice> notices;
  for (int i = 0; i < 300 && notices.size() < 2; ++i) {
    camera->Poll(0.0, notices);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_TRUE(notices[0].problem);
  EXPECT_NE(notices[0].text.find("cannot read"), std::string::npos) << notices[0].text;
  EXPECT_NE(notices[1].text.find("connection closed"), std::string::npos) << notices[1].text;
}

}  // namespace
