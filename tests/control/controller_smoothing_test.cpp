// The controller base's smoothing as plain functions: steering times, the slip correction and the
// pedal ramps, including time constants of 0 and paused frames.

#include "control/controller_smoothing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vtr {
namespace {

using namespace ControllerSmoothing;

constexpr float kFrame = 0.01f;

// Seconds until STEER reaches INPUT, one frame of kFrame at a time.
float SecondsToReach(float steer, float input, float target, float speed, const SteerTimes& times) {
    int frames = 0;
    while (steer != input && frames < 100000) {
        steer = StepSteer(steer, input, target, speed, times, kFrame);
        ++frames;
    }
    return frames * kFrame;
}

TEST(ControllerSmoothing, SteeringTimes) {
    const SteerTimes times;
    // Centre to lock takes the steer time, and speed slows it (a slip target of 0 gives no bonus
    // away from centre).
    EXPECT_NEAR(SecondsToReach(0.0f, 1.0f, 0.0f, 0.0f, times), 1.2f, kFrame);
    EXPECT_NEAR(SecondsToReach(0.0f, -1.0f, 0.0f, 0.0f, times), 1.2f, kFrame);
    EXPECT_NEAR(SecondsToReach(0.0f, 1.0f, 0.0f, 20.0f, times), 3.2f, kFrame);
    // Lock to centre takes the release time when the slip target lies beyond the lock ...
    EXPECT_NEAR(SecondsToReach(1.0f, 0.0f, 1.0f, 0.0f, times), 0.6f, kFrame);
    // ... but at a standstill the target is the centre itself, and steering towards it is sped up
    // in proportion to the distance: 0.6 s × ln(1 + 4) / 4.
    EXPECT_NEAR(SecondsToReach(1.0f, 0.0f, 0.0f, 0.0f, times), 0.6f * std::log(5.0f) / 4.0f, 2 * kFrame);
    // Lock to lock: back to centre at the release rate, then out at the steer rate.
    EXPECT_NEAR(SecondsToReach(1.0f, -1.0f, 1.0f, 0.0f, times), 0.6f + 1.2f, 2 * kFrame);
}

TEST(ControllerSmoothing, SteeringTowardsTheSlipTargetIsFaster) {
    const SteerTimes times;
    // A car sliding to the right wants steer into the slide: rightward steering speeds up.
    const float towardsTarget = StepSteer(0.0f, 1.0f, 0.5f, 0.0f, times, kFrame);
    const float plain = StepSteer(0.0f, 1.0f, 0.0f, 0.0f, times, kFrame);
    EXPECT_FLOAT_EQ(towardsTarget, plain * (1.0f + 0.5f * times.steerCorrectionFactor));
    // Moving away from the target gets no bonus.
    EXPECT_FLOAT_EQ(StepSteer(0.0f, -1.0f, 0.5f, 0.0f, times, kFrame), -plain);
    // Never past the input.
    EXPECT_EQ(StepSteer(0.95f, 1.0f, 5.0f, 0.0f, times, 0.5f), 1.0f);
}

TEST(ControllerSmoothing, AnalogueSteeringStopsAtItsInput) {
    const SteerTimes times;
    // A stick pushed half over reaches half lock in half the steer time and stays there ...
    EXPECT_NEAR(SecondsToReach(0.0f, 0.5f, 0.0f, 0.0f, times), 0.6f, kFrame);
    // ... and coming back from full lock to a small input stops at that input, not at the centre.
    float steer = 1.0f;
    for (int i = 0; i < 200; ++i) steer = StepSteer(steer, 0.05f, 1.0f, 0.0f, times, kFrame);
    EXPECT_EQ(steer, 0.05f);
}

TEST(ControllerSmoothing, AnalogueSteerLimitShrinksWithSpeed) {
    struct Case {
        float speed;          // m/s
        float halfLockSpeed;  // m/s
        float limit;
    };
    const Case cases[] = {
        {0.0f, 8.0f, 1.0f},          // at rest the full lock
        {8.0f, 8.0f, 0.5f},          // half of it at the half-lock speed
        {16.0f, 8.0f, 1.0f / 5.0f},  // at twice the speed
        {20.0f, 0.0f, 1.0f},         // no limit set
        {20.0f, -1.0f, 1.0f},        // nor a negative one
        {-5.0f, 8.0f, 1.0f},         // a speed below 0 counts as rest
        {1e30f, 1e-30f, 0.0f},       // overflowing: no lock rather than a NaN
        {NAN, 8.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(AnalogueSteerLimit(c.speed, c.halfLockSpeed), c.limit)
            << c.speed << " m/s, half lock at " << c.halfLockSpeed;
    }
}

TEST(ControllerSmoothing, ZeroTimeConstantsChangeAtOnceEvenWhenPaused) {
    SteerTimes instant;
    instant.steerSpeed = 0.0f;
    instant.steerSpeedOnVel = 0.0f;
    instant.steerReleaseSpeed = -1.0f;
    for (float dt : {kFrame, 0.0f}) {
        EXPECT_EQ(StepSteer(0.0f, 1.0f, 0.0f, 0.0f, instant, dt), 1.0f);
        EXPECT_EQ(StepSteer(1.0f, 0.0f, 0.0f, 0.0f, instant, dt), 0.0f);
        PedalTimes pedals;
        pedals.throttleSpeed = 0.0f;
        pedals.throttleReleaseSpeed = 0.0f;
        float throttle = 0.0f;
        float brake = 0.0f;
        StepPedals(throttle, brake, true, false, false, pedals, dt);
        EXPECT_EQ(throttle, 1.0f);
        StepPedals(throttle, brake, false, true, false, pedals, dt);
        EXPECT_EQ(throttle, 0.0f);
        EXPECT_EQ(brake, 1.0f);
        StepPedals(throttle, brake, false, false, false, pedals, dt);
        EXPECT_EQ(brake, 0.0f);
    }
    // With a time constant, a paused frame changes nothing.
    EXPECT_EQ(StepSteer(0.3f, 1.0f, 0.0f, 0.0f, SteerTimes{}, 0.0f), 0.3f);
}

TEST(ControllerSmoothing, SlipCorrectionTarget) {
    const Vector3 forward{0.0f, 0.0f, 1.0f};
    // Travelling 30° to the right of the nose with 30° of lock: full right steer.
    const Vector3 slide{std::sin(0.5236f) * 20.0f, 0.0f, std::cos(0.5236f) * 20.0f};
    EXPECT_NEAR(SlipCorrectionTarget(slide, forward, 30.0f), 1.0f, 1e-3f);
    EXPECT_NEAR(SlipCorrectionTarget({-slide.x, 0.0f, slide.z}, forward, 60.0f), -0.5f, 1e-3f);
    EXPECT_EQ(SlipCorrectionTarget({0.0f, 0.0f, 10.0f}, forward, 30.0f), 0.0f);
    // Off below 1 m/s, and for a wheel without lock (a rear wheel listed first).
    EXPECT_EQ(SlipCorrectionTarget({0.5f, 0.0f, 0.5f}, forward, 30.0f), 0.0f);
    EXPECT_EQ(SlipCorrectionTarget(slide, forward, 0.0f), 0.0f);
    EXPECT_EQ(SlipCorrectionTarget(slide, forward, -10.0f), 0.0f);
    EXPECT_EQ(SlipCorrectionTarget({NAN, 0.0f, 1.0f}, forward, 30.0f), 0.0f);
}

TEST(ControllerSmoothing, Pedals) {
    const PedalTimes times;
    float throttle = 0.0f;
    float brake = 0.0f;
    // Traction control ramps the throttle over throttleSpeed.
    StepPedals(throttle, brake, true, false, false, times, 0.1f);
    EXPECT_FLOAT_EQ(throttle, 0.2f);
    // Without it the throttle jumps; releasing always ramps down.
    PedalTimes direct = times;
    direct.tractionControl = false;
    StepPedals(throttle, brake, true, false, false, direct, 0.1f);
    EXPECT_EQ(throttle, 1.0f);
    StepPedals(throttle, brake, false, false, false, direct, 0.1f);
    EXPECT_FLOAT_EQ(throttle, 0.8f);
    // While slipping the release is quick and the brake rises slowly.
    StepPedals(throttle, brake, false, false, true, times, 0.05f);
    EXPECT_FLOAT_EQ(throttle, 0.3f);
    StepPedals(throttle, brake, false, true, true, times, 0.5f);
    EXPECT_FLOAT_EQ(brake, 0.1f);
    // Both held: brake wins.
    throttle = 0.6f;
    brake = 0.0f;
    StepPedals(throttle, brake, true, true, false, times, 0.1f);
    EXPECT_EQ(throttle, 0.0f);
    EXPECT_FLOAT_EQ(brake, 0.2f);
}

TEST(ControllerSmoothing, RawPedals) {
    float throttle = 0.5f;
    float brake = 0.5f;
    RawPedals(throttle, brake, -0.4f);
    EXPECT_EQ(throttle, 0.0f);
    EXPECT_FLOAT_EQ(brake, 0.4f);
    RawPedals(throttle, brake, 0.7f);
    EXPECT_FLOAT_EQ(throttle, 0.7f);
    EXPECT_EQ(brake, 0.0f);
    RawPedals(throttle, brake, 0.0f);
    EXPECT_EQ(throttle + brake, 0.0f);
}

}  // namespace
}  // namespace vtr
