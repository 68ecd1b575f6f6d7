// Stepped routines: each kind of wait, where in the frame they resume, and when they stop.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/core/engine_module.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "tests/platform/core/core_test_support.h"

namespace vtr::test {

// Runs the routine a test hands it from its start step and records the steps around it.
class RoutineHost : public Component {
public:
    // Holds the routine body in one function-local static shared by all hosts, because the scene
    // file creates the component and a test can't pass it anything directly. The test sets it
    // before loading. The closure must stay in place while its routine runs, since a coroutine
    // lambda reads its captures through the closure object.
    static std::function<Routine(RoutineHost&)>& Body() {
        static std::function<Routine(RoutineHost&)> body;
        return body;
    }
    void OnStart() override {
        // An empty function would throw when called, so a host without a body starts no routine.
        if (Body()) StartRoutine(Body()(*this));
    }
    void OnPhysicsStep() override { Calls().push_back("physics"); }
    void OnFrame() override { Calls().push_back("frame"); }
    void OnLateFrame() override { Calls().push_back("late"); }
};

}  // namespace vtr::test

VTR_COMPONENT_NAMED(vtr::test::RoutineHost, "RoutineHost", 0);

namespace vtr::test {
namespace {

class IntegrateRecorder : public EngineModule {
public:
    // Writes into the same list as the component steps, so a test can compare the order of
    // integration and physics steps directly.
    void Integrate(float) override { Calls().push_back("integrate"); }
};

class RoutineTest : public EngineTest {
protected:
    // Each frame lasts 0.1 s unless a test calls MakeEngine again with its own frame time before
    // loading the host.
    void SetUp() override { MakeEngine(0.1f); }
    void TearDown() override {
        // The stored lambdas may capture the fixture, which is destroyed after each test, while
        // the static lives on into the next one.
        RoutineHost::Body() = nullptr;
        EngineTest::TearDown();
    }
    // The assertion returns from this helper only; the calling test goes on after a failed load.
    void LoadHost() {
        ASSERT_TRUE(Load(R"({"objects": [{"name": "Host", "components": [{"type": "RoutineHost"}]}]})"));
    }
    // The frame counts at which the routine marked progress.
    std::vector<int64_t> marks;
};

TEST_F(RoutineTest, WaitSecondsCountsScaledTimeAndNeverEndsAtScaleZero) {
    RoutineHost::Body() = [this](RoutineHost&) -> Routine {
        marks.push_back(Time::FrameCount());
        co_await WaitSeconds{0.5f};
        marks.push_back(Time::FrameCount());
    };
    LoadHost();
    engine->RunFrames(10);
    // Started in frame 1 at game time 0.1: resumes in the frame reaching 0.6.
    EXPECT_EQ(marks, (std::vector<int64_t>{1, 6}));

    marks.clear();
    // A new engine counts frames from 1 again, so the second half's marks don't depend on the ten
    // frames run above.
    MakeEngine(0.1f);
    LoadHost();
    // The routine starts at game time 0 and the clock stands still for 50 frames, so only the
    // first mark appears. At scale 2 each frame then adds 0.2 s: 0.2, 0.4, 0.6, which passes 0.5
    // in frame 53.
    Time::SetScale(0.0f);
    engine->RunFrames(50);
    EXPECT_EQ(marks, (std::vector<int64_t>{1}));
    Time::SetScale(2.0f);
    engine->RunFrames(3);
    EXPECT_EQ(marks, (std::vector<int64_t>{1, 53}));
}

TEST_F(RoutineTest, WaitRealSecondsIgnoresTheTimeScale) {
    // 0.125 and 0.375 are exact in binary, so three frames add up to the wait without rounding:
    // started in frame 1, resumed in frame 4.
    MakeEngine(0.125f);
    RoutineHost::Body() = [this](RoutineHost&) -> Routine {
        co_await WaitRealSeconds{0.375f};
        marks.push_back(Time::FrameCount());
    };
    LoadHost();
    Time::SetScale(0.0f);
    engine->RunFrames(6);
    EXPECT_EQ(marks, (std::vector<int64_t>{4}));
}

TEST_F(RoutineTest, NextFrameResumesAfterTheFrameStepsAndBeforeTheLateSteps) {
    // One physics step per frame at this frame time. The routine starts in frame 1 and its first
    // wait is not met by that same frame, so "resumed" first appears in frame 2.
    MakeEngine(0.02f);
    RoutineHost::Body() = [](RoutineHost&) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await NextFrame{};
            Calls().push_back("resumed");
        }
    };
    LoadHost();
    engine->RunFrames(3);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"physics", "frame", "late",             // started in frame 1
                                                 "physics", "frame", "resumed", "late",  // frame 2
                                                 "physics", "frame", "resumed", "late"}));  // frame 3
}

TEST_F(RoutineTest, NextPhysicsStepResumesAfterThePhysicsStepsBeforeIntegration) {
    MakeEngine(0.04f);  // two physics steps per frame
    engine->AddModule(std::make_unique<IntegrateRecorder>());
    RoutineHost::Body() = [](RoutineHost&) -> Routine {
        // Two frames hold four physics steps and the routine waits for three. The fourth step
        // therefore shows "physics" followed straight by "integrate", which proves that a finished
        // routine is not resumed.
        for (int i = 0; i < 3; ++i) {
            co_await NextPhysicsStep{};
            Calls().push_back("resumed");
        }
    };
    LoadHost();
    engine->RunFrames(2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"physics", "resumed", "integrate", "physics", "resumed",
                                                 "integrate", "frame", "late", "physics", "resumed",
                                                 "integrate", "physics", "integrate", "frame", "late"}));
}

TEST_F(RoutineTest, AnAsyncLoadResumesTheWaiterAfterTheLoadOnASurvivor) {
    RoutineHost::Body() = [this](RoutineHost& host) -> Routine {
        // The load replaces the scene that holds the host. Without this the object would go with
        // it, and its routine would stop before the wait ends.
        DontDestroyOnLoad(host.GetObject());
        std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync("scenes/second.json");
        // EXPECT and not ASSERT: the ASSERT macros use a plain return, which a coroutine may not
        // contain.
        EXPECT_FALSE(load->IsDone());
        co_await load;
        marks.push_back(Time::FrameCount());
        EXPECT_TRUE(load->IsDone());
        EXPECT_EQ(SceneManager::CurrentSceneName(), "second");
    };
    LoadHost();
    engine->RunFrames(3);
    EXPECT_EQ(marks, (std::vector<int64_t>{2}));  // loaded at the end of frame 1
}

TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    RoutineHost::Body() = [this](RoutineHost&) -> Routine {
        // Never ends by itself, so a missing mark can only mean that the engine stopped resuming
        // it.
        while (true) {
            marks.push_back(Time::FrameCount());
            co_await NextFrame{};
        }
    };
    LoadHost();
    engine->RunFrames(2);
    Object* host = FindObject("Host");
    host->SetActive(false);
    engine->RunFrames(2);
    host->SetActive(true);  // reactivation does not restart it; the start step ran already
    engine->RunFrames(2);
    EXPECT_EQ(marks, (std::vector<int64_t>{1, 2}));

    marks.clear();
    MakeEngine(0.1f);
    LoadHost();
    engine->RunFrames(2);
    // Called between frames 2 and 3, so a routine that outlived its object would leave a mark for
    // frame 3.
    Destroy(*FindObject("Host"));
    engine->RunFrames(2);
    EXPECT_EQ(marks, (std::vector<int64_t>{1, 2}));
}

TEST_F(RoutineTest, AnEscapingExceptionEndsOnlyThatRoutineAndIsLogged) {
    RoutineHost::Body() = [this](RoutineHost& host) -> Routine {
        // Takes the vector as a parameter and not as a capture. This lambda is a temporary that is
        // gone after the statement, and its captures would go with it, while parameters are kept
        // in the coroutine's own frame. The reference stays valid because marks belongs to the
        // fixture.
        host.StartRoutine([](std::vector<int64_t>& out) -> Routine {
            for (int i = 0; i < 3; ++i) {
                co_await NextFrame{};
                out.push_back(Time::FrameCount());
            }
        }(marks));
        co_await NextFrame{};
        // Thrown in frame 2. The routine started above belongs to the same host and still marks
        // frames 3 and 4.
        throw Error("spline nodes out of order");
    };
    Log::Capture log;
    LoadHost();
    engine->RunFrames(5);
    EXPECT_EQ(marks, (std::vector<int64_t>{2, 3, 4}));
    ASSERT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_EQ(log.Entries().back().text.rfind("spline nodes out of order\n", 0), 0u);  // message, then trace
}

}  // namespace
}  // namespace vtr::test
