/*
 * Each test gets its own engine with a recording GUI and scripted input, running against a service
 * set that logs its calls. Setup installs those services before the engine exists, and teardown
 * destroys the engine before putting the previous ones back.
 */
#include "tests/frontend/frontend_scene_support.h"

#include <cmath>

#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/gui/gui_skin.h"

namespace vtr::test {

ServicesConfig DistinctServicesConfig() {
    ServicesConfig config;
    config.primaryInterstitialId = "test-interstitial";
    config.primaryBannerId = "test-banner";
    config.testDeviceId = "FEDCBA9876543210FEDCBA9876543210";
    config.leaderboardId = "test.board";
    config.rateLink = "https://links.test/rate";
    config.moreGamesLink = "https://links.test/more";
    config.socialPageLink = "https://links.test/social";
    config.shareText = "Race me: https://links.test/store";
    return config;
}

void FrontendSceneTest::SetUp() {
    previous_ = Services::Installed();
    Services::Install(services.Set(&config));
    EngineConfig engineConfig;
    engineConfig.fixedFrameTime = 1.0f / 50.0f;
    engineConfig.resourcesDir = VANTOR_TEST_FIXTURES;
    engineConfig.projectSettingsFile = VANTOR_TEST_FIXTURES "/project.json";
    engine = std::make_unique<Engine>(engineConfig);
    auto module = std::make_unique<GuiModule>(GuiBackend::Recording);
    // Taken before the move below hands the module to the engine, so it is valid only while the
    // engine lives.
    gui = module.get();
    gui->SetDefaultSkin(GuiSkin::BuiltIn());
    gui->UseScriptedInput();
    engine->AddModule(std::move(module));
}

void FrontendSceneTest::TearDown() {
    engine.reset();
    // Undoes a size set by a test, such as 1920 by 1280, which would otherwise carry over.
    Screen::SetSize(960, 640);
    Services::Install(previous_);
}

void FrontendSceneTest::LoadNow(int index) {
    ASSERT_TRUE(engine->LoadSceneNow(std::to_string(index)));
}

void FrontendSceneTest::RunSeconds(float seconds) {
    // Whole frames of 0.02 s run until this time is reached, so 0.05 s takes three.
    const double until = Time::GameTimeDouble() + seconds;
    while (Time::GameTimeDouble() < until) engine->RunFrame();
}

std::vector<std::string> FrontendSceneTest::TakeCalls() {
    std::vector<std::string> calls = services.Calls();
    services.ClearCalls();
    return calls;
}

}  // namespace vtr::test
