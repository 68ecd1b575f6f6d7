// The kit touch manager and its items: option defaults, items scaled to the screen on creation,
// the item list, the bank read every frame, and where the kit items differ from the template
// manager's.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/screen.h"
#include "platform/gui/gui_coordinates.h"
#include "platform/gui/screen_texture.h"
#include "tests/touch/touch_scene_support.h"
#include "touch/tapcraft_pro_manager.h"
#include "touch/vtr_tapcraft_manager.h"
#include "touch/vtr_tapcraft_touch_items.h"

namespace vtr::test {
namespace {

const std::string kManager = "_VtrTapcraftManager";

class VtrTapcraftTest : public TouchSceneTest {
protected:
    VtrTapcraft::TapcraftManager& Manager() { return Get<VtrTapcraft::TapcraftManager>(kManager); }
};

// Both managers are built bare, without engine or scene, so only their member defaults count.
TEST_F(VtrTapcraftTest, StartsWithEveryOptionOffUnlikeTheTemplateManager) {
    const VtrTapcraft::TapcraftManager kit;
    const TapcraftPro::TapcraftManager pro;
    struct Flags {
        bool options, autoThrottle, autoBrake, autoGear, tilt, wheel, buttons, xAxis, invert;
        float sensitivity;
    };
    // Reads through the shared interface, so one lambda serves both manager types.
    auto flags = [](const iVtrTCM& m) {
        return Flags{m.EnableDrivingOptions(), m.EnableAutoThrottle(), m.EnableAutoBrake(),
                     m.EnableAutoGear(),       m.EnableTiltSteer(),    m.EnableTouchWheelSteer(),
                     m.EnableButtonSteer(),    m.UseXAxis(),           m.InvertAxis(),
                     m.SteeringSensitivity()};
    };
    const Flags k = flags(kit);
    EXPECT_FALSE(k.options || k.autoThrottle || k.autoBrake || k.autoGear || k.tilt || k.wheel || k.buttons ||
                 k.xAxis || k.invert);
    EXPECT_EQ(k.sensitivity, 1.0f);
    const Flags p = flags(pro);
    EXPECT_TRUE(p.options && p.autoGear);
    EXPECT_FALSE(p.autoThrottle || p.autoBrake || p.tilt || p.wheel || p.buttons || p.xAxis || p.invert);
    EXPECT_EQ(p.sensitivity, 5.0f);
    EXPECT_EQ(kit.BankSize, 5);
    EXPECT_EQ(pro.ControlTemplate, TapcraftPro::eControlTemplate::ThrottleBrake1Tilt_Steer);
}

TEST_F(VtrTapcraftTest, ScalesItsItemsToTheScreenOnCreation) {
    // The size has to change after SetUp, which sets 960 x 640, and before Load, because the items
    // take their scale when they are created. 1920 / 960 and 1280 / 640 both give 2.
    Screen::SetSize(1920, 1280);  // twice the design size each way: s = 2
    Load("kit_controls.json");
    EXPECT_EQ(Get<ScreenTexture>(kManager + "/Throttle").PixelInset(), Rect(0, 0, 200, 400));
    EXPECT_EQ(Get<ScreenTexture>(kManager + "/Pause").PixelInset(), Rect(4, 8, 192, 192));  // x and y kept
    // Twice the 200 x 200 that the same fixture gives at the design size.
    EXPECT_EQ(Get<VtrTapcraft::TouchWheel>(kManager + "/Wheel").WheelSize, Vector2(400, 400));

    // The touch goes to the centre of the enlarged rect, and a single frame is enough for the
    // press to show.
    Down(1, CentreOf(kManager + "/Throttle"));
    Frame();
    EXPECT_TRUE(Get<VtrTapcraft::TouchButton>(kManager + "/Throttle").IsPressed());
}

TEST_F(VtrTapcraftTest, ListsItsItemsInTheSameOrderAndDrivesThemEveryFrame) {
    Load("kit_controls.json");
    const iVtrTCM::TouchItemList& items = Manager().TouchItems();
    // Each control has a fixed slot, and the slot of a control that the scene lacks stays empty
    // instead of closing up.
    ASSERT_EQ(items.size(), 13u);
    // Get() is compared by address, so the slot must hold the very component found in the scene,
    // not an equal one.
    EXPECT_EQ(items[0].Get(), &Get<VtrTapcraft::TouchWheel>(kManager + "/Wheel"));
    EXPECT_EQ(items[1].Get(), &Get<VtrTapcraft::TouchButton>(kManager + "/Throttle"));
    EXPECT_EQ(items[2].Get(), &Get<VtrTapcraft::TouchButton>(kManager + "/Brake"));
    EXPECT_EQ(items[10].Get(), &Get<VtrTapcraft::TouchButton>(kManager + "/Pause"));
    // The fixture fills slots 0, 1, 2 and 10, which leaves these nine of the 13 empty.
    for (size_t i : {3u, 4u, 5u, 6u, 7u, 8u, 9u, 11u, 12u}) EXPECT_FALSE(items[i]) << i;

    // The items stay where the scene put them.
    EXPECT_EQ(Get<ScreenTexture>(kManager + "/Throttle").GetNode().Position(), Vector3(0.84f, 0.08f, 0));

    auto& brake = Get<VtrTapcraft::TouchButton>(kManager + "/Brake");
    Down(1, CentreOf(kManager + "/Brake"));
    Frame(2);
    EXPECT_TRUE(brake.IsPressed());
    EXPECT_NE(brake.myTouch, nullptr);
    // The bank numbers fingers its own way: the test's finger 1 is the first one down and gets ID
    // 0.
    EXPECT_EQ(Manager().TouchBank[0].ID, 0);
    Up(1, CentreOf(kManager + "/Brake"));
    // One frame after the lift both the press and the link to the touch must be gone, so the
    // button holds on to no finger that has left.
    Frame();
    EXPECT_FALSE(brake.IsPressed());
    EXPECT_EQ(brake.myTouch, nullptr);
}

// The template manager's button raises such a value to zero within a frame. Here -0.5 comes from
// the scene and must outlast the frame run by Load and three more.
TEST_F(VtrTapcraftTest, AKitButtonLeavesANegativeAlphaValueAsItIs) {
    Load("kit_controls.json");
    auto& pause = Get<VtrTapcraft::TouchButton>(kManager + "/Pause");
    Frame(3);
    EXPECT_EQ(pause.AlphaValue, -0.5f);
}

TEST_F(VtrTapcraftTest, TheKitWheelTurnsTowardsTheFinger) {
    Load("kit_controls.json");
    Frame();
    auto& wheel = Get<VtrTapcraft::TouchWheel>(kManager + "/Wheel");
    EXPECT_EQ(wheel.WheelSize, Vector2(200, 200));  // s = 1 at the design size
    // AlignLeft and AlignTop count from the top-left corner, while touches count from the
    // bottom-left. Half of the wheel's size, (100, 100), leads to the centre, and the screen
    // height of 640 flips y: a centre 540 below the top edge lies at 100 for a touch.
    const Vector2 centre =
        GuiToScreenPoint(Vector2(wheel.AlignLeft, wheel.AlignTop) + wheel.WheelSize * 0.5f, 640.0f);
    // Level left of the pivot and 60 pixels out, inside the radius of 100. Zero points straight up
    // and clockwise is positive, so the angle is -90 and its sign -1.
    Down(1, centre + Vector2(-60, 0));
    Frame();
    EXPECT_NEAR(wheel.CurrentAngle(), -90.0f, 1e-3f);
    EXPECT_EQ(wheel.CurrentInt(), -1);
}

}  // namespace
}  // namespace vtr::test
