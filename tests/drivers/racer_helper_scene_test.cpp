// The shared recovery helper on the fixture oval: it resets a stranded racing car beside the
// line, measures its speed, refuses a car that is not racing, and forgets everything when its
// scene unloads (run under the sanitizer build, nothing it holds may point into the old scene).

#include <gtest/gtest.h>

#include "drivers/vtr_racer_helper.h"
#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "race/racer_register.h"
#include "tests/drivers/driver_scene_support.h"

namespace vtr::test {
namespace {

using nlohmann::json;

class SceneRacerHelper : public DriverScene {
protected:
    void TearDown() override {
        Vtr_Racer_Helper::Clear();
        DriverScene::TearDown();
    }
    // The oval with one computer car and a helper on the race manager's object; the helper holds
    // the car.
    AiCar LoadWithHelper() {
        LoadOval([](json& scene) {
            ComponentFields(SceneObject(scene, "_RaceManager"), "Race_Manager")["RacePlayers"] = 1;
            SceneObject(scene, "_RaceManager")["components"].push_back({{"type", "Vtr_Racer_Helper"}});
        });
        const AiCar car = Cars().front();
        Vtr_Racer_Helper::HelperInit(car.root->GetNode());
        return car;
    }
};

TEST_F(SceneRacerHelper, PutsAStrandedRacingCarBackBesideTheLine) {
    Log::Capture log;
    const AiCar car = LoadWithHelper();
    car.registration->IsRacerStarted = true;
    // 30 m off the first straight, rolling.
    car.root->GetNode().SetPosition({100, 0.5f, -30});
    car.body->SetVelocity({0, 0, 10});
    Steps(1);
    EXPECT_NEAR(Vtr_Racer_Helper::CarSpeedKm, 36.0f, 3.0f);

    Vtr_Racer_Helper::RecoverCar();
    EXPECT_LT(DistanceFromLine(car.Position()), 1.0f);
    EXPECT_EQ(car.body->Velocity().Magnitude(), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Info, "Resetting Player Car"), 1);
    EXPECT_TRUE(Vtr_Racer_Helper::Recovery.layerChangeStarted);

    // A finished car stays where it is.
    car.registration->IsRacerFinished = true;
    car.root->GetNode().SetPosition({100, 0.5f, -30});
    Vtr_Racer_Helper::RecoverCar();
    EXPECT_EQ(car.Position().z, -30.0f);
    EXPECT_EQ(log.Count(LogLevel::Info, "Resetting Player Car"), 1);
}

TEST_F(SceneRacerHelper, LoadingAnotherSceneLeavesNothingOfTheOldOne) {
    LoadWithHelper();
    ASSERT_NE(Vtr_Racer_Helper::CachedTransform.Get(), nullptr);
    ASSERT_FALSE(Vtr_Racer_Helper::Recovery.waypoints.empty());

    ASSERT_TRUE(engine->LoadSceneFromText(R"({"objects": [{"name": "Empty"}]})", "scenes/empty.json"));
    Steps(2);
    EXPECT_EQ(Vtr_Racer_Helper::CachedTransform.Get(), nullptr);
    EXPECT_EQ(Vtr_Racer_Helper::RaceManager.Get(), nullptr);
    EXPECT_EQ(Vtr_Racer_Helper::RaceRegister.Get(), nullptr);
    EXPECT_TRUE(Vtr_Racer_Helper::Recovery.waypoints.empty());
    EXPECT_EQ(Vtr_Racer_Helper::Recovery.waypointContainer.Get(), nullptr);
    EXPECT_FALSE(Vtr_Racer_Helper::Resetcar());
    Vtr_Racer_Helper::RecoverCar();  // nothing to reset; must not touch the destroyed car
}

}  // namespace
}  // namespace vtr::test
