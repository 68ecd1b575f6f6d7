#pragma once
// A GUI module with the recording backend and scripted input, driven frame by frame without an
// engine: each Frame runs one GUI pass in which every drawer is a stand-in for one component.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "platform/gui/gui.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_recorder.h"
#include "platform/gui/gui_skin.h"

namespace vtr::test {

class GuiTest : public ::testing::Test {
protected:
    // The built-in skin, whatever the resources hold, so that looks are the code's own.
    GuiTest() : gui(GuiBackend::Recording), input(gui.UseScriptedInput()) {
        gui.SetDefaultSkin(GuiSkin::BuiltIn());
    }

    // One GUI pass with one drawer.
    void Frame(const std::function<void()>& draw) { Frame({draw}); }
    // One GUI pass; each drawer gets the reset a component's OnGui gets.
    void Frame(std::initializer_list<std::function<void()>> drawers) {
        gui.BeginGui();
        int key = 1;
        for (const auto& draw : drawers) {
            gui.BeginDrawer(key++);
            draw();
        }
        gui.EndGui();
    }

    const GuiRecordedItem& Item(const std::string& text) {
        const GuiRecordedItem* item = gui.Recorder().Find(text);
        if (item == nullptr) {
            ADD_FAILURE() << "nothing drawn with text \"" << text << "\"; drawn:\n"
                          << gui.Recorder().Describe();
            static const GuiRecordedItem none;
            return none;
        }
        return *item;
    }

    GuiModule gui;
    ScriptedGuiInput& input;
};

inline void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

}  // namespace vtr::test
