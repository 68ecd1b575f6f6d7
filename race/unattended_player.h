#pragma once
// The player's car in a run with no one at the controls (headless, no input script): the pro
// computer driver drives it, so that the race ends by itself. The car stays the player's: its tag,
// its name and its row in the results.

namespace vtr {

class Object;

// Stops every player controller of CAR and adds a computer-driver controller and a pro driver
// that sees the same layers as the computer cars; one info line says so.
void HandToComputerDriver(Object& car);

}  // namespace vtr
