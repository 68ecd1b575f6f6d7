#pragma once
// Runs the game: parses the command line, sets up the paths, the log and the stores, builds the
// engine with the windowed or headless backends, loads the first scene and runs the loop.

namespace vtr {

// Returns the process exit code: 0 after a normal quit, 1 when the first scene cannot load, 2
// after bad arguments, or the code a component passed to Application::Quit.
int RunApplication(int argc, char** argv);

}  // namespace vtr
