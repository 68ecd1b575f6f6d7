// The player's car of a running race, tuned and saved as a template of the player's, races again:
// the next race of that scene, told by the --set switches the save gives, spawns the saved car
// with its tune and its parts as the shipped template has them, none of what the race added.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/menu_controller.h"
#include "platform/core/engine.h"
#include "platform/core/field_inspector.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/saved_templates.h"
#include "platform/core/scene.h"
#include "platform/core/scene_writer.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "race/race_prefab_store.h"
#include "tests/platform/io/temp_dir.h"
#include "tests/race/race_test_support.h"
#include "vehicle/car_setup.h"

namespace vtr {
namespace {

constexpr float kStep = 0.02f;  // s

class SavedCarTemplate : public ::testing::Test {
protected:
    void StartRace() {
        engine.reset();
        EngineConfig config = test::ShippedHeadlessConfig(kStep, 5);
        config.savedTemplatesDir = folder.Path();
        engine = std::make_unique<Engine>(config);
        engine->AddModule(std::make_unique<PhysicsModule>());
        Time::SetStepLength(kStep);
        for (const std::string& line : setLines) {
            std::string error;
            ASSERT_TRUE(engine->AddFieldOverride(line, error)) << error;
        }
        ASSERT_TRUE(engine->LoadSceneNow("Demo-Circuit"));
        engine->RunFrames(100);
    }

    // The spawned root whose template is the race's choice of player car.
    Object* PlayerCar() {
        const auto* store = FindObject("_RaceManager")->GetComponent<Race_PrefabStore>();
        const std::shared_ptr<Template> chosen = store->GetPrefab(MenuController::objectIndex);
        for (Object* root : engine->CurrentScene().Roots()) {
            if (root->SourceTemplate() == chosen.get()) return root;
        }
        return nullptr;
    }

    test::TempSettings settings;
    testing::TempDir folder;
    std::vector<std::string> setLines;
    std::unique_ptr<Engine> engine;
};

TEST_F(SavedCarTemplate, TheTunedPlayersCarSavedAsATemplateRacesTheNextRaceWithItsTune) {
    ASSERT_NO_FATAL_FAILURE(StartRace());
    Object* car = PlayerCar();
    ASSERT_NE(car, nullptr);
    const std::string shipped = car->SourceTemplate()->Name();
    FieldInspector inspector;
    for (const FieldInspector::Row& row : FieldInspector::List(engine->CurrentScene())) {
        if (row.object != car || row.component != car->GetComponent<VtrCar_Setup>() ||
            row.fieldPath != "CarMass")
            continue;
        std::string error;
        ASSERT_TRUE(inspector.Edit(row, "1111", error)) << error;
    }
    const TemplateSaveResult saved = SaveAsTemplate(*car, SuggestedTemplateName(*car), folder.Path(), false);
    ASSERT_EQ(saved.outcome, TemplateSaveResult::Outcome::Saved) << saved.message;
    nlohmann::json written;
    std::string error;
    ASSERT_TRUE(SaveInstanceAsTemplate(*car, written, error)) << error;
    // What the race added to the car (its sound sources, for one) stays out of the file.
    EXPECT_EQ(written["children"].size(), car->SourceTemplate()->Description()["children"].size());
    setLines = FieldInspector::TemplateSwapAsSetLines(engine->CurrentScene(), shipped, saved.name);
    ASSERT_FALSE(setLines.empty());

    ASSERT_NO_FATAL_FAILURE(StartRace());
    Object* raced = PlayerCar();
    ASSERT_NE(raced, nullptr);
    EXPECT_EQ(raced->SourceTemplate()->Name(), saved.name);
    EXPECT_EQ(raced->SourceTemplate()->File(),
              (folder / (saved.name.substr(kTemplatePrefix.size()) + ".json")).string());
    EXPECT_FLOAT_EQ(raced->GetComponent<VtrCar_Setup>()->CarMass, 1111.0f);
    EXPECT_FLOAT_EQ(raced->GetComponent<Rigidbody>()->Mass(), 1111.0f);
    nlohmann::json again;
    ASSERT_TRUE(SaveInstanceAsTemplate(*raced, again, error)) << error;
    EXPECT_EQ(again["children"], written["children"]);
}

}  // namespace
}  // namespace vtr
