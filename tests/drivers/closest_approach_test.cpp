// Closest approach of two racers moving straight on: the moment and the places.

#include "drivers/closest_approach.h"

#include <gtest/gtest.h>

namespace vtr {
namespace {

using ClosestApproach::NearestApproachPositions;
using ClosestApproach::NearestApproachTime;

TEST(ClosestApproach, TimeOfNearestApproach) {
    struct Case {
        const char* what;
        Vector3 P, V, Q, W;
        float time;
    };
    const Case cases[] = {
        // 100 m apart closing at 20 km/h: 5 units (18 s).
        {"head-on", {0, 0, 0}, {0, 0, 10}, {0, 0, 100}, {0, 0, -10}, 5.0f},
        {"catching up", {0, 0, 0}, {0, 0, 60}, {0, 0, 30}, {0, 0, 50}, 3.0f},
        {"crossing paths", {0, 0, 0}, {0, 0, 10}, {50, 0, 50}, {-10, 0, 0}, 5.0f},
        {"moving apart", {0, 0, 0}, {0, 0, -10}, {0, 0, 20}, {0, 0, 10}, -1.0f},
        {"side by side at one speed", {0, 0, 0}, {0, 0, 80}, {3, 0, 0}, {0, 0, 80}, 0.0f},
        {"both standing", {0, 0, 0}, {0, 0, 0}, {3, 0, 7}, {0, 0, 0}, 0.0f},
        // Passing 4 m apart: nearest when level with each other.
        {"passing beside", {0, 0, 0}, {0, 0, 10}, {4, 0, 60}, {0, 0, -20}, 2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(NearestApproachTime(c.P, c.V, c.Q, c.W), c.time, 1e-5f) << c.what;
    }
}

TEST(ClosestApproach, PlacesAtTheMoment) {
    // Crossing at right angles: both reach (0, 0, 50) after 5 units.
    const auto crossing =
        NearestApproachPositions({0, 0, 0}, {0, 0, 1}, 10.0f, {50, 0, 50}, {-1, 0, 0}, 10.0f, 5.0f);
    EXPECT_NEAR(crossing.ours.z, 50.0f, 1e-4f);
    EXPECT_NEAR(crossing.his.x, 0.0f, 1e-4f);
    EXPECT_NEAR(crossing.distance, 0.0f, 1e-4f);
    // Passing beside keeps the lateral gap.
    const auto beside =
        NearestApproachPositions({0, 0, 0}, {0, 0, 1}, 10.0f, {4, 0, 60}, {0, 0, -1}, 20.0f, 2.0f);
    EXPECT_NEAR(beside.distance, 4.0f, 1e-4f);
}

}  // namespace
}  // namespace vtr
