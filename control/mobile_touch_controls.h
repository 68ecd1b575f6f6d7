#pragma once
// The touch side of the phone controllers (VtrCar_C2_MobileRace, VtrCar_C2_MobileFreeDrive): the
// touch manager ("_TapcraftProManager", else "_VtrTapcraftManager") and its items, the device's
// tilt, the manager's driving options and the race camera's buttons. Each controller lists these
// fields among its own, right after the controller base's.
//
// Steering, in priority order: the wheel item (when the manager has one and UseTouchSteer is
// set), tilt (UseAccSteer), the steer-left and steer-right items.
//
// Tilt: a in g from Input::Acceleration(), the y axis (or x with UseXAxis) times
// SteeringSensitivity × 0.5, or shaped by SteeringCurve with UseCurve; clamped to −1 … +1.

#include "platform/core/ref.h"
#include "platform/math/animation_curve.h"
#include "touch/ivtr_tcm.h"
#include "touch/tapcraft_manager_base.h"

namespace vtr {

class FieldVisitor;
class Object;
class Race_Camera;

class MobileTouchControls {
public:
    using ItemName = TapcraftManagerBase::TouchItemName;

    Ref<Object> VtrMobileControls;     // the touch manager's scene object, found on start
    Ref<iVtrTCM> tapcraftManager;      // the touch manager, found on start
    bool EnableAlphaOnPress = true;    // not read by the controller; the items dim themselves
    bool SmoothThrottle = true;        // copied into smoothThrottle every frame
    bool SmoothSteering = false;       // copied into smoothSteering every frame
    bool AutoThrootle = false;         // accelerate whenever the brake item is not held
    bool UseAccSteer = false;          // steer by tilting the device
    bool InvertAxis = false;           // invert the tilt direction
    bool UseXAxis = false;             // tilt from the device's x axis instead of its y axis
    bool UseTouchSteer = true;         // steer with the wheel item
    float SteeringSensitivity = 1.0f;  // tilt gain
    bool UseCurve = false;             // shape the tilt with SteeringCurve
    AnimationCurve SteeringCurve;      // tilt in g → steer value, set in the scene
    bool AutoGear = true;              // the gearbox's Automatic flag while racing
    bool useProTapcraft = false;       // the manager object found is "_TapcraftProManager"
    Ref<Race_Camera> oRaceCam;         // the race camera, found on start

    void TouchFields(FieldVisitor& f);

    // The manager objects in order, the interface on the one found (warning or error without),
    // the race camera, multi-touch on.
    void FindTouchManager();
    // With the manager's EnableDrivingOptions set: its options replace the controller's own; the
    // touch-wheel and tilt switches too when STEERINGSWITCHES.
    void TakeDrivingOptions(const iVtrTCM& manager, bool steeringSwitches);
    // The tilt steering value for the device acceleration A (in g), −1 … +1.
    float TiltSteering(const Vector3& a) const;
    float SteeringInput(const iVtrTCM::TouchItemList& items) const;
    // The camera item changes the race camera's view, the mirror item shows the back view; nothing
    // without a race camera.
    void CameraButtons(const iVtrTCM::TouchItemList& items) const;

    // An empty entry counts as not pressed.
    static bool Pressed(const iVtrTCM::TouchItemList& items, ItemName name);
};

}  // namespace vtr
