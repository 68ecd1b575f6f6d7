/*
 * Parses the arguments into RunOptions and keeps the game's own switches in two function-local
 * statics, one for the registered definitions and one for the values given. Register fills the
 * first before parsing; ParseCommandLine offers those switches to CLI11 beside the built-in ones
 * and stores the ones given, which Value then looks up by flag. Numeric switches arrive as text
 * and go through strict parsers, so a bad one ends in one error line and exit code 2. Screen
 * switches are also passed to Settings as overrides.
 */
#include "platform/runtime/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <map>
#include <type_traits>

#include "platform/io/player_settings.h"
#include "platform/io/settings.h"
#include "platform/runtime/version.h"

namespace vtr {
namespace {

// The transparent comparator std::less<> lets Value search with a string_view without building a
// string first.
std::map<std::string, std::string, std::less<>>& ExtraValues() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

// Built on first use: registrations run during static initialisation of several source files,
// whose order is not fixed, and a plain global might not be constructed yet.
std::vector<ExtraOption>& RegisteredOptions() {
    static std::vector<ExtraOption> options;
    return options;
}

// Both numbers must fill their side of the first 'x' exactly. For "960x640" the first parse must
// stop at index 3 and the second at 7, the end; "960x640x2" also stops at 7, but the end is 9, so
// it is refused. WIDTH and HEIGHT may already be changed when this returns false.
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

// Whole TEXT as a whole number (no sign for unsigned targets, no blanks, no fraction).
template <class Int>
bool ParseWhole(const std::string& text, Int& value) {
    // from_chars skips no blanks and takes no '+', and the end check refuses leftovers. VALUE can
    // change even on failure: "12.5" stores 12 and then fails at the point, so callers must go by
    // the result.
    if (text.empty() || (std::is_unsigned_v<Int> && text[0] == '-')) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

// Whole TEXT as a finite number: NaN and the infinities never pass, so no limit or range check
// downstream meets one.
bool ParseFinite(const std::string& text, double& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars reads words such as "inf" and "nan" as valid numbers, hence the extra isfinite
    // test.
    return error == std::errc() && ptr == end && std::isfinite(value);
}

// One line naming the option, what it allows and what it got.
ParseResult Refuse(const std::string& flag, const std::string& allowed, const std::string& got) {
    // Returns the exit result along with printing, so that a caller can refuse in a single return
    // statement.
    std::cerr << "vantor: " << flag << " must be " << allowed << ", got \"" << got << "\"\n";
    return {ParseResult::Kind::Exit, 2};
}

// A value name made of words split by '|' ("tilt|wheel") lists the only values the switch takes.
std::vector<std::string> Choices(const std::string& valueName) {
    std::vector<std::string> choices;
    // Without a bar the name is only a label for the help, as in "FILE"; the empty list tells the
    // caller to accept any value.
    if (valueName.find('|') == std::string::npos) return choices;
    size_t begin = 0;
    for (;;) {
        const size_t bar = valueName.find('|', begin);
        // For "tilt|wheel" the first bar is at 4, giving "tilt", and the next word begins at 5. No
        // further bar is found then, so the length is huge and substr cuts it to the rest,
        // "wheel".
        choices.push_back(valueName.substr(begin, bar - begin));
        if (bar == std::string::npos) return choices;
        begin = bar + 1;
    }
}

std::string ChoiceText(const std::vector<std::string>& choices) {
    std::string text;
    for (size_t i = 0; i < choices.size(); ++i) {
        // The last choice is joined with "or", the earlier ones with commas: "a", "b" or "c".
        if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
        text += "\"" + choices[i] + "\"";
    }
    return text;
}

// Printed as it stands below the option list. Nothing ties it to the code, so a changed exit code,
// folder or default must be edited here too.
constexpr const char* kHelpFooter = R"(
Exit codes:
  0  the run ended normally (a headless race after its results)
  1  the first scene could not be loaded, a window could not be opened, or the results file
     could not be written
  2  bad arguments (the message names the option and what it allows)

Files and folders:
  $XDG_CONFIG_HOME/vantor/settings.json  settings (default ~/.config; --settings-dir moves it)
  $XDG_DATA_HOME/vantor/                 leaderboard, F12 screenshots and the car templates saved
                                         from the inspector, templates/ (default ~/.local/share)
  $XDG_STATE_HOME/vantor/logs/           the logs of the last 10 runs (default ~/.local/state)
  $XDG_STATE_HOME/vantor/last-crash.txt  the report of the last crash, named by the next start
  resources/                             project settings, scenes, car templates (--resources);
                                         installed: PREFIX/share/vantor/resources

Environment:
  DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER  a display; without one the game runs headless
  XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME  the folders above

Examples:
  vantor --headless --scene Demo-Sprint --seed 7 --results-json results.json
  vantor --scene Demo-Circuit --set _RaceManager/Race_Manager.RaceType=LapKnockout
)";

}  // namespace

// CLI11 first fills the options and the text variables; the numbers, the combinations of switches
// and the game's own switches are checked after that. On an Exit result OPTIONS may be partly
// filled and some Settings overrides already set, so the caller should not start a run from them.
ParseResult ParseCommandLine(int argc, const char* const* argv, RunOptions& options) {
    // Pointers to these elements are kept until the end of the function, so nothing may register a
    // switch meanwhile: growing the vector could move them.
    const std::vector<ExtraOption>& extras = CommandLine::Registered();
    CLI::App app{"Vantor Racing: an arcade car-racing game", "vantor"};
    app.set_version_flag("--version", std::string("vantor ") + kVersion);
    app.footer(kHelpFooter);
    app.get_formatter()->column_width(34);

    // Numbers arrive as text and are checked below, so that every refusal says in words what the
    // option takes.
    std::string windowSize, seedText, framesText, secondsText, qualityText, screenshotFrameText,
        frameTimeText;
    bool noVsync = false;

    app.add_flag("--headless", options.headlessForced,
                 "Run with no window and no audio, as fast as the CPU allows");
    app.add_option("--scene", options.scene, "Scene to start: build-list index, name or file path")
        ->type_name("INDEX|NAME|PATH");
    auto* seedOption =
        app.add_option("--seed", seedText, "Seed of the engine-wide random generator (0 to 2^64-1)")
            ->type_name("N");
    auto* framesOption =
        app.add_option("--frames", framesText, "Simulated frames to run, then quit; not with --seconds")
            ->type_name("N");
    auto* secondsOption =
        app.add_option("--seconds", secondsText, "Simulated seconds to run, then quit; not with --frames")
            ->type_name("S");
    // Each --set takes exactly one value and repeats are gathered in order. Without these limits a
    // list option could also swallow the arguments that follow it.
    app.add_option("--set", options.fieldOverrides, "Set a scene field for this run; repeat for more fields")
        ->type_name("OBJECT/Component.Field=VALUE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
    // The validator is copied before its description is emptied, as the original is a shared
    // constant; the help then shows only DIR.
    app.add_option("--resources", options.resourcesDir, "Resource folder")
        ->type_name("DIR")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
    app.add_option("--settings-dir", options.settingsDir, "Folder of the settings file")->type_name("DIR");
    app.add_option("--log-file", options.logFile, "Write the log to FILE instead of the state folder")
        ->type_name("FILE");
    app.add_option("--window", windowSize, "Window size (default 960x640)")->type_name("WxH");
    app.add_flag("--fullscreen", options.fullscreen, "Start full screen");
    app.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
    auto* qualityOption =
        app.add_option("--quality", qualityText, "Quality level index (0 Good, 1 Beautiful)")->type_name("N");
    app.add_flag("--mobile", options.mobile, "Behave as the phone build (phone car templates)");
    app.add_option("--screenshot", options.screenshotFile,
                   "Write frame N to FILE.png and quit (windowed only)")
        ->type_name("FILE.png");
    auto* screenshotFrameOption =
        app.add_option("--screenshot-frame", screenshotFrameText, "Frame of the screenshot (default 1)")
            ->type_name("N");
    app.add_option("--input-script", options.inputScript, "Feed timed input events from a JSON file")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    app.add_flag("--debug-overlay", options.debugOverlay, "Draw colliders, paths and gizmos");
    auto* frameTimeOption = app.add_option("--frame-time", frameTimeText,
                                           "Seconds each headless or scripted frame advances (default 1/60)")
                                ->type_name("S");

    std::vector<std::pair<const ExtraOption*, CLI::Option*>> extraOptions;
    // Sized in full before the loop because CLI11 keeps a reference to each string; growing the
    // vector later would leave those references dangling.
    std::vector<std::string> extraValues(extras.size());
    std::vector<bool> extraFlags(extras.size(), false);
    for (size_t i = 0; i < extras.size(); ++i) {
        const ExtraOption& extra = extras[i];
        CLI::Option* option = nullptr;
        if (extra.valueName.empty()) {
            option = app.add_flag(
                extra.flag, [&extraFlags, i](int64_t) { extraFlags[i] = true; }, extra.help);
        } else {
            option = app.add_option(extra.flag, extraValues[i], extra.help)->type_name(extra.valueName);
        }
        // One entry per registered switch, in the same order, so index i means the same switch in
        // extras, extraValues and extraOptions.
        extraOptions.emplace_back(&extra, option);
    }

    // Help and version requests derive from CLI::ParseError too, so their handlers must come
    // first; otherwise --help would end as a bad argument with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return {ParseResult::Kind::Exit, app.exit(e)};
    } catch (const CLI::CallForVersion& e) {
        return {ParseResult::Kind::Exit, app.exit(e)};
    } catch (const CLI::ParseError& e) {
        std::cerr << "vantor: " << e.what() << " (see vantor --help)\n";
        return {ParseResult::Kind::Exit, 2};
    }

    if (*framesOption && *secondsOption) {
        std::cerr << "vantor: --frames excludes --seconds: give one time limit\n";
        return {ParseResult::Kind::Exit, 2};
    }
    // The option object tests true when the switch was given, whatever its value. So an explicit
    // "--frames 0" is refused, although 0 in RunOptions stands for no limit.
    if (*framesOption && (!ParseWhole(framesText, options.frames) || options.frames <= 0))
        return Refuse("--frames", "a whole number greater than 0", framesText);
    if (*secondsOption && (!ParseFinite(secondsText, options.seconds) || options.seconds <= 0.0))
        return Refuse("--seconds", "a number greater than 0", secondsText);
    // Parsed into a local first, so options.seed stays empty unless a valid seed was given; 0 is a
    // valid seed and differs from none.
    if (*seedOption) {
        uint64_t seed = 0;
        if (!ParseWhole(seedText, seed))
            return Refuse("--seed", "a whole number from 0 to 18446744073709551615", seedText);
        options.seed = seed;
    }
    if (*qualityOption) {
        int quality = 0;
        // The project's level count is checked once its settings are read.
        if (!ParseWhole(qualityText, quality) || quality < 0)
            return Refuse("--quality", "a quality level index (0 Good, 1 Beautiful)", qualityText);
        options.quality = quality;
    }
    if (*screenshotFrameOption &&
        (!ParseWhole(screenshotFrameText, options.screenshotFrame) || options.screenshotFrame <= 0))
        return Refuse("--screenshot-frame", "a whole number greater than 0", screenshotFrameText);
    if (*frameTimeOption) {
        double frameTime = 0.0;
        // The range is checked as a double, before narrowing to float. The default of 1/60, about
        // 0.0167, lies well inside it.
        if (!ParseFinite(frameTimeText, frameTime) || frameTime < 0.0001 || frameTime > 1.0)
            return Refuse("--frame-time", "a number of seconds from 0.0001 to 1", frameTimeText);
        options.frameTime = static_cast<float>(frameTime);
    }
    options.vsync = !noVsync;
    if (!windowSize.empty() && !ParseWindowSize(windowSize, options.windowWidth, options.windowHeight)) {
        std::cerr << "vantor: --window takes WIDTHxHEIGHT with each from 64 to 16384, e.g. 960x640\n";
        return {ParseResult::Kind::Exit, 2};
    }
    // The screen switches win over the player's stored screen settings for this run only.
    if (!windowSize.empty()) {
        // Overrides are stored as text: "--window 1280x720" sets "1280" and "720".
        Settings::SetOverride(PlayerSettingKeys::ScreenWidth, std::to_string(options.windowWidth));
        Settings::SetOverride(PlayerSettingKeys::ScreenHeight, std::to_string(options.windowHeight));
    }
    // Only a given switch overrides. Without --fullscreen or --no-vsync no override is set here,
    // so a stored setting is left to apply.
    if (options.fullscreen) Settings::SetOverride(PlayerSettingKeys::Fullscreen, "1");
    if (noVsync) Settings::SetOverride(PlayerSettingKeys::Vsync, "0");
    for (const std::string& assignment : options.fieldOverrides) {
        // Checks the shape only: both signs must occur somewhere in the text. Whether the object
        // and field exist cannot be told before a scene is loaded.
        if (assignment.find('=') == std::string::npos || assignment.find('/') == std::string::npos) {
            std::cerr << "vantor: --set takes OBJECT/Component.Field=VALUE, got \"" << assignment << "\"\n";
            return {ParseResult::Kind::Exit, 2};
        }
    }
    // Covers only an explicit --headless. A run that turns out to have no display is caught in
    // AddBackends, once the renderer knows.
    if (options.headlessForced && !options.screenshotFile.empty()) {
        std::cerr << "vantor: --screenshot needs a window and cannot go with --headless\n";
        return {ParseResult::Kind::Exit, 2};
    }

    auto& values = ExtraValues();
    // Drops the values of an earlier parse, so a switch left out this time does not seem given.
    values.clear();
    for (size_t i = 0; i < extras.size(); ++i) {
        // A switch that was not given gets no entry, which is how Value tells it from a flag
        // without a value, stored as an empty string.
        if (extraOptions[i].second->count() == 0) continue;
        const ExtraOption& extra = *extraOptions[i].first;
        const std::vector<std::string> choices = Choices(extra.valueName);
        // The match is exact, including case: for "tilt|wheel" the value "Tilt" is refused.
        if (!choices.empty() && std::find(choices.begin(), choices.end(), extraValues[i]) == choices.end())
            return Refuse(extra.flag, ChoiceText(choices), extraValues[i]);
        values[extra.flag] = extra.valueName.empty() ? std::string() : extraValues[i];
    }
    return {ParseResult::Kind::Run, 0};
}

namespace CommandLine {
void Register(ExtraOption option) {
    // Duplicates are not checked here; each registration becomes an option of its own in the next
    // parse.
    RegisteredOptions().push_back(std::move(option));
}

const std::vector<ExtraOption>& Registered() {
    return RegisteredOptions();
}

// Returns a copy, so the result outlives a later parse. Before the first parse the map is empty
// and each flag reads as absent.
std::optional<std::string> Value(std::string_view flag) {
    const auto& values = ExtraValues();
    const auto it = values.find(flag);
    if (it == values.end()) return std::nullopt;
    return it->second;
}
}  // namespace CommandLine

}  // namespace vtr
