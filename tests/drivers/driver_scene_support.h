#pragma once
// The drivers' scene harness: a headless engine stepping physics once per frame (0.02 s) on the
// fixture oval (tests/fixtures/drivers): a flat ground, a closed waypoint line of two 190 m
// straights along world x joined by bends of 50 m radius (speed zones in and before them), start and finish
// triggers, and computer cars spawned by the race manager from the fixture car template (VtrCar_C2_AI with
// Vtr_Racer_Pro_AI). The fixture and the shipped driver configuration files are copied into a
// temporary resource folder, where a test may change them before the scene loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/vector3.h"

namespace vtr {
class Object;
class Rigidbody;
class Vtr_Racer_Pro_AI;
class VtrCar_C2_AI;
class VtrCar_Engine;
class Racer_Register;
}  // namespace vtr

namespace vtr::test {

// The parts of one computer car.
struct AiCar {
    Object* root = nullptr;
    Rigidbody* body = nullptr;
    Vtr_Racer_Pro_AI* driver = nullptr;
    VtrCar_C2_AI* controller = nullptr;
    VtrCar_Engine* engine = nullptr;
    Racer_Register* registration = nullptr;

    Vector3 Position() const;
    float SpeedKmh() const;
};

AiCar PartsOf(Object& root);

class DriverScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    // The road is 12 m wide; the waypoints give the drivers 5 m either side, a metre inside its edges.
    static constexpr float kRoadHalfWidth = 6.0f;  // m either side of the waypoint line

    void SetUp() override;
    void TearDown() override;

    // The fixture file NAME (below tests/fixtures/drivers, e.g. "scenes/templates/ai_car.json") as
    // JSON, and writing it back into the temporary resources.
    nlohmann::json ReadFixture(const std::string& name) const;
    void WriteResource(const std::string& name, const nlohmann::json& value) const;
    void WriteResourceText(const std::string& name, const std::string& text) const;
    // Changes the car template; only before the first scene load, since an engine keeps every
    // template it loaded.
    void EditCar(const std::function<void(nlohmann::json& car)>& edit) const;
    // Loads the oval after EDIT changed its description.
    void LoadOval(const std::function<void(nlohmann::json& scene)>& edit = {});

    // The computer cars in scene order.
    std::vector<AiCar> Cars() const;
    void Steps(int count) { engine->RunFrames(count); }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }
    // Runs until DONE holds (checked after every frame) or MAXSECONDS passed; true when it held.
    // EVERYFRAME (when set) runs after each frame too.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds,
                  const std::function<void()>& everyFrame = {});

    // Distance (m, in the ground plane) from POSITION to the closed line through the waypoints.
    float DistanceFromLine(const Vector3& position) const;

    std::unique_ptr<Engine> engine;
    std::filesystem::path resources;
    std::vector<Vector3> line;  // the waypoint positions in container order, filled by LoadOval
};

// The fields of component TYPE in the list COMPONENTS (an object's "components"), created when missing.
nlohmann::json& ComponentFields(nlohmann::json& object, const std::string& type);
// The scene object at the slash-separated PATH of names in the scene description.
nlohmann::json& SceneObject(nlohmann::json& scene, const std::string& path);

}  // namespace vtr::test
