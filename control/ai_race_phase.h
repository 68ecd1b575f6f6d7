#pragma once
// The race phase a computer-driver controller applies on top of its driver's commands, read from
// the race manager's and the car's registration flags on every call.

#include <cstdint>

namespace vtr {

class Race_Manager;
class Racer_Register;

enum class AiRacePhase : int32_t {
    Racing,       // the race has started; the car has neither finished nor been knocked out
    Parking,      // finished, and neither continue-after-finish flag is set: parked in neutral
    Destroyed,    // knocked out during the race: random steering, handbrake on
    BeforeStart,  // revving in neutral with the handbrake on
    Continuing,   // finished and still driving: the driver keeps control
};

// A car without registration counts as neither finished nor knocked out.
AiRacePhase CurrentAiRacePhase(const Race_Manager& raceManager, const Racer_Register* raceRegister);

// Commands of the phases, shared by both computer-driver controllers.
inline constexpr float kBeforeStartThrottle = 0.8f;  // revving in neutral
inline constexpr float kParkingHandbrake = 0.5f;
inline constexpr float kParkingBrake = 0.5f;
inline constexpr float kFullHandbrake = 1.0f;
inline constexpr float kMinDriverThrottle = -1.0f;
inline constexpr float kMaxDriverThrottle = 1.5f;  // the drivers' throttle bonus reaches this
inline constexpr int32_t kReverseGear = 0;
inline constexpr int32_t kNeutralGear = 1;
inline constexpr int32_t kFirstGear = 2;

}  // namespace vtr
