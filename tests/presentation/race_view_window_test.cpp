// End to end in a real window (Xvfb, or SDL's offscreen driver): the fixture race with the race
// camera and the standard HUD, pictured during the countdown, in the race and at the results.
// Set VANTOR_HUD_SCREENSHOTS to a folder to keep the pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/gui/gui_module.h"
#include "platform/input/input_module.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/render_module.h"
#include "presentation/race_camera.h"
#include "presentation/race_ui.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "tests/platform/render/png_image.h"
#include "tests/presentation/presentation_test_support.h"

namespace vtr::test {
namespace {

class RaceViewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        config.resourcesDir = resources.Dir();
        config.projectSettingsFile = resources.Dir() / "project.json";
        config.seed = 3;
        engine = std::make_unique<Engine>(config);
        engine->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
        engine->AddModule(std::make_unique<PhysicsModule>());
        RenderConfig render;
        render.headless = false;
        render.window.vsync = false;
        auto renderModule = std::make_unique<RenderModule>(render);
        renderer = renderModule.get();
        engine->AddModule(std::move(renderModule));
        engine->AddModule(std::make_unique<GuiModule>(GuiBackend::Window));
    }
    void TearDown() override { engine.reset(); }

    // Runs one frame and returns its picture (kept under NAME when asked).
    Image Shot(const std::string& name) {
        const auto file = resources.Dir() / (name + ".png");
        renderer->SaveScreenshotNow(file.string());
        engine->RunFrame();
        if (const char* keep = std::getenv("VANTOR_HUD_SCREENSHOTS")) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return ReadPng(file);
    }

    // The picture's pixel where the world point is seen.
    static const uint8_t* Seen(const Image& image, const Vector3& world) {
        const Vector3 screen = Camera::Main()->WorldToScreenPoint(world);
        return image.At(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
    }

    FixtureResources resources;
    std::unique_ptr<Engine> engine;
    RenderModule* renderer = nullptr;
};

TEST_F(RaceViewWindow, ChaseViewShowsTheCarUnderAReadableHud) {
    std::ifstream file(resources.Dir() / "scenes/race_view.json");
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_TRUE(engine->LoadSceneFromText(text.str(), "scenes/race_view.json"));
    ASSERT_TRUE(renderer->Windowed())
        << "no window could be opened (run under xvfb-run or SDL_VIDEODRIVER=offscreen)";
    engine->RunFrames(30);

    Race_Manager& manager = *FindObjectOfType<Race_Manager>();
    Race_Camera& camera = *FindObjectOfType<Race_Camera>();
    Node& followed = *camera.target_cache.Get();
    Object& car = followed.Parent()->GetObject();
    for (const char* name : {"Mara", "Ostin", "Vell", "Kito"}) {
        auto racer = std::make_shared<Racer_Detail>();
        racer->RacerName = name;
        racer->RacerLap = 1;
        manager.RegisterToGame(racer);
    }

    const Image countdown = Shot("race_countdown");
    ASSERT_EQ(countdown.width, 960);
    // The lap window's panel darkens the sky behind it.
    const uint8_t* panel = countdown.At(300, 30);
    EXPECT_LT(panel[0] + panel[1] + panel[2], 3 * 110);

    // The race: the lights went out, the car drives off and the camera follows.
    engine->RunFrames(300);
    ASSERT_TRUE(manager.IsRaceStarted);
    // The car glides off along its heading just above the road (it has no wheels to roll on).
    Rigidbody& body = *car.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    car.GetNode().SetPosition(car.GetNode().Position() + Vector3(0, 0.3f, 0));
    body.SetAngularVelocity(Vector3::zero);
    body.SetVelocity(followed.Parent()->Forward() * 25.0f);
    const float distances[] = {1820.0f, 1760.0f, 1905.5f, 1790.0f};
    for (size_t i = 0; i < manager.ListRacers.size(); ++i)
        manager.ListRacers[i]->RacerDistance = distances[i];
    engine->RunFrames(90);
    const Image race = Shot("race_mid");
    const uint8_t* paint = Seen(race, car.GetNode().TransformPoint(Vector3(0, 0.7f, -1.5f)));
    EXPECT_GT(paint[0], paint[1] + 40) << "the red car is in view";
    EXPECT_GT(paint[0], paint[2] + 40);
    EXPECT_NEAR(Camera::Main()->WorldToScreenPoint(followed.Position()).x, 480.0f, 40.0f) << "centred";

    const float totals[] = {185.42f, 188.9f, 0.0f, 191.07f};
    for (size_t i = 0; i < manager.ListRacers.size(); ++i) {
        Racer_Detail& racer = *manager.ListRacers[i];
        racer.RacerFinished = totals[i] > 0.0f;
        racer.RacerTotalTime = totals[i];
        if (racer.RacerFinished)
            racer.RacerLapTimes = {totals[i] / 3.0f - 1.5f, totals[i] / 3.0f, totals[i] / 3.0f + 1.5f};
    }
    FindObjectOfType<Race_UI>()->RaceFinished("Sprint");
    engine->RunFrames(2);
    const Image results = Shot("race_results");
    // The results panel is dark in the middle of the screen.
    const uint8_t* middle = results.At(480 - 150, 320 - 100);
    EXPECT_LT(middle[0] + middle[1] + middle[2], 3 * 90);
}

}  // namespace
}  // namespace vtr::test
