// Scene files and templates: every field kind survives load -> save -> load, bad input gives one
// error line naming the file and the JSON path, templates resolve their references relative to
// each instance, placements and --set switches override fields, and the build list names scenes.

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_writer.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/io/json.h"
#include "tests/platform/core/core_test_support.h"

namespace vtr::test {

// Scene files, messages and --set switches use the enumerators by name; VTR_ENUM below supplies
// the names.
enum class Mode { Off, Low, High };

// A stand-in for an asset type of another module: names under "tex/" load.
class TestTexture {
public:
    explicit TestTexture(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// Not a component and never named in a scene file, so a Ref to it has to find a component by what
// it implements. AllFields implements it here.
class ITarget {
public:
    virtual ~ITarget() = default;
};

// A plain struct with its own Fields method, used both as a single field and as a list element.
// Its members then appear one level deeper in paths, as in Wheels/0/Hub or Front/Radius.
struct WheelBlock {
    float Radius = 0.3f;
    Vector3 Offset;
    NodeRef Hub;
    // The names given here are the keys in the JSON, so renaming one breaks the scene text and the
    // expected messages below.
    void Fields(FieldVisitor& f) {
        f("Radius", Radius);
        f("Offset", Offset);
        f("Hub", Hub);
    }
};

// Carries a field for each kind of value these tests exercise, so one component in one scene
// covers loading, saving, printing, overriding and the error messages.
class AllFields : public Component, public ITarget {
public:
    bool B = false;
    int I = 0;
    int64_t L = 0;
    float F = 0.0f;
    double D = 0.0;
    // Not empty, so a test can tell a field the file left alone from one that was set to empty
    // text.
    std::string S = "default";
    Vector2 V2;
    Vector3 V3;
    Vector4 V4;
    Quaternion Q;
    Color C;
    Rect R;
    AnimationCurve Curve;
    Mode M = Mode::Off;
    LayerMask Mask;
    ObjectRef Obj;
    NodeRef NodeR;
    Ref<AllFields> Comp;
    Ref<ITarget> Iface;
    std::shared_ptr<TestTexture> Tex;
    std::shared_ptr<Template> Tpl;
    std::vector<float> Floats;
    std::vector<ObjectRef> Objs;
    std::vector<WheelBlock> Wheels;
    WheelBlock Front;

    // Loading, saving, printing and --set all go through this list. The order matters to one test:
    // the message for an unknown field lists the names from the first one, "(fields: B,".
    void Fields(FieldVisitor& f) override {
        f("B", B);
        f("I", I);
        f("L", L);
        f("F", F);
        f("D", D);
        f("S", S);
        f("V2", V2);
        f("V3", V3);
        f("V4", V4);
        f("Q", Q);
        f("C", C);
        f("R", R);
        f("Curve", Curve);
        f("M", M);
        f("Mask", Mask);
        f("Obj", Obj);
        f("NodeR", NodeR);
        f("Comp", Comp);
        f("Iface", Iface);
        f("Tex", Tex);
        f("Tpl", Tpl);
        f("Floats", Floats);
        f("Objs", Objs);
        f("Wheels", Wheels);
        f("Front", Front);
    }
};

}  // namespace vtr::test

// The order here is the order in the message for a wrong value: "(allowed: Off, Low, High)".
VTR_ENUM(vtr::test::Mode, Off, Low, High);
// The second argument is the "type" text in scene files, so they name the component without its
// namespace.
VTR_COMPONENT_NAMED(vtr::test::AllFields, "AllFields", 0);

template <>
struct vtr::AssetTraits<vtr::test::TestTexture> {
    // Appears in the message when a load fails, as in cannot load TestTexture "wheel".
    static constexpr std::string_view kind = "TestTexture";
};

namespace vtr::test {
namespace {

std::shared_ptr<TestTexture> LoadTestTexture(std::string_view name) {
    // Gives both outcomes without files: "tex/wheel" loads, while "wheel" fails. The text left in
    // SetLastError becomes the end of the scene error, after the field path and the name.
    if (name.rfind("tex/", 0) != 0) {
        AssetLoaders::SetLastError("no file " + std::string(name) + ".png");
        return nullptr;
    }
    return std::make_shared<TestTexture>(std::string(name));
}

class SceneFileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The Tex field can only be filled once a loader for its type is registered, so this has
        // to come before any scene is loaded.
        AssetLoaders::Register<TestTexture>(&LoadTestTexture);
    }
    // Returns a reference, so it can't use ASSERT, which needs a void function. A wrong path is
    // reported and then dereferenced all the same: pass only paths of objects that carry an
    // AllFields.
    AllFields& On(const char* path) {
        Object* object = engine->CurrentScene().FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<AllFields>();
    }
};

// Holder refers to Track, which comes after it in the list, and to its own inactive child, so
// references can only be resolved once the whole tree exists. Several values test a short form or
// a limit: L needs more than 32 bits, C leaves out alpha, the last curve key has no tangents, Objs
// has a null in the middle, and each wheel names only some of its fields.
constexpr const char* kEveryKind = R"({"objects": [
  {"name": "Holder", "tag": "Player", "layer": "AI", "position": [1, 2, 3], "rotation": [0, 90, 0],
   "scale": [2, 2, 2],
   "components": [{"type": "AllFields", "fields": {
     "B": true, "I": -7, "L": 9000000000, "F": 0.1, "D": 0.125, "S": "Bob \"the\" racer\r\n",
     "V2": [1, 2], "V3": [1, 2, 3], "V4": [1, 2, 3, 4], "Q": [10, 20, 30], "C": [1, 0.5, 0.25],
     "R": [10, 20, 30, 40], "Curve": [[0, 0, 0, 1], [1, 1, "Infinity", 0], [2, 3]],
     "M": "High", "Mask": ["AI", "OBSTACLE"], "Obj": "Track/Waypoints", "NodeR": "Track",
     "Comp": "Holder/Child", "Iface": "Holder/Child", "Tex": "tex/wheel", "Tpl": "templates/linked",
     "Floats": [1.5, -2], "Objs": ["Track", null, "Holder"],
     "Wheels": [{"Radius": 0.4, "Hub": "Holder/Child"}, {"Offset": [0, 1, 0]}],
     "Front": {"Radius": 0.35}}}],
   "children": [{"name": "Child", "active": false,
                 "components": [{"type": "AllFields", "enabled": false}]}]},
  {"name": "Track", "children": [{"name": "Waypoints"}]}
]})";

TEST_F(SceneFileTest, EveryFieldKindLoads) {
    ASSERT_TRUE(Load(kEveryKind));
    AllFields& f = On("Holder");
    EXPECT_TRUE(f.B);
    EXPECT_EQ(f.I, -7);
    // Above 2^32, so passing through a 32-bit integer on the way would change the value.
    EXPECT_EQ(f.L, 9000000000);
    EXPECT_FLOAT_EQ(f.F, 0.1f);
    EXPECT_EQ(f.S, "Bob \"the\" racer\r\n");
    EXPECT_EQ(f.V4, (Vector4{1, 2, 3, 4}));
    // Compared by angle because the Euler conversion rounds, and because a quaternion and its
    // negative are the same rotation with different components.
    EXPECT_LT(Quaternion::Angle(f.Q, Quaternion::Euler(10, 20, 30)), 0.01f);
    // Three numbers were given; the missing alpha becomes 1.
    EXPECT_EQ(f.C, (Color{1, 0.5f, 0.25f, 1}));
    // Keys may have two or four numbers, and the two-number key [2, 3] counts like the others.
    EXPECT_EQ(f.Curve.length(), 3);
    EXPECT_FLOAT_EQ(f.Curve.Evaluate(0.5f), 0.0f);  // an infinite tangent holds the earlier value
    EXPECT_EQ(f.M, Mode::High);
    // AI is layer 8 and OBSTACLE is layer 10, so the names turn into 256 + 1024 = 1280.
    EXPECT_EQ(f.Mask.bits, (1u << 8) | (1u << 10));
    EXPECT_EQ(f.Obj.Get(), engine->CurrentScene().FindByPath("Track/Waypoints"));
    // The path names an object, and a NodeRef takes that object's node.
    EXPECT_EQ(f.NodeR.Get(), &engine->CurrentScene().FindByPath("Track")->GetNode());
    AllFields& child = On("Holder/Child");
    EXPECT_EQ(f.Comp.Get(), &child);  // references reach inactive objects and disabled components
    // ITarget is the second base of AllFields, so its address inside the object can differ from
    // that of the component. The cast makes the same adjustment before comparing.
    EXPECT_EQ(f.Iface.Get(), static_cast<ITarget*>(&child));
    ASSERT_TRUE(f.Tex);
    EXPECT_EQ(f.Tex->Name(), "tex/wheel");
    // The field holds the template itself as a shared asset, known by its resource name, not an
    // object made from it.
    ASSERT_TRUE(f.Tpl);
    EXPECT_EQ(f.Tpl->Name(), "templates/linked");
    EXPECT_EQ(f.Objs.size(), 3u);
    // A null keeps its place in the list: three entries with the middle one empty, so later
    // indexes don't shift.
    EXPECT_FALSE(f.Objs[1]);
    ASSERT_EQ(f.Wheels.size(), 2u);
    EXPECT_FLOAT_EQ(f.Wheels[0].Radius, 0.4f);
    EXPECT_FLOAT_EQ(f.Wheels[1].Radius, 0.3f);  // fields not named keep their defaults
    EXPECT_EQ(f.Wheels[0].Hub.Get(), &child.GetNode());
    EXPECT_FLOAT_EQ(f.Front.Radius, 0.35f);
    // Two separate switches: "enabled" belongs to the component and "active" to the object. The
    // scene turns both off on Child, and each is checked.
    EXPECT_FALSE(child.Enabled());
    EXPECT_EQ(child.S, "default");
    const Object& holder = f.GetObject();
    EXPECT_EQ(holder.Tag(), "Player");
    EXPECT_EQ(holder.Layer(), 8);
    EXPECT_EQ(holder.GetNode().LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_FALSE(child.GetObject().ActiveSelf());
}

// Compares two saves with each other and not with the source text, which is free to use short
// forms such as a colour without alpha. Loading the first save must lead to exactly the same text
// again.
TEST_F(SceneFileTest, LoadSaveLoadGivesTheSameScene) {
    ASSERT_TRUE(Load(kEveryKind));
    const nlohmann::json saved = SaveScene(engine->CurrentScene());
    ASSERT_TRUE(Load(DumpJson(saved, 2), "scenes/again.json"));
    const nlohmann::json again = SaveScene(engine->CurrentScene());
    EXPECT_EQ(DumpJson(saved, 2), DumpJson(again, 2));
    // A value lost in the first save would be missing from both texts and they would still be
    // equal. These checks look at the reloaded objects, for the kinds that turn names or paths
    // into something else.
    AllFields& f = On("Holder");
    EXPECT_EQ(f.Iface.Get(), static_cast<ITarget*>(&On("Holder/Child")));
    EXPECT_EQ(f.Mask.bits, (1u << 8) | (1u << 10));
    EXPECT_EQ(f.S, "Bob \"the\" racer\r\n");
    EXPECT_EQ(f.GetObject().Layer(), 8);
}

TEST_F(SceneFileTest, ThePrinterShowsEveryFieldAsInFiles) {
    ASSERT_TRUE(Load(kEveryKind));
    const std::string text = PrintObject(*engine->CurrentScene().FindByPath("Holder"));
    // The whole text is added to each failure, since a failed search alone would not show what was
    // printed instead.
    EXPECT_NE(text.find("Holder (tag Player, layer \"AI\", active)\n"), std::string::npos) << text;
    // Each search includes the indent and the line end, so a longer value doesn't match. The
    // indent grows by two spaces a level: Holder's fields stand at four, Child at two and Child's
    // component at four.
    EXPECT_NE(text.find("    M = \"High\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    Obj = \"Track/Waypoints\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Child (tag Untagged, layer \"Default\", inactive)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    AllFields (disabled)\n"), std::string::npos) << text;
}

TEST_F(SceneFileTest, BadInputGivesOneErrorNamingTheFileAndThePath) {
    struct Case {
        const char* json;
        const char* expected;  // after "scenes/x.json: "
    };
    // Puts the given fields on an AllFields at a fixed place, /objects/0/components/0, and adds a
    // second object "Track" with no components. A reference to Track therefore finds an object but
    // no AllFields, which is a different error from a path that leads nowhere.
    auto one = [](const char* fields) {
        return std::string(R"({"objects": [{"name": "H", "components": [{"type": "AllFields", "fields": )") +
               fields + "}]}, {\"name\": \"Track\"}]}";
    };
    // Each pair is a scene and a part of its one error line. The unfinished text has 13
    // characters, so its error is at column 14. 3000000000 is a whole number but above the 32-bit
    // limit of 2147483647. In the override paths "~1" is how a JSON pointer writes a slash inside
    // a key, so Hub/AllFields.Nope becomes Hub~1AllFields.Nope. An error inside a template names
    // the placement first, then the template's own file and path.
    const std::string cases[][2] = {
        {R"({"objects": [)", "line 1, column 14"},
        {"[1, 2]", "/: expected an object {\"objects\": [...]}"},
        {R"({"objects": [], "lights": 1})", "/lights: unknown key \"lights\""},
        {R"({"objects": [{"name": "H", "components": [{"type": "Race_Manager"}]}]})",
         "/objects/0/components/0/type: unknown component type \"Race_Manager\""},
        {R"({"objects": [{"name": "H", "colour": 1}]})", "/objects/0/colour: unknown key \"colour\""},
        {R"({"objects": [{"name": "H", "tag": "Enemy"}]})", "/objects/0/tag: unknown tag \"Enemy\""},
        {R"({"objects": [{"name": "H", "layer": "Sky"}]})", "/objects/0/layer: unknown layer \"Sky\""},
        {R"({"objects": [{"name": "H", "position": [1, 2]}]})", "/objects/0/position: expected [x, y, z]"},
        {R"({"objects": [{"children": [{"name": 3}]}]})",
         "/objects/0/children/0/name: expected a string, got 3"},
        {one(R"({"Laps": 3})"), "/objects/0/components/0/fields/Laps: unknown field \"Laps\" of AllFields"},
        {one(R"({"I": "three"})"), "/objects/0/components/0/fields/I: expected an integer, got \"three\""},
        {one(R"({"I": 2.5})"), "/objects/0/components/0/fields/I: expected an integer, got 2.5"},
        {one(R"({"I": 3000000000})"), "/objects/0/components/0/fields/I: expected an integer"},
        {one(R"({"F": "fast"})"), "/objects/0/components/0/fields/F: expected a number, got \"fast\""},
        {one(R"({"B": 1})"), "/objects/0/components/0/fields/B: expected true or false, got 1"},
        {one(R"({"M": "Medium"})"),
         "/objects/0/components/0/fields/M: unknown member \"Medium\" of Mode (allowed: Off, Low, High)"},
        {one(R"({"Mask": ["AI", "Sky"]})"), "/objects/0/components/0/fields/Mask/1: unknown layer \"Sky\""},
        {one(R"({"Obj": "Track/Nope"})"), "/objects/0/components/0/fields/Obj: no object at \"Track/Nope\""},
        {one(R"({"Obj": 5})"), "/objects/0/components/0/fields/Obj: expected a path (text) or null, got 5"},
        {one(R"({"Comp": "Track"})"),
         "/objects/0/components/0/fields/Comp: object \"Track\" has no AllFields"},
        {one(R"({"Tex": "wheel"})"),
         "/objects/0/components/0/fields/Tex: cannot load TestTexture \"wheel\": no file wheel.png"},
        {one(R"({"Tpl": "templates/missing"})"),
         "/objects/0/components/0/fields/Tpl: cannot load Template \"templates/missing\": "
         "scenes/templates/missing.json: cannot read the template file"},
        {one(R"({"Tpl": "../project"})"),
         "/objects/0/components/0/fields/Tpl: cannot load Template \"../project\""},
        {one(R"({"Floats": [1, "x"]})"), "/objects/0/components/0/fields/Floats/1: expected a number"},
        {one(R"({"Wheels": [{"Hub": "Track/Nope"}]})"),
         "/objects/0/components/0/fields/Wheels/0/Hub: no object at \"Track/Nope\""},
        {one(R"({"Front": {"Size": 1}})"),
         "/objects/0/components/0/fields/Front/Size: unknown field \"Size\""},
        {one(R"({"Curve": [[0]]})"), "/objects/0/components/0/fields/Curve/0: expected a key [time, value]"},
        {one(R"({"Q": [0, 0, 0, 1]})"), "/objects/0/components/0/fields/Q: expected Euler degrees [x, y, z]"},
        {one(R"(3)"), "/objects/0/components/0/fields: expected an object of fields, got 3"},
        {std::string(R"({"objects": [)") + std::string(100, '[') + std::string(100, ']') + "]}",
         "arrays and objects nested deeper than 64 levels"},
        {R"({"objects": [{"template": "templates/bad_field"}]})",
         "/objects/0/template: cannot load template \"templates/bad_field\": "
         "scenes/templates/bad_field.json: /components/0/fields/I: expected an integer, got \"three\""},
        {R"({"objects": [{"template": "templates/self"}]})", "templates nested more than 16 deep"},
        {R"({"objects": [{"template": "templates/linked", "overrides": {"Hub/AllFields.Nope": 1}}]})",
         "/objects/0/overrides/Hub~1AllFields.Nope: unknown field \"Nope\" of AllFields"},
        {R"({"objects": [{"template": "templates/linked", "overrides": {"Rim/AllFields.I": 1}}]})",
         "/objects/0/overrides/Rim~1AllFields.I: template \"templates/linked\" has no object \"Rim\""},
    };
    for (const auto& [json, expected] : cases) {
        // Made anew for each case, so the count below belongs to that case alone.
        Log::Capture log;
        EXPECT_FALSE(Load(json, "scenes/x.json")) << json;
        // Exactly one: the first mistake ends the load and must not cause follow-up errors.
        // ASSERT, because the next line reads the last entry and needs one to exist.
        ASSERT_EQ(log.CountAt(LogLevel::Error), 1) << json;
        const std::string& line = log.Entries().back().text;
        // The file name must open the line, while the expected part may stand anywhere after it
        // and may leave out the rest of the message.
        EXPECT_EQ(line.rfind("scenes/x.json: ", 0), 0u) << line;
        EXPECT_NE(line.find(expected), std::string::npos)
            << "expected: " << expected << "\n     got: " << line;
    }
}

TEST_F(SceneFileTest, TemplateReferencesResolveRelativeToEachInstance) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"template": "templates/linked", "name": "First", "position": [5, 0, 0]},
      {"template": "templates/linked", "name": "Second", "overrides": {"AllFields.I": 2, "Hub/AllFields.S": "hub"}}
    ]})"));
    AllFields& first = On("First");
    AllFields& second = On("Second");
    // Both instances come from one template in one scene. References resolved against the scene,
    // or only once for the template, would make both point to the same object.
    EXPECT_EQ(first.Obj.Get(), &first.GetObject());
    EXPECT_EQ(second.Obj.Get(), &second.GetObject());
    EXPECT_EQ(second.NodeR.Get(), second.GetNode().Find("Hub/Cap"));
    EXPECT_EQ(second.Comp.Get(), &On("Second/Hub"));
    EXPECT_EQ(On("Second/Hub").Obj.Get(), &second.GetObject());  // "." is the root for every object inside
    // Second's override must not reach the shared template or the other instance, so First still
    // has the template's 1.
    EXPECT_EQ(first.I, 1);
    EXPECT_EQ(second.I, 2);
    EXPECT_EQ(On("Second/Hub").S, "hub");
    // A position in the placement applies to the instance's root.
    EXPECT_EQ(first.GetNode().Position(), (Vector3{5, 0, 0}));

    const auto source = AssetLoaders::Load<Template>("templates/linked");
    ASSERT_TRUE(source);
    // Instances made in code follow the same rule as those placed by a scene file: references lead
    // into the clone.
    Object& clone = Instantiate(*source, {0, 0, 10}, Quaternion::Identity());
    AllFields& made = *clone.GetComponent<AllFields>();
    EXPECT_EQ(made.Obj.Get(), &clone);
    EXPECT_EQ(made.NodeR.Get(), clone.GetNode().Find("Hub/Cap"));
    // Hub's own offset (0, 1, 0) is added to the root's place (0, 0, 10).
    EXPECT_EQ(clone.GetNode().Find("Hub")->Position(), (Vector3{0, 1, 10}));
}

TEST_F(SceneFileTest, SetSwitchesOverrideFieldsOfEveryLaterScene) {
    std::string error;
    ASSERT_TRUE(engine->AddFieldOverride("Holder/AllFields.I=42", error)) << error;
    ASSERT_TRUE(engine->AddFieldOverride("Holder/AllFields.M=Low", error)) << error;
    // The file points Obj at Holder, so an empty reference afterwards shows that null really
    // cleared it.
    ASSERT_TRUE(engine->AddFieldOverride("Holder/AllFields.Obj=null", error)) << error;
    // Dots after the component's name lead into nested blocks, here to Radius inside Front.
    ASSERT_TRUE(engine->AddFieldOverride("Holder/AllFields.Front.Radius=0.5", error)) << error;
    // Text needs no quotes, even with a space in it; the kind of the field decides how the value
    // is read.
    ASSERT_TRUE(engine->AddFieldOverride("Holder/AllFields.S=two words", error)) << error;
    // Track comes after Holder in the scene, so a reference given by a switch also has to wait
    // until all objects exist.
    ASSERT_TRUE(engine->AddFieldOverride("Holder/AllFields.Iface=Track", error)) << error;
    // An object that the scene lacks is no error, since the switch may be meant for a later scene.
    // The load below still succeeds.
    ASSERT_TRUE(engine->AddFieldOverride("Elsewhere/AllFields.I=1", error)) << error;  // not in this scene
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Holder", "components": [{"type": "AllFields", "fields": {"I": 3, "Obj": "Holder"}}]},
      {"name": "Track", "components": [{"type": "AllFields"}]}]})"));
    AllFields& f = On("Holder");
    EXPECT_EQ(f.I, 42);
    EXPECT_EQ(f.M, Mode::Low);
    EXPECT_FALSE(f.Obj);
    EXPECT_FLOAT_EQ(f.Front.Radius, 0.5f);
    EXPECT_EQ(f.S, "two words");
    EXPECT_EQ(f.Iface.Get(), static_cast<ITarget*>(&On("Track")));
}

TEST_F(SceneFileTest, BadSetSwitchesAreRefusedWithOneClearMessage) {
    // No scene is loaded in this loop: the shape, the component type, the field and the value are
    // all checked when the switch is added. The first three cases lack the "=", the object and the
    // field in turn. Each expected text is only the start of the message, so the full list of
    // field names needn't be repeated here.
    const std::pair<const char*, const char*> cases[] = {
        {"Holder/AllFields.I", "--set Holder/AllFields.I: expected OBJECT/Component.Field=VALUE"},
        {"AllFields.I=3", "--set AllFields.I=3: expected OBJECT/Component.Field=VALUE"},
        {"Holder/AllFields=3", "--set Holder/AllFields=3: expected OBJECT/Component.Field=VALUE"},
        {"Holder/Race_Manager.RaceLaps=3", "--set Holder/Race_Manager.RaceLaps=3: unknown component type"},
        {"Holder/AllFields.Laps=3",
         "--set Holder/AllFields.Laps=3: unknown field \"Laps\" of AllFields (fields: B,"},
        {"Holder/AllFields.I=three", "--set Holder/AllFields.I=three: expected an integer, got \"three\""},
        {"Holder/AllFields.M=Medium", "--set Holder/AllFields.M=Medium: unknown member \"Medium\" of Mode"},
        {"Holder/AllFields.Front.Size=1",
         "--set Holder/AllFields.Front.Size=1: unknown field \"Front.Size\""},
        {"Holder/AllFields.Mask=[\"Sky\"]", "--set Holder/AllFields.Mask=[\"Sky\"]: unknown layer \"Sky\""},
    };
    for (const auto& [assignment, expected] : cases) {
        std::string error;
        EXPECT_FALSE(engine->AddFieldOverride(assignment, error)) << assignment;
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
    // A switch that names a component the object does not have fails the load that meets it.
    std::string error;
    // Accepted at first, because whether Track has the component is only known once a scene with a
    // Track is loaded.
    ASSERT_TRUE(engine->AddFieldOverride("Track/AllFields.I=1", error));
    Log::Capture log;
    EXPECT_FALSE(Load(R"({"objects": [{"name": "Track"}]})"));
    // The message names the switch and not a place in the file, because the file itself has no
    // mistake.
    EXPECT_EQ(log.Count(LogLevel::Error, "--set Track/AllFields.I=1: \"Track\" has no AllFields"), 1);
}

TEST_F(SceneFileTest, TheBuildListNamesScenesByIndexAndName) {
    // An index in text form, a scene name and a file path all lead to the same entry: index 1,
    // named CarScreen although its file is car_screen.json.
    ASSERT_TRUE(engine->LoadSceneNow("1"));
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), 1);
    EXPECT_EQ(SceneManager::CurrentSceneName(), "CarScreen");
    ASSERT_TRUE(engine->LoadSceneNow("CarScreen"));
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), 1);
    ASSERT_TRUE(engine->LoadSceneNow("scenes/car_screen.json"));
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), 1);
    // A file outside the build list can still be loaded by path. It has index -1 and takes its
    // name from the file: second.json gives "second".
    ASSERT_TRUE(engine->LoadSceneNow("scenes/second.json"));
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), -1);
    EXPECT_EQ(SceneManager::CurrentSceneName(), "second");

    Log::Capture log;
    // This name is in the build list, so it turns into a path, and the load fails only on reading
    // that file. The index 7 below fails earlier, at the list itself.
    EXPECT_FALSE(engine->LoadSceneNow("Demo-Circuit"));
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "scenes/demo_circuit.json: cannot read the scene file"),
              1);
    EXPECT_FALSE(engine->LoadSceneNow("7"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Scene 7 is not in the build list of the project settings"), 1);
    // Neither failure replaced the scene loaded before.
    EXPECT_EQ(SceneManager::CurrentSceneName(), "second");
}

TEST_F(SceneFileTest, AFailedDeferredLoadQuitsAHeadlessRunWithExitCodeOne) {
    ASSERT_TRUE(Load(R"({"objects": []})"));
    // Only queues the load. The log capture begins after this call and still sees the error, which
    // shows that the attempt is made inside RunFrame.
    SceneManager::LoadScene("Demo-Circuit");
    Log::Capture log;
    engine->RunFrame();
    // LoadSceneNow can return false to its caller, but a queued load has none, so the failure
    // shows as a quit request and an exit code.
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_EQ(engine->ExitCode(), 1);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
}

}  // namespace
}  // namespace vtr::test
