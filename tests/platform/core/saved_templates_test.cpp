// Saving a running template instance as a template of the player's: the file loads back to every
// field as the instance had it, without what the game added while it ran; a name taken by a shipped
// template, or by an earlier save, is written only once the overwrite is confirmed, and then the
// saved one is what that name loads; bad names and failed writes are reported and write nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/field_inspector.h"
#include "platform/core/object.h"
#include "platform/core/saved_templates.h"
#include "platform/core/scene.h"
#include "platform/core/scene_writer.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/io/atomic_file.h"
#include "tests/platform/io/fault_hooks.h"
#include "tests/platform/io/temp_dir.h"

namespace vtr::test {

enum class Box { Manual, Automatic };

struct TuneBlock {
    float Gain = 1.0f;
    void Fields(FieldVisitor& f) { f("Gain", Gain); }
};

class TuneCar : public Component {
public:
    float Speed = 1.0f;
    bool Braking = false;
    Box Gearbox = Box::Manual;
    std::string Label;
    TuneBlock Tune;
    std::vector<float> Ratios{3.0f, 2.0f};
    Ref<Object> Wheel;   // inside the car
    Ref<Object> Target;  // the game points it outside the car while it runs
    void Fields(FieldVisitor& f) override {
        f("Speed", Speed);
        f("Braking", Braking);
        f("Gearbox", Gearbox);
        f("Label", Label);
        f("Tune", Tune);
        f("Ratios", Ratios);
        f("Wheel", Wheel);
        f("Target", Target);
    }
};

// What a running game does to a car: adds parts of its own, switches a lamp on, points the car at
// the track.
class TuneCarAddsParts : public Component {
public:
    void Fields(FieldVisitor&) override {}
    void OnStart() override {
        Object& sound = CreateObject("Sound");
        sound.AddComponent<TuneCar>();
        sound.GetNode().SetParent(&GetNode(), false);
        GetObject().AddComponent<TuneCar>();
        GetNode().Find("Lamp")->GetObject().SetActive(true);
        GetObject().GetComponent<TuneCar>()->Target = FindObject("Track");
    }
};

// Holds the cars a race offers, as a race scene's list of player cars does.
class CarList : public Component {
public:
    std::vector<std::shared_ptr<Template>> Cars;
    void Fields(FieldVisitor& f) override { f("Cars", Cars); }
};

}  // namespace vtr::test

VTR_ENUM(vtr::test::Box, Manual, Automatic);
VTR_COMPONENT_NAMED(vtr::test::TuneCar, "TuneCar", 0);
VTR_COMPONENT_NAMED(vtr::test::TuneCarAddsParts, "TuneCarAddsParts", 0);
VTR_COMPONENT_NAMED(vtr::test::CarList, "CarList", 0);

namespace vtr::test {
namespace {

using Outcome = TemplateSaveResult::Outcome;

constexpr const char* kScene = R"({"objects": [{"name": "Track"},
  {"name": "Garage", "components": [{"type": "CarList", "fields": {"Cars": ["templates/tune_car"]}}]}]})";
const std::filesystem::path kShipped =
    std::filesystem::path(VANTOR_TEST_FIXTURES) / "scenes/templates/tune_car.json";

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SavedTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { MakeEngine(); }

    void MakeEngine() {
        engine.reset();
        EngineConfig config;
        config.fixedFrameTime = 1.0f / 50.0f;
        config.projectSettingsFile = VANTOR_TEST_PROJECT_FILE;
        config.resourcesDir = VANTOR_TEST_FIXTURES;
        config.savedTemplatesDir = folder.Path() / "templates";
        engine = std::make_unique<Engine>(config);
        ASSERT_TRUE(engine->LoadSceneFromText(kScene, "scenes/test.json"));
    }

    // A car from the shipped template that has run a few frames with the game's additions.
    Object& RunningCar() {
        const std::shared_ptr<Template> source = LoadTemplate("templates/tune_car");
        EXPECT_TRUE(source) << AssetLoaders::LastError();
        Object& car = Instantiate(*source, Vector3(10.0f, 0.0f, 5.0f), Quaternion::Euler(0.0f, 90.0f, 0.0f));
        car.GetComponent<TuneCarAddsParts>()->SetEnabled(true);
        engine->RunFrames(3);
        return car;
    }

    // Sets FIELD of the car's TuneCar through the inspector, as the player does.
    void Edit(Object& car, const std::string& field, const std::string& text) {
        for (const FieldInspector::Row& row : FieldInspector::List(engine->CurrentScene())) {
            if (row.object != &car || row.component != car.GetComponent<TuneCar>() || row.fieldPath != field)
                continue;
            std::string error;
            EXPECT_TRUE(inspector.Edit(row, text, error)) << error;
            return;
        }
        ADD_FAILURE() << "no row TuneCar." << field;
    }

    testing::TempDir folder;
    std::unique_ptr<Engine> engine;
    FieldInspector inspector;
};

TEST_F(SavedTemplatesTest, ASavedCarLoadsBackWithEveryFieldAsEditedAndNoneOfTheGamesAdditions) {
    Object& car = RunningCar();
    Edit(car, "Speed", "4.25");
    Edit(car, "Braking", "true");
    Edit(car, "Gearbox", "Automatic");
    Edit(car, "Label", "night tune");
    Edit(car, "Tune.Gain", "0.3");
    EXPECT_EQ(SuggestedTemplateName(car), "tune_car-tuned");

    const TemplateSaveResult saved =
        SaveAsTemplate(car, "  my tune ", engine->Config().savedTemplatesDir, false);
    ASSERT_EQ(saved.outcome, Outcome::Saved) << saved.message;
    EXPECT_EQ(saved.name, "templates/my_tune");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "templates/my_tune.json"));

    const std::shared_ptr<Template> loaded = LoadTemplate("templates/my_tune");
    ASSERT_TRUE(loaded) << AssetLoaders::LastError();
    Object& copy = Instantiate(*loaded, Vector3::zero, Quaternion::Identity());
    // Every field of every object and component, through the same field visitor.
    nlohmann::json original;
    nlohmann::json reloaded;
    std::string error;
    ASSERT_TRUE(SaveInstanceAsTemplate(car, original, error)) << error;
    ASSERT_TRUE(SaveInstanceAsTemplate(copy, reloaded, error)) << error;
    // The running car's Target points out of the car: the template named none, so the copy has none.
    nlohmann::json& rootFields = original["components"][0]["fields"];
    EXPECT_FALSE(rootFields.contains("Target"));
    rootFields["Target"] = nullptr;
    EXPECT_EQ(reloaded, original);

    const TuneCar& tuned = *copy.GetComponent<TuneCar>();
    EXPECT_FLOAT_EQ(tuned.Speed, 4.25f);
    EXPECT_TRUE(tuned.Braking);
    EXPECT_EQ(tuned.Gearbox, Box::Automatic);
    EXPECT_EQ(tuned.Label, "night tune");
    EXPECT_FLOAT_EQ(tuned.Tune.Gain, 0.3f);
    EXPECT_EQ(tuned.Wheel.Get(), &copy.GetNode().Find("Wheel")->GetObject());
    EXPECT_EQ(tuned.Target.Get(), nullptr) << "a reference out of the car keeps the template's value";
    EXPECT_FLOAT_EQ(copy.GetNode().Find("Wheel")->GetObject().GetComponent<TuneCar>()->Speed, 7.0f);
    // The template's structure and flags, not the running game's.
    EXPECT_EQ(copy.Components().size(), 2u);
    EXPECT_FALSE(copy.Components()[1]->Enabled());
    EXPECT_EQ(copy.GetNode().Find("Sound"), nullptr);
    EXPECT_FALSE(copy.GetNode().Find("Lamp")->GetObject().ActiveSelf());
    EXPECT_EQ(copy.GetNode().Find("Wheel")->LocalPosition(), Vector3(0.5f, 0.0f, 1.0f));
    EXPECT_EQ(copy.Tag(), "Player");

    // The --set switches that race it in a new run put it in the place of the car it came from.
    const std::vector<std::string> lines =
        FieldInspector::TemplateSwapAsSetLines(engine->CurrentScene(), "templates/tune_car", saved.name);
    ASSERT_EQ(lines, std::vector<std::string>{"Garage/CarList.Cars=[\"templates/my_tune\"]"});
    MakeEngine();
    ASSERT_TRUE(engine->AddFieldOverride(lines[0], error)) << error;
    ASSERT_TRUE(engine->LoadSceneFromText(kScene, "scenes/test.json"));
    const CarList& list = *FindObject("Garage")->GetComponent<CarList>();
    ASSERT_EQ(list.Cars.size(), 1u);
    ASSERT_TRUE(list.Cars[0]);
    EXPECT_EQ(list.Cars[0]->Name(), "templates/my_tune");
}

TEST_F(SavedTemplatesTest, ATakenNameIsWrittenOnlyWhenTheOverwriteIsConfirmedAndTheShippedFileStays) {
    const std::string shipped = FileText(kShipped);
    Object& car = RunningCar();
    Edit(car, "Speed", "9");
    const std::filesystem::path file = folder / "templates/tune_car.json";

    const TemplateSaveResult asked =
        SaveAsTemplate(car, "tune_car", engine->Config().savedTemplatesDir, false);
    EXPECT_EQ(asked.outcome, Outcome::NeedsOverwriteConfirmed);
    EXPECT_NE(asked.message.find("shipped"), std::string::npos) << asked.message;
    EXPECT_FALSE(std::filesystem::exists(file));

    ASSERT_EQ(SaveAsTemplate(car, "tune_car", engine->Config().savedTemplatesDir, true).outcome,
              Outcome::Saved);
    EXPECT_EQ(FileText(kShipped), shipped);
    // The saved copy now races under the shipped name, also for a template loaded before the save.
    const std::shared_ptr<Template> loaded = LoadTemplate("templates/tune_car");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->File(), file.string());
    EXPECT_FLOAT_EQ(
        Instantiate(*loaded, Vector3::zero, Quaternion::Identity()).GetComponent<TuneCar>()->Speed, 9.0f);

    // An earlier save of the player's is asked about too.
    Edit(car, "Speed", "11");
    const std::string before = FileText(file);
    EXPECT_EQ(SaveAsTemplate(car, "tune_car", engine->Config().savedTemplatesDir, false).outcome,
              Outcome::NeedsOverwriteConfirmed);
    EXPECT_EQ(FileText(file), before);
}

TEST_F(SavedTemplatesTest, ABadNameIsRefusedWithAMessageAndWritesNothing) {
    Object& car = RunningCar();
    for (const char* name :
         {"", "   ", "../up", "a/b", "x\\y", ".hidden", "tune.json", "na\"me", "caf\xc3\xa9",
          "0123456789012345678901234567890123456789012345678901234567890123456789"}) {
        const TemplateSaveResult result = SaveAsTemplate(car, name, engine->Config().savedTemplatesDir, true);
        EXPECT_EQ(result.outcome, Outcome::Refused) << name;
        EXPECT_FALSE(result.message.empty()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "templates"));
    // An object that is no template instance cannot be saved as one.
    const TemplateSaveResult track =
        SaveAsTemplate(*FindObject("Track"), "track", engine->Config().savedTemplatesDir, false);
    EXPECT_EQ(track.outcome, Outcome::Refused);
    EXPECT_NE(track.message.find("not an instance of a template"), std::string::npos) << track.message;
}

TEST_F(SavedTemplatesTest, AFailedWriteIsReportedAndLosesNothing) {
    Object& car = RunningCar();
    Edit(car, "Speed", "5");
    // A folder that cannot be made: a file stands in its place.
    testing::WriteText(folder / "blocked", "not a folder");
    const TemplateSaveResult blocked = SaveAsTemplate(car, "mine", folder / "blocked", false);
    EXPECT_EQ(blocked.outcome, Outcome::Failed);
    EXPECT_NE(blocked.message.find("Could not write"), std::string::npos) << blocked.message;
    EXPECT_FLOAT_EQ(car.GetComponent<TuneCar>()->Speed, 5.0f);

    // A device that fails half-way through: the earlier save stays whole.
    ASSERT_EQ(SaveAsTemplate(car, "mine", engine->Config().savedTemplatesDir, false).outcome, Outcome::Saved);
    const std::filesystem::path file = folder / "templates/mine.json";
    const std::string before = FileText(file);
    Edit(car, "Speed", "6");
    {
        const ScopedFileSystemHooks failing(testing::FaultyHooks({testing::FaultCall::Write, 3, ENOSPC}));
        EXPECT_EQ(SaveAsTemplate(car, "mine", engine->Config().savedTemplatesDir, true).outcome,
                  Outcome::Failed);
    }
    EXPECT_EQ(FileText(file), before);
    const std::shared_ptr<Template> loaded = LoadTemplate("templates/mine");
    ASSERT_TRUE(loaded);
    EXPECT_FLOAT_EQ(
        Instantiate(*loaded, Vector3::zero, Quaternion::Identity()).GetComponent<TuneCar>()->Speed, 5.0f);
}

}  // namespace
}  // namespace vtr::test
