#pragma once
// Shared pieces of the core tests: an engine per test on the project's settings, and a component
// that records every lifecycle step it gets as "object.Step" lines.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace vtr::test {

// Every step the recording components got, in order.
std::vector<std::string>& Calls();
// Called after each recorded step; tests put behaviour here ("when B starts, disable C").
using StepHook = std::function<void(Component& component, std::string_view step)>;
StepHook& Hook();

// The lines of CALLS that start with one of PREFIXES... or all when none given; for short asserts.
std::vector<std::string> CallsOf(std::initializer_list<std::string_view> steps);

class Recorder : public Component {
public:
    void OnCreate() override { Record("Create"); }
    void OnStart() override { Record("Start"); }
    void OnPhysicsStep() override { Record("Physics"); }
    void OnFrame() override { Record("Frame"); }
    void OnLateFrame() override { Record("Late"); }
    void OnGui() override { Record("Gui"); }
    void OnDestroy() override { Record("Destroy"); }
    void OnSceneLoaded(int sceneIndex) override { Record("Loaded" + std::to_string(sceneIndex)); }

protected:
    void Record(const std::string& step);
};

// The same with an execution order before and after the default.
class EarlyRecorder : public Recorder {};
class LateRecorder : public Recorder {};

// An engine for each test, headless with a fixed frame time, on the project's settings and the
// fixture resources (tests/platform/core/fixtures).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { MakeEngine(1.0f / 50.0f); }
    void TearDown() override;
    void MakeEngine(float frameTime);
    // Loads JSON as "scenes/test.json"; false on a load error.
    bool Load(std::string_view json, std::string_view name = "scenes/test.json");

    std::unique_ptr<Engine> engine;
};

}  // namespace vtr::test
