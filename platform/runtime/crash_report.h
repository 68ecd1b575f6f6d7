#pragma once
// What a crash leaves behind. On a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS) the
// handler writes the signal and a backtrace into <state>/last-crash.txt and appends the same text to
// the run's log; the next start names that file in one line.
//
// The handler first writes what it can without allocating (the signal, the raw frame addresses),
// then symbolises the frames (function, file and line from the debug information), which does
// allocate: a second fault while doing so still leaves the first part in the file and the log.

#include <filesystem>

namespace vtr::CrashReport {

inline constexpr const char* kFileName = "last-crash.txt";

// The report file of STATE_DIR.
std::filesystem::path FileIn(const std::filesystem::path& stateDir);

// Installs the handlers. The report goes to FileIn(STATE_DIR); LOG_FILE (may be empty) also gets
// it. Calling it again replaces both paths.
void Install(const std::filesystem::path& stateDir, const std::filesystem::path& logFile);

// When the run before crashed and no start has said so yet: logs one warning naming the report
// file. Returns whether it did.
bool AnnouncePrevious(const std::filesystem::path& stateDir);

}  // namespace vtr::CrashReport
