/*
 * Sends each log line through a level filter to one replaceable sink shared by the process.
 * LogCapture swaps in a sink of its own for its lifetime and puts the old one back at the end. The
 * filter comes first, so a capture doesn't see lines below the minimum level.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

void WriteToStderr(LogLevel level, std::string_view text) {
  const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // A string_view need not end in a zero byte, so the length is passed along, as the int that
  // "%.*s" expects.
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
}

// The one process-wide sink: the log is an output channel like standard
// error itself, so it is shared by everything in the process.
Log::Sink& CurrentSink() {
  // Built on first use, so logging also works while other static objects are still being
  // initialised.
  static Log::Sink sink = WriteToStderr;
  return sink;
}

LogLevel& MinimumLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  if (static_cast<int>(level) < static_cast<int>(MinimumLevel())) return;
  // An empty sink is allowed and drops the line.
  if (CurrentSink()) CurrentSink()(level, text);
}

Log::Sink Log::SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

void Log::SetMinimumLevel(LogLevel level) { MinimumLevel() = level; }

LogCapture::LogCapture() {
  // The sink holds this object's address, so a capture must stay where it is. The text is copied
  // because the view may not outlive the call.
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

// Nested captures must end in reverse order, as local objects do; otherwise an outer sink would be
// restored out of turn.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsPrefix(std::string_view prefix) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return std::string_view(l.text).starts_with(prefix); });
}

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine
