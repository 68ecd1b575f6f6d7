#pragma once
// The component that runs a race, on the scene object "_RaceManager". Its start step prepares the
// race: layer rules, the HUD, race audio and camera it talks to, the checkpoint system, every car
// spawned on the grid from templates, and the countdown armed. Cars register their records with
// it; computer drivers ask it for their names.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "race/distance_point_watch.h"
#include "race/ivtr_camera.h"
#include "race/ivtr_ui.h"
#include "race/race_enums.h"
#include "race/racer_detail.h"

namespace vtr {

class Object;
class Node;
class Template;
class Race_Audio;
class CheckPointItem;

class Race_Manager : public Component {
public:
    Ref<Object> Waypoints;    // waypoint container
    Ref<Object> SpawnPoints;  // container of the grid positions
    Ref<Object> CheckPoints;  // checkpoint container; may be missing or empty
    Ref<Object> StartPoint;   // start trigger, known by its object name
    Ref<Object> FinishPoint;  // finish trigger, known by its object name
    RaceTypeEnum RaceType = RaceTypeEnum::Sprint;
    int32_t RaceLaps = 1;     // raised to 1 when below 1
    int32_t RacePlayers = 2;  // cars including the player; raised to 1 when below 1
    float RaceLength = 0.0f;  // world units, one lap along the distance points
    // Set when a player car takes part; the car itself comes from the Race_PrefabStore.
    std::shared_ptr<Template> HumanRacerPrefab;
    // 1-based grid position of the player's car; drawn at random on creation.
    int32_t PlayerSpawnPosition = 1;
    std::vector<std::shared_ptr<Template>> AIRacerPrefab;  // computer car templates
    std::vector<int32_t> SpawnedAIs;                       // template indices used (OneTimeEach)
    int32_t LastSpawnedAIIndex = 0;                        // next template index in Order mode
    eAISpawnOrder AiSpawnOrder = eAISpawnOrder::Random;
    eAISpawnMode AiSpawnMode = eAISpawnMode::Random;
    eAINamingMode AiNamingMode = eAINamingMode::Random;
    bool AiContinuesAfterFinish = false;
    bool PlayerContinuesAfterFinish = false;
    bool StopRaceOnPlayerFinish = false;
    bool KickLastRacerAfter2ndLast = false;
    bool MoveKickedRacerToIgnoreLayer = true;
    bool MoveRespawnToIgnoreLayer = true;  // check the layers and set their collision rules at start
    bool IsRaceReady = false;
    bool RaceStartsOnStartup = true;  // arm the countdown as soon as set-up is done
    int32_t RaceActiveLap = 1;
    float TimeTotal = 0.0f;    // seconds, race clock
    float TimeCurrent = 0.0f;  // seconds, the player's current lap
    float CurrentTimeFixForPlayer = 0.0f;
    float TimePlayerLast = 0.0f;
    float TimePlayerBest = 0.0f;
    float TimeNextCheckPoint = 0.0f;
    float TimeTotalCheckPoint = 0.0f;  // seconds of time-attack allowance
    int32_t TimerCountdownFrom = 5;    // countdown steps
    bool IsRaceStarted = false;
    bool IsRaceFinished = false;
    bool EnableCheckPointSystem = false;
    bool EnableStartupCamera = true;
    bool tmpFinished = false;
    bool isCounting = false;
    float TimeStart = 0.0f;
    float TimeTotalFix = 0.0f;
    int32_t CurrentCount = 0;  // current countdown step
    Ref<IVtrUI> GameUIComponent;
    Ref<Race_Audio> GameAudioComponent;
    bool StartMusicAfterCountdown = true;
    float DistancePointDensity = 50.0f;
    Ref<Object> DistanceTransformContainer;
    std::vector<Ref<Node>> DistanceMeasurementObjects;
    bool ShowDistanceGizmos = false;
    std::vector<std::shared_ptr<Racer_Detail>> ListRacers;
    std::vector<std::string> AIRacerNames;    // loaded from the names file on creation
    std::vector<std::string> ListRacerNames;  // names still free
    std::string LastRacerID;
    std::string LastRacerName;
    bool HumanDeployed = false;
    Ref<IVtrCamera> GameCamereComponent;
    bool isRaceFinishPushed = false;
    eSpeedTrapMode SpeedTrapMode = eSpeedTrapMode::HighestTotalSpeed;
    bool EnableCheckpointArrow = true;
    float WorkingFPS = 0.0f;
    std::vector<int32_t> Indexes;  // scratch list of template indices
    int32_t _lastI = -1;
    float countdown_internal_timer = 1.0f;  // seconds to the next countdown step

    void Fields(FieldVisitor& f) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    // With ShowDistanceGizmos: an icon at every distance point.
    void OnGizmos(Gizmos& gizmos) override;
    // The race step of every frame (race_manager_clock.cpp): frame rate, countdown, race clock,
    // ranking by race type, lap knockout, time-attack countdown, then the end-of-race check.
    void OnFrame() override;

    // Appends GamerDetail to the racer list and returns the index of the first record whose ID
    // equals its ID; -1 for a null record, which is not added.
    int32_t RegisterToGame(std::shared_ptr<Racer_Detail> GamerDetail);
    // A registration ID for a new racer: the text of a random number in 1000..49999 that no
    // registered racer uses.
    std::string NewRacerID() const;
    // A computer driver's display name by AiNamingMode. Free names are given once each; when they
    // run out, the names are given again with a number ("Rossa 2").
    std::string GetNameForRacer(const std::string& NameOnRegisterComponent);
    // Arms the countdown; only once the race is ready.
    void StartRace();
    // The countdown reached zero: the race starts.
    void StartGame();
    void ShowWrongWayForPlayer(bool isWrongWay);
    // Lays the distance points along the waypoint spline under a new "_DistanceContainer": one
    // point per DistancePointDensity (a whole number, at least the waypoint count) at evenly spaced
    // curve times, named "00", "01", ..., less those at the end of the line past the finish line,
    // then the finish point named by the number of points before it (the density when none was
    // past the finish); each faces the next, and RaceLength grows by the chain's length. Without Waypoints,
    // with fewer than 2 waypoints or without a SplineInterpolator on this object the race has no distance
    // points, with one warning. Runs once, at the end of set-up.
    void CreateDistanceMeasurementTransforms();
    // Adds the checkpoint's bonus to the time-attack allowance. The player's car adds its own
    // bonus; this serves other callers.
    void PlayerPassedCheckPoint(const CheckPointItem& PassedCheckPoint);
    std::vector<std::shared_ptr<Racer_Detail>>& RegisteredRacers() { return ListRacers; }
    const std::vector<std::shared_ptr<Racer_Detail>>& RegisteredRacers() const { return ListRacers; }

    // The first template index not in SpawnedAIs, in a freshly shuffled order; -1 when all are used.
    int32_t FindNextNotSpawnedAiIndex();

    // Grows whenever a point below DistanceTransformContainer moved, turned or went; the points
    // are checked once per frame for all racers (distance_point_watch.h).
    uint64_t DistancePointsVersion() { return distancePointWatch_.Version(DistanceTransformContainer.Get()); }
    const std::vector<Ref<Node>>& WatchedDistancePoints() const { return distancePointWatch_.Points(); }

private:
    void SetUpLayers();
    // An open waypoint line whose finish lies far from the start: the track is raced once from
    // one end to the other.
    bool IsPointToPoint() const;
    void InitRace();
    void SpawnComputerCar(int templateIndex, const Node& spawnPoint, int gridPosition);
    // In a run with no one at the controls the computer driver takes the car (unattended_player.h).
    void SpawnPlayerCar(const Node& spawnPoint);
    // The car's child "_CameraTarget", or its root node; added to the camera's targets.
    Node& AddCameraTarget(Object& car);
    void RefillRacerNames();
    // Turns every distance point but the last (the finish point) to look at the next one, in
    // numeric order of their names.
    void FixDistancePointRotations();
    // The steps of OnFrame, in race_manager_clock.cpp.
    void CountDownForGameStart();
    void StartTimer();
    void CalculateStandingsByDistance();
    void CalculateStandingsByHighSpeed();
    void CalculateStandingsByTotalHighSpeed();
    void GetLastRacer();
    void CalculateCheckPointTime();
    void CheckIsRaceFinished();

    // The on-screen wheel, pedals and buttons of the touch managers ("_VtrTapcraftManager",
    // "_TapcraftProManager") go off unless the player's car is a touch car: on a desktop they
    // would do nothing for a keyboard or pad car, and nobody touches an all-computer race.
    void HideTouchControls();

    int nameRefills_ = 0;                  // times the free names ran out
    bool playerHasTouchControls_ = false;  // the player's car steers by the touch items
    DistancePointWatch distancePointWatch_;
};

}  // namespace vtr
