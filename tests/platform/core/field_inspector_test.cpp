// The live inspector: it lists the tree and every field through the field visitor, an edit reaches
// the running component before its next step, bad text is refused without touching the field, and
// the changed fields come back as --set switches that give a new run the same values.

#include <gtest/gtest.h>

#include "platform/core/field_inspector.h"
#include "platform/core/scene.h"
#include "tests/platform/core/core_test_support.h"

namespace vtr::test {

enum class Gear { Low, High };

// A data block inside a component: its own Fields is visited in turn, which gives the dotted path
// Tune.Gain.
struct RollerTune {
    float Gain = 1.0f;
    void Fields(FieldVisitor& f) { f("Gain", Gain); }
};

// Rolls SPEED x GAIN metres a frame unless braking.
class Roller : public Component {
public:
    float Speed = 1.0f;
    bool Braking = false;
    int Laps = 0;
    Gear Ratio = Gear::Low;
    std::string Label = "car";
    RollerTune Tune;
    Vector3 Offset;
    // Left out of Fields, so it gets no row in the inspector; the tests read it to see what
    // OnFrame did.
    float Distance = 0.0f;
    // The names given here are the ones used in scene JSON, inspector paths and --set lines, and
    // the order is the order of the listed rows.
    void Fields(FieldVisitor& f) override {
        f("Speed", Speed);
        f("Braking", Braking);
        f("Laps", Laps);
        f("Ratio", Ratio);
        f("Label", Label);
        f("Tune", Tune);
        f("Offset", Offset);
    }
    void OnFrame() override {
        if (!Braking) Distance += Speed * Tune.Gain;
    }
};

}  // namespace vtr::test

// Both macros take fully qualified names and stand at global scope, which is why the namespace
// closes above and opens again below.
VTR_ENUM(vtr::test::Gear, Low, High);
VTR_COMPONENT_NAMED(vtr::test::Roller, "Roller", 0);

namespace vtr::test {
namespace {

// Only Speed is given, so the other fields keep the defaults from the class.
constexpr const char* kScene = R"({"objects": [
  {"name": "Track", "children": [{"name": "Car", "components": [{"type": "Roller", "fields": {"Speed": 2}}]}]}]})";

class FieldInspectorTest : public EngineTest {
protected:
    // Needs a loaded scene. It looks the car up on each call, so it also finds the new one after
    // MakeEngine and another Load.
    Roller& Car() { return *engine->CurrentScene().FindByPath("Track/Car")->GetComponent<Roller>(); }
    // Lists the scene anew and returns a copy of the row. Object rows have no component and are
    // passed over; an unknown path fails the test and gives an empty row.
    FieldInspector::Row RowOf(const std::string& fieldPath) {
        for (const FieldInspector::Row& row : FieldInspector::List(engine->CurrentScene())) {
            if (row.component != nullptr && row.fieldPath == fieldPath) return row;
        }
        ADD_FAILURE() << "no row " << fieldPath;
        return {};
    }
};

TEST_F(FieldInspectorTest, ListsTheTreeAndEveryFieldThroughDataBlocks) {
    ASSERT_TRUE(Load(kScene));
    const std::vector<FieldInspector::Row> rows = FieldInspector::List(engine->CurrentScene());
    std::vector<std::string> shown;
    for (const FieldInspector::Row& row : rows) {
        // An object's own row shows depth and name only. Its component rows repeat both and add
        // path and value, so "1 Car" comes before "1 Car Speed=2.0".
        shown.push_back(std::to_string(row.depth) + " " + row.object->Name() +
                        (row.component ? " " + row.fieldPath + "=" + FieldInspector::Shown(row) +
                                             (row.editable ? "" : " (read only)")
                                       : ""));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0 Track", "1 Car", "1 Car Speed=2.0", "1 Car Braking=false",
                                               "1 Car Laps=0", "1 Car Ratio=Low", "1 Car Label=car",
                                               "1 Car Tune.Gain=1.0", "1 Car Offset=[0.0,0.0,0.0] (read only)"}));
}

TEST_F(FieldInspectorTest, AnEditReachesTheRunningComponentInItsNextStep) {
    ASSERT_TRUE(Load(kScene));
    engine->RunFrame();
    const float first = Car().Distance;
    // Speed 2 times Gain 1 is 2 metres for the first frame. With Gain at 3 the next frame adds 6,
    // and with the brake on the one after adds nothing.
    EXPECT_FLOAT_EQ(first, 2.0f);
    FieldInspector inspector;
    std::string error;
    ASSERT_TRUE(inspector.Edit(RowOf("Tune.Gain"), "3", error)) << error;
    engine->RunFrame();
    EXPECT_FLOAT_EQ(Car().Distance - first, 6.0f);
    ASSERT_TRUE(inspector.Edit(RowOf("Braking"), "true", error)) << error;
    engine->RunFrame();
    EXPECT_FLOAT_EQ(Car().Distance - first, 6.0f);
}

TEST_F(FieldInspectorTest, TextThatDoesNotFitIsRefusedAndLeavesTheField) {
    ASSERT_TRUE(Load(kScene));
    FieldInspector inspector;
    struct Case {
        const char* field;
        const char* text;
    };
    // A word for a float, a fraction for an int, a number for a bool and a name the enum lacks.
    // The Offset text is well formed but its row is read only.
    for (const Case& c : {Case{"Speed", "fast"}, Case{"Laps", "1.5"}, Case{"Braking", "3"}, Case{"Ratio", "Top"},
                          Case{"Offset", "[1,2,3]"}}) {
        std::string error;
        EXPECT_FALSE(inspector.Edit(RowOf(c.field), c.text, error)) << c.field << " = " << c.text;
        EXPECT_FALSE(error.empty()) << c.field;
    }
    EXPECT_FLOAT_EQ(Car().Speed, 2.0f);
    EXPECT_EQ(Car().Laps, 0);
    EXPECT_FALSE(Car().Braking);
    EXPECT_EQ(Car().Ratio, Gear::Low);
    // A refused edit must not be recorded as a change either.
    EXPECT_TRUE(inspector.ChangedAsSetLines().empty());
}

TEST_F(FieldInspectorTest, ChangedFieldsAsSetSwitchesReproduceTheValuesInANewRun) {
    ASSERT_TRUE(Load(kScene));
    FieldInspector inspector;
    std::string error;
    for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
             {"Speed", "2.75"}, {"Braking", "true"}, {"Laps", "4"}, {"Ratio", "High"}, {"Label", "two words"},
             {"Tune.Gain", "0.1"}, {"Laps", "0"}}) {  // Laps back to where it was: not a change
        ASSERT_TRUE(inspector.Edit(RowOf(field), text, error)) << error;
    }
    ASSERT_TRUE(inspector.Edit(RowOf("Label"), "true", error)) << error;  // a text that reads like a bool
    const std::vector<std::string> lines = inspector.ChangedAsSetLines();
    // One line for each field that differs from its value before the edits: Label was edited twice
    // and shows its last text, Laps is absent. The quotes around true keep it a text when the line
    // is read back.
    EXPECT_EQ(lines, (std::vector<std::string>{"Track/Car/Roller.Speed=2.75", "Track/Car/Roller.Braking=true",
                                               "Track/Car/Roller.Ratio=High", "Track/Car/Roller.Label=\"true\"",
                                               "Track/Car/Roller.Tune.Gain=0.1"}));

    // A new engine stands for a new run. The overrides go in before the load, and Speed then comes
    // out as 2.75 although the scene says 2.
    MakeEngine(1.0f / 50.0f);
    for (const std::string& line : lines) ASSERT_TRUE(engine->AddFieldOverride(line, error)) << error;
    ASSERT_TRUE(Load(kScene));
    EXPECT_FLOAT_EQ(Car().Speed, 2.75f);
    EXPECT_TRUE(Car().Braking);
    EXPECT_EQ(Car().Laps, 0);
    EXPECT_EQ(Car().Ratio, Gear::High);
    EXPECT_EQ(Car().Label, "true");
    EXPECT_FLOAT_EQ(Car().Tune.Gain, 0.1f);
}

}  // namespace
}  // namespace vtr::test
