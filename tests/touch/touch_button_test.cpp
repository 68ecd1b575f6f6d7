// Touch buttons of the template manager's family on scripted fingers: pressing while a finger
// touches down or rests on a button, letting go when it lifts, quick taps, fingers kept apart,
// one-shot buttons and the toggle button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/screen_texture.h"
#include "platform/render/texture.h"
#include "tests/touch/touch_scene_support.h"
#include "touch/tapcraft_pro_touch_items.h"

namespace vtr::test {
namespace {

using TapcraftPro::TouchButton;
using TapcraftPro::TouchToggleButton;
using State = TouchItemBase::ButtonTouchState;

const std::string kThrottle = "_TapcraftProManager/Throttle";
const std::string kBrake = "_TapcraftProManager/Brake";
const std::string kCamera = "_TapcraftProManager/Camera";
const std::string kReset = "_TapcraftProManager/Reset";
const std::string kMirror = "_TapcraftProManager/Mirror";

class TouchButtonTest : public TouchSceneTest {
protected:
    void SetUp() override {
        TouchSceneTest::SetUp();
        Load("template_controls.json");  // throttle and brake shown, tilt steering
    }
    static float AlphaOf(const std::string& path) { return Get<ScreenTexture>(path).Color().a; }
};

TEST_F(TouchButtonTest, PressedWhileAFingerIsOnItAndReleasedWhenItLifts) {
    TouchButton& throttle = Get<TouchButton>(kThrottle);
    const Vector2 centre = CentreOf(kThrottle);
    EXPECT_FALSE(throttle.IsPressed());
    EXPECT_FLOAT_EQ(AlphaOf(kThrottle), 0.25f);  // dimmed from the start

    Down(1, centre);
    Frame();
    EXPECT_TRUE(throttle.IsPressed());  // the touch-down frame already counts
    EXPECT_EQ(throttle.ButtonState, State::Pressed);
    EXPECT_FLOAT_EQ(AlphaOf(kThrottle), 1.0f);
    Frame(10);
    EXPECT_TRUE(throttle.IsPressed());

    Up(1, centre);
    Frame();
    EXPECT_FALSE(throttle.IsPressed());
    EXPECT_EQ(throttle.ButtonState, State::Released);
    EXPECT_EQ(throttle.TouchData, nullptr);
    EXPECT_FLOAT_EQ(AlphaOf(kThrottle), 0.25f);
}

TEST_F(TouchButtonTest, AQuickTapWithinOneFrameStillRegisters) {
    TouchButton& throttle = Get<TouchButton>(kThrottle);
    const Vector2 centre = CentreOf(kThrottle);
    Down(1, centre);
    Up(1, centre);  // down and up between the same two frames
    Frame();
    EXPECT_TRUE(throttle.IsPressed());
    Frame();
    EXPECT_FALSE(throttle.IsPressed());
}

TEST_F(TouchButtonTest, AFingerMovingOverAButtonPressesItOnlyOnceItRests) {
    TouchButton& throttle = Get<TouchButton>(kThrottle);
    const Vector2 centre = CentreOf(kThrottle);
    Down(1, centre - Vector2(120, 0));  // beside the button
    Frame();
    for (int step = 0; step < 5; ++step) {
        Move(1, centre + Vector2(static_cast<float>(step * 3), 0));
        Frame();
        EXPECT_FALSE(throttle.IsPressed()) << "step " << step;
    }
    Frame();  // no movement: the finger rests
    EXPECT_TRUE(throttle.IsPressed());
}

TEST_F(TouchButtonTest, AFingerSlidingOffKeepsTheButtonPressedUntilItLifts) {
    TouchButton& throttle = Get<TouchButton>(kThrottle);
    const Vector2 centre = CentreOf(kThrottle);
    Down(1, centre);
    Frame();
    Move(1, Vector2(400, 450));  // off every button
    Frame();
    EXPECT_TRUE(throttle.IsPressed());
    Frame(3);  // resting off the button
    EXPECT_TRUE(throttle.IsPressed());
    Up(1, Vector2(400, 450));
    Frame();
    EXPECT_FALSE(throttle.IsPressed());
}

TEST_F(TouchButtonTest, TwoFingersOnTwoButtonsStayApart) {
    TouchButton& throttle = Get<TouchButton>(kThrottle);
    TouchButton& brake = Get<TouchButton>(kBrake);
    Down(1, CentreOf(kThrottle));
    Down(2, CentreOf(kBrake));
    Frame(2);
    EXPECT_TRUE(throttle.IsPressed());
    EXPECT_TRUE(brake.IsPressed());
    ASSERT_NE(throttle.TouchData, nullptr);
    ASSERT_NE(brake.TouchData, nullptr);
    EXPECT_NE(throttle.TouchData, brake.TouchData);

    Up(1, CentreOf(kThrottle));
    Frame();
    EXPECT_FALSE(throttle.IsPressed());
    EXPECT_TRUE(brake.IsPressed());
    Frame(5);  // the throttle's freed entry never reaches the brake
    EXPECT_FALSE(throttle.IsPressed());
    EXPECT_TRUE(brake.IsPressed());
}

TEST_F(TouchButtonTest, AFreedBankEntryDoesNotReleaseAButtonInTheBottomLeftCorner) {
    // The camera button covers (0, 0) .. (60, 60); a free entry lies at (0, 0).
    TouchButton& camera = Get<TouchButton>(kCamera);
    Down(1, CentreOf(kThrottle));  // first bank entry
    Down(2, CentreOf(kCamera));    // second bank entry
    Frame(2);
    ASSERT_TRUE(camera.IsPressed());
    Up(1, CentreOf(kThrottle));
    Frame(4);  // the first entry is free again, at (0, 0), ahead of the camera's entry
    EXPECT_TRUE(camera.IsPressed());
    Up(2, CentreOf(kCamera));
    Frame();
    EXPECT_FALSE(camera.IsPressed());
}

TEST_F(TouchButtonTest, AOneShotButtonReportsOneFramePerTouch) {
    TouchButton& reset = Get<TouchButton>(kReset);
    const Vector2 centre = CentreOf(kReset);
    std::vector<bool> pressed;
    Down(1, centre);
    for (int i = 0; i < 4; ++i) {
        Frame();
        pressed.push_back(reset.IsPressed());
    }
    EXPECT_EQ(pressed, (std::vector<bool>{true, false, false, false}));
    Up(1, centre);
    Frame(2);
    Down(1, centre);
    Frame();
    EXPECT_TRUE(reset.IsPressed());  // a new touch fires again
}

TEST_F(TouchButtonTest, ANegativeAlphaValueIsRaisedToZero) {
    TouchButton& throttle = Get<TouchButton>(kThrottle);
    throttle.AlphaValue = -1.0f;
    Frame();
    EXPECT_FLOAT_EQ(throttle.AlphaValue, 0.0f);
}

TEST_F(TouchButtonTest, AToggleFlipsOncePerTouchAndShowsItsImages) {
    TouchToggleButton& mirror = Get<TouchToggleButton>(kMirror);
    ScreenTexture& texture = Get<ScreenTexture>(kMirror);
    EXPECT_TRUE(mirror.OneShot);
    mirror.ReleasedTexture = Texture::Create("released", 2, 2, std::vector<uint8_t>(16, 255));
    mirror.ToggledTexture = Texture::Create("toggled", 2, 2, std::vector<uint8_t>(16, 255));
    const Vector2 centre = CentreOf(kMirror);

    Down(1, centre);
    Frame();
    EXPECT_TRUE(mirror.IsToggled());
    EXPECT_TRUE(mirror.IsPressed());
    EXPECT_EQ(texture.GetTexture(), mirror.ToggledTexture);
    Frame(5);  // the finger stays: no second flip
    EXPECT_TRUE(mirror.IsToggled());
    EXPECT_FALSE(mirror.IsPressed());

    Up(1, centre);
    Frame(2);
    Down(1, centre);
    Frame();
    EXPECT_FALSE(mirror.IsToggled());
    EXPECT_EQ(texture.GetTexture(), mirror.ReleasedTexture);

    // Without images the one shown stays.
    mirror.ReleasedTexture.reset();
    mirror.ToggledTexture.reset();
    Up(1, centre);
    Frame(2);
    Down(1, centre);
    Frame();
    EXPECT_TRUE(mirror.IsToggled());
    EXPECT_EQ(texture.GetTexture()->Name(), "released");
}

}  // namespace
}  // namespace vtr::test
