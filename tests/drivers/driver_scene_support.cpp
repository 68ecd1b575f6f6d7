/*
 * Gives driver tests a private resource folder, a headless engine with physics and helpers to
 * edit, load and observe the oval. SetUp fills the folder and creates the engine; tests then
 * change JSON in the folder or in memory, and LoadOval loads the scene, runs one frame and stores
 * the waypoint line. DistanceFromLine relies on that stored line, so it needs LoadOval first.
 * TearDown drops the engine before deleting the folder it was configured with.
 */
#include "tests/drivers/driver_scene_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "control/vtr_car_c2_ai.h"
#include "drivers/vtr_racer_pro_ai.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "race/racer_register.h"
#include "tests/headless_engine_config.h"
#include "track/container_order.h"
#include "vehicle/car_engine.h"

namespace vtr::test {
namespace {

const std::filesystem::path kSource = VANTOR_SOURCE_DIR;
// Must stay below kSource: namespace-scope objects in one source file are initialised in the order
// they are defined.
const std::filesystem::path kFixtures = kSource / "tests/fixtures/drivers";

std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-drivers-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so it needs this writable
    // string. It also creates the folder, so tests running in parallel do not share one.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Projects p onto the segment in the ground plane and clamps to its ends. For a (0, 0), b (10, 0)
// and p (13, 4), t is 1.3, clamped to 1, and the distance is sqrt(9 + 16) = 5. A segment of zero
// length keeps t at 0 and measures to a.
float DistanceToSegment2D(const Vector3& p, const Vector3& a, const Vector3& b) {
    const float abx = b.x - a.x;
    const float abz = b.z - a.z;
    const float lengthSquared = abx * abx + abz * abz;
    float t = lengthSquared > 0.0f ? ((p.x - a.x) * abx + (p.z - a.z) * abz) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = p.x - (a.x + abx * t);
    const float dz = p.z - (a.z + abz * t);
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

Vector3 AiCar::Position() const {
    return root->GetNode().Position();
}

float AiCar::SpeedKmh() const {
    // Converts m/s to km/h, so 10 m/s gives 36. Vertical motion counts too.
    return body->Velocity().Magnitude() * 3.6f;
}

// The pointers are borrowed from the object and must not be used after it is destroyed.
AiCar PartsOf(Object& root) {
    AiCar car;
    car.root = &root;
    car.body = root.GetComponent<Rigidbody>();
    car.driver = root.GetComponent<Vtr_Racer_Pro_AI>();
    car.controller = root.GetComponent<VtrCar_C2_AI>();
    car.engine = root.GetComponent<VtrCar_Engine>();
    car.registration = root.GetComponent<Racer_Register>();
    return car;
}

void DriverScene::SetUp() {
    resources = MakeTempDir();
    std::filesystem::copy(kFixtures, resources, std::filesystem::copy_options::recursive);
    for (const char* level : {"ai_setup_novice.json", "ai_setup_intermediate.json", "ai_setup_pro.json"}) {
        // copy_file throws when the target exists, so the fixture folder must not hold files with
        // these names.
        std::filesystem::copy_file(kSource / "resources" / level, resources / level);
    }
    EngineConfig config = test::HeadlessConfig(resources, kStep, 5);
    engine = std::make_unique<Engine>(config);
    engine->AddModule(std::make_unique<PhysicsModule>());
    Time::SetStepLength(kStep);
}

void DriverScene::TearDown() {
    engine.reset();
    std::error_code ignored;
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    std::filesystem::remove_all(resources, ignored);
}

nlohmann::json DriverScene::ReadFixture(const std::string& name) const {
    // Reads the temporary copy, so earlier edits by the same test are included.
    return nlohmann::json::parse(ReadText(resources / name));
}

void DriverScene::WriteResource(const std::string& name, const nlohmann::json& value) const {
    WriteResourceText(name, value.dump(1));
}

void DriverScene::WriteResourceText(const std::string& name, const std::string& text) const {
    std::ofstream out(resources / name, std::ios::binary);
    out << text;
}

// Reads, changes and writes back, so several calls add up.
void DriverScene::EditCar(const std::function<void(nlohmann::json&)>& edit) const {
    nlohmann::json car = ReadFixture("scenes/templates/ai_car.json");
    edit(car);
    WriteResource("scenes/templates/ai_car.json", car);
}

void DriverScene::LoadOval(const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json scene = ReadFixture("scenes/oval.json");
    // Only the parsed copy is changed; a second LoadOval starts again from the file.
    if (edit) edit(scene);
    // A failed ASSERT returns from this function only; the calling test carries on unless it
    // checks for the failure.
    ASSERT_TRUE(engine->LoadSceneFromText(scene.dump(), "scenes/oval.json"));
    // The race manager spawns the cars in its start step, which runs with the first frame.
    Steps(1);
    // Without this, a second load would append its waypoints to the old line.
    line.clear();
    for (const Node* node : ContainerOrder(FindObject("Track/Waypoints"))) line.push_back(node->Position());
}

std::vector<AiCar> DriverScene::Cars() const {
    std::vector<AiCar> cars;
    for (Vtr_Racer_Pro_AI* driver : FindObjectsOfType<Vtr_Racer_Pro_AI>())
        cars.push_back(PartsOf(driver->GetObject()));
    return cars;
}

// DONE is first checked after a frame has run, and EVERYFRAME runs before it, so it also sees the
// frame that ends the wait.
bool DriverScene::RunUntil(const std::function<bool()>& done, float maxSeconds,
                           const std::function<void()>& everyFrame) {
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the division
    // lands just below a whole number.
    const int frames = static_cast<int>(maxSeconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i) {
        engine->RunFrame();
        if (everyFrame) everyFrame();
        if (done()) return true;
    }
    return false;
}

float DriverScene::DistanceFromLine(const Vector3& position) const {
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < line.size(); ++i) {
        // The modulo joins the last waypoint to the first. With no line loaded the result stays
        // infinity.
        best = std::min(best, DistanceToSegment2D(position, line[i], line[(i + 1) % line.size()]));
    }
    return best;
}

nlohmann::json& ComponentFields(nlohmann::json& object, const std::string& type) {
    for (nlohmann::json& component : object["components"]) {
        if (component["type"] == type) {
            if (!component.contains("fields")) component["fields"] = nlohmann::json::object();
            return component["fields"];
        }
    }
    // Appending can move the array's elements, so references obtained earlier to this object's
    // other components may no longer be valid.
    object["components"].push_back({{"type", type}, {"fields", nlohmann::json::object()}});
    return object["components"].back()["fields"];
}

// Walks one level per name: for "Track/Waypoints" it finds Track among the scene's objects, then
// Waypoints among Track's children. Of several siblings with one name, the first wins.
nlohmann::json& SceneObject(nlohmann::json& scene, const std::string& path) {
    nlohmann::json* list = &scene["objects"];
    nlohmann::json* found = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        // At the last name find returns npos, which min turns into the path's length; that value
        // ends the loop below.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        // Without this reset, a missing child would return its parent instead of throwing.
        found = nullptr;
        for (nlohmann::json& object : *list) {
            if (object.value("name", "") == name) {
                found = &object;
                break;
            }
        }
        if (found == nullptr) throw std::runtime_error("the fixture scene has no object " + path);
        if (end == path.size()) break;
        // An object without children gets a null entry here, which iterates as empty, so the next
        // name throws.
        list = &(*found)["children"];
        start = end + 1;
    }
    return *found;
}

}  // namespace vtr::test
