#pragma once
// The log of one run: a file per run in the state folder (the last few are kept), opened before
// anything else logs, whose first lines name the version, the build, the libraries and every path
// in use.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vtr {

// Opens FILE, or a new file in <state>/logs when FILE is empty, keeping the newest KEEP run logs
// there. Returns the path opened, or an empty path (with a warning on stderr) when none could be.
std::filesystem::path OpenRunLog(const std::string& file, int keep = 10);

// Logs "name: value" lines under a heading, e.g. the paths and library versions.
void LogFacts(const std::string& heading, const std::vector<std::pair<std::string, std::string>>& facts);

}  // namespace vtr
