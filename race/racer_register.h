#pragma once
// The registration component on every car's root object. It creates the car's Racer_Detail and
// registers it with the race manager, names the car, counts laps and lap times at the finish
// trigger, takes checkpoint speed samples, measures every frame how far the car still has to
// drive along the distance points, detects driving the wrong way, turns the player's checkpoint
// arrow, and hands a finished or knocked-out car to its computer driver or takes it away.
//
// Steps: creation finds the race manager; start finds the car's helper nodes, the track
// containers and registers; every frame measures and updates the record; trigger entries (after
// the physics step's integration) count laps and checkpoints. A car without a race manager does
// nothing in its frame and trigger steps; a car without "_DistancePoint" is not measured.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "race/distance_point_list.h"
#include "race/racer_detail.h"

namespace vtr {

class Collider;
class Node;
class Object;
class Race_Manager;
class Rigidbody;
class TextMesh3D;
class VtrCar_Engine;

class Racer_Register : public Component {
public:
    // The name written on the component; the player's car takes the stored player name, a
    // computer driver's car the name the race manager gives it.
    std::string RacerName = "Dravik";
    int32_t RacerStanding = 0;      // the record's standing as an integer, for other components
    bool IsRacerFinished = false;   // finished, or knocked out
    bool IsRacerStarted = false;    // passed the start trigger
    bool IsRacerDestroyed = false;  // knocked out
    bool IsPlayer = false;          // the car's object carries the tag "Player"
    Ref<Race_Manager> RaceManager;
    std::shared_ptr<Racer_Detail> RacerDetail;
    int32_t RaceManagerRacerIndex = 0;  // what RegisterToGame returned
    int32_t GamerCurrentLap = 1;        // 1-based
    Ref<TextMesh3D> RacerTagName;       // the label above the car with its name
    Ref<TextMesh3D> RacerTagPlace;      // the label above the car with its position
    bool RacerTagNotFound = false;
    Ref<Node> GamerDistanceChecker;          // the child "_DistancePoint", from which distances are measured
    DistancePointList DistanceArray;         // the distance points in container order
    std::vector<Ref<Node>> CheckpointArray;  // the checkpoints in container order
    Ref<Object> CheckpointArrow;             // the scene object "CheckpointArrow"
    int32_t CurrentCheckpointIndexInContainer = 0;  // the next checkpoint the player has to pass
    bool IsCheckPointSystemEnabled = false;
    float triggerLockTime = 1.0f;                // seconds left of the trigger lock
    bool isTriggerLocked = false;                // triggers are ignored for a second after the start trigger
    int32_t CurrentDistancePointIndex = 0;       // the target: the next distance point ahead
    int32_t LastDistancePointIndex = 0;          // the target before the last advance
    bool DistanceCheckingStuffLocked = false;    // the target reached the last point of the lap
    Vector3 RelativeDPPosition = Vector3::zero;  // the target at the car's height, car axes, world units
    float AngleOfDP = 0.0f;    // degrees, yaw of the target point (the track direction there)
    float AngleOfVH = 0.0f;    // degrees, yaw of the car
    float AngleDif = 0.0f;     // degrees, AngleOfDP − AngleOfVH
    bool RotatedBack = false;  // the car faces away from the track direction
    bool From4 = false;        // the last advance went back; the next one re-locates
    bool IsWrongWay = false;
    int32_t DistanceArrayLenght = 0;
    bool HitLastDP = false;  // the target reached the last point step by step; a lap needs it
    float MyTimeFix = 0.0f;  // seconds, race clock at the start of the current lap
    std::string RacerID;     // the record's ID
    Ref<Node> ClosestDP;     // the distance point nearest to the checker at the last advance

    void Fields(FieldVisitor& f) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;

    // Laps at the finish trigger, checkpoint samples and the player's checkpoint sequence, and
    // the start trigger.
    void CheckTriggeredThings(Collider& Trigger);
    // World units still to drive on this lap: to the target point, then along the points to the
    // last one. Also advances the target and derives the wrong-way angles. 0 once finished (and
    // not knocked out), and without distance points or a distance checker.
    float CalculateRemainingDistance();
    // The first point of DPs nearest to the distance checker; nullptr for none.
    Node* GetClosestDP(const std::vector<Ref<Node>>& DPs) const;
    // The player passed the expected checkpoint: bonus time, the checkpoint sound, the next one.
    // The argument is not used.
    void SetNextCheckPoint(int PassedCheckpointIndex);
    // Turns the checkpoint arrow towards the next checkpoint.
    void UpdateCheckPointArrow();
    // Hands the car to its basic computer driver and computer-driver controller, when it has
    // both, and switches its player controller off (control/ivtr_player_controller.h).
    void SwitchToAIMode();
    // Switches the car's computer driver off (basic driver and driver brain, when present).
    void DisableAI();
    // Every node below trans (at any depth, trans itself excluded) to the named layer; a layer
    // the project does not define changes nothing.
    void ChangeLayersRecursively(Node& trans, std::string_view LayerName);
    // The nodes below RootTransform in container order; empty for nullptr.
    static std::vector<Node*> GetChildTransforms(const Node* RootTransform);

private:
    void FindRaceManager();
    void Register();
    // The record's standing in the position label, when there is one.
    void ShowStanding();
    void UpdateWrongWay();
    // The path along the first N distance points, from each one to the last, and their yaws:
    // measured again only when the points change or move (track points never do).
    void MeasurePath(int n);
    // TRIGGER is the checkpoint this car has to pass next.
    bool IsExpectedCheckpoint(const Object& trigger) const;
    static bool RaceHasPlayer(const Race_Manager& manager);
    // A computer car's checkpoint passage in a time attack without a player's car: the race's
    // clock then runs on the leader's pace, so the first car to make each passage (the first
    // through its expected checkpoint that many times) earns the checkpoint's bonus for the race;
    // the others only follow their own sequence.
    void KeepTimeAttackClock(const Object& trigger);
    // The speed at TRIGGER (a checkpoint) goes into the record unless this lap has one from it.
    void SampleSpeed(const Object& trigger);

    bool raceManagerLookedUp_ = false;
    bool missingLayerWarned_ = false;
    int32_t checkpointPassages_ = 0;  // expected checkpoints passed, in a time attack without a player
    Ref<Rigidbody> body_;             // the car's rigid body, found on start; speeds are 0 without one
    Ref<VtrCar_Engine> engine_;       // the pedals and gear of the lap telemetry; may be absent
    // Checkpoint passages come inside physics steps: the record's list is reserved at registration
    // and handed over at the first one.
    std::vector<Racer_Detail::SectorSpeedAndTime> sectorRoom_;
    // By checkpoint (container order): the lap of its speed sample, -1 before the first. A car
    // passes a checkpoint through several colliders, or backs and spins through it again; one
    // sample per checkpoint and lap keeps such a car from gaining in a speed trap.
    std::vector<int32_t> sampledLap_;
    std::vector<uint64_t> pathVersions_;  // world versions of the points the path was measured for
    // When the last check found DistanceArray to be the race manager's watched points: the
    // list's writes and the manager's version then; while both hold, the path stands unchecked.
    bool pathWatched_ = false;
    uint64_t pathListWrites_ = 0;
    uint64_t pathWatchVersion_ = 0;
    std::vector<float> pathAfter_;  // world units along the points from each one to the last
    std::vector<float> pathYaw_;    // degrees, each point's yaw
    // The label ShowStanding last wrote, and the standing it wrote there.
    const TextMesh3D* shownPlace_ = nullptr;
    float shownStanding_ = 0.0f;
};

}  // namespace vtr
