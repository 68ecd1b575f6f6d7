// The keyboard player on the shipped circuit's grid among the race's computer cars, over several
// seeds: the drivers see the player's car as they see each other. A player flat out from the start
// is not run into from behind; a player who waits on the grid is driven round, not pushed down the
// road.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "control/ivtr_player_controller.h"
#include "control/vtr_car_c2_controller_base.h"
#include "drivers/vtr_racer_pro_ai.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input_module.h"
#include "platform/input/input_state.h"
#include "platform/input/key_code.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "tests/race/race_test_support.h"

namespace vtr {

// Counts the computer cars that run into the player's car from behind (the player ahead of them,
// in their lane), and the race time of the first.
class PlayerContactCounter : public Component {
public:
    int contacts = 0;
    float firstAt = -1.0f;  // s of race clock
    const Race_Manager* manager = nullptr;
    void OnCollisionEnter(const Collision& collision) override {
        if (collision.object == nullptr) return;
        const auto* driver = collision.object->GetComponentInParent<Vtr_Racer_Pro_AI>();
        if (driver == nullptr) return;
        const Vector3 player = driver->GetNode().InverseTransformPoint(GetNode().Position());
        if (!(player.z > 0.0f && std::fabs(player.x) < kSameLane)) return;
        if (contacts++ == 0 && manager != nullptr) firstAt = manager->TimeTotal;
    }

private:
    static constexpr float kSameLane = 1.2f;  // m between the two cars' centre lines
};
VTR_COMPONENT(PlayerContactCounter);

namespace {

constexpr float kFrame = 1.0f / 60.0f;  // s

enum class Start { FlatOut, Waits };

struct GridCase {
    Start start;
    uint64_t seed;
};

class PlayerAmongComputerCars : public ::testing::TestWithParam<GridCase> {
protected:
    void SetUp() override {
        Screen::SetSize(960, 640);
        engine_ = std::make_unique<Engine>(test::ShippedHeadlessConfig(kFrame, GetParam().seed));
        engine_->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
        engine_->AddModule(std::make_unique<PhysicsModule>());
        ASSERT_TRUE(engine_->LoadSceneNow("Demo-Circuit"));
        engine_->RunFrames(1);
        for (auto* candidate : FindObjectsOfType<VtrCar_C2_ControllerControllerBase>()) {
            if (dynamic_cast<IVtrPlayerController*>(candidate) != nullptr) player_ = &candidate->GetObject();
        }
        ASSERT_NE(player_, nullptr);
        manager_ = FindObjectOfType<Race_Manager>();
        ASSERT_NE(manager_, nullptr);
        counter_ = &player_->AddComponent<PlayerContactCounter>();
        counter_->manager = manager_;
    }
    void TearDown() override {
        engine_.reset();
        InputState::Current().Reset();
    }

    // Runs until the race clock reads SECONDS after the start.
    void RunUntilRaceTime(float seconds) {
        for (int i = 0; i < 60 * 60 && !(manager_->IsRaceStarted && manager_->TimeTotal >= seconds); ++i)
            engine_->RunFrames(1);
        ASSERT_TRUE(manager_->IsRaceStarted);
    }

    std::unique_ptr<Engine> engine_;
    Object* player_ = nullptr;
    Race_Manager* manager_ = nullptr;
    PlayerContactCounter* counter_ = nullptr;
};

TEST_P(PlayerAmongComputerCars, NoComputerCarRunsIntoThePlayer) {
    const GridCase& c = GetParam();
    if (c.start == Start::FlatOut) {
        InputState::Current().KeyEvent(KeyCode::UpArrow, true);
        RunUntilRaceTime(15.0f);
        EXPECT_EQ(counter_->contacts, 0) << "first hit at " << counter_->firstAt << " s";
        return;
    }
    RunUntilRaceTime(0.0f);
    const Vector3 grid = player_->GetNode().Position();
    RunUntilRaceTime(10.0f);
    const float moved = Vector3::Distance(player_->GetNode().Position(), grid);
    EXPECT_LT(moved, 2.0f) << "the waiting player was pushed; first hit at " << counter_->firstAt << " s";
    // Every computer car has gone by, the one behind in the same grid lane too: the player is last.
    const auto* registration = player_->GetComponent<Racer_Register>();
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(registration->RacerStanding, static_cast<int32_t>(manager_->ListRacers.size()));
}

std::string GridCaseName(const ::testing::TestParamInfo<GridCase>& info) {
    return std::string(info.param.start == Start::FlatOut ? "FlatOut" : "Waits") + "_Seed" +
           std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, PlayerAmongComputerCars,
    ::testing::Values(GridCase{Start::FlatOut, 1}, GridCase{Start::FlatOut, 2}, GridCase{Start::FlatOut, 3},
                      GridCase{Start::FlatOut, 4}, GridCase{Start::FlatOut, 5}, GridCase{Start::FlatOut, 6},
                      GridCase{Start::FlatOut, 7}, GridCase{Start::FlatOut, 8}, GridCase{Start::FlatOut, 9},
                      GridCase{Start::Waits, 1}, GridCase{Start::Waits, 2}, GridCase{Start::Waits, 3},
                      GridCase{Start::Waits, 5}, GridCase{Start::Waits, 7}, GridCase{Start::Waits, 9}),
    GridCaseName);

}  // namespace
}  // namespace vtr
