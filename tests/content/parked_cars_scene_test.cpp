// Eight computer cars race one lap of each shipped track, over several seeds: a car that has
// finished parks in its own place at the side of the road past the line, and no car finishing after
// it runs into it on its way to its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_module.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "tests/race/race_test_support.h"

namespace vtr {

// Counts the contacts of its car, once finished, with a racer that finished after it or is still
// racing.
class FinishedContactCounter : public Component {
public:
    int contacts = 0;
    std::string last;  // the other racer of the last contact
    void OnCollisionEnter(const Collision& collision) override {
        const auto* own = GetComponent<Racer_Register>();
        if (own == nullptr || !own->IsRacerFinished || !own->RacerDetail || collision.object == nullptr)
            return;
        const auto* other = collision.object->GetComponentInParent<Racer_Register>();
        if (other == nullptr || !other->RacerDetail) return;
        if (other->IsRacerFinished && other->RacerDetail->RacerTotalTime <= own->RacerDetail->RacerTotalTime)
            return;
        ++contacts;
        last = other->RacerDetail->RacerName;
    }
};
VTR_COMPONENT(FinishedContactCounter);

namespace {

constexpr float kFrame = 1.0f / 60.0f;  // s
constexpr float kRaceLimit = 300.0f;    // s of race clock for one lap

struct ParkCase {
    const char* scene;
    uint64_t seed;
};

class ParkedCars : public ::testing::TestWithParam<ParkCase> {};

TEST_P(ParkedCars, NoFinishedCarIsHitByALaterFinisher) {
    auto engine = std::make_unique<Engine>(test::ShippedHeadlessConfig(kFrame, GetParam().seed));
    engine->AddModule(std::make_unique<PhysicsModule>());
    std::string error;
    for (const char* set :
         {"_RaceManager/Race_Manager.HumanRacerPrefab=null", "_RaceManager/Race_Manager.RacePlayers=8",
          "_RaceManager/Race_Manager.RaceLaps=1"}) {
        ASSERT_TRUE(engine->AddFieldOverride(set, error)) << error;
    }
    ASSERT_TRUE(engine->LoadSceneNow(GetParam().scene));
    engine->RunFrames(1);
    const auto* manager = FindObjectOfType<Race_Manager>();
    ASSERT_NE(manager, nullptr);
    std::vector<FinishedContactCounter*> counters;
    for (Racer_Register* car : FindObjectsOfType<Racer_Register>())
        counters.push_back(&car->GetObject().AddComponent<FinishedContactCounter>());
    ASSERT_EQ(counters.size(), 8u);
    while (!manager->IsRaceFinished && manager->TimeTotal < kRaceLimit) engine->RunFrames(1);
    ASSERT_TRUE(manager->IsRaceFinished);
    for (const FinishedContactCounter* counter : counters) {
        const auto* racer = counter->GetComponent<Racer_Register>();
        EXPECT_EQ(counter->contacts, 0)
            << racer->RacerDetail->RacerName << " was hit after finishing, last by " << counter->last;
    }
}

INSTANTIATE_TEST_SUITE_P(Races, ParkedCars,
                         ::testing::Values(ParkCase{"Demo-Circuit", 1}, ParkCase{"Demo-Circuit", 3},
                                           ParkCase{"Demo-Circuit", 5}, ParkCase{"Demo-Sprint", 1},
                                           ParkCase{"Demo-Sprint", 3}, ParkCase{"Demo-Sprint", 5}),
                         [](const auto& info) {
                             std::string scene = info.param.scene;
                             scene.erase(scene.find('-'), 1);
                             return scene + "_Seed" + std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace vtr
