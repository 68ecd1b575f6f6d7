#pragma once
// The harness of the ghost's scene tests: the oval fixture (tests/fixtures/race/scenes/race_circuit.json)
// with the ghost on "_RaceManager", a data folder of its own, and a kinematic car driven round the
// oval at a steady speed.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/world.h"
#include "platform/io/paths.h"
#include "race/race_ghost.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "tests/race/race_scene_support.h"
#include "tests/race/race_test_doubles.h"

namespace vtr::test {

inline constexpr float kGhostLapSpeed = 35.0f;  // m/s

class GhostScene : public RaceSceneTest {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-ghost-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        data_ = pattern;
        Paths::SetDataDir(data_);
    }
    void TearDown() override {
        RaceSceneTest::TearDown();
        Paths::SetDataDir({});
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }

    // The oval with the ghost on "_RaceManager", raced by the kinematic car of TEMPLATE.
    Race_Manager& LoadOval(const char* carTemplate = "templates/scripted_car") {
        return Load("race_circuit.json", [carTemplate](json& scene) {
            ManagerFields(scene)["HumanRacerPrefab"] = carTemplate;
            ComponentOf(ObjectAt(scene, "_RaceManager"), "Race_PrefabStore")["fields"]["HumanRacerPrefab"] = {
                carTemplate, carTemplate, carTemplate};
            ObjectAt(scene, "_RaceManager")["components"].push_back({{"type", "Race_Ghost"}});
        });
    }

    Racer_Register& Car() { return *FindObjectOfType<Racer_Register>(); }
    Race_Ghost& Ghost() { return *FindObjectOfType<Race_Ghost>(); }

    // Starts the race and drives the car round the oval at kGhostLapSpeed; EACHFRAME runs after every frame
    // until the car has finished.
    void Race(Race_Manager& manager, const std::function<void()>& eachFrame = {}) {
        Start();
        auto* driver = Car().GetComponent<TestPathDriver>();
        std::vector<Vector3> lap;
        for (const Ref<Node>& point : manager.DistanceMeasurementObjects) lap.push_back(point->Position());
        driver->speed = kGhostLapSpeed;
        driver->Follow(lap);
        manager.StartGame();
        driver->driving = true;
        for (int frame = 0; frame < 60 * 60 && !Car().RacerDetail->RacerFinished; ++frame) {
            engine_->RunFrame();
            if (eachFrame) eachFrame();
        }
        ASSERT_TRUE(Car().RacerDetail->RacerFinished);
        engine_->RunFrame();  // the frame step after the finish keeps the best lap
    }

    std::filesystem::path data_;
};

}  // namespace vtr::test
