/*
 * Checks rectangles, colours, planes and rays with small hand-worked numbers. The tests fix which
 * rectangle edges belong to it, how colour interpolation is clamped, and which ray hits a plane
 * reports. Exact equality is used where the arithmetic is exact, and tolerances where normalising
 * may round.
 */
#include <gtest/gtest.h>

#include "platform/math/color.h"
#include "platform/math/plane.h"
#include "platform/math/ray.h"
#include "platform/math/rect.h"
#include "tests/platform/math/math_expect.h"

namespace vtr {
namespace {

using testing::Near;

TEST(Rect, ContainsIsHalfOpenSoTiledRectsNeverShareAPoint) {
    // The two rectangles meet at x = 100: the minimum edge is inside and the maximum edge outside,
    // so {100, 10} belongs to the right one alone.
    const Rect left{0, 0, 100, 50};
    const Rect right{100, 0, 100, 50};
    struct Case {
        Vector2 p;
        bool inLeft, inRight;
    };
    const Case cases[] = {{{0, 0}, true, false},      {{99.9f, 49.9f}, true, false}, {{100, 10}, false, true},
                          {{199.9f, 0}, false, true}, {{200, 0}, false, false},      {{50, 50}, false, false},
                          {{-0.1f, 10}, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(left.Contains(c.p), c.inLeft) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(right.Contains(c.p), c.inRight) << c.p.x << ", " << c.p.y;
    }
    // A negative width is not turned round: x = 8 lies between 5 and 10, yet it is outside.
    EXPECT_FALSE((Rect{10, 10, -5, 5}).Contains({8, 12}));
}

TEST(Rect, EdgesAndCentre) {
    const Rect r = Rect::MinMaxRect(10, 20, 30, 60);
    EXPECT_EQ(r, (Rect{10, 20, 20, 40}));
    EXPECT_EQ(r.xMax(), 30.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), (Vector2{20, 40}));
}

TEST(Color, LerpIsClampedAndWithAlphaKeepsTheHue) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Color::Lerp(Color::red, Color::blue, 2), Color::blue);
    EXPECT_EQ(Color::Lerp(Color::red, Color::blue, -1), Color::red);
    EXPECT_EQ(Color::yellow.WithAlpha(0.25f), (Color{1, 1, 0, 0.25f}));
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_EQ(Color{}, Color::clear);
}

TEST(PlaneAndRay, RaycastFindsTheCrossingInFrontOnly) {
    // The normal has length 3 and must be normalised, or the distance of y = 4 from the plane at y
    // = 1 would come out as 9 instead of 3.
    const Plane ground{Vector3::up * 3, {0, 1, 0}};
    EXPECT_NEAR(ground.GetDistanceToPoint({5, 4, 5}), 3.0f, 1e-6f);
    const Ray down{{2, 11, 2}, {0, -10, 0}};
    EXPECT_TRUE(Near(down.direction, Vector3::down));
    const std::optional<float> hit = ground.Raycast(down);
    ASSERT_TRUE(hit.has_value());
    // The ray direction is normalised as well, so the hit is a true distance, 11 - 1 = 10.
    EXPECT_NEAR(*hit, 10.0f, 1e-5f);
    EXPECT_TRUE(Near(down.GetPoint(*hit), {2, 1, 2}));
    EXPECT_FALSE(ground.Raycast(Ray{{0, 11, 0}, Vector3::up}).has_value());
    EXPECT_FALSE(ground.Raycast(Ray{{0, 11, 0}, Vector3::forward}).has_value());
    EXPECT_TRUE(Near(ground.ClosestPointOnPlane({4, -7, 1}), {4, 1, 4 - 3}));
}

}  // namespace
}  // namespace vtr
