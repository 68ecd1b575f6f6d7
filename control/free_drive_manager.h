#pragma once
// The free-drive scene's keeper: a track without a race, and a row of cars placed in the scene, one
// driven at a time (each car carries its own free-drive controller, so switching cars also
// switches between keyboard, game pad, touch and the older fixed keys). It keeps the chosen car
// active and the others switched off, points the game camera at the car, switches to the next car
// in the same place on the switch button, and puts the car back on the road beside the nearest
// waypoint on the reset button or the touch manager's reset item.
//
// Steps: start activates `Cars[ActiveCar]`; every frame reads the two buttons and counts the
// pass-through period of a reset down.

#include <cstdint>
#include <string>
#include <vector>

#include "control/car_recovery.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class IVtrCamera;
class iVtrTCM;

class FreeDriveManager : public Component {
public:
    std::vector<Ref<Object>> Cars;  // the cars to choose from, in switching order
    int32_t ActiveCar = 0;          // index in Cars of the car driven
    Ref<Object> Waypoints;          // the track's waypoint line, for the reset
    std::string ControlsResetBinding = "ResetVehicle";
    std::string ControlsSwitchCarBinding = "SwitchCar";

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

    // The next car takes the place, heading and speed of 0 of the one driven now.
    void SwitchCar();
    // The car driven now goes beside the waypoint nearest to it, looking along it; false without
    // waypoints or a car.
    bool ResetCar();
    // The car driven now, or nullptr.
    Object* Current() const;

private:
    void Activate(int32_t index);

    CarRecovery recovery_;
    Ref<IVtrCamera> camera_;
    Ref<iVtrTCM> touch_;
};

}  // namespace vtr
