// The shipped tracks' barriers hold a car that hits them flat out: a computer car sent at 85 m/s
// into the barrier at 30° at points all round each track ends on the road side of it. A car sliding
// into them at a shallow angle scrapes along them, losing speed, and neither climbs them nor ends
// beyond them.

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
#include "tests/content/track_barriers.h"
#include "tests/race/race_test_support.h"
#include "track/container_order.h"

namespace vtr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;      // s
constexpr float kImpactSpeed = 85.0f;       // m/s
constexpr float kImpactAngle = 30.0f;       // degrees between the car's path and the barrier
constexpr int kImpacts = 8;                 // per track, spread along it
constexpr float kRunUp = 8.0f;              // m from the road face to the car's path start
constexpr float kAllowedPast = 0.5f;        // m the car's centre may end past the road face (it bounces off)
constexpr float kGlancingSpeedLeft = 0.9f;  // the most of its speed a car keeps half a second into a scrape
constexpr float kGlancingRunUp = 25.0f;     // m of path before a glancing hit
constexpr float kMostTilt = 45.0f;          // degrees a car may lean as it bounces off (a car that
                                            // climbs the barrier stands on its side)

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

// The road faces of kImpacts barrier boxes spread round the current track: the middle of each
// eighth of the box list, where left and right barriers alternate, and the faces do too.
std::vector<Face> ImpactFaces(std::vector<std::string>& names) {
    std::vector<Face> faces;
    const Object* colliders = FindObject("Scenery/BarrierColliders");
    if (colliders == nullptr) return faces;
    std::vector<const BoxCollider*> boxes;
    for (const Node* child : colliders->GetNode().Children()) {
        if (const auto* box = child->GetObject().GetComponent<BoxCollider>()) boxes.push_back(box);
    }
    if (boxes.size() <= 100u) return faces;
    const Race_Manager* manager = FindObjectOfType<Race_Manager>();
    const std::vector<Node*> waypoints = ContainerOrder(manager->Waypoints.Get());
    for (int k = 0; k < kImpacts; ++k) {
        size_t index = boxes.size() * static_cast<size_t>(2 * k + 1) / (2 * kImpacts);
        if (index % 2 != static_cast<size_t>(k % 2)) ++index;
        faces.push_back(RoadFace(*boxes[index], waypoints));
        names.push_back(boxes[index]->GetObject().Name());
    }
    return faces;
}

// An undriven computer car at START, heading along HEADING at SPEED m/s.
Object& SendCar(const Template& car, const Vector3& start, const Vector3& heading, float speed) {
    Object& test = Instantiate(car, start, Quaternion::LookRotation(heading));
    // Nobody drives it: it rolls into the barrier as it was sent.
    test.GetComponent<Vtr_Racer_Pro_AI>()->SetEnabled(false);
    test.GetComponent<VtrCar_C2_AI>()->SetEnabled(false);
    test.GetComponent<Rigidbody>()->SetVelocity(heading * speed);
    return test;
}

TEST_P(BarrierImpact, ACarAt85MetresPerSecondStaysOnTheRoadSide) {
    std::vector<std::string> names;
    const std::vector<Face> faces = ImpactFaces(names);
    ASSERT_EQ(faces.size(), static_cast<size_t>(kImpacts)) << "no barrier colliders";
    const std::shared_ptr<Template> car = LoadTemplate("templates/car_ai_red");
    ASSERT_TRUE(car);

    int held = 0;
    std::string escapes;
    for (size_t k = 0; k < faces.size(); ++k) {
        const Face& face = faces[k];
        const float angle = kImpactAngle * Mathf::Deg2Rad;
        const Vector3 heading = face.along * std::cos(angle) + face.outward * std::sin(angle);
        // kRunUp from the face, and as far back along it as the path needs to reach it.
        const Vector3 start = face.point - face.outward * kRunUp - face.along * (kRunUp / std::tan(angle)) +
                              Vector3(0.0f, 0.6f, 0.0f);
        Object& test = SendCar(*car, start, heading, kImpactSpeed);
        engine_->RunFrames(60);
        const float past = Vector3::Dot(test.GetNode().Position() - face.point, face.outward);
        if (past < kAllowedPast) {
            ++held;
        } else {
            escapes += "\n  box " + names[k] + ": " + std::to_string(past) + " m past the face";
        }
        Destroy(test);
        engine_->RunFrames(1);
    }
    EXPECT_EQ(held, kImpacts) << "cars went through the barrier:" << escapes;
}

// A car running wide into the barrier at a shallow angle, as through a corner, scrapes along it:
// it stays inside the barriers and upright, and the scrape costs it speed.
TEST_P(BarrierImpact, AGlancingHitScrapesAlongTheBarrierAndCostsSpeed) {
    std::vector<std::string> names;
    const std::vector<Face> faces = ImpactFaces(names);
    ASSERT_EQ(faces.size(), static_cast<size_t>(kImpacts)) << "no barrier colliders";
    const std::shared_ptr<Template> car = LoadTemplate("templates/car_ai_red");
    ASSERT_TRUE(car);
    const test::TrackBarriers barriers;
    ASSERT_TRUE(barriers.Valid());
    for (const float angleDegrees : {10.0f, 20.0f}) {
        for (const float speed : {20.0f, 40.0f}) {
            for (size_t k = 0; k < faces.size(); ++k) {
                const Face& face = faces[k];
                const float angle = angleDegrees * Mathf::Deg2Rad;
                const Vector3 heading = face.along * std::cos(angle) + face.outward * std::sin(angle);
                // Settled on its wheels before it reaches the face.
                const float runUp = kGlancingRunUp * std::sin(angle);
                const Vector3 start = face.point - face.outward * runUp -
                                      face.along * (runUp / std::tan(angle)) + Vector3(0.0f, 0.6f, 0.0f);
                Object& test = SendCar(*car, start, heading, speed);
                const Rigidbody& body = *test.GetComponent<Rigidbody>();
                const std::string hit = std::to_string(static_cast<int>(angleDegrees)) + " degrees at " +
                                        std::to_string(static_cast<int>(speed)) + " m/s, box " + names[k];
                bool outside = false;
                const int toFace = static_cast<int>(kGlancingRunUp / speed / kFrame);
                float lowestUp = 1.0f;  // the up axis's height, the least after the hit
                for (int frame = 0; frame < toFace + 30; ++frame) {
                    engine_->RunFrames(1);
                    outside = outside || barriers.Outside(test.GetNode().Position());
                    if (frame >= toFace) lowestUp = std::min(lowestUp, test.GetNode().Up().y);
                }
                EXPECT_FALSE(outside) << "beyond the barrier: " << hit;
                EXPECT_GT(lowestUp, std::cos(kMostTilt * Mathf::Deg2Rad)) << "tipped up the barrier: " << hit;
                // Half a second of rolling alone costs an undriven car a few per cent.
                EXPECT_LT(body.Velocity().Magnitude(), speed * kGlancingSpeedLeft)
                    << "no speed lost: " << hit;
                Destroy(test);
                engine_->RunFrames(1);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, BarrierImpact, ::testing::Values("Demo-Circuit", "Demo-Sprint"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(name.find('-'), 1);
                             return name;
                         });

}  // namespace
}  // namespace vtr
