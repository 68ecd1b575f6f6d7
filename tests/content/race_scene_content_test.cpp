// The shipped race scenes, loaded headless from the real resources with the real project
// settings: the containers the race reads are complete and lie on the road, the triggers can be
// told apart, the race defaults are the ones the game announces, and every car template the
// scene names stands on the grid and drives off it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "control/vtr_car_c2_human.h"
#include "control/vtr_car_c2_mobile_race.h"
#include "drivers/vtr_racer_pro_ai.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/screen.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/gui/screen_texture.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/terrain.h"
#include "presentation/race_camera.h"
#include "race/race_manager.h"
#include "race/race_prefab_store.h"
#include "tests/race/race_test_support.h"
#include "tests/vehicle/car_test_support.h"
#include "touch/touch_button_base.h"
#include "touch/vtr_tapcraft_manager.h"
#include "track/check_point_item.h"
#include "track/container_order.h"
#include "track/track_markers.h"
#include "track/way_point_item.h"
#include "track/way_point_manager.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"

namespace vtr {
namespace {

// Runs each test of the suite once for every row of a small scene table. The fixture builds a
// fresh headless engine with physics, loads the row's scene and keeps its Race_Manager, and the
// tests reach waypoints, grid slots, trigger lines and car templates through that pointer. Most
// tests only compare the loaded scene with the row or with fixed limits, often by a ray cast down
// onto the road. Two driving tests let the race start, remove its cars, put their own on the grid
// and step the physics. Two free functions turn a world position into the terrain's painted layer
// and height for the terrain checks.
struct SceneCase {
    const char* scene;
    RaceTypeEnum raceType;
    int laps;
    bool closed;
    size_t gridSlots;  // fields up to this size race on the track
};

// A new scene needs only a row here, but its closed flag also gives the test instance its name at
// the end of the file, so two rows with the same flag would collide.
const SceneCase kScenes[] = {
    {"Demo-Circuit", RaceTypeEnum::Circuit, 3, true, 16},
    {"Demo-Sprint", RaceTypeEnum::Sprint, 1, false, 12},
};

// WithParamInterface adds the scene row without a second test base class: TestWithParam would
// bring in another ::testing::Test next to the one CarScene already stands on.
class SceneRaceContent : public test::CarScene, public ::testing::WithParamInterface<SceneCase> {
protected:
    // The order matters: the screen size and the physics module must be in place before the scene
    // loads. A failed ASSERT here makes gtest skip the test body, so the tests can use the manager
    // without checking it again.
    void SetUp() override {
        // The touch item test compares rectangles with the same 960 by 640, so the numbers must
        // change together.
        Screen::SetSize(960, 640);  // the touch layout's design screen
        EngineConfig config = test::ShippedHeadlessConfig(kStep, 5);
        engine = std::make_unique<Engine>(config);
        engine->AddModule(std::make_unique<PhysicsModule>());
        Time::SetStepLength(kStep);
        ASSERT_TRUE(engine->LoadSceneNow(GetParam().scene));
        manager = FindObject("_RaceManager")->GetComponent<Race_Manager>();
        ASSERT_NE(manager, nullptr);
    }

    // Looks the layer up by name in the loaded project's settings, so the tests do not depend on
    // the layer's index.
    int Layer(std::string_view name) const { return engine->Project().NameToIndex(name); }

    // The road surface straight below POINT (within 3 m), or nullptr.
    const Collider* RoadBelow(const Vector3& point) const {
        // The ray starts 1 m above the point and runs 4 m, which gives the 3 m below it. Triggers
        // are ignored because a checkpoint volume across the road would otherwise stop the ray
        // first.
        const auto hit = Physics::Raycast(point + Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 4.0f,
                                          Physics::DefaultRaycastLayers(), QueryTriggers::Ignore);
        // Only the surface that stops the ray counts: terrain or a barrier lying over the road
        // gives nullptr just as a miss does.
        if (!hit || hit->Layer() != Layer("Road")) return nullptr;
        return hit->collider;
    }

    Race_Manager* manager = nullptr;
};

TEST_P(SceneRaceContent, TheRaceManagerStartsWithTheAnnouncedRace) {
    EXPECT_EQ(manager->RaceType, GetParam().raceType);
    EXPECT_EQ(manager->RaceLaps, GetParam().laps);
    EXPECT_EQ(manager->RacePlayers, 6);
    EXPECT_NE(manager->HumanRacerPrefab, nullptr);
    EXPECT_EQ(manager->AIRacerPrefab.size(), 4u);
    const auto* store = manager->GetComponent<Race_PrefabStore>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->HumanRacerPrefab.size(), 3u);
    EXPECT_EQ(store->HumanMobileRacerPrefab.size(), 3u);
    // The distance chain names its finish point with the density, which must stay a whole number
    // below 100 and not below the waypoint count.
    const auto waypoints = ContainerOrder(manager->Waypoints.Get());
    // With 24 waypoints, for example, a density of 24 or 99 passes, while 23 is too small, 100 too
    // large and 30.5 not whole.
    EXPECT_LT(manager->DistancePointDensity, 100.0f);
    EXPECT_GE(manager->DistancePointDensity, static_cast<float>(waypoints.size()));
    EXPECT_EQ(manager->DistancePointDensity, std::floor(manager->DistancePointDensity));
}

TEST_P(SceneRaceContent, WaypointsAreNumberedInSceneOrderAndLieOnTheRoad) {
    Object* container = manager->Waypoints.Get();
    ASSERT_NE(container, nullptr);
    ASSERT_NE(container->GetComponent<WayPointManager>(), nullptr);
    EXPECT_EQ(container->GetComponent<WayPointManager>()->CloseSpline, GetParam().closed);
    // Takes the raw child order instead of ContainerOrder, since that raw order is what the names
    // are compared with.
    const auto& children = container->GetNode().Children();
    ASSERT_GE(children.size(), 20u);
    for (size_t i = 0; i < children.size(); ++i) {
        const Object& waypoint = children[i]->GetObject();
        // The drivers walk scene order, everyone else the numbers: both must agree.
        EXPECT_EQ(waypoint.Name(), std::to_string(i + 1));
        const auto* item = waypoint.GetComponent<WayPointItem>();
        ASSERT_NE(item, nullptr) << waypoint.Name();
        EXPECT_GT(item->LeftWide, 1.0f) << waypoint.Name();
        EXPECT_GT(item->RightWide, 1.0f) << waypoint.Name();
        // A soft brake speed of zero means the waypoint has no braking zone. Otherwise the hard
        // speed must lie at least 10 above it: a soft speed of 60 needs a hard speed of 70 or
        // more.
        if (item->SoftBrakeSpeed > 0.0f) {
            EXPECT_GE(item->HardBrakeSpeed, item->SoftBrakeSpeed + 10.0f) << waypoint.Name();
        }
        EXPECT_NE(RoadBelow(children[i]->Position()), nullptr)
            << "waypoint " << waypoint.Name() << " is off the road";
        if (i > 0) {
            // The drivers reach a waypoint within 13 m: closer ones would be skipped.
            const float gap = Vector3::Distance(children[i]->Position(), children[i - 1]->Position());
            EXPECT_GT(gap, 13.0f) << waypoint.Name();
            EXPECT_LT(gap, 60.0f) << waypoint.Name();
        }
    }
    // The lambda reads WayPointItem unchecked because the loop above has already ended the test if
    // a child had none.
    const auto zoned = std::count_if(children.begin(), children.end(), [](const Node* node) {
        return node->GetObject().GetComponent<WayPointItem>()->SoftBrakeSpeed > 0.0f;
    });
    EXPECT_GT(zoned, 3) << "the computer drivers need braking zones before the slow corners";
}

TEST_P(SceneRaceContent, GridSlotsStandOnTheRoadFacingTheFirstWaypoint) {
    const auto slots = ContainerOrder(manager->SpawnPoints.Get());
    ASSERT_EQ(slots.size(), GetParam().gridSlots);
    // The slots are aimed at the first waypoint in container order, so moving that waypoint can
    // fail this test although no slot has changed.
    const Vector3 first = ContainerOrder(manager->Waypoints.Get()).front()->Position();
    for (const Node* slot : slots) {
        EXPECT_NE(slot->GetObject().GetComponent<SpawnPointItem>(), nullptr) << slot->GetObject().Name();
        EXPECT_NE(RoadBelow(slot->Position()), nullptr) << "slot " << slot->GetObject().Name();
        const Vector3 ahead = Vector3::Normalize(first - slot->Position());
        // Both vectors have length one, so the dot product is the cosine of the angle between
        // them: 0.9 allows about 25 degrees off the line to the waypoint.
        EXPECT_GT(Vector3::Dot(slot->Forward(), ahead), 0.9f) << "slot " << slot->GetObject().Name();
    }
    for (size_t i = 1; i < slots.size(); ++i) {
        // The distance is taken between neighbours in container order and keeps a car's length
        // between one slot and the next.
        EXPECT_GT(Vector3::Distance(slots[i]->Position(), slots[i - 1]->Position()), 4.5f);
    }
}

TEST_P(SceneRaceContent, TriggersAreTaggedAndUniquelyNamed) {
    const auto checkpoints = ContainerOrder(manager->CheckPoints.Get());
    ASSERT_GE(checkpoints.size(), 3u);
    // Collects the checkpoint names first, so that the start and finish lines can be tested
    // against them in the second loop.
    std::set<std::string> triggerNames;
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        const Object& checkpoint = checkpoints[i]->GetObject();
        EXPECT_EQ(checkpoint.Tag(), "CheckPoint");
        const auto* item = checkpoint.GetComponent<CheckPointItem>();
        ASSERT_NE(item, nullptr);
        EXPECT_GT(item->CheckpointBonus, 0.0f);
        if (i == 0) {
            EXPECT_GT(item->CheckpointTime, 10.0f) << "the first checkpoint holds the time-attack allowance";
        }
        const auto* collider = checkpoint.GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->IsTrigger());
        triggerNames.insert(checkpoint.Name());
    }
    for (Object* line : {manager->StartPoint.Get(), manager->FinishPoint.Get()}) {
        ASSERT_NE(line, nullptr);
        const auto* collider = line->GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->IsTrigger());
        // insert gives false in second when the name is already in the set. The start line's name
        // goes in on the first pass, so the finish line is tested against it as well as against
        // the checkpoints.
        EXPECT_TRUE(triggerNames.insert(line->Name()).second)
            << line->Name() << " shares its name with a trigger";
        // A lookup by this name must lead back to the same object; another object found first
        // under that name would fail here.
        EXPECT_EQ(FindObject(line->Name()), line) << "a lap is counted by the trigger's object name";
    }
    EXPECT_NE(manager->StartPoint->GetComponent<StartPointItem>(), nullptr);
    EXPECT_NE(manager->FinishPoint->GetComponent<FinishPointItem>(), nullptr);
}

TEST_P(SceneRaceContent, ACircuitCrossesTheFinishBeforeTheStartTrigger) {
    // The start trigger locks a car's triggers for a second: on a circuit it must come after the
    // finish line, or every lap's finish crossing would fall into the lock.
    const Vector3 finish = manager->FinishPoint->GetNode().Position();
    const Vector3 start = manager->StartPoint->GetNode().Position();
    const Node* pole = ContainerOrder(manager->SpawnPoints.Get()).front();
    // Projects the offset from the pole slot onto the slot's forward direction: the result is
    // metres ahead of the pole car, negative behind it, and sideways distance does not count.
    const float startAhead = Vector3::Dot(start - pole->Position(), pole->Forward());
    const float finishAhead = Vector3::Dot(finish - pole->Position(), pole->Forward());
    EXPECT_GT(startAhead, 0.0f);
    if (GetParam().closed) {
        // With the finish 6 m ahead of the pole slot, a start trigger at 12 m passes and one at 10
        // m fails, because it must lie more than 5 m beyond the finish.
        EXPECT_GT(startAhead, finishAhead + 5.0f);
        EXPECT_GT(finishAhead, 0.0f);
    } else {
        // A sprint's finish lies at the far end of the road.
        EXPECT_GT(Vector3::Distance(finish, start), 1000.0f);
    }
}

TEST_P(SceneRaceContent, TheSceneHasItsCameraAndCheckpointArrow) {
    Object* camera = FindObject("_GameCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Tag(), "MainCamera");
    EXPECT_NE(FindObject("CheckpointArrow"), nullptr);
    EXPECT_NE(FindObject("Sun"), nullptr);
}

TEST_P(SceneRaceContent, TheDesktopCameraRunsUncappedAndTheKitTouchManagerHoldsTheDrivingItems) {
    const auto* camera = FindObject("_GameCamera")->GetComponent<Race_Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->LockFPSTo, 0) << "the desktop game must run as fast as the display allows";

    Object* object = FindObject("_VtrTapcraftManager");
    ASSERT_NE(object, nullptr) << "the phone controller finds the touch manager by this name";
    // This local manager hides the fixture's Race_Manager of the same name until the end of the
    // test.
    const auto* manager = object->GetComponent<VtrTapcraft::TapcraftManager>();
    ASSERT_NE(manager, nullptr);
    using Name = TapcraftManagerBase::TouchItemName;
    // The wheel only has to exist; it is not in the list of items checked for overlap below.
    ASSERT_NE(manager->GetTouchItem(Name::Wheel), nullptr) << "the steering choice switches the wheel";
    // Every shown item on the screen and clear of the others, so that a thumb presses one at a time.
    std::vector<std::pair<std::string, Rect>> shown;
    for (const Name name : {Name::Throttle, Name::Brake, Name::ShiftUp, Name::ShiftDown, Name::CameraButton,
                            Name::MirrorButton, Name::ResetButton, Name::PauseMenu}) {
        const TouchItemBase* item = manager->GetTouchItem(name);
        ASSERT_NE(item, nullptr) << static_cast<int>(name);
        const auto* texture = item->GetComponent<ScreenTexture>();
        ASSERT_NE(texture, nullptr) << item->GetObject().Name();
        const Rect rect = texture->ScreenRect();
        EXPECT_GE(rect.x, 0.0f) << item->GetObject().Name();
        EXPECT_GE(rect.y, 0.0f) << item->GetObject().Name();
        EXPECT_LE(rect.xMax(), 960.0f) << item->GetObject().Name();
        EXPECT_LE(rect.yMax(), 640.0f) << item->GetObject().Name();
        // Compares the item with those accepted before it, so each pair is tested once. The item
        // joins the list only after this loop, or it would be found to cover itself.
        for (const auto& [other, otherRect] : shown) {
            // The comparisons are strict, so items that only touch do not overlap: one that ends
            // at x = 100 and one that begins there are clear of each other.
            const bool overlap = rect.x < otherRect.xMax() && otherRect.x < rect.xMax() &&
                                 rect.y < otherRect.yMax() && otherRect.y < rect.yMax();
            EXPECT_FALSE(overlap) << item->GetObject().Name() << " covers " << other;
        }
        shown.emplace_back(item->GetObject().Name(), rect);
    }
    // A press of these acts once, however long the finger stays.
    for (const Name name : {Name::CameraButton, Name::ResetButton, Name::PauseMenu}) {
        // The cast gives nullptr both for a missing item and for one that is not a button, so the
        // next check covers both cases.
        const auto* button = dynamic_cast<const TouchButtonBase*>(manager->GetTouchItem(name));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->OneShot) << button->GetObject().Name();
    }
}

TEST_P(SceneRaceContent, EachCarHasTheControllerOfItsPlatformAndTheDriversSeeEveryCarAndTheBarriers) {
    const auto* store = manager->GetComponent<Race_PrefabStore>();
    ASSERT_NE(store, nullptr);
    std::vector<Object*> players;
    std::vector<Object*> computers;
    // An ASSERT in a lambda leaves only the lambda, which must therefore return void. After a null
    // template the test is marked failed but goes on with a shorter list.
    const auto place = [&](const std::shared_ptr<Template>& car, std::vector<Object*>& into) {
        ASSERT_NE(car, nullptr);
        // The list's size sets the height, so its cars stand 10 m apart: the first at 500 m, the
        // third at 520 m. No step runs in this test, so they stay where they are put.
        into.push_back(&Instantiate(*car,
                                    Vector3(0.0f, 500.0f + 10.0f * static_cast<float>(into.size()), 0.0f),
                                    Quaternion::Identity()));
    };
    // The desktop cars must go in before the phone cars, because the check below tells them apart
    // by index alone.
    for (const auto& car : store->HumanRacerPrefab) place(car, players);
    for (const auto& car : store->HumanMobileRacerPrefab) place(car, players);
    for (const auto& car : manager->AIRacerPrefab) place(car, computers);
    for (size_t i = 0; i < players.size(); ++i) {
        const Object& car = *players[i];
        EXPECT_EQ(car.Tag(), "Player") << car.Name();
        // With three desktop templates, indices 0 to 2 are desktop cars and 3 to 5 are phone cars.
        // Each car must carry its own platform's controller and not the other one.
        const bool phone = i >= store->HumanRacerPrefab.size();
        EXPECT_EQ(car.GetComponent<VtrCar_C2_Human>() != nullptr, !phone) << car.Name();
        const auto* touch = car.GetComponent<VtrCar_C2_MobileRace>();
        EXPECT_EQ(touch != nullptr, phone) << car.Name();
        // Tilt steers when the player chose it; the wheel item steers otherwise.
        if (touch != nullptr) {
            EXPECT_TRUE(touch->UseAccSteer) << car.Name();
        }
    }
    // A set keeps each level once, so its size is the number of different levels and not the
    // number of drivers.
    std::set<eAIProLevel> levels;
    const int barriers = FindObject("Scenery/Barriers")->Layer();
    for (const Object* computer : computers) {
        const auto* driver = computer->GetComponent<Vtr_Racer_Pro_AI>();
        ASSERT_NE(driver, nullptr) << computer->Name();
        levels.insert(driver->AILevelBehavior);
        EXPECT_TRUE(driver->ObstacleDedectionLayer.Contains(barriers)) << computer->Name();
        // The computer list includes the driver itself, so its mask must hold its own collider's
        // layer too.
        for (const std::vector<Object*>* cars : {&players, &computers}) {
            for (const Object* car : *cars) {
                // The layer that counts is that of the child named "Collider", which may differ
                // from the layer of the car's root.
                const Node* collider = car->GetNode().Find("Collider");
                ASSERT_NE(collider, nullptr) << car->Name();
                EXPECT_TRUE(driver->AIRacerDedectionLayer.Contains(collider->GetObject().Layer()))
                    << computer->Name() << " cannot see " << car->Name();
            }
        }
    }
    EXPECT_GE(levels.size(), 3u) << "the computer drivers race at mixed skill levels";
}

TEST_P(SceneRaceContent, EveryCarTemplateStandsOnTheGridAndDrivesOff) {
    // The grid is ours: the cars the race manager spawned on its start step go.
    Steps(1);
    // The step before this is needed: without it the race manager would still have its start step
    // ahead and would spawn its cars among the ones placed below.
    for (VtrCar_Setup* raced : FindObjectsOfType<VtrCar_Setup>()) Destroy(raced->GetObject());
    Steps(1);
    // Works on a copy, so adding the desktop templates leaves the manager's own list unchanged.
    std::vector<std::shared_ptr<Template>> cars = manager->AIRacerPrefab;
    const auto* store = manager->GetComponent<Race_PrefabStore>();
    cars.insert(cars.end(), store->HumanRacerPrefab.begin(), store->HumanRacerPrefab.end());
    const auto slots = ContainerOrder(manager->SpawnPoints.Get());
    // Each car takes the slot with its own index. Four computer and three desktop templates make
    // seven cars, which fit the 12 slots of the smaller grid.
    ASSERT_GE(slots.size(), cars.size());
    std::vector<test::Car> spawned;
    for (size_t i = 0; i < cars.size(); ++i) {
        ASSERT_NE(cars[i], nullptr);
        spawned.push_back(PartsOf(Instantiate(*cars[i], slots[i]->Position(), slots[i]->Rotation())));
        test::KeepOnlyThePhysicalCar(*spawned.back().root);
    }
    // Gives the cars two seconds to settle on their springs, so that the checks below see them at
    // rest.
    Seconds(2.0f);
    std::vector<Vector3> grid;
    for (const test::Car& car : spawned) {
        const std::string name = car.root->Name();
        for (const VtrCar_Wheel* wheel : car.wheels) {
            ASSERT_NE(wheel, nullptr) << name;
            EXPECT_TRUE(wheel->onGround) << name << " " << wheel->GetObject().Name();
            EXPECT_GT(wheel->compression, 0.2f) << name;
            EXPECT_LT(wheel->compression, 0.9f) << name;
        }
        // Up().y is the cosine of the car's tilt: 0.99 allows about 8 degrees at rest, and the
        // 0.97 used after driving about 14.
        EXPECT_GT(car.Up().y, 0.99f) << name;
        EXPECT_LT(car.body->Velocity().Magnitude(), 0.2f) << name;
        // The start position is taken after settling and shares its index with spawned and slots,
        // so the distance measured later leaves out the drop onto the road.
        grid.push_back(car.root->GetNode().Position());
        // No step runs inside this loop, so all the cars pull away in the same step although the
        // throttles are set one by one.
        car.driver->throttle = 1.0f;
    }
    Seconds(4.0f);
    for (size_t i = 0; i < spawned.size(); ++i) {
        const test::Car& car = spawned[i];
        const std::string name = car.root->Name();
        // 60 km/h is 16.7 m/s, an average of about 4.2 m/s² over the four seconds. Steady
        // acceleration to that speed covers about 33 m, so the 25 m asked for next leaves some
        // room.
        EXPECT_GT(car.SpeedKmh(), 60.0f) << name;
        // Only the way along the slot's forward direction counts, so a car that slides sideways or
        // turns off does not gain distance by it.
        EXPECT_GT(Vector3::Dot(car.root->GetNode().Position() - grid[i], slots[i]->Forward()), 25.0f) << name;
        EXPECT_GT(car.Up().y, 0.97f) << name;
        EXPECT_TRUE(test::CarStateFinite(car)) << name;
    }
}

// The painted layer with the largest weight at a world position (ties to the lower layer).
int MainLayerAt(const Terrain& terrain, const Vector3& world) {
    const Vector3 local = world - terrain.Position();
    // Scales metres to alphamap cells and cuts off the fraction: 500 m along a 2000 m terrain with
    // 512 cells gives cell 128. The point must lie inside the terrain, since at the far edge the
    // result equals the width, one past the last cell.
    const int x = static_cast<int>(local.x / terrain.Size().x * static_cast<float>(terrain.AlphamapWidth()));
    const int z = static_cast<int>(local.z / terrain.Size().z * static_cast<float>(terrain.AlphamapHeight()));
    const std::vector<float> weights = terrain.GetAlphamap(x, z);
    // max_element returns the first of equal maxima, which gives the tie rule: weights 0.4, 0.4,
    // 0.2 yield layer 0.
    return static_cast<int>(std::max_element(weights.begin(), weights.end()) - weights.begin());
}

float TerrainHeightAt(const Terrain& terrain, const Vector3& world) {
    const Vector3 local = world - terrain.Position();
    // The stored heights count from the terrain's base, so its own y is added to get a world
    // height.
    return terrain.Position().y + terrain.Data()->HeightAt(local.x, local.z);
}

TEST_P(SceneRaceContent, TheTerrainLiesJustBelowTheRoadAndIsPaintedAsphaltThere) {
    const Terrain* terrain = Terrain::Active();
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(terrain->Data(), nullptr);
    EXPECT_EQ(terrain->GetObject().Layer(), Layer("Terrain"));
    // The order is part of the check: asphalt must be layer 0, because the comparisons with
    // MainLayerAt here and in the next test rely on that index.
    EXPECT_EQ(
        terrain->Data()->LayerTextures(),
        (std::vector<std::string>{"textures/track/asphalt", "textures/track/grass", "textures/track/dirt"}));
    for (const Node* waypoint : ContainerOrder(manager->Waypoints.Get())) {
        const std::string name = "waypoint " + waypoint->GetObject().Name();
        EXPECT_EQ(MainLayerAt(*terrain, waypoint->Position()), 0) << name;
        // Casts the same ray as RoadBelow, but keeps the whole hit because the height of the hit
        // point is needed for the gap.
        const auto road =
            Physics::Raycast(waypoint->Position() + Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f),
                             4.0f, Physics::DefaultRaycastLayers(), QueryTriggers::Ignore);
        ASSERT_TRUE(road.has_value()) << name;
        EXPECT_EQ(road->Layer(), Layer("Road")) << name << ": the road covers the terrain";
        // A road at 12.10 m over terrain at 12.02 m gives a gap of 0.08 m and passes. A smaller
        // gap than 4 cm brings the terrain close to showing through, and one over 15 cm leaves a
        // step at the road's edge.
        const float gap = road->point.y - TerrainHeightAt(*terrain, waypoint->Position());
        EXPECT_GT(gap, 0.04f) << name;
        EXPECT_LT(gap, 0.15f) << name;
    }
}

TEST_P(SceneRaceContent, ACarThatLeavesTheRoadRunsOnTheTerrain) {
    // Lets the race manager spawn its cars first, so that the next line can remove them and free
    // the pole slot.
    Steps(1);
    for (VtrCar_Setup* raced : FindObjectsOfType<VtrCar_Setup>()) Destroy(raced->GetObject());
    Steps(1);
    const Terrain* terrain = Terrain::Active();
    ASSERT_NE(terrain, nullptr);
    const Object& ground = terrain->GetObject();
    // From the pole slot, 40 degrees off the road to the right: over the verge towards the barrier.
    const Node* pole = ContainerOrder(manager->SpawnPoints.Get()).front();
    // The turn is multiplied on the right of the slot's rotation, so the 40 degrees count from the
    // slot's own heading and not from the world axes.
    test::Car car = PartsOf(Instantiate(*manager->AIRacerPrefab.front(), pole->Position(),
                                        pole->Rotation() * Quaternion::Euler(0.0f, 40.0f, 0.0f)));
    test::KeepOnlyThePhysicalCar(*car.root);
    Seconds(1.0f);
    car.driver->throttle = 0.5f;
    auto onTerrain = [&] {
        // Compares object addresses, so a wheel on the road does not count. onGround comes first,
        // so the hit is read only for a wheel that has one.
        return std::all_of(std::begin(car.wheels), std::end(car.wheels), [&](const VtrCar_Wheel* wheel) {
            return wheel->onGround && &wheel->GroundHit().GetObject() == &ground;
        });
    };
    int steps = 0;
    // The condition is tested before each step, so the loop stops as soon as all the wheels are on
    // the terrain. The 250 steps make the 5 s of the message only at a step of 0.02 s.
    for (; steps < 250 && !onTerrain(); ++steps) Steps(1);
    ASSERT_TRUE(onTerrain()) << "every wheel's ray hits the terrain within 5 s";
    car.driver->throttle = 0.0f;
    car.driver->brake = 1.0f;
    // The car brakes for 50 steps and must stay on the terrain through each of them; a single
    // wheel that lifts off or finds another surface ends the test.
    for (int step = 0; step < 50; ++step) {
        Steps(1);
        ASSERT_TRUE(onTerrain()) << "after " << step << " steps on the terrain";
    }
    for (const VtrCar_Wheel* wheel : car.wheels) {
        EXPECT_NE(MainLayerAt(*terrain, wheel->GroundHit().point), 0)
            << "off the road the terrain is grass or dirt";
        // Compares the point the wheel's ray hit with the height read from the terrain data, so
        // the surface the physics uses and the stored heights must agree within 5 cm.
        EXPECT_NEAR(wheel->GroundHit().point.y, TerrainHeightAt(*terrain, wheel->GroundHit().point), 0.05f);
    }
    // The car's root may lie at most 10 cm under the terrain height at its position, which catches
    // a car that has sunk through.
    EXPECT_GT(car.root->GetNode().Position().y,
              TerrainHeightAt(*terrain, car.root->GetNode().Position()) - 0.1f);
    EXPECT_GT(car.Up().y, 0.97f);
    EXPECT_TRUE(test::CarStateFinite(car));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneRaceContent, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the scene name with its hyphen cannot be used and the closed
                             // flag chooses the word.
                             return std::string(info.param.closed ? "Circuit" : "Sprint");
                         });

}  // namespace
}  // namespace vtr
