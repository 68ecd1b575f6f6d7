#pragma once
// The ghost of the player's best lap, on "_RaceManager" beside the Race_Manager. While the player
// races it records every lap of the player's car (race/ghost_lap.h); a completed lap faster than
// the best one known for this track and car becomes the best, and is kept in the data folder
// (race/ghost_file.h) in the next frame step, never in a physics step. The best lap drives as a
// translucent car (race/ghost_car.h) from the moment the player starts a lap, again with each new
// lap: first the stored one, then, once the player beats it, the better lap of this race.
//
// It changes nothing of the race: it reads the player's car and record and moves only its own
// nodes, which no query or contact meets; a race gives the same results with a ghost as without.
//
// Off in a run with no one at the controls (the computer drives the player's car there), without a
// player's car, with ShowGhost off and with --no-ghost. A stored ghost that cannot be used (another
// format version, build, track or car, or a damaged file) is not shown, with one warning naming the
// file and why.
//
// Steps: the first frame after the race's set-up finds the player's car, takes room for two laps
// and reads the stored ghost; each physics step (after the car's own components, so the wheels
// have posed their models) follows the player's lap, adds a sample every kStepsPerSample steps and
// poses the ghost; each frame step follows the lap too (a race can end between two physics steps)
// and writes a new best lap.

#include <filesystem>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "race/ghost_car.h"
#include "race/ghost_lap.h"

namespace vtr {

class Node;
class Race_Manager;
class Racer_Register;

// After the car's components in every physics step (the wheels end at 40).
inline constexpr int kRaceGhostOrder = 50;

class Race_Ghost : public Component {
public:
    // Physics steps from one sample to the next: 10 samples a second at the 0.02 s step, between
    // which the ghost moves along the line and the shorter arc (5 m apart at 180 km/h, which on a
    // 100 m bend strays 3 cm from the arc driven).
    static constexpr int kStepsPerSample = 5;

    bool ShowGhost = true;  // record the player's laps, keep the best and show it

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDestroy() override;

    // The best lap known: the stored ghost, or a better lap of this race; see HasBestLap.
    const GhostLap& BestLap() const { return best_; }
    bool HasBestLap() const { return hasBest_; }
    const GhostCar& Car() const { return car_; }
    // The ghost file of this track and car; empty until the player's car is found.
    const std::filesystem::path& File() const { return file_; }
    // The lap being recorded, 0 when none is.
    int RecordingLap() const { return recordingLap_; }

private:
    void FindPlayer();
    void ReadStoredGhost();
    // Ends the lap being recorded and begins the player's current one when they differ.
    void FollowPlayerLap();
    // The lap recorded becomes the best when it was completed faster than the best known.
    void EndLap();
    void Record();
    void Play();
    void WriteBestLap();

    Ref<Race_Manager> manager_;
    Ref<Racer_Register> player_;
    std::vector<Ref<Node>> movingParts_;
    std::vector<GhostPose> partPoses_;  // scratch for a sample's parts
    GhostIdentity identity_;
    std::filesystem::path file_;
    GhostLap recording_;
    GhostLap best_;
    GhostCar car_;
    bool off_ = false;
    bool playerLookedUp_ = false;
    bool hasBest_ = false;
    bool writePending_ = false;
    bool recordingCut_ = false;  // the lap outlasted the room for its samples
    int recordingLap_ = 0;
    int lapStep_ = 0;  // physics steps since the recorded lap began
};

}  // namespace vtr
