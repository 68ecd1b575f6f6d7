// The racing line of the shipped race scenes: the track builder's ribbon along the road (the game
// does not rebuild it on start), off by default, shown and hidden again with its button.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/geometry/mesh.h"
#include "platform/input/input_module.h"
#include "platform/input/input_state.h"
#include "platform/input/key_code.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"
#include "platform/render/renderer.h"
#include "tests/race/race_test_support.h"
#include "track/racing_line_manager.h"

namespace vtr {
namespace {

class ShippedRacingLine : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedRacingLine, LiesOnTheRoadAndShowsOnItsButton) {
    test::TempSettings settings;
    Engine engine(test::ShippedHeadlessConfig(1.0f / 60.0f, 3));
    engine.AddModule(std::make_unique<InputModule>(InputBackendKind::None));
    engine.AddModule(std::make_unique<PhysicsModule>());
    ASSERT_TRUE(engine.LoadSceneNow(GetParam()));
    engine.RunFrames(1);
    RacingLineManager* line = FindObjectOfType<RacingLineManager>();
    ASSERT_NE(line, nullptr);
    const Mesh& mesh = *line->LineMesh();
    ASSERT_GT(mesh.Vertices().size(), 400u);
    EXPECT_EQ(mesh.Triangles().size() * 2, mesh.Vertices().size() * 3) << "quads";
    // Every tenth vertex: a little above the road just below it.
    for (size_t i = 0; i < mesh.Vertices().size(); i += 10) {
        const Vector3 v = line->GetNode().TransformPoint(mesh.Vertices()[i]);
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        const auto below = Physics::Raycast(v + Vector3(0, 1, 0), Vector3(0, -1, 0), 3.0f);
        ASSERT_TRUE(below.has_value()) << i;
        EXPECT_NEAR(v.y - below->point.y, 0.02f, 0.15f) << i;
    }

    const MeshRenderer& renderer = *line->GetComponent<MeshRenderer>();
    EXPECT_FALSE(renderer.Enabled());
    for (const bool shown : {true, false}) {
        InputState::Current().KeyEvent(KeyCode::G, true);
        engine.RunFrames(1);
        InputState::Current().KeyEvent(KeyCode::G, false);
        engine.RunFrames(1);
        EXPECT_EQ(renderer.Enabled(), shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedRacingLine, ::testing::Values("Demo-Circuit", "Demo-Sprint"));

}  // namespace
}  // namespace vtr
