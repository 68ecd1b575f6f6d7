#include "race/race_results_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/base/log.h"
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

}  // namespace

void RaceResultsReport::OnCreate() {
    createdAt_ = std::chrono::steady_clock::now();
    resultsJsonPath_ = CommandLine::Value("--results-json").value_or("");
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
    if (reported_ || !manager_ || !manager_->isRaceFinishPushed) return;
    Report();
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

RaceResults RaceResultsReport::Results() {
    RaceResults results;
    results.scene = SceneManager::CurrentSceneName();
    results.seed = Engine::Current().Config().seed;
    results.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - createdAt_).count();
    if (!manager_) return results;
    results.raceType = manager_->RaceType;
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
    return results;
}

void RaceResultsReport::Report() {
    reported_ = true;
    const RaceResults results = Results();
    std::fputs(ResultsTable(results).c_str(), stdout);
    std::fflush(stdout);
    if (logSteps_) StepHashes().Flush();

    bool written = true;
    if (!resultsJsonPath_.empty()) {
        written = WriteFileAtomic(resultsJsonPath_, DumpJson(ResultsJson(results), 2) + "\n", 0644);
        if (written) Log::Info("Race results written to " + resultsJsonPath_);
    }
    // A run whose results were asked for and lost must not look like a good one.
    if (Application::IsHeadless()) Application::Quit(written ? 0 : 1);
}

}  // namespace vtr
