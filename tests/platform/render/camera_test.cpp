#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "tests/platform/render/render_test_support.h"

namespace vtr {
namespace {

// Two cameras: the main one at z = −10 looking along +Z, and an untagged one turned to +X.
constexpr std::string_view kCameras = R"({"objects": [
  {"name": "Side", "position": [0, 0, 0], "rotation": [0, 90, 0],
   "components": [{"type": "Camera", "fields": {"fieldOfView": 40}}]},
  {"name": "Main", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.5}}]}
]})";

class CameraTest : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Screen::SetSize(960, 640);
        ASSERT_TRUE(Load(kCameras));
        main = FindObject("Main")->GetComponent<Camera>();
        ASSERT_NE(main, nullptr);
    }
    Camera* main = nullptr;
};

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr) << "the untagged camera never counts as main";
    main->SetEnabled(true);
    FindObject("Main")->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, RaysLeaveTheNearPlaneThroughThePixel) {
    const Ray centre = main->ScreenPointToRay(Vector2{480, 320});
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.origin.z, -9.5f, 1e-4f) << "starts on the near plane";

    // The top edge of the screen is half the vertical field of view above the axis; pixel y
    // counts from the bottom, as touches do.
    const Ray top = main->ScreenPointToRay(Vector2{480, 640});
    EXPECT_NEAR(Vector3::Angle(top.direction, Vector3::forward), 30.0f, 1e-3f);
    EXPECT_GT(top.direction.y, 0.0f);
    const Ray left = main->ScreenPointToRay(Vector2{0, 320});
    EXPECT_LT(left.direction.x, 0.0f);
}

TEST_F(CameraTest, WorldToScreenRoundTrips) {
    const Vector3 points[] = {{0, 0, 0}, {2, 1, 5}, {-3, -2, 20}, {0.5f, 4, 1}};
    for (const Vector3& world : points) {
        const Vector3 screen = main->WorldToScreenPoint(world);
        EXPECT_NEAR(screen.z, world.z + 10.0f, 1e-4f) << "z is the depth in front of the camera";
        const Vector3 back = main->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.y, world.y, 1e-3f);
        EXPECT_NEAR(back.z, world.z, 1e-3f);
        // The ray through the pixel passes through the point.
        const Ray ray = main->ScreenPointToRay(Vector2{screen.x, screen.y});
        const Vector3 closest = ray.GetPoint(Vector3::Dot(world - ray.origin, ray.direction));
        EXPECT_LT(Vector3::Distance(closest, world), 1e-3f);
    }
    const Vector3 centre = main->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 320.0f, 1e-3f);
}

TEST_F(CameraTest, TurnedCameraAndScreenRectangle) {
    Camera* side = FindObject("Side")->GetComponent<Camera>();
    // Turned 90° about Y, the camera looks along +X.
    EXPECT_NEAR(side->ScreenPointToRay(Vector2{480, 320}).direction.x, 1.0f, 1e-5f);

    // In the right half of the screen the rectangle's own centre is the axis.
    side->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(side->PixelRect(), Rect(480, 0, 480, 640));
    EXPECT_NEAR(side->Aspect(), 0.75f, 1e-6f);
    const Vector3 onAxis = side->WorldToScreenPoint({10, 0, 0});
    EXPECT_NEAR(onAxis.x, 720.0f, 1e-3f);
    EXPECT_NEAR(onAxis.y, 320.0f, 1e-3f);
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    EXPECT_LT(main->WorldToScreenPoint({0, 0, -20}).z, 0.0f);
    const Vector3 camera = main->WorldToScreenPoint({0, 0, -10});
    EXPECT_TRUE(std::isfinite(camera.x) && std::isfinite(camera.y)) << "the eye itself stays finite";
}

}  // namespace
}  // namespace vtr
