/*
 * Reduces the held touch items and the device's tilt to pedal flags and one steering number each
 * frame, then lets the base class carry on from there in DoUpdate. OnStart resolves the scene
 * references, and OnFrame returns at once unless race manager, touch manager, set-up and engine
 * are all present. Within a frame the driving options come first because the phase, the pedals and
 * the steering read them; the race phase, the item reads and DoUpdate follow. UseTouchSteer is
 * shared state: SetSteeringControls sets it on start, and TakeDrivingOptions may overwrite it on
 * later frames.
 */
#include "control/vtr_car_c2_mobile_race.h"

#include <cmath>
#include <optional>
#include <string>

#include "control/player_race_phase.h"
#include "frontend/choose_car.h"
#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/runtime/command_line.h"
#include "presentation/race_camera.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "race/vtr_messages.h"
#include "touch/tapcraft_manager_base.h"
#include "touch/touch_order.h"
#include "touch/vtr_tapcraft_manager.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr {

VTR_COMPONENT_ORDERED(VtrCar_C2_MobileRace, TouchOrder::kController);

VTR_COMMAND_LINE_OPTION(steering, "--steering", "tilt|wheel",
                        "Steer the phone car by tilt or with the on-screen wheel for this run");

namespace {

using ItemName = TapcraftManagerBase::TouchItemName;

constexpr std::string_view kManagerNotFound = "TAPCRAFT WARNING : Tapcraft Manager Not Found!";
constexpr std::string_view kProManagerWithoutInterface =
    "TAPCRAFT ERROR : Tapcraft Pro Manager found but it doesn't implement iVtrTCM interface. Please check "
    "documentation.";
constexpr std::string_view kKitManagerWithoutInterface =
    "TAPCRAFT ERROR : Tapcraft Manager found but it doesn't implement iVtrTCM interface. Please check "
    "documentation.";

// The steering choice of the command line (0 tilt, 1 the wheel), or nothing without one; a value
// other than "tilt" or "wheel" is reported and leaves the control screen's choice in force.
std::optional<int> CommandLineSteeringChoice() {
    const std::optional<std::string> value = CommandLine::Value("--steering");
    if (!value) return std::nullopt;
    if (*value == "tilt") return 0;
    if (*value == "wheel") return 1;
    Log::Warning("TAPCRAFT WARNING : --steering takes tilt or wheel, not \"" + *value +
                 "\"; the control screen's steering choice stays.");
    return std::nullopt;
}

// Steer value per g of tilt and unit of sensitivity: a full 1 g tilt steers half way at sensitivity 1.
constexpr float kTiltGain = 0.5f;

const iVtrTouchItem* ItemAt(const iVtrTCM::TouchItemList& items, ItemName name) {
    // The cast to an unsigned index lets one comparison cover both ends: a negative index would
    // become a huge number and fail the size test just like one past the end. A short list
    // therefore yields null, which callers treat as an item that is not there.
    const size_t index = static_cast<size_t>(TapcraftManagerBase::ListIndex(name));
    return index < items.size() ? items[index].Get() : nullptr;
}

// An empty entry counts as not pressed.
bool Pressed(const iVtrTCM::TouchItemList& items, ItemName name) {
    const iVtrTouchItem* item = ItemAt(items, name);
    return item != nullptr && item->IsPressed();
}

}  // namespace

void VtrCar_C2_MobileRace::Fields(FieldVisitor& f) {
    VtrCar_C2_ControllerControllerBase::Fields(f);
    f("VtrMobileControls", VtrMobileControls);
    f("tapcraftManager", tapcraftManager);
    f("EnableAlphaOnPress", EnableAlphaOnPress);
    f("SmoothThrottle", SmoothThrottle);
    f("SmoothSteering", SmoothSteering);
    f("AutoThrootle", AutoThrootle);
    f("UseAccSteer", UseAccSteer);
    f("InvertAxis", InvertAxis);
    f("UseXAxis", UseXAxis);
    f("UseTouchSteer", UseTouchSteer);
    f("SteeringSensitivity", SteeringSensitivity);
    f("UseCurve", UseCurve);
    f("SteeringCurve", SteeringCurve);
    f("AutoGear", AutoGear);
    f("useProTapcraft", useProTapcraft);
    f("oRaceCam", oRaceCam);
    f("RaceManager", RaceManager);
    f("RaceRegister", RaceRegister);
    f("IsFirstGearShifted", IsFirstGearShifted);
    // The recovery settings belong to the PlayerRecovery base, which the controller base's Fields
    // call above does not cover, so they are visited separately.
    RecoveryFields(f);
}

void VtrCar_C2_MobileRace::OnStart() {
    Object* controls = FindObject("_TapcraftProManager");
    // The flag records which of the two names matched; it is set before the fallback search
    // because afterwards a non-null pointer no longer tells them apart.
    useProTapcraft = controls != nullptr;
    if (controls == nullptr) controls = FindObject("_VtrTapcraftManager");
    VtrMobileControls = controls;
    if (controls == nullptr) {
        Log::Warning(kManagerNotFound);
    } else {
        tapcraftManager = controls->GetComponent<iVtrTCM>();
        // Either way the controller has nothing to read and stays idle.
        if (!tapcraftManager)
            Log::Error(useProTapcraft ? kProManagerWithoutInterface : kKitManagerWithoutInterface);
    }

    oRaceCam = FindObjectOfType<Race_Camera>();

    RaceManager = FindSceneRaceManager();
    if (Race_Manager* raceManager = RaceManager.Get()) {
        RaceRegister = GetComponent<Racer_Register>();
        // Start() runs only with a race manager present, and before body_ is handed to
        // AttachRecovery. Without a race manager RaceManager stays empty, so OnFrame stops at its
        // first test and the skipped set-up is not missed.
        Start();
        AttachRecovery(GetNode(), body_, RaceRegister.Get(), raceManager);
    } else {
        Log::Warning(VtrMessages::RaceManagerMissing);
    }

    Input::SetMultiTouch(true);
    // Has to follow the manager search, since it works on VtrMobileControls and tapcraftManager.
    SetSteeringControls();
}

void VtrCar_C2_MobileRace::SetSteeringControls() {
    // Without a manager the start has already said so; there is nothing to switch.
    const Object* controls = VtrMobileControls.Get();
    if (controls == nullptr || !tapcraftManager) return;
    // The command line's choice holds for the whole run, as the control screen's would.
    if (const std::optional<int> choice = CommandLineSteeringChoice())
        ChooseCar::steeringControlIndex = *choice;
    // Index 0 means tilt and every other value the wheel. The flag is set before the checks below,
    // so it holds even when no wheel item can be found to switch.
    UseTouchSteer = ChooseCar::steeringControlIndex != 0;
    const auto* kit = controls->GetComponent<VtrTapcraft::TapcraftManager>();
    if (kit == nullptr) {
        Log::Warning("TAPCRAFT WARNING : \"" + controls->Name() +
                     "\" carries no VtrTapcraftManager, so the steering choice has no wheel item to switch.");
        return;
    }
    Log::Info(controls->Name() + " (" + std::string(kit->Type().name) + ")");
    TouchItemBase* wheel = kit->Wheel.Get();
    if (wheel == nullptr) {
        Log::Warning("TAPCRAFT WARNING : VtrTapcraftManager on \"" + controls->Name() +
                     "\" has no Wheel item, so the steering choice has no wheel item to switch.");
        return;
    }
    wheel->GetObject().SetActive(UseTouchSteer);
}

void VtrCar_C2_MobileRace::TakeDrivingOptions(const iVtrTCM& manager) {
    // With the options disabled the controller's own settings stand. UseCurve, SteeringCurve and
    // the two smoothing flags are not among the options and keep their own values either way.
    if (!manager.EnableDrivingOptions()) return;
    AutoThrootle = manager.EnableAutoThrottle();
    UseXAxis = manager.UseXAxis();
    InvertAxis = manager.InvertAxis();
    SteeringSensitivity = manager.SteeringSensitivity();
    AutoGear = manager.EnableAutoGear();
    UseTouchSteer = manager.EnableTouchWheelSteer();
    UseAccSteer = manager.EnableTiltSteer();
}

float VtrCar_C2_MobileRace::TiltSteering(const Vector3& a) const {
    // Without a curve, a tilt of 0.6 g at sensitivity 1 gives 0.6 × 1 × 0.5 = 0.3, or −0.3 with
    // InvertAxis. At sensitivity 4 the product is 1.2, which the final clamp cuts to 1.
    const float tilt = UseXAxis ? a.x : a.y;
    const float direction = InvertAxis ? -1.0f : 1.0f;
    float value = 0.0f;
    if (!UseCurve) {
        value = tilt * SteeringSensitivity * kTiltGain * direction;
    } else if (UseXAxis && !InvertAxis) {
        // The curve is read on the size of the tilt and mirrored for a tilt to the left.
        value = (tilt >= 0.0f ? 1.0f : -1.0f) *
                Mathf::Clamp(SteeringCurve.Evaluate(std::fabs(tilt)), -1.0f, 1.0f);
    } else {
        // Here the curve receives the signed tilt, so it needs keys for negative values as well.
        // In neither curve case do SteeringSensitivity and kTiltGain have an effect: the curve
        // alone sets the gain.
        value = direction * SteeringCurve.Evaluate(tilt);
    }
    return Mathf::Clamp(value, -1.0f, 1.0f);
}

float VtrCar_C2_MobileRace::SteeringInput(const iVtrTCM::TouchItemList& items) const {
    // The wheel takes precedence even when it rests at zero, so tilt and the steer items are not
    // consulted while it is in use. Its value is passed on without a clamp.
    if (const iVtrTouchItem* wheel = ItemAt(items, ItemName::Wheel); wheel != nullptr && UseTouchSteer) {
        return wheel->CurrentFloat();
    }
    if (UseAccSteer) return TiltSteering(Input::Acceleration());
    // Left is tested first, so holding both steer items steers left.
    if (Pressed(items, ItemName::SteerLeft)) return -1.0f;
    if (Pressed(items, ItemName::SteerRight)) return 1.0f;
    return 0.0f;
}

void VtrCar_C2_MobileRace::OnFrame() {
    const Race_Manager* raceManager = RaceManager.Get();
    const iVtrTCM* manager = tapcraftManager.Get();
    VtrCar_Setup* setup = CarSetup.Get();
    VtrCar_Engine* engine = CarEngine.Get();
    if (raceManager == nullptr || manager == nullptr || setup == nullptr || engine == nullptr) return;

    // Runs before anything reads the options, so a change made in the manager takes effect in this
    // same frame.
    TakeDrivingOptions(*manager);
    smoothThrottle = SmoothThrottle;
    smoothSteering = SmoothSteering;

    const PlayerRacePhase phase = CurrentPlayerRacePhase(*raceManager, RaceRegister.Get());
    const bool racing = phase == PlayerRacePhase::Racing;
    // Clears the smoothed steer value left over from racing before the phase is applied, so the
    // wheels do not stay turned from an earlier frame.
    if (!racing) steer = 0.0f;
    ApplyPlayerRacePhase(phase, AutoGear, *setup, *engine, IsFirstGearShifted, throttle, handbrake);

    const iVtrTCM::TouchItemList& items = manager->TouchItems();
    // The braces pass in the pedal state of the previous frame, and ApplyTo then puts the new
    // state on this controller. The gear is read after the race phase has been applied, so a gear
    // change made by the phase is already visible here.
    MobilePedals(AutoThrootle, engine->CurrentGear, Pressed(items, ItemName::Throttle),
                 Pressed(items, ItemName::Brake), {ThrottlePressed, BrakePressed, throttleInput})
        .ApplyTo(*this);
    steerInput = SteeringInput(items);

    // The shift and reset items count only while racing; the camera items below sit outside this
    // test and work in the other phases too.
    if (racing) {
        if (Pressed(items, ItemName::ShiftUp)) engine->ShiftUp();
        if (Pressed(items, ItemName::ShiftDown)) engine->ShiftDown();
        if (Pressed(items, ItemName::ResetButton)) CheckIsCarStuck();
    }
    if (Race_Camera* camera = oRaceCam.Get()) {
        if (Pressed(items, ItemName::CameraButton)) camera->ChangeCamera();
        if (Pressed(items, ItemName::MirrorButton)) camera->ShowBackView();
    }

    if (layerChangeStarted) layerChangeForIgnoreProcessor();
    // Stays last so that the base works with this frame's pedals, steering and smoothing flags
    // instead of those of the frame before.
    DoUpdate();
}

}  // namespace vtr
