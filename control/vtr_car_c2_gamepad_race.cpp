/*
 * Feeds the pad's axes and buttons into the shared controller base once per frame. The race phase
 * is applied first, then the pedals, steering and handbrake are read over it, and DoUpdate finally
 * carries the result to the engine and lamps. Gear buttons count only while racing, whereas the
 * headlight toggle works in every phase.
 */
#include "control/vtr_car_c2_gamepad_race.h"

#include "control/player_race_phase.h"
#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "race/vtr_messages.h"
#include "touch/touch_order.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr {

VTR_COMPONENT_ORDERED(VtrCar_C2_GamePadRace, TouchOrder::kController);

void VtrCar_C2_GamePadRace::Fields(FieldVisitor& f) {
    VtrCar_C2_ControllerControllerBase::Fields(f);
    BindingFields(f);
    f("SmoothThrottle", SmoothThrottle);
    f("SmoothSteering", SmoothSteering);
    f("RaceManager", RaceManager);
    f("RaceRegister", RaceRegister);
    f("IsFirstGearShifted", IsFirstGearShifted);
    RecoveryFields(f);
}

void VtrCar_C2_GamePadRace::OnStart() {
    RaceManager = FindSceneRaceManager();
    RaceRegister = GetComponent<Racer_Register>();
    if (!RaceManager) Log::Warning(VtrMessages::RaceManagerMissing);
    Start();
    // Needs the body_ that Start finds, so it has to follow that call.
    AttachRecovery(GetNode(), body_, RaceRegister.Get(), RaceManager.Get());
}

void VtrCar_C2_GamePadRace::OnFrame() {
    const Race_Manager* raceManager = RaceManager.Get();
    VtrCar_Setup* setup = CarSetup.Get();
    VtrCar_Engine* engine = CarEngine.Get();
    if (raceManager == nullptr || setup == nullptr || engine == nullptr) return;

    // Copied each frame, so a change to either switch takes effect at once.
    smoothThrottle = SmoothThrottle;
    smoothSteering = SmoothSteering;

    const PlayerRacePhase phase = CurrentPlayerRacePhase(*raceManager, RaceRegister.Get());
    const bool racing = phase == PlayerRacePhase::Racing;
    // Clears the smoothed state, not the input. With smoothing off, DoUpdate replaces it with
    // steerInput and the wheels still turn; with smoothing on, each frame outside the race starts
    // again from the centre.
    if (!racing) steer = 0.0f;
    ApplyPlayerRacePhase(phase, true, *setup, *engine, IsFirstGearShifted, throttle, handbrake);

    ReadPedals(*engine).ApplyTo(*this);
    steerInput = SteeringInput();
    // In every phase, over the phase's value: the pad may hold the car on the line itself.
    handbrake = HandbrakeInput();

    if (racing) ShiftOnButtons(*engine);
    if (HeadlightsToggled()) isHeadlightsOn = !isHeadlightsOn;
    // Nothing here recovers the car; a recovery requested from elsewhere still ends its period.
    if (layerChangeStarted) layerChangeForIgnoreProcessor();
    DoUpdate();
}

}  // namespace vtr
