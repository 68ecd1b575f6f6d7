#pragma once
// The pedal decisions of the player controllers: which pedal the player holds this frame
// (the controller base's ThrottlePressed and BrakePressed, read by the smoothed pedals) and the
// raw pedal value (throttleInput, read when pedal smoothing is off), from the controls and the
// gear index (0 reverse, 1 neutral, 2 and up forward).
//
// In reverse the pedals change roles on every controller: the control that brakes in a forward
// gear drives backwards, and the one that accelerates brakes. The automatic gearbox engages reverse
// when the car brakes almost at rest, so holding the brake backs the car up.

namespace vtr {

class VtrCar_C2_ControllerControllerBase;

struct PlayerPedals {
    bool ThrottlePressed = false;
    bool BrakePressed = false;
    // −1 … +1: the brake amount as a negative value while the brake is held (it wins over the
    // throttle), else the throttle amount; 0 with neither.
    float throttleInput = 0.0f;

    // Into the controller's ThrottlePressed, BrakePressed and throttleInput.
    void ApplyTo(VtrCar_C2_ControllerControllerBase& controller) const;
};

// The touch controller's items. With AUTOTHROOTLE the car accelerates unless the brake item is held
// (in reverse: backs up while it is held, brakes when it is released). Without it, in a forward
// gear or neutral each item holds its own pedal and the brake wins when both are held; in reverse
// they swap and the brake item wins. A negative gear index keeps PREVIOUS unchanged.
PlayerPedals MobilePedals(bool AutoThrootle, int gear, bool throttleItem, bool brakeItem,
                          const PlayerPedals& previous);

// The keyboard controllers' axes: a positive axis holds its pedal, with its value as the amount.
// SWAPPED (the automatic gearbox in reverse) exchanges the axes' roles.
PlayerPedals KeyboardPedals(float throttleAxis, float brakeAxis, bool swapped);

// The game pad: the throttle axis holds when positive, the brake axis when negative (a pad trigger
// bound inverted), each with its size as the amount. In a forward gear or neutral the throttle
// wins when both are held; in reverse the throttle brakes and, when it is released, the brake
// axis backs up.
PlayerPedals GamePadPedals(float throttleAxis, float brakeAxis, int gear);

}  // namespace vtr
