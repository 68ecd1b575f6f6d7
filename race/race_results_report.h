#pragma once
// The race scene's results report, on "_RaceManager" beside the Race_Manager. When the race
// manager has announced the end of the race it prints the results table to stdout, writes them as
// JSON when the run was given --results-json FILE (race/race_results.h has the shape), and ends a
// headless run: exit code 0, or 1 when the results file could not be written. A windowed run goes
// on, so that the player sees the results screen. A results file whose folder cannot be written
// ends the run at creation with exit code 2.
//
// A race stopped before its end reports its standings so far ("race_over" false): in the last
// frame a time limit of the run allows (--frames, --seconds), and in a headless race in which no
// racer has made progress for kStuckSeconds of race time (with a warning naming the stuck ones).
// A race with no car on its grid is over at once, with an empty result and a warning.
//
// With --hash-every-step FILE it also writes one line per physics step, "STEP HASH" (STEP counts
// the race's physics steps from 1, HASH is the race's state hash, race/state_hash.h), so that two
// runs that part ways can be compared to the first step where they differ. The file is opened
// (emptied) once per process: the races of one run, a Retry's reload included, follow each other
// in it, each counting its steps from 1.
//
// Steps and what each reads:
//   creation   reads the command line and notes the wall clock;
//   physics    runs after every other component's physics step (kRaceReportOrder) and before the
//              physics world integrates that step: the hash of step N holds the bodies as step
//              N − 1 left them, and the wheels, engines and records as step N's callbacks left
//              them — the same moment in every run;
//   frame      runs after the race manager's frame step, so it sees the end in the frame that
//              announced it; the report is made once.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "race/race_results.h"

namespace vtr {

class Object;
class Race_Manager;

// After every other component in every step kind (the car's components end at 40).
inline constexpr int kRaceReportOrder = 1000;
// Race seconds without progress by any racer after which a headless race is stopped, and the
// world units a racer must come closer to its end for progress.
inline constexpr float kStuckSeconds = 120.0f;
inline constexpr float kProgressMetres = 1.0f;

class RaceResultsReport : public Component {
public:
    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDestroy() override;

    // The race as it stands: records in list order, each with its car's template name, the race
    // clock and the state hash.
    // RACEOVER false: the standings so far of a stopped race.
    RaceResults Results(bool raceOver = true);
    // The state hash of the records and cars now.
    uint64_t CurrentHash();
    bool Reported() const { return reported_; }

private:
    // Prints and writes the results once; the end of a headless run.
    void Report(bool raceOver);
    // A headless race in which no racer still driving has come closer to its end for
    // kStuckSeconds of race time: such a race would run forever.
    bool NoRacerProgressing();
    // Looked at once, in the first frame after the race manager's set-up: a race without a single
    // car could never end.
    bool GridIsEmpty();
    // The cars in scene order, collected again whenever the number of registered racers changed
    // (cars register in their start steps), so that a steady step collects nothing.
    const std::vector<Ref<Object>>& Cars();

    Ref<Race_Manager> manager_;
    std::vector<Ref<Object>> cars_;
    size_t carsForRacers_ = 0;
    bool carsCollected_ = false;
    std::string resultsJsonPath_;  // empty: no JSON
    bool logSteps_ = false;
    uint64_t step_ = 0;  // physics steps of this race
    bool reported_ = false;
    bool gridChecked_ = false;
    std::vector<float> closestDistance_;  // per registered racer: least distance still to drive so far
    float lastProgressAt_ = 0.0f;         // race clock at the last progress of any racer
    std::chrono::steady_clock::time_point createdAt_;  // for wall_seconds only, never for the race
};

}  // namespace vtr
