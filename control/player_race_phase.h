#pragma once
// The race as a player's car sees it, and what each phase does to the car. Shared by the four
// player controllers, which apply it every frame before their own input:
//
//   before the start  gearbox manual in neutral, handbrake 1: the engine revs, the car stays put
//   racing            gearbox automatic (or as the controller's setting says); first gear is
//                     engaged and the handbrake released once, at the first racing frame
//   finished          parked in neutral with the gearbox as while racing, handbrake 0.5, throttle 0
//
// A knocked-out car counts as finished: its registration marks it so. Each controller centres its
// steering outside the race in its own way.

namespace vtr {

class Race_Manager;
class Racer_Register;
class VtrCar_Engine;
class VtrCar_Setup;

enum class PlayerRacePhase { BeforeStart, Racing, Finished };

// Racing: the race has started and this car has not finished. A car without registration never
// finishes.
PlayerRacePhase CurrentPlayerRacePhase(const Race_Manager& raceManager, const Racer_Register* raceRegister);

// The phase's gearbox mode (EngineData.Automatic), gear index, and the controller's smoothed
// THROTTLE and HANDBRAKE. AUTOMATICWHILERACING is the gearbox mode while racing and after the finish.
void ApplyPlayerRacePhase(PlayerRacePhase phase, bool automaticWhileRacing, VtrCar_Setup& setup,
                          VtrCar_Engine& engine, bool& IsFirstGearShifted, float& throttle, float& handbrake);

// The Race_Manager of the scene object "_RaceManager", or nullptr.
Race_Manager* FindSceneRaceManager();

}  // namespace vtr
