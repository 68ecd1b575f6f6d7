/*
 * Puts one finger on the throttle button of the template scene and prints the button's set-up
 * before, then the touch bank and the pressed state after, one frame.
 */
#include <gtest/gtest.h>
#include <iostream>
#include "tests/touch/touch_scene_support.h"
#include "platform/input/input.h"
#include "touch/tapcraft_pro_touch_items.h"
namespace vtr::test {
TEST_F(TouchSceneTest, Dbg) {
    Load("template_controls.json");
    auto& t = Get<TapcraftPro::TouchButton>("_TapcraftProManager/Throttle");
    auto& m = Get<TapcraftPro::TapcraftManager>("_TapcraftProManager");
    Vector2 c = CentreOf("_TapcraftProManager/Throttle");
    std::cout << "centre " << c.x << "," << c.y << " pos " << t.GetNode().Position().x << " mgr " << (t.tapcraftManager.Get()!=nullptr) << " tex " << (t.ButtonTexture.Get()!=nullptr) << "\n";
    // Finger 1 is reported with ID 0, so "bank0 id 0" means the first entry follows it.
    Down(1, c);
    Frame();
    std::cout << "touches " << Input::TouchCount() << " bank0 id " << m.TouchBank[0].ID << " phase " << (int)m.TouchBank[0].Phase << " pos " << m.TouchBank[0].Position.x << "\n";
    std::cout << "pressed " << t.IsPressed() << "\n";
}
}
