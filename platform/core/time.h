#pragma once
// Game time as the loop hands it out. Simulation and race code read time only from here, never from
// the wall clock, so that a headless run with a fixed frame time is exactly repeatable.
//
// Inside a physics step, FrameTime() reads the step length and GameTime() that step's time. A time
// scale of 0 stops physics steps, game time, time since the scene loaded and routine waits on game
// time; frame, after-frame and GUI steps go on with a frame time of 0.

#include <cstdint>

namespace vtr {

class Time {
public:
    static float FrameTime();          // scaled seconds since the last frame (step length in a physics step)
    static float UnscaledFrameTime();  // real seconds since the last frame, capped like FrameTime
    static float SmoothedFrameTime();  // exponentially smoothed FrameTime; 0 while the scale is 0
    static float StepLength();         // the fixed physics step, 0.02 s by default
    static void SetStepLength(float seconds);
    static float MaxFrameTime();  // frame times are capped to this (1/3 s by default)
    static void SetMaxFrameTime(float seconds);
    static float GameTime();  // scaled seconds since the application started
    static double GameTimeDouble();
    static float SinceSceneLoad();  // scaled seconds since the current scene loaded
    static double RealTime();       // unscaled seconds since the application started
    static int64_t FrameCount();
    static float Scale();
    static void SetScale(float scale);  // clamped to 0 or more
    static bool InPhysicsStep();
    // The frame rate the windowed loop aims for; 0 or less leaves it unchanged.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace vtr
