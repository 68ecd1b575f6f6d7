#include "vehicle/car_engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/text.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "presentation/race_ui_mobile_sample.h"
#include "vehicle/car_audio_advanced.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"
#include "vehicle/engine_model.h"
#include "vehicle/step_order.h"

namespace vtr {

namespace {

constexpr int kReverse = 0;
constexpr int kNeutral = 1;
constexpr int kFirst = 2;
constexpr int kSecond = 3;
// Below this road speed (km/h) braking in first gear engages reverse, and braking in reverse first.
constexpr float kReverseSwitchSpeed = 10.0f;
// Launch flare: in reverse and first gear the idle rises by throttle × 3000..3249 rpm.
constexpr int kLaunchFlareLow = 3000;
constexpr int kLaunchFlareHigh = 3249;
// Rev flutter near the ceiling, rpm.
constexpr int kFlutterLow = 20;
constexpr int kFlutterHigh = 99;
constexpr float kKmPerHourPerMetrePerSecond = 3.6f;
constexpr float kMilesPerKilometre = 0.6214f;
constexpr int kHitsBeforeFinalCrash = 5;
// The command ranges: a computer driver's throttle reaches 1.5, a negative one asks for reverse.
constexpr float kMinThrottle = -1.0f;
constexpr float kMaxThrottle = 1.5f;

// Sets OBJECT and all below it active or inactive, changing only what differs (no allocation).
void SetActiveWithChildren(Object& object, bool active) {
    object.SetActive(active);
    for (Node* child : object.GetNode().Children()) SetActiveWithChildren(child->GetObject(), active);
}

}  // namespace

void VtrCar_Engine::Fields(FieldVisitor& f) {
    f("engineOrientation", engineOrientation);
    f("CurrentGear", CurrentGear);
    f("WaitForReverse", WaitForReverse);
}

void VtrCar_Engine::OnStart() {
    RaceManagerObject = FindObject("_RaceManager");
    GameUIComponent = RaceManagerObject ? RaceManagerObject->GetComponent<RaceUIMobileSample>() : nullptr;
    iCrashCount = 0;
    CarSetup = GetComponent<VtrCar_Setup>();
    CarAudio = GetComponent<VtrCar_CarAudioAdvanced>();
    body_ = GetComponent<Rigidbody>();
    if (Rigidbody* body = body_.Get()) {
        DefinedAngularDrag = body->AngularDrag();
        DefinedForwardDrag = body->Drag();
    }
    if (!CarSetup) {
        Log::Warning("VANTOR WARNING\r\nVtrCar_Engine on \"" + GetObject().Name() +
                     "\" needs a VtrCar_Setup on the same object; the engine does nothing");
    }
}

void VtrCar_Engine::OnPhysicsStep() {
    if (VtrCar_Setup* setup = CarSetup.Get()) EngineStep(setup->EngineData);
}

void VtrCar_Engine::EngineStep(const EngineDataBase& e) {
    // 1. Commands into their ranges: a value that is not a number counts as 0, a huge one as the
    // end of its range, so no wheel or formula downstream ever sees either. No throttle and
    // neutral while the clutch is out.
    throttle = CommandInRange(throttle, kMinThrottle, kMaxThrottle, "throttle command");
    brake = CommandInRange(brake, 0.0f, 1.0f, "brake command");
    handbrake = CommandInRange(handbrake, 0.0f, 1.0f, "handbrake command");
    steer = CommandInRange(steer, -1.0f, 1.0f, "steer command");
    float thr = throttle;
    if (isClutch) {
        thr = 0.0f;
        CurrentGear = kNeutral;
    }

    // 2. Gear, friction and engine torque; the throttle also overcomes the friction.
    const float ratio = GearRatio(e);
    const float friction = e.EngineFriction + RPM * e.EngineRPMFriction;
    const float engineTorque = isClutch ? 0.0f : thr * (CalcEngineTorque() + std::fabs(friction));
    slipRatio = 0.0f;

    if (ratio == 0.0f) {
        // 3. Neutral (also throughout a gear change): the engine revs freely and rocks the body;
        // the driven wheels keep the drive of the last step in gear.
        if (e.EngineInteria > 0.0f) {
            engineAngularVelo += 2.0f * (engineTorque - friction) / e.EngineInteria * Time::FrameTime();
        }
        if (Rigidbody* body = body_.Get()) {
            const Vector3 reaction = engineOrientation * -engineTorque;
            if (reaction != Vector3::zero && std::isfinite(reaction.x) && std::isfinite(reaction.y) &&
                std::isfinite(reaction.z)) {
                body->AddTorque(reaction);
            }
        }
    } else {
        // 4. In gear.
        DriveWheels(e, ratio, engineTorque, friction);
    }
    if (!std::isfinite(engineAngularVelo)) {
        LogGuardOnce("engine speed");
        engineAngularVelo = 0.0f;
    }

    // 5. Engine speed, held while the road-speed limiter is active (SpeedAsKM is last step's).
    if (!e.LimitEngineSpeed || SpeedAsKM < e.LimitSpeedTo) {
        RPM = engineAngularVelo * EngineModel::kRadiansPerSecondToRpm;
        limitedTimeEngineVelo = RPM;
    } else {
        RPM = limitedTimeEngineVelo;
    }

    // 6. Idle floor, with the launch flare in reverse and first gear, and the ceiling.
    float idle = e.EngineMinRPM;
    if (CurrentGear == kReverse || CurrentGear == kFirst) {
        idle +=
            thr * static_cast<float>(Random::Global().RangeIntInclusive(kLaunchFlareLow, kLaunchFlareHigh));
    }
    RPM = std::min(std::max(RPM, idle), e.EngineMaxRPM);

    // 7. Turbo.
    TurboDiff = e.EnginePowerRPM - e.EngineTorqueRPM;
    if (brake > 0.0f) TurboFill = 0.0f;
    if (thr > 0.0f) FillTurbo(RPM);

    // 8. Rev flutter; it may lift the shown speed up to 99 rpm over the ceiling.
    if (RPM >= (0.5f * thr + 0.5f) * e.EngineMaxRPM - 2000.0f && CurrentGear >= kNeutral && thr > 0.0f) {
        RPM += static_cast<float>(Random::Global().RangeIntInclusive(kFlutterLow, kFlutterHigh));
    }

    // 9. Automatic gearbox.
    if (e.Automatic && !isClutch) AutomaticGearbox(e, thr);

    // 10. Shown gear.
    Gear = CurrentGear - 1;
    GearAuto = Gear == 0 ? "N" : (Gear < 0 ? "R" : "D");

    // 11. Road speed.
    if (Rigidbody* body = body_.Get()) {
        SpeedAsKM = body->Velocity().Magnitude() * kKmPerHourPerMetrePerSecond;
        SpeedAsMile = SpeedAsKM * kMilesPerKilometre;
    }

    // 12. Backfire on braking from second gear up.
    if (CarSetup->MiscFX.ExhaustBackfire) {
        if (brake > 0.0f && !isBackfire && !isBackfireBlocked && CurrentGear >= kSecond) StartBackfire();
        setBeckfire();
    }

    // 13. Commands to every wheel, surface values from the driven ones.
    for (const Ref<VtrCar_Wheel>& slot : CarSetup->Wheels) {
        VtrCar_Wheel* wheel = slot.Get();
        if (wheel == nullptr) {
            LogEmptySlotOnce();
            continue;
        }
        wheel->brake = brake;
        wheel->steering = steer;
        wheel->handbrake = handbrake;
        if (wheel->isPowered && CarSetup->UseEarthFX) HandOverSurface(*wheel);
    }

    // 14. A gear change in progress runs on.
    if (isClutch) Clutch();
}

float VtrCar_Engine::GearRatio(const EngineDataBase& e) {
    const std::vector<float>& gears = e.Gears;
    if (gears.empty()) {
        if (!gearWarningLogged_) {
            Log::Warning("VANTOR WARNING\r\nVtrCar_Engine on \"" + GetObject().Name() +
                         "\": EngineData.Gears is empty; the engine stays in neutral");
            gearWarningLogged_ = true;
        }
        return 0.0f;
    }
    const int last = static_cast<int>(gears.size()) - 1;
    if (CurrentGear < 0 || CurrentGear > last) {
        if (!gearWarningLogged_) {
            Log::Warning("VANTOR WARNING\r\nVtrCar_Engine on \"" + GetObject().Name() + "\": gear index " +
                         std::to_string(CurrentGear) + " is outside EngineData.Gears (0 to " +
                         std::to_string(last) + "); it is clamped");
            gearWarningLogged_ = true;
        }
        CurrentGear = std::clamp(CurrentGear, 0, last);
    }
    return gears[static_cast<size_t>(CurrentGear)] * e.GearFinalRatio;
}

void VtrCar_Engine::DriveWheels(const EngineDataBase& e, float ratio, float engineTorque, float friction) {
    const std::vector<Ref<VtrCar_Wheel>>& wheels = CarSetup->Wheels;
    int driven = 0;
    for (const Ref<VtrCar_Wheel>& slot : wheels) {
        if (slot && slot->isPowered) ++driven;
    }
    // A trailer has no driven wheel to work on: the engine idles and drives nothing.
    if (driven == 0 || CarSetup->Drive == DriveEnum::Trailer) {
        engineAngularVelo = 0.0f;
        return;
    }
    const float share = EngineModel::kDrivenShare / static_cast<float>(driven);
    float drivenSpin = 0.0f;  // share-weighted, so 80 % of the driven wheels' mean spin
    for (const Ref<VtrCar_Wheel>& slot : wheels) {
        if (slot && slot->isPowered) drivenSpin += share * slot->angularVelocity;
    }
    // Wheel spin × this = the engine speed the cap compares with EngineMaxRPM.
    const float capFactor = ratio * EngineModel::kWheelCapRpmFactor;
    for (const Ref<VtrCar_Wheel>& slot : wheels) {
        VtrCar_Wheel* wheel = slot.Get();
        if (wheel == nullptr || !wheel->isPowered) continue;
        if (!isClutch) {
            if (wheel->angularVelocity * capFactor > e.EngineMaxRPM) {
                wheel->angularVelocity = e.EngineMaxRPM / capFactor;
            }
            if (e.LimitEngineSpeed && SpeedAsKM >= e.LimitSpeedTo &&
                wheel->angularVelocity * capFactor > limitedTimeEngineVelo) {
                wheel->angularVelocity = limitedTimeEngineVelo / capFactor;
            }
            lockingTorque = (drivenSpin - wheel->angularVelocity) * e.DifferentialLock;
            wheel->drivetrainInertia = ratio * ratio * e.EngineInteria * share;
            wheel->driveFrictionTorque = share * friction * std::fabs(ratio);
            wheel->driveTorque = ratio * engineTorque * share + lockingTorque;
        }
        slipRatio += share * wheel->slipRatio;
    }
    engineAngularVelo = ratio * drivenSpin;
}

void VtrCar_Engine::AutomaticGearbox(const EngineDataBase& e, float thr) {
    const int top = static_cast<int>(e.Gears.size()) - 1;
    // 1. Braking almost at rest swaps between reverse and first gear, through the clutch.
    if (CurrentGear == kReverse && brake > 0.0f && SpeedAsKM < kReverseSwitchSpeed) {
        CurrentGear = kNeutral;
        ShiftUp();
    } else if (CurrentGear == kFirst && brake > 0.0f && SpeedAsKM < kReverseSwitchSpeed) {
        CurrentGear = kNeutral;
        ShiftDown();
    }
    // 2. and 3. Up under throttle at GearUpRPM, down at GearDownRPM from second gear up.
    if (RPM >= e.GearUpRPM && CurrentGear >= kNeutral && thr > 0.0f && CurrentGear < top) {
        ShiftUp();
        if (CarAudio && CurrentGear >= kSecond) CarAudio->PopTurbo(TurboFill);
        TurboFill = 0.0f;
        isClutch = true;
    } else if (RPM <= e.GearDownRPM && CurrentGear >= kSecond) {
        ShiftDown();
        isClutch = true;
    }
    // 4. A negative throttle at idle toggles straight between reverse and first gear.
    if (thr < 0.0f && RPM <= e.EngineMinRPM) CurrentGear = CurrentGear == kReverse ? kFirst : kReverse;
}

float VtrCar_Engine::CalcEngineTorque() const {
    const VtrCar_Setup* setup = CarSetup.Get();
    return setup != nullptr ? EngineModel::TorqueAt(setup->EngineData, RPM) : 0.0f;
}

void VtrCar_Engine::ShiftUp() {
    const VtrCar_Setup* setup = CarSetup.Get();
    if (setup == nullptr || isClutch) return;
    if (CurrentGear >= static_cast<int>(setup->EngineData.Gears.size()) - 1) return;
    clutchInteral = setup->EngineData.ClutchTime;
    gearToChange = CurrentGear + 1;
    isClutch = true;
    if (CarAudio) CarAudio->PopGear();
}

void VtrCar_Engine::ShiftDown() {
    const VtrCar_Setup* setup = CarSetup.Get();
    if (setup == nullptr || isClutch || CurrentGear <= 0) return;
    clutchInteral = setup->EngineData.ClutchTime;
    gearToChange = CurrentGear - 1;
    isClutch = true;
    if (CarAudio) CarAudio->PopGear();
}

void VtrCar_Engine::Clutch() {
    const VtrCar_Setup* setup = CarSetup.Get();
    if (setup == nullptr) return;
    clutchInteral -= Time::FrameTime();
    CurrentGear = kNeutral;
    if (clutchInteral <= 0.0f) {
        isClutch = false;
        clutchInteral = setup->EngineData.ClutchTime;
        CurrentGear = gearToChange;
    }
}

void VtrCar_Engine::FillTurbo(float eRPM) {
    const VtrCar_Setup* setup = CarSetup.Get();
    if (setup == nullptr) return;
    TurboFill = std::min(
        TurboFill + EngineModel::TurboFillGain(setup->EngineData, eRPM, RPM, Time::FrameTime()), 1.0f);
}

void VtrCar_Engine::StartBackfire() {
    isBackfire = true;
    BackfireInternalCounter = Random::Global().RangeFloatInclusive(0.1f, 0.6f);
    BackfireBlockingInternal = 0.0f;
}

void VtrCar_Engine::setBeckfire() {
    const VtrCar_Setup* setup = CarSetup.Get();
    if (setup == nullptr) return;
    const FXDataBase& fx = setup->MiscFX;
    Object* flame = fx.ExhaustBackfire.Get();
    if (flame == nullptr) return;
    const float dt = Time::FrameTime();
    if (isBackfireBlocked) {
        BackfireBlockingInternal += dt;
        if (BackfireBlockingInternal >= fx.BackfireBlockingSeconds) {
            BackfireBlockingInternal = 0.0f;
            isBackfireBlocked = false;
        }
    }
    if (!isBackfire) {
        resetBackFire();
        return;
    }
    BackfireInternalCounter -= dt;
    if (BackfireInternalCounter >= 0.0f) {
        SetActiveWithChildren(*flame, true);
        if (CarAudio && !isBackfireAudioPlaying) {
            isBackfireAudioPlaying = CarAudio->PopBackfire(BackfireInternalCounter > fx.BackfireSeconds);
        }
        isBackfireBlocked = true;
    } else {
        isBackfire = false;
        isBackfireAudioPlaying = false;
        resetBackFire();
    }
}

void VtrCar_Engine::resetBackFire() {
    const VtrCar_Setup* setup = CarSetup.Get();
    if (setup == nullptr) return;
    Object* flame = setup->MiscFX.ExhaustBackfire.Get();
    if (flame != nullptr && flame->ActiveSelf()) SetActiveWithChildren(*flame, false);
}

void VtrCar_Engine::HandOverSurface(const VtrCar_Wheel& wheel) {
    VtrCar_CarAudioAdvanced* audio = CarAudio.Get();
    // A clip reaches the audio on the second check in a row that sees it.
    if (wheel.SurfaceSound) {
        if (wheel.SurfaceSound->Name() != surfacAaudioClipName) {
            surfacAaudioClipName = wheel.SurfaceSound->Name();
        } else if (audio != nullptr) {
            audio->SurfaceSound = wheel.SurfaceSound;
        }
    } else {
        surfacAaudioClipName.clear();
        if (audio != nullptr) audio->SurfaceSound.reset();
    }
    if (wheel.BrakeSound) {
        if (wheel.BrakeSound->Name() != brakeAudioClipName) {
            brakeAudioClipName = wheel.BrakeSound->Name();
        } else if (audio != nullptr) {
            audio->Skid = wheel.BrakeSound;
            audio->UpdateSkidSound();
        }
    } else {
        brakeAudioClipName.clear();
        if (audio != nullptr) {
            audio->Skid.reset();
            audio->UpdateSkidSound();
        }
    }
    SurfaceForwardDrag = wheel.SurfaceForwardDrag;
    SurfaceAngularDrag = wheel.SurfaceAngularDrag;
    ApplySurfaceDrag(SurfaceForwardDrag, SurfaceAngularDrag);
}

void VtrCar_Engine::ApplySurfaceDrag(float ForwardDrag, float AngularDrag) {
    Rigidbody* body = body_.Get();
    if (body == nullptr) return;
    body->SetDrag(ForwardDrag == 0.0f ? DefinedForwardDrag : ForwardDrag);
    body->SetAngularDrag(AngularDrag == 0.0f ? DefinedAngularDrag : AngularDrag);
}

float VtrCar_Engine::TotalSlip() {
    float sum = 0.0f;
    int count = 0;
    if (const VtrCar_Setup* setup = CarSetup.Get()) {
        for (const Ref<VtrCar_Wheel>& slot : setup->Wheels) {
            if (const VtrCar_Wheel* wheel = slot.Get()) {
                sum += wheel->slipVelo;
                ++count;
            }
        }
    }
    totalSlip = count > 0 ? sum / static_cast<float>(count) : 0.0f;
    return totalSlip;
}

void VtrCar_Engine::ShiftDone() {
    if (!isShifting) return;
    ShiftInternalCounter -= Time::FrameTime();
    if (ShiftInternalCounter < 0.0f) {
        isShifting = false;
        ShiftInternalCounter = 1.0f;
    }
}

void VtrCar_Engine::OnCollisionEnter(const Collision& collision) {
    // Only the player's car counts its hits, and only against objects tagged exactly "OBSTACLE".
    if (ToUpper(GetObject().Tag()) != "PLAYER") return;
    if (collision.object == nullptr || collision.object->Tag() != "OBSTACLE") return;
    if (CarAudio) CarAudio->HardCrashPlay();
    if (iCrashCount == kHitsBeforeFinalCrash) {
        // The final crash ends the race for the player; the wheels keep their last commands.
        if (GameUIComponent) GameUIComponent->PlayerCrashed();
        if (RaceManagerObject) RaceManagerObject->SetActive(false);
        SetEnabled(false);
    }
    iCrashCount += 1;
}

float VtrCar_Engine::CommandInRange(float value, float low, float high, const char* what) {
    if (std::isnan(value)) {
        LogGuardOnce(what);
        return 0.0f;
    }
    return std::clamp(value, low, high);
}

void VtrCar_Engine::LogGuardOnce(const char* what) {
    if (guardLogged_) return;
    Log::Warning("VANTOR WARNING\r\nVtrCar_Engine on \"" + GetObject().Name() + "\": the " + what +
                 " was not a finite number; it is reset to 0");
    guardLogged_ = true;
}

void VtrCar_Engine::LogEmptySlotOnce() {
    if (emptySlotLogged_) return;
    Log::Warning("VANTOR WARNING\r\nVtrCar_Engine on \"" + GetObject().Name() +
                 "\": a slot of the set-up's Wheels holds no wheel; it is skipped");
    emptySlotLogged_ = true;
}

VTR_COMPONENT_ORDERED(VtrCar_Engine, StepOrder::kCarEngine);

}  // namespace vtr
