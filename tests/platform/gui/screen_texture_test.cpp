// Screen textures: placement by screen fractions from the bottom-left plus the pixel inset, hit
// tests in bottom-left pixels, drawing order by z under the components' GUI, and the colour.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/node.h"
#include "platform/core/screen.h"
#include "platform/gui/gui_coordinates.h"
#include "platform/gui/screen_texture.h"
#include "platform/render/texture.h"
#include "tests/platform/gui/gui_scene_support.h"
#include "tests/platform/gui/gui_test_support.h"

namespace vtr::test {
namespace {

class ScreenTextureTest : public GuiSceneTest {
protected:
    ScreenTexture& Make(const char* name, Vector3 position, Rect inset) {
        Object& object = CreateObject(name);
        object.GetNode().SetPosition(position);
        ScreenTexture& item = object.AddComponent<ScreenTexture>();
        item.SetTexture(Texture::Create(name, 2, 2, std::vector<uint8_t>(16, 255)));
        item.SetPixelInset(inset);
        return item;
    }
};

TEST_F(ScreenTextureTest, HitTestUsesBottomLeftPixelsLikeTouches) {
    ASSERT_EQ(Screen::Height(), 640);
    ScreenTexture& brake = Make("brake", {0.5f, 0.25f, 0}, Rect(-10, -10, 20, 20));
    ExpectRect(brake.ScreenRect(), Rect(470, 150, 20, 20));
    EXPECT_TRUE(brake.HitTest({480, 160}));
    EXPECT_TRUE(brake.HitTest({470, 150}));
    EXPECT_FALSE(brake.HitTest({490, 170}));        // the far edges are outside
    EXPECT_FALSE(brake.HitTest({480, 640 - 160}));  // the same point counted from the top
    // The conversion to GUI coordinates is the one the GUI's own input uses.
    EXPECT_TRUE(brake.HitTest(GuiToScreenPoint(ScreenToGuiPoint({480, 160}, 640), 640)));
}

TEST_F(ScreenTextureTest, ScreenTexturesDrawByZUnderTheGuiWithTheirColour) {
    ScreenTexture& top = Make("top", {0, 0, 5}, Rect(0, 0, 100, 50));
    Make("bottom", {0, 0, 1}, Rect(0, 0, 100, 50));
    CreateObject("hud").AddComponent<LabelDrawer>();
    top.SetColor(Color(1, 1, 1, 0.25f));
    engine->RunFrame();
    const std::vector<GuiRecordedItem>& items = Recorder().Items();
    ASSERT_EQ(items.size(), 3u) << Recorder().Describe();
    EXPECT_EQ(items[0].texture, "bottom");
    EXPECT_EQ(items[1].texture, "top");
    EXPECT_EQ(items[2].text, "Over");
    ExpectRect(items[1].rect, Rect(0, 590, 100, 50));  // at the bottom of the screen
    EXPECT_EQ(items[1].color, Color(1, 1, 1, 0.25f));
    EXPECT_EQ(items[1].layer, 0);

    top.GetObject().SetActive(false);
    engine->RunFrame();
    EXPECT_EQ(Recorder().Items().size(), 2u);
}

}  // namespace
}  // namespace vtr::test
