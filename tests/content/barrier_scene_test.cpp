// The shipped tracks' barriers hold a car that hits them flat out: a computer car sent at 85 m/s
// into the barrier at 30° at points all round each track ends on the road side of it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "control/vtr_car_c2_ai.h"
#include "drivers/vtr_racer_pro_ai.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "race/race_manager.h"
#include "tests/race/race_test_support.h"
#include "track/container_order.h"

namespace vtr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // s
constexpr float kImpactSpeed = 85.0f;   // m/s
constexpr float kImpactAngle = 30.0f;   // degrees between the car's path and the barrier
constexpr int kImpacts = 8;             // per track, spread along it
constexpr float kRunUp = 8.0f;          // m from the road face to the car's path start
constexpr float kAllowedPast = 0.5f;    // m the car's centre may end past the road face (it bounces off)

struct Face {
    Vector3 point;    // on the road face, at the box's middle
    Vector3 outward;  // horizontal, from the road into the barrier
    Vector3 along;    // horizontal, along the barrier
};

// The road face of a barrier box: of its two sides across, the one nearer the waypoint line.
Face RoadFace(const BoxCollider& box, const std::vector<Node*>& waypoints) {
    const Node& node = box.GetNode();
    const Vector3 centre = node.Position();
    const Vector3 across = node.Right() * (box.Size().x / 2.0f);
    float nearest = INFINITY;
    Vector3 waypoint;
    for (const Node* w : waypoints) {
        const float distance = Vector3::Distance(w->Position(), centre);
        if (distance < nearest) {
            nearest = distance;
            waypoint = w->Position();
        }
    }
    const bool plusSide =
        Vector3::Distance(centre + across, waypoint) < Vector3::Distance(centre - across, waypoint);
    Vector3 outward = plusSide ? node.Right() * -1.0f : node.Right();
    outward.y = 0.0f;
    outward = Vector3::Normalize(outward);
    Vector3 along = node.Forward();
    along.y = 0.0f;
    return {centre - outward * (box.Size().x / 2.0f), outward, Vector3::Normalize(along)};
}

class BarrierImpact : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        EngineConfig config = test::ShippedHeadlessConfig(kFrame, 3);
        engine_ = std::make_unique<Engine>(config);
        engine_->AddModule(std::make_unique<PhysicsModule>());
        std::string error;
        // No race: the grid stays empty, so nothing else moves.
        ASSERT_TRUE(engine_->AddFieldOverride("_RaceManager/Race_Manager.HumanRacerPrefab=null", error))
            << error;
        ASSERT_TRUE(engine_->AddFieldOverride("_RaceManager/Race_Manager.RacePlayers=1", error)) << error;
        ASSERT_TRUE(engine_->LoadSceneNow(GetParam()));
        engine_->RunFrames(1);
    }

    std::unique_ptr<Engine> engine_;
};

TEST_P(BarrierImpact, ACarAt85MetresPerSecondStaysOnTheRoadSide) {
    const Object* colliders = FindObject("Scenery/BarrierColliders");
    ASSERT_NE(colliders, nullptr);
    std::vector<const BoxCollider*> boxes;
    for (const Node* child : colliders->GetNode().Children()) {
        if (const auto* box = child->GetObject().GetComponent<BoxCollider>()) boxes.push_back(box);
    }
    ASSERT_GT(boxes.size(), 100u);
    const Race_Manager* manager = FindObjectOfType<Race_Manager>();
    ASSERT_NE(manager, nullptr);
    const std::vector<Node*> waypoints = ContainerOrder(manager->Waypoints.Get());
    const std::shared_ptr<Template> car = LoadTemplate("templates/car_ai_red");
    ASSERT_TRUE(car);

    int held = 0;
    std::string escapes;
    for (int k = 0; k < kImpacts; ++k) {
        // The middle of each eighth of the list; left and right barriers alternate in it, and
        // the impacts do too.
        size_t index = boxes.size() * static_cast<size_t>(2 * k + 1) / (2 * kImpacts);
        if (index % 2 != static_cast<size_t>(k % 2)) ++index;
        const BoxCollider& box = *boxes[index];
        const Face face = RoadFace(box, waypoints);
        const float angle = kImpactAngle * Mathf::Deg2Rad;
        const Vector3 heading = face.along * std::cos(angle) + face.outward * std::sin(angle);
        // kRunUp from the face, and as far back along it as the path needs to reach it.
        const Vector3 start = face.point - face.outward * kRunUp - face.along * (kRunUp / std::tan(angle)) +
                              Vector3(0.0f, 0.6f, 0.0f);
        Object& test = Instantiate(*car, start, Quaternion::LookRotation(heading));
        // Nobody drives it: it rolls into the barrier as it was sent.
        test.GetComponent<Vtr_Racer_Pro_AI>()->SetEnabled(false);
        test.GetComponent<VtrCar_C2_AI>()->SetEnabled(false);
        Rigidbody* body = test.GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        body->SetVelocity(heading * kImpactSpeed);
        engine_->RunFrames(60);
        const float past = Vector3::Dot(test.GetNode().Position() - face.point, face.outward);
        if (past < kAllowedPast) {
            ++held;
        } else {
            escapes += "\n  box " + box.GetObject().Name() + ": " + std::to_string(past) + " m past the face";
        }
        Destroy(test);
        engine_->RunFrames(1);
    }
    EXPECT_EQ(held, kImpacts) << "cars went through the barrier:" << escapes;
}

INSTANTIATE_TEST_SUITE_P(Tracks, BarrierImpact, ::testing::Values("Demo-Circuit", "Demo-Sprint"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(name.find('-'), 1);
                             return name;
                         });

}  // namespace
}  // namespace vtr
