// The order of lifecycle steps that game code relies on: load, instantiation during a start step,
// late enabling, deferred destruction, reloads with persistent objects, time scale 0, execution
// order and the number of physics steps per frame.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/base/log.h"
#include "platform/core/engine_module.h"
#include "platform/core/fields.h"
#include "platform/core/gizmos.h"
#include "platform/core/lifecycle.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "tests/platform/core/core_test_support.h"

namespace vtr::test {

// Answers the trigger, post-render and gizmo steps that modules dispatch.
class TriggerListener : public Recorder {
public:
    // The collider is left unread, because RecordingModule passes one merely to fill the
    // parameter. A listener that looked into it would break the module test.
    void OnTriggerEnter(Collider&) override { Record("Trigger"); }
    void OnPostRender() override { Record("PostRender"); }
    void OnGizmos(Gizmos&) override { Record("Gizmos"); }
};

}  // namespace vtr::test

// Scenes name this class through the "type" string, so the name given here must match the one in
// the JSON of the module test.
VTR_COMPONENT_NAMED(vtr::test::TriggerListener, "TriggerListener", 0);

namespace vtr::test {
namespace {

using Strings = std::vector<std::string>;

// Swallows the drawing calls. The gizmo pass needs a target to draw on, while the tests look just
// at which components were asked to draw.
class NullGizmos : public Gizmos {
public:
    void SetColor(const Color&) override {}
    void DrawLine(const Vector3&, const Vector3&) override {}
    void DrawWireSphere(const Vector3&, float) override {}
    void DrawSphere(const Vector3&, float) override {}
    void DrawWireCube(const Vector3&, const Vector3&) override {}
    void DrawIcon(const Vector3&, std::string_view) override {}
};

// Records its hooks, and plays a physics engine, a renderer and an overlay: a trigger entry for
// "Car" after each integration, the post-render step of "Camera", the gizmo pass.
class RecordingModule : public EngineModule {
public:
    // The scene's name goes into the entry so that the reload check can tell the scene that leaves
    // from the one that arrives.
    void OnSceneCreated(Scene& scene) override { Calls().push_back("module.SceneCreated " + scene.Name()); }
    void OnSceneDestroyed(Scene& scene) override {
        Calls().push_back("module.SceneDestroyed " + scene.Name());
    }
    bool PollEvents() override {
        Calls().push_back("module.PollEvents");
        return true;
    }
    // The entry is written before the dispatch, so "module.Integrate" comes ahead of the
    // "Car.Trigger" that it causes. A scene without an active "Car", such as the one loaded at the
    // end of the module test, gets the entry and no trigger.
    void Integrate(float) override {
        Calls().push_back("module.Integrate");
        if (Object* car = FindObject("Car")) Engine::Current().DispatchTriggerEnter(*car, *collider);
    }
    void RefreshInput() override { Calls().push_back("module.RefreshInput"); }
    // Same pattern as Integrate: the module's own entry first, then the step it causes, and no
    // dispatch when the scene has no "Camera".
    void Render() override {
        Calls().push_back("module.Render");
        if (Object* camera = FindObject("Camera")) Engine::Current().DispatchPostRender(*camera);
    }
    void BeginGui() override { Calls().push_back("module.BeginGui"); }
    void EndGui() override { Calls().push_back("module.EndGui"); }
    void DrawGizmos() override {
        Calls().push_back("module.DrawGizmos");
        // A local is enough here, since the gizmos are needed just while the dispatch below runs
        // the components' OnGizmos.
        NullGizmos gizmos;
        Engine::Current().DispatchGizmos(gizmos);
    }
    void EndFrame() override { Calls().push_back("module.EndFrame"); }
    // The collider is never looked at here; trigger steps only pass it on.
    Collider* collider = reinterpret_cast<Collider*>(this);
};

class LifecycleTest : public EngineTest {};

// Five objects in spite of the name, one for each situation: A is a plain root, B has the child C,
// Off is inactive, and E is active with a disabled component. The expected call lists follow this
// order, parents before children, so moving an entry changes many tests.
constexpr const char* kThreeObjects = R"({"objects": [
  {"name": "A", "components": [{"type": "Recorder"}]},
  {"name": "B", "components": [{"type": "Recorder"}],
   "children": [{"name": "C", "components": [{"type": "Recorder"}]}]},
  {"name": "Off", "active": false, "components": [{"type": "Recorder"}]},
  {"name": "E", "components": [{"type": "Recorder", "enabled": false}]}
]})";

TEST_F(LifecycleTest, LoadRunsCreationThenSceneLoadedThenStartsBeforeTheFirstFrame) {
    ASSERT_TRUE(Load(kThreeObjects));
    // Every component of an active object is created, the disabled one too; the inactive object's
    // component is not; the scene-loaded step reaches the enabled ones, before any start.
    EXPECT_EQ(Calls(), (Strings{"A.Create", "B.Create", "C.Create", "E.Create", "A.Loaded-1", "B.Loaded-1",
                                "C.Loaded-1"}));
    Calls().clear();
    // The frame goes step by step across the components, not object by object: all starts, then
    // all physics steps, and so on. E was created but is disabled, so it appears in none of them,
    // and this first frame holds exactly one physics step.
    engine->RunFrame();
    EXPECT_EQ(Calls(),
              (Strings{"A.Start", "B.Start", "C.Start", "A.Physics", "B.Physics", "C.Physics", "A.Frame",
                       "B.Frame", "C.Frame", "A.Late", "B.Late", "C.Late", "A.Gui", "B.Gui", "C.Gui"}));
}

// Views of the tree (the inspector's rows) are built again only when the tree version moves.
TEST_F(LifecycleTest, TheTreeVersionMovesWhenTheTreeChangesAndNotWhenPartsSwitchOnOrOff) {
    ASSERT_TRUE(Load(kThreeObjects));
    engine->RunFrame();
    Lifecycle& lifecycle = engine->GetLifecycle();
    Object& a = *FindObject("A");
    Object& b = *FindObject("B");
    // Applies one change, runs a whole frame and tells whether the version moved. The frame
    // belongs inside the comparison because Destroy takes effect at the end of a frame, and so the
    // two destruction cases are covered like the others.
    const auto changes = [&](const std::function<void()>& change) {
        const uint64_t before = lifecycle.TreeVersion();
        change();
        engine->RunFrame();
        return lifecycle.TreeVersion() != before;
    };
    // The baseline: a frame without a change leaves the version alone. Without this, the true
    // results further down could come from the frame itself.
    EXPECT_FALSE(changes([] {}));
    EXPECT_FALSE(changes([&] { a.SetActive(false); }));
    EXPECT_FALSE(changes([&] { a.SetActive(true); }));
    EXPECT_FALSE(changes([&] { a.GetComponent<Recorder>()->SetEnabled(false); }));
    EXPECT_TRUE(changes([&] { a.GetNode().SetParent(&b.GetNode()); }));
    // The cases build on one another. A became a child of B in the case before, so it now has C as
    // a sibling and a place among siblings that can change.
    EXPECT_TRUE(changes([&] { a.GetNode().SetSiblingIndex(0); }));
    EXPECT_TRUE(changes([&] { CreateObject("New"); }));
    EXPECT_TRUE(changes([&] { b.AddComponent<Recorder>(); }));
    // B holds two recorders by now, the one from the scene and the one added above. GetComponent
    // gives the first, so one remains afterwards.
    EXPECT_TRUE(changes([&] { Destroy(*b.GetComponent<Recorder>()); }));
    // Relies on the object made three cases earlier, which is active and can therefore be found by
    // name.
    EXPECT_TRUE(changes([&] { Destroy(*FindObject("New")); }));
}

TEST_F(LifecycleTest, AnInactiveObjectIsCreatedAndStartedWhenFirstActivated) {
    ASSERT_TRUE(Load(kThreeObjects));
    engine->RunFrame();
    Calls().clear();
    // Looked up by path in the scene because FindObject sees active objects only and would return
    // null for this one.
    Object* off = engine->CurrentScene().FindByPath("Off");
    ASSERT_NE(off, nullptr);
    off->SetActive(true);
    // Creation happens inside SetActive, before any frame runs. The start waits for the next
    // frame, as the check below shows.
    EXPECT_EQ(Calls(), (Strings{"Off.Create"}));
    engine->RunFrame();
    // Off starts and takes part in the physics step of the same frame. A, B and C started in the
    // first frame and do not start again, and E is still disabled.
    EXPECT_EQ(CallsOf({"Start", "Physics"}),
              (Strings{"Off.Start", "A.Physics", "B.Physics", "C.Physics", "Off.Physics"}));
}

TEST_F(LifecycleTest, AComponentDisabledAtLoadStartsWhenFirstEnabledBeforeItsNextStep) {
    ASSERT_TRUE(Load(kThreeObjects));
    // The hook is called from inside the recorders' steps, so the change happens in the middle of
    // a frame. The test on the frame count limits it to the second of the three frames.
    Hook() = [](Component& component, std::string_view step) {
        if (component.GetObject().Name() == "A" && step == "Frame" && Time::FrameCount() == 2) {
            FindObject("E")->GetComponent<Recorder>()->SetEnabled(true);
        }
    };
    engine->RunFrames(3);
    // Enabled during frame 2's frame steps: it starts first thing in frame 3.
    EXPECT_EQ(CallsOf({"Start"}), (Strings{"A.Start", "B.Start", "C.Start", "E.Start"}));
    const Strings& calls = Calls();
    const auto start = std::find(calls.begin(), calls.end(), "E.Start");
    const auto firstPhysics = std::find(calls.begin(), calls.end(), "E.Physics");
    // Needed before the comparison below: if E had no physics step, the iterator would be the end
    // of the list and "start before physics" would hold for no good reason.
    ASSERT_NE(firstPhysics, calls.end());
    EXPECT_LT(start, firstPhysics);
    // E stands after A in the order, yet being enabled during A's frame step does not give it a
    // frame step in frame 2, as it has not started. That leaves one in frame 3: none in frame 1,
    // none in frame 2, one in frame 3.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "E.Frame"), 1);
}

TEST_F(LifecycleTest, InstantiateDuringAStartCreatesAtOnceAndStartsAfterTheCurrentStart) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "A", "components": [{"type": "Recorder"}]},
      {"name": "B", "components": [{"type": "Recorder"}]}]})"));
    // Can be set after the load, because starts do not run until the first frame.
    Hook() = [](Component& component, std::string_view step) {
        if (component.GetObject().Name() == "A" && step == "Start") {
            const auto source = AssetLoaders::Load<Template>("templates/recorded");
            // A fatal assertion inside a lambda leaves the lambda and not the test. After a failed
            // load the frame still runs, and the list below fails as well.
            ASSERT_NE(source, nullptr) << AssetLoaders::LastError();
            // Both objects of the template are created before this call returns, which the marker
            // pushed on the next line proves: it comes after "TChild.Create".
            Instantiate(*source, Vector3{1, 2, 3}, Quaternion::Identity());
            Calls().push_back("A.Instantiated");
        }
    };
    Calls().clear();
    engine->RunFrame();
    // The clones' starts queue up behind B's, which was already waiting, and still come before the
    // first physics step. T and TChild therefore take part in every later step of the very frame
    // that made them.
    EXPECT_EQ(
        Calls(),
        (Strings{"A.Start",      "T.Create",  "TChild.Create", "A.Instantiated", "B.Start",        "T.Start",
                 "TChild.Start", "A.Physics", "B.Physics",     "T.Physics",      "TChild.Physics", "A.Frame",
                 "B.Frame",      "T.Frame",   "TChild.Frame",  "A.Late",         "B.Late",         "T.Late",
                 "TChild.Late",  "A.Gui",     "B.Gui",         "T.Gui",          "TChild.Gui"}));
    Object* clone = FindObject("T");
    ASSERT_NE(clone, nullptr);
    // The position given to Instantiate goes to the root of the template.
    EXPECT_EQ(clone->GetNode().Position(), (Vector3{1, 2, 3}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameWithItsDestructionSteps) {
    ASSERT_TRUE(Load(kThreeObjects));
    engine->RunFrame();
    Object* b = FindObject("B");
    ObjectRef bRef(b);
    // Points at a component of B's child, which nobody destroys directly. It turns false below
    // because destroying an object takes its whole subtree along.
    Ref<Recorder> cRecorder(FindObject("C")->GetComponent<Recorder>());
    Hook() = [](Component& component, std::string_view step) {
        if (component.GetObject().Name() == "A" && step == "Frame") {
            // Runs in A's frame step, before B and C have had theirs, so the check can tell
            // "skipped from now on" from "skipped next frame".
            Destroy(*FindObject("B"));
            Calls().push_back("A.Destroyed B");
        }
    };
    Calls().clear();
    engine->RunFrame();
    // B and its child skip every later step of the frame and are destroyed at its end.
    EXPECT_EQ(Calls(), (Strings{"A.Physics", "B.Physics", "C.Physics", "A.Frame", "A.Destroyed B", "A.Late",
                                "A.Gui", "B.Destroy", "C.Destroy"}));
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(cRecorder);
    EXPECT_EQ(FindObject("C"), nullptr);
}

// A step that switches a later component off, one way or another, keeps it out of the rest of
// the frame's steps, the current one included.
TEST_F(LifecycleTest, AComponentSwitchedOffByAnEarlierStepGetsNoLaterStep) {
    // Four ways to take C out of the steps: through its component, its object, its parent and its
    // destruction. A new way to switch something off can be added as one more row.
    const struct {
        const char* how;
        std::function<void()> switchOff;
    } cases[] = {
        {"disabled", [] { FindObject("C")->GetComponent<Recorder>()->SetEnabled(false); }},
        {"its object deactivated", [] { FindObject("C")->SetActive(false); }},
        {"its parent deactivated", [] { FindObject("B")->SetActive(false); }},
        {"destroyed", [] { Destroy(*FindObject("C")->GetComponent<Recorder>()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Every case loads the scene afresh, since the one before left C disabled, inactive or
        // destroyed. The frame that follows gets the starts out of the way before the hook is set.
        ASSERT_TRUE(Load(kThreeObjects));
        engine->RunFrame();
        Hook() = [&c](Component& component, std::string_view step) {
            if (component.GetObject().Name() == "A" && step == "Frame") c.switchOff();
        };
        Calls().clear();
        engine->RunFrame();
        // Cleared before the next round. Otherwise the old switch-off would run in that round's
        // first frame, before its own case is set up.
        Hook() = nullptr;
        const Strings& calls = Calls();
        const auto frame = std::find(calls.begin(), calls.end(), "A.Frame");
        ASSERT_NE(frame, calls.end());
        // The search starts at A's frame step because C had a physics step earlier in the same
        // frame, which is right. A "C.Destroy" may also follow in the destroyed case, so just the
        // three named steps are ruled out.
        for (auto it = frame; it != calls.end(); ++it) {
            EXPECT_TRUE(*it != "C.Frame" && *it != "C.Late" && *it != "C.Gui") << *it;
        }
        EXPECT_NE(std::find(frame, calls.end(), "A.Late"), calls.end()) << "the others go on";
    }
}

TEST_F(LifecycleTest, DestroyedInItsOwnCreationStepGetsOnlyItsDestructionStep) {
    // Set before the load, because creation steps run inside Load and a later hook would miss
    // them.
    Hook() = [](Component& component, std::string_view step) {
        if (component.GetObject().Name() == "Duplicate" && step == "Create") Destroy(component.GetObject());
    };
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Duplicate", "components": [{"type": "Recorder"}]},
      {"name": "A", "components": [{"type": "Recorder"}]}]})"));
    // Two frames leave room for the deferred destruction, and a second one to show any step that
    // still reached the object.
    engine->RunFrames(2);
    // Counts every entry that begins with "Duplicate.", whatever the step. The two are Create and
    // Destroy, so Loaded, Start and all the frame steps are excluded without naming them.
    EXPECT_EQ(std::count_if(Calls().begin(), Calls().end(),
                            [](const std::string& call) { return call.rfind("Duplicate.", 0) == 0; }),
              2);
    EXPECT_EQ(Calls().front(), "Duplicate.Create");
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "Duplicate.Destroy"), Calls().end());
    EXPECT_EQ(FindObject("Duplicate"), nullptr);
}

TEST_F(LifecycleTest, ReloadKeepsPersistentObjectsAndDefersALoadRequestedInAStep) {
    // Serves two moments: Gateway marks itself persistent while it is being created inside Load,
    // and A asks for another scene in the second frame.
    Hook() = [](Component& component, std::string_view step) {
        const std::string& name = component.GetObject().Name();
        if (name == "Gateway" && step == "Create") DontDestroyOnLoad(component.GetObject());
        if (name == "A" && step == "Frame" && Time::FrameCount() == 2) {
            // Returns without loading. The marker on the next line comes before Gateway's frame
            // step, and A still gets its late and GUI steps before "A.Destroy".
            SceneManager::LoadScene("scenes/second.json");
            Calls().push_back("A.AfterLoadCall");
        }
    };
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Gateway", "components": [{"type": "Recorder"}]},
      {"name": "A", "components": [{"type": "Recorder"}]}]})"));
    engine->RunFrame();
    Calls().clear();
    engine->RunFrame();
    // The persistent object comes after the scene's objects; the load waits for the end of the frame.
    EXPECT_EQ(Calls(), (Strings{"A.Physics", "Gateway.Physics", "A.Frame", "A.AfterLoadCall", "Gateway.Frame",
                                "A.Late", "Gateway.Late", "A.Gui", "Gateway.Gui", "A.Destroy", "S.Create",
                                "S.Loaded-1", "Gateway.Loaded-1"}));
    EXPECT_EQ(engine->CurrentScene().Name(), "second");
    Calls().clear();
    engine->RunFrame();
    // The survivor is neither created nor started again.
    EXPECT_EQ(CallsOf({"Create", "Start", "Frame"}), (Strings{"S.Start", "S.Frame", "Gateway.Frame"}));
}

TEST_F(LifecycleTest, TimeScaleZeroStopsPhysicsButFramesAndGuiGoOn) {
    // Starts at a value that no frame time takes, so the check for 0 also proves that the hook
    // ran.
    float frameTimeSeen = -1.0f;
    Hook() = [&frameTimeSeen](Component&, std::string_view step) {
        if (step == "Frame") frameTimeSeen = Time::FrameTime();
    };
    ASSERT_TRUE(Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})"));
    // One frame at normal speed takes care of the start step and lets game time move on before it
    // is frozen and compared.
    engine->RunFrame();
    Time::SetScale(0.0f);
    const float gameTime = Time::GameTime();
    Calls().clear();
    engine->RunFrames(3);
    EXPECT_EQ(Calls(), (Strings{"A.Frame", "A.Late", "A.Gui", "A.Frame", "A.Late", "A.Gui", "A.Frame",
                                "A.Late", "A.Gui"}));
    // With scale 0 the components see a frame time of exactly 0, so the comparisons need no
    // tolerance. The smoothed frame time is 0 as well and does not trail off from the earlier
    // frame.
    EXPECT_EQ(frameTimeSeen, 0.0f);
    EXPECT_EQ(Time::GameTime(), gameTime);
    EXPECT_EQ(Time::SmoothedFrameTime(), 0.0f);
}

TEST_F(LifecycleTest, InsideAPhysicsStepTheFrameTimeIsTheStepLength) {
    // Replaces the fixture's engine by one whose frames last 0.05 s. This must come before Load,
    // which fills the current engine.
    MakeEngine(0.05f);
    std::vector<float> seen;
    Hook() = [&seen](Component&, std::string_view step) {
        if (step == "Physics" || step == "Frame") seen.push_back(Time::FrameTime());
    };
    ASSERT_TRUE(Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})"));
    engine->RunFrame();
    // A frame of 0.05 s holds two physics steps of 0.02 s and leaves 0.01 s over. Each of the two
    // sees 0.02, and the frame step after them sees the full 0.05 again.
    EXPECT_EQ(seen, (std::vector<float>{0.02f, 0.02f, 0.05f}));
}

TEST_F(LifecycleTest, ExecutionOrderAppliesToEveryStepKind) {
    // The scene order is Plain, Late, Early on purpose. It differs from the expected Early, Plain,
    // Late, so a result in scene order cannot pass.
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Plain", "components": [{"type": "Recorder"}]},
      {"name": "Late", "components": [{"type": "LateRecorder"}]},
      {"name": "Early", "components": [{"type": "EarlyRecorder"}]}]})"));
    engine->RunFrame();
    for (const char* step : {"Create", "Start", "Physics", "Frame", "Late", "Gui"}) {
        EXPECT_EQ(CallsOf({step}), (Strings{std::string("Early.") + step, std::string("Plain.") + step,
                                            std::string("Late.") + step}))
            << step;
    }
}

TEST_F(LifecycleTest, PhysicsStepsPerFrameFollowTheFixedStep) {
    struct Case {
        float frameTime;
        float scale;
        std::vector<int> stepsPerFrame;
    };
    // Time that does not fill a step of 0.02 s is carried over. At 0.05 s a frame makes 2 steps
    // and keeps 0.01, the next has 0.06 and makes 3, and so on. At 1/60 s the first frame falls
    // short, and six frames give 0.1 s, five steps, the last right on the boundary. A frame of 1 s
    // counts as 0.333: 16 steps and 0.013 left, then 0.347 and 17. Scale 2 turns 0.02 into 0.04,
    // two steps.
    const Case cases[] = {
        {0.02f, 1.0f, {1, 1, 1, 1}}, {1.0f / 60.0f, 1.0f, {0, 1, 1, 1, 1, 1}},
        {0.05f, 1.0f, {2, 3, 2, 3}}, {1.0f, 1.0f, {16, 17}},  // capped at 1/3 s per frame
        {0.02f, 2.0f, {2, 2}},       {0.02f, 0.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so that no time left over from the last one adds a step to
        // the first frame.
        MakeEngine(c.frameTime);
        Time::SetScale(c.scale);
        ASSERT_TRUE(Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})"));
        std::vector<int> counts;
        for (size_t frame = 0; frame < c.stepsPerFrame.size(); ++frame) {
            // Cleared before each frame, so that the count is that frame's alone and not a running
            // total.
            Calls().clear();
            engine->RunFrame();
            counts.push_back(static_cast<int>(CallsOf({"Physics"}).size()));
        }
        EXPECT_EQ(counts, c.stepsPerFrame) << "frame time " << c.frameTime << ", scale " << c.scale;
    }
}

TEST_F(LifecycleTest, AnExceptionEscapingAStepIsLoggedAndTheFrameGoesOn) {
    Hook() = [](Component& component, std::string_view step) {
        if (component.GetObject().Name() == "A" && step == "Frame")
            throw std::runtime_error("wheel data missing");
    };
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "A", "components": [{"type": "Recorder"}]},
      {"name": "B", "components": [{"type": "Recorder"}]}]})"));
    // Opened after the load, so the count covers what is logged during the one frame below.
    Log::Capture log;
    engine->RunFrame();
    EXPECT_EQ(log.Count(LogLevel::Error, "wheel data missing"), 1);
    // "A.Frame" is in the list although it threw, because the recorder notes a step before it
    // calls the hook. A also keeps its late step: an exception costs the rest of that one step and
    // does not switch the component off.
    EXPECT_EQ(CallsOf({"Frame", "Late"}), (Strings{"A.Frame", "B.Frame", "A.Late", "B.Late"}));
}

TEST_F(LifecycleTest, ModulesGetTheirHooksAtTheirPointsOfTheFrame) {
    // The engine takes ownership. The module is added before the load so that it is there for the
    // whole life of the scene.
    engine->AddModule(std::make_unique<RecordingModule>());
    // The second listener on Car is disabled. Each dispatched step must therefore show Car once,
    // not twice.
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Car", "components": [{"type": "TriggerListener"}, {"type": "TriggerListener", "enabled": false}]},
      {"name": "Camera", "components": [{"type": "TriggerListener"}]}]})"));
    engine->SetDebugOverlay(true);
    Calls().clear();
    engine->RunFrame();
    // Steps that a module dispatches appear right after its own entry, such as "Car.Trigger" after
    // "module.Integrate". The GUI steps lie between BeginGui and EndGui, and input is refreshed
    // after physics and before the frame steps.
    EXPECT_EQ(Calls(),
              (Strings{"module.PollEvents", "Car.Start",         "Camera.Start",      "Car.Physics",
                       "Camera.Physics",    "module.Integrate",  "Car.Trigger",       "module.RefreshInput",
                       "Car.Frame",         "Camera.Frame",      "Car.Late",          "Camera.Late",
                       "module.Render",     "Camera.PostRender", "module.BeginGui",   "Car.Gui",
                       "Camera.Gui",        "module.EndGui",     "module.DrawGizmos", "Car.Gizmos",
                       "Camera.Gizmos",     "module.EndFrame"}));
    // Without the overlay there is no gizmo pass; a reload tells the modules about both scenes.
    engine->SetDebugOverlay(false);
    Calls().clear();
    engine->RunFrame();
    EXPECT_TRUE(CallsOf({"Gizmos"}).empty());
    Calls().clear();
    ASSERT_TRUE(engine->LoadSceneNow("scenes/second.json"));
    // "Car.Destroy" appears twice because the disabled listener was created too and so gets its
    // destruction step. Modules hear of the old scene's end after its components are gone, and of
    // the new scene before its components are created.
    EXPECT_EQ(Calls(), (Strings{"Car.Destroy", "Car.Destroy", "Camera.Destroy", "module.SceneDestroyed test",
                                "module.SceneCreated second", "S.Create", "S.Loaded-1"}));
}

TEST_F(LifecycleTest, AddComponentCreatesInsideTheCallAndStartsBeforeTheNextStep) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "A"}, {"name": "Off", "active": false}]})"));
    engine->RunFrame();
    Calls().clear();
    Object* a = FindObject("A");
    // The object is active, so the creation step has already run when the reference comes back.
    Recorder& added = a->AddComponent<Recorder>();
    EXPECT_EQ(Calls(), (Strings{"A.Create"}));
    EXPECT_EQ(a->GetComponent<Recorder>(), &added);
    engine->CurrentScene().FindByPath("Off")->AddComponent<Recorder>();  // created when activated
    engine->RunFrame();
    // The single set of calls belongs to A. The recorder added to the inactive Off has none of the
    // three steps, even after a frame.
    EXPECT_EQ(CallsOf({"Create", "Start", "Physics"}), (Strings{"A.Create", "A.Start", "A.Physics"}));
}

TEST_F(LifecycleTest, AFailedLoadKeepsTheCurrentScene) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})"));
    // Capture and clearing come after the good load, so that what follows is the work of the
    // failed one alone.
    Log::Capture log;
    Calls().clear();
    EXPECT_FALSE(Load(R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})"));
    // Neither a destruction step for A nor a creation step for X: the unknown type is noticed
    // before the current scene is touched.
    EXPECT_TRUE(Calls().empty());
    EXPECT_NE(FindObject("A"), nullptr);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
}

}  // namespace
}  // namespace vtr::test
