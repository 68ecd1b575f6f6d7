#include "race/race_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "control/vtr_car_c2_mobile_race.h"
#include "frontend/menu_controller.h"
#include "platform/base/debug.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "presentation/race_audio.h"
#include "race/race_prefab_store.h"
#include "race/racer_names.h"
#include "race/unattended_player.h"
#include "race/vtr_messages.h"
#include "track/check_point_item.h"
#include "track/container_order.h"
#include "track/spline_interpolator.h"
#include "track/way_point_manager.h"

namespace vtr {

VTR_COMPONENT(Race_Manager);

namespace {

constexpr std::string_view kLayersMissing =
    "VANTOR WARNING\r\nOne of more required layers (AI,IGNORE or OBSTACLE) not created. Please check "
    "documentation "
    "for required layers!";
constexpr std::string_view kRaceAudioMissing =
    "VANTOR WARNING\r\nRace Audio component not found or disabled! Race Audio will not managed by "
    "RaceManager";
constexpr std::string_view kRaceUIMissing =
    "VANTOR WARNING\r\nRace HUD not found! The _RaceManager object needs a component that implements IVtrUI. "
    "Countdown, wrong-way sign and results will not be shown";
constexpr std::string_view kPrefabStoreMissing =
    "VANTOR WARNING\r\nRace_PrefabStore component not found on _RaceManager! The player car will not be "
    "spawned";

// Registration IDs are drawn from this range.
constexpr int kFirstRacerID = 1000;
constexpr int kLastRacerID = 49999;

}  // namespace

void Race_Manager::Fields(FieldVisitor& f) {
    f("Waypoints", Waypoints);
    f("SpawnPoints", SpawnPoints);
    f("CheckPoints", CheckPoints);
    f("StartPoint", StartPoint);
    f("FinishPoint", FinishPoint);
    f("RaceType", RaceType);
    f("RaceLaps", RaceLaps);
    f("RacePlayers", RacePlayers);
    f("RaceLength", RaceLength);
    f("HumanRacerPrefab", HumanRacerPrefab);
    f("PlayerSpawnPosition", PlayerSpawnPosition);
    f("AIRacerPrefab", AIRacerPrefab);
    // SpawnedAIs and LastSpawnedAIIndex are fields too, so a race can begin with templates already
    // counted as used.
    f("SpawnedAIs", SpawnedAIs);
    f("LastSpawnedAIIndex", LastSpawnedAIIndex);
    f("AiSpawnOrder", AiSpawnOrder);
    f("AiSpawnMode", AiSpawnMode);
    f("AiNamingMode", AiNamingMode);
    f("AiContinuesAfterFinish", AiContinuesAfterFinish);
    f("PlayerContinuesAfterFinish", PlayerContinuesAfterFinish);
    f("StopRaceOnPlayerFinish", StopRaceOnPlayerFinish);
    f("KickLastRacerAfter2ndLast", KickLastRacerAfter2ndLast);
    f("MoveKickedRacerToIgnoreLayer", MoveKickedRacerToIgnoreLayer);
    f("MoveRespawnToIgnoreLayer", MoveRespawnToIgnoreLayer);
    f("RaceStartsOnStartup", RaceStartsOnStartup);
    f("TimerCountdownFrom", TimerCountdownFrom);
    f("EnableStartupCamera", EnableStartupCamera);
    f("StartMusicAfterCountdown", StartMusicAfterCountdown);
    f("DistancePointDensity", DistancePointDensity);
    f("ShowDistanceGizmos", ShowDistanceGizmos);
    f("SpeedTrapMode", SpeedTrapMode);
    f("EnableCheckpointArrow", EnableCheckpointArrow);
}

// The draw replaces a PlayerSpawnPosition held before; with RacePlayers 6 the player gets a slot
// from 1 to 6, both included.
void Race_Manager::OnCreate() {
    // RacePlayers is raised to 1 only at set-up, so the draw guards against a scene value below 1.
    PlayerSpawnPosition = Random::Global().RangeIntInclusive(1, std::max(1, RacePlayers));
    // AIRacerNames stays complete as the source for refills; names are handed out from its copy in
    // ListRacerNames.
    AIRacerNames = GetRacerNames();
}

void Race_Manager::OnStart() {
    if (MoveRespawnToIgnoreLayer) SetUpLayers();
    InitRace();
}

// The container is created as an object of its own, not attached to this one, so it is removed
// here. The distance points are its children.
void Race_Manager::OnDestroy() {
    if (Object* container = DistanceTransformContainer.Get()) Destroy(*container);
}

void Race_Manager::SetUpLayers() {
    const ProjectSettings& project = ProjectSettings::Current();
    const int ai = project.NameToIndex("AI");
    const int ignore = project.NameToIndex("IGNORE");
    // Layer 0 is the default layer, never one of ours.
    if (ai < 1 || ignore < 1) {
        Log::Warning(kLayersMissing);
        return;
    }
    // Cars on IGNORE pass through AI cars and through each other; AI against AI is left as it was.
    Physics::IgnoreLayerCollision(ai, ignore, true);
    Physics::IgnoreLayerCollision(ignore, ignore, true);
}

void Race_Manager::InitRace() {
    if (RaceLaps < 1) RaceLaps = 1;
    if (RacePlayers < 1) RacePlayers = 1;

    GameUIComponent = GetComponent<IVtrUI>();
    if (!GameUIComponent) Log::Warning(kRaceUIMissing);

    GameAudioComponent = GetComponent<Race_Audio>();
    if (Race_Audio* audio = GameAudioComponent.Get()) {
        audio->InitAudio();
    } else {
        Log::Warning(kRaceAudioMissing);
    }

    // A camera object without a camera component cannot follow the race either.
    Object* cameraObject = FindObject("_GameCamera");
    GameCamereComponent = cameraObject != nullptr ? cameraObject->GetComponent<IVtrCamera>() : nullptr;
    IVtrCamera* camera = GameCamereComponent.Get();
    if (camera == nullptr) {
        Log::Warning(VtrMessages::GameCameraMissing);
        Debug::Break();
        return;
    }
    camera->SetIsStartupAnimationEnabled(EnableStartupCamera);

    ListRacerNames = AIRacerNames;

    const std::vector<Node*> checkpoints = ContainerOrder(CheckPoints.Get());
    if (!checkpoints.empty()) {
        EnableCheckPointSystem = true;
        const CheckPointItem* first = checkpoints.front()->GetObject().GetComponent<CheckPointItem>();
        if (first != nullptr) {
            TimeTotalCheckPoint = first->CheckpointTime;
        } else {
            TimeTotalCheckPoint = 0.0f;
            Log::Warning("VANTOR WARNING\r\nFirst checkpoint \"" + checkpoints.front()->GetObject().Name() +
                         "\" has no CheckPointItem! Its checkpoint time and bonus count as 0");
        }
    } else {
        Log::Info(VtrMessages::CheckpointSystemDisabled);
        EnableCheckPointSystem = false;
    }

    if (!SpawnPoints) {
        Log::Warning(VtrMessages::SpawnPointsObjectMissing);
        Debug::Break();
        return;
    }
    const std::vector<Node*> spawnPoints = ContainerOrder(SpawnPoints.Get());
    if (camera->TargetObjects() == nullptr) camera->SetTargetObjects({});
    if (PlayerSpawnPosition > RacePlayers) PlayerSpawnPosition = RacePlayers;

    // A point-to-point track is raced once from start to finish: a second lap would have to drive
    // back to the start line, which no line of the track leads to.
    if (RaceLaps > 1 && IsPointToPoint()) {
        Log::Warning("VANTOR WARNING\r\nRaceLaps " + std::to_string(RaceLaps) +
                     " on a point-to-point track! The race is run once from start to finish");
        RaceLaps = 1;
    }

    for (size_t i = 0; i < spawnPoints.size(); ++i) {
        const int gridPosition = static_cast<int>(i) + 1;
        const Node& spawnPoint = *spawnPoints[i];
        if (HumanRacerPrefab && !HumanDeployed && gridPosition == PlayerSpawnPosition) {
            SpawnPlayerCar(spawnPoint);
        } else if (!AIRacerPrefab.empty() && AIRacerPrefab.front()) {
            const int templates = static_cast<int>(AIRacerPrefab.size());
            int k = 0;
            bool endSpawning = false;
            if (AiSpawnOrder == eAISpawnOrder::Order) {
                k = LastSpawnedAIIndex;
                // Once the grown index exceeds the template count, spawning ends. A scene value at
                // the int limit is not grown past it.
                endSpawning = k >= templates;
                if (k < std::numeric_limits<int32_t>::max()) ++LastSpawnedAIIndex;
            } else if (AiSpawnOrder == eAISpawnOrder::Random && templates >= 2) {
                if (AiSpawnMode == eAISpawnMode::Random) {
                    k = Random::Global().RangeIntInclusive(0, templates - 1);
                } else if (AiSpawnMode == eAISpawnMode::OneTimeEach) {
                    k = FindNextNotSpawnedAiIndex();
                    if (k >= 0) {
                        SpawnedAIs.push_back(k);
                    } else {
                        // Every template has raced: the player takes this slot, and the grid is full.
                        if (!HumanDeployed) SpawnPlayerCar(spawnPoint);
                        endSpawning = true;
                    }
                }
            }
            if (endSpawning) break;
            SpawnComputerCar(k, spawnPoint, gridPosition);
        }
        if (gridPosition == RacePlayers) break;
    }

    if (!playerHasTouchControls_) HideTouchControls();
    CreateDistanceMeasurementTransforms();
    IsRaceReady = true;
    CurrentCount = TimerCountdownFrom;
    if (RaceStartsOnStartup) StartRace();
    if (!StartMusicAfterCountdown && GameAudioComponent) GameAudioComponent->IsBackgroundMusicStarted = true;
}

void Race_Manager::SpawnComputerCar(int templateIndex, const Node& spawnPoint, int gridPosition) {
    // A scene can set LastSpawnedAIIndex, so Order mode may point outside the list.
    if (templateIndex < 0 || templateIndex >= static_cast<int>(AIRacerPrefab.size())) {
        Log::Warning("VANTOR WARNING\r\nAIRacerPrefab has no entry " + std::to_string(templateIndex) +
                     "! No car is spawned at grid position " + std::to_string(gridPosition));
        return;
    }
    const std::shared_ptr<Template>& source = AIRacerPrefab[static_cast<size_t>(templateIndex)];
    if (!source) {
        Log::Warning("VANTOR WARNING\r\nAIRacerPrefab entry " + std::to_string(templateIndex) +
                     " is empty! No car is spawned at grid position " + std::to_string(gridPosition));
        return;
    }
    Object& car = Instantiate(*source, spawnPoint.Position(), spawnPoint.Rotation());
    // Computer cars are added to the camera's target list as well, so the target-change button can
    // reach them.
    Node& target = AddCameraTarget(car);
    // Until a player car is on the grid the camera follows the last computer car spawned.
    if (!HumanDeployed) GameCamereComponent->SetTargetVehicle(&target);
}

void Race_Manager::SpawnPlayerCar(const Node& spawnPoint) {
    const Race_PrefabStore* store = GetComponent<Race_PrefabStore>();
    if (store == nullptr) {
        Log::Warning(kPrefabStoreMissing);
        return;
    }
    const std::shared_ptr<Template> source = store->GetPrefab(MenuController::objectIndex);
    if (!source) return;
    Object& car = Instantiate(*source, spawnPoint.Position(), spawnPoint.Rotation());
    playerHasTouchControls_ = car.GetComponent<VtrCar_C2_MobileRace>() != nullptr;
    if (Engine::Current().Config().unattended) HandToComputerDriver(car);
    GameCamereComponent->SetTargetVehicle(&AddCameraTarget(car));
    HumanDeployed = true;
}

void Race_Manager::HideTouchControls() {
    // The managers' objects hold their items as children: inactive, they draw and read nothing.
    for (const char* name : {"_VtrTapcraftManager", "_TapcraftProManager"}) {
        if (Object* controls = FindObject(name)) controls->SetActive(false);
    }
}

bool Race_Manager::IsPointToPoint() const {
    // The waypoint line says whether the track closes into a loop. A line left open whose finish
    // lies by the start (a circuit's start line is a few metres from its finish, 12 m on
    // Demo-Circuit) is still a circuit.
    constexpr float kMostStartToFinishOnACircuit = 50.0f;  // m
    const Object* line = Waypoints.Get();
    const WayPointManager* manager = line != nullptr ? line->GetComponent<WayPointManager>() : nullptr;
    const Object* start = StartPoint.Get();
    const Object* finish = FinishPoint.Get();
    if (manager == nullptr || manager->CloseSpline || start == nullptr || finish == nullptr) return false;
    return Vector3::Distance(start->GetNode().Position(), finish->GetNode().Position()) >
           kMostStartToFinishOnACircuit;
}

// Needs GameCamereComponent to be set, which InitRace makes sure of before it spawns cars. Returns
// the node it added, so that the caller can also make it the followed one.
Node& Race_Manager::AddCameraTarget(Object& car) {
    Node* target = car.GetNode().Find("_CameraTarget");
    // The car's own node can stand in, because the race camera treats a target without a parent as
    // the car root.
    if (target == nullptr) target = &car.GetNode();
    IVtrCamera* camera = GameCamereComponent.Get();
    if (camera->TargetObjects() == nullptr) camera->SetTargetObjects({});
    camera->TargetObjects()->push_back(Ref<Node>(target));
    return *target;
}

// Shuffles all template indexes and returns the first one not in SpawnedAIs, or −1 when each has
// been used. A shuffled 2, 0, 1 with 2 already spawned gives 0. Since every index is looked at
// once, the search ends even when few or none are left, which drawing again and again would not
// ensure.
int32_t Race_Manager::FindNextNotSpawnedAiIndex() {
    const int count = static_cast<int>(AIRacerPrefab.size());
    Indexes.clear();
    for (int i = 0; i < count; ++i) Indexes.push_back(i);
    // A generator of its own for each shuffle, seeded from the global one so a seeded run repeats.
    Rng shuffle(Random::Global().NextU32());
    // Swaps a random one of the first n entries to place n − 1 and then shrinks n, so a placed
    // entry is not moved again. The range includes n − 1 itself, as an entry may also stay where
    // it is.
    for (int n = count; n >= 2; --n) {
        const int j = shuffle.RangeIntInclusive(0, n - 1);
        std::swap(Indexes[static_cast<size_t>(j)], Indexes[static_cast<size_t>(n - 1)]);
    }
    for (const int32_t index : Indexes) {
        if (std::find(SpawnedAIs.begin(), SpawnedAIs.end(), index) == SpawnedAIs.end()) return index;
    }
    return -1;
}

// Adds the racer and returns the index of the first entry with its ID, or −1 for a null detail.
// IDs must be unique for that index to be the new entry's own; with a repeated ID the earlier
// racer's index comes back.
int32_t Race_Manager::RegisterToGame(std::shared_ptr<Racer_Detail> GamerDetail) {
    if (!GamerDetail) return -1;
    // Copied before the pointer is moved into the list, since GamerDetail is empty afterwards.
    const std::string id = GamerDetail->ID;
    ListRacers.push_back(std::move(GamerDetail));
    for (size_t i = 0; i < ListRacers.size(); ++i) {
        if (ListRacers[i]->ID == id) return static_cast<int32_t>(i);
    }
    return -1;
}

// Draws until the number is not in ListRacers. The result is not reserved: it counts as taken only
// once a racer carrying it has been registered.
std::string Race_Manager::NewRacerID() const {
    // Both ends can be drawn, hence the + 1: 49999 − 1000 + 1 = 49000 numbers.
    const size_t possible = static_cast<size_t>(kLastRacerID - kFirstRacerID + 1);
    for (;;) {
        std::string id = std::to_string(Random::Global().RangeIntInclusive(kFirstRacerID, kLastRacerID));
        // With every number taken (never in a race) a repeat is the only answer left.
        if (ListRacers.size() >= possible) return id;
        const bool taken =
            std::any_of(ListRacers.begin(), ListRacers.end(),
                        [&id](const std::shared_ptr<Racer_Detail>& racer) { return racer->ID == id; });
        if (!taken) return id;
    }
}

std::string Race_Manager::GetNameForRacer(const std::string& NameOnRegisterComponent) {
    switch (AiNamingMode) {
        case eAINamingMode::Random: {
            // The refill comes first, because an empty list would make last −1 and leave nothing
            // to draw from.
            if (ListRacerNames.empty()) RefillRacerNames();
            const int last = static_cast<int>(ListRacerNames.size()) - 1;
            const auto at = ListRacerNames.begin() + Random::Global().RangeIntInclusive(0, last);
            // The text is moved out before the erase, which destroys the entry. Removing it keeps
            // an entry from being given out twice.
            std::string name = std::move(*at);
            ListRacerNames.erase(at);
            return name;
        }
        case eAINamingMode::Order: {
            if (ListRacerNames.empty()) RefillRacerNames();
            std::string name = std::move(ListRacerNames.front());
            ListRacerNames.erase(ListRacerNames.begin());
            return name;
        }
        case eAINamingMode::FromRacerRegister:
            // The caller's name is returned as it is; the name lists stay untouched and repeats
            // are possible.
            return NameOnRegisterComponent;
    }
    // Reached for a stored naming mode that matches no member: the racer gets an empty name.
    return {};
}

void Race_Manager::RefillRacerNames() {
    // A file without names still gives readable ones: the built-in set, as they are in their first
    // round. Each later round numbers them: "Rossa 2", then "Rossa 3".
    const std::vector<std::string>& base = AIRacerNames.empty() ? DefaultRacerNames() : AIRacerNames;
    // InitRace has already handed out the file's names as round 1, so with nameRefills_ at 0 the
    // first refill is round 2. The built-in set starts at round 1 and gets no suffix.
    const int round = (AIRacerNames.empty() ? 1 : 2) + nameRefills_++;
    const std::string suffix = round == 1 ? std::string() : " " + std::to_string(round);
    for (const std::string& name : base) ListRacerNames.push_back(name + suffix);
}

// HUD and camera both receive the first number here, so the start-up framing matches the count
// from the beginning: a count of 3 selects the camera's Second3 framing.
void Race_Manager::StartRace() {
    if (!IsRaceReady) return;
    if (IVtrUI* hud = GameUIComponent.Get()) {
        hud->SetShowCountdownWindow(true);
        hud->SetCurrentCount(static_cast<float>(CurrentCount));
    }
    if (IVtrCamera* camera = GameCamereComponent.Get()) camera->SetCurrentCount(CurrentCount);
    isCounting = true;
}

void Race_Manager::StartGame() {
    if (IVtrUI* hud = GameUIComponent.Get()) hud->SetShowCountdownWindow(false);
    IsRaceStarted = true;
    if (StartMusicAfterCountdown && GameAudioComponent) GameAudioComponent->IsBackgroundMusicStarted = true;
}

// Without a HUD the call has no effect.
void Race_Manager::ShowWrongWayForPlayer(bool isWrongWay) {
    if (IVtrUI* hud = GameUIComponent.Get()) hud->SetShowWrongWayWindow(isWrongWay);
}

namespace {

// The distance points are sampled over this many seconds of curve time.
constexpr int kDistanceCurveSeconds = 5;
// More points than this only cost time; a scene asking for more gets this many.
constexpr int kMostDistancePoints = 10000;

// DistancePointDensity as the whole number of points to sample: at least the waypoint count
// (also for a value that is not a number), a fraction rounded up, at most kMostDistancePoints.
// Point names are the sample numbers, so the finish point, named by the density, must be a whole
// number too.
int WholeDistancePointDensity(float density, int waypointCount) {
    // A value that is not a number fails every comparison, so the negated test catches it; a plain
    // "density < waypointCount" would let it through to the conversion below.
    if (!(density >= static_cast<float>(waypointCount))) return waypointCount;
    if (density > static_cast<float>(kMostDistancePoints)) {
        Log::Warning("VANTOR WARNING\r\nDistancePointDensity " + FloatText(density) + " is above " +
                     std::to_string(kMostDistancePoints) + "! " + std::to_string(kMostDistancePoints) +
                     " distance points are used");
        return kMostDistancePoints;
    }
    // 20.3 becomes 21, and the comparison that follows warns only when rounding changed the value.
    const float whole = std::ceil(density);
    if (whole != density) {
        Log::Warning("VANTOR WARNING\r\nDistancePointDensity " + FloatText(density) +
                     " is not a whole number! " + std::to_string(static_cast<int>(whole)) +
                     " distance points are used");
    }
    return static_cast<int>(whole);
}

// A waypoint line may run on past the finish line (Demo-Sprint's last waypoint lies 15 m beyond
// it). Samples there would come before the finish point in the chain while lying behind it on the
// road: a car would cross the finish line before reaching them, its lap would not count, and it
// would never finish. The trailing samples the finish lies behind (seen along the chain) go; the
// first sample always stays.
void DropSamplesPastTheFinish(std::vector<Vector3>& samples, const Vector3& finish) {
    while (samples.size() >= 2) {
        const Vector3& last = samples[samples.size() - 1];
        const Vector3& before = samples[samples.size() - 2];
        if (Vector3::Dot(finish - last, last - before) >= 0.0f) return;
        samples.pop_back();
    }
}

// "00" .. "09", then "10", "11", ...
std::string DistancePointName(int index) {
    // Two digits make text order equal numeric order up to 99.
    return index < 10 ? "0" + std::to_string(index) : std::to_string(index);
}

}  // namespace

void Race_Manager::CreateDistanceMeasurementTransforms() {
    if (!Waypoints) {
        Log::Warning(
            "VANTOR WARNING\r\nWaypoints is not set! No distance points are built and race progress is not "
            "measured");
        return;
    }
    Object& container = CreateObject("_DistanceContainer");
    DistanceTransformContainer = &container;

    const std::vector<Node*> waypoints = ContainerOrder(Waypoints.Get());
    if (waypoints.size() < 2) {
        Log::Warning("VANTOR WARNING\r\nWaypoints \"" + Waypoints->Name() +
                     "\" holds fewer than 2 waypoints! No distance points are built and race progress is not "
                     "measured");
        return;
    }
    SplineInterpolator* spline = GetComponent<SplineInterpolator>();
    if (spline == nullptr) {
        Log::Warning(
            "VANTOR WARNING\r\nSplineInterpolator not found on _RaceManager! No distance points are built "
            "and race progress is not measured");
        return;
    }

    const int density = WholeDistancePointDensity(DistancePointDensity, static_cast<int>(waypoints.size()));
    DistancePointDensity = static_cast<float>(density);
    SetupWaypointPath(*spline, waypoints, static_cast<float>(kDistanceCurveSeconds), false);
    spline->StartInterpolation(nullptr, false, eWrapMode::ONCE);
    std::vector<Vector3> samples;
    samples.reserve(static_cast<size_t>(density));
    for (int i = 0; i < density; ++i) {
        const float t = static_cast<float>(kDistanceCurveSeconds * i) / DistancePointDensity;
        samples.push_back(spline->GetHermiteAtTime(t));
    }

    const Object* finish = FinishPoint.Get();
    if (finish != nullptr) DropSamplesPastTheFinish(samples, finish->GetNode().Position());
    for (size_t i = 0; i < samples.size(); ++i) {
        Node& point = CreateObject(DistancePointName(static_cast<int>(i))).GetNode();
        point.SetParent(&container.GetNode());
        point.SetPosition(samples[i]);
    }
    if (finish == nullptr) {
        Log::Warning(VtrMessages::FinishPointMissing);
        return;
    }
    Node& finishPoint = CreateObject(std::to_string(samples.size())).GetNode();
    finishPoint.SetParent(&container.GetNode());
    finishPoint.SetPositionAndRotation(finish->GetNode().Position(), finish->GetNode().Rotation());

    const std::vector<Node*> chain = ContainerOrder(&container);
    DistanceMeasurementObjects.assign(chain.begin(), chain.end());
    for (size_t i = 1; i < chain.size(); ++i) {
        RaceLength += Vector3::Distance(chain[i - 1]->Position(), chain[i]->Position());
    }
    FixDistancePointRotations();
}

void Race_Manager::FixDistancePointRotations() {
    // Numeric order, like every other reader of the chain: from 100 points on the text order of
    // the names ("100" before "11") would turn points towards the wrong neighbour.
    const std::vector<Node*> chain = ContainerOrder(DistanceTransformContainer.Get());
    // The last point has no successor and keeps the finish point's rotation. Writing i + 1 <
    // size() also holds for an empty chain, where size() − 1 would wrap to a huge unsigned number.
    for (size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->LookAt(chain[i + 1]->Position());
}

void Race_Manager::OnGizmos(Gizmos& gizmos) {
    const Object* container = DistanceTransformContainer.Get();
    if (!ShowDistanceGizmos || container == nullptr) return;
    for (const Node* point : container->GetNode().Children()) {
        gizmos.DrawIcon(point->Position(), "distance point");
    }
}

}  // namespace vtr
