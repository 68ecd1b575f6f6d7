#pragma once
// The `vantor` command line. Values given here override settings for this run only and are never
// written back. Game code reads its own switches (registered by the app before parsing) through
// CommandLine::Value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vtr {

struct RunOptions {
    bool headless = false;
    bool headlessForced = false;  // --headless given (otherwise chosen when there is no display)
    std::string scene;            // index, name or path; empty = the default scene
    std::optional<uint64_t> seed;
    int64_t frames = 0;    // simulated frames to run; 0 = no limit
    double seconds = 0.0;  // simulated seconds to run; 0 = no limit
    std::vector<std::string> fieldOverrides;  // --set OBJECT/Component.Field=VALUE
    std::string resourcesDir;
    std::string settingsDir;
    std::string logFile;
    int windowWidth = 960;
    int windowHeight = 640;
    bool fullscreen = false;
    bool vsync = true;
    std::optional<int> quality;
    bool mobile = false;
    std::string screenshotFile;
    int64_t screenshotFrame = 1;
    std::string inputScript;
    bool debugOverlay = false;
    float frameTime = 1.0f / 60.0f;  // headless seconds per frame
};

// A switch of the game's own, e.g. {"--results-json", "FILE", "write the race results as JSON"}.
struct ExtraOption {
    std::string flag;
    // Empty for a flag without a value; words split by '|' ("tilt|wheel") are the only values allowed.
    std::string valueName;
    std::string help;
};

struct ParseResult {
    enum class Kind { Run, Exit } kind = Kind::Run;
    int exitCode = 0;  // for Exit: 0 after --help or --version, 2 after bad arguments
};

// Parses ARGV into OPTIONS, with every switch registered by the game; prints help, the version or
// an error message itself.
ParseResult ParseCommandLine(int argc, const char* const* argv, RunOptions& options);

namespace CommandLine {
// Registers a switch of the game's own; game code does it at static initialisation:
//   VTR_COMMAND_LINE_OPTION(resultsJson, "--results-json", "FILE", "Write the race results as JSON");
void Register(ExtraOption option);
const std::vector<ExtraOption>& Registered();
// The value of a game switch from the last parse (e.g. "--results-json"), or nullopt when absent;
// a flag without a value reads as "".
std::optional<std::string> Value(std::string_view flag);
}  // namespace CommandLine

namespace detail {
struct CommandLineRegistration {
    explicit CommandLineRegistration(ExtraOption option) { CommandLine::Register(std::move(option)); }
};
}  // namespace detail

}  // namespace vtr

#define VTR_COMMAND_LINE_OPTION(Id, Flag, ValueName, Help) \
    static const ::vtr::detail::CommandLineRegistration vtrCommandLine_##Id { ::vtr::ExtraOption{Flag, ValueName, Help} }
