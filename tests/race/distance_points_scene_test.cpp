// The distance points the race manager lays along the waypoint spline at the end of its set-up.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "race/vtr_messages.h"
#include "tests/race/race_scene_support.h"
#include "track/container_order.h"

namespace vtr {
namespace {

using test::json;
using test::ManagerFields;
using test::ObjectAt;

// Waypoints of the grid fixture replaced by POSITIONS (named "1", "2", ...).
void SetWaypoints(json& scene, const std::vector<Vector3>& positions) {
    // The fixture's own children are dropped by assigning a fresh array through the reference.
    // Without that, the new waypoints would be appended after the old ones and the spline would
    // run through both sets.
    json& children = ObjectAt(scene, "Track/Waypoints")["children"];
    children = json::array();
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vector3& p = positions[i];
        children.push_back({{"name", std::to_string(i + 1)}, {"position", {p.x, p.y, p.z}}});
    }
}

// The yaw is in degrees about the y axis. 90 looks along +x, the way the straight line runs, so a
// test that passes another value can tell the finish's own rotation from one taken from the line.
void SetFinish(json& scene, const Vector3& position, float yaw) {
    json& finish = ObjectAt(scene, "Track/Finish");
    finish["position"] = {position.x, position.y, position.z};
    finish["rotation"] = {0, yaw, 0};
}

// Evenly spaced waypoints, 25 apart and 100 in total, so any uneven spacing of the samples comes
// from the curve and not from the waypoints.
std::vector<Vector3> StraightLine() {
    return {{0, 0, 0}, {25, 0, 0}, {50, 0, 0}, {75, 0, 0}, {100, 0, 0}};
}

std::vector<std::string> Names(const std::vector<Node*>& nodes) {
    std::vector<std::string> names;
    for (const Node* node : nodes) names.push_back(node->GetObject().Name());
    return names;
}

class DistancePoints : public test::RaceSceneTest {
protected:
    // The edit changes the JSON before the scene is built, and Start() runs the set-up, so the
    // points are already laid when this returns. Values the set-up reads, such as the density,
    // have to be set in the edit. This overload hides the base class's Load, hence the qualified
    // call.
    Race_Manager& Load(const std::function<void(json&)>& edit) {
        Race_Manager& manager = RaceSceneTest::Load("race_grid.json", edit);
        Start();
        return manager;
    }

    // A missing container gives an empty list, so a test can compare sizes without first asking
    // whether the set-up got as far as creating the container.
    static std::vector<Node*> Chain() {
        Object* container = FindObject("_DistanceContainer");
        return container != nullptr ? ContainerOrder(container) : std::vector<Node*>{};
    }
};

TEST_F(DistancePoints, StraightLineSamplesCrowdTowardsBothEnds) {
    Race_Manager& manager = Load([](json& scene) {
        SetWaypoints(scene, StraightLine());
        SetFinish(scene, {100, 0, 0}, 30.0f);
    });
    const Object* container = FindObject("_DistanceContainer");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(manager.DistanceTransformContainer.Get(), container);
    EXPECT_EQ(container->GetNode().Position(), Vector3::zero);

    const std::vector<Node*> chain = Chain();
    // A density of 50 gives 50 samples, "00" to "49", and the finish adds one more point, "50".
    ASSERT_EQ(chain.size(), 51u);
    EXPECT_EQ(chain.front()->GetObject().Name(), "00");
    EXPECT_EQ(chain[9]->GetObject().Name(), "09");
    EXPECT_EQ(chain[10]->GetObject().Name(), "10");
    EXPECT_EQ(chain[49]->GetObject().Name(), "49");
    EXPECT_EQ(chain.back()->GetObject().Name(), "50");
    ASSERT_EQ(manager.DistanceMeasurementObjects.size(), 51u);
    // The manager's list and the container's children have to hold the same nodes in the same
    // order, since the later checks read positions from the chain and take them for the manager's.
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(manager.DistanceMeasurementObjects[i].Get(), chain[i]);
    }

    struct Sample {
        size_t index;
        float x;
    };
    // The values fit a cubic through the waypoints whose slope at the two end waypoints is half
    // the slope at the inner ones. Sample 1 lies 4 * 1/50 = 0.08 into the first of four segments,
    // where the cubic gives 0.046144, and 25 * 0.046144 = 1.1536; even spacing would give 2. The
    // far end mirrors this: 100 - 1.1536 = 98.8464 for sample 49.
    for (const Sample s :
         {Sample{0, 0.0f}, Sample{1, 1.1536f}, Sample{2, 2.5888f}, Sample{3, 4.2672f}, Sample{4, 6.1504f},
          Sample{47, 95.7328f}, Sample{48, 97.4112f}, Sample{49, 98.8464f}, Sample{50, 100.0f}}) {
        const Vector3 at = chain[s.index]->Position();
        EXPECT_NEAR(at.x, s.x, 1e-3f) << "point " << s.index;
        EXPECT_NEAR(at.y, 0.0f, 1e-6f) << "point " << s.index;
        EXPECT_NEAR(at.z, 0.0f, 1e-6f) << "point " << s.index;
    }
    // The legs between neighbouring points add up to the whole line, however unevenly the samples
    // are spread along it.
    EXPECT_NEAR(manager.RaceLength, 100.0f, 1e-3f);
    EXPECT_EQ(manager.DistancePointDensity, 50.0f);

    // Every point faces the next one; the finish point keeps the finish line's rotation.
    for (size_t i = 0; i + 1 < chain.size(); ++i) EXPECT_NEAR(chain[i]->EulerAngles().y, 90.0f, 1e-3f) << i;
    // 30 differs from the 90 of the line, so a finish point turned to follow the chain would fail
    // here.
    EXPECT_NEAR(chain.back()->EulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(log_.CountAt(LogLevel::Warning), 0);
    EXPECT_EQ(log_.CountAt(LogLevel::Error), 0);

    // The cars measure against the same points.
    for (const Racer_Register* car : FindObjectsOfType<Racer_Register>()) {
        EXPECT_EQ(car->DistanceArrayLenght, 51) << car->GetObject().Name();
    }
}

TEST_F(DistancePoints, CarsFollowAPointMovedBetweenFrames) {
    Load([](json& scene) {
        SetWaypoints(scene, StraightLine());
        SetFinish(scene, {100, 0, 0}, 30.0f);
    });
    const std::vector<Node*> chain = Chain();
    ASSERT_GT(chain.size(), 2u);
    engine_->RunFrame();  // every car has measured its path once
    std::vector<float> before;
    const std::vector<Racer_Register*> cars = FindObjectsOfType<Racer_Register>();
    ASSERT_FALSE(cars.empty());
    // Taken after the first frame, so that the difference below compares two measured distances
    // and not a starting value.
    for (const Racer_Register* car : cars) before.push_back(car->RacerDetail->RacerDistance);

    // Moved through its node, not through any car's list: the cars learn it from the race's points.
    chain.back()->SetPosition({110, 0, 0});
    engine_->RunFrame();
    for (size_t i = 0; i < cars.size(); ++i) {
        // The last leg grows from 100 - 98.8464 = 1.1536 to 11.1536, so a car's distance rises by
        // 10. The tolerance of 0.5 leaves room for whatever else changes in one frame.
        EXPECT_NEAR(cars[i]->RacerDetail->RacerDistance - before[i], 10.0f, 0.5f)
            << "the finish point moved 10 on, " << cars[i]->GetObject().Name();
    }
}

TEST_F(DistancePoints, LapLengthAddsToTheSceneValueAndTheChainEndsAtAFinishBeforeTheLineEnds) {
    Race_Manager& manager = Load([](json& scene) {
        SetWaypoints(scene, StraightLine());
        // The finish stands 10 short of the last waypoint, so the end of the sampled curve lies
        // beyond it.
        SetFinish(scene, {90, 0, 0}, 90.0f);
        ManagerFields(scene)["RaceLength"] = 7;
    });
    // The samples beyond x = 90 would lie behind the finish line on the road, yet before the finish
    // point in the chain: a car would cross the line before reaching them and its lap would not
    // count. They go, and the finish point is named by the samples kept.
    const std::vector<Node*> chain = Chain();
    // On the curve of the first test, sample 44 would lie at about 89.62 and sample 45 at 91.8, so
    // the cut falls between those two. The bounds here check only that some samples went and some
    // stayed.
    ASSERT_GT(chain.size(), 2u);
    ASSERT_LT(chain.size(), 51u);
    EXPECT_EQ(chain.back()->GetObject().Name(), std::to_string(chain.size() - 1));
    EXPECT_EQ(chain.back()->Position(), Vector3(90, 0, 0));
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        EXPECT_LT(chain[i]->Position().x, 90.0f) << i;
        // A sample left beyond the finish would have to look back along -x to face it, so this
        // also catches one that was kept by mistake.
        EXPECT_NEAR(chain[i]->EulerAngles().y, 90.0f, 1e-3f) << "every point faces the finish, " << i;
    }
    EXPECT_GT(chain[chain.size() - 2]->Position().x, 85.0f) << "the samples before the finish stay";
    // The scene's 7 is a starting value that the measured length is added to, not one that it
    // replaces: 7 + 90 = 97.
    EXPECT_NEAR(manager.RaceLength, 7.0f + 90.0f, 1e-3f);
    for (const Racer_Register* car : FindObjectsOfType<Racer_Register>()) {
        EXPECT_EQ(car->DistanceArrayLenght, static_cast<int32_t>(chain.size())) << car->GetObject().Name();
    }
}

// A density of 10 is below the 12 waypoints and is raised to 12, which gives 12 samples and the
// finish, 13 points in all. Sample 6 lies halfway along the line from 0 to 110, at x = 55, between
// two waypoints.
TEST_F(DistancePoints, DensityIsRaisedToTheWaypointCount) {
    Race_Manager& manager = Load([](json& scene) {
        std::vector<Vector3> twelve;
        for (int i = 0; i < 12; ++i) twelve.push_back({10.0f * static_cast<float>(i), 0, 0});
        SetWaypoints(scene, twelve);
        // The finish lies 5 past the last waypoint at 110, so no sample falls behind it and all 12
        // stay.
        SetFinish(scene, {115, 0, 0}, 90.0f);
        ManagerFields(scene)["DistancePointDensity"] = 10;
    });
    EXPECT_EQ(manager.DistancePointDensity, 12.0f);
    std::vector<std::string> expected;
    // Numbers below 10 get a leading zero, so up to "99" the order of the names as text is also
    // their order by number.
    for (int i = 0; i < 12; ++i) expected.push_back((i < 10 ? "0" : "") + std::to_string(i));
    expected.push_back("12");
    const std::vector<Node*> chain = Chain();
    EXPECT_EQ(Names(chain), expected);
    // Sampled at 5·i/12 of the 5 seconds over which the curve meets a waypoint every 5/11 s.
    EXPECT_NEAR(chain[6]->Position().x, 10.0f * 11.0f * 6.0f / 12.0f, 0.5f);
    EXPECT_EQ(chain.back()->Position(), Vector3(115, 0, 0));
}

// From "100" on, text order and number order part: as text, "100" comes between "10" and "11". A
// chain linked in text order would make some points face far along the arc, or back, instead of
// towards their neighbour.
TEST_F(DistancePoints, FromAHundredPointsEachStillFacesTheNextByNumber) {
    Race_Manager& manager = Load([](json& scene) {
        // A quarter circle of radius 100, so that every point has its own direction.
        std::vector<Vector3> arc;
        for (int i = 0; i <= 6; ++i) {
            const float a = static_cast<float>(i) * 15.0f * Mathf::Deg2Rad;
            // The arc starts at the origin heading along +x and ends at (100, 0, 100) heading
            // along +z, in steps of 15 degrees.
            arc.push_back({100.0f * std::sin(a), 0, 100.0f - 100.0f * std::cos(a)});
        }
        SetWaypoints(scene, arc);
        // The finish looks along +x from x = 110, so the whole arc lies before its line and none
        // of the 120 samples is cut.
        SetFinish(scene, {110, 0, 100}, 90.0f);
        ManagerFields(scene)["DistancePointDensity"] = 120;
    });
    const std::vector<Node*> chain = Chain();
    ASSERT_EQ(chain.size(), 121u);
    EXPECT_EQ(chain[100]->GetObject().Name(), "100");
    EXPECT_EQ(chain.back()->GetObject().Name(), "120");
    EXPECT_EQ(manager.DistanceMeasurementObjects.back().Get(), chain.back());
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        const Vector3 towardsNext = (chain[i + 1]->Position() - chain[i]->Position()).Normalized();
        // A dot product above 0.9999 allows an error of about 0.8 degrees. The loop's last turn
        // checks that the last sample faces the finish point.
        EXPECT_GT(Vector3::Dot(chain[i]->Forward(), towardsNext), 0.9999f) << chain[i]->GetObject().Name();
    }
}

TEST_F(DistancePoints, FractionalDensityIsRoundedUpWithAWarning) {
    Race_Manager& manager = Load([](json& scene) {
        SetWaypoints(scene, StraightLine());
        ManagerFields(scene)["DistancePointDensity"] = 20.5;
    });
    EXPECT_EQ(manager.DistancePointDensity, 21.0f);
    // 20.5 becomes 21 samples, and the finish makes 22 points. The fixture's own finish is used
    // here, and it cuts none of them.
    EXPECT_EQ(Chain().size(), 22u);
    EXPECT_EQ(Chain().back()->GetObject().Name(), "21");
    EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "DistancePointDensity 20.5 is not a whole number"), 1);
}

TEST_F(DistancePoints, RaceWithoutDistancePointsWarnsOnceAndItsCarsStillRun) {
    // The last two fields tell how far the set-up gets before it gives up: whether the container
    // exists and how many points it then holds. Without a finish the 50 samples are laid, yet the
    // manager's list stays empty and the race length 0.
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::string_view warning;
        bool container;
        size_t points;
    };
    const Case cases[] = {
        {"no Waypoints", [](json& scene) { ManagerFields(scene)["Waypoints"] = nullptr; },
         "Waypoints is not set", false, 0},
        {"one waypoint",
         [](json& scene) {
             SetWaypoints(scene, {{0, 0, 10}});
         },
         "fewer than 2 waypoints", true, 0},
        {"no SplineInterpolator",
         [](json& scene) { test::RemoveComponent(ObjectAt(scene, "_RaceManager"), "SplineInterpolator"); },
         "SplineInterpolator not found", true, 0},
        {"no FinishPoint", [](json& scene) { ManagerFields(scene)["FinishPoint"] = nullptr; },
         VtrMessages::FinishPointMissing, true, 50},
    };
    for (const Case& c : cases) {
        // The log belongs to the fixture and lives through all the cases, so it is cleared for the
        // counts below to be those of one case.
        log_.Clear();
        Race_Manager& manager = Load(c.edit);
        EXPECT_EQ(log_.CountContaining(LogLevel::Warning, c.warning), 1) << c.what;
        EXPECT_EQ(log_.CountAt(LogLevel::Warning), 1) << c.what;
        EXPECT_EQ(FindObject("_DistanceContainer") != nullptr, c.container) << c.what;
        EXPECT_EQ(Chain().size(), c.points) << c.what;
        EXPECT_TRUE(manager.DistanceMeasurementObjects.empty()) << c.what;
        EXPECT_EQ(manager.RaceLength, 0.0f) << c.what;
        EXPECT_TRUE(manager.IsRaceReady) << c.what;

        // The cars now measure their path against an empty list for 30 frames, which must neither
        // give an infinite or NaN distance nor log again frame after frame.
        engine_->RunFrames(30);
        for (const Racer_Register* car : FindObjectsOfType<Racer_Register>()) {
            ASSERT_TRUE(car->RacerDetail) << c.what;
            EXPECT_TRUE(std::isfinite(car->RacerDetail->RacerDistance)) << c.what;
        }
        EXPECT_EQ(log_.CountAt(LogLevel::Warning), 1) << c.what << ": the cars add no warnings";
        EXPECT_EQ(log_.CountAt(LogLevel::Error), 0) << c.what;
        engine_.reset();
    }
}

// Records where the icons of the distance points are drawn and drops all other drawing, so the
// overlay can be counted without a renderer.
class IconGizmos : public Gizmos {
public:
    std::vector<Vector3> icons;
    void SetColor(const Color&) override {}
    void DrawLine(const Vector3&, const Vector3&) override {}
    void DrawWireSphere(const Vector3&, float) override {}
    void DrawSphere(const Vector3&, float) override {}
    void DrawWireCube(const Vector3&, const Vector3&) override {}
    void DrawIcon(const Vector3& at, std::string_view label) override {
        // The label keeps other icons the manager may draw out of the count.
        if (label == "distance point") icons.push_back(at);
    }
};

TEST_F(DistancePoints, OverlayShowsAnIconAtEveryPoint) {
    Race_Manager& manager = Load([](json& scene) { SetWaypoints(scene, StraightLine()); });
    IconGizmos gizmos;
    manager.OnGizmos(gizmos);
    EXPECT_TRUE(gizmos.icons.empty()) << "ShowDistanceGizmos is off by default";
    manager.ShowDistanceGizmos = true;
    // The list is not cleared between the two calls. The first one added nothing, so the 51 icons
    // all come from this one.
    manager.OnGizmos(gizmos);
    ASSERT_EQ(gizmos.icons.size(), 51u);
    EXPECT_EQ(gizmos.icons.front(), Vector3::zero);
}

}  // namespace
}  // namespace vtr
