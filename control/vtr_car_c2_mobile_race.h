#pragma once
// The phone's race controller, on the player's car: the touch items of the touch manager
// ("_TapcraftProManager", else "_VtrTapcraftManager") and the device's tilt become the raw inputs
// of the controller base. It applies the race phases (player_race_phase.h), shifts and resets on
// the items while racing, and drives the race camera's change and back-view buttons.
//
// Steering and tilt: mobile_touch_controls.h. The front end's steering choice
// (ChooseCar::steeringControlIndex, or `--steering tilt|wheel` on the command line for the run)
// switches the kit manager's wheel item and UseTouchSteer on start. With the manager's
// EnableDrivingOptions set, the manager's options replace the controller's own every frame.
//
// Steps: start finds the manager, the camera, the race manager and the car's parts; every frame,
// after the touch items (touch_order.h), reads the items and ends with the base's DoUpdate. Without
// a race manager or a touch manager it does nothing.

#include "control/mobile_touch_controls.h"
#include "control/player_pedals.h"
#include "control/player_race_links.h"
#include "control/vtr_car_c2_controller_base.h"

namespace vtr {

class VtrCar_C2_MobileRace : public VtrCar_C2_ControllerControllerBase,
                             public MobileTouchControls,
                             public PlayerRaceLinks {
public:
    VtrCar_C2_MobileRace() : PlayerRaceLinks(RecoveryTarget::NearestWaypoint) {}

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

    // The touch set-up: the steering choice switches the kit manager's wheel item and UseTouchSteer.
    void SetSteeringControls();
};

}  // namespace vtr
