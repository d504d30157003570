#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace ar::camera {

// The game's end of the camera page: a small HTTP and WebSocket server on
// 127.0.0.1 only, on a free port, on its own thread. It serves the page's
// own files and the pose model's files, all from disk, under the path
// "/TOKEN/", and takes one WebSocket at "/TOKEN/socket" from a page of its
// own origin. Any other path or token is refused, and so is a second socket
// while one is open. Messages from the page reach the handlers on the
// server's thread.
class PageServer {
 public:
  struct Options {
    std::string token;                              // random per run; the page's address carries it
    std::map<std::string, std::filesystem::path> files;  // URL name under /TOKEN/ -> file on disk
    std::size_t maxText = 64 * 1024;                // bytes: a longer text message closes the socket
    std::size_t maxBinary = 1024 * 1024;            // bytes: a longer picture closes the socket
  };
  struct Handlers {
    std::function<void(std::string_view)> text;     // one text message
    std::function<void(std::string_view)> binary;   // one binary message (a JPEG picture)
    std::function<void()> closed;                   // the page's socket closed
  };

  // Listens at once; none and the reason in `error` when it cannot.
  static std::unique_ptr<PageServer> Start(Options options, Handlers handlers, std::string& error);
  ~PageServer();  // stops the thread and closes every connection
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  uint16_t Port() const { return port_; }
  std::string Origin() const;            // "http://127.0.0.1:PORT"
  std::string Url(std::string_view name) const;  // "http://127.0.0.1:PORT/TOKEN/name"
  int SocketsRefused() const;  // second sockets, bad tokens, bad origins
  bool SocketOpen() const;

  struct Impl;

 private:
  PageServer() = default;
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
  uint16_t port_ = 0;
};

// A random token of `bytes` bytes as hex, from the system's random device.
std::string RandomToken(std::size_t bytes = 16);

}  // namespace ar::camera
