#pragma once
// A headless engine with scripted input (the input module's test side: fingers and the mouse go
// in through InputState) and the recording GUI, running the touch fixture scenes of
// tests/fixtures/touch frame by frame at 60 frames per second.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_recorder.h"
#include "platform/gui/screen_texture.h"
#include "platform/input/input_state.h"
#include "platform/math/vector2.h"

namespace vtr::test {

class TouchSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads tests/fixtures/touch/FIXTURE with the field overrides given
    // ("_TapcraftProManager/TapcraftManager.FlipPositions=true"), and runs one frame without input
    // so that every start step has run.
    void Load(const std::string& fixture, std::initializer_list<std::string> overrides = {});
    void Frame(int count = 1) { engine->RunFrames(count); }

    // The test side of the input module: device fingers by the test's own numbers, positions in
    // bottom-left pixels.
    static void Down(int finger, Vector2 at) { InputState::Current().FingerDown(finger, at); }
    static void Move(int finger, Vector2 to) { InputState::Current().FingerMoved(finger, to); }
    static void Up(int finger, Vector2 at) { InputState::Current().FingerUp(finger, at); }

    // The object at PATH ("_TapcraftProManager/Throttle"), also when it is switched off.
    static Object* ObjectAt(const std::string& path);
    // The component T on the object at PATH; fails the test when there is none.
    template <class T>
    static T& Get(const std::string& path) {
        Object* object = ObjectAt(path);
        T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
        if (component == nullptr) {
            ADD_FAILURE() << "no such component on " << path;
            std::abort();
        }
        return *component;
    }
    // The centre of the screen texture on the object at PATH, bottom-left pixels.
    static Vector2 CentreOf(const std::string& path) {
        return Get<ScreenTexture>(path).ScreenRect().center();
    }

    GuiRecorder& Recorder() { return gui->Recorder(); }

    std::unique_ptr<Engine> engine;
    GuiModule* gui = nullptr;
};

}  // namespace vtr::test
