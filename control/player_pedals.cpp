/*
 * Maps each kind of control to pressed flags and one signed pedal amount. Each mapping first
 * settles which control acts as throttle and which as brake in the current gear, then passes both
 * to Decide, which sets the sign. No state is kept; MobilePedals gets the earlier decision from
 * its caller.
 */
#include "control/player_pedals.h"

#include <cmath>

#include "control/ai_race_phase.h"
#include "control/vtr_car_c2_controller_base.h"

namespace vtr {
namespace {

// The decision, with the raw value following it: brake wins.
PlayerPedals Decide(bool throttlePressed, bool brakePressed, float throttleAmount, float brakeAmount) {
    PlayerPedals pedals;
    pedals.ThrottlePressed = throttlePressed;
    pedals.BrakePressed = brakePressed;
    // Only the amount is exclusive: with both held, both flags stay true and throttleInput is
    // negative. With neither held it keeps its default 0.
    if (brakePressed) {
        pedals.throttleInput = -brakeAmount;
    } else if (throttlePressed) {
        pedals.throttleInput = throttleAmount;
    }
    return pedals;
}

}  // namespace

void PlayerPedals::ApplyTo(VtrCar_C2_ControllerControllerBase& controller) const {
    controller.ThrottlePressed = ThrottlePressed;
    controller.BrakePressed = BrakePressed;
    controller.throttleInput = throttleInput;
}

PlayerPedals MobilePedals(bool AutoThrootle, int gear, bool throttleItem, bool brakeItem,
                          const PlayerPedals& previous) {
    // Touch items are on or off: the amount is always full.
    constexpr float kFull = 1.0f;
    if (AutoThrootle) {
        const bool forward = gear >= kNeutralGear;
        // Exactly one pedal is held in either direction, so the car never coasts in this mode.
        return forward ? Decide(!brakeItem, brakeItem, kFull, kFull)
                       : Decide(brakeItem, !brakeItem, kFull, kFull);
    }
    // Masking the throttle with the brake item keeps the two flags from both being true.
    if (gear >= kNeutralGear) return Decide(throttleItem && !brakeItem, brakeItem, kFull, kFull);
    if (gear == kReverseGear) return Decide(brakeItem, throttleItem && !brakeItem, kFull, kFull);
    return previous;
}

PlayerPedals KeyboardPedals(float throttleAxis, float brakeAxis, bool swapped) {
    const float throttleAmount = swapped ? brakeAxis : throttleAxis;
    const float brakeAmount = swapped ? throttleAxis : brakeAxis;
    // Axes 1 and 0.5 unswapped give both flags and throttleInput -0.5.
    return Decide(throttleAmount > 0.0f, brakeAmount > 0.0f, throttleAmount, brakeAmount);
}

PlayerPedals GamePadPedals(float throttleAxis, float brakeAxis, int gear) {
    const bool throttleHeld = throttleAxis > 0.0f;
    const bool brakeHeld = brakeAxis < 0.0f;
    const float brakeAmount = std::fabs(brakeAxis);
    if (gear >= kNeutralGear) {
        // A held throttle hides the brake from Decide, which would otherwise let the brake win.
        return throttleHeld ? Decide(true, false, throttleAxis, 0.0f)
                            : Decide(false, brakeHeld, 0.0f, brakeAmount);
    }
    // In reverse a throttle axis of 0.8 gives throttleInput -0.8, while a brake axis of -0.6 alone
    // gives +0.6.
    if (throttleHeld) return Decide(false, true, 0.0f, throttleAxis);
    return Decide(brakeHeld, false, brakeAmount, 0.0f);
}

}  // namespace vtr
