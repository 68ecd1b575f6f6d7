#include "race/racer_register.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "control/ivtr_player_controller.h"
#include "control/vtr_car_ai_controller.h"
#include "drivers/ai_basic.h"
#include "drivers/ai_brain.h"
#include "drivers/vtr_racer_basic_ai.h"
#include "frontend/player_name.h"
#include "platform/base/debug.h"
#include "platform/base/log.h"
#include "platform/base/parse.h"
#include "platform/base/text.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/text_mesh_3d.h"
#include "presentation/race_audio.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "race/vtr_messages.h"
#include "track/check_point_item.h"
#include "track/container_order.h"
#include "vehicle/car_engine.h"

namespace vtr {

VTR_COMPONENT(Racer_Register);

namespace {

constexpr std::string_view kIgnoreLayer = "IGNORE";
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kCheckPointTag = "CheckPoint";

// Triggers are ignored for this long after the start trigger, seconds.
constexpr float kTriggerLockSeconds = 1.0f;
// The target point advances once it is at most this far ahead of the car, world units.
constexpr float kAdvanceWithin = 1.0f;
// The car faces away from the track once its yaw is this far (degrees) from the track's.
constexpr float kRotatedBackFrom = 80.0f;
// Above kWrongWayAboveKmh and this far (degrees) from the track's yaw, it drives against the track.
constexpr float kWrongWayFrom = 120.0f;
constexpr float kWrongWayAboveKmh = 10.0f;
constexpr float kKmhPerMetrePerSecond = 3.6f;

// The angle (degrees, 0 … 180) between two yaws of 0 … 360° that are DIFFERENCE degrees apart,
// taken round the short way: yaws of 350° and 10° are 20° apart, not 340°, so a car turned 88° off
// the track counts the same on either side of it.
float YawGap(float difference) {
    const float magnitude = std::fmod(std::fabs(difference), 360.0f);
    return magnitude > 180.0f ? 360.0f - magnitude : magnitude;
}

void SetLayerBelow(const Node& node, int layer) {
    for (Node* child : node.Children()) {
        child->GetObject().SetLayer(layer);
        SetLayerBelow(*child, layer);
    }
}

std::vector<Ref<Node>> AsRefs(const std::vector<Node*>& nodes) {
    return {nodes.begin(), nodes.end()};
}

const std::string& NameOf(const Ref<Node>& node) {
    return node->GetObject().Name();
}

TextMesh3D* LabelAt(const Node& car, std::string_view path) {
    const Node* label = car.Find(path);
    return label != nullptr ? label->GetObject().GetComponent<TextMesh3D>() : nullptr;
}

}  // namespace

void Racer_Register::Fields(FieldVisitor& f) {
    f("RacerName", RacerName);
}

void Racer_Register::OnCreate() {
    // A component disabled at creation looks up on its start step, when it is first enabled.
    if (Enabled()) FindRaceManager();
}

void Racer_Register::FindRaceManager() {
    raceManagerLookedUp_ = true;
    if (Object* managerObject = FindObject("_RaceManager")) {
        RaceManager = managerObject->GetComponent<Race_Manager>();
    }
    if (GetObject().CompareTag(kPlayerTag)) {
        RacerName = PlayerRacerName();
        IsPlayer = true;
    }
}

void Racer_Register::OnStart() {
    if (!raceManagerLookedUp_) FindRaceManager();
    Race_Manager* manager = RaceManager.Get();
    const Node& car = GetNode();

    GamerDistanceChecker = car.Find("_DistancePoint");
    if (!GamerDistanceChecker) {
        Log::Error(VtrMessages::DistanceCheckerMissing);
        Debug::Break();
    }
    body_ = GetComponent<Rigidbody>();
    engine_ = GetComponent<VtrCar_Engine>();

    if (manager != nullptr && manager->CheckPoints) {
        CheckpointArray = AsRefs(ContainerOrder(manager->CheckPoints.Get()));
        if (!CheckpointArray.empty()) {
            IsCheckPointSystemEnabled = true;
            CheckpointArrow = FindObject("CheckpointArrow");
            if (CheckpointArrow && manager->EnableCheckpointArrow) {
                CheckpointArrow->SetActiveRecursively(true);
            }
        }
    }
    if (manager != nullptr) DistanceArray = AsRefs(ContainerOrder(manager->DistanceTransformContainer.Get()));
    DistanceArrayLenght = static_cast<int32_t>(DistanceArray.size());

    if (car.Find("_RacerTag") != nullptr) {
        RacerTagName = LabelAt(car, "_RacerTag/Name");
        RacerTagPlace = LabelAt(car, "_RacerTag/Place");
    } else {
        RacerTagNotFound = true;
        if (!IsPlayer) Log::Warning(VtrMessages::RacerTagObjectsMissing);
    }

    if (manager == nullptr) return;
    Register();
}

void Racer_Register::Register() {
    Race_Manager& manager = *RaceManager;
    RacerDetail = std::make_shared<Racer_Detail>();
    RacerDetail->ID = manager.NewRacerID();
    RacerID = RacerDetail->ID;
    RacerDetail->RacerLap = GamerCurrentLap;
    // Lap times and checkpoint passages are recorded inside physics steps: room for the race's laps
    // (within reason) up front.
    const size_t laps = static_cast<size_t>(std::clamp(manager.RaceLaps, 1, 1000)) + 1;
    RacerDetail->RacerLapTimes.reserve(laps);
    sectorRoom_.clear();
    sectorRoom_.reserve(laps * std::max<size_t>(CheckpointArray.size(), 1));
    sampledLap_.assign(CheckpointArray.size(), -1);
    RacerDetail->Telemetry.Prepare(manager.RaceLaps, manager.RaceLength);
    RaceManagerRacerIndex = manager.RegisterToGame(RacerDetail);

    if (IsPlayer) {
        RacerDetail->RacerName = RacerName;
        RacerDetail->IsPlayer = true;
    } else {
        RacerDetail->RacerName = manager.GetNameForRacer(RacerName);
        RacerName = RacerDetail->RacerName;
    }

    ShowStanding();
    if (TextMesh3D* name = RacerTagName.Get()) name->SetText(RacerDetail->RacerName);
}

void Racer_Register::ShowStanding() {
    TextMesh3D* place = RacerTagPlace.Get();
    if (place == nullptr) return;
    // Written again only when the standing or the label changed: places change a few times a lap.
    const float standing = RacerDetail->RacerStanding;
    if (place == shownPlace_ && standing == shownStanding_) return;
    // The float's own text ("3" for a whole number); short enough to need no allocation.
    place->SetText(FloatText(standing));
    shownPlace_ = place;
    shownStanding_ = standing;
}

void Racer_Register::OnFrame() {
    Race_Manager* manager = RaceManager.Get();
    if (manager == nullptr || !RacerDetail) return;
    Racer_Detail& record = *RacerDetail;

    // The race manager knocks cars out and ends time-attack races through the record.
    if (record.RacerDestroyed != IsRacerDestroyed) {
        IsRacerDestroyed = record.RacerDestroyed;
        DisableAI();
    }
    if (record.RacerFinished != IsRacerFinished) IsRacerFinished = record.RacerFinished;

    // The root keeps its layer, so this runs again every frame while the car is knocked out.
    if (IsRacerDestroyed && manager->MoveKickedRacerToIgnoreLayer &&
        GetObject().Layer() != ProjectSettings::Current().NameToIndex(kIgnoreLayer)) {
        ChangeLayersRecursively(GetNode(), kIgnoreLayer);
    }

    const float lapLeft = CalculateRemainingDistance();
    record.RacerDistance =
        lapLeft + static_cast<float>(manager->RaceLaps - GamerCurrentLap) * manager->RaceLength;
    if (IsRacerStarted && !IsRacerFinished && DistanceArrayLenght > 0) {
        record.Telemetry.Record(GamerCurrentLap, manager->RaceLength - lapLeft,
                                TelemetrySampleOf(body_.Get(), engine_.Get()));
    }
    ShowStanding();
    record.RacerPostionOnMap = GetNode().Position();
    record.RacerRotationOnMap = GetNode().Rotation();
    record.RacerDestroyed = IsRacerDestroyed;
    RacerStanding = Mathf::RoundToInt(record.RacerStanding);

    if (IsPlayer) {
        if (manager->EnableCheckpointArrow) UpdateCheckPointArrow();
        // Last frame's state: the wrong-way test follows.
        manager->ShowWrongWayForPlayer(IsWrongWay);
    }
    UpdateWrongWay();

    if (isTriggerLocked) {
        triggerLockTime -= Time::FrameTime();
        if (triggerLockTime <= 0.0f) {
            isTriggerLocked = false;
            triggerLockTime = kTriggerLockSeconds;
        }
    }

    if (IsPlayer && manager->RaceType == RaceTypeEnum::TimeAttack && manager->IsRaceFinished) {
        IsRacerFinished = true;
    }
}

void Racer_Register::UpdateWrongWay() {
    const float kmh = body_ ? body_->Velocity().Magnitude() * kKmhPerMetrePerSecond : 0.0f;
    if (YawGap(AngleDif) >= kWrongWayFrom && kmh > kWrongWayAboveKmh) {
        IsWrongWay = true;
        RacerDetail->RacerWrongWay = true;
    }
    // Between the bands the state holds.
    if (!RotatedBack) {
        IsWrongWay = false;
        RacerDetail->RacerWrongWay = false;
    }
}

float Racer_Register::CalculateRemainingDistance() {
    if (IsRacerFinished && !IsRacerDestroyed) return 0.0f;
    const Node* checker = GamerDistanceChecker.Get();
    // Read-only: a write through the list counts as a change of it.
    const DistancePointList& points = DistanceArray;
    const int n = std::min(DistanceArrayLenght, static_cast<int32_t>(points.size()));
    if (checker == nullptr || n < 1) return 0.0f;
    Race_Manager* manager = RaceManager.Get();
    const bool watchedUnchanged = pathWatched_ && manager != nullptr && points.Writes() == pathListWrites_ &&
                                  manager->DistancePointsVersion() == pathWatchVersion_;
    if (!watchedUnchanged) {
        // World versions are unique to a node and its pose: equal ones mean the same points, unmoved.
        bool pathKnown = pathVersions_.size() == static_cast<size_t>(n);
        for (int i = 0; i < n; ++i) {
            const Node* p = points[static_cast<size_t>(i)].Get();
            if (p == nullptr) {
                pathWatched_ = false;
                return 0.0f;  // the points went with their race
            }
            pathKnown = pathKnown && pathVersions_[static_cast<size_t>(i)] == p->WorldVersion();
        }
        if (!pathKnown) MeasurePath(n);
        // The race manager checks its points once per frame for all racers: while this list is
        // all of them, unwritten, and the manager's version holds, the path stands unchecked.
        pathWatched_ = false;
        if (manager != nullptr) {
            pathWatchVersion_ = manager->DistancePointsVersion();
            pathListWrites_ = points.Writes();
            const std::vector<Ref<Node>>& watched = manager->WatchedDistancePoints();
            pathWatched_ = static_cast<size_t>(n) == points.size() && watched.size() == points.size() &&
                           std::equal(watched.begin(), watched.end(), points.begin());
        }
    }
    auto point = [&points](int i) -> const Node& { return *points[static_cast<size_t>(i)]; };

    int32_t& cur = CurrentDistancePointIndex;
    int32_t& last = LastDistancePointIndex;
    if (!IsRacerStarted) {
        cur = 0;
        last = 0;
    }
    cur = Mathf::Clamp(cur, 0, n - 1);
    if (cur == n - 1) DistanceCheckingStuffLocked = true;

    const Node& car = GetNode();
    const Vector3 carPosition = car.Position();
    const Vector3 target = point(cur).Position();
    // Turned into the car's axes, not through its inverse matrix: the offset stays in world units,
    // and an inverse is worked out afresh each frame the car moved.
    RelativeDPPosition =
        car.InverseTransformDirection(Vector3(target.x, carPosition.y, target.z) - carPosition);
    // Each point looks towards the next one, so its yaw is the track direction there.
    AngleOfDP = pathYaw_[static_cast<size_t>(cur)];
    AngleOfVH = car.Rotation().Yaw();
    AngleDif = AngleOfDP - AngleOfVH;
    RotatedBack = YawGap(AngleDif) >= kRotatedBackFrom;

    if (RelativeDPPosition.z <= kAdvanceWithin && !RotatedBack && !HitLastDP) {
        ClosestDP = GetClosestDP(points.All());
        if (cur + 1 == n) {
            if (DistanceCheckingStuffLocked) {
                cur = 0;
                last = 0;
                HitLastDP = false;
            }
        } else if (cur < last) {
            if (cur == 0 && last == n - 2) {
                // A new lap began at the finish line.
                last = 0;
                HitLastDP = false;
            } else {
                // The target went back (to the first point, too, when a spinning car found it
                // nearest): the next advance re-locates to the nearest point.
                cur = last;
                From4 = true;
            }
        } else {
            const std::string& closestName = ClosestDP->GetObject().Name();
            const std::optional<int> k = ParseInt(closestName);
            int j = 0;
            while (j < n - 1 && NameOf(points[static_cast<size_t>(j)]) != closestName) ++j;
            // The last point has no point after it to compare, so it is tested first.
            const bool atTarget =
                (k && *k == n - 1) || (j + 1 < n && NameOf(points[static_cast<size_t>(cur + 1)]) ==
                                                        NameOf(points[static_cast<size_t>(j + 1)]));
            last = cur;
            if (From4 || !atTarget) {
                cur = j;
                From4 = false;
            } else {
                ++cur;
                if (cur == n - 1) HitLastDP = true;
            }
        }
    }

    return Vector3::Distance(checker->Position(), point(cur).Position()) +
           pathAfter_[static_cast<size_t>(cur)];
}

void Racer_Register::MeasurePath(int n) {
    pathVersions_.resize(static_cast<size_t>(n));
    pathAfter_.resize(static_cast<size_t>(n));
    pathYaw_.resize(static_cast<size_t>(n));
    // Summed from the last point back, in double: each entry rounds once.
    const DistancePointList& points = DistanceArray;
    double after = 0.0;
    pathAfter_.back() = 0.0f;
    for (int i = n - 1; i >= 0; --i) {
        const Node& point = *points[static_cast<size_t>(i)];
        pathVersions_[static_cast<size_t>(i)] = point.WorldVersion();
        pathYaw_[static_cast<size_t>(i)] = point.Rotation().Yaw();
        if (i + 1 < n) {
            after += Vector3::Distance(points[static_cast<size_t>(i + 1)]->Position(), point.Position());
            pathAfter_[static_cast<size_t>(i)] = static_cast<float>(after);
        }
    }
}

Node* Racer_Register::GetClosestDP(const std::vector<Ref<Node>>& DPs) const {
    const Node* checker = GamerDistanceChecker.Get();
    if (checker == nullptr) return nullptr;
    const Vector3 from = checker->Position();
    Node* closest = nullptr;
    float closestDistance = 0.0f;
    for (const Ref<Node>& dp : DPs) {
        Node* node = dp.Get();
        if (node == nullptr) continue;
        const float distance = Vector3::Distance(node->Position(), from);
        if (closest == nullptr || distance < closestDistance) {
            closest = node;
            closestDistance = distance;
        }
    }
    return closest;
}

void Racer_Register::OnTriggerEnter(Collider& other) {
    CheckTriggeredThings(other);
}

void Racer_Register::CheckTriggeredThings(Collider& Trigger) {
    Race_Manager* manager = RaceManager.Get();
    if (manager == nullptr || !RacerDetail) return;
    Racer_Detail& record = *RacerDetail;
    const Object& trigger = Trigger.GetObject();
    const bool racing = IsRacerStarted && !IsRacerFinished;
    if (racing && isTriggerLocked) return;

    if (racing) {
        const Object* finish = manager->FinishPoint.Get();
        if (finish != nullptr && trigger.Name() == finish->Name() && HitLastDP) {
            DistanceCheckingStuffLocked = false;
            CurrentDistancePointIndex = 0;
            HitLastDP = false;
            ++GamerCurrentLap;
            record.RacerLap = GamerCurrentLap;

            const float lapTime = manager->TimeTotal - MyTimeFix;
            record.RacerLapTimes.push_back(lapTime);
            if (GamerCurrentLap > manager->RaceLaps) {
                IsRacerFinished = true;
                record.RacerTotalTime = manager->TimeTotal;
                record.RacerFinished = true;
                if (IsPlayer && manager->PlayerContinuesAfterFinish) SwitchToAIMode();
            }
            MyTimeFix += lapTime;

            // The car the lap knockout marked last leaves the race at this crossing.
            if (record.ID == manager->LastRacerID) {
                Log::Info(record.RacerName + " destroyed");
                record.RacerTotalTime = manager->TimeTotal;
                record.RacerFinished = true;
                record.RacerDestroyed = true;
                IsRacerFinished = true;
                IsRacerDestroyed = true;
            }

            record.RacerLastTime = lapTime;
            if (record.RacerBestTime == 0.0f || record.RacerBestTime > lapTime) {
                record.RacerBestTime = lapTime;
            }

            if (IsPlayer) {
                manager->CurrentTimeFixForPlayer = MyTimeFix;
                manager->TimePlayerLast = lapTime;
                manager->TimePlayerBest = record.RacerBestTime;
                if (!IsRacerFinished) ++manager->RaceActiveLap;
            }
        }

        // Speed samples come from checkpoints only: the start and finish triggers would count in
        // speed-trap rankings otherwise.
        if (IsCheckPointSystemEnabled && trigger.CompareTag(kCheckPointTag)) {
            SampleSpeed(trigger);
            if (IsPlayer) {
                if (IsExpectedCheckpoint(trigger)) SetNextCheckPoint(CurrentCheckpointIndexInContainer);
            } else if (manager->RaceType == RaceTypeEnum::TimeAttack && !RaceHasPlayer(*manager)) {
                KeepTimeAttackClock(trigger);
            }
        }
    }

    const Object* start = manager->StartPoint.Get();
    if (start != nullptr && trigger.Name() == start->Name()) {
        IsRacerStarted = true;
        isTriggerLocked = true;
    }
}

bool Racer_Register::IsExpectedCheckpoint(const Object& trigger) const {
    if (CurrentCheckpointIndexInContainer < 0 ||
        CurrentCheckpointIndexInContainer >= static_cast<int32_t>(CheckpointArray.size())) {
        return false;
    }
    const Node* expected = CheckpointArray[static_cast<size_t>(CurrentCheckpointIndexInContainer)].Get();
    return expected != nullptr && trigger.Name() == expected->GetObject().Name();
}

bool Racer_Register::RaceHasPlayer(const Race_Manager& manager) {
    const auto& racers = manager.RegisteredRacers();
    return std::any_of(racers.begin(), racers.end(),
                       [](const auto& record) { return record && record->IsPlayer; });
}

void Racer_Register::KeepTimeAttackClock(const Object& trigger) {
    if (!IsExpectedCheckpoint(trigger)) return;
    ++checkpointPassages_;
    // Passages are rare (one per checkpoint and car), so the cars are looked up each time.
    for (const Racer_Register* other : FindObjectsOfType<Racer_Register>()) {
        if (other != this && other->checkpointPassages_ >= checkpointPassages_) {
            // Another car made this passage first and earned its time.
            CurrentCheckpointIndexInContainer =
                (CurrentCheckpointIndexInContainer + 1) % static_cast<int32_t>(CheckpointArray.size());
            return;
        }
    }
    SetNextCheckPoint(CurrentCheckpointIndexInContainer);
}

void Racer_Register::SetNextCheckPoint(int PassedCheckpointIndex) {
    (void)PassedCheckpointIndex;
    Race_Manager* manager = RaceManager.Get();
    const int32_t count = static_cast<int32_t>(CheckpointArray.size());
    if (manager == nullptr || CurrentCheckpointIndexInContainer < 0 ||
        CurrentCheckpointIndexInContainer >= count) {
        return;
    }
    const Node* checkpoint = CheckpointArray[static_cast<size_t>(CurrentCheckpointIndexInContainer)].Get();
    CheckPointItem* item =
        checkpoint != nullptr ? checkpoint->GetObject().GetComponent<CheckPointItem>() : nullptr;
    if (item != nullptr) {
        manager->TimeTotalCheckPoint += item->CheckpointBonus;
        if (IVtrUI* hud = manager->GameUIComponent.Get()) hud->PlayerCheckPointPassed(*item);
    }
    if (Race_Audio* audio = manager->GameAudioComponent.Get()) audio->PlayCheckPointAudio();
    CurrentCheckpointIndexInContainer = (CurrentCheckpointIndexInContainer + 1) % count;
}

void Racer_Register::UpdateCheckPointArrow() {
    const Race_Manager* manager = RaceManager.Get();
    if (manager == nullptr || IsRacerFinished || !manager->EnableCheckpointArrow ||
        !IsCheckPointSystemEnabled || CheckpointArray.empty()) {
        return;
    }
    if (!IsRacerStarted) CurrentCheckpointIndexInContainer = 0;
    Object* arrow = CheckpointArrow.Get();
    const int32_t count = static_cast<int32_t>(CheckpointArray.size());
    if (arrow == nullptr || CurrentCheckpointIndexInContainer < 0 ||
        CurrentCheckpointIndexInContainer >= count) {
        return;
    }
    if (const Node* next = CheckpointArray[static_cast<size_t>(CurrentCheckpointIndexInContainer)].Get()) {
        arrow->GetNode().LookAt(next->Position());
    }
}

void Racer_Register::SampleSpeed(const Object& trigger) {
    Racer_Detail& record = *RacerDetail;
    for (size_t i = 0; i < CheckpointArray.size() && i < sampledLap_.size(); ++i) {
        if (CheckpointArray[i].Get() != &trigger.GetNode()) continue;
        if (sampledLap_[i] == GamerCurrentLap) return;
        sampledLap_[i] = GamerCurrentLap;
        break;
    }
    if (!record.RacerSectorSpeedAndTime) record.RacerSectorSpeedAndTime.emplace(std::move(sectorRoom_));
    const float kmh = body_ ? body_->Velocity().Magnitude() * kKmhPerMetrePerSecond : 0.0f;
    record.RacerSectorSpeedAndTime->push_back({GamerCurrentLap, 0.0f, kmh});
}

void Racer_Register::SwitchToAIMode() {
    Vtr_Racer_Basic_AI* driver = GetComponent<Vtr_Racer_Basic_AI>();
    VtrCar_AIController* controller = GetComponent<VtrCar_AIController>();
    if (driver == nullptr || controller == nullptr) return;
    driver->SetEnabled(true);
    controller->SetEnabled(true);
    // Whichever player controller the car carries (touch, keyboard, pad or the older keyboard one)
    // stops, or the player's input would keep reaching the engine beside the computer driver's.
    for (IVtrPlayerController* player : GetObject().GetComponents<IVtrPlayerController>()) {
        if (auto* component = dynamic_cast<Component*>(player)) component->SetEnabled(false);
    }
}

void Racer_Register::DisableAI() {
    if (AI_Basic* basic = GetComponent<AI_Basic>()) basic->SetEnabled(false);
    if (AI_Brain* brain = GetComponent<AI_Brain>()) brain->SetEnabled(false);
}

void Racer_Register::ChangeLayersRecursively(Node& trans, std::string_view LayerName) {
    const int layer = ProjectSettings::Current().NameToIndex(LayerName);
    if (layer < 0) {
        if (!missingLayerWarned_) {
            Log::Warning("VANTOR WARNING\r\nLayer " + std::string(LayerName) +
                         " is not defined in the project settings! Car \"" + GetObject().Name() +
                         "\" keeps its layers");
            missingLayerWarned_ = true;
        }
        return;
    }
    SetLayerBelow(trans, layer);
}

std::vector<Node*> Racer_Register::GetChildTransforms(const Node* RootTransform) {
    return RootTransform != nullptr ? ContainerOrder(*RootTransform) : std::vector<Node*>{};
}

}  // namespace vtr
