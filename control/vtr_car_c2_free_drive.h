#pragma once
// The free-drive controllers on the controller base: a car driven with no race around it (no race
// manager, registration, waypoints, start or finish, and no reset). Each reads the controls of its
// race counterpart and leaves out everything that belongs to a race: the car keeps the gearbox
// mode of its set-up and the engine's own start gear, the shift controls act at all times, and the
// handbrake, throttle and steering are never forced for a race phase.
//
//   VtrCar_C2_FreeDrive         the keyboard's named axes and buttons (VtrCar_C2_Human)
//   VtrCar_C2_GamePadFreeDrive  the pad's named axes and buttons, unsmoothed by default
//                               (VtrCar_C2_GamePadRace)
//   VtrCar_C2_MobileFreeDrive   the touch items and tilt (VtrCar_C2_MobileRace); it keeps its own
//                               steering switches and has no lights control
//
// Pedals as on the race counterparts (player_pedals.h): the raw pedal value carries the brake as a
// negative amount, so a pad without pedal smoothing brakes and backs up on its brake trigger.
// Every frame ends with the base's DoUpdate. The reset binding is kept for scenes but not read.

#include "control/mobile_touch_controls.h"
#include "control/player_bindings.h"
#include "control/vtr_car_c2_controller_base.h"

namespace vtr {

// The keyboard and pad controllers start as the base does.
class VtrCar_C2_FreeDrive : public VtrCar_C2_ControllerControllerBase, public KeyboardBindings {
public:
    void Fields(FieldVisitor& f) override;
    void OnFrame() override;
};

class VtrCar_C2_GamePadFreeDrive : public VtrCar_C2_ControllerControllerBase, public GamePadBindings {
public:
    bool SmoothThrottle = false;  // copied into smoothThrottle every frame
    bool SmoothSteering = false;  // copied into smoothSteering every frame

    void Fields(FieldVisitor& f) override;
    void OnFrame() override;
};

class VtrCar_C2_MobileFreeDrive : public VtrCar_C2_ControllerControllerBase, public MobileTouchControls {
public:
    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace vtr
