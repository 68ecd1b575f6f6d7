// Race set-up in fixture scenes: the grid, the companions, and every warning path.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frontend/menu_controller.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "presentation/race_audio.h"
#include "race/race_manager.h"
#include "race/race_manager_static_data_manager.h"
#include "race/race_prefab_store.h"
#include "race/racer_register.h"
#include "race/vtr_messages.h"
#include "tests/race/race_scene_support.h"
#include "tests/race/race_test_doubles.h"

namespace vtr {
namespace {

using test::json;
using test::kAiLayer;
using test::kIgnoreLayer;
using test::ManagerFields;
using test::ObjectAt;
using test::RemoveComponent;
using test::TestRaceCamera;
using test::TestRaceHud;

constexpr std::string_view kLayersMissing =
    "VANTOR WARNING\r\nOne of more required layers (AI,IGNORE or OBSTACLE) not created. Please check "
    "documentation "
    "for required layers!";
constexpr std::string_view kRaceAudioMissing =
    "VANTOR WARNING\r\nRace Audio component not found or disabled! Race Audio will not managed by "
    "RaceManager";

// One race scene in a headless engine: the grid fixture, edited per test, loaded (creation steps)
// and then started on the first frame.
class RaceSetup : public test::RaceSceneTest {
protected:
    // Hides the base Load and fixes the scene to the grid fixture. A test that loads twice must
    // reset engine_ in between, because the base keeps an existing engine along with the project
    // it was made with.
    Race_Manager& Load(const std::function<void(json&)>& edit = {}, const char* project = "project.json") {
        return RaceSceneTest::Load("race_grid.json", edit, project);
    }

    // Both helpers dereference what they find without a check, so they fit only scenes that still
    // have the object and its component. Tests that rename or strip these must not call them.
    static TestRaceCamera& Camera() { return *FindObject("_GameCamera")->GetComponent<TestRaceCamera>(); }
    static TestRaceHud& Hud() { return *FindObject("_RaceManager")->GetComponent<TestRaceHud>(); }

    // The spawned cars by grid position (1-based), found by where they stand.
    static std::vector<Racer_Register*> CarsOnGrid() {
        std::vector<Racer_Register*> cars = FindObjectsOfType<Racer_Register>();
        const std::vector<Vector3> grid = {{0, 0, 0},   {4, 0, -6},  {0, 0, -12},
                                           {4, 0, -18}, {0, 0, -24}, {4, 0, -30}};
        // A slot that no car stands on stays null, so tests can see gaps in the grid. A car at (4,
        // 0, -18) goes to index 3, which is grid position 4.
        std::vector<Racer_Register*> byPosition(grid.size(), nullptr);
        for (Racer_Register* car : cars) {
            const Vector3 at = car->GetNode().Position();
            for (size_t i = 0; i < grid.size(); ++i) {
                // Neighbouring slots are more than 7 units apart, so a car can match one slot at
                // most. A car that stands off the grid is left out of the result, which is why
                // tests also count the Racer_Register objects.
                if (Vector3::Distance(at, grid[i]) < 1e-4f) byPosition[i] = car;
            }
        }
        return byPosition;
    }

    // An empty slot becomes "-", so a whole grid can be compared with one list of strings.
    static std::string TemplateOf(const Racer_Register* car) {
        return car == nullptr ? std::string("-") : car->GetObject().Name();
    }

    // Has one entry for each grid position, front to back, gaps included.
    static std::vector<std::string> GridTemplates() {
        std::vector<std::string> names;
        for (const Racer_Register* car : CarsOnGrid()) names.push_back(TemplateOf(car));
        return names;
    }
};

TEST_F(RaceSetup, SixSlotGridSpawnsPlayerAndFiveComputerCars) {
    Race_Manager& manager = Load();
    // The manager has already drawn a position during the load. The test checks the range of that
    // draw, then overwrites it with 4. This has to happen before Start, which spawns the cars from
    // the value it finds.
    ASSERT_GE(manager.PlayerSpawnPosition, 1);
    ASSERT_LE(manager.PlayerSpawnPosition, 6);
    manager.PlayerSpawnPosition = 4;
    Start();

    const std::vector<Racer_Register*> grid = CarsOnGrid();
    ASSERT_EQ(FindObjectsOfType<Racer_Register>().size(), 6u);
    std::set<std::string> names;
    for (size_t i = 0; i < grid.size(); ++i) {
        ASSERT_NE(grid[i], nullptr) << "grid position " << i + 1;
        const Racer_Detail& record = *grid[i]->RacerDetail;
        EXPECT_NEAR(grid[i]->GetNode().EulerAngles().y, 90.0f, 1e-3f) << "grid position " << i + 1;
        // Grid positions count from 1 and the vector from 0, so the player at position 4 is index
        // 3.
        EXPECT_EQ(record.IsPlayer, i == 3) << "grid position " << i + 1;
        if (!record.IsPlayer) names.insert(record.RacerName);
    }
    EXPECT_EQ(TemplateOf(grid[3]), "PlayerCar");
    // Five different names out of the six of the names file.
    const std::set<std::string> file = {"Rossa", "Kemp", "Vell", "Arun", "Moss", "Tally"};
    // A set drops duplicates, so five entries for five computer cars mean that no name was given
    // twice.
    EXPECT_EQ(names.size(), 5u);
    for (const std::string& name : names) EXPECT_TRUE(file.contains(name)) << name;

    // Every car registered once with its own ID.
    ASSERT_EQ(manager.RegisteredRacers().size(), 6u);
    std::set<std::string> ids;
    for (const auto& racer : manager.RegisteredRacers()) ids.insert(racer->ID);
    EXPECT_EQ(ids.size(), 6u);
    for (const Racer_Register* car : grid) {
        // The registration order need not be the grid order. Each car is therefore looked up
        // through the index it keeps, which must lead back to the same shared record.
        EXPECT_EQ(manager.RegisteredRacers()[car->RaceManagerRacerIndex], car->RacerDetail);
    }

    // The camera has every car's target and follows the player.
    TestRaceCamera& camera = Camera();
    ASSERT_TRUE(camera.hasTargetList);
    ASSERT_EQ(camera.targets.size(), 6u);
    for (const Racer_Register* car : grid) {
        // A car without a "_CameraTarget" child is targeted by its own node. The count of exactly
        // one catches a car that is missing from the list as well as one added twice.
        Node* target = car->GetNode().Find("_CameraTarget");
        if (target == nullptr) target = &car->GetNode();
        EXPECT_EQ(std::count(camera.targets.begin(), camera.targets.end(), Ref<Node>(target)), 1);
    }
    EXPECT_EQ(camera.targetVehicle.Get(), grid[3]->GetNode().Find("_CameraTarget"));
    EXPECT_TRUE(manager.HumanDeployed);

    // The countdown is armed.
    EXPECT_TRUE(manager.IsRaceReady);
    EXPECT_TRUE(manager.isCounting);
    EXPECT_FALSE(manager.IsRaceStarted);
    // The count on the manager, the camera and the HUD must agree. Both doubles start at -1, so a
    // 5 there shows that the manager passed its value on.
    EXPECT_EQ(manager.CurrentCount, 5);
    EXPECT_TRUE(camera.startupAnimation);
    EXPECT_EQ(camera.count, 5);
    EXPECT_TRUE(Hud().showCountdown);
    EXPECT_EQ(Hud().count, 5.0f);

    // Companions and the track.
    EXPECT_EQ(manager.GameUIComponent.Get(), static_cast<IVtrUI*>(&Hud()));
    EXPECT_EQ(manager.GameCamereComponent.Get(), static_cast<IVtrCamera*>(&camera));
    ASSERT_TRUE(manager.GameAudioComponent);
    EXPECT_NE(FindObject("_GameCamera")->GetNode().Find("audiosource_effects"), nullptr);
    EXPECT_NE(FindObject("_GameCamera")->GetNode().Find("audiosource_background"), nullptr);
    EXPECT_FALSE(manager.GameAudioComponent->IsBackgroundMusicStarted);
    EXPECT_TRUE(manager.EnableCheckPointSystem);
    EXPECT_EQ(manager.TimeTotalCheckPoint, 30.0f);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kAiLayer, kIgnoreLayer));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kIgnoreLayer, kIgnoreLayer));
    // Computer cars still collide with each other; only the pairs that involve the ignore layer
    // are switched off.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kAiLayer, kAiLayer));
    EXPECT_EQ(log_.CountAt(LogLevel::Warning), 0);
    EXPECT_EQ(log_.CountAt(LogLevel::Error), 0);

    // The companion repeats the start on the next frame without harm.
    engine_->RunFrame();
    EXPECT_FALSE(FindObject("_RaceManager")->GetComponent<RaceManagerStaticDataManager>()->LetsRaceStarted);
    EXPECT_TRUE(manager.isCounting);
}

TEST_F(RaceSetup, LapsAndPlayersBelowOneBecomeOne) {
    Race_Manager& manager = Load([](json& scene) {
        ManagerFields(scene)["RaceLaps"] = 0;
        ManagerFields(scene)["RacePlayers"] = 0;
    });
    // Drawn from 1 .. max(1, RacePlayers).
    EXPECT_EQ(manager.PlayerSpawnPosition, 1);
    Start();
    EXPECT_EQ(manager.RaceLaps, 1);
    EXPECT_EQ(manager.RacePlayers, 1);
    // With RacePlayers 0 the draw has the range 1 to max(1, 0), so the player gets position 1. The
    // one racer of the corrected count is the player, and no computer car is spawned.
    EXPECT_EQ(GridTemplates(), (std::vector<std::string>{"PlayerCar", "-", "-", "-", "-", "-"}));
}

// Eight racers are asked for, but the grid has six spawn points. Position 8 is never reached, so
// computer cars take all six slots and the player is not deployed.
TEST_F(RaceSetup, FewerSpawnPointsThanPlayers) {
    Race_Manager& manager = Load([](json& scene) { ManagerFields(scene)["RacePlayers"] = 8; });
    manager.PlayerSpawnPosition = 8;
    Start();
    const std::vector<Racer_Register*> grid = CarsOnGrid();
    EXPECT_EQ(FindObjectsOfType<Racer_Register>().size(), 6u);
    EXPECT_EQ(std::count(grid.begin(), grid.end(), nullptr), 0);
    EXPECT_FALSE(manager.HumanDeployed);
    // With the player's slot beyond the grid the camera follows the last computer car.
    EXPECT_EQ(Camera().targetVehicle.Get(), &grid[5]->GetNode());
    // Names the template because the expectation above depends on it: a car with a "_CameraTarget"
    // child would be followed at that child and not at its own node.
    EXPECT_EQ(TemplateOf(grid[5]), "AiCar_blue") << "the blue car has no _CameraTarget child";
}

// Two templates serve the first two slots, then spawning ends. The player's turn at position 5
// never comes, yet the race still becomes ready and the countdown is armed.
TEST_F(RaceSetup, OrderModeStopsWhenTheTemplatesRunOut) {
    Race_Manager& manager = Load([](json& scene) {
        ManagerFields(scene)["AiSpawnOrder"] = "Order";
        ManagerFields(scene)["RacePlayers"] = 5;
        ManagerFields(scene)["AIRacerPrefab"] = {"templates/ai_car_red", "templates/ai_car_green"};
    });
    manager.PlayerSpawnPosition = 5;
    Start();
    EXPECT_EQ(GridTemplates(), (std::vector<std::string>{"AiCar_red", "AiCar_green", "-", "-", "-", "-"}));
    EXPECT_FALSE(manager.HumanDeployed);
    EXPECT_TRUE(manager.IsRaceReady);
    EXPECT_TRUE(manager.isCounting);
}

// Each of the three templates is used once, then the player follows directly. The player therefore
// stands at position 4 although 6 was asked for, and the last two slots stay empty.
TEST_F(RaceSetup, OneTimeEachPutsThePlayerAfterTheLastTemplate) {
    Race_Manager& manager = Load([](json& scene) { ManagerFields(scene)["AiSpawnMode"] = "OneTimeEach"; });
    manager.PlayerSpawnPosition = 6;
    Start();
    const std::vector<std::string> grid = GridTemplates();
    // The first three slots are compared as a set, since this mode alone does not fix the order of
    // the templates.
    EXPECT_EQ(std::set<std::string>(grid.begin(), grid.begin() + 3),
              (std::set<std::string>{"AiCar_red", "AiCar_green", "AiCar_blue"}));
    EXPECT_EQ(std::vector<std::string>(grid.begin() + 3, grid.end()),
              (std::vector<std::string>{"PlayerCar", "-", "-"}));
    EXPECT_EQ(manager.SpawnedAIs.size(), 3u);
    EXPECT_TRUE(manager.HumanDeployed);
    EXPECT_EQ(Camera().targetVehicle.Get(), CarsOnGrid()[3]->GetNode().Find("_CameraTarget"));
}

// Names are taken from the front of the list and leave it once used. Three cars get Rossa, Kemp
// and Vell, so the other three of the six names remain in ListRacerNames. Without a player
// template all three racers are computer cars.
TEST_F(RaceSetup, OrderNamingFollowsTheFile) {
    Race_Manager& manager = Load([](json& scene) {
        ManagerFields(scene)["AiNamingMode"] = "Order";
        ManagerFields(scene)["AiSpawnOrder"] = "Order";
        ManagerFields(scene)["HumanRacerPrefab"] = nullptr;
        ManagerFields(scene)["RacePlayers"] = 3;
    });
    Start();
    std::vector<std::string> names;
    for (const Racer_Register* car : CarsOnGrid()) {
        if (car != nullptr) names.push_back(car->RacerDetail->RacerName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Rossa", "Kemp", "Vell"}));
    EXPECT_EQ(manager.ListRacerNames, (std::vector<std::string>{"Arun", "Moss", "Tally"}));
}

// A null player template leaves no gap: computer cars fill all six slots, including the one drawn
// for the player.
TEST_F(RaceSetup, WithoutPlayerTemplateTheCameraFollowsTheLastComputerCar) {
    Race_Manager& manager = Load([](json& scene) { ManagerFields(scene)["HumanRacerPrefab"] = nullptr; });
    Start();
    const std::vector<Racer_Register*> grid = CarsOnGrid();
    ASSERT_EQ(std::count(grid.begin(), grid.end(), nullptr), 0);
    // The template in the last slot is not fixed here, so the expected target is worked out from
    // the car found there: its "_CameraTarget" child, or its own node when it has none.
    Node* last = grid[5]->GetNode().Find("_CameraTarget");
    EXPECT_EQ(Camera().targetVehicle.Get(), last != nullptr ? last : &grid[5]->GetNode());
    EXPECT_FALSE(manager.HumanDeployed);
    EXPECT_EQ(Camera().targets.size(), 6u);
}

// Each case breaks one thing that set-up needs. Set-up must then give its warning exactly once,
// spawn nobody and leave the race not ready.
TEST_F(RaceSetup, SetUpStopsWithoutCameraOrSpawnPoints) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::string_view warning;
    };
    const Case cases[] = {
        {"no _GameCamera object", [](json& scene) { ObjectAt(scene, "_GameCamera")["name"] = "OtherCamera"; },
         VtrMessages::GameCameraMissing},
        {"an inactive _GameCamera", [](json& scene) { ObjectAt(scene, "_GameCamera")["active"] = false; },
         VtrMessages::GameCameraMissing},
        {"_GameCamera without a camera component",
         [](json& scene) { RemoveComponent(ObjectAt(scene, "_GameCamera"), "TestRaceCamera"); },
         VtrMessages::GameCameraMissing},
        {"SpawnPoints not set", [](json& scene) { ManagerFields(scene)["SpawnPoints"] = nullptr; },
         VtrMessages::SpawnPointsObjectMissing},
    };
    for (const Case& c : cases) {
        log_.Clear();
        Race_Manager& manager = Load(c.edit);
        Start();
        EXPECT_EQ(log_.Count(LogLevel::Warning, c.warning), 1) << c.what;
        EXPECT_FALSE(manager.IsRaceReady) << c.what;
        EXPECT_FALSE(manager.isCounting) << c.what;
        EXPECT_TRUE(FindObjectsOfType<Racer_Register>().empty()) << c.what;
        engine_->RunFrame();
        EXPECT_FALSE(manager.isCounting) << c.what << ": the companion starts no race that is not ready";
        // Load would reuse a living engine, so each case drops its own for the next to start
        // afresh. The manager reference is dead from here on.
        engine_.reset();
    }
}

TEST_F(RaceSetup, LayerRulesNeedBothLayers) {
    // The collision switch belongs to the process and not to the engine. Clearing it first makes
    // sure that the false expected below comes from this set-up and not from an earlier race.
    Physics::IgnoreLayerCollision(kAiLayer, kIgnoreLayer, false);
    Load({}, "project_without_race_layers.json");
    Start();
    EXPECT_EQ(log_.Count(LogLevel::Warning, kLayersMissing), 1);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kAiLayer, kIgnoreLayer));
    // Set-up goes on.
    EXPECT_EQ(FindObjectsOfType<Racer_Register>().size(), 6u);
    engine_.reset();

    log_.Clear();
    // With MoveRespawnToIgnoreLayer off, the same project without the layers gives no warning. The
    // log was cleared before this load, so the count covers the second run only.
    Load([](json& scene) { ManagerFields(scene)["MoveRespawnToIgnoreLayer"] = false; },
         "project_without_race_layers.json");
    Start();
    EXPECT_EQ(log_.Count(LogLevel::Warning, kLayersMissing), 0);
}

TEST_F(RaceSetup, MissingCompanionsAreWarnedAndSkipped) {
    Race_Manager& manager = Load([](json& scene) {
        json& managerObject = ObjectAt(scene, "_RaceManager");
        RemoveComponent(managerObject, "TestRaceHud");
        RemoveComponent(managerObject, "Race_Audio");
        // Music is asked for during set-up, so set-up itself meets the missing audio component and
        // cannot leave that to the start of the race.
        ManagerFields(scene)["StartMusicAfterCountdown"] = false;
    });
    Start();
    EXPECT_EQ(log_.Count(LogLevel::Warning, kRaceAudioMissing), 1);
    EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "IVtrUI"), 1);
    // The total of two shows that the warnings checked above are the only ones.
    EXPECT_EQ(log_.CountAt(LogLevel::Warning), 2);
    EXPECT_TRUE(manager.IsRaceReady);
    EXPECT_TRUE(manager.isCounting);
    // With a HUD and audio in place, these two calls change the wrong-way window, the countdown
    // window and the music. Here they must pass without either companion.
    manager.ShowWrongWayForPlayer(true);
    manager.StartGame();
    EXPECT_TRUE(manager.IsRaceStarted);
}

// The first half turns StartMusicAfterCountdown off and expects music straight after set-up. The
// second keeps the fixture's setting, where music waits for StartGame.
TEST_F(RaceSetup, MusicStartsAtSetUpOrWithTheRace) {
    Race_Manager& manager =
        Load([](json& scene) { ManagerFields(scene)["StartMusicAfterCountdown"] = false; });
    Start();
    EXPECT_TRUE(manager.GameAudioComponent->IsBackgroundMusicStarted);
    engine_.reset();

    Race_Manager& second = Load();
    Start();
    EXPECT_FALSE(second.GameAudioComponent->IsBackgroundMusicStarted);
    // Starts the race directly, without running the frames of the countdown. The countdown window
    // must close all the same.
    second.StartGame();
    EXPECT_TRUE(second.IsRaceStarted);
    EXPECT_FALSE(Hud().showCountdown);
    EXPECT_TRUE(second.GameAudioComponent->IsBackgroundMusicStarted);
    second.ShowWrongWayForPlayer(true);
    EXPECT_TRUE(Hud().showWrongWay);
}

TEST_F(RaceSetup, CheckpointSystem) {
    // Without a container the system switches itself off. That counts as a choice of the scene, so
    // the message is logged as Info and must not appear as a warning.
    Race_Manager& noContainer = Load([](json& scene) { ManagerFields(scene)["CheckPoints"] = nullptr; });
    Start();
    EXPECT_FALSE(noContainer.EnableCheckPointSystem);
    EXPECT_EQ(log_.Count(LogLevel::Info, VtrMessages::CheckpointSystemDisabled), 1);
    EXPECT_EQ(log_.Count(LogLevel::Warning, VtrMessages::CheckpointSystemDisabled), 0);
    engine_.reset();

    log_.Clear();
    Race_Manager& bare = Load([](json& scene) {
        // The checkpoints are reached by position: the second child of "Track", then its second
        // child. Reordering these children in the fixture would make the edit hit something else.
        json& checkpoints = ObjectAt(scene, "Track")["children"][1]["children"];
        checkpoints[1].erase("components");  // checkpoint "1" loses its CheckPointItem
    });
    Start();
    EXPECT_TRUE(bare.EnableCheckPointSystem);
    // The intact grid gives 30 here. With one CheckPointItem gone the total is 0, while the system
    // stays enabled and the cars are still spawned.
    EXPECT_EQ(bare.TimeTotalCheckPoint, 0.0f);
    EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "CheckPointItem"), 1);
    EXPECT_EQ(FindObjectsOfType<Racer_Register>().size(), 6u);
}

TEST_F(RaceSetup, EmptyOrMissingTemplatesLeaveTheirSlotEmpty) {
    Race_Manager& manager = Load([](json& scene) {
        ManagerFields(scene)["AiSpawnOrder"] = "Order";
        ManagerFields(scene)["HumanRacerPrefab"] = nullptr;
        ManagerFields(scene)["RacePlayers"] = 3;
        // The null entry uses up its turn. Slot 2 stays empty and the green car still stands in
        // slot 3, not moved up to close the gap.
        ManagerFields(scene)["AIRacerPrefab"] = {"templates/ai_car_red", nullptr, "templates/ai_car_green"};
    });
    Start();
    EXPECT_EQ(GridTemplates(), (std::vector<std::string>{"AiCar_red", "-", "AiCar_green", "-", "-", "-"}));
    EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "AIRacerPrefab entry 1 is empty"), 1);
    EXPECT_TRUE(manager.IsRaceReady);
    engine_.reset();

    // A scene value that points Order mode outside the list.
    log_.Clear();
    Load([](json& scene) {
        ManagerFields(scene)["AiSpawnOrder"] = "Order";
        ManagerFields(scene)["HumanRacerPrefab"] = nullptr;
        ManagerFields(scene)["RacePlayers"] = 3;
        // Order mode goes on from this index, so the three slots ask for entries -1, 0 and 1. The
        // first has no template and is warned about; the other two get the red and the green car.
        ManagerFields(scene)["LastSpawnedAIIndex"] = -1;
    });
    Start();
    EXPECT_EQ(GridTemplates(), (std::vector<std::string>{"-", "AiCar_red", "AiCar_green", "-", "-", "-"}));
    EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "AIRacerPrefab has no entry -1"), 1);
}

// The chosen number counts from 1: 3 still finds a car in the desktop list, while 4 and 0 lie
// outside it. An invalid number costs one warning and leaves the player's slot empty; no computer
// car takes it.
TEST_F(RaceSetup, PlayerCarComesFromThePrefabStore) {
    struct Case {
        const char* what;
        int chosen;
        bool phone;
        std::string expected;  // "-" for no player car
        int warnings;
    };
    const Case cases[] = {
        {"desktop list", 3, false, "PlayerCar", 0},
        {"phone list", 1, true, "PlayerCarPhone", 0},
        {"number above the list", 4, false, "-", 1},
        {"number zero", 0, false, "-", 1},
    };
    // The menu's choice is static and TearDown does not restore it, so the test saves it here and
    // puts it back after the cases.
    const int chosenBefore = MenuController::objectIndex;
    for (const Case& c : cases) {
        log_.Clear();
        MenuController::objectIndex = c.chosen;
        Application::SetPhone(c.phone);
        Race_Manager& manager = Load();
        // Overwrites the drawn position so that the player's slot is known to be index 0.
        manager.PlayerSpawnPosition = 1;
        Start();
        EXPECT_EQ(TemplateOf(CarsOnGrid()[0]), c.expected) << c.what;
        EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "Race_PrefabStore"), c.warnings) << c.what;
        EXPECT_EQ(manager.HumanDeployed, c.expected != "-") << c.what;
        engine_.reset();
    }
    MenuController::objectIndex = chosenBefore;
    Application::SetPhone(false);

    log_.Clear();
    Race_Manager& manager =
        Load([](json& scene) { RemoveComponent(ObjectAt(scene, "_RaceManager"), "Race_PrefabStore"); });
    manager.PlayerSpawnPosition = 2;
    Start();
    EXPECT_EQ(TemplateOf(CarsOnGrid()[1]), "-");
    EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "Race_PrefabStore component not found"), 1);
    // The player's slot stays empty when the store is missing, so five of the six racers are on
    // the grid.
    EXPECT_EQ(FindObjectsOfType<Racer_Register>().size(), 5u);
}

TEST_F(RaceSetup, StaticDataCompanion) {
    // A template chosen before the race marks that a player car takes part.
    CreateEngine();
    RaceManagerStaticData::SelectedCar = LoadTemplate("templates/ai_car_green");
    ASSERT_TRUE(RaceManagerStaticData::SelectedCar);
    Race_Manager& manager = Load([](json& scene) {
        ManagerFields(scene)["HumanRacerPrefab"] = nullptr;
        ManagerFields(scene)["RaceStartsOnStartup"] = false;
    });
    // The manager has taken the template over during the load, so the static can be cleared before
    // Start. Leaving it set would carry the choice into the later loads of this process.
    RaceManagerStaticData::SelectedCar.reset();
    EXPECT_EQ(manager.HumanRacerPrefab->Name(), "templates/ai_car_green");
    Start();
    EXPECT_TRUE(manager.HumanDeployed);
    // RaceStartsOnStartup is off, so the manager does not arm the countdown itself. The next
    // scene, without the companion, shows the difference.
    EXPECT_TRUE(manager.isCounting) << "the companion arms the countdown on the first frame after set-up";
    EXPECT_FALSE(FindObject("_RaceManager")->GetComponent<RaceManagerStaticDataManager>()->LetsRaceStarted);
    engine_.reset();

    Race_Manager& alone = Load([](json& scene) {
        ManagerFields(scene)["RaceStartsOnStartup"] = false;
        RemoveComponent(ObjectAt(scene, "_RaceManager"), "RaceManagerStaticDataManager");
    });
    // Runs three frames, not one, so that a countdown armed late would show up too.
    engine_->RunFrames(3);
    EXPECT_TRUE(alone.IsRaceReady);
    EXPECT_FALSE(alone.isCounting);
    engine_.reset();

    log_.Clear();
    // Only the name changes. Load still finds the manager by its type, while a lookup by the name
    // "_RaceManager" finds nothing.
    Load([](json& scene) { ObjectAt(scene, "_RaceManager")["name"] = "RaceManagerElsewhere"; });
    Start();
    EXPECT_EQ(log_.Count(LogLevel::Info, "Cant find RaceManager"), 2);
}

TEST_F(RaceSetup, DestroyingTheManagerRemovesItsDistancePoints) {
    Race_Manager& manager = Load();
    Start();
    ASSERT_NE(FindObject("_DistanceContainer"), nullptr);
    ASSERT_EQ(manager.DistanceTransformContainer.Get(), FindObject("_DistanceContainer"));
    // The object is gone only after the next frame has run, so the checks follow RunFrame. The
    // manager reference must not be used after that.
    Destroy(manager.GetObject());
    engine_->RunFrame();
    EXPECT_EQ(FindObject("_DistanceContainer"), nullptr);
    EXPECT_EQ(FindObject("_RaceManager"), nullptr);
}

}  // namespace
}  // namespace vtr
