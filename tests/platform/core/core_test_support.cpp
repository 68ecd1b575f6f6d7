/*
 * Backs the engine tests with a process-wide list of recorded lifecycle steps and one optional
 * hook run after each step. Recorders write to the list, tests read it through CallsOf, and the
 * fixture resets list and hook around each engine.
 */
#include "tests/platform/core/core_test_support.h"

#include "platform/core/type_registry.h"
#include "platform/io/resources.h"

VTR_COMPONENT(vtr::test::Recorder);
VTR_COMPONENT_NAMED(vtr::test::EarlyRecorder, "EarlyRecorder", -100);
VTR_COMPONENT_NAMED(vtr::test::LateRecorder, "LateRecorder", 100);

namespace vtr::test {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

StepHook& Hook() {
    static StepHook hook;
    return hook;
}

std::vector<std::string> CallsOf(std::initializer_list<std::string_view> steps) {
    std::vector<std::string> found;
    for (const std::string& call : Calls()) {
        // "A.Start" yields "Start"; the cut is at the first dot, so object names must not contain
        // one.
        const std::string_view step = std::string_view(call).substr(call.find('.') + 1);
        for (std::string_view wanted : steps) {
            if (step == wanted) found.push_back(call);
        }
    }
    return found;
}

void Recorder::Record(const std::string& step) {
    // The line is stored before the hook runs, so whatever the hook triggers is listed after it.
    Calls().push_back(GetObject().Name() + "." + step);
    if (Hook()) Hook()(*this, step);
}

void EngineTest::MakeEngine(float frameTime) {
    // The old engine goes first, so steps recorded during its teardown are cleared with the rest.
    engine.reset();
    Calls().clear();
    Hook() = nullptr;
    EngineConfig config;
    config.fixedFrameTime = frameTime;
    config.projectSettingsFile = VANTOR_TEST_PROJECT_FILE;
    config.resourcesDir = VANTOR_TEST_FIXTURES;
    engine = std::make_unique<Engine>(config);
}

void EngineTest::TearDown() {
    // The hook may refer to locals of the finished test body, so it is dropped before the engine
    // is destroyed.
    Hook() = nullptr;
    engine.reset();
    Calls().clear();
}

bool EngineTest::Load(std::string_view json, std::string_view name) {
    return engine->LoadSceneFromText(json, name);
}

}  // namespace vtr::test
