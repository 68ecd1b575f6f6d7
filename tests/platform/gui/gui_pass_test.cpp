// The GUI pass inside the engine's frame: every component's OnGui starts from the default drawing
// state, whatever the component before it left behind.

#include <gtest/gtest.h>

#include "tests/platform/gui/gui_scene_support.h"
#include "tests/platform/gui/gui_test_support.h"

namespace vtr::test {
namespace {

class GuiPassTest : public GuiSceneTest {};

TEST_F(GuiPassTest, EachComponentsGuiStartsFromTheDefaultState) {
    CreateObject("fade").AddComponent<TintingDrawer>();
    CreateObject("hud").AddComponent<LabelDrawer>();
    engine->RunFrame();
    const GuiRecordedItem* over = Recorder().Find("Over");
    ASSERT_NE(over, nullptr) << Recorder().Describe();
    EXPECT_EQ(over->depth, 0);
    EXPECT_EQ(over->color.a, 1.0f);
    ExpectRect(over->rect, Rect(0, 0, 960, 640));
    // The fade's own depth still puts it on top.
    EXPECT_GT(Recorder().DrawIndex("Fade"), Recorder().DrawIndex("Over"));
}

}  // namespace
}  // namespace vtr::test
