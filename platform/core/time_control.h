#pragma once
// The loop's side of Time: the engine advances the clocks here. Internal to the core.

#include <cstdint>

namespace vtr::TimeControl {

// Back to the start values (a new engine); the time scale and target frame rate included.
void Reset(float stepLength, float maxFrameTime);
// A new frame of REALSECONDS (uncapped); returns the scaled frame time to simulate.
float BeginFrame(double realSeconds);
// Inside the next physics step, which ends at game time STEPTIME.
void BeginPhysicsStep(double stepTime);
void EndPhysicsStep();
uint64_t PhysicsStepCount();
double PhysicsTime();
void SceneLoaded();

}  // namespace vtr::TimeControl
