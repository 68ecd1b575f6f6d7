// Computer cars racing the fixture oval.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "control/vtr_car_c2_ai.h"
#include "drivers/vtr_racer_pro_ai.h"
#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/car_engine.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "tests/drivers/driver_scene_support.h"

namespace vtr::test {
namespace {

class SceneProDriver : public DriverScene {};

TEST_F(SceneProDriver, OneCarDrivesThreeLapsOnTheRoad) {
    if (const char* level = std::getenv("LEVEL")) {
        EditCar([&](nlohmann::json& car) { ComponentFields(car, "Vtr_Racer_Pro_AI")["AILevelBehavior"] = level; });
    }
    LoadOval([](nlohmann::json& scene) { ComponentFields(SceneObject(scene, "_RaceManager"), "Race_Manager")["RacePlayers"] = 1; });
    std::vector<AiCar> cars = Cars();
    ASSERT_EQ(cars.size(), 1u);
    const AiCar car = cars[0];
    float worst = 0.0f;
    float top = 0.0f;
    Log::Capture log;
    int frame = 0;
    const bool finished = RunUntil([&] { return car.registration->IsRacerFinished; }, 300.0f, [&] {
        if (++frame % 25 == 0 && std::getenv("TRACE")) {
            const Vector3 p = car.Position();
            std::printf("t %.1f pos %.1f %.1f v %.0f wp %d thr %.2f st %.2f rev %d gear %d off %.1f\n", frame * 0.02f, p.x, p.z,
                        car.SpeedKmh(), car.driver->currentWaypoint, car.driver->VtrThrottle, car.driver->VtrSteer,
                        car.driver->AIReversing, car.engine->CurrentGear, DistanceFromLine(p));
        }
        if (DistanceFromLine(car.Position()) > worst && std::getenv("TRACE2")) std::printf("worst now %.2f at %.1f %.1f t %.1f v %.0f wp %d esc %.2f\n", DistanceFromLine(car.Position()), car.Position().x, car.Position().z, frame*0.02f, car.SpeedKmh(), car.driver->currentWaypoint, car.driver->EscapeDistance);
        worst = std::max(worst, DistanceFromLine(car.Position()));
        top = std::max(top, car.SpeedKmh());
    });
    std::printf("worst %.2f top %.1f laps:", worst, top);
    if (car.registration->RacerDetail) for (float t : car.registration->RacerDetail->RacerLapTimes) std::printf(" %.2f", t);
    std::printf("\n");
    for (const auto& e : log.Entries()) std::printf("LOG %d %s\n", (int)e.level, e.text.c_str());
    EXPECT_TRUE(finished);
    EXPECT_LT(worst, kRoadHalfWidth);
}

}  // namespace
}  // namespace vtr::test
