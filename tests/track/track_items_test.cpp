/*
 * Loads small JSON scenes into a headless engine and checks how track items are placed, edited and
 * drawn. The placement test moves items by casting towards a ground box and compares their
 * positions. The waypoint test sets fields directly and then calls the editing rules, which
 * correct the values and compute the edge points. The overlay test passes a recording gizmo sink
 * to each component and compares the labels it collected. Items are looked up by object name and
 * belong to the engine, which therefore has to stay alive until the end of each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/gizmos.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "race/race_enums.h"
#include "tests/track/track_test_scene.h"
#include "track/check_point_item.h"
#include "track/item_base.h"
#include "track/track_markers.h"
#include "track/way_point_item.h"

namespace vtr {
namespace {

// A ground box whose top face is at height 0, and items above it and beside it.
constexpr std::string_view kGroundScene = R"({"objects": [
  {"name": "Ground", "position": [0, -1, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [40, 2, 40]}}]},
  {"name": "Above", "position": [0, 10, 0], "components": [{"type": "SpawnPointItem"}]},
  {"name": "Beside", "position": [100, 10, 0], "components": [{"type": "CheckPointItem"}]}
]})";

TEST(ItemBase, DropsOntoTheGround) {
    auto engine = test::MakeTrackEngine(kGroundScene);
    ASSERT_TRUE(engine);
    engine->RunFrame();
    // The lookup uses the base type, while the scene names SpawnPointItem and CheckPointItem. Both
    // are found because they derive from ItemBase.
    ItemBase* above = FindObject("Above")->GetComponent<ItemBase>();
    ItemBase* beside = FindObject("Beside")->GetComponent<ItemBase>();
    ASSERT_NE(above, nullptr);
    ASSERT_NE(beside, nullptr);

    above->AlignToTerrain();
    // An aligned item rests half a unit above the surface it hits, here the box top at 0.
    EXPECT_NEAR(above->GetNode().Position().y, 0.5f, 1e-3f);
    EXPECT_NEAR(above->GetNode().Position().x, 0.0f, 1e-3f);

    // Nothing below: the item stays.
    beside->AlignToTerrain();
    // The box is 40 wide around the origin and ends at x = 20, so nothing lies under x = 100.
    EXPECT_EQ(beside->GetNode().Position(), Vector3(100, 10, 0));

    struct Case {
        const char* what;
        Vector3 from;
        float minDistance, maxDistance;
        Vector3 expected;
    };
    // The ground is 3 below the first start point and 30 below the others. With a reach of 5 the
    // longer casts miss: a minimum of 0 then leaves the item alone, while 4 puts it at 30 - 4 +
    // 0.5 = 26.5. A maximum of 0 means no limit, so the last row hits.
    const Case cases[] = {
        {"hit within reach", {5, 3, 5}, 0, 5, {5, 0.5f, 5}},
        {"out of reach, no fallback: stays", {5, 30, 5}, 0, 5, {100, 10, 0}},
        {"out of reach, minimum distance along the direction", {5, 30, 5}, 4, 5, {5, 26.5f, 5}},
        {"no limit", {5, 30, 5}, 0, 0, {5, 0.5f, 5}},
    };
    for (const Case& c : cases) {
        // Every row starts from the same place, so the row that expects no movement is not
        // comparing with the result of the row before.
        beside->GetNode().SetPosition({100, 10, 0});
        beside->CastToCollider(c.from, Vector3::down, c.minDistance, c.maxDistance);
        const Vector3 at = beside->GetNode().Position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f) << c.what;
        EXPECT_NEAR(at.z, c.expected.z, 1e-3f) << c.what;
    }
}

TEST(WayPointItem, EditingRules) {
    auto engine = test::MakeTrackEngine(R"({"objects": [
      {"name": "1", "position": [10, 0, 0], "components": [{"type": "WayPointItem"}]}]})");
    ASSERT_TRUE(engine);
    WayPointItem& item = *FindObject("1")->GetComponent<WayPointItem>();
    EXPECT_EQ(item.LeftWide, 2.0f);
    EXPECT_EQ(item.RightWide, 2.0f);
    EXPECT_TRUE(item.ShowIconGizmo);

    // The values break both rules on purpose: the sides differ although SeperatedWiders is off,
    // and the two brake speeds are only 5 apart.
    item.RightWide = 3.0f;
    item.LeftWide = 6.0f;
    item.SoftBrakeSpeed = 80.0f;
    item.HardBrakeSpeed = 85.0f;
    item.ApplyEditingRules();
    // Without SeperatedWiders the right width is copied to the left, so 6 becomes 3. The hard
    // brake speed is raised to at least 10 above the soft one: 80 + 10 = 90.
    EXPECT_EQ(item.LeftWide, 3.0f);
    EXPECT_EQ(item.HardBrakeSpeed, 90.0f);
    // Unrotated node: the edge points lie along its right direction.
    EXPECT_EQ(item.RightLine, Vector3(13, 0, 0));
    EXPECT_EQ(item.LeftLine, Vector3(7, 0, 0));

    // With separate widths the left value stays, and 120 is already more than 10 above 80. The
    // left edge moves to 10 - 6 = 4.
    item.SeperatedWiders = true;
    item.LeftWide = 6.0f;
    item.HardBrakeSpeed = 120.0f;
    item.ApplyEditingRules();
    EXPECT_EQ(item.LeftWide, 6.0f);
    EXPECT_EQ(item.HardBrakeSpeed, 120.0f);
    EXPECT_EQ(item.LeftLine, Vector3(4, 0, 0));
}

// Keeps the labels in drawing order and counts the lines, ignoring everything else. Labels are
// copied into strings because a view need not outlive the call. Nothing is cleared automatically,
// so the tests empty the list between checks.
class RecordingGizmos : public Gizmos {
public:
    std::vector<std::string> icons;
    int lines = 0;
    void SetColor(const Color&) override {}
    void DrawLine(const Vector3&, const Vector3&) override { ++lines; }
    void DrawWireSphere(const Vector3&, float) override {}
    void DrawSphere(const Vector3&, float) override {}
    void DrawWireCube(const Vector3&, const Vector3&) override {}
    void DrawIcon(const Vector3&, std::string_view label) override { icons.emplace_back(label); }
};

TEST(TrackItems, OverlayIcons) {
    auto engine = test::MakeTrackEngine(R"({"objects": [
      {"name": "W", "components": [{"type": "WayPointItem"}]},
      {"name": "C", "components": [{"type": "CheckPointItem"}]},
      {"name": "S", "components": [{"type": "StartPointItem"}]},
      {"name": "F", "components": [{"type": "FinishPointItem"}]},
      {"name": "P", "components": [{"type": "SpawnPointItem"}]}]})");
    ASSERT_TRUE(engine);
    RecordingGizmos gizmos;
    // The order of the names fixes the order of the expected labels.
    for (const char* name : {"W", "C", "S", "F", "P"}) {
        for (const auto& component : FindObject(name)->Components()) component->OnGizmos(gizmos);
    }
    EXPECT_EQ(gizmos.icons, (std::vector<std::string>{"waypoint", "checkpoint", "start point", "finish point",
                                                      "spawn point"}));
    EXPECT_EQ(gizmos.lines, 2) << "the waypoint's road edges";

    CheckPointItem& checkpoint = *FindObject("C")->GetComponent<CheckPointItem>();
    const std::pair<eCheckpointItemType, const char*> types[] = {
        {eCheckpointItemType::Sector, "sector"}, {eCheckpointItemType::SpeedTrap, "speed trap"}};
    for (const auto& [type, icon] : types) {
        gizmos.icons.clear();
        // The icon is chosen from the type at each draw, so changing the field is enough, with no
        // reload.
        checkpoint.ItemType = type;
        checkpoint.OnGizmos(gizmos);
        EXPECT_EQ(gizmos.icons, std::vector<std::string>{icon});
    }
    gizmos.icons.clear();
    checkpoint.ShowIcons = false;
    checkpoint.OnGizmos(gizmos);
    WayPointItem& waypoint = *FindObject("W")->GetComponent<WayPointItem>();
    // The two items use different switches, ShowIcons and ShowIconGizmo. Only the icons are
    // checked here, not whether the waypoint's edges are still drawn.
    waypoint.ShowIconGizmo = false;
    waypoint.OnGizmos(gizmos);
    EXPECT_TRUE(gizmos.icons.empty());
}

}  // namespace
}  // namespace vtr
