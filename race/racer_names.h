#pragma once
// The computer drivers' names: the text resource "ai_names", one JSON object whose field "ainames"
// is an array of objects with a string field "ainame" each; comment lines starting with "//" may
// stand anywhere.

#include <string>
#include <vector>

namespace vtr {

// "AI Player 1" .. "AI Player 8".
const std::vector<std::string>& DefaultRacerNames();

// The names of the file in file order; an empty list for a file without "ainames"; the default
// names for an empty file, and, with one log line, for a missing or broken file.
std::vector<std::string> GetRacerNames();

}  // namespace vtr
