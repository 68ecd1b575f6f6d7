#pragma once
// The player controllers' harness: the fixture race of tests/fixtures/control (a straight with a
// bend of four waypoints, start and finish triggers, the kit touch manager with every driving
// item) on a headless engine with physics, scripted input and the recording GUI, one physics step
// per frame. The race manager spawns the player's car: the fixture car of tests/fixtures/vehicle
// with a registration, a "_DistancePoint" and the controller under test. The input map is the
// shipped one (resources/project.json), so the tests press the default keys and pad buttons.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_state.h"
#include "platform/input/key_code.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "tests/race/race_test_support.h"

namespace vtr {
class Race_Manager;
class Racer_Register;
class Rigidbody;
class VtrCar_Engine;
class VtrCar_Setup;
}  // namespace vtr

namespace vtr::test {

using nlohmann::json;

// Layer of the shipped project that recovered cars pass through others on.
inline constexpr int kIgnoreLayer = 9;

// The object at PATH ("Track/Waypoints/2") of a scene description; throws when there is none.
json& SceneObject(json& scene, std::string_view path);

class PlayerScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;  // s; one physics step per frame

    void SetUp() override;
    void TearDown() override;

    // Loads the fixture race after EDITSCENE changed it, with the player's car carrying the
    // component CONTROLLER with FIELDS (the car's description edited by EDITCAR), and runs the first
    // frame: every start step, the car spawned at the origin facing +z.
    void Load(std::string_view controller, json fields = json::object(),
              const std::function<void(json&)>& editScene = {},
              const std::function<void(json&)>& editCar = {});
    // Loads the fixture race without its race manager (free driving) after EDITSCENE changed it
    // and places the fixture car with CONTROLLER and FIELDS, without a registration, at the origin
    // facing +z; runs the first frame.
    void LoadFreeDrive(std::string_view controller, json fields = json::object(),
                       const std::function<void(json&)>& editScene = {});
    void Frames(int count) { engine_->RunFrames(count); }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // The race has started and the car has passed the start trigger.
    void StartRace();
    // The car has finished, or has been knocked out.
    void MarkFinished(bool knockedOut = false);

    Race_Manager& Manager() const;
    Object& Car() const;
    Racer_Register& Register() const;
    VtrCar_Engine& CarEngine() const;
    VtrCar_Setup& Setup() const;
    Rigidbody& Body() const;
    template <class T>
    T& Controller() const {
        T* controller = Car().GetComponent<T>();
        if (controller == nullptr) throw std::runtime_error("the player's car has no such controller");
        return *controller;
    }

    // Puts the car at rest at POSITION looking along +z turned by YAW degrees.
    void PlaceCar(const Vector3& position, float yaw);

    // The test side of the input module.
    static InputState& In() { return InputState::Current(); }
    static void Key(KeyCode key, bool down) { In().KeyEvent(key, down); }
    // A finger (the test's own number) touching down on the touch item NAME of the kit manager, and
    // lifting again.
    static void TouchItem(int finger, std::string_view name);
    static void LiftFinger(int finger, std::string_view name);

    // The warnings and errors logged so far, one a line, for failure messages.
    std::string LoggedProblems() const;

    TempSettings settings_;
    Log::Capture log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace vtr::test
