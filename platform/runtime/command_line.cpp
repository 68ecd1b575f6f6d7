/*
 * Turns argv into RunOptions plus a table of values for the switches the game adds.
 * ParseCommandLine reads the list that Register fills, so a switch must be registered before the
 * parse to be recognised. Many built-in options write straight into the options struct; window
 * size, seed and quality go through locals because they need a further step. The table behind
 * CommandLine::Value is replaced only once all checks have passed, so a parse that ends in Exit
 * leaves it as it was.
 */
#include "platform/runtime/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <map>

#include "platform/runtime/version.h"

namespace vtr {
namespace {

std::map<std::string, std::string, std::less<>>& ExtraValues() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

// Switches are registered by static objects in other source files, whose construction order is not
// fixed. A local static is built on the first call, so the list exists whichever comes first.
std::vector<ExtraOption>& RegisteredOptions() {
    static std::vector<ExtraOption> options;
    return options;
}

// Both numbers must fill their side of the 'x' exactly. "960x640" gives 960 and 640; "960x640px"
// fails because p2 stops before end, and "x640" because there are no digits to read. The outputs
// may already be changed when this returns false.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [p1, e1] = std::from_chars(begin, begin + x, width);
    auto [p2, e2] = std::from_chars(begin + x + 1, end, height);
    return e1 == std::errc() && e2 == std::errc() && p1 == begin + x && p2 == end && width >= 64 &&
           height >= 64 && width <= 16384 && height <= 16384;
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, RunOptions& options) {
    const std::vector<ExtraOption>& extras = CommandLine::Registered();
    CLI::App app{"Vantor Racing: an arcade car-racing game", "vantor"};
    app.set_version_flag("--version", std::string("vantor ") + kVersion);

    std::string windowSize;
    uint64_t seed = 0;
    int quality = 0;

    app.add_flag("--headless", options.headlessForced, "Run with no window and no audio, as fast as the CPU allows");
    app.add_option("--scene", options.scene, "Scene to start: build-list index, name or file path");
    auto* seedOption = app.add_option("--seed", seed, "Seed of the engine-wide random generator");
    auto* framesOption =
        app.add_option("--frames", options.frames, "Simulated frames to run, then quit")->check(CLI::PositiveNumber);
    auto* secondsOption = app.add_option("--seconds", options.seconds, "Simulated seconds to run, then quit")
                              ->check(CLI::PositiveNumber);
    // Giving both limits is a parse error, so at most one of them comes from the command line.
    framesOption->excludes(secondsOption);
    // Each --set takes a single value and may be repeated; otherwise one --set would also swallow
    // the plain arguments after it.
    app.add_option("--set", options.fieldOverrides, "Set a scene field for this run: OBJECT/Component.Field=VALUE")
        ->allow_extra_args(false);
    app.add_option("--resources", options.resourcesDir, "Resource folder")->check(CLI::ExistingDirectory);
    app.add_option("--settings-dir", options.settingsDir, "Folder of the settings file");
    app.add_option("--log-file", options.logFile, "Write the log to FILE instead of the state folder");
    app.add_option("--window", windowSize, "Window size WxH (default 960x640)");
    app.add_flag("--fullscreen", options.fullscreen, "Start full screen");
    // The leading '!' negates the flag: giving --no-vsync stores false in options.vsync.
    app.add_flag("!--no-vsync", options.vsync, "Do not wait for the display's refresh");
    auto* qualityOption = app.add_option("--quality", quality, "Quality level index (0 Good, 1 Beautiful)")
                              ->check(CLI::NonNegativeNumber);
    app.add_flag("--mobile", options.mobile, "Behave as the phone build (phone car templates)");
    app.add_option("--screenshot", options.screenshotFile, "Write frame N to FILE.png and quit");
    app.add_option("--screenshot-frame", options.screenshotFrame, "Frame of the screenshot (default 1)")
        ->check(CLI::PositiveNumber);
    app.add_option("--input-script", options.inputScript, "Feed timed input events from a JSON file")
        ->check(CLI::ExistingFile);
    app.add_flag("--debug-overlay", options.debugOverlay, "Draw colliders, paths and gizmos");
    app.add_option("--frame-time", options.frameTime,
                   "Seconds each headless or scripted frame advances (default 1/60)")
        ->check(CLI::Range(0.0001f, 1.0f));

    std::vector<std::pair<const ExtraOption*, CLI::Option*>> extraOptions;
    // Sized once and never grown, because CLI11 keeps a reference to each extraValues[i] until the
    // parse; a reallocation would leave those references dangling.
    std::vector<std::string> extraValues(extras.size());
    std::vector<bool> extraFlags(extras.size(), false);
    for (size_t i = 0; i < extras.size(); ++i) {
        const ExtraOption& extra = extras[i];
        CLI::Option* option = nullptr;
        if (extra.valueName.empty()) {
            // A vector<bool> element cannot be bound as a bool&, so the flag is recorded through a
            // callback.
            option = app.add_flag(extra.flag, [&extraFlags, i](int64_t) { extraFlags[i] = true; }, extra.help);
        } else {
            option = app.add_option(extra.flag, extraValues[i], extra.help)->type_name(extra.valueName);
        }
        extraOptions.emplace_back(&extra, option);
    }

    try {
        // CallForHelp and CallForVersion derive from ParseError, so their handlers must come
        // first; otherwise --help would be reported as an error with exit code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return {ParseResult::Kind::Exit, app.exit(e)};
    } catch (const CLI::CallForVersion& e) {
        return {ParseResult::Kind::Exit, app.exit(e)};
    } catch (const CLI::ParseError& e) {
        std::cerr << "vantor: " << e.what() << "\nRun 'vantor --help' for the options.\n";
        return {ParseResult::Kind::Exit, 2};
    }

    if (!windowSize.empty() && !ParseWindowSize(windowSize, options.windowWidth, options.windowHeight)) {
        std::cerr << "vantor: --window takes WIDTHxHEIGHT with each from 64 to 16384, e.g. 960x640\n";
        return {ParseResult::Kind::Exit, 2};
    }
    for (const std::string& assignment : options.fieldOverrides) {
        // Looks only for the presence of '=' and '/'; whether the object and field exist is not
        // checked here.
        if (assignment.find('=') == std::string::npos || assignment.find('/') == std::string::npos) {
            std::cerr << "vantor: --set takes OBJECT/Component.Field=VALUE, got \"" << assignment << "\"\n";
            return {ParseResult::Kind::Exit, 2};
        }
    }
    // An option tests true only if it was given, so an explicit --seed 0 is set while a missing
    // one leaves the optional empty.
    if (*seedOption) options.seed = seed;
    if (*qualityOption) options.quality = quality;

    auto& values = ExtraValues();
    // Cleared so that a switch from an earlier parse does not linger.
    values.clear();
    for (size_t i = 0; i < extras.size(); ++i) {
        if (extraOptions[i].second->count() == 0) continue;
        // The key is the flag exactly as registered, so Value must be asked with the same text. A
        // plain flag stores "", which keeps it distinct from the nullopt of an absent switch.
        values[extras[i].flag] = extras[i].valueName.empty() ? std::string() : extraValues[i];
    }
    return {ParseResult::Kind::Run, 0};
}

namespace CommandLine {
void Register(ExtraOption option) { RegisteredOptions().push_back(std::move(option)); }

const std::vector<ExtraOption>& Registered() { return RegisteredOptions(); }

std::optional<std::string> Value(std::string_view flag) {
    const auto& values = ExtraValues();
    const auto it = values.find(flag);
    if (it == values.end()) return std::nullopt;
    return it->second;
}
}  // namespace CommandLine

}  // namespace vtr
