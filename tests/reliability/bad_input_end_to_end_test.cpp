// Bad input end to end: the `vantor` executable runs a headless race on a copy of the shipped
// resources in which one file is missing, empty, cut short, of the wrong kind, a folder, or
// without read permission. Each run must end with the expected exit code (0 where the game has
// defaults for the file, 1 where the race cannot load without it), never with a crash or a
// sanitizer report, and say what is wrong in exactly one message that names the file, however many
// cars or scene fields use it. The player's settings file gets the same treatment, and whatever it
// held is still on disk afterwards.
//
// The copy is cheap: every entry of the resources is a symbolic link to the original, except the
// folders on the way to the damaged file and the damaged file itself.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace vtr {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(VANTOR_SOURCE_DIR) / "resources";

enum class Damage { Missing, Empty, Truncated, WrongType, Folder, NoPermission };

const char* DamageName(Damage damage) {
    switch (damage) {
        case Damage::Missing:
            return "Missing";
        case Damage::Empty:
            return "Empty";
        case Damage::Truncated:
            return "Truncated";
        case Damage::WrongType:
            return "WrongType";
        case Damage::Folder:
            return "Folder";
        case Damage::NoPermission:
            return "NoPermission";
    }
    return "?";
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A valid file of another kind than ORIGINAL: an array for an object, an object for anything else
// (an image included). Comment lines ("//...") before the JSON do not count.
std::string OtherKind(const std::string& original) {
    size_t first = original.find_first_not_of(" \t\r\n");
    while (first != std::string::npos && original.compare(first, 2, "//") == 0) {
        first = original.find_first_not_of(" \t\r\n", original.find('\n', first));
    }
    const bool object = first != std::string::npos && original[first] == '{';
    return object ? "[1, 2, 3]\n" : "{\"a\": 1}\n";
}

// Puts DAMAGE at PATH, a copy of ORIGINAL's contents.
void Apply(Damage damage, const fs::path& path, const std::string& original) {
    switch (damage) {
        case Damage::Missing:
            break;
        case Damage::Empty:
            WriteText(path, "");
            break;
        case Damage::Truncated:
            WriteText(path, original.substr(0, original.size() / 2));
            break;
        case Damage::WrongType:
            WriteText(path, OtherKind(original));
            break;
        case Damage::Folder:
            fs::create_directory(path);
            break;
        case Damage::NoPermission:
            WriteText(path, original);
            fs::permissions(path, fs::perms::none);
            break;
    }
}

// DESTINATION mirrors SOURCE through symbolic links, except along RELATIVE (a file below SOURCE),
// whose folders are real and whose file is left out.
void MirrorExcept(const fs::path& source, const fs::path& destination, const fs::path& relative) {
    fs::create_directories(destination);
    const std::string first = relative.begin()->string();
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        const std::string name = entry.path().filename().string();
        if (name != first) {
            fs::create_symlink(entry.path(), destination / name);
        } else if (std::next(relative.begin()) != relative.end()) {
            MirrorExcept(entry.path(), destination / name, relative.lexically_relative(first));
        }
    }
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vantor-bad-input-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        // A file without permissions still goes: its folder is ours.
        fs::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

struct GameRun {
    int exitCode = -1;
    int signal = 0;
    std::string output;  // stdout and stderr
};

// Runs the game headless for a few frames of the Demo-Circuit race (resources/scenes/demo_circuit.json)
// with computer cars only, with its settings, data and state folders below HOME.
GameRun RunGame(const fs::path& home, const fs::path& resources) {
    const fs::path outputFile = home / "output.txt";
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        const int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        const std::string resourcesArgument = resources.string();
        const char* argv[] = {VANTOR_EXECUTABLE,
                              "--headless",
                              "--resources",
                              resourcesArgument.c_str(),
                              "--scene",
                              "Demo-Circuit",
                              "--frames",
                              "20",
                              "--seed",
                              "3",
                              "--set",
                              "_RaceManager/Race_Manager.HumanRacerPrefab=null",
                              nullptr};
        execv(VANTOR_EXECUTABLE, const_cast<char* const*>(argv));
        _exit(127);
    }
    GameRun run;
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.output = ReadText(outputFile);
    return run;
}

// The log's entries: each starts with "info: ", "warning: " or "error: " at the start of a line,
// and runs on over the lines that follow until the next.
std::vector<std::string> LogEntries(const std::string& output) {
    std::vector<std::string> entries;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        const bool opens =
            line.starts_with("info: ") || line.starts_with("warning: ") || line.starts_with("error: ");
        if (opens || entries.empty()) {
            entries.push_back(line);
        } else {
            entries.back() += "\n" + line;
        }
        start = end + 1;
    }
    return entries;
}

// The messages that mention NAME, repeats included; the list of paths every log begins with
// (which names the settings file) is not a message about the file.
std::vector<std::string> MessagesNaming(const std::string& output, const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& entry : LogEntries(output)) {
        if (entry.starts_with("info: Paths\n")) continue;
        if (entry.find(name) != std::string::npos) found.push_back(entry);
    }
    return found;
}

void ExpectNoCrash(const GameRun& run) {
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("runtime error:"), std::string::npos) << run.output;
}

// ---- Resource files.

struct ResourceCase {
    const char* file;  // below the resources folder
    const char* name;  // what every message about it says
    int exitCode;      // 0: the game has defaults for it; 1: the race cannot load without it
    // No such file ships: the test adds it as the race's start sound (kRaceSoundWav), naming it in
    // the copy of the race scene.
    bool raceSound = false;
    // An empty file of this kind holds nothing to apply and is no fault: no message.
    bool emptyIsNoFault = false;
};

const fs::path kRaceScene = "scenes/demo_circuit.json";

// A tenth of a second of silence: 16-bit mono at 8 kHz.
std::string RaceSoundWav() {
    constexpr uint32_t kDataBytes = 1600;
    std::string wav;
    const auto put = [&wav](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    wav += "RIFF";
    put(36 + kDataBytes, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // channels
    put(8000, 4);
    put(16000, 4);  // bytes per second
    put(2, 2);      // bytes per frame
    put(16, 2);     // bits per sample
    wav += "data";
    put(kDataBytes, 4);
    wav.append(kDataBytes, '\0');
    return wav;
}

// A copy of the shipped resources below RESOURCES in which FILE is left for the caller to write;
// returns what FILE holds when it is whole.
std::string MirrorForCase(const ResourceCase& file, const fs::path& resources) {
    if (!file.raceSound) {
        MirrorExcept(kResources, resources, file.file);
        return ReadText(kResources / file.file);
    }
    MirrorExcept(kResources, resources, kRaceScene);
    std::string scene = ReadText(kResources / kRaceScene);
    // The race's start sound becomes the test's.
    const std::string start = "\"RaceStart\": \"";
    const size_t at = scene.find(start);
    EXPECT_NE(at, std::string::npos) << "the race scene's Race_Audio names no start sound";
    if (at != std::string::npos) {
        const size_t end = scene.find('"', at + start.size());
        scene.replace(at + start.size(), end - (at + start.size()),
                      fs::path(file.file).replace_extension().string());
    }
    WriteText(resources / kRaceScene, scene);
    fs::create_directories((resources / file.file).parent_path());
    return RaceSoundWav();
}

const ResourceCase kResourceCases[] = {
    {"ai_names.json", "ai_names", 0},
    {"ai_setup_novice.json", "ai_setup_novice", 0, false, true},
    {"services.json", "services.json", 0},
    {"project.json", "project.json", 1},
    {"scenes/demo_circuit.json", "scenes/demo_circuit.json", 1},
    {"scenes/templates/car_ai_red.json", "scenes/templates/car_ai_red.json", 1},
    {"materials/track/asphalt.json", "materials/track/asphalt", 0},
    {"skins/race_hud.json", "skins/race_hud", 0},
    {"textures/track/asphalt.png", "textures/track/asphalt", 0},
    {"meshes/props/checkpoint_arrow.obj", "meshes/props/checkpoint_arrow", 1},
    {"sounds/custom_start.wav", "sounds/custom_start", 1, true},
};

void PrintTo(const ResourceCase& file, std::ostream* out) {
    *out << file.file;
}
void PrintTo(Damage damage, std::ostream* out) {
    *out << DamageName(damage);
}

class BadResource : public ::testing::TestWithParam<std::tuple<ResourceCase, Damage>> {};

TEST_P(BadResource, OneMessageNamesTheFileAndTheGameGoesOnOrStops) {
    const auto& [file, damage] = GetParam();
    if (damage == Damage::NoPermission && geteuid() == 0)
        GTEST_SKIP() << "root reads files without permission";
    TempFolder temp;
    const fs::path resources = temp.Path() / "resources";
    Apply(damage, resources / file.file, MirrorForCase(file, resources));

    const GameRun run = RunGame(temp.Path(), resources);
    ExpectNoCrash(run);
    EXPECT_EQ(run.exitCode, file.exitCode) << run.output;
    const size_t messages = damage == Damage::Empty && file.emptyIsNoFault ? 0u : 1u;
    EXPECT_EQ(MessagesNaming(run.output, file.name).size(), messages)
        << "messages naming " << file.name << ":\n"
        << run.output;
}

// The race's start sound that the cases above damage plays when whole: the damage is what they see.
TEST(BadResource, TheAddedRaceSoundLoadsWhenWhole) {
    const ResourceCase& sound = kResourceCases[std::size(kResourceCases) - 1];
    ASSERT_TRUE(sound.raceSound);
    TempFolder temp;
    const fs::path resources = temp.Path() / "resources";
    WriteText(resources / sound.file, MirrorForCase(sound, resources));
    const GameRun run = RunGame(temp.Path(), resources);
    ExpectNoCrash(run);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(MessagesNaming(run.output, sound.name).empty()) << run.output;
}

std::string ResourceCaseName(const ::testing::TestParamInfo<BadResource::ParamType>& info) {
    std::string name = std::get<0>(info.param).file;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name + "_" + DamageName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, BadResource,
                         ::testing::Combine(::testing::ValuesIn(kResourceCases),
                                            ::testing::Values(Damage::Missing, Damage::Empty,
                                                              Damage::Truncated, Damage::WrongType,
                                                              Damage::Folder, Damage::NoPermission)),
                         ResourceCaseName);

// ---- The settings file.

const std::string kGoodSettings =
    "{\"format\": 1, \"entries\": [{\"key\": \"KelvaneUserName\", \"string\": \"Ann\"}, "
    "{\"key\": \"SteerChoice\", \"int\": 1}]}\n";

class BadSettings : public ::testing::TestWithParam<Damage> {};

TEST_P(BadSettings, OneMessageDefaultsAndNothingLost) {
    const Damage damage = GetParam();
    if (damage == Damage::NoPermission && geteuid() == 0)
        GTEST_SKIP() << "root reads files without permission";
    TempFolder temp;
    const fs::path folder = temp.Path() / "config" / "vantor";
    fs::create_directories(folder);
    const fs::path file = folder / "settings.json";
    Apply(damage, file, kGoodSettings);
    const std::string before = damage == Damage::Folder ? "" : ReadText(file);

    const GameRun run = RunGame(temp.Path(), kResources);
    ExpectNoCrash(run);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> messages = MessagesNaming(run.output, "settings.json");
    if (damage == Damage::Missing) {
        // A first run: no file, nothing to say.
        EXPECT_TRUE(messages.empty()) << run.output;
        return;
    }
    EXPECT_EQ(messages.size(), 1u) << run.output;
    // What the file held is still there: in its place, or kept aside as the damaged copy.
    if (damage == Damage::Folder) {
        EXPECT_TRUE(fs::is_directory(file));
    } else if (fs::exists(file)) {
        EXPECT_EQ(ReadText(file), before);
    } else {
        EXPECT_EQ(ReadText(folder / "settings.json.corrupt"), before);
    }
}

TEST(BadSettings, AGoodFileIsReadAndLeftAsItWas) {
    TempFolder temp;
    const fs::path file = temp.Path() / "config" / "vantor" / "settings.json";
    fs::create_directories(file.parent_path());
    WriteText(file, kGoodSettings);
    const GameRun run = RunGame(temp.Path(), kResources);
    ExpectNoCrash(run);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(MessagesNaming(run.output, "settings.json").empty()) << run.output;
    EXPECT_EQ(ReadText(file), kGoodSettings);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, BadSettings,
                         ::testing::Values(Damage::Missing, Damage::Empty, Damage::Truncated,
                                           Damage::WrongType, Damage::Folder, Damage::NoPermission),
                         [](const ::testing::TestParamInfo<Damage>& info) { return DamageName(info.param); });

}  // namespace
}  // namespace vtr
