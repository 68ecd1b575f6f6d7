#include "race/race_ghost.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/io/atomic_file.h"
#include "platform/io/paths.h"
#include "platform/runtime/command_line.h"
#include "platform/runtime/version.h"
#include "race/ghost_file.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"

namespace vtr {

VTR_COMPONENT_ORDERED(Race_Ghost, kRaceGhostOrder);

VTR_COMMAND_LINE_OPTION(noGhost, "--no-ghost", "", "Neither record nor show the ghost of the best lap");

namespace {

// A ghost file holds at most this much: the longest lap of the most parts, and its names.
constexpr size_t kMostGhostFileBytes = 4u << 20;

std::string LapText(const GhostLap& lap) {
    const ClockParts clock = MinutesSeconds(lap.lapTime);
    char time[16];
    std::snprintf(time, sizeof time, "%d:%02d.%02d", clock.minutes, clock.seconds, clock.hundredths);
    return "lap " + std::to_string(lap.lap) + " (" + time + ")";
}

}  // namespace

void Race_Ghost::Fields(FieldVisitor& f) {
    f("ShowGhost", ShowGhost);
}

void Race_Ghost::OnStart() {
    manager_ = GetComponent<Race_Manager>();
    off_ = !ShowGhost || !manager_ || CommandLine::Value("--no-ghost").has_value() ||
           Engine::Current().Config().unattended;
}

void Race_Ghost::OnFrame() {
    if (off_) return;
    if (!playerLookedUp_) {
        // The cars are spawned and registered once the race is set up.
        if (!manager_ || !manager_->IsRaceReady) return;
        FindPlayer();
        if (off_) return;
    }
    FollowPlayerLap();
    if (writePending_) WriteBestLap();
}

void Race_Ghost::OnPhysicsStep() {
    if (off_ || !playerLookedUp_) return;
    FollowPlayerLap();
    if (recordingLap_ == 0) return;
    if (lapStep_ % kStepsPerSample == 0) Record();
    Play();
    ++lapStep_;
}

void Race_Ghost::OnDestroy() {
    // A race left in the frame its best lap ended still keeps it.
    if (writePending_) WriteBestLap();
}

void Race_Ghost::FindPlayer() {
    playerLookedUp_ = true;
    for (Racer_Register* racer : FindObjectsOfType<Racer_Register>()) {
        if (racer->IsPlayer) {
            player_ = racer;
            break;
        }
    }
    if (!player_) {
        off_ = true;
        return;
    }
    const Object& car = player_->GetObject();
    identity_ = {kVersion, SceneManager::CurrentSceneName(), car.Name()};
    file_ = GhostPath(Paths::DataDir(), identity_);
    for (Node* part : GhostCar::MovingParts(car)) movingParts_.emplace_back(part);
    const int parts = static_cast<int>(movingParts_.size());
    partPoses_.assign(movingParts_.size(), GhostPose{});
    // Room for two laps: the one being recorded and the best; they trade places when the first
    // beats the second, so recording never allocates.
    for (GhostLap* lap : {&recording_, &best_}) {
        lap->Prepare(parts, GhostLap::kMostSamples);
        lap->identity = identity_;
        lap->sampleSeconds = static_cast<float>(kStepsPerSample) * Time::StepLength();
    }
    car_.Build(car, !Application::IsHeadless());
    ReadStoredGhost();
}

void Race_Ghost::ReadStoredGhost() {
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) return;  // no lap kept yet
    std::string why;
    const std::optional<std::string> bytes = ReadWholeFile(file_, kMostGhostFileBytes, &why);
    GhostLap stored;
    if (bytes && DecodeGhost(*bytes, stored, why)) {
        why = GhostMismatch(stored.identity, identity_);
        if (why.empty() && stored.Parts() != best_.Parts()) {
            why = "does not fit the car (" + std::to_string(stored.Parts()) + " moving parts, not " +
                  std::to_string(best_.Parts()) + ")";
        }
    }
    if (!why.empty()) {
        Log::Warning("VANTOR WARNING\r\nThe ghost \"" + file_.string() + "\" " + why + "! It is not shown");
        return;
    }
    best_.lap = stored.lap;
    best_.lapTime = stored.lapTime;
    best_.sampleSeconds = stored.sampleSeconds;
    best_.Assign(stored.Parts(), stored.Values());
    hasBest_ = true;
    Log::Info("The ghost of the best lap on " + identity_.track + " with " + identity_.car + " drives " +
              LapText(best_) + " (" + file_.string() + ")");
}

void Race_Ghost::FollowPlayerLap() {
    // A car taken out of the race (destroyed, or its registration switched off) drives no lap.
    const Racer_Register* player = player_.Get();
    const bool racing = player != nullptr && player->IsActiveAndEnabled() && manager_ &&
                        manager_->IsRaceStarted && !player->IsRacerFinished;
    const int driving = racing ? player->GamerCurrentLap : 0;
    if (driving == recordingLap_) return;
    if (recordingLap_ > 0) EndLap();
    recordingLap_ = driving;
    lapStep_ = 0;
    recording_.Clear();
    recordingCut_ = false;
    if (driving == 0) car_.Hide();
}

void Race_Ghost::EndLap() {
    const Racer_Register* player = player_.Get();
    const Racer_Detail* record = player != nullptr ? player->RacerDetail.get() : nullptr;
    const size_t lap = static_cast<size_t>(recordingLap_);
    // A lap the player did not complete (knocked out, or the race ended first) has no time.
    if (record == nullptr || record->RacerLapTimes.size() < lap || recording_.Samples() == 0) return;
    const float lapTime = record->RacerLapTimes[lap - 1];
    if (hasBest_ && !(lapTime < best_.lapTime)) return;
    if (recordingCut_) {
        Log::Info("Lap " + std::to_string(lap) + " took longer than a ghost holds: no ghost is kept of it");
        return;
    }
    recording_.lap = recordingLap_;
    recording_.lapTime = lapTime;
    std::swap(recording_, best_);
    hasBest_ = true;
    writePending_ = true;
}

void Race_Ghost::Record() {
    const Node& car = player_->GetNode();
    for (size_t i = 0; i < movingParts_.size(); ++i) {
        const Node* part = movingParts_[i].Get();
        partPoses_[i] = part != nullptr ? GhostCar::PoseInCar(car, *part) : GhostPose{};
    }
    if (!recording_.Add({car.Position(), car.Rotation()}, partPoses_.data())) recordingCut_ = true;
}

void Race_Ghost::Play() {
    if (!hasBest_) return;
    GhostPose body;
    const int parts = static_cast<int>(partPoses_.size());
    // Where the best lap's car stood when this step had been integrated: the player's car is shown
    // after the step too, so a ghost of the same drive covers the car.
    const float seconds = static_cast<float>(lapStep_ + 1) * Time::StepLength();
    if (best_.PoseAt(seconds, body, partPoses_.data(), parts)) {
        car_.Show(body, partPoses_.data(), parts);
    } else {
        car_.Hide();  // the ghost's lap is over
    }
}

void Race_Ghost::WriteBestLap() {
    writePending_ = false;
    const std::filesystem::path folder = file_.parent_path();
    if (!Paths::EnsureDataDir() || !Paths::CreateDirectories(folder, 0755)) return;
    if (WriteFileAtomic(file_, EncodeGhost(best_), 0644)) {
        Log::Info("The ghost of " + LapText(best_) + " is kept in " + file_.string());
    }
}

}  // namespace vtr
