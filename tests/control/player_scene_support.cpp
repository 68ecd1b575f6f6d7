/*
 * Builds the race that the player tests drive in by assembling JSON in memory instead of loading
 * finished scenes. A scene and a car description are read from disk, edited by the test's
 * callbacks and handed to the engine, and frames are then run so that objects spawn and start.
 * Car, race and component accessors look their object up afresh on every call, so they hold no
 * pointers across a reload but need a load to have succeeded first. Input helpers turn item names
 * into screen positions.
 */
#include "tests/control/player_scene_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/node.h"
#include "platform/core/screen.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_skin.h"
#include "platform/gui/screen_texture.h"
#include "platform/input/input_module.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "race/race_manager.h"
#include "race/race_prefab_store.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "tests/headless_engine_config.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr::test {

namespace {

const std::filesystem::path kSource = VANTOR_SOURCE_DIR;
// Built from kSource, so it must stay below it: namespace-scope objects in one source file are
// initialised in order of definition.
const std::filesystem::path kFixtures = kSource / "tests/fixtures/control";

// A file that cannot be opened gives empty text, which json::parse rejects with an exception, so a
// wrong path ends the test instead of yielding an empty scene.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Returns a reference into LIST, so edits through it change the scene itself. The first match
// wins, an entry without a name counts as "", and PATH serves only the error text.
json& Named(json& list, std::string_view name, std::string_view path) {
    for (json& object : list) {
        if (object.value("name", "") == name) return object;
    }
    throw std::runtime_error("the fixture has no object " + std::string(path));
}

// The fixture car of the vehicle tests as a player's car with CONTROLLER.
json PlayerCar(std::string_view controller, const json& fields) {
    // Read again on each call, so one test's edits to the car never reach the next.
    json car = ReadJson(kSource / "tests/fixtures/vehicle/scenes/templates/car.json");
    car["name"] = "PlayerCar";
    car["tag"] = "Player";
    car["components"].push_back({{"type", "Racer_Register"}});
    car["components"].push_back(
        {{"type", std::string(controller)}, {"fields", fields.is_null() ? json::object() : fields}});
    car["children"].push_back({{"name", "_DistancePoint"}, {"position", {0, 0.5, 1}}});
    car["children"].push_back({{"name", "_CameraTarget"}, {"position", {0, 1.5, -4}}});
    return car;
}

// A missing manager, item or texture each falls through as null to the single throw below.
Vector2 CentreOfItem(std::string_view name) {
    Object* manager = FindObject("_VtrTapcraftManager");
    Node* item = manager != nullptr ? manager->GetNode().Find(name) : nullptr;
    ScreenTexture* texture = item != nullptr ? item->GetObject().GetComponent<ScreenTexture>() : nullptr;
    if (texture == nullptr) throw std::runtime_error("the kit manager has no item " + std::string(name));
    return texture->ScreenRect().center();
}

}  // namespace

// Walks one path segment per pass. For "Track/Waypoints/2" begin is 0, 6 and 16, and the last
// slash is clamped to the length 17, so begin becomes 18 and the loop ends. An empty path still
// makes one pass, so the result is never a null dereference.
json& SceneObject(json& scene, std::string_view path) {
    json* object = nullptr;
    for (size_t begin = 0; begin <= path.size();) {
        const size_t slash = std::min(path.find('/', begin), path.size());
        json& list = object == nullptr ? scene.at("objects") : object->at("children");
        object = &Named(list, path.substr(begin, slash - begin), path);
        begin = slash + 1;
    }
    return *object;
}

void PlayerScene::SetUp() {
    Screen::SetSize(960, 640);
    EngineConfig config = test::HeadlessConfig(kFixtures, kFrame, 5, kSource / "resources/project.json");
    engine_ = std::make_unique<Engine>(config);
    engine_->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
    engine_->AddModule(std::make_unique<PhysicsModule>());
    auto gui = std::make_unique<GuiModule>(GuiBackend::Recording);
    gui->SetDefaultSkin(GuiSkin::BuiltIn());
    engine_->AddModule(std::move(gui));
    Time::SetStepLength(kFrame);
}

// The engine goes first. The layer collision switches are static state that outlives it, so they
// are turned back here lest a reset in one test affect the next.
void PlayerScene::TearDown() {
    engine_.reset();
    Physics::IgnoreLayerCollision(8, kIgnoreLayer, false);
    Physics::IgnoreLayerCollision(kIgnoreLayer, kIgnoreLayer, false);
    Screen::SetSize(960, 640);
}

// A failed ASSERT leaves only this function; the calling test carries on, and its accessors may
// then throw.
void PlayerScene::Load(std::string_view controller, json fields, const std::function<void(json&)>& editScene,
                       const std::function<void(json&)>& editCar) {
    json scene = ReadJson(kFixtures / "scenes/player_race.json");
    if (editScene) editScene(scene);
    ASSERT_TRUE(engine_->LoadSceneFromText(scene.dump(), "scenes/player_race.json"))
        << "the edited fixture race did not load:\n"
        << LoggedProblems();
    json description = PlayerCar(controller, fields);
    if (editCar) editCar(description);
    auto car = std::make_shared<Template>("templates/player_car", "scenes/templates/player_car.json",
                                          std::move(description));
    // The prefabs must be in place before the first frame below, in which the manager spawns the
    // car. All three slots of both lists hold the same car, so the choice of slot does not matter.
    Race_Manager& manager = Manager();
    manager.HumanRacerPrefab = car;
    auto* store = manager.GetComponent<Race_PrefabStore>();
    ASSERT_NE(store, nullptr);
    store->HumanRacerPrefab = {car, car, car};
    store->HumanMobileRacerPrefab = {car, car, car};
    Frames(1);
    ASSERT_NE(FindObject("PlayerCar"), nullptr) << "the race manager spawned no player car:\n"
                                                << LoggedProblems();
}

void PlayerScene::LoadFreeDrive(std::string_view controller, json fields,
                                const std::function<void(json&)>& editScene) {
    json scene = ReadJson(kFixtures / "scenes/player_race.json");
    json& objects = scene["objects"];
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const json& object) { return object["name"] == "_RaceManager"; }),
                  objects.end());
    // Runs after the race manager was removed, so an edit that asks SceneObject for "_RaceManager"
    // throws here.
    if (editScene) editScene(scene);
    ASSERT_TRUE(engine_->LoadSceneFromText(scene.dump(), "scenes/player_race.json"))
        << "the edited fixture scene did not load:\n"
        << LoggedProblems();
    json description = PlayerCar(controller, fields);
    json& components = description["components"];
    // Without this component Register(), StartRace() and MarkFinished() cannot be used after a
    // free-drive load.
    components.erase(std::remove_if(components.begin(), components.end(),
                                    [](const json& c) { return c["type"] == "Racer_Register"; }),
                     components.end());
    const Template car("templates/free_car", "scenes/templates/free_car.json", std::move(description));
    Instantiate(car, Vector3::zero, Quaternion::Identity());
    Frames(1);
}

std::string PlayerScene::LoggedProblems() const {
    std::string lines;
    for (const LogEntry& entry : log_.Entries()) {
        if (entry.level != LogLevel::Info) lines += entry.text + "\n";
    }
    return lines;
}

void PlayerScene::StartRace() {
    Manager().IsRaceStarted = true;
    Register().IsRacerStarted = true;
}

void PlayerScene::MarkFinished(bool knockedOut) {
    // The registration takes both flags from its record every frame.
    Racer_Detail& record = *Register().RacerDetail;
    // The record is set so that the next frame's copy keeps the flags, and the registration so
    // that they already hold before that frame. A knocked-out car counts as finished too.
    record.RacerFinished = true;
    record.RacerDestroyed = knockedOut;
    Register().IsRacerFinished = true;
    Register().IsRacerDestroyed = knockedOut;
}

Race_Manager& PlayerScene::Manager() const {
    Race_Manager* manager = FindObjectOfType<Race_Manager>();
    if (manager == nullptr) throw std::runtime_error("the fixture race did not load");
    return *manager;
}

Object& PlayerScene::Car() const {
    Object* car = FindObject("PlayerCar");
    if (car == nullptr) throw std::runtime_error("no player car");
    return *car;
}

Racer_Register& PlayerScene::Register() const {
    return *Car().GetComponent<Racer_Register>();
}

VtrCar_Engine& PlayerScene::CarEngine() const {
    return *Car().GetComponent<VtrCar_Engine>();
}

VtrCar_Setup& PlayerScene::Setup() const {
    return *Car().GetComponent<VtrCar_Setup>();
}

Rigidbody& PlayerScene::Body() const {
    return *Car().GetComponent<Rigidbody>();
}

// Clears both velocities, so a test that wants a moving car must set them after this call.
void PlayerScene::PlaceCar(const Vector3& position, float yaw) {
    Car().GetNode().SetPositionAndRotation(position, Quaternion::Euler(0.0f, yaw, 0.0f));
    Body().SetVelocity(Vector3::zero);
    Body().SetAngularVelocity(Vector3::zero);
}

void PlayerScene::TouchItem(int finger, std::string_view name) {
    In().FingerDown(finger, CentreOfItem(name));
}

// Pass the finger number given to TouchItem, since the number is what ties the two events
// together.
void PlayerScene::LiftFinger(int finger, std::string_view name) {
    In().FingerUp(finger, CentreOfItem(name));
}

}  // namespace vtr::test
