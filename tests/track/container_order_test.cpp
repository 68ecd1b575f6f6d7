/*
 * Checks that the active nodes below a container come back in the order of the numbers they are
 * named by, and that the waypoint manager uses the same order. Both tests load one scene text,
 * each into its own engine. The second also covers what the manager does to its waypoints:
 * switching their icons and moving the container to the origin.
 */
#include "track/container_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "tests/track/track_test_scene.h"
#include "track/way_point_item.h"
#include "track/way_point_manager.h"

namespace vtr {
namespace {

// Turns nodes into names, so a failed comparison prints something readable. Every pointer must be
// non-null.
std::vector<std::string> Names(const std::vector<Node*>& nodes) {
    std::vector<std::string> names;
    for (const Node* node : nodes) names.push_back(node->GetObject().Name());
    return names;
}

// The children stand as 10, 2, 1, so neither this order nor the order as text (007, 1, 10, 2)
// passes for the order by number.
constexpr std::string_view kContainerScene = R"({"objects": [
  {"name": "Waypoints", "position": [5, 0, 0], "components": [{"type": "WayPointManager"}], "children": [
    {"name": "10", "position": [10, 0, 0], "components": [{"type": "WayPointItem"}]},
    {"name": "2", "position": [2, 0, 0], "components": [{"type": "WayPointItem"}], "children": [
      {"name": "007", "components": [{"type": "WayPointItem"}]}
    ]},
    {"name": "1", "position": [1, 0, 0], "components": [{"type": "WayPointItem"}], "children": [
      {"name": "Trigger"}
    ]},
    {"name": "3", "active": false, "components": [{"type": "WayPointItem"}]}
  ]},
  {"name": "Hidden", "active": false, "children": [{"name": "1"}]}
]})";

TEST(ContainerOrder, ActiveDescendantsByTheirNumber) {
    auto engine = test::MakeTrackEngine(kContainerScene);
    ASSERT_TRUE(engine);
    // Has to exist before ContainerOrder runs, or the warning would go uncounted.
    Log::Capture log;
    const Object* container = FindObject("Waypoints");
    ASSERT_NE(container, nullptr);
    // Any depth, leading zeros read as numbers, inactive nodes and the container left out.
    EXPECT_EQ(Names(ContainerOrder(container)), (std::vector<std::string>{"1", "2", "007", "10"}));
    EXPECT_EQ(
        log.Count(
            LogLevel::Warning,
            "VANTOR WARNING\r\nNode \"Trigger\" below container \"Waypoints\" has no integer name and is "
            "skipped"),
        1);
    // The total is one as well: 007 counts as a number, and the inactive 3 is dropped without a
    // message.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);

    Object* hidden = engine->CurrentScene().FindByPath("Hidden");
    ASSERT_NE(hidden, nullptr);
    // The child named 1 is not switched off itself, but its inactive parent makes it inactive too.
    EXPECT_TRUE(ContainerOrder(hidden).empty());
    EXPECT_TRUE(ContainerOrder(static_cast<const Object*>(nullptr)).empty());
}

TEST(WayPointManager, TransformsIconsAndTheOrigin) {
    auto engine = test::MakeTrackEngine(kContainerScene);
    ASSERT_TRUE(engine);
    Object* container = FindObject("Waypoints");
    WayPointManager* manager = container->GetComponent<WayPointManager>();
    ASSERT_NE(manager, nullptr);
    // GetTransforms changes this factor as a side effect, from 10 to 12 here, so it is read before
    // and after the call.
    EXPECT_EQ(manager->SplineSoftnessFactor, 10);
    EXPECT_EQ(Names(manager->GetTransforms()), (std::vector<std::string>{"1", "2", "007", "10"}));
    EXPECT_EQ(manager->SplineSoftnessFactor, 12);

    // Must reach the inactive waypoint 3 as well, which GetTransforms leaves out.
    manager->ShowHideChildIcons(false);
    // Every waypoint below the container, the inactive one too.
    EXPECT_EQ(container->GetComponentsInChildren<WayPointItem>(true).size(), 5u);
    for (const WayPointItem* item : container->GetComponentsInChildren<WayPointItem>(true)) {
        EXPECT_FALSE(item->ShowIconGizmo);
    }

    // The first physics step puts the container back at the origin, and its waypoints with it.
    EXPECT_EQ(FindObject("Waypoints/1")->GetNode().Position(), Vector3(6, 0, 0));
    // Waypoint 1 sits at 1 within a container at 5, hence 6 before the step. With the container at
    // 0 its own offset of 1 is all that remains.
    engine->RunFrames(3);
    EXPECT_EQ(container->GetNode().Position(), Vector3::zero);
    EXPECT_EQ(FindObject("Waypoints/1")->GetNode().Position(), Vector3(1, 0, 0));
}

}  // namespace
}  // namespace vtr
