#pragma once
// The engine's modules for a run: the windowed backends (SDL window, OpenGL, ImGui, OpenAL) or the
// headless ones (no window, recording GUI, recording silent audio, scripted or no input).

#include <string>
#include <utility>
#include <vector>

namespace vtr {

class Engine;
struct RunOptions;

// Adds every module in loop order; 0, or the exit code (with one error line): 2 for a bad switch
// (an input script that cannot be read, a quality level the project lacks, a screenshot with no
// window), 1 when a required backend cannot start.
int AddBackends(Engine& engine, const RunOptions& options);

// "name: version" of every library the game runs on, for the first lines of the log.
std::vector<std::pair<std::string, std::string>> LibraryVersions();

}  // namespace vtr
