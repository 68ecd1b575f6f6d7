#pragma once
// The phone's race controller, on the player's car: the touch items of the touch manager
// ("_TapcraftProManager", else "_VtrTapcraftManager") and the device's tilt become the raw inputs
// of the controller base. It applies the race phases (player_race_phase.h), shifts and resets on
// the items while racing, and drives the race camera's change and back-view buttons.
//
// Steering, in priority order: the wheel item (when the manager has one and UseTouchSteer is
// set), tilt (UseAccSteer), the steer-left and steer-right items. The front end's steering choice
// (ChooseCar::steeringControlIndex, or `--steering tilt|wheel` on the command line for the run)
// switches the kit manager's wheel item and UseTouchSteer on start. With the manager's
// EnableDrivingOptions set, the manager's options replace the controller's own every frame.
//
// Steps: start finds the manager, the camera, the race manager and the car's parts; every frame,
// after the touch items (touch_order.h), reads the items and ends with the base's DoUpdate. Without
// a race manager or a touch manager it does nothing.
//
// Tilt: a in g from Input::Acceleration(), the y axis (or x with UseXAxis) times
// SteeringSensitivity × 0.5, or shaped by SteeringCurve with UseCurve; clamped to −1 … +1.

#include "control/ivtr_player_controller.h"
#include "control/player_pedals.h"
#include "control/player_recovery.h"
#include "control/vtr_car_c2_controller_base.h"
#include "platform/math/animation_curve.h"
#include "touch/ivtr_tcm.h"

namespace vtr {

class Object;
class Race_Camera;
class Race_Manager;
class Racer_Register;

class VtrCar_C2_MobileRace : public VtrCar_C2_ControllerControllerBase,
                             public PlayerRecovery,
                             public IVtrPlayerController {
public:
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
    Ref<Race_Manager> RaceManager;     // of "_RaceManager", found on start
    Ref<Racer_Register> RaceRegister;  // this car's registration, found on start
    bool IsFirstGearShifted = false;   // first gear has been engaged at the start

    VtrCar_C2_MobileRace() : PlayerRecovery(RecoveryTarget::NearestWaypoint) {}

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

    // The touch set-up: the steering choice switches the kit manager's wheel item and UseTouchSteer.
    void SetSteeringControls();
    // The tilt steering value for the device acceleration A (in g), −1 … +1.
    float TiltSteering(const Vector3& a) const;

private:
    void TakeDrivingOptions(const iVtrTCM& manager);
    float SteeringInput(const iVtrTCM::TouchItemList& items) const;
};

}  // namespace vtr
