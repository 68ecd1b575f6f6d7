// The results report in the fixture race scene: three computer cars register, the test finishes
// their records the way their registration components would, and the report prints the table,
// writes the JSON in race order and ends the headless run once the race manager has announced the
// end; --hash-every-step writes one line per physics step.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_module.h"
#include "platform/runtime/command_line.h"
#include "race/race_manager.h"
#include "race/race_results_report.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "race/state_hash.h"
#include "tests/race/race_scene_support.h"

namespace vtr {
namespace {

namespace fs = std::filesystem;
using test::json;
using test::ManagerFields;
using test::ObjectAt;

constexpr std::string_view kManagerMissing =
    "VANTOR WARNING\r\nRaceResultsReport found no Race_Manager on its object! No results will be reported";

// Counts the physics steps, to compare with the lines of the step hash file.
class PhysicsStepCounter : public Component {
public:
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
};
// Makes the class known by its type name, which is how WithStepCounter puts it into the scene
// JSON.
VTR_COMPONENT(PhysicsStepCounter);

// A file that cannot be opened gives an empty string and no error, so the tests check that the
// file exists before they parse it, or fail in the parser.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Line breaks are removed, and a line break at the end of the file adds no empty last line.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Parses the command line as `vantor ARGS...`, which is where the report reads its switches.
void CommandLineOf(std::vector<std::string> args) {
    // The parser expects the program name first, as in main. The pointers collected below refer to
    // the strings in args, so args must not change after this.
    args.insert(args.begin(), "vantor");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    // The parsed options are thrown away; the call is made for the switches that the report looks
    // up later.
    RunOptions options;
    if (ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options).kind !=
        ParseResult::Kind::Run) {
        // Ends the test here, because going on would run the race without the switches it is
        // about.
        throw std::runtime_error("the command line was refused");
    }
}

class RaceResultsReportScene : public test::RaceSceneTest {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in the string itself and creates the folder, so it
        // needs a writable buffer, and every test gets a folder of its own.
        std::string pattern = (fs::temp_directory_path() / "vantor-results-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        dir_ = pattern;
    }

    void TearDown() override {
        // The base class destroys the engine first, which closes the files the report may hold
        // open before their folder is deleted.
        RaceSceneTest::TearDown();
        // The switches outlive a single test, so an empty command line is parsed to keep them from
        // reaching the next one.
        CommandLineOf({});
        std::error_code ignored;
        // The form with an error code does not throw, so a failed clean-up cannot fail a test that
        // passed.
        fs::remove_all(dir_, ignored);
    }

    // The grid fixture with the report on "_RaceManager", three computer cars and no countdown;
    // started, so the cars have registered.
    Race_Manager& LoadRace(const std::function<void(json&)>& edit = {}) {
        // The caller's edit runs after the report is added but before the manager fields are set,
        // so it can add components yet cannot override the four fields below. Load reuses an
        // engine that already exists, which is what lets a test run two races in one engine.
        Race_Manager& manager = Load("race_grid.json", [&edit](json& scene) {
            ObjectAt(scene, "_RaceManager")["components"].push_back({{"type", "RaceResultsReport"}});
            if (edit) edit(scene);
            // Without a prefab for a human racer the three places all go to computer cars.
            ManagerFields(scene)["HumanRacerPrefab"] = nullptr;
            ManagerFields(scene)["RacePlayers"] = 3;
            ManagerFields(scene)["TimerCountdownFrom"] = 0;
            ManagerFields(scene)["MoveRespawnToIgnoreLayer"] = false;
        });
        Start();
        engine_->RunFrames(3);
        return manager;
    }

    static void WithStepCounter(json& scene) {
        ObjectAt(scene, "_RaceManager")["components"].push_back({{"type", "PhysicsStepCounter"}});
    }

    // Looked up anew on each call, because loading a scene again replaces the component. The scene
    // must be loaded and contain the report, as neither lookup is checked.
    static RaceResultsReport& Report() {
        return *FindObject("_RaceManager")->GetComponent<RaceResultsReport>();
    }

    // Every record finished with one lap, in the order of the list.
    static void FinishEveryRacer(Race_Manager& manager) {
        // The racers get 61.25, 62.5 and 63.75 seconds: different, rising in list order and exact
        // as floats, so registration order and finishing order agree.
        float time = 60.0f;
        for (const auto& racer : manager.RegisteredRacers()) {
            time += 1.25f;
            racer->RacerLapTimes = {time};
            racer->RacerBestTime = time;
            racer->RacerTotalTime = time;
            racer->RacerFinished = true;
        }
    }

    fs::path dir_;
};

TEST_F(RaceResultsReportScene, ReportsOnceWhenTheRaceIsAnnouncedOver) {
    const fs::path results = dir_ / "results.json";
    CommandLineOf({"--results-json", results.string()});
    Race_Manager& manager = LoadRace();
    ASSERT_EQ(manager.RegisteredRacers().size(), 3u);

    // Ten frames with unfinished records must print nothing, write no file and request no exit, so
    // that what follows can only come from the end of the race.
    testing::internal::CaptureStdout();
    engine_->RunFrames(10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the race is not over";
    EXPECT_FALSE(fs::exists(results));
    EXPECT_FALSE(engine_->QuitRequested());

    FinishEveryRacer(manager);
    testing::internal::CaptureStdout();
    // A single frame has to be enough for the race manager to announce the end and for the report
    // to react to it.
    engine_->RunFrame();
    const std::string table = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(manager.isRaceFinishPushed);
    EXPECT_TRUE(Report().Reported()) << "in the frame that announced the end";
    EXPECT_TRUE(engine_->QuitRequested());
    EXPECT_EQ(engine_->ExitCode(), 0);

    // The table and the file list the racers in the race manager's order, each with its car.
    ASSERT_TRUE(fs::exists(results));
    const json written = json::parse(ReadText(results));
    EXPECT_EQ(written["seed"], 7);
    EXPECT_EQ(written["race_type"], "Sprint");
    EXPECT_EQ(written["laps"], 1);
    EXPECT_EQ(written["scene"], SceneManager::CurrentSceneName());
    // Read back as a float because the file holds the shortest digits of one; compared as doubles
    // the two could differ.
    EXPECT_EQ(written["simulated_seconds"].get<float>(), manager.TimeTotal);
    EXPECT_EQ(written["hash"], HashText(Report().CurrentHash()));
    ASSERT_EQ(written["racers"].size(), 3u);
    // Each name must be found farther into the table than the one before, which proves the row
    // order. Zero works as the start because the table opens with its title.
    size_t previousRow = 0;
    for (size_t i = 0; i < 3; ++i) {
        const Racer_Detail& record = *manager.RegisteredRacers()[i];
        const json& racer = written["racers"][i];
        EXPECT_EQ(racer["position"], i + 1);
        EXPECT_EQ(racer["name"], record.RacerName);
        EXPECT_EQ(racer["total_time"].get<float>(), record.RacerTotalTime);
        EXPECT_TRUE(racer["finished"]);
        EXPECT_EQ(racer["car"].get<std::string>().rfind("AiCar_", 0), 0u) << racer["car"];
        const size_t row = table.find(record.RacerName);
        ASSERT_NE(row, std::string::npos) << table;
        EXPECT_GT(row, previousRow) << table;
        previousRow = row;
    }
    EXPECT_EQ(table.rfind("Results: ", 0), 0u) << table;

    // Once.
    testing::internal::CaptureStdout();
    // Requesting the exit does not stop RunFrames, so the report does get further frames in which
    // it could repeat itself.
    engine_->RunFrames(10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(RaceResultsReportScene, ResultsThatCannotBeWrittenEndTheRunWithOne) {
    // The folder is there at the start and gone by the end.
    fs::create_directory(dir_ / "missing-folder");
    CommandLineOf({"--results-json", (dir_ / "missing-folder" / "results.json").string()});
    Race_Manager& manager = LoadRace();
    ASSERT_FALSE(engine_->QuitRequested());
    fs::remove(dir_ / "missing-folder");
    FinishEveryRacer(manager);
    testing::internal::CaptureStdout();
    engine_->RunFrame();
    EXPECT_NE(testing::internal::GetCapturedStdout(), "") << "the table is still printed";
    // One warning that names the path, although the failure neither stops the table nor prevents
    // the exit request.
    EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "missing-folder"), 1);
    EXPECT_TRUE(engine_->QuitRequested());
    EXPECT_EQ(engine_->ExitCode(), 1);
}

TEST_F(RaceResultsReportScene, WindowedRunGoesOnAfterTheResults) {
    EngineConfig config;
    config.headless = false;
    config.resourcesDir = fs::path(VANTOR_SOURCE_DIR) / "tests/fixtures/race";
    config.projectSettingsFile = config.resourcesDir / "project.json";
    config.seed = 7;
    // Made before LoadRace on purpose: Load builds its own headless engine only when there is none
    // yet.
    engine_ = std::make_unique<Engine>(config);
    engine_->AddModule(std::make_unique<PhysicsModule>());
    const fs::path results = dir_ / "results.json";
    CommandLineOf({"--results-json", results.string()});
    Race_Manager& manager = LoadRace();
    FinishEveryRacer(manager);
    testing::internal::CaptureStdout();
    engine_->RunFrame();
    // Ends the capture and drops the table, which other tests check.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Report().Reported());
    EXPECT_TRUE(fs::exists(results));
    // The results are reported and written as in a headless run, but the window stays open for the
    // player.
    EXPECT_FALSE(engine_->QuitRequested());
}

TEST_F(RaceResultsReportScene, HashEveryStepWritesOneLinePerPhysicsStepOfEachRace) {
    const fs::path steps = dir_ / "steps.txt";
    CommandLineOf({"--hash-every-step", steps.string()});
    LoadRace(WithStepCounter);
    engine_->RunFrames(30);
    // Read before the next load, which replaces the scene and this counter with it.
    const int firstRace = FindObjectOfType<PhysicsStepCounter>()->steps;
    // The next race of the run (a Retry reloads the scene) continues the file.
    LoadRace(WithStepCounter);
    engine_->RunFrames(12);
    const int secondRace = FindObjectOfType<PhysicsStepCounter>()->steps;
    engine_.reset();  // the end of the scene puts the lines on disk

    // Each race counts its steps from 1; every hash has sixteen hex digits.
    std::vector<std::string> expected;
    // With 3 steps and then 2, the expected numbers would be 1, 2, 3, 1, 2: the file goes on, but
    // the count starts again with each race.
    for (int step = 1; step <= firstRace; ++step) expected.push_back(std::to_string(step));
    for (int step = 1; step <= secondRace; ++step) expected.push_back(std::to_string(step));
    std::vector<std::string> numbers;
    for (const std::string& line : Lines(steps)) {
        // A line is the step number, one blank and the hash, so everything after the first blank
        // must be the sixteen digits.
        const size_t blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos) << line;
        const std::string hash = line.substr(blank + 1);
        EXPECT_EQ(hash.size(), 16u) << line;
        EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << line;
        numbers.push_back(line.substr(0, blank));
    }
    // Guards against an empty success: if no steps ran, both lists would be empty and equal.
    EXPECT_GT(firstRace, 25);
    EXPECT_EQ(numbers, expected);
}

TEST_F(RaceResultsReportScene, AStepHashFileThatCannotBeOpenedIsReportedOnce) {
    CommandLineOf({"--hash-every-step", (dir_ / "missing-folder" / "steps.txt").string()});
    LoadRace();
    engine_->RunFrames(10);
    LoadRace();  // the next race does not try again
    engine_->RunFrames(10);
    // Still one after two races and their frames, so the failure is remembered across scene loads
    // and not only within one report component.
    EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "missing-folder"), 1);
}

TEST_F(RaceResultsReportScene, WithoutTheSwitchNoStepsAreWritten) {
    LoadRace();
    engine_->RunFrames(10);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(RaceResultsReportScene, AResultsFolderThatCannotBeWrittenIsABadSwitchAtTheStart) {
    CommandLineOf({"--results-json", (dir_ / "no-such-folder" / "results.json").string()});
    LoadRace();
    EXPECT_TRUE(engine_->QuitRequested());
    // Code 2 marks a switch that was wrong from the start, and the exit is requested during the
    // first frames, before any race time is spent.
    EXPECT_EQ(engine_->ExitCode(), 2);
    EXPECT_EQ(log_.CountContaining(LogLevel::Error, "no-such-folder\" does not exist"), 1);
}

TEST_F(RaceResultsReportScene, ATimeLimitEndsWithTheStandingsSoFar) {
    const fs::path results = dir_ / "results.json";
    CommandLineOf({"--results-json", results.string()});
    Race_Manager& manager = LoadRace();
    testing::internal::CaptureStdout();
    // The limit is twenty frames, far too few to finish a lap. Stopping at the limit is not a
    // failure, so the run still returns 0.
    EXPECT_EQ(engine_->Run(20, 0.0), 0);
    const std::string table = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(manager.IsRaceFinished);
    EXPECT_TRUE(Report().Reported()) << "in the last frame the limit allows";
    EXPECT_EQ(table.rfind("The race was not over: the standings so far\nResults: ", 0), 0u) << table;
    for (const auto& record : manager.RegisteredRacers()) {
        EXPECT_NE(table.find(record->RacerName), std::string::npos) << table;
    }
    ASSERT_TRUE(fs::exists(results));
    const json written = json::parse(ReadText(results));
    EXPECT_EQ(written["race_over"], false);
    ASSERT_EQ(written["racers"].size(), 3u);
    // Nobody may be listed as finished or as "not finished" here, because the race was cut off and
    // not decided.
    for (const json& racer : written["racers"]) {
        EXPECT_EQ(racer["status"], "running");
        EXPECT_EQ(racer["finished"], false);
    }
}

TEST_F(RaceResultsReportScene, AHeadlessRaceWithNobodyMakingProgressIsStopped) {
    Race_Manager& manager = LoadRace();
    // The drivers let go, so the cars stand on the grid.
    for (Racer_Register* car : FindObjectsOfType<Racer_Register>()) car->DisableAI();
    // Enough frames to start the race and let some time pass without progress, to show that a
    // short standstill does not end it.
    engine_->RunFrames(120);
    ASSERT_TRUE(manager.IsRaceStarted);
    EXPECT_FALSE(Report().Reported()) << "two seconds without progress are not stuck";

    // Two minutes pass on the race clock in one frame.
    manager.TimeTotalFix -= kStuckSeconds;
    testing::internal::CaptureStdout();
    engine_->RunFrame();
    const std::string table = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Report().Reported());
    EXPECT_TRUE(engine_->QuitRequested());
    EXPECT_EQ(table.rfind("The race was not over", 0), 0u) << table;
    ASSERT_EQ(log_.CountContaining(LogLevel::Warning, "No racer has made progress for 120 s"), 1);
    for (const auto& record : manager.RegisteredRacers()) {
        // The quotation marks around the name keep a name that is the start of another from being
        // counted twice.
        EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "\"" + record->RacerName + "\""), 1)
            << record->RacerName;
    }
}

TEST_F(RaceResultsReportScene, ARaceWithoutCarsIsOverAtOnceWithAnEmptyResult) {
    const fs::path results = dir_ / "results.json";
    CommandLineOf({"--results-json", results.string()});
    testing::internal::CaptureStdout();
    // Load is used directly because LoadRace would ask for three racers. The capture begins before
    // it, since the race may be over in the first frames and the table must not be missed.
    Load("race_grid.json", [](json& scene) {
        ObjectAt(scene, "_RaceManager")["components"].push_back({{"type", "RaceResultsReport"}});
        ManagerFields(scene)["HumanRacerPrefab"] = nullptr;
        ManagerFields(scene)["AIRacerPrefab"] = json::array();
    });
    engine_->RunFrames(3);
    const std::string table = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Report().Reported());
    EXPECT_TRUE(engine_->QuitRequested());
    EXPECT_EQ(engine_->ExitCode(), 0);
    EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "No car is on the grid"), 1);
    // The column heading is printed even with no rows beneath it.
    EXPECT_NE(table.find("Pos  Name"), std::string::npos) << table;
    const json written = json::parse(ReadText(results));
    EXPECT_EQ(written["race_over"], true);
    // An empty array and not null, so a reader can loop over the racers without a special case.
    EXPECT_EQ(written["racers"], json::array());
}

TEST_F(RaceResultsReportScene, WithoutARaceManagerThereIsNothingToReport) {
    Load("race_grid.json");
    Object& stray = CreateObject("Stray");
    // The scene does have a race manager, only on another object. The report looks on its own
    // object, so it warns once in five frames and stays silent otherwise.
    stray.AddComponent<RaceResultsReport>();
    testing::internal::CaptureStdout();
    engine_->RunFrames(5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(log_.Count(LogLevel::Warning, kManagerMissing), 1);
}

}  // namespace
}  // namespace vtr
