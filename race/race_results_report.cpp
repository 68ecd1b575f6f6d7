#include "race/race_results_report.h"

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json.h"
#include "platform/runtime/command_line.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "race/state_hash.h"

namespace vtr {

VTR_COMPONENT_ORDERED(RaceResultsReport, kRaceReportOrder);

VTR_COMMAND_LINE_OPTION(resultsJson, "--results-json", "FILE",
                        "Write the results of the race as JSON to FILE when it is over");
VTR_COMMAND_LINE_OPTION(hashEveryStep, "--hash-every-step", "FILE",
                        "Write the race's state hash after every physics step to FILE");

namespace {

constexpr const char* kManagerMissing =
    "VANTOR WARNING\r\nRaceResultsReport found no Race_Manager on its object! No results will be reported";

// The per-step hash file of the process. It stays open across scene loads so that every race of a
// run goes into it; the stream's buffer takes the lines, so a step allocates nothing. A failed open
// or write is reported once and the file is left alone from then on.
class StepHashFile {
public:
    // At the end of the process; the log may be gone by then, so a late failure goes unreported.
    ~StepHashFile() {
        if (file_ != nullptr) std::fclose(file_);
    }

    // Opens PATH (emptying it) unless it is the file already open; false when it cannot be written.
    bool Use(const std::string& path) {
        if (file_ != nullptr && path == path_) return true;
        Close();
        if (failed_ && path == path_) return false;
        path_ = path;
        failed_ = false;
        file_ = std::fopen(path.c_str(), "w");
        if (file_ == nullptr) Fail("cannot be opened");
        return file_ != nullptr;
    }

    void Write(uint64_t step, uint64_t hash) {
        if (file_ == nullptr) return;
        if (std::fprintf(file_, "%llu %016llx\n", static_cast<unsigned long long>(step),
                         static_cast<unsigned long long>(hash)) < 0) {
            Fail("could not be written");
        }
    }

    // Pushes the buffered lines to the file, so that a finished race is complete on disk.
    void Flush() {
        if (file_ != nullptr && std::fflush(file_) != 0) Fail("could not be written");
    }

private:
    void Close() {
        if (file_ == nullptr) return;
        Flush();
        if (file_ != nullptr && std::fclose(file_) != 0)
            Log::Warning("VANTOR WARNING\r\nThe step hash file \"" + path_ + "\" could not be written");
        file_ = nullptr;
    }

    void Fail(const char* what) {
        Log::Warning("VANTOR WARNING\r\nThe step hash file \"" + path_ + "\" " + what + " (" +
                     std::strerror(errno) + ")! No more step hashes are written");
        if (file_ != nullptr) std::fclose(file_);
        file_ = nullptr;
        failed_ = true;
    }

    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

StepHashFile& StepHashes() {
    static StepHashFile file;
    return file;
}

// Empty when a file can be created at PATH; otherwise what is wrong with its folder.
std::string UnwritableFolder(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path parent = fs::path(path).parent_path();
    const fs::path folder = parent.empty() ? fs::path(".") : parent;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return "the folder \"" + folder.string() + "\" does not exist";
    if (::access(folder.c_str(), W_OK) != 0)
        return "the folder \"" + folder.string() + "\" cannot be written (" + std::strerror(errno) + ")";
    return {};
}

}  // namespace

void RaceResultsReport::OnCreate() {
    createdAt_ = std::chrono::steady_clock::now();
    resultsJsonPath_ = CommandLine::Value("--results-json").value_or("");
    // A results file that cannot be written is a bad switch, told before the race rather than
    // after it.
    if (!resultsJsonPath_.empty()) {
        if (const std::string problem = UnwritableFolder(resultsJsonPath_); !problem.empty()) {
            Log::Error("--results-json " + resultsJsonPath_ + ": " + problem);
            Application::Quit(2);
        }
    }
    const std::optional<std::string> stepHashPath = CommandLine::Value("--hash-every-step");
    logSteps_ = stepHashPath && !stepHashPath->empty() && StepHashes().Use(*stepHashPath);
}

void RaceResultsReport::OnStart() {
    manager_ = GetComponent<Race_Manager>();
    if (!manager_) Log::Warning(kManagerMissing);
}

void RaceResultsReport::OnPhysicsStep() {
    if (!logSteps_ || !manager_) return;
    StepHashes().Write(++step_, CurrentHash());
}

void RaceResultsReport::OnFrame() {
    if (reported_ || !manager_) return;
    if (manager_->isRaceFinishPushed) {
        Report(true);
    } else if (manager_->IsRaceReady && !gridChecked_ && GridIsEmpty()) {
        Log::Warning(
            "VANTOR WARNING\r\nNo car is on the grid (no computer car templates and no player car)! "
            "The race is over at once");
        Report(true);
    } else if (Engine::Current().IsFinalFrameOfRun()) {
        Report(false);
    } else if (Application::IsHeadless() && NoRacerProgressing()) {
        std::string stuck;
        for (const auto& record : manager_->RegisteredRacers()) {
            if (record && !record->RacerFinished)
                stuck += (stuck.empty() ? "\"" : ", \"") + record->RacerName + "\"";
        }
        Log::Warning("VANTOR WARNING\r\nNo racer has made progress for " + FloatText(kStuckSeconds) +
                     " s of race time! The race is stopped; stuck: " + stuck);
        Report(false);
    }
}

bool RaceResultsReport::GridIsEmpty() {
    gridChecked_ = true;
    return manager_->RegisteredRacers().empty() && FindObjectsOfType<Racer_Register>().empty();
}

bool RaceResultsReport::NoRacerProgressing() {
    if (!manager_->IsRaceStarted) return false;
    const auto& racers = manager_->RegisteredRacers();
    if (closestDistance_.size() != racers.size()) {
        closestDistance_.assign(racers.size(), std::numeric_limits<float>::infinity());
        lastProgressAt_ = manager_->TimeTotal;
    }
    for (size_t i = 0; i < racers.size(); ++i) {
        const Racer_Detail* record = racers[i].get();
        if (record == nullptr || record->RacerFinished) continue;
        // A car rolling to and fro on the spot is not progress: only a new closest approach to
        // the end of the race, by a metre, is.
        if (record->RacerDistance < closestDistance_[i] - kProgressMetres) {
            closestDistance_[i] = record->RacerDistance;
            lastProgressAt_ = manager_->TimeTotal;
        }
    }
    return manager_->TimeTotal - lastProgressAt_ >= kStuckSeconds;
}

void RaceResultsReport::OnDestroy() {
    if (logSteps_) StepHashes().Flush();
}

const std::vector<Ref<Object>>& RaceResultsReport::Cars() {
    const size_t racers = manager_->RegisteredRacers().size();
    if (!carsCollected_ || racers != carsForRacers_) {
        cars_.clear();
        for (Racer_Register* car : FindObjectsOfType<Racer_Register>()) cars_.emplace_back(&car->GetObject());
        carsForRacers_ = racers;
        carsCollected_ = true;
    }
    return cars_;
}

uint64_t RaceResultsReport::CurrentHash() {
    if (!manager_) return RaceStateHash({}, {});
    return RaceStateHash(manager_->RegisteredRacers(), Cars());
}

RaceResults RaceResultsReport::Results(bool raceOver) {
    RaceResults results;
    results.raceOver = raceOver;
    results.scene = SceneManager::CurrentSceneName();
    results.seed = Engine::Current().Config().seed;
    results.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - createdAt_).count();
    if (!manager_) return results;
    results.raceType = manager_->RaceType;
    results.speedTrapBySum = manager_->SpeedTrapMode != eSpeedTrapMode::HighestSpeed;
    results.laps = manager_->RaceLaps;
    results.simulatedSeconds = manager_->TimeTotal;
    results.hash = HashText(CurrentHash());
    const std::vector<Racer_Register*> cars = FindObjectsOfType<Racer_Register>();
    for (const auto& record : manager_->RegisteredRacers()) {
        if (!record) continue;
        RaceResults::Racer racer{record.get(), ""};
        for (const Racer_Register* car : cars) {
            if (car->RacerDetail == record) racer.car = car->GetObject().Name();
        }
        results.racers.push_back(std::move(racer));
    }
    RankResults(results);
    return results;
}

void RaceResultsReport::Report(bool raceOver) {
    reported_ = true;
    const RaceResults results = Results(raceOver);
    std::fputs(ResultsTable(results).c_str(), stdout);
    std::fflush(stdout);
    if (logSteps_) StepHashes().Flush();

    bool written = true;
    if (!resultsJsonPath_.empty()) {
        written = WriteFileAtomic(resultsJsonPath_, DumpJson(ResultsJson(results), 2) + "\n", 0644);
        if (written) Log::Info("Race results written to " + resultsJsonPath_);
    }
    // A run whose results were asked for and lost must not look like a good one. Standings of a
    // stopped race end the run windowed too: they come in its last frame.
    if (Application::IsHeadless() || !raceOver) Application::Quit(written ? 0 : 1);
}

}  // namespace vtr
