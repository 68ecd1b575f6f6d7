#include "control/tilt_tuning.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/io/player_settings.h"

namespace vtr {
namespace {

float G(float degrees) {
    return std::sin(degrees * 3.14159265f / 180.0f);
}

TEST(TiltTuning, TheDefaultsLeaveTheTiltAsItIs) {
    for (const float tilt : {-1.0f, -0.6f, -0.1f, 0.0f, 0.25f, 0.7f, 1.0f}) {
        EXPECT_NEAR(TunedTilt(tilt, PlayerSettings{}), tilt, 1e-5f) << tilt;
    }
}

TEST(TiltTuning, NeutralAngleRangeAndDeadZone) {
    struct Case {
        float neutral, range, deadZone;
        float degrees;  // the phone's tilt
        float tuned;    // in g
    };
    const Case cases[] = {
        {20.0f, 45.0f, 0.0f, 20.0f, 0.0f},      // the neutral angle steers straight
        {20.0f, 45.0f, 0.0f, 50.0f, G(30.0f)},  // 30° past it steers as 30° did
        {-30.0f, 45.0f, 0.0f, -30.0f, 0.0f},
        {0.0f, 15.0f, 0.0f, 15.0f, G(45.0f)},  // a small range: 15° steers as 45° did
        {0.0f, 90.0f, 0.0f, 90.0f, G(45.0f)},
        {0.0f, 15.0f, 0.0f, 60.0f, 1.0f},        // beyond twice the range: all there is
        {0.0f, 45.0f, 0.2f, 8.0f, 0.0f},         // inside 0.2 × 45° = 9°
        {0.0f, 45.0f, 0.2f, -45.0f, -G(45.0f)},  // the range's end is kept
        {0.0f, 45.0f, 0.2f, 27.0f, G(22.5f)},    // half way from 9° to 45°
    };
    for (const Case& c : cases) {
        PlayerSettings settings;
        settings.tiltNeutralAngle = c.neutral;
        settings.tiltRange = c.range;
        settings.tiltDeadZone = c.deadZone;
        EXPECT_NEAR(TunedTilt(G(c.degrees), settings), c.tuned, 1e-4f)
            << "neutral " << c.neutral << ", range " << c.range << ", dead zone " << c.deadZone << ", at "
            << c.degrees;
    }
}

}  // namespace
}  // namespace vtr
