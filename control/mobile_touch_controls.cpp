/*
 * Turns touch items and device tilt into the steering value and camera actions of a touch-driven
 * car. FindTouchManager comes first: it locates the manager whose items the other methods are
 * given and the camera that CameraButtons works on. TakeDrivingOptions may then replace the
 * controller's own settings with the manager's, and SteeringInput picks one steering source from
 * those settings on each call.
 */
#include "control/mobile_touch_controls.h"

#include <cmath>

#include "control/tilt_tuning.h"
#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/io/player_settings.h"
#include "platform/math/mathf.h"
#include "presentation/race_camera.h"

namespace vtr {
namespace {

constexpr std::string_view kManagerNotFound = "TAPCRAFT WARNING : Tapcraft Manager Not Found!";
constexpr std::string_view kProManagerWithoutInterface =
    "TAPCRAFT ERROR : Tapcraft Pro Manager found but it doesn't implement iVtrTCM interface. Please check "
    "documentation.";
constexpr std::string_view kKitManagerWithoutInterface =
    "TAPCRAFT ERROR : Tapcraft Manager found but it doesn't implement iVtrTCM interface. Please check "
    "documentation.";

// Steer value per g of tilt and unit of sensitivity: a full 1 g tilt steers half way at sensitivity 1.
constexpr float kTiltGain = 0.5f;

const iVtrTouchItem* ItemAt(const iVtrTCM::TouchItemList& items, MobileTouchControls::ItemName name) {
    const size_t index = static_cast<size_t>(TapcraftManagerBase::ListIndex(name));
    // Covers a short list and an empty slot alike. A negative index would also fail the bound
    // check, because the cast to size_t makes it huge.
    return index < items.size() ? items[index].Get() : nullptr;
}

}  // namespace

void MobileTouchControls::TouchFields(FieldVisitor& f) {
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
}

void MobileTouchControls::FindTouchManager() {
    Object* controls = FindObject("_TapcraftProManager");
    // Records which of the two managers was found; the Pro one wins when both are in the scene,
    // and the flag also selects the error text below.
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
    // Steering and pedals are separate touch items, so several fingers must register at once.
    Input::SetMultiTouch(true);
}

void MobileTouchControls::TakeDrivingOptions(const iVtrTCM& manager, bool steeringSwitches) {
    // With the manager's options off, the controller keeps the values from its own fields.
    if (!manager.EnableDrivingOptions()) return;
    AutoThrootle = manager.EnableAutoThrottle();
    UseXAxis = manager.UseXAxis();
    InvertAxis = manager.InvertAxis();
    SteeringSensitivity = manager.SteeringSensitivity();
    AutoGear = manager.EnableAutoGear();
    // Lets a caller take the general options while keeping its own choice between touch wheel,
    // tilt and buttons.
    if (!steeringSwitches) return;
    UseTouchSteer = manager.EnableTouchWheelSteer();
    UseAccSteer = manager.EnableTiltSteer();
}

// Two paths lead to the value: a straight line scaled by the sensitivities, or SteeringCurve,
// which replaces that scaling and ignores SteeringSensitivity. Both end in the clamp to -1 … 1.
float MobileTouchControls::TiltSteering(const Vector3& a) const {
    const PlayerSettings& player = PlayerSettings::Current();
    const float tilt = TunedTilt(UseXAxis ? a.x : a.y, player);
    const float direction = InvertAxis ? -1.0f : 1.0f;
    float value = 0.0f;
    if (!UseCurve) {
        // A tuned tilt of 0.5 with both sensitivities at 1 steers 0.5 * 0.5 = 0.25; InvertAxis
        // turns that into -0.25.
        value = tilt * SteeringSensitivity * player.tiltSteerSensitivity * kTiltGain * direction;
    } else if (UseXAxis && !InvertAxis) {
        // The curve is read on the size of the tilt and mirrored for a tilt to the left.
        value = (tilt >= 0.0f ? 1.0f : -1.0f) *
                Mathf::Clamp(SteeringCurve.Evaluate(std::fabs(tilt)), -1.0f, 1.0f);
    } else {
        // Here the curve is read at the signed tilt, so its shape below 0 matters, unlike in the
        // mirrored case above. InvertAxis flips the curve's output, not the tilt it is read at.
        value = direction * SteeringCurve.Evaluate(tilt);
    }
    return Mathf::Clamp(value, -1.0f, 1.0f);
}

// The first source that applies wins: touch wheel, tilt, left button, right button. UseTouchSteer
// without a wheel item falls through to the others, tilt shuts out the buttons, and left beats
// right when both are held.
float MobileTouchControls::SteeringInput(const iVtrTCM::TouchItemList& items) const {
    if (const iVtrTouchItem* wheel = ItemAt(items, ItemName::Wheel); wheel != nullptr && UseTouchSteer) {
        // Passed on as the item reports it, without the clamp that tilt steering gets.
        return wheel->CurrentFloat();
    }
    if (UseAccSteer) return TiltSteering(Input::Acceleration());
    if (Pressed(items, ItemName::SteerLeft)) return -1.0f;
    if (Pressed(items, ItemName::SteerRight)) return 1.0f;
    return 0.0f;
}

// The two buttons are tested independently, so both actions can happen in one call.
void MobileTouchControls::CameraButtons(const iVtrTCM::TouchItemList& items) const {
    Race_Camera* camera = oRaceCam.Get();
    if (camera == nullptr) return;
    if (Pressed(items, ItemName::CameraButton)) camera->ChangeCamera();
    if (Pressed(items, ItemName::MirrorButton)) camera->ShowBackView();
}

// An item that the manager does not offer reads as released, so callers need no check of their
// own.
bool MobileTouchControls::Pressed(const iVtrTCM::TouchItemList& items, ItemName name) {
    const iVtrTouchItem* item = ItemAt(items, name);
    return item != nullptr && item->IsPressed();
}

}  // namespace vtr
