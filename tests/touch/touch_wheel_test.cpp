// The on-screen wheel on scripted fingers: the angle points at the finger, springs back when it
// lifts, survives a finger on its pivot, and is drawn turned about its centre.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/gui/gui_coordinates.h"
#include "platform/math/animation_curve.h"
#include "tests/touch/touch_scene_support.h"
#include "touch/tapcraft_pro_touch_items.h"

namespace vtr::test {
namespace {

using TapcraftPro::TouchWheel;

class TouchWheelTest : public TouchSceneTest {
protected:
    void SetUp() override {
        TouchSceneTest::SetUp();
        Load("template_controls.json",
             {"_TapcraftProManager/TapcraftManager.ControlTemplate=ThrottleBrakeWheel_Steer"});
    }
    TouchWheel& Wheel() { return Get<TouchWheel>("_TapcraftProManager/Wheel"); }
    // The wheel's centre in bottom-left pixels, like touches.
    Vector2 Centre() {
        const TouchWheel& wheel = Wheel();
        return GuiToScreenPoint(Vector2(wheel.AlignLeft, wheel.AlignTop) + wheel.WheelSize * 0.5f, 640.0f);
    }
    // A finger on the wheel for one frame at OFFSET from its centre (x right, y up), then lifted
    // and gone.
    void TouchFor1Frame(Vector2 offset) {
        Down(1, Centre() + offset);
        Frame();
    }
    void LiftAndClear(Vector2 at) {
        Up(1, at);
        Frame(2);
    }
};

TEST_F(TouchWheelTest, TheAnglePointsAtTheFinger) {
    struct Case {
        const char* where;
        Vector2 offset;
        float angle;
        float steer;
        int sign;
    };
    const Case cases[] = {
        {"straight above", {0, 60}, 0.0f, 0.0f, 0},
        {"level right", {60, 0}, 90.0f, 90.0f / 105.0f, 1},
        {"level left", {-60, 0}, -90.0f, -90.0f / 105.0f, -1},
        {"upper left", {-50, 50}, -45.0f, -45.0f / 105.0f, -1},
        {"below right, beyond the limit", {60, -60}, 105.0f, 1.0f, 1},
        {"below left, beyond the limit", {-60, -60}, -105.0f, -1.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Vector2 at = Centre() + c.offset;
        TouchFor1Frame(c.offset);
        EXPECT_NEAR(Wheel().CurrentAngle(), c.angle, 1e-3f);
        EXPECT_NEAR(Wheel().CurrentFloat(), c.steer, 1e-5f);
        EXPECT_EQ(Wheel().CurrentInt(), c.sign);
        EXPECT_FALSE(Wheel().IsPressed());  // the wheel publishes its angle, never a press
        LiftAndClear(at);
    }
}

TEST_F(TouchWheelTest, SpringsBackToTheCentreWhenTheFingerLifts) {
    const Vector2 at = Centre() + Vector2(60, 0);
    TouchFor1Frame({60, 0});
    Up(1, at);
    Frame();  // the lifting frame still reads the finger
    ASSERT_NEAR(Wheel().CurrentAngle(), 90.0f, 1e-3f);
    // CenterSpeed 5 at 60 frames per second: a twelfth of the angle goes every frame.
    float expected = 90.0f;
    int frames = 0;
    while (Wheel().CurrentAngle() != 0.0f && frames < 200) {
        Frame();
        ++frames;
        expected *= 1.0f - 5.0f / 60.0f;
        if (expected < 0.05f) expected = 0.0f;
        ASSERT_NEAR(Wheel().CurrentAngle(), expected, 1e-3f) << "frame " << frames;
        EXPECT_NEAR(Wheel().CurrentFloat(), expected / 105.0f, 1e-5f);
    }
    EXPECT_EQ(frames, 87);  // 90 × (11/12)^87 < 0.05 ≤ 90 × (11/12)^86
    EXPECT_EQ(Wheel().CurrentInt(), 0);
}

TEST_F(TouchWheelTest, AFingerOnThePivotKeepsTheAngleAndNeverGivesNaN) {
    TouchFor1Frame({0, 0});  // exactly on the pivot, from the start
    EXPECT_EQ(Wheel().CurrentAngle(), 0.0f);
    EXPECT_EQ(Wheel().CurrentFloat(), 0.0f);
    EXPECT_FLOAT_EQ(Wheel().TextureColorWithAlpha.a, 1.0f);  // the finger is on the wheel

    Move(1, Centre() + Vector2(60, 0));
    Frame();
    ASSERT_NEAR(Wheel().CurrentAngle(), 90.0f, 1e-3f);
    Move(1, Centre());
    Frame(2);  // no direction to turn to: only the spring-back acts
    const float kept = 90.0f * (11.0f / 12.0f) * (11.0f / 12.0f);
    EXPECT_NEAR(Wheel().CurrentAngle(), kept, 1e-3f);
    EXPECT_TRUE(std::isfinite(Wheel().CurrentFloat()));
    EXPECT_NEAR(Wheel().CurrentFloat(), kept / 105.0f, 1e-5f);
}

TEST_F(TouchWheelTest, NoTravelWithMaxAngleZeroOrBelow) {
    for (float maxAngle : {0.0f, -30.0f}) {
        SCOPED_TRACE(maxAngle);
        Wheel().MaxAngle = maxAngle;
        const Vector2 at = Centre() + Vector2(60, 0);
        TouchFor1Frame({60, 0});
        EXPECT_EQ(Wheel().CurrentAngle(), 0.0f);
        EXPECT_EQ(Wheel().CurrentFloat(), 0.0f);
        EXPECT_EQ(Wheel().CurrentInt(), 0);
        LiftAndClear(at);
    }
}

TEST_F(TouchWheelTest, TheSensitivityCurveShapesTheSteerOnBothSides) {
    Wheel().UseSensitivityCurve = true;
    Wheel().SensitivityCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
    const Vector2 right = Centre() + Vector2(60, 0);
    TouchFor1Frame({60, 0});
    EXPECT_NEAR(Wheel().CurrentFloat(), 0.5f * 90.0f / 105.0f, 1e-5f);
    LiftAndClear(right);
    TouchFor1Frame({-60, 0});
    EXPECT_NEAR(Wheel().CurrentFloat(), -0.5f * 90.0f / 105.0f, 1e-5f);
    EXPECT_EQ(Wheel().CurrentInt(), -1);
}

TEST_F(TouchWheelTest, IsDrawnTurnedAboutItsCentreAndDimmedWhenFree) {
    auto wheelItem = [this]() -> const GuiRecordedItem* {
        for (const GuiRecordedItem& item : Recorder().Items()) {
            if (item.texture == "touch/wheel") return &item;
        }
        return nullptr;
    };
    ASSERT_NE(wheelItem(), nullptr) << Recorder().Describe();
    EXPECT_FLOAT_EQ(wheelItem()->color.a, 0.25f);

    TouchFor1Frame({60, 0});  // +90°: a quarter turn clockwise on screen
    const GuiRecordedItem* turned = wheelItem();
    ASSERT_NE(turned, nullptr);
    EXPECT_FLOAT_EQ(turned->color.a, 1.0f);
    const Vector2 centre = ScreenToGuiPoint(Centre(), 640.0f);
    // The image's top-left corner has turned to the top-right.
    EXPECT_NEAR(turned->corners[0].x, centre.x + 100.0f, 1e-2f);
    EXPECT_NEAR(turned->corners[0].y, centre.y - 100.0f, 1e-2f);
}

TEST_F(TouchWheelTest, NodePositionOneOnePutsHalfTheWheelBeyondTheRightAndTopEdges) {
    Wheel().GetNode().SetPosition(Vector3(1, 1, 0));
    Frame();
    EXPECT_FLOAT_EQ(Wheel().AlignLeft, 960.0f - 100.0f);
    EXPECT_FLOAT_EQ(Wheel().AlignTop, -100.0f);
    EXPECT_EQ(Wheel().rectWheel, Rect(860, -100, 200, 200));
}

}  // namespace
}  // namespace vtr::test
