/*
 * Serves a fixed table of files and one WebSocket on the loopback address, with all network work
 * on the single thread that runs the io_context. Start binds the port, queues the first accept and
 * only then starts that thread. Each accepted connection becomes an HttpSession, which answers
 * requests in turn or hands its socket to a SocketSession when an upgrade is accepted. A session
 * stays alive through the shared_ptr held by its pending operation, and all sessions refer to the
 * one Impl, which must outlive them.
 */
#include "ar/camera/PageServer.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <random>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace ar::camera {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr auto kHttpTimeout = std::chrono::seconds(30);
constexpr std::size_t kHeaderLimit = 8 * 1024;  // bytes of request header

// The match is case-sensitive: "a.js" gets the script type, while "a.JS" falls through to
// application/octet-stream.
std::string_view ContentType(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js") return "text/javascript; charset=utf-8";
  if (ext == ".wasm") return "application/wasm";
  return "application/octet-stream";
}

// The path of a request target without its query.
std::string_view PathOf(std::string_view target) { return target.substr(0, target.find('?')); }

}  // namespace

struct PageServer::Impl {
  PageServer& owner;
  Options options;
  Handlers handlers;
  // Atomic, as is the flag below, because the server's thread writes them while SocketsRefused and
  // SocketOpen may be called from another.
  std::atomic<int> refused{0};
  std::atomic<bool> socketOpen{false};
  // Must stay declared after the handlers and the flag. Members are destroyed in reverse order,
  // and destroying the io_context drops pending operations and with them the last sessions, whose
  // destructors still use both.
  net::io_context ioc{1};
  tcp::acceptor acceptor{ioc};

  Impl(PageServer& o, Options opts, Handlers h) : owner(o), options(std::move(opts)), handlers(std::move(h)) {}
  std::string Prefix() const { return "/" + options.token + "/"; }
  void Accept();
};

namespace {

class SocketSession : public std::enable_shared_from_this<SocketSession> {
 public:
  SocketSession(PageServer::Impl& impl, tcp::socket socket) : impl_(impl), ws_(std::move(socket)) {}

  void Run(http::request<http::empty_body> request) {
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    // The stream has one limit for both kinds of message, so it gets the larger and OnRead applies
    // the exact one. With the defaults, a 100 KiB text passes here and is closed there, while a 2
    // MiB message already fails the read.
    ws_.read_message_max(std::max(impl_.options.maxText, impl_.options.maxBinary));
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return self->Closed();
      self->Read();
    });
  }
  ~SocketSession() { Closed(); }

 private:
  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }
  void OnRead(beast::error_code ec) {
    if (ec) return Closed();
    const std::string_view bytes(static_cast<const char*>(buffer_.data().data()), buffer_.size());
    const bool text = ws_.got_text();
    if (bytes.size() > (text ? impl_.options.maxText : impl_.options.maxBinary)) {
      // Oversized: the page is not behaving; close rather than read on.
      ws_.async_close(websocket::close_code::too_big, [self = shared_from_this()](beast::error_code) { self->Closed(); });
      return;
    }
    // The handlers get a view into buffer_, valid only during the call; a handler that keeps the
    // bytes must copy them. The buffer is emptied afterwards because the next read appends to it.
    if (text && impl_.handlers.text) impl_.handlers.text(bytes);
    if (!text && impl_.handlers.binary) impl_.handlers.binary(bytes);
    buffer_.consume(buffer_.size());
    Read();
  }
  // Reached from a failed handshake, a failed read, a finished close and the destructor, so it
  // must act only once. Without the guard, the destructor of an old session could clear the flag
  // after a new socket has claimed it. The flag falls before the handler runs, so the handler
  // already sees the socket as closed.
  void Closed() {
    if (closed_) return;
    closed_ = true;
    impl_.socketOpen = false;
    if (impl_.handlers.closed) impl_.handlers.closed();
  }

  PageServer::Impl& impl_;
  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  bool closed_ = false;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(PageServer::Impl& impl, tcp::socket socket) : impl_(impl), stream_(std::move(socket)) {}

  void Read() {
    // A parser handles a single message, so each request on a kept-alive connection needs a new
    // one. buffer_ stays, as it may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(kHeaderLimit);
    parser_->body_limit(0);
    // The deadline covers this request and the response to it; the next Read sets it anew. An idle
    // kept-alive connection therefore ends after 30 seconds.
    stream_.expires_after(kHttpTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }

 private:
  void OnRead(beast::error_code ec) {
    if (ec) return Shut();
    http::request<http::empty_body> request = parser_->release();
    const std::string_view path = PathOf(std::string_view(request.target().data(), request.target().size()));
    if (websocket::is_upgrade(request)) return Upgrade(std::move(request), path);
    if (request.method() != http::verb::get && request.method() != http::verb::head)
      return Refuse(request, http::status::method_not_allowed);
    // With the token "ab12", the target "/ab12/page.js?v=1" loses its query, matches the prefix
    // "/ab12/" and looks up "page.js". The name is only a key into the table and never becomes
    // part of a disk path, so a name that is not listed gives 404.
    const std::string prefix = impl_.Prefix();
    if (path.substr(0, prefix.size()) != prefix) return Refuse(request, http::status::forbidden);
    const auto file = impl_.options.files.find(std::string(path.substr(prefix.size())));
    if (file == impl_.options.files.end()) return Refuse(request, http::status::not_found);

    beast::error_code openError;
    http::file_body::value_type body;
    body.open(file->second.c_str(), beast::file_mode::scan, openError);
    if (openError) return Refuse(request, http::status::not_found);
    auto response = std::make_shared<http::response<http::file_body>>(
        std::piecewise_construct, std::make_tuple(std::move(body)), std::make_tuple(http::status::ok, request.version()));
    response->set(http::field::content_type, std::string(ContentType(file->second)));
    response->set(http::field::cache_control, "no-store");
    response->keep_alive(request.keep_alive());
    response->prepare_payload();
    if (request.method() == http::verb::head) response->body().close();
    Send(std::move(response));
  }

  void Upgrade(http::request<http::empty_body> request, std::string_view path) {
    const auto origin = request.find(http::field::origin);
    const bool ours = path == impl_.Prefix() + "socket" && origin != request.end() &&
                      origin->value() == impl_.owner.Origin();
    if (!ours) {
      ++impl_.refused;
      return Refuse(request, http::status::forbidden);
    }
    // Claims the single place in one atomic step, before the handshake starts. From here on the
    // SocketSession has to give it back, which Closed does even when the handshake fails.
    bool expected = false;
    if (!impl_.socketOpen.compare_exchange_strong(expected, true)) {
      ++impl_.refused;  // one page at a time
      return Refuse(request, http::status::conflict);
    }
    // The HTTP deadline ends here, since the WebSocket stream keeps its own timeouts, set in Run.
    // No further operation is started on this session, so it is freed once the current handler
    // returns.
    stream_.expires_never();
    std::make_shared<SocketSession>(impl_, stream_.release_socket())->Run(std::move(request));
  }

  void Refuse(const http::request<http::empty_body>& request, http::status status) {
    auto response = std::make_shared<http::response<http::string_body>>(status, request.version());
    response->set(http::field::content_type, "text/plain");
    response->body() = std::string(http::obsolete_reason(status)) + "\n";
    // Makes Send shut the connection after the answer, so a refused client has to connect again.
    response->keep_alive(false);
    response->prepare_payload();
    Send(std::move(response));
  }

  template <class Response>
  void Send(std::shared_ptr<Response> response) {
    // async_write only refers to the message, so the handler holds the response until the write is
    // done.
    const bool keep = response->keep_alive();
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response, keep](beast::error_code ec, std::size_t) {
                        if (ec || !keep) return self->Shut();
                        self->Read();
                      });
  }

  // Ends only the sending side; the socket itself closes when the last reference to the session
  // goes.
  void Shut() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  PageServer::Impl& impl_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
};

}  // namespace

void PageServer::Impl::Accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    // A closed acceptor ends the loop. Any other error only loses that one connection, and
    // accepting goes on.
    if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
    if (!ec) std::make_shared<HttpSession>(*this, std::move(socket))->Read();
    Accept();
  });
}

std::unique_ptr<PageServer> PageServer::Start(Options options, Handlers handlers, std::string& error) {
  std::unique_ptr<PageServer> server(new PageServer());
  server->impl_ = std::make_unique<Impl>(*server, std::move(options), std::move(handlers));
  Impl& impl = *server->impl_;
  beast::error_code ec;
  const tcp::endpoint loopback(net::ip::make_address_v4("127.0.0.1"), 0);  // port 0: any free port
  impl.acceptor.open(loopback.protocol(), ec);
  if (!ec) impl.acceptor.bind(loopback, ec);
  if (!ec) impl.acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on 127.0.0.1: " + ec.message();
    return nullptr;
  }
  server->port_ = impl.acceptor.local_endpoint().port();
  // Has to come before the thread starts: run() returns at once when the io_context has no work.
  // The port is also set by then, so the server's thread can read it through Origin().
  impl.Accept();
  server->thread_ = std::thread([&impl] { impl.ioc.run(); });
  return server;
}

// Closing happens on the server's thread, which is then joined, so no handler is running when Impl
// goes. It also works after a failed Start, where the thread never began and the posted work is
// simply dropped.
PageServer::~PageServer() {
  if (!impl_) return;
  net::post(impl_->ioc, [impl = impl_.get()] {
    beast::error_code ignored;
    impl->acceptor.close(ignored);
    impl->ioc.stop();
  });
  if (thread_.joinable()) thread_.join();
  impl_.reset();
}

int PageServer::SocketsRefused() const { return impl_->refused.load(); }
bool PageServer::SocketOpen() const { return impl_->socketOpen.load(); }

std::string PageServer::Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string PageServer::Url(std::string_view name) const {
  return Origin() + "/" + impl_->options.token + "/" + std::string(name);
}

std::string RandomToken(std::size_t bytes) {
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (std::size_t i = 0; i < bytes; ++i) {
    // Each byte gives two digits, high half first: 0x3f becomes "3f", and 16 bytes make 32
    // characters.
    const unsigned value = device() & 0xffu;
    token += kHex[value >> 4];
    token += kHex[value & 0xfu];
  }
  return token;
}

}  // namespace ar::camera
