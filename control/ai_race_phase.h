#pragma once
// What both computer-driver controllers (VtrCar_C2_AI, VtrCar_AIController) do alike on top of
// their driver's commands: find the race, read the race phase from the race manager's and the
// car's registration flags on every call, apply the phase to the commands, and switch into and
// out of reverse.

#include <cmath>
#include <cstdint>

#include "platform/core/ref.h"

namespace vtr {

class Component;
class IVtrCarController;
class Race_Manager;
class Racer_Register;
class VtrCar_Engine;

enum class AiRacePhase : int32_t {
    Racing,       // the race has started; the car has neither finished nor been knocked out
    Parking,      // finished, and neither continue-after-finish flag is set: rolls aside, parks in neutral
    Destroyed,    // knocked out during the race: random steering, handbrake on
    BeforeStart,  // revving in neutral with the handbrake on
    Continuing,   // finished and still driving: the driver keeps control
};

// A car without registration counts as neither finished nor knocked out.
AiRacePhase CurrentAiRacePhase(const Race_Manager& raceManager, const Racer_Register* raceRegister);

// Commands of the phases.
inline constexpr float kBeforeStartThrottle = 0.8f;  // revving in neutral
inline constexpr float kParkingHandbrake = 0.5f;
inline constexpr float kParkingBrake = 0.5f;
// A finished car rolls on without the handbrake (which would lock the rear wheels and let it slide
// straight on), its driver steering it to a parking place at the side of the road past the finish
// and braking for it, until it is down to kParkingRollSpeed; only then do the parking brakes go on.
// Stopped at once, it stood on the racing line just past the finish, where the cars still
// finishing ran into it.
inline constexpr float kParkingRollSpeed = 15.0f;  // km/h
inline constexpr float kFullHandbrake = 1.0f;
inline constexpr float kMinDriverThrottle = -1.0f;
inline constexpr float kMaxDriverThrottle = 1.5f;  // the drivers' throttle bonus reaches this
inline constexpr int32_t kReverseGear = 0;
inline constexpr int32_t kNeutralGear = 1;
inline constexpr int32_t kFirstGear = 2;

// A driver's command as a controller takes it: a value that is not finite counts as 0.
inline float FiniteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

// The race manager of the scene object "_RaceManager" and the registration on CONTROLLER's car.
void FindAiRaceLinks(const Component& controller, Ref<Race_Manager>& raceManager,
                     Ref<Racer_Register>& raceRegister);

// Puts ENGINE into GEAR at once. A gear change the automatic gearbox has in progress ends here:
// it would otherwise engage its own gear when its clutch time is over, undoing the one asked for
// (a recovery's first gear, say, by the reverse the gearbox chose while the car was stuck).
void SetAiGear(VtrCar_Engine& engine, int32_t gear);

// A controller's commands, as the phase and the reverse switch change them.
struct AiCommands {
    float& throttle;
    float& brake;
    float& steer;
    float& handbrake;
    bool& automatic;  // the car set-up's EngineData.Automatic
};

// Applies the phase of the race to COMMANDS and to CAR's gear; returns it. SPEEDKMH is the car's
// speed. A parking car keeps its driver's steering and brake, in neutral. With DRIVERPARKS (the
// driver takes the car to its parking place) a driver's throttle keeps it in gear to creep on, and
// once slow and not creeping the brake is at least kParkingBrake.
AiRacePhase ApplyAiRacePhase(const Race_Manager& raceManager, const Racer_Register* raceRegister,
                             IVtrCarController& car, AiCommands commands, bool driverParks, float speedKmh);

// Into and out of reverse, after the phase (so a driver asking to back up always gets reverse):
// while ISREVERSING the car is in reverse and the driver's BRAKEAMOUNT (0 … 1) drives it backwards.
// Otherwise the car leaves reverse for first gear: after the driver's own reversing, and whenever
// the automatic gearbox puts it there (it engages reverse when a car brakes almost at rest), since
// a car in reverse would drive backwards on its driver's forward throttle.
void ApplyAiReverse(IVtrCarController& car, const VtrCar_Engine& engine, bool isReversing,
                    bool& isPreviouslyReversed, float brakeAmount, AiCommands commands);

}  // namespace vtr
