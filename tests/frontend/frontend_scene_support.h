#pragma once
// The front-end scene tests: a headless engine on the fixture build list (0 start screen with the
// services gateway, 1 car screen, 2 race with the crash menu), the GUI module recording, and the
// recording services installed with a config whose every identifier and link is distinct from
// the built-in defaults, so a test sees where each value came from.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/gui/gui_module.h"
#include "platform/services/recording_services.h"
#include "platform/services/services.h"

namespace vtr::test {

ServicesConfig DistinctServicesConfig();

class FrontendSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs no services at all, as in the headless runner without the services module.
    void InstallNoServices() { Services::Install({}); }
    // Loads build-list scene INDEX at once; fails the test on a load error.
    void LoadNow(int index);
    // Runs frames until SECONDS of game time have passed.
    void RunSeconds(float seconds);
    // The service calls recorded since the last ClearCalls, and clears them.
    std::vector<std::string> TakeCalls();
    int InfoCount(std::string_view text) const { return log.Count(LogLevel::Info, text); }
    GuiRecorder& Recorder() { return gui->Recorder(); }

    ServicesConfig config = DistinctServicesConfig();
    RecordingServices services;  // outlives the engine: the gateway's adverts come from it
    Log::Capture log;
    std::unique_ptr<Engine> engine;
    GuiModule* gui = nullptr;

private:
    ServiceSet previous_;
};

}  // namespace vtr::test
