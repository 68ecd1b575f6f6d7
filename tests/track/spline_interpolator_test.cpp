// The Hermite spline: sampling by time, end-point modes, the call order and the frame step.

#include "track/spline_interpolator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "tests/track/track_test_scene.h"

namespace vtr {
namespace {

// The pair holds the ease-in limit in x and the ease-out limit in y. With 0 and 1 both ramps are
// empty, so curve positions in these tests can be worked out from the plain time fraction.
const Vector2 kNoEase{0.0f, 1.0f};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The message of the vtr::Error CALL throws, or "" when it throws none.
std::string FailureOf(const std::function<void()>& call) {
    // Only vtr::Error is turned into text. Any other exception passes through and fails the
    // calling test, and a call that throws nothing yields "", which matches none of the expected
    // messages.
    try {
        call();
    } catch (const Error& error) {
        return error.what();
    }
    return {};
}

// A fresh interpolator outside any scene, as its creation step leaves it.
struct Interpolator {
    // No engine creates this component, so the reset has to be made by hand before points are
    // added.
    Interpolator() { spline.Reset(); }
    SplineInterpolator spline;
};

TEST(SplineInterpolator, ResetState) {
    Interpolator i;
    EXPECT_EQ(i.spline.mState, "Reset");
    EXPECT_TRUE(i.spline.mNodes.empty());
    EXPECT_EQ(i.spline.mEndPointsMode, eEndPointsMode::AUTO);
    // The index starts at 1 because node 0 is a control node once the interpolation runs. The
    // first real segment goes from node 1 to node 2.
    EXPECT_EQ(i.spline.mCurrentIdx, 1);
    EXPECT_EQ(i.spline.mCurrentTime, 0.0f);
    EXPECT_FALSE(i.spline.mRotations);
}

TEST(SplineInterpolator, HermiteSamplesAlongALine) {
    Interpolator i;
    i.spline.AddPoint({0, 0, 0}, {}, 0.0f, kNoEase);
    i.spline.AddPoint({10, 0, 0}, {}, 1.0f, kNoEase);
    i.spline.AddPoint({20, 0, 0}, {}, 2.0f, kNoEase);
    i.spline.StartInterpolation(nullptr, false, eWrapMode::ONCE);
    EXPECT_EQ(i.spline.mState, "Once");
    // In AUTO mode the start itself adds the control nodes, turning the x values 0, 10, 20 into 0,
    // 0, 10, 20, 20.
    ASSERT_EQ(i.spline.mNodes.size(), 5u) << "the end nodes repeated as control nodes";

    struct Case {
        float time;
        float x;
    };
    // Each tangent is half the difference of the neighbouring nodes. In the first segment they are
    // 5 and 10, so halfway x = 5 + 0.125 * 5 - 0.125 * 10 = 4.375. The second has 10 and 5 and
    // gives 15.625. Times past 2 hold the last node.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 4.375f}, Case{1.0f, 10.0f}, Case{1.5f, 15.625f},
                         Case{2.0f, 20.0f}, Case{3.0f, 20.0f}, Case{100.0f, 20.0f}}) {
        EXPECT_EQ(i.spline.GetHermiteAtTime(c.time), Vector3(c.x, 0, 0)) << "t = " << c.time;
    }
}

TEST(SplineInterpolator, BelowTheFirstNodeTheCurveHoldsThere) {
    Interpolator i;
    i.spline.AddPoint({5, 0, 0}, {}, 1.0f, kNoEase);
    i.spline.AddPoint({15, 0, 0}, {}, 2.0f, kNoEase);
    i.spline.StartInterpolation(nullptr, false, eWrapMode::ONCE);
    // Times before the first node must not extrapolate the cubic, so the two earlier samples equal
    // the one at the node's own time.
    for (const float t : {1.0f, 0.5f, -3.0f}) EXPECT_EQ(i.spline.GetHermiteAtTime(t), Vector3(5, 0, 0)) << t;

    // A first segment of no length: no division by its zero duration.
    Interpolator same;
    same.spline.AddPoint({1, 2, 3}, {}, 0.0f, kNoEase);
    same.spline.AddPoint({4, 2, 3}, {}, 0.0f, kNoEase);
    same.spline.AddPoint({9, 2, 3}, {}, 1.0f, kNoEase);
    same.spline.StartInterpolation(nullptr, false, eWrapMode::ONCE);
    // The two leading nodes share time 0. Dividing by that duration would give a non-finite
    // fraction, yet the sample must be the first of the two points.
    const Vector3 before = same.spline.GetHermiteAtTime(-1.0f);
    EXPECT_EQ(before, Vector3(1, 2, 3));
}

TEST(SplineInterpolator, PassesEveryNodeAtItsTime) {
    Interpolator i;
    const std::vector<Vector3> corner = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {20, 0, 10}};
    for (size_t k = 0; k < corner.size(); ++k)
        i.spline.AddPoint(corner[k], {}, 0.5f * static_cast<float>(k), kNoEase);
    // LOOP affects the running clock. GetHermiteAtTime takes its time from the caller and samples
    // this curve as it would in a single run.
    i.spline.StartInterpolation(nullptr, false, eWrapMode::LOOP);
    EXPECT_EQ(i.spline.mState, "Loop");
    for (size_t k = 0; k < corner.size(); ++k) {
        ExpectNear(i.spline.GetHermiteAtTime(0.5f * static_cast<float>(k)), corner[k], 1e-5f,
                   "node " + std::to_string(k));
    }
    // Leaving the right angle the curve swings out beyond the corner's side.
    const Vector3 afterCorner = i.spline.GetHermiteAtTime(0.6f);
    EXPECT_NEAR(afterCorner.x, 10.48f, 1e-4f);
    EXPECT_GT(afterCorner.z, 0.0f);
}

TEST(SplineInterpolator, EasedSegmentStillEndsAtItsNodes) {
    Interpolator i;
    // A segment takes its easing from the node it starts at, so the pair stands on the first
    // point, and the last point's pair has no segment to shape.
    i.spline.AddPoint({0, 0, 0}, {}, 0.0f, {0.2f, 0.8f});
    i.spline.AddPoint({10, 0, 0}, {}, 1.0f, kNoEase);
    i.spline.StartInterpolation(nullptr, false, eWrapMode::ONCE);
    ExpectNear(i.spline.GetHermiteAtTime(0.0f), {0, 0, 0}, 1e-6f, "start");
    // The time is just short of the last node, so the sample still comes from the eased segment.
    // The tolerance covers the small distance left.
    ExpectNear(i.spline.GetHermiteAtTime(0.999999f), {10, 0, 0}, 1e-3f, "end");
    // Easing in: the first tenth of the time covers less than a tenth of the way.
    EXPECT_LT(i.spline.GetHermiteAtTime(0.1f).x, 1.0f);
}

TEST(SplineInterpolator, AutoCloseJoinsTheLoop) {
    Interpolator i;
    i.spline.AddPoint({0, 0, 0}, {}, 0.0f, kNoEase);
    i.spline.AddPoint({10, 0, 0}, {}, 1.0f, kNoEase);
    i.spline.AddPoint({10, 0, 10}, {}, 2.0f, kNoEase);
    // The argument is the time at which the curve is back at its start, so it has to lie after the
    // last point's time of 2.
    i.spline.SetAutoCloseMode(3.0f);
    EXPECT_EQ(i.spline.mEndPointsMode, eEndPointsMode::AUTOCLOSED);
    i.spline.StartInterpolation(nullptr, false, eWrapMode::LOOP);
    // Three points, the closing copy of the first and a control node at either end make six. The
    // closing copy is therefore node 4.
    ASSERT_EQ(i.spline.mNodes.size(), 6u);
    // The control nodes continue the closing legs: before the start along the last leg, after the
    // end along the first.
    ExpectNear(i.spline.mNodes.front().Point, Vector3(10, 0, 10).Normalized() * 10.0f, 1e-5f,
               "first control");
    ExpectNear(i.spline.mNodes.back().Point, Vector3(10.0f * std::sqrt(2.0f), 0, 0), 1e-4f, "last control");
    EXPECT_EQ(i.spline.mNodes[4].Time, 3.0f);
    EXPECT_EQ(i.spline.GetHermiteAtTime(3.0f), Vector3(0, 0, 0));
    ExpectNear(i.spline.GetHermiteAtTime(2.0f), {10, 0, 10}, 1e-5f, "last real node");
}

TEST(SplineInterpolator, WrongCallOrderFailsWithItsMessage) {
    struct Case {
        const char* what;
        std::function<void(SplineInterpolator&)> call;
        const char* message;
    };
    // Brings an interpolator into the running state with the fewest points AUTO mode accepts, so
    // that the call made after it is the one that fails.
    auto started = [](SplineInterpolator& s) {
        s.AddPoint({0, 0, 0}, {}, 0.0f, kNoEase);
        s.AddPoint({1, 0, 0}, {}, 1.0f, kNoEase);
        s.StartInterpolation(nullptr, false, eWrapMode::ONCE);
    };
    const Case cases[] = {
        {"AddPoint after start",
         [&](SplineInterpolator& s) {
             started(s);
             s.AddPoint({2, 0, 0}, {}, 2.0f, kNoEase);
         },
         "Cannot add points after start"},
        {"SetExplicitMode after start",
         [&](SplineInterpolator& s) {
             started(s);
             s.SetExplicitMode();
         },
         "Cannot change mode after start"},
        {"SetAutoCloseMode after start",
         [&](SplineInterpolator& s) {
             started(s);
             s.SetAutoCloseMode(3.0f);
         },
         "Cannot change mode after start"},
        {"StartInterpolation twice",
         [&](SplineInterpolator& s) {
             started(s);
             s.StartInterpolation(nullptr, false, eWrapMode::ONCE);
         },
         "First reset, add points and then call here"},
        {"one node",
         [](SplineInterpolator& s) {
             s.AddPoint({0, 0, 0}, {}, 0.0f, kNoEase);
             s.StartInterpolation(nullptr, false, eWrapMode::ONCE);
         },
         "Invalid number of points"},
        {"three nodes in explicit mode",
         [](SplineInterpolator& s) {
             // In explicit mode the caller's points include both control nodes, so three points
             // leave no complete segment. At least four are needed.
             for (int k = 0; k < 3; ++k) s.AddPoint({0, 0, 0}, {}, static_cast<float>(k), kNoEase);
             s.SetExplicitMode();
             s.StartInterpolation(nullptr, false, eWrapMode::ONCE);
         },
         "Invalid number of points"},
        {"closing a loop of one node",
         [](SplineInterpolator& s) {
             // Closing copies the first point and needs a leg to continue, so a single point is
             // refused here already, before any start.
             s.AddPoint({0, 0, 0}, {}, 0.0f, kNoEase);
             s.SetAutoCloseMode(1.0f);
         },
         "Invalid number of points"},
        {"sampling before start", [](SplineInterpolator& s) { s.GetHermiteAtTime(0.0f); },
         "Invalid number of points"},
        {"a segment outside the nodes",
         [&](SplineInterpolator& s) {
             started(s);
             // Segment i reads nodes i - 1 to i + 2. Two points plus two control nodes give
             // indices 0 to 3, so only segment 1 exists, and segment 2 would need node 4.
             s.GetHermiteInternal(2, 0.5f);
         },
         "Invalid segment index"},
    };
    for (const Case& c : cases) {
        // Each case gets its own interpolator, since a failed call may leave state behind that
        // would change the next result.
        Interpolator i;
        EXPECT_EQ(FailureOf([&] { c.call(i.spline); }), c.message) << c.what;
    }

    // A start refused for its node count has changed the state already; Reset makes it usable.
    Interpolator i;
    i.spline.AddPoint({0, 0, 0}, {}, 0.0f, kNoEase);
    EXPECT_EQ(FailureOf([&] { i.spline.StartInterpolation(nullptr, false, eWrapMode::LOOP); }),
              "Invalid number of points");
    EXPECT_EQ(i.spline.mState, "Loop");
    i.spline.Reset();
    // Reset also has to drop the point added above. The helper's two points then stand alone, and
    // the midpoint between 0 and 1 is exactly 0.5.
    started(i.spline);
    EXPECT_EQ(i.spline.GetHermiteAtTime(0.5f), Vector3(0.5f, 0, 0));
}

TEST(SplineInterpolator, ExplicitModeUsesTheCallersControlNodes) {
    Interpolator i;
    // The mode must be chosen before the start. It makes the start take the nodes as they are, so
    // the size stays at 4 and the curve runs only between the two inner points.
    i.spline.SetExplicitMode();
    i.spline.AddPoint({-10, 0, 0}, {}, -1.0f, kNoEase);
    i.spline.AddPoint({0, 0, 0}, {}, 0.0f, kNoEase);
    i.spline.AddPoint({10, 0, 0}, {}, 1.0f, kNoEase);
    i.spline.AddPoint({20, 0, 0}, {}, 2.0f, kNoEase);
    i.spline.StartInterpolation(nullptr, false, eWrapMode::ONCE);
    ASSERT_EQ(i.spline.mNodes.size(), 4u);
    // Evenly spaced control nodes make the segment a straight, even run.
    EXPECT_EQ(i.spline.GetHermiteAtTime(0.5f), Vector3(5, 0, 0));
    EXPECT_EQ(i.spline.GetHermiteAtTime(1.0f), Vector3(10, 0, 0));
}

TEST(SplineInterpolator, RotationsAreKeptInOneHemisphereAndInterpolated) {
    Interpolator i;
    const Quaternion a = Quaternion::AngleAxis(0.0f, Vector3::up);
    const Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::up);
    // The same 90 degree turn with the opposite sign. As a four-dimensional vector it lies 135
    // degrees from a instead of 45, so blending towards it unflipped would turn the long way
    // round, through 270 degrees.
    const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    i.spline.AddPoint({0, 0, 0}, a, 0.0f, kNoEase);
    i.spline.AddPoint({10, 0, 0}, negatedB, 1.0f, kNoEase);
    i.spline.StartInterpolation(nullptr, true, eWrapMode::ONCE);
    // Index 2 is the second point, as a control node precedes the first. The sign is compared
    // exactly, which shows that the stored node itself was flipped.
    EXPECT_EQ(i.spline.mNodes[2].Rot, b) << "flipped into the first node's hemisphere";
    const Quaternion half = i.spline.GetSquad(1, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::AngleAxis(45.0f, Vector3::up)), 0.0f, 0.1f);
}

// The frame step runs the clock of a started interpolation on a scene object.
class SplineFrameStep : public ::testing::Test {
protected:
    // A fatal assertion in here makes the test framework skip the test body, so the tests may use
    // the pointer without checking it again. The engine owns the component and has to outlive that
    // pointer.
    void SetUp() override {
        engine_ = test::MakeTrackEngine(R"({"objects": [
          {"name": "Mover", "position": [1, 2, 3], "components": [{"type": "SplineInterpolator"}]}
        ]})");
        ASSERT_TRUE(engine_);
        engine_->RunFrame();
        spline_ = FindObject("Mover")->GetComponent<SplineInterpolator>();
        ASSERT_NE(spline_, nullptr);
        EXPECT_EQ(spline_->mState, "Reset") << "reset on creation";
    }

    void RunSeconds(float seconds) {
        // Rounding guards against a quotient that falls just below a whole number, where a plain
        // cast would lose one frame.
        engine_->RunFrames(static_cast<int>(std::lround(seconds / engine_->Config().fixedFrameTime)));
    }

    std::unique_ptr<Engine> engine_;
    SplineInterpolator* spline_ = nullptr;
};

TEST_F(SplineFrameStep, OnceRunStopsAtTheLastNodeAndCallsBackOnce) {
    int ends = 0;
    spline_->AddPoint({0, 0, 0}, {}, 0.0f, kNoEase);
    spline_->AddPoint({10, 0, 0}, Quaternion::AngleAxis(90.0f, Vector3::up), 5.0f, kNoEase);
    spline_->StartInterpolation([&ends] { ++ends; }, true, eWrapMode::ONCE);
    RunSeconds(4.9f);
    EXPECT_EQ(spline_->mState, "Once");
    // The running clock does not write to the node. The object keeps its scene position until the
    // end is reached and only then takes the last point and rotation.
    EXPECT_EQ(spline_->GetNode().Position(), Vector3(1, 2, 3)) << "not moved while running";
    // The total is now 5.1 s, just past the last node at 5 s.
    RunSeconds(0.2f);
    EXPECT_EQ(spline_->mState, "Stopped");
    EXPECT_EQ(spline_->GetNode().Position(), Vector3(10, 0, 0));
    EXPECT_NEAR(spline_->GetNode().EulerAngles().y, 90.0f, 1e-3f);
    // Further frames after the stop must not call back again, which a single count taken right at
    // the end would not show.
    RunSeconds(2.0f);
    EXPECT_EQ(ends, 1);
}

TEST_F(SplineFrameStep, LoopRunWrapsItsClock) {
    spline_->AddPoint({0, 0, 0}, {}, 0.0f, kNoEase);
    spline_->AddPoint({10, 0, 0}, {}, 1.0f, kNoEase);
    spline_->AddPoint({20, 0, 0}, {}, 2.0f, kNoEase);
    spline_->StartInterpolation(nullptr, false, eWrapMode::LOOP);
    RunSeconds(1.5f);
    // After 1.5 s the clock is between the points at 1 s and 2 s, which is segment 2 because of
    // the leading control node.
    EXPECT_EQ(spline_->mCurrentIdx, 2);
    RunSeconds(0.6f);
    EXPECT_EQ(spline_->mCurrentIdx, 1);
    // At 2.1 s in total the clock has passed the end at 2 s and shows about 0.1 again. The limit
    // leaves a little room for the frame at which it wraps.
    EXPECT_LT(spline_->mCurrentTime, 0.12f);
    EXPECT_EQ(spline_->mState, "Loop");
    EXPECT_EQ(spline_->GetNode().Position(), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace vtr
