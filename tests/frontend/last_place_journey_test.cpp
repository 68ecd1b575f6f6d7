// The journey's other ending, on the shipped game: the player chose a one-lap circuit race on
// Demo-Circuit, races one computer car, comes in last, sees the results with their Continue
// button, and Continue takes the player back to the start screen. Nobody is at the controls, so the
// computer driver drives the player's car too; drag that holds the player's car back makes it
// the slower one.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/race_choice.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/world.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_skin.h"
#include "platform/input/input_module.h"
#include "platform/io/settings.h"
#include "platform/physics/physics_module.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "vehicle/car_engine.h"
#include "tests/headless_engine_config.h"
#include "tests/platform/io/temp_dir.h"

namespace vtr::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMaxRaceSeconds = 400.0f;
// 1/s: a car held back by it loses 40 % of its speed per second, so it tops out far below the other
// car's speed and still gets round the lap (some 2:20 against 1:30).
constexpr float kHoldingDrag = 0.4f;

TEST(LastPlaceJourney, ThePlayerLastInAOneLapCircuitRaceSeesTheResultsAndContinuesToTheStartScreen) {
    testing::TempDir dir;
    Settings::Open(dir.Path());
    RaceChoice{.track = "Demo-Circuit", .type = RaceTypeEnum::Circuit, .laps = 1}.Save();

    EngineConfig config =
        HeadlessConfig(std::filesystem::path(VANTOR_SOURCE_DIR) / "resources", kFrame, 7);
    config.unattended = true;
    auto engine = std::make_unique<Engine>(config);
    engine->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
    engine->AddModule(std::make_unique<PhysicsModule>());
    auto guiModule = std::make_unique<GuiModule>(GuiBackend::Recording);
    GuiModule& gui = *guiModule;
    gui.SetDefaultSkin(GuiSkin::BuiltIn());
    gui.UseScriptedInput();
    engine->AddModule(std::move(guiModule));

    ASSERT_TRUE(engine->LoadSceneNow("Demo-Circuit"));
    Race_Manager* manager = FindObjectOfType<Race_Manager>();
    ASSERT_NE(manager, nullptr);
    manager->RacePlayers = 2;
    engine->RunFrame();  // the race manager spawns the cars
    EXPECT_EQ(manager->RaceType, RaceTypeEnum::Circuit);
    EXPECT_EQ(manager->RaceLaps, 1);
    Object* player = FindObjectWithTag("Player");
    ASSERT_NE(player, nullptr);
    // The body's own drag, which the engine restores wherever the road asks for none.
    player->GetComponent<VtrCar_Engine>()->DefinedForwardDrag = kHoldingDrag;

    const int frames = static_cast<int>(kMaxRaceSeconds / kFrame);
    for (int i = 0; i < frames && gui.Recorder().Find("Continue") == nullptr; ++i) engine->RunFrame();
    ASSERT_TRUE(manager->IsRaceFinished);
    ASSERT_EQ(manager->RegisteredRacers().size(), 2u);
    const Racer_Detail& last = *manager->RegisteredRacers().back();
    EXPECT_TRUE(last.IsPlayer);
    EXPECT_TRUE(last.RacerFinished);
    EXPECT_EQ(last.RacerStanding, 2.0f);
    ASSERT_NE(gui.Recorder().Find("Continue"), nullptr) << gui.Recorder().Describe();

    ASSERT_TRUE(gui.Recorder().PressButton("Continue"));
    // A headless race's end asks the run to stop, which RunFrames honours; the player stays on.
    for (int i = 0; i < 3; ++i) engine->RunFrame();
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), 0);
    EXPECT_NE(FindObject("_StartScreen"), nullptr);

    engine.reset();
    Settings::Close();
}

}  // namespace
}  // namespace vtr::test
