// All-computer races on the shipped tracks, headless under the real loop and physics: every race
// type on both tracks over several seeds must end within ten minutes of race clock, every racer
// must finish or be knocked out (a time attack ends on its own clock), nobody may stand still on
// the way, and the standings must agree with the lap times and speeds the records hold.
//
// "Stuck" means the racer's remaining distance (its record's RacerDistance: what is left of the
// lap plus the laps to come) has not come down by kHeadway metres in kStuckWindow seconds while
// it was racing. That catches a car pinned against a wall as much as a car whose progress along
// the distance points stopped counting.
//
// At every step every car stays inside the barriers: the horizontal line from the nearest point of
// the waypoint line to the car's centre crosses no barrier collider.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "drivers/vtr_racer_pro_ai.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "race/race_enums.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "tests/content/track_barriers.h"
#include "tests/race/race_test_support.h"

namespace vtr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;   // s, the headless game's frame
constexpr float kRaceLimit = 600.0f;     // s of race clock
constexpr float kStuckWindow = 30.0f;    // s without headway that count as stuck
constexpr float kHeadway = 10.0f;        // m the remaining distance must come down by in that window
constexpr float kTimeTolerance = 0.05f;  // s between the lap times' sum and the total time

struct RaceCase {
    const char* scene;
    RaceTypeEnum type;
    uint64_t seed;
};

void PrintTo(const RaceCase& race, std::ostream* out) {
    *out << race.scene << ", " << RaceTypeName(race.type) << ", seed " << race.seed;
}

std::vector<RaceCase> AllCases() {
    const char* scenes[] = {"Demo-Circuit", "Demo-Sprint"};
    const RaceTypeEnum types[] = {RaceTypeEnum::Sprint, RaceTypeEnum::Circuit, RaceTypeEnum::TimeAttack,
                                  RaceTypeEnum::LapKnockout, RaceTypeEnum::Speedtrap};
    const uint64_t seeds[] = {1, 2, 3, 5};
    std::vector<RaceCase> cases;
    for (const char* scene : scenes) {
        for (RaceTypeEnum type : types) {
            for (uint64_t seed : seeds) cases.push_back({scene, type, seed});
        }
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<RaceCase>& info) {
    std::string scene = info.param.scene;
    scene.erase(std::remove(scene.begin(), scene.end(), '-'), scene.end());
    return scene + "_" + std::string(RaceTypeName(info.param.type)) + "_Seed" +
           std::to_string(info.param.seed);
}

// One racer as the race saw it, with the headway watch.
struct Watched {
    Racer_Register* car;
    float bestDistance;    // the lowest remaining distance so far, m
    float bestDistanceAt;  // race clock when it came down by kHeadway last, s
};

// Where RACER stands, for a failure message.
std::string Describe(const Racer_Register& racer, const Race_Manager& manager) {
    std::ostringstream text;
    const Racer_Detail& record = *racer.RacerDetail;
    const Vector3 position = racer.GetNode().Position();
    const Rigidbody* body = racer.GetComponent<Rigidbody>();
    text << "\"" << record.RacerName << "\" (" << racer.GetObject().Name() << ") on lap "
         << racer.GamerCurrentLap << " of " << manager.RaceLaps << ", distance point "
         << racer.CurrentDistancePointIndex << " of " << racer.DistanceArrayLenght << " (last "
         << racer.LastDistancePointIndex << ", hit last point " << racer.HitLastDP << "), "
         << record.RacerDistance << " m to go, at (" << position.x << ", " << position.z << ") moving "
         << (body != nullptr ? body->Velocity().Magnitude() * 3.6f : 0.0f) << " km/h"
         << (racer.IsRacerStarted ? "" : ", never passed the start trigger");
    return text.str();
}

class AllComputerRace : public ::testing::TestWithParam<RaceCase> {
protected:
    void SetUp() override {
        EngineConfig config = test::ShippedHeadlessConfig(kFrame, GetParam().seed);
        engine_ = std::make_unique<Engine>(config);
        engine_->AddModule(std::make_unique<PhysicsModule>());
        std::string error;
        ASSERT_TRUE(engine_->AddFieldOverride("_RaceManager/Race_Manager.HumanRacerPrefab=null", error))
            << error;
        ASSERT_TRUE(engine_->AddFieldOverride(
            "_RaceManager/Race_Manager.RaceType=" + std::string(RaceTypeName(GetParam().type)), error))
            << error;
        ASSERT_TRUE(engine_->LoadSceneNow(GetParam().scene));
        engine_->RunFrames(1);
        manager_ = FindObjectOfType<Race_Manager>();
        ASSERT_NE(manager_, nullptr);
        for (Racer_Register* car : FindObjectsOfType<Racer_Register>()) {
            ASSERT_TRUE(car->RacerDetail) << car->GetObject().Name() << " is not registered";
            watched_.push_back({car, car->RacerDetail->RacerDistance, 0.0f});
        }
        ASSERT_GE(watched_.size(), 2u);
        barriers_ = std::make_unique<test::TrackBarriers>();
        ASSERT_TRUE(barriers_->Valid()) << "no waypoints or barrier colliders";
    }

    // Runs the race until it is over; fails at the first racer that makes no headway.
    void RunRace() {
        while (!manager_->IsRaceFinished && manager_->TimeTotal < kRaceLimit) {
            engine_->RunFrames(1);
            if (!manager_->IsRaceStarted) continue;
            const float now = manager_->TimeTotal;
            for (Watched& racer : watched_) {
                const Racer_Register& car = *racer.car;
                ASSERT_FALSE(barriers_->Outside(car.GetNode().Position()))
                    << "outside the barrier at " << now << " s of race clock: " << Describe(car, *manager_);
                if (car.IsRacerFinished || car.IsRacerDestroyed) continue;
                const float distance = car.RacerDetail->RacerDistance;
                if (distance < racer.bestDistance - kHeadway) {
                    racer.bestDistance = distance;
                    racer.bestDistanceAt = now;
                }
                ASSERT_LT(now - racer.bestDistanceAt, kStuckWindow)
                    << "stuck: no headway for " << kStuckWindow << " s at " << now
                    << " s of race clock: " << Describe(car, *manager_);
            }
        }
        if (manager_->IsRaceFinished) return;
        std::string late;
        for (const Watched& racer : watched_) {
            if (!racer.car->IsRacerFinished) late += "\n  " + Describe(*racer.car, *manager_);
        }
        FAIL() << "the race is not over after " << kRaceLimit << " s of race clock; still out:" << late;
    }

    std::unique_ptr<Engine> engine_;
    Race_Manager* manager_ = nullptr;
    std::vector<Watched> watched_;
    std::unique_ptr<test::TrackBarriers> barriers_;
};

TEST_P(AllComputerRace, EndsInTimeWithStandingsThatAgreeWithTheRecords) {
    ASSERT_NO_FATAL_FAILURE(RunRace());
    const RaceTypeEnum type = GetParam().type;
    const std::vector<std::shared_ptr<Racer_Detail>>& standings = manager_->RegisteredRacers();
    const auto laps = static_cast<size_t>(manager_->RaceLaps);

    for (const auto& record : standings) {
        const std::string& name = record->RacerName;
        if (type == RaceTypeEnum::TimeAttack) continue;  // its clock ends the race for everyone
        EXPECT_TRUE(record->RacerFinished) << "\"" << name << "\" never ended its race";
        if (!record->RacerFinished || record->RacerDestroyed) continue;
        ASSERT_EQ(record->RacerLapTimes.size(), laps)
            << "\"" << name << "\" finished after the wrong lap count";
        const float sum = std::accumulate(record->RacerLapTimes.begin(), record->RacerLapTimes.end(), 0.0f);
        EXPECT_NEAR(sum, record->RacerTotalTime, kTimeTolerance) << "\"" << name << "\": lap times and total";
        EXPECT_FLOAT_EQ(*std::min_element(record->RacerLapTimes.begin(), record->RacerLapTimes.end()),
                        record->RacerBestTime)
            << "\"" << name << "\": the best lap is not the fastest lap";
    }

    std::vector<const Racer_Detail*> finishers;  // in race order, knock-outs left out
    for (const auto& record : standings) {
        if (record->RacerFinished && !record->RacerDestroyed) finishers.push_back(record.get());
    }
    switch (type) {
        case RaceTypeEnum::Sprint:
        case RaceTypeEnum::Circuit:
        case RaceTypeEnum::LapKnockout:
            for (size_t i = 1; i < finishers.size(); ++i) {
                EXPECT_LE(finishers[i - 1]->RacerTotalTime, finishers[i]->RacerTotalTime)
                    << "\"" << finishers[i - 1]->RacerName << "\" ranks above \"" << finishers[i]->RacerName
                    << "\" with a longer total time";
            }
            break;
        case RaceTypeEnum::Speedtrap:
            // Ranked by trap speeds while racing; every finisher was timed in the traps.
            for (const Racer_Detail* racer : finishers) {
                EXPECT_GT(racer->RacerHighestSpeed(), 0.0f)
                    << "\"" << racer->RacerName << "\" passed no speed trap";
            }
            break;
        case RaceTypeEnum::TimeAttack: {
            // The checkpoint times are tight for the best computer driver (the pro) but enough:
            // with one in the race, the clock lasts until some car is through all its laps.
            const bool proRaces = std::any_of(watched_.begin(), watched_.end(), [](const Watched& racer) {
                const auto* driver = racer.car->GetComponent<Vtr_Racer_Pro_AI>();
                return driver != nullptr && driver->AILevelBehavior == eAIProLevel::Pro;
            });
            const bool completed = std::any_of(standings.begin(), standings.end(), [&](const auto& record) {
                return record->RacerLapTimes.size() == laps;
            });
            if (proRaces) {
                EXPECT_TRUE(completed)
                    << "the time ran out after " << manager_->TimeTotal << " s with no car through all "
                    << laps << " laps, a pro driver among them";
            }
            break;
        }
    }

    if (type == RaceTypeEnum::LapKnockout) {
        const auto knockedOut = std::count_if(standings.begin(), standings.end(),
                                              [](const auto& record) { return record->RacerDestroyed; });
        EXPECT_GE(knockedOut, 1) << "a knockout race without a knockout";
        EXPECT_LE(knockedOut, std::max<int64_t>(manager_->RaceLaps, 1));
        for (size_t i = 1; i < standings.size(); ++i) {
            EXPECT_FALSE(standings[i - 1]->RacerDestroyed && !standings[i]->RacerDestroyed)
                << "knocked-out \"" << standings[i - 1]->RacerName << "\" ranks above survivor \""
                << standings[i]->RacerName << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Races, AllComputerRace, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace vtr
