#pragma once
// The engine log: plain text lines with a level. The app writes them to
// standard error; tests capture them to assert the game's own log lines.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Replaces where lines go (default: standard error). Returns the old sink.
  static Sink SetSink(Sink sink);
  // Lines below this level are dropped (default: Info, i.e. everything).
  static void SetMinimumLevel(LogLevel level);
};

// Collects every line written while it lives (and still forwards nothing):
// tests use it to check the exact log lines of the game.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;  // a line equal to text
  bool ContainsPrefix(std::string_view prefix) const;
  int Count(std::string_view text) const;      // lines equal to text
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  Log::Sink previous_;
};

}  // namespace engine
