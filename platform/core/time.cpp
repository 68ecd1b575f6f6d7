/*
 * Keeps one shared set of clocks, which the Time getters read and the TimeControl functions
 * advance. BeginFrame turns real seconds into a capped, scaled frame time and adds it to game
 * time. BeginPhysicsStep and EndPhysicsStep bracket a step, and between them the frame time and
 * game time getters switch to the step's values.
 */
#include "platform/core/time.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time_control.h"

namespace vtr {
namespace {

struct Clock {
    float stepLength = 0.02f;
    float maxFrameTime = 1.0f / 3.0f;
    float scale = 1.0f;
    int targetFrameRate = -1;
    float frameTime = 0.0f;          // scaled, capped
    float unscaledFrameTime = 0.0f;  // capped
    float smoothedFrameTime = 0.0f;
    double gameTime = 0.0;
    double sceneLoadTime = 0.0;
    double realTime = 0.0;
    int64_t frameCount = 0;
    bool inPhysicsStep = false;
    double physicsTime = 0.0;
    uint64_t physicsSteps = 0;
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

// Weight of the newest frame in the smoothed frame time: about the last ten frames count.
constexpr float kSmoothing = 0.2f;

}  // namespace

float Time::FrameTime() {
    const Clock& c = TheClock();
    return c.inPhysicsStep ? c.stepLength : c.frameTime;
}
float Time::UnscaledFrameTime() {
    return TheClock().unscaledFrameTime;
}
float Time::SmoothedFrameTime() {
    return TheClock().smoothedFrameTime;
}
float Time::StepLength() {
    return TheClock().stepLength;
}
void Time::SetStepLength(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) TheClock().stepLength = seconds;
}
float Time::MaxFrameTime() {
    return TheClock().maxFrameTime;
}
void Time::SetMaxFrameTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) TheClock().maxFrameTime = seconds;
}
float Time::GameTime() {
    return static_cast<float>(GameTimeDouble());
}
// GameTime and SinceSceneLoad both read through here, so they follow the physics step too. Time is
// summed in double and narrowed to float last, which keeps small frame times from being lost in a
// long run.
double Time::GameTimeDouble() {
    const Clock& c = TheClock();
    return c.inPhysicsStep ? c.physicsTime : c.gameTime;
}
float Time::SinceSceneLoad() {
    const Clock& c = TheClock();
    return static_cast<float>(GameTimeDouble() - c.sceneLoadTime);
}
double Time::RealTime() {
    return TheClock().realTime;
}
int64_t Time::FrameCount() {
    return TheClock().frameCount;
}
float Time::Scale() {
    return TheClock().scale;
}
void Time::SetScale(float scale) {
    // NaN or an infinite scale falls back to normal speed, 1, and a negative one becomes 0.
    TheClock().scale = std::isfinite(scale) ? std::max(scale, 0.0f) : 1.0f;
}
bool Time::InPhysicsStep() {
    return TheClock().inPhysicsStep;
}
int Time::TargetFrameRate() {
    return TheClock().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    TheClock().targetFrameRate = framesPerSecond;
}

namespace TimeControl {

void Reset(float stepLength, float maxFrameTime) {
    TheClock() = Clock{};
    // The setters ignore values that are not finite and positive, so a bad argument leaves the
    // default that the fresh Clock has just brought back.
    Time::SetStepLength(stepLength);
    Time::SetMaxFrameTime(maxFrameTime);
}

float BeginFrame(double realSeconds) {
    Clock& c = TheClock();
    const double real = std::isfinite(realSeconds) ? std::max(realSeconds, 0.0) : 0.0;
    // Real time takes the whole frame, before the cap. With a cap of 1/3 s and a scale of 0.5, a 1
    // s hitch adds 1 s here but only about 0.167 s to game time.
    c.realTime += real;
    c.unscaledFrameTime = static_cast<float>(std::min(real, static_cast<double>(c.maxFrameTime)));
    c.frameTime = c.unscaledFrameTime * c.scale;
    c.gameTime += static_cast<double>(c.frameTime);
    // A zero frame time clears the average, and the next moving frame seeds it directly instead of
    // climbing slowly from 0. After that each frame closes a fifth of the gap: 0.02 followed by a
    // 0.03 frame gives 0.022.
    if (c.frameTime == 0.0f) {
        c.smoothedFrameTime = 0.0f;
    } else if (c.smoothedFrameTime == 0.0f) {
        c.smoothedFrameTime = c.frameTime;
    } else {
        c.smoothedFrameTime += (c.frameTime - c.smoothedFrameTime) * kSmoothing;
    }
    ++c.frameCount;
    return c.frameTime;
}

void BeginPhysicsStep(double stepTime) {
    Clock& c = TheClock();
    c.inPhysicsStep = true;
    // This value stays after EndPhysicsStep, so PhysicsTime() between steps still gives the end of
    // the last one. Game time itself is not moved by steps.
    c.physicsTime = stepTime;
    ++c.physicsSteps;
}

void EndPhysicsStep() {
    TheClock().inPhysicsStep = false;
}
uint64_t PhysicsStepCount() {
    return TheClock().physicsSteps;
}
double PhysicsTime() {
    return TheClock().physicsTime;
}
void SceneLoaded() {
    Clock& c = TheClock();
    c.sceneLoadTime = c.gameTime;
    // A new scene's physics steps start from its load, so a scene reloaded on any frame runs the
    // same steps as the first time (a retry replays the race it retries).
    c.physicsTime = c.gameTime;
}

}  // namespace TimeControl
}  // namespace vtr
