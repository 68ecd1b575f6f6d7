#include "drivers/vtr_racer_pro_ai.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "drivers/driver_step_guard.h"
#include "drivers/local_point.h"
#include "drivers/waypoint_driving.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "track/way_point_item.h"
#include "track/way_point_manager.h"
#include "vehicle/step_order.h"

namespace vtr {

VTR_COMPONENT_ORDERED(Vtr_Racer_Pro_AI, StepOrder::kCarDriver);

namespace {

using namespace WaypointDriving;

constexpr float kCrawlKmh = 15.0f;      // below this the steer term never brakes
constexpr float kCrawlThrottle = 0.3f;  // the least throttle there
constexpr float kPassClosest = 1.0f;    // m to a standing racer ahead at which passing stops

}  // namespace

void SmoothingBase::Fields(FieldVisitor& f) {
    f("Min", Min);
    f("Max", Max);
}

void SmootingData::Fields(FieldVisitor& f) {
    f("m_0_30FPS", m_0_30FPS);
    f("m_30_45FPS", m_30_45FPS);
    f("m_45_60FPS", m_45_60FPS);
    f("m_60_NFPS", m_60_NFPS);
}

const SmoothingBase& SmootingData::Band(float framesPerSecond) const {
    if (framesPerSecond <= 30.0f) return m_0_30FPS;
    if (framesPerSecond <= 45.0f) return m_30_45FPS;
    if (framesPerSecond <= 60.0f) return m_45_60FPS;
    return m_60_NFPS;
}

void Vtr_Racer_Pro_AI::Fields(FieldVisitor& f) {
    AI_Brain::Fields(f);
    RecoveryFields(f);
    f("currentWaypoint", currentWaypoint);
    f("VtrSteer", VtrSteer);
    f("VtrThrottle", VtrThrottle);
    f("VtrHandbrake", VtrHandbrake);
    f("UseSteerSmoothing", UseSteerSmoothing);
    f("SteerSmoothingMode", SteerSmoothingMode);
    f("FPSBasedSmoothingdata", FPSBasedSmoothingdata);
    f("SteerSmoothingLow", SteerSmoothingLow);
    f("SteerSmoothingHigh", SteerSmoothingHigh);
    f("UseLerp", UseLerp);
    f("SteerSmoothingReleaseCoef", SteerSmoothingReleaseCoef);
    f("CarSpeedKm", CarSpeedKm);
    f("SoftBrakeSpeed", SoftBrakeSpeed);
    f("HardBrakeSpeed", HardBrakeSpeed);
    f("IsBraking", IsBraking);
    f("RaceManager", RaceManager);
    f("RaceRegister", RaceRegister);
    f("StuckResetTimer", StuckResetTimer);
    f("StuckResetWait", StuckResetWait);
    f("ProbableWaypointPosition", ProbableWaypointPosition);
    f("RelativeWaypointPosition", RelativeWaypointPosition);
    f("ProbableWaypointPositionNew", ProbableWaypointPositionNew);
    f("RelativeWaypointPositionNew", RelativeWaypointPositionNew);
    f("NextWPDis", NextWPDis);
    f("EscapeDistance", EscapeDistance);
    f("VtrSteerFirst", VtrSteerFirst);
    f("VtrSteerCorrectionFactor", VtrSteerCorrectionFactor);
    f("IsReversing", IsReversing);
    f("isSteeringLocked", isSteeringLocked);
    f("VtrCarController", VtrCarController);
    f("ReverseTimeRoadPosition", ReverseTimeRoadPosition);
    f("nextWPCoef", nextWPCoef);
}

void Vtr_Racer_Pro_AI::OnStart() {
    Initialize_AI();
    Object* raceManagerObject = FindObject("_RaceManager");
    RaceManager = raceManagerObject != nullptr ? raceManagerObject->GetComponent<Race_Manager>() : nullptr;
    if (!RaceManager) Log::Warning("Racemanager not found!");
    RaceRegister = GetComponent<Racer_Register>();
    if (!RaceRegister) Log::Warning("Race Register not found!");
    VtrCarController = WaypointDriving::DrivenController(GetObject());
    if (!VtrCarController) Log::Warning("Car Controller not found!");
    if (Race_Manager* raceManager = RaceManager.Get()) waypointContainer = raceManager->Waypoints;
    GetWaypoints();
    missingItemWarned_.assign(waypoints.size(), 0);
    body_ = GetComponent<Rigidbody>();
    if (RaceManager && waypoints.empty()) {
        Log::Warning("VANTOR WARNING\r\nVtr_Racer_Pro_AI on \"" + GetObject().Name() +
                     "\" found no waypoints below the race manager's Waypoints; the car is not driven");
    }
    // Every driving step needs all of these; which one is missing was reported above.
    ready_ = RaceManager && RaceRegister && VtrCarController && !waypoints.empty();
}

void Vtr_Racer_Pro_AI::OnPhysicsStep() {
    RunGuardedDriverStep([this] { DrivingStep(); });
}

void Vtr_Racer_Pro_AI::DrivingStep() {
    CarSpeedKm = RoundedKmh(body_.Get());
    SetSpeed(CarSpeedKm);
    if (!ready_) return;
    DriveController();
    CheckIsCarStuck();
    ExecuteRadar();
    CalculateRoute();
}

void Vtr_Racer_Pro_AI::DriveController() {
    IVtrCarController* controller = VtrCarController.Get();
    const Race_Manager* raceManager = RaceManager.Get();
    const Racer_Register* raceRegister = RaceRegister.Get();
    if (controller == nullptr || raceManager == nullptr || raceRegister == nullptr) {
        throw Error("the car's controller, race manager or registration is gone");
    }
    if (raceManager->IsRaceStarted && !raceRegister->IsRacerFinished) controller->ShiftGears();
    SendDrive(*controller, VtrThrottle, VtrHandbrake, VtrSteer);
    controller->SetIsReversing(AIReversing);
    controller->SetIsBraking(IsBraking);
}

Node& Vtr_Racer_Pro_AI::WaypointAt(int index) const {
    return WaypointDriving::WaypointAt(waypoints, index);
}

Vtr_Racer_Pro_AI::WaypointZone Vtr_Racer_Pro_AI::ZoneOf(int index) {
    const Node& node = WaypointAt(index);
    const WayPointItem* item = node.GetObject().GetComponent<WayPointItem>();
    if (item == nullptr) {
        // A node without an item (a marker child, say) drives like a plain waypoint.
        uint8_t& warned = missingItemWarned_[static_cast<size_t>(index)];
        if (!warned) {
            Log::Warning("VANTOR WARNING\r\nWaypoint \"" + node.GetObject().Name() +
                         "\" has no WayPointItem! It counts as a waypoint without speed zones and with the "
                         "default road widths");
            warned = 1;
        }
        item = &DefaultWaypointItem();
    }
    return {item->SoftBrakeSpeed, item->HardBrakeSpeed, item->LeftWide, item->RightWide};
}

void Vtr_Racer_Pro_AI::CalculateRoute() {
    IsBraking = false;
    const Node& car = OwnTransform();
    const Vector3 carPosition = car.Position();

    // 1. A new waypoint: its zones and widths, and the escape point beside it.
    if (WillReCalculate) {
        const WaypointZone zone = ZoneOf(currentWaypoint);
        SoftBrakeSpeed = zone.softBrakeSpeed;
        HardBrakeSpeed = zone.hardBrakeSpeed;
        const Vector3 waypoint = WaypointAt(currentWaypoint).Position();
        ProbableWaypointPosition = Vector3(waypoint.x, carPosition.y, waypoint.z);
        RelativeWaypointPosition = LocalPointOf(car, ProbableWaypointPosition);
        NextWPDis = Vector3::Distance(carPosition, ProbableWaypointPosition);
        // The lateral coordinate (m) taken as an angle in degrees: a small proposal that grows
        // with the distance.
        EscapeDistance = std::sin(RelativeWaypointPosition.x * Mathf::Deg2Rad) * NextWPDis;
        EscapeDistance = ThinkNewEscapePoint(zone.leftWide, zone.rightWide, currentWaypoint, EscapeDistance,
                                             RelativeWaypointPosition.x, AIOldRoadPosition);
        WillReCalculate = false;
    }

    // 2. The aim point: the escape distance is added to the world z coordinate.
    const AimTerms aim = AimAtWaypoint(car, EscapeDistance);
    VtrSteerFirst = SmoothedSteer(aim.lateral);

    // 3 and 4. Back up when the aim point falls behind, else steer.
    BackUpOrSteer(*this, aim.ahead, SteerFactor, true);

    // Never towards the tail of a racer close ahead.
    if (!AIReversing && CloseRivalSide != 0.0f && VtrSteer * CloseRivalSide > 0.0f) VtrSteer = 0.0f;

    // Round a racer standing in the way: out at full lock while the sensor sees it, then on along
    // the new heading for a moment, at a crawl.
    if (AIPassingStopped && !AIReversing) {
        PassHoldTime -= Time::FrameTime();
        if (PassHoldTime <= 0.0f) {
            AIPassingStopped = false;
        } else {
            VtrSteer = ForwardSensorDistance < ForwardSensorDistanceOriginal ? PassSide : 0.0f;
        }
    }

    // 5. Throttle, speed zones and the brain's braking.
    if (std::fabs(VtrSteer) >= kThrottleCutSteer) {
        VtrThrottle = 0.0f;
    } else if (AIPassingStopped && !AIReversing) {
        VtrThrottle = ForwardSensorDistance > kPassClosest ? kCrawlThrottle : -1.0f;
        IsBraking = VtrThrottle < 0.0f;
    } else {
        if (AIReversing) {
            VtrThrottle = -1.0f;  // full brake amount: the controller drives it backwards in reverse
        } else {
            VtrThrottle = aim.forwardShare - 0.5f * std::fabs(VtrSteer) * AISpeedFactor;
            // The steer term slows the car for a turn; almost at rest there is nothing to shed, and
            // braking there would hold the car where it stands with the aim point beside it.
            if (aim.aimed && CarSpeedKm < kCrawlKmh) VtrThrottle = std::max(VtrThrottle, kCrawlThrottle);
        }
        if (SoftBrakeSpeed > 0.0f) {
            if (SoftBrakeSpeed < CarSpeedKm && CarSpeedKm < HardBrakeSpeed) {
                ApplyBrakeFactor(AISoftBrakeFactor);
                IsBraking = true;
            } else if (CarSpeedKm > HardBrakeSpeed) {
                ApplyBrakeFactor(AIHardBrakeFactor);
                IsBraking = true;
            }
        }
        // The brain sets the soft flag with the hard one (a slower racer ahead, and that within the
        // radar radius): the hard brake is the decision then.
        if (AIHardBraking) {
            ApplyBrakeFactor(AIHardBrakeFactor);
            IsBraking = true;
        } else if (AISoftBraking) {
            ApplyBrakeFactor(AISoftBrakeFactor);
            IsBraking = true;
        }
        if (AIClosingBraking && !(AIPassingStopped && ForwardSensorDistance > kPassClosest)) {
            VtrThrottle = -1.0f;
            IsBraking = true;
        }
    }

    // 6. Escaping an obstacle behind: full lock forwards; after the finish the driver takes the car
    // to its parking place at the side of the road.
    EscapeOrPark(*this, AIRacerDedectionLayer, ObstacleDedectionLayer, [&] {
        const WaypointZone zone = ZoneOf(currentWaypoint);
        return std::pair(zone.leftWide, zone.rightWide);
    });

    // 7. Waypoint progress, within a radius drawn anew each step. A closed line starts over after
    // its last waypoint; an open one (a sprint, which has no next lap) keeps heading for its last,
    // past the finish line.
    if (aim.distance < RandomBetween(nextWPCoef, nextWPCoef + kWaypointReachSpread)) {
        const bool atLast = currentWaypoint + 1 >= static_cast<int>(waypoints.size());
        if (!atLast || LineIsClosed()) {
            currentWaypoint = atLast ? 0 : currentWaypoint + 1;
            WillReCalculate = true;
        }
    }

    if (ShowNavDebugLines) {
        DebugDraw::Line(carPosition, ProbableWaypointPosition, Color::cyan);
        DebugDraw::Line(carPosition, ProbableWaypointPositionNew, Color::yellow);
    }
}

float Vtr_Racer_Pro_AI::SmoothedSteer(float n) const {
    if (AIWillEscape || !UseSteerSmoothing) return n;
    const float dt = Time::FrameTime();
    const bool small = std::fabs(n) < SteerSmoothingReleaseCoef;
    if (!UseLerp) return small ? n * dt * RandomBetween(SteerSmoothingLow, SteerSmoothingHigh) : n;
    if (small) return n;
    if (SteerSmoothingMode == eSteerSmoothingMode::FPSBased) {
        const float fps = RaceManager ? RaceManager->WorkingFPS : 0.0f;
        const SmoothingBase& band = FPSBasedSmoothingdata.Band(fps);
        return n * dt * RandomBetween(band.Min, band.Max);
    }
    return InterpolatedSteer(VtrSteerFirst, n, dt, SteerSmoothingLow, SteerSmoothingHigh);
}

void Vtr_Racer_Pro_AI::ApplyBrakeFactor(float factor) {
    if (VtrThrottle > 0.0f) {
        VtrThrottle *= factor;
    } else {
        VtrThrottle = std::min(VtrThrottle, factor);
    }
}

void Vtr_Racer_Pro_AI::CheckIsCarStuck() {
    WatchStandstill(GetNode(), IsRacing(RaceRegister.Get()), AIReversing);
}

void Vtr_Racer_Pro_AI::RecoverCar() {
    RecoverOnLine(GetNode(), AIReversing);
}

}  // namespace vtr
