/*
 * Loads race scenes from JSON fixtures into a headless engine and lets a test change the JSON
 * first. Load reads the file, passes it to the test's edit function, then hands the text to the
 * engine and returns the scene's race manager. The lookup helpers return references into the same
 * JSON tree, so assigning through them edits the scene that gets loaded. Failed lookups and loads
 * throw, which ends the test with a message.
 */
#include "tests/race/race_scene_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input_module.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"
#include "race/race_manager.h"

namespace vtr::test {

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/fixtures/race";

// The full path serves only the error message, so a missing child is reported with its parents.
json& Named(json& list, std::string_view name, std::string_view path) {
    for (json& object : list) {
        if (object["name"] == name) return object;
    }
    throw std::runtime_error("fixture has no object " + std::string(path));
}

}  // namespace

json ReadFixtureScene(std::string_view file) {
    std::ifstream in(kFixtures / "scenes" / file);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Walks down one name per slash. For "A/B" it finds A among the objects, then B among A's
// children; there next is npos, and substr cuts the oversized length at the end of the path.
json& ObjectAt(json& scene, std::string_view path) {
    json* object = &Named(scene["objects"], path.substr(0, path.find('/')), path);
    for (size_t slash = path.find('/'); slash != std::string_view::npos;) {
        const size_t next = path.find('/', slash + 1);
        object = &Named((*object)["children"], path.substr(slash + 1, next - slash - 1), path);
        slash = next;
    }
    return *object;
}

json& ComponentOf(json& object, std::string_view type) {
    for (json& component : object["components"]) {
        if (component["type"] == type) return component;
    }
    throw std::runtime_error("fixture object has no component " + std::string(type));
}

void RemoveComponent(json& object, std::string_view type) {
    json& list = object["components"];
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)["type"] == type) {
            // Erasing invalidates the iterator, so the function returns at once and removes only
            // the first match. No match leaves the object unchanged.
            list.erase(it);
            return;
        }
    }
}

json& ManagerFields(json& scene) {
    return ComponentOf(ObjectAt(scene, "_RaceManager"), "Race_Manager")["fields"];
}

void RaceSceneTest::TearDown() {
    // The engine goes first; the settings after it are static and would otherwise carry over into
    // the next test.
    engine_.reset();
    Application::SetPhone(false);
    Physics::IgnoreLayerCollision(kAiLayer, kIgnoreLayer, false);
    Physics::IgnoreLayerCollision(kIgnoreLayer, kIgnoreLayer, false);
}

void RaceSceneTest::CreateEngine(const char* project) {
    engine_.reset();
    EngineConfig config;
    config.headless = true;
    config.resourcesDir = kFixtures;
    config.projectSettingsFile = kFixtures / project;
    config.seed = 7;
    engine_ = std::make_unique<Engine>(config);
    // The input map of the fixture project: the race audio reads its "Mute" button.
    engine_->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
    engine_->AddModule(std::make_unique<PhysicsModule>());
}

Race_Manager& RaceSceneTest::Load(std::string_view sceneFile, const std::function<void(json&)>& edit,
                                  const char* project) {
    // An existing engine is kept, and the project argument then has no effect.
    if (!engine_) CreateEngine(project);
    json scene = ReadFixtureScene(sceneFile);
    if (edit) edit(scene);
    if (!engine_->LoadSceneFromText(scene.dump(), sceneFile)) {
        const std::vector<LogEntry>& entries = log_.Entries();
        throw std::runtime_error("the fixture scene did not load: " +
                                 (entries.empty() ? std::string() : entries.back().text));
    }
    Race_Manager* manager = FindObjectOfType<Race_Manager>();
    if (manager == nullptr) throw std::runtime_error("the fixture scene has no Race_Manager");
    return *manager;
}

}  // namespace vtr::test
