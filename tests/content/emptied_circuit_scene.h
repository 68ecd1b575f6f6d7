#pragma once
// A fixture for driving single cars on the shipped circuit: Demo-Circuit loaded headless with the
// physics, its raced cars taken away (and its results watchdog off, which would stop a run that has
// lost its cars), so that the track is the test's own.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics_module.h"
#include "race/race_manager.h"
#include "race/race_prefab_store.h"
#include "race/race_results_report.h"
#include "tests/race/race_test_support.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/car_setup.h"

namespace vtr::test {

class EmptiedCircuitScene : public CarScene {
protected:
    void SetUp() override {
        EngineConfig config = ShippedHeadlessConfig(kStep, 5);
        engine = std::make_unique<Engine>(config);
        engine->AddModule(std::make_unique<PhysicsModule>());
        Time::SetStepLength(kStep);
        ASSERT_TRUE(engine->LoadSceneNow("Demo-Circuit"));
        FindObjectOfType<RaceResultsReport>()->SetEnabled(false);
        Steps(1);
        for (VtrCar_Setup* raced : FindObjectsOfType<VtrCar_Setup>()) Destroy(raced->GetObject());
        Steps(1);
    }

    // Every car template the race scene names: the computer cars and the player's.
    static std::vector<std::shared_ptr<Template>> RaceCarTemplates() {
        const auto* manager = FindObjectOfType<Race_Manager>();
        std::vector<std::shared_ptr<Template>> cars = manager->AIRacerPrefab;
        const auto* store = manager->GetComponent<Race_PrefabStore>();
        cars.insert(cars.end(), store->HumanRacerPrefab.begin(), store->HumanRacerPrefab.end());
        return cars;
    }
};

}  // namespace vtr::test
