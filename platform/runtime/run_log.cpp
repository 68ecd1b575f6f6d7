/*
 * Opens the log file for a run and writes blocks of facts to the log. With no file given,
 * OpenRunLog makes the log folder, prunes old logs and only then opens a newly named file; an
 * explicit path skips all three steps. A failure is reported on stderr and returned as an empty
 * path, so the caller can go on without a file.
 */
#include "platform/runtime/run_log.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <system_error>

#include "platform/base/log.h"
#include "platform/io/paths.h"

namespace vtr {
namespace fs = std::filesystem;

namespace {

std::string RunLogName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The process id keeps two runs started in the same second from sharing a file.
    return std::string("vantor-") + stamp + "-" + std::to_string(getpid()) + ".log";
}

// Removes the oldest run logs so that KEEP − 1 remain before a new one is added.
void PruneRunLogs(const fs::path& folder, int keep) {
    std::error_code error;
    std::vector<fs::path> logs;
    // A folder that cannot be opened gives an empty loop, so nothing is pruned and the run goes
    // on.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && name.starts_with("vantor-") && name.ends_with(".log")) {
            logs.push_back(entry.path());
        }
    }
    // The names start with the time stamp, so name order is age order.
    std::sort(logs.begin(), logs.end());
    // With KEEP 10 and 12 logs, allowed is 9 and indexes 0 to 2 are removed; KEEP 1 or less
    // removes them all. The loop adds to i because size − allowed would wrap round when there are
    // fewer logs than allowed.
    const size_t allowed = static_cast<size_t>(std::max(keep - 1, 0));
    for (size_t i = 0; i + allowed < logs.size(); ++i) fs::remove(logs[i], error);
}

}  // namespace

fs::path OpenRunLog(const std::string& file, int keep) {
    fs::path path = file;
    if (path.empty()) {
        const fs::path folder = Paths::StateDir() / "logs";
        if (!Paths::CreateDirectories(folder)) {
            std::cerr << "vantor: cannot create the log folder " << folder << "; logging to stderr only\n";
            return {};
        }
        PruneRunLogs(folder, keep);
        path = folder / RunLogName();
    }
    if (!Log::OpenFile(path.string())) {
        std::cerr << "vantor: cannot open the log file " << path << "; logging to stderr only\n";
        return {};
    }
    return path;
}

void LogFacts(const std::string& heading, const std::vector<std::pair<std::string, std::string>>& facts) {
    std::string text = heading;
    for (const auto& [name, value] : facts) text += "\n  " + name + ": " + value;
    Log::Info(text);
}

}  // namespace vtr
