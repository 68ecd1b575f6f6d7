#include "platform/base/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace vtr::Log {
namespace {

struct SinkEntry {
    int id;
    Sink sink;
};

// One lock for the whole write keeps lines whole and in order; recursive so that a sink which logs
// (a test helper, say) does not deadlock.
struct LogState {
    std::recursive_mutex mutex;
    std::vector<SinkEntry> sinks;
    int nextSinkId = 1;
    bool stderrEnabled = false;
    std::FILE* file = nullptr;
    std::string filePath;  // of FILE, for the one line that says it cannot be written
};

// Created on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

std::string_view Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info: ";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

// False when the line did not reach OUT (a full disk).
bool WriteLine(std::FILE* out, LogLevel level, std::string_view text) {
    const std::string_view prefix = Prefix(level);
    std::fwrite(prefix.data(), 1, prefix.size(), out);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

}  // namespace

void Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.stderrEnabled) WriteLine(stderr, level, text);
    if (state.file && !WriteLine(state.file, level, text)) {
        // Said once, on stderr (the log itself is what failed); the run goes on without the file.
        const int error = errno;
        std::fprintf(
            stderr,
            "vantor: the log file %s cannot be written (%s); the rest of this run logs to stderr only\n",
            state.filePath.c_str(), std::strerror(error));
        std::fclose(state.file);
        state.file = nullptr;
    }
    // A sink may add or remove sinks; walk a copy.
    const std::vector<SinkEntry> sinks = state.sinks;
    for (const SinkEntry& entry : sinks) entry.sink(level, text);
}

void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

int AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Ids only count up, so a removed sink's id is not handed to a later one.
    const int id = state.nextSinkId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}

void RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [id](const SinkEntry& entry) { return entry.id == id; });
}

void SetStderrEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrEnabled = enabled;
}

bool OpenFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) std::fclose(state.file);
    state.file = std::fopen(path.c_str(), "ae");
    state.filePath = path;
    return state.file != nullptr;
}

void CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) std::fclose(state.file);
    state.file = nullptr;
}

// The sink holds this object's address, so the object must stay in place until the destructor
// removes it. entries_ is declared before sinkId_ and so exists before the first line can arrive.
Capture::Capture()
    : sinkId_(AddSink([this](LogLevel level, std::string_view text) {
          entries_.push_back({level, std::string(text)});
      })) {}

Capture::~Capture() {
    RemoveSink(sinkId_);
}

int Capture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& entry) {
        return entry.level == level && entry.text == text;
    }));
}

int Capture::CountContaining(LogLevel level, std::string_view part) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& entry) {
        return entry.level == level && entry.text.find(part) != std::string::npos;
    }));
}

int Capture::CountAt(LogLevel level) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& entry) { return entry.level == level; }));
}

}  // namespace vtr::Log
