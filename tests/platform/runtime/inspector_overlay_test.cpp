// The inspector window as the player uses it: an open template instance offers "Save as template"
// with a name to change, a name that a shipped template has asks before anything is written and
// Cancel writes nothing, Overwrite writes the player's copy and leaves the shipped file; long
// values are drawn whole over the lines below their cell.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/gui/gui_input.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_recorder.h"
#include "platform/runtime/inspector_overlay.h"
#include "tests/platform/io/temp_dir.h"

namespace vtr::test {

// The component the tests inspect: one number and one list, handed to the visitor under the names
// that appear in the saved JSON, where the overwrite test reads "Speed" back.
class Kart : public Component {
public:
    float Speed = 1.0f;
    std::vector<std::string> Stickers;
    void Fields(FieldVisitor& f) override {
        f("Speed", Speed);
        f("Stickers", Stickers);
    }
};

}  // namespace vtr::test

VTR_COMPONENT_NAMED(vtr::test::Kart, "Kart", 0);

namespace vtr::test {
namespace {

const std::filesystem::path kFixtures = VANTOR_TEST_FIXTURES;

// Reads in binary so that two texts compare byte for byte; a file that cannot be opened gives an
// empty string.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InspectorOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(960, 640);
        EngineConfig config;
        config.projectSettingsFile = VANTOR_TEST_PROJECT_FILE;
        config.resourcesDir = kFixtures;
        // Saved templates go to a folder of their own, apart from the fixtures, so a test can tell
        // the player's copy from the shipped file.
        config.savedTemplatesDir = folder.Path();
        engine = std::make_unique<Engine>(config);
        auto module = std::make_unique<GuiModule>(GuiBackend::Recording);
        // Both raw pointers are taken before the module moves into the engine. Moving the
        // unique_ptr leaves the module's address as it was, so they hold for as long as the engine
        // keeps the module.
        gui = module.get();
        input = &gui->UseScriptedInput();
        engine->AddModule(std::make_unique<InspectorOverlay>(*engine, *gui, true));
        engine->AddModule(std::move(module));
        ASSERT_TRUE(engine->LoadSceneFromText(R"({"objects": [{"name": "Track"}]})", "scenes/test.json"));
        const std::shared_ptr<Template> kart = LoadTemplate("templates/kart");
        ASSERT_TRUE(kart) << AssetLoaders::LastError();
        car = &Instantiate(*kart, Vector3::zero, Quaternion::Identity());
        engine->RunFrame();
    }

    // Fails if the recorder has no such button. An ASSERT here ends only this helper, so the test
    // body goes on unless the call is wrapped in ASSERT_NO_FATAL_FAILURE.
    void Press(std::string_view button) {
        ASSERT_TRUE(gui->Recorder().PressButton(button)) << "no button \"" << button << "\" in\n"
                                                         << gui->Recorder().Describe();
        engine->RunFrames(2);
    }

    // Replaces the text of the save strip's name field.
    void TypeName(std::string_view name) {
        const GuiRecordedItem* field = nullptr;
        for (const GuiRecordedItem& item : gui->Recorder().Items()) {
            // The field is known by the suffix of the proposed name, so this works only while that
            // name is unchanged; of several matches the last one wins.
            if (item.kind == GuiItemKind::TextField && item.text.ends_with("-tuned")) field = &item;
        }
        ASSERT_NE(field, nullptr) << gui->Recorder().Describe();
        // Taken before any frame runs, because the item belongs to the pass recorded so far. For
        // "kart-tuned" it is 10, hence ten backspaces, one a frame.
        const size_t length = field->text.size();
        input->Tap(Vector2(field->rect.x + 5.0f, field->rect.y + field->rect.height / 2.0f));
        engine->RunFrames(2);
        for (size_t i = 0; i < length; ++i) {
            input->PressBackspace();
            engine->RunFrame();
        }
        input->Type(name);
        engine->RunFrame();
    }

    // Declared before the engine and so destroyed after it: the folder is still there while the
    // engine shuts down.
    testing::TempDir folder;
    std::unique_ptr<Engine> engine;
    GuiModule* gui = nullptr;
    ScriptedGuiInput* input = nullptr;
    Object* car = nullptr;
};

TEST_F(InspectorOverlayTest, AShippedNameAsksFirstAndOverwriteWritesThePlayersCopy) {
    EXPECT_EQ(gui->Recorder().Find("Save as template"), nullptr) << "only an open instance offers it";
    Press("+ kart");
    Press("Save as template");
    ASSERT_NE(gui->Recorder().Find("kart-tuned", GuiItemKind::TextField), nullptr)
        << gui->Recorder().Describe();
    // Changed after the strip opened, so the 8.5 found at the end shows that the values are read
    // on saving. 8.5 is exact in binary, which lets the JSON number be compared for equality.
    car->GetComponent<Kart>()->Speed = 8.5f;

    ASSERT_NO_FATAL_FAILURE(TypeName("kart"));
    Press("Save");
    const std::filesystem::path saved = folder / "kart.json";
    EXPECT_FALSE(std::filesystem::exists(saved));
    ASSERT_NE(gui->Recorder().Find("Overwrite"), nullptr) << gui->Recorder().Describe();
    Press("Cancel");
    EXPECT_NE(gui->Recorder().Find("Not saved"), nullptr) << gui->Recorder().Describe();
    EXPECT_FALSE(std::filesystem::exists(saved));

    const std::string shipped = FileText(kFixtures / "scenes/templates/kart.json");
    // Cancel left the strip open with "kart" still in its field, so Save can be pressed again
    // without typing.
    Press("Save");
    Press("Overwrite");
    ASSERT_TRUE(std::filesystem::exists(saved)) << gui->Recorder().Describe();
    EXPECT_EQ(FileText(kFixtures / "scenes/templates/kart.json"), shipped);
    EXPECT_EQ(gui->Recorder().Find("Overwrite"), nullptr) << "the strip closes after a save";
    // The same name as in SetUp now gives the player's copy, not the shipped template.
    const std::shared_ptr<Template> loaded = LoadTemplate("templates/kart");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Description()["components"][0]["fields"]["Speed"], 8.5);
}

TEST_F(InspectorOverlayTest, ABadNameIsSaidInTheWindowAndWritesNothing) {
    Press("+ kart");
    Press("Save as template");
    ASSERT_NO_FATAL_FAILURE(TypeName("../kart"));
    Press("Save");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    const std::string shown = gui->Recorder().Describe();
    EXPECT_NE(shown.find("A template name takes letters"), std::string::npos) << shown;
}

TEST_F(InspectorOverlayTest, ALongValueIsDrawnWholeOverTheLinesBelowItsCell) {
    std::vector<std::string>& stickers = car->GetComponent<Kart>()->Stickers;
    // With "the-end" the list makes 157 characters of JSON. At 8 pixels each that is already 1256
    // pixels, far past the window's edge, so the value has to take several lines.
    for (int i = 0; i < 12; ++i) stickers.push_back("sticker-" + std::to_string(i));
    stickers.push_back("the-end");
    Press("+ kart");
    // Values are drawn in a monospaced face of 14 pixels, more than 8 pixels a character.
    constexpr float kLeastCharacterWidth = 8.0f;
    std::string drawn;
    int lines = 0;
    bool inList = false;
    for (const GuiRecordedItem& item : gui->Recorder().Items()) {
        if (item.kind != GuiItemKind::Label) continue;
        // Collects the labels in drawing order, from the one that opens the list to the one that
        // ends with its bracket; joined without separators they must give the whole value.
        if (item.text.starts_with("[\"sticker-0\"")) inList = true;
        if (!inList) continue;
        drawn += item.text;
        ++lines;
        EXPECT_LE(static_cast<float>(item.text.size()) * kLeastCharacterWidth, item.rect.width) << item.text;
        EXPECT_LE(item.rect.x + item.rect.width, 570.0f) << "inside the window";
        if (item.text.ends_with("]")) break;
    }
    EXPECT_GT(lines, 1);
    std::string whole = "[";
    for (size_t i = 0; i < stickers.size(); ++i) whole += (i > 0 ? ",\"" : "\"") + stickers[i] + "\"";
    EXPECT_EQ(drawn, whole + "]") << gui->Recorder().Describe();
}

}  // namespace
}  // namespace vtr::test
