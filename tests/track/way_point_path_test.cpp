// The waypoint path on the spline interpolator and the waypoint container's spline preview.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "tests/track/track_test_scene.h"
#include "track/container_order.h"
#include "track/spline_interpolator.h"
#include "track/way_point_manager.h"

namespace vtr {
namespace {

// Four waypoints on a square of side 10 around the origin's corner, and the interpolator.
constexpr std::string_view kSquareScene = R"({"objects": [
  {"name": "Waypoints", "components": [{"type": "WayPointManager"}, {"type": "SplineInterpolator"}],
   "children": [
     {"name": "1", "position": [0, 0, 0]},
     {"name": "2", "position": [10, 0, 0]},
     {"name": "3", "position": [10, 0, 10]},
     {"name": "4", "position": [0, 0, 10]}]}
]})";

// Stores each line together with the colour in effect when it was drawn, since the colour is set
// by a separate call beforehand. A preview that sets its colour too late shows up in the first
// entries.
class LineGizmos : public Gizmos {
public:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
    };
    std::vector<Line> lines;
    void SetColor(const Color& c) override { color_ = c; }
    void DrawLine(const Vector3& from, const Vector3& to) override { lines.push_back({from, to, color_}); }
    void DrawWireSphere(const Vector3&, float) override {}
    void DrawSphere(const Vector3&, float) override {}
    void DrawWireCube(const Vector3&, const Vector3&) override {}
    void DrawIcon(const Vector3&, std::string_view) override {}

private:
    Color color_;
};

class WayPointPath : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = test::MakeTrackEngine(kSquareScene);
        ASSERT_TRUE(engine_);
        // One frame has to run before the tests, because the manager looks up its interpolator
        // when it starts.
        engine_->RunFrame();
        manager_ = FindObject("Waypoints")->GetComponent<WayPointManager>();
        interp_ = FindObject("Waypoints")->GetComponent<SplineInterpolator>();
        // The nodes belong to the engine's world. These pointers only fix the order in which the
        // waypoints make up the path.
        waypoints_ = ContainerOrder(manager_->GetNode());
        ASSERT_EQ(waypoints_.size(), 4u);
    }

    std::vector<float> Times() const {
        std::vector<float> times;
        // Control nodes are included once they exist, so a closed path has one extra time at
        // either end that callers must cut off.
        for (const SplineNode& node : interp_->mNodes) times.push_back(node.Time);
        return times;
    }

    std::unique_ptr<Engine> engine_;
    WayPointManager* manager_ = nullptr;
    SplineInterpolator* interp_ = nullptr;
    std::vector<Node*> waypoints_;
};

TEST_F(WayPointPath, TheInterpolatorOnTheSameObjectIsFoundOnStart) {
    EXPECT_EQ(manager_->mSplineInterp.Get(), interp_);
}

TEST_F(WayPointPath, OpenLineSpreadsTheDurationOverItsSegments) {
    manager_->SetupSplineInterpolator(*interp_, waypoints_);
    // There are no control nodes yet. On an open line they are added by StartInterpolation, so
    // nodes and waypoints still match index by index here.
    ASSERT_EQ(interp_->mNodes.size(), 4u);
    const std::vector<float> times = Times();
    EXPECT_FLOAT_EQ(times[0], 0.0f);
    // Four waypoints make three segments, so the duration of 10 is split into steps of 10 / 3:
    // about 3.33 and 6.67.
    EXPECT_NEAR(times[1], 3.33f, 0.01f);
    EXPECT_NEAR(times[2], 6.67f, 0.01f);
    EXPECT_FLOAT_EQ(times[3], 10.0f);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(interp_->mNodes[i].Point, waypoints_[i]->Position()) << i;
        EXPECT_EQ(interp_->mNodes[i].EaseIO, Vector2(0, 1)) << i;
    }
    EXPECT_EQ(interp_->mEndPointsMode, eEndPointsMode::AUTO);
}

TEST_F(WayPointPath, ClosedLineReturnsToItsStartAtTheDuration) {
    manager_->CloseSpline = true;
    manager_->SetupSplineInterpolator(*interp_, waypoints_);
    EXPECT_EQ(interp_->mEndPointsMode, eEndPointsMode::AUTOCLOSED);
    // A control node on either side of the real nodes 0, 2.5, 5, 7.5 and the closing copy at 10.
    ASSERT_EQ(interp_->mNodes.size(), 7u);
    const std::vector<float> times = Times();
    // Closing adds a fourth segment, so the step is 10 / 4 = 2.5. These values are exact in a
    // float and can be compared without a tolerance.
    EXPECT_EQ(std::vector<float>(times.begin() + 1, times.end() - 1),
              (std::vector<float>{0.0f, 2.5f, 5.0f, 7.5f, 10.0f}));
    // Setup leaves the interpolator unstarted, otherwise this call would throw. Closing has
    // already added the control nodes, so the start is only needed before sampling.
    interp_->StartInterpolation(nullptr, false, eWrapMode::ONCE);
    EXPECT_EQ(interp_->GetHermiteAtTime(10.0f), Vector3(0, 0, 0));
    EXPECT_EQ(interp_->GetHermiteAtTime(5.0f), Vector3(10, 0, 10));
}

TEST_F(WayPointPath, FewerThanTwoWaypointsMakeNoPath) {
    SetupWaypointPath(*interp_, waypoints_, 10.0f, false);
    // The call before this one had enough waypoints for a path, so the empty list afterwards shows
    // that a refused call also removes the old nodes. Asking for a closed line checks that it
    // returns before closing, which throws for a single node.
    SetupWaypointPath(*interp_, std::span<Node* const>(waypoints_.data(), 1), 10.0f, true);
    EXPECT_TRUE(interp_->mNodes.empty());
    EXPECT_EQ(interp_->mState, "Reset");
}

TEST_F(WayPointPath, PreviewDrawsTheCurveInSegments) {
    manager_->SplineSoftnessFactor = 2;  // raised to the waypoint count
    manager_->HelperSplineColor = Color::green;
    LineGizmos gizmos;
    manager_->OnGizmos(gizmos);
    // The raised value is written back to the field, not just used for this drawing.
    EXPECT_EQ(manager_->SplineSoftnessFactor, 4);
    // The factor is the number of lines drawn, so 4 gives four pieces. Each must begin where the
    // last one ended, or the curve would show gaps.
    ASSERT_EQ(gizmos.lines.size(), 4u);
    EXPECT_EQ(gizmos.lines.front().from, Vector3(0, 0, 0));
    for (size_t i = 1; i < gizmos.lines.size(); ++i) EXPECT_EQ(gizmos.lines[i].from, gizmos.lines[i - 1].to);
    EXPECT_EQ(gizmos.lines.back().to, Vector3(0, 0, 10)) << "an open line ends at its last waypoint";
    for (const LineGizmos::Line& line : gizmos.lines) EXPECT_EQ(line.color, Color::green);
    // The preview leaves the interpolator reset: its clock must not move the container later.
    EXPECT_EQ(interp_->mState, "Reset");
    // A single run moves its object only when it reaches the last node, so a clock left running
    // would show up late. Many frames are needed to notice it, and the assertion stops at the
    // first one that moves the container.
    for (int frame = 0; frame < 700; ++frame) {
        engine_->RunFrame();
        ASSERT_EQ(manager_->GetNode().Position(), Vector3::zero) << "frame " << frame;
    }

    // The recorder keeps adding to its list, so it is emptied before each further drawing.
    gizmos.lines.clear();
    manager_->SplineSoftnessFactor = 12;
    manager_->CloseSpline = true;
    manager_->OnGizmos(gizmos);
    // Twelve is above the four waypoints and is used as given. The pieces now also cover the leg
    // from the fourth waypoint back to the first.
    ASSERT_EQ(gizmos.lines.size(), 12u);
    EXPECT_EQ(gizmos.lines.back().to, Vector3(0, 0, 0)) << "a closed line ends where it began";

    gizmos.lines.clear();
    manager_->ShowHelperSpline = false;
    manager_->OnGizmos(gizmos);
    EXPECT_TRUE(gizmos.lines.empty());
}

TEST(WayPointPreview, NeedsTwoWaypointsAndAnInterpolator) {
    auto engine = test::MakeTrackEngine(R"({"objects": [
      {"name": "One", "components": [{"type": "WayPointManager"}, {"type": "SplineInterpolator"}],
       "children": [{"name": "1", "position": [3, 0, 0]}]},
      {"name": "NoSpline", "components": [{"type": "WayPointManager"}],
       "children": [{"name": "1"}, {"name": "2", "position": [3, 0, 0]}]}
    ]})");
    ASSERT_TRUE(engine);
    engine->RunFrame();
    LineGizmos gizmos;
    // Each object lacks exactly one requirement: the first has an interpolator but a single
    // waypoint, the second has two waypoints but no interpolator. Both draw into the same
    // recorder, so a line from either one fails the test.
    FindObject("One")->GetComponent<WayPointManager>()->OnGizmos(gizmos);
    FindObject("NoSpline")->GetComponent<WayPointManager>()->OnGizmos(gizmos);
    EXPECT_TRUE(gizmos.lines.empty());
}

}  // namespace
}  // namespace vtr
