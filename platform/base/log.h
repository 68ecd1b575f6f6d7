#pragma once
// The engine log. Every call takes finished text, never a format string, because texts built
// from data (the player's name, file contents) reach it. Texts go out exactly as given, "\r\n"
// included: tests compare them byte for byte.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/debug.h"  // Debug::Break goes with logging a set-up fault

namespace vtr {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

namespace Log {

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Extra receivers of every line (stderr and the run's log file are set up by the runtime).
using Sink = std::function<void(LogLevel, std::string_view)>;
int AddSink(Sink sink);
void RemoveSink(int id);

// Where lines go besides the sinks. Off by default; the runtime turns stderr on.
void SetStderrEnabled(bool enabled);
// Opens FILE for appending every later line; closes the previous one. Returns false on failure.
bool OpenFile(const std::string& path);
void CloseFile();

// Captures every line written while it lives; for tests.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    // Number of captured lines at LEVEL whose text equals TEXT exactly.
    int Count(LogLevel level, std::string_view text) const;
    // Number of captured lines at LEVEL whose text contains PART.
    int CountContaining(LogLevel level, std::string_view part) const;
    int CountAt(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int sinkId_ = -1;
};

}  // namespace Log
}  // namespace vtr
