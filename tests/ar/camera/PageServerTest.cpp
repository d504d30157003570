// The game's end of the camera page: only our files under our token, only
// a socket from our page's origin, one at a time, and a socket that sends
// too much is closed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "ar/camera/PageServer.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Runs a real PageServer on a local port and acts as its client with blocking Beast calls, so ioc
// never has to run. Handlers are called while the test thread sleeps in WaitFor, so on another
// thread: texts is guarded by mutex and closed is atomic.
struct Server : ::testing::Test {
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("darts-page-test-" + ar::camera::RandomToken(4));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "index.html") << "<p>page</p>";
    // In the same folder but not in options.files, so serving it would mean the server went by the
    // disk instead of its list.
    std::ofstream(dir / "secret.txt") << "not served";
    ar::camera::PageServer::Options options;
    options.token = "t0ken";
    options.files["index.html"] = dir / "index.html";
    // The 5000-character message in the socket test is over this limit.
    options.maxText = 1000;
    ar::camera::PageServer::Handlers handlers;
    handlers.text = [this](std::string_view t) {
      std::lock_guard lock(mutex);
      texts.emplace_back(t);
    };
    handlers.closed = [this] { ++closed; };
    std::string error;
    server = ar::camera::PageServer::Start(options, handlers, error);
    // A failure here makes gtest skip the test body, so tests may use server unchecked; TearDown
    // still runs.
    ASSERT_NE(server, nullptr) << error;
  }
  void TearDown() override {
    // Stopped first, because the handlers use mutex, texts and closed, which are declared after
    // server and would be destroyed before it.
    server.reset();
    std::filesystem::remove_all(dir);
  }

  // One plain HTTP request; the response's status.
  unsigned Get(const std::string& target, http::verb verb = http::verb::get) {
    // A new connection each time, so one refused request can't affect the next. The target goes
    // out as written, with any .. left in.
    tcp::socket s(ioc);
    s.connect({net::ip::make_address("127.0.0.1"), server->Port()});
    http::request<http::string_body> request{verb, target, 11};
    request.set(http::field::host, "127.0.0.1");
    request.prepare_payload();
    http::write(s, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(s, buffer, response);
    body = response.body();
    return response.result_int();
  }

  // A WebSocket handshake; the open stream, or none when refused.
  std::unique_ptr<websocket::stream<tcp::socket>> Open(const std::string& path, const std::string& origin) {
    auto ws = std::make_unique<websocket::stream<tcp::socket>>(ioc);
    ws->next_layer().connect({net::ip::make_address("127.0.0.1"), server->Port()});
    // Has to be set before the handshake, whose request it changes by adding the Origin header.
    ws->set_option(websocket::stream_base::decorator(
        [origin](websocket::request_type& r) { r.set(http::field::origin, origin); }));
    beast::error_code ec;
    // The error_code overload lets a refusal become a null result, where the other one would
    // throw.
    ws->handshake("127.0.0.1:" + std::to_string(server->Port()), path, ec);
    return ec ? nullptr : std::move(ws);
  }

  template <class Done>
  static bool WaitFor(Done done) {
    // Waits about 2 s at most. done runs once more for the result, so it must be free of side
    // effects.
    for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
  }

  std::filesystem::path dir;
  std::unique_ptr<ar::camera::PageServer> server;
  net::io_context ioc;
  std::string body;
  std::mutex mutex;
  std::vector<std::string> texts;
  std::atomic<int> closed{0};
};

TEST_F(Server, ServesOnlyItsFilesUnderItsToken) {
  EXPECT_EQ(server->Origin(), "http://127.0.0.1:" + std::to_string(server->Port()));
  EXPECT_EQ(Get("/t0ken/index.html"), 200u);
  EXPECT_EQ(body, "<p>page</p>");
  // The query isn't taken as part of the file name.
  EXPECT_EQ(Get("/t0ken/index.html?pictures=1"), 200u);
  // A wrong or absent token gives 403. Under the right token an unlisted name gives 404, whether
  // written plainly, with .. or percent-encoded.
  EXPECT_EQ(Get("/other/index.html"), 403u);
  EXPECT_EQ(Get("/index.html"), 403u);
  EXPECT_EQ(Get("/t0ken/secret.txt"), 404u);
  EXPECT_EQ(Get("/t0ken/../secret.txt"), 404u);
  EXPECT_EQ(Get("/t0ken/%2e%2e/secret.txt"), 404u);
  EXPECT_EQ(Get("/t0ken/index.html", http::verb::post), 405u);
}

TEST_F(Server, OneSocketFromOurOriginAtATime) {
  const std::string origin = server->Origin();
  // Three refusals come before the good socket and must not take up the single place; the second
  // client is the fourth, hence the count of 4 below.
  EXPECT_EQ(Open("/t0ken/socket", "http://evil.example"), nullptr);
  EXPECT_EQ(Open("/t0ken/socket", ""), nullptr);
  EXPECT_EQ(Open("/wrong/socket", origin), nullptr);
  auto page = Open("/t0ken/socket", origin);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(server->SocketOpen());
  EXPECT_EQ(Open("/t0ken/socket", origin), nullptr);  // a second client
  EXPECT_EQ(server->SocketsRefused(), 4);

  page->write(net::buffer(std::string(R"({"type":"ready"})")));
  ASSERT_TRUE(WaitFor([this] {
    std::lock_guard lock(mutex);
    return texts.size() == 1;
  }));
  EXPECT_EQ(texts[0], R"({"type":"ready"})");

  // Too long a message closes the socket; the page may then connect again.
  beast::error_code ec;
  // The write may itself fail if the server closes midway, so its error isn't checked. The read
  // then blocks until the close arrives and reports it in ec.
  page->write(net::buffer(std::string(5000, 'x')), ec);
  beast::flat_buffer buffer;
  page->read(buffer, ec);
  EXPECT_TRUE(ec) << "the socket stayed open";
  ASSERT_TRUE(WaitFor([this] { return closed.load() == 1; }));
  EXPECT_FALSE(server->SocketOpen());
  // The long message never reached the text handler, and the close freed the place for a new
  // socket.
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_NE(Open("/t0ken/socket", origin), nullptr);
}

TEST(PageServerToken, TokensAreLongAndDiffer) {
  const std::string a = ar::camera::RandomToken(), b = ar::camera::RandomToken();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  // Only lower-case hex digits, so a token can go into a URL path or a folder name without
  // escaping.
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
