#include "drivers/vtr_racer_basic_ai.h"

#include <cmath>
#include <utility>

#include "control/ai_race_phase.h"
#include "drivers/driver_step_guard.h"
#include "drivers/local_point.h"
#include "platform/base/log.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "track/way_point_item.h"
#include "vehicle/step_order.h"

namespace vtr {

VTR_COMPONENT_ORDERED(Vtr_Racer_Basic_AI, StepOrder::kCarDriver);

using namespace WaypointDriving;

namespace {

// The second line follows a single line feed, unlike the shared texts of race/vtr_messages.h.
constexpr std::string_view kRaceManagerMissing = "VANTOR WARNING\nRaceManager object is missing!";
constexpr float kAimJitterMin = 0.3f;  // m along world z, drawn anew every step
constexpr float kAimJitterMax = 2.0f;

}  // namespace

void Vtr_Racer_Basic_AI::Fields(FieldVisitor& f) {
    AI_Basic::Fields(f);
    f("RaceManager", RaceManager);
    f("RaceRegister", RaceRegister);
    f("VtrCarController", VtrCarController);
    RecoveryFields(f);
    f("currentWaypoint", currentWaypoint);
    f("UseSteerSmoothing", UseSteerSmoothing);
    f("SteerSmoothingLow", SteerSmoothingLow);
    f("SteerSmoothingHigh", SteerSmoothingHigh);
    f("UseLerp", UseLerp);
    f("SteerSmoothingReleaseCoef", SteerSmoothingReleaseCoef);
    f("StuckResetTimer", StuckResetTimer);
    f("StuckResetWait", StuckResetWait);
    f("UseThrottleBonus", UseThrottleBonus);
    f("RandomizeBonusUsage", RandomizeBonusUsage);
    f("ThrottleBonus", ThrottleBonus);
    f("IsBraking", IsBraking);
    f("CarSpeedKm", CarSpeedKm);
    f("SoftBrakeSpeed", SoftBrakeSpeed);
    f("HardBrakeSpeed", HardBrakeSpeed);
    f("VtrSteer", VtrSteer);
    f("VtrThrottle", VtrThrottle);
    f("VtrHandbrake", VtrHandbrake);
    f("ProbableWaypointPosition", ProbableWaypointPosition);
    f("RelativeWaypointPosition", RelativeWaypointPosition);
    f("ProbableWaypointPositionNew", ProbableWaypointPositionNew);
    f("RelativeWaypointPositionNew", RelativeWaypointPositionNew);
    f("VtrSteerFirst", VtrSteerFirst);
    f("VtrSteerCorrectionFactor", VtrSteerCorrectionFactor);
    f("ReverseTimeRoadPosition", ReverseTimeRoadPosition);
    f("IsReversing", IsReversing);
    f("isSteeringLocked", isSteeringLocked);
    f("nextWPCoef", nextWPCoef);
    f("VtrSteerLast", VtrSteerLast);
}

void Vtr_Racer_Basic_AI::OnStart() {
    Initialize_AI();
    Object* raceManagerObject = FindObject("_RaceManager");
    RaceManager = raceManagerObject != nullptr ? raceManagerObject->GetComponent<Race_Manager>() : nullptr;
    if (Race_Manager* raceManager = RaceManager.Get()) {
        RaceRegister = GetComponent<Racer_Register>();
        VtrCarController = WaypointDriving::DrivenController(GetObject());
        waypointContainer = raceManager->Waypoints;
    }
    GetWaypoints();
    body_ = GetComponent<Rigidbody>();
}

void Vtr_Racer_Basic_AI::OnFrame() {
    IVtrCarController* controller = VtrCarController.Get();
    const Race_Manager* raceManager = RaceManager.Get();
    if (controller == nullptr) return;
    const Racer_Register* raceRegister = RaceRegister.Get();
    if (raceManager != nullptr && raceManager->IsRaceStarted && raceRegister != nullptr &&
        !raceRegister->IsRacerFinished) {
        controller->ShiftGears();
    }
    SendDrive(*controller, VtrThrottle, VtrHandbrake, VtrSteer);
}

void Vtr_Racer_Basic_AI::OnPhysicsStep() {
    RunGuardedDriverStep([this] { DrivingStep(); });
}

void Vtr_Racer_Basic_AI::DrivingStep() {
    CarSpeedKm = RoundedKmh(body_.Get());
    SetSpeed(CarSpeedKm);
    if (!RaceManager || !RaceRegister) {
        Log::Warning(kRaceManagerMissing);
        return;
    }
    IsReversing = AIReversing;
    if (IVtrCarController* controller = VtrCarController.Get()) {
        controller->SetIsReversing(IsReversing);
        controller->SetIsBraking(IsBraking);
    }
    CheckIsCarStuck();
    ExecuteRadar();
    // Nothing to drive to: the radar still makes the car visible, the car stands.
    if (!waypoints.empty()) CalculateRoute();
}

void Vtr_Racer_Basic_AI::CalculateRoute() {
    if (AIWillAvoid) WillReCalculate = true;
    const Node& car = OwnTransform();
    const Vector3 carPosition = car.Position();

    // 1. A new waypoint: its speed zones.
    if (WillReCalculate) {
        const Node& node = WaypointAt(waypoints, currentWaypoint);
        if (const WayPointItem* item = node.GetObject().GetComponent<WayPointItem>()) {
            SoftBrakeSpeed = item->SoftBrakeSpeed;
            HardBrakeSpeed = item->HardBrakeSpeed;
        } else {
            SoftBrakeSpeed = 0.0f;
            HardBrakeSpeed = 0.0f;
        }
        IsBraking = false;
        const Vector3 waypoint = node.Position();
        ProbableWaypointPosition = Vector3(waypoint.x, carPosition.y, waypoint.z);
        RelativeWaypointPosition = LocalPointOf(car, ProbableWaypointPosition);
        WillReCalculate = false;
    }

    // 2. The aim point, jittered along world z every step.
    const AimTerms aim = AimAtWaypoint(car, RandomBetween(kAimJitterMin, kAimJitterMax));
    VtrSteerFirst = SmoothedSteer(aim.lateral);

    // 3 and 4. Back up when the aim point falls behind, else steer. The locked reverse
    // steer keeps its sign: this driver never knows its side of the road.
    BackUpOrSteer(*this, aim.ahead, SteerFactor, false);

    // 5. Throttle with the bonus; a speed zone replaces it by its brake factor.
    if (std::fabs(VtrSteer) >= kThrottleCutSteer) {
        VtrThrottle = 0.0f;
    } else {
        if (AIReversing) {
            VtrThrottle = -1.0f;  // full brake amount: the controller drives it backwards in reverse
        } else {
            VtrThrottle = aim.forwardShare - 0.5f * std::fabs(VtrSteer);
            if (UseThrottleBonus) VtrThrottle *= Bonus();
        }
        if (SoftBrakeSpeed > 0.0f) {
            if (SoftBrakeSpeed < CarSpeedKm && CarSpeedKm < HardBrakeSpeed) {
                VtrThrottle = AISoftBrakeFactor;
                IsBraking = true;
            } else if (CarSpeedKm > HardBrakeSpeed) {
                VtrThrottle = AIHardBrakeFactor;
                IsBraking = true;
            }
        }
    }

    // 6. Escaping an obstacle behind: full lock forwards; after the finish (on a computer car) the
    // driver takes the car to its parking place.
    EscapeOrPark(*this, AIRacerDedectionLayer, ObstacleDedectionLayer, [&] {
        const WayPointItem* item =
            WaypointAt(waypoints, currentWaypoint).GetObject().GetComponent<WayPointItem>();
        const WayPointItem defaults;
        return item != nullptr ? std::pair(item->LeftWide, item->RightWide)
                               : std::pair(defaults.LeftWide, defaults.RightWide);
    });

    // 7. Waypoint progress, within a radius drawn anew each step; the line starts over after its
    // last waypoint.
    if (aim.distance <= RandomBetween(nextWPCoef, nextWPCoef + kWaypointReachSpread)) {
        currentWaypoint = currentWaypoint + 1 >= static_cast<int>(waypoints.size()) ? 0 : currentWaypoint + 1;
        WillReCalculate = true;
    }

    if (ShowNavDebugLines) DebugDraw::Line(carPosition, ProbableWaypointPosition, Color::cyan);
}

float Vtr_Racer_Basic_AI::SmoothedSteer(float n) const {
    if (!UseSteerSmoothing) return n;
    const float dt = Time::FrameTime();
    const bool small = std::fabs(n) < SteerSmoothingReleaseCoef;
    if (!UseLerp) return small ? n * dt * RandomBetween(SteerSmoothingLow, SteerSmoothingHigh) : n;
    if (small) return n;
    return InterpolatedSteer(VtrSteerFirst, n, dt, SteerSmoothingLow, SteerSmoothingHigh);
}

float Vtr_Racer_Basic_AI::Bonus() const {
    return RandomizeBonusUsage ? RandomBetween(1.0f, ThrottleBonus) : ThrottleBonus;
}

void Vtr_Racer_Basic_AI::CheckIsCarStuck() {
    // The basic driver keeps a player's car lapping after its finish: a car stuck then (backed
    // into a barrier on the grass, its wheels spinning) is put back on the road too, or it would
    // stay stuck for good. A computer car parked after its finish stands where it parked.
    const Racer_Register* raceRegister = RaceRegister.Get();
    const Race_Manager* manager = RaceManager.Get();
    const bool parking =
        manager != nullptr && CurrentAiRacePhase(*manager, raceRegister) == AiRacePhase::Parking;
    const bool drivingOn = raceRegister != nullptr && raceRegister->IsRacerStarted &&
                           !raceRegister->IsRacerDestroyed && !parking;
    WatchStandstill(GetNode(), drivingOn, AIReversing);
}

void Vtr_Racer_Basic_AI::RecoverCar() {
    RecoverOnLine(GetNode(), AIReversing);
}

}  // namespace vtr
