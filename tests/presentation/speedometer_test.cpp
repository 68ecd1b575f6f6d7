// The speedometer gauge on the recording GUI: its template file read, written and read back, bad
// template values, placement, needles, and what the connectors and the test component feed it.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/io/json.h"
#include "platform/io/resources.h"
#include "platform/render/texture.h"
#include "presentation/speedometer_connectors.h"
#include "presentation/speedometer_ui.h"
#include "tests/presentation/presentation_test_support.h"
#include "vehicle/car_engine.h"

namespace vtr::test {
namespace {

using nlohmann::json;

// The gauge's warnings open with this text, CR LF and trailing space included. The bad-value test
// matches it with starts_with, so a changed line ending or a lost space fails that test.
constexpr const char* kWarning = "SPEEDOMETER UI WARNING \r\n";

// A scene with one gauge whose fields are FIELDS.
std::string GaugeScene(const json& fields) {
    // nlohmann reads a brace list as an object when each element is a pair starting with a string,
    // so json::array is spelled out wherever the scene needs a list. FIELDS goes in unchanged, so
    // a test can give numbers, arrays or enum names.
    json scene = {
        {"objects",
         json::array({{{"name", "Gauge"},
                       {"components", json::array({{{"type", "SpeedometerUI"}, {"fields", fields}}})}}})}};
    return scene.dump();
}

// The angle (degrees, clockwise on screen, in [0, 360)) along which a drawn item's top edge runs.
float DrawnAngle(const GuiRecordedItem& item) {
    // Corner 0 to corner 1 is the top edge, which points right on an unrotated item (0 degrees).
    // Screen y grows downwards, so a positive atan2 result is a clockwise turn.
    const Vector2 edge = item.corners[1] - item.corners[0];
    const float degrees = std::atan2(edge.y, edge.x) * 180.0f / 3.14159265f;
    // fmod keeps the sign of its first argument, hence the two added turns: -90 becomes 630 and
    // then 270.
    return std::fmod(degrees + 720.0f, 360.0f);
}

// Brings an expected angle into the same range as DrawnAngle, so that the two can be compared
// directly: -210 becomes 510 and then 150. Two angles on either side of 0 would still come out
// nearly 360 apart, so expected values should stay clear of that seam.
float Wrapped(float degrees) {
    return std::fmod(degrees + 720.0f, 360.0f);
}

// Tests write templates into the scratch folder, load a scene that reads its resources from there,
// run a frame and then look at the gauge's fields or at the items the GUI recorded. A test that
// loads several scenes resets the engine before each further one.
class Speedometer : public PresentationScene {
protected:
    // Writes TEXT as the template NAME.txt into the scratch resources.
    void WriteTemplate(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a gauge reads it. Binary mode keeps line endings exactly as given, and
        // an earlier template of the same name is overwritten.
        std::ofstream(files.Dir() / (name + ".txt"), std::ios::binary) << text;
    }
    // The shipped desktop template with one data member replaced (or removed with a null VALUE).
    std::string ShippedTemplateWith(const std::string& key, const json& value) {
        Resources::SetRoot(ShippedResources());
        json document = *ParseJson(ReadShipped()).value;
        Resources::SetRoot({});
        // A null VALUE stands for removal, so this helper can't write a JSON null into the
        // template. Any other JSON type is stored as it is, which lets a case put a bare number
        // where a string is expected.
        if (value.is_null()) {
            document["SpeedometerUIData"].erase(key);
        } else {
            document["SpeedometerUIData"][key] = value;
        }
        return document.dump(1);
    }
    // Returns the shipped template as bare JSON, which ParseJson and the tests can use without its
    // comment lines. The remaining lines are joined without line breaks; JSON strings can't
    // contain raw ones, so the content stays the same.
    std::string ReadShipped() {
        std::ifstream in(ShippedResources() / "speedometerui-template.txt", std::ios::binary);
        std::string text, line;
        while (std::getline(in, line)) {
            // A comment line needs at least one character after the slashes; a line of just "//"
            // is kept. The gauge's own reader is held to the same rule in
            // CommentsEmptyAndMissingTemplates.
            if (!(line.size() >= 3 && line.starts_with("//"))) text += line;
        }
        return text;
    }
    // Runs one frame after loading, so the gauge has started, read its template and drawn itself
    // by the time it is returned. Don't use the reference after the engine is reset.
    SpeedometerUI& LoadGauge(const json& fields) {
        Load(GaugeScene(fields), files.Dir());
        Frame();
        return *FindObjectOfType<SpeedometerUI>();
    }
    // Finds the first recorded item drawn with that texture, or null if there is none. The pointer
    // leads into the recorder's list, so look the item up again after each Frame.
    const GuiRecordedItem* Drawn(std::string_view texture) {
        for (const GuiRecordedItem& item : Recorder().Items()) {
            if (item.texture == texture) return &item;
        }
        return nullptr;
    }

    // GoogleTest builds a new fixture object for each test, so templates written by one test are
    // not seen through another test's member.
    FixtureResources files;
};

// The templates are copied into the scratch folder because LoadGauge takes its resources from
// there. Comment lines stay in the copies, so the gauge reads the files exactly as shipped.
TEST_F(Speedometer, TheShippedTemplatesLoadWithoutWarningsAndPlaceTheGauge) {
    std::filesystem::copy_file(ShippedResources() / "speedometerui-template.txt",
                               files.Dir() / "speedometerui-template.txt");
    for (const char* name : {"speedometer_gauge_phone", "speedometer_turbo", "speedometer_turbo_phone"}) {
        std::filesystem::copy_file(ShippedResources() / (std::string(name) + ".txt"),
                                   files.Dir() / (std::string(name) + ".txt"));
    }
    // The corners follow from size, offset and anchor. The first gauge is 220 wide, so x = 960 -
    // 220 - 14 = 726. The phone turbo gauge is centred: x = 480 - 55 - 165 = 260 and y = 640 - 110
    // - 8 = 522. Changing a size or offset in a shipped template means changing its corner here.
    struct Case {
        const char* name;
        GaugePositionEnum position;
        Vector2 corner;  // on the 960 × 640 headless screen
    };
    // The turbo gauges stand left of the speedometers, 110 pixels square.
    for (const Case& c :
         {Case{"speedometerui-template", GaugePositionEnum::BottomRight, {726.0f, 406.0f}},
          Case{"speedometer_gauge_phone", GaugePositionEnum::BottomCenter, {370.0f, 412.0f}},
          Case{"speedometer_turbo", GaugePositionEnum::BottomRight, {610.0f, 516.0f}},
          Case{"speedometer_turbo_phone", GaugePositionEnum::BottomCenter, {260.0f, 522.0f}}}) {
        // The old scene goes before the capture starts, and the capture starts before the load, so
        // the count covers this template's load and first frame only.
        engine.reset();
        Log::Capture log;
        SpeedometerUI& gauge = LoadGauge({{"ConfigurationAsset", c.name}});
        EXPECT_EQ(log.CountAt(LogLevel::Warning), 0) << c.name;
        EXPECT_EQ(gauge.GaugePosition, c.position) << c.name;
        ASSERT_NE(gauge.GaugeDial, nullptr);
        EXPECT_EQ(gauge.RPMCapTexture, nullptr) << "an empty rev cap name loads none";
        // The dial is looked up by the name of the texture the template chose, so the case table
        // needs no texture names.
        const GuiRecordedItem* dial = Drawn(gauge.GaugeDial->Name());
        ASSERT_NE(dial, nullptr) << Recorder().Describe();
        EXPECT_FLOAT_EQ(dial->rect.x, c.corner.x) << c.name;
        EXPECT_FLOAT_EQ(dial->rect.y, c.corner.y) << c.name;
    }
}

// Takes settings through a full circle: load a template, change fields, build JSON, save it, load
// that in a new scene, then compare both the fields and the JSON built from them.
TEST_F(Speedometer, ATemplateWrittenFromAGaugeReadsBackAsTheSameGauge) {
    WriteTemplate("base", ReadShipped());
    SpeedometerUI& first = LoadGauge({{"ConfigurationAsset", "base"}});
    // The fractions used here (180.5 and -199.25) are exact in binary floating point, so the
    // values read back can be compared with EXPECT_EQ.
    first.GaugeSize = Vector2(180.5f, 175.0f);
    first.GaugePosition = GaugePositionEnum::TopCenter;
    first.SpeedoNeedleMaxValue = 300.0f;
    first.EnableRPM = false;
    first.RPMNeedleTexture = nullptr;
    first.SpeedUnitText = "mph";
    first.SpeedoNeedleMinValueAngle = -199.25f;
    const std::optional<json> written = first.buildJSONData();
    ASSERT_TRUE(written.has_value());
    WriteTemplate("written", DumpJson(*written, 1));

    // This ends the scene that FIRST belongs to, so FIRST must not be used below. WRITTEN is a
    // separate JSON value and stays usable.
    engine.reset();
    SpeedometerUI& second = LoadGauge({{"ConfigurationAsset", "written"}});
    EXPECT_EQ(second.GaugeSize.x, 180.5f);
    EXPECT_EQ(second.GaugePosition, GaugePositionEnum::TopCenter);
    EXPECT_EQ(second.SpeedoNeedleMaxValue, 300.0f);
    EXPECT_FALSE(second.EnableRPM);
    EXPECT_EQ(second.RPMNeedleTexture, nullptr);
    EXPECT_EQ(second.SpeedUnitText, "mph");
    EXPECT_EQ(second.SpeedoNeedleMinValueAngle, -199.25f);
    ASSERT_NE(second.SpeedoSkin, nullptr);
    // Every member the second gauge writes is what the first wrote.
    second.ConfigurationAsset = "written";
    // Comparing whole documents also covers the members that have no check of their own above.
    EXPECT_EQ(second.buildJSONData(), written);
    EXPECT_EQ((*written)["SpeedometerUIData"]["GaugeSize"], "180.5,175.0") << "numbers keep a decimal point";
    // This setting takes whole numbers only ("240.5" is refused in the next test), so it is
    // written without a decimal point, unlike the sizes.
    EXPECT_EQ((*written)["SpeedometerUIData"]["SpeedoNeedleMaxValue"], "300");
    // A texture that is not set is written as an empty name, which loads as no texture again. The
    // template key is spelled Rpm where the field is spelled RPM.
    EXPECT_EQ((*written)["SpeedometerUIData"]["RpmNeedleTexture"], "");
}

// Each case spoils one key of an otherwise good template. The gauge must warn once, quote the
// value it found, keep its own default for that key and still read the others.
TEST_F(Speedometer, AValueThatDoesNotReadKeepsTheSettingWithOneWarning) {
    using Kept = bool (*)(const SpeedometerUI&);  // the setting still holds its default
    struct Case {
        const char* key;
        json value;  // null: the key is missing
        const char* shown;
        Kept kept;
    };
    // The refused values are: one number where a pair is needed, a word, a decimal comma, a
    // fraction for a whole-number setting, a word that is no boolean, a number that names no
    // position, a bare JSON number instead of a string, and a missing key. Strings are shown in
    // quotes in the warning and the bare 12 without, so the message tells the two apart.
    const Case cases[] = {
        {"GaugeSize", "100", "GaugeSize (\"100\")",
         [](const SpeedometerUI& g) { return g.GaugeSize.x == 100.0f; }},
        {"SpeedoNeedleCenterDistance", "far", "SpeedoNeedleCenterDistance (\"far\")",
         [](const SpeedometerUI& g) { return g.SpeedoNeedleCenterDistance == 90.0f; }},
        {"SpeedoNeedleCenterDistance", "1,5", "SpeedoNeedleCenterDistance (\"1,5\")",
         [](const SpeedometerUI& g) { return g.SpeedoNeedleCenterDistance == 90.0f; }},
        {"SpeedoNeedleMaxValue", "240.5", "SpeedoNeedleMaxValue (\"240.5\")",
         [](const SpeedometerUI& g) { return g.SpeedoNeedleMaxValue == 240.0f; }},
        {"EnableRpm", "yes", "EnableRpm (\"yes\")", [](const SpeedometerUI& g) { return g.EnableRPM; }},
        {"GaugePosition", "6", "GaugePosition (\"6\")",
         [](const SpeedometerUI& g) { return g.GaugePosition == GaugePositionEnum::TopRight; }},
        {"SpeedoNeedleSize", 12, "SpeedoNeedleSize (12)",
         [](const SpeedometerUI& g) { return g.SpeedoNeedleSize.x == 5.0f; }},
        {"RpmTextOffset", nullptr, "RpmTextOffset (missing)",
         [](const SpeedometerUI& g) { return g.RPMTextOffset.y == 140.0f; }},
    };
    for (const Case& c : cases) {
        WriteTemplate("bad", ShippedTemplateWith(c.key, c.value));
        engine.reset();
        Log::Capture log;
        SpeedometerUI& gauge = LoadGauge({{"ConfigurationAsset", "bad"}});
        // ASSERT stops the test here when nothing was logged, because the first entry is read
        // next.
        ASSERT_EQ(log.CountAt(LogLevel::Warning), 1) << c.key;
        const std::string& line = log.Entries()[0].text;
        EXPECT_TRUE(line.starts_with(kWarning)) << line;
        EXPECT_NE(line.find(c.shown), std::string::npos) << line;
        EXPECT_TRUE(c.kept(gauge)) << c.key;
        // The other keys took the template's values.
        if (std::string(c.key) != "GaugeSize") {
            // 220 is the template's width and 100 the default, so this shows that reading went on
            // past the bad key. The GaugeSize case is left out because there the width itself is
            // the spoiled value.
            EXPECT_EQ(gauge.GaugeSize.x, 220.0f) << c.key;
        }
    }
}

// Here the template is taken or refused as a whole, and the width shows which: 220 from the
// shipped template, 100 when the defaults stayed.
TEST_F(Speedometer, CommentsEmptyAndMissingTemplates) {
    struct Case {
        const char* file;  // null: no template file
        std::string text;
        const char* warning;
        bool applied;
    };
    // An empty GaugePosition marks the whole file as empty. The size next to it is well formed,
    // yet 300 must not reach the gauge.
    const std::string data = R"({"SpeedometerUIData": {"GaugePosition": "", "GaugeSize": "300.0,300.0"}})";
    // A line of just "//" is not skipped as a comment, so it reaches the parser and spoils the
    // JSON. "[1, 2]" is valid JSON but not an object, and gets the same "Improper" warning.
    const Case cases[] = {
        {"t", "// a comment line\n" + ReadShipped(), nullptr, true},
        {"t", "//\n" + ReadShipped(), "Improper JSon File! Please use speedometerui-template.txt", false},
        {"t", data, "JSON File valid but its empty. Please save your settings before loading template.",
         false},
        {"t", "[1, 2]", "Improper JSon File!", false},
        {nullptr, "", "absent.txt not found in RESOURCES folder or its not readable!", false},
    };
    for (const Case& c : cases) {
        if (c.file != nullptr) WriteTemplate(c.file, c.text);
        engine.reset();
        Log::Capture log;
        SpeedometerUI& gauge = LoadGauge({{"ConfigurationAsset", c.file != nullptr ? c.file : "absent"}});
        EXPECT_EQ(gauge.GaugeSize.x, c.applied ? 220.0f : 100.0f) << c.text;
        if (c.warning == nullptr) {
            EXPECT_EQ(log.CountAt(LogLevel::Warning), 0) << c.text;
        } else {
            ASSERT_EQ(log.CountAt(LogLevel::Warning), 1) << c.text;
            EXPECT_NE(log.Entries()[0].text.find(c.warning), std::string::npos) << log.Entries()[0].text;
        }
    }
}

// The offset pushes the gauge inwards from the right and bottom edges: x = 960 - 200 - 7 = 753 and
// y = 640 - 100 - 9 = 531. In the centre it moves the gauge left: x = 480 - 100 - 7 = 373.
TEST_F(Speedometer, PlacementByCorner) {
    struct Case {
        GaugePositionEnum position;
        Vector2 corner;
    };
    // Size 200 × 100, offset (7, 9), on 960 × 640: the left corners ignore the horizontal offset,
    // the top ones the vertical offset.
    const Case cases[] = {
        {GaugePositionEnum::TopRight, {753.0f, 0.0f}},   {GaugePositionEnum::TopLeft, {0.0f, 0.0f}},
        {GaugePositionEnum::TopCenter, {373.0f, 0.0f}},  {GaugePositionEnum::BottomRight, {753.0f, 531.0f}},
        {GaugePositionEnum::BottomLeft, {0.0f, 531.0f}}, {GaugePositionEnum::BottomCenter, {373.0f, 531.0f}},
    };
    SpeedometerUI& gauge = LoadGauge({{"LoadSettingsFromFile", false},
                                      {"GaugeDial", "textures/hud/speedo_dial"},
                                      {"GaugeSize", {200, 100}},
                                      {"GaugePositionOffset", {7, 9}}});
    for (const Case& c : cases) {
        gauge.GaugePosition = c.position;
        // Places the gauge at once for the new position, so the results can be read without
        // running a frame.
        gauge.RefreshScreenPosition();
        EXPECT_EQ(gauge._gaugePositionX, c.corner.x);
        EXPECT_EQ(gauge._gaugePositionY, c.corner.y);
    }
    // A screen of another size moves the gauge with its corner.
    Screen::SetSize(1920, 1080);
    // The loop left the gauge at BottomCenter. The frame notices the new screen size and places it
    // again, without a call to RefreshScreenPosition.
    Frame();
    // The screen size is static state outside the gauge, so it is put back before the checks. The
    // gauge keeps the position from the last frame until another one runs.
    Screen::SetSize(960, 640);
    // x = 960 - 100 - 7 = 853 and y = 971: size and offset keep their pixels, since a gauge that
    // doesn't scale with the screen never grows beyond 1.
    EXPECT_EQ(gauge._gaugePositionX, 1920.0f / 2.0f - 100.0f - 7.0f);
    EXPECT_EQ(gauge._gaugePositionY, 1080.0f - 100.0f - 9.0f);
}

// One gauge is taken through several screen sizes with ScaleWithScreen on (phone) and off
// (desktop). The scale applies to size, offset and needle distance alike: at 1920 × 1280 a phone
// dial is 400 wide, starts at x = 960 - 200 = 760 and ends 20 pixels above the bottom.
TEST_F(Speedometer, APhoneGaugeKeepsItsShareOfTheScreenADesktopOneShrinksBelowTheDesignSizeOnly) {
    SpeedometerUI& gauge = LoadGauge({{"LoadSettingsFromFile", false},
                                      {"GaugeDial", "textures/hud/speedo_dial"},
                                      {"SpeedoSkin", "skins/speedometer"},
                                      {"SpeedoNeedleTexture", "textures/hud/speedo_needle"},
                                      {"GaugePosition", "BottomCenter"},
                                      {"GaugeSize", {200, 200}},
                                      {"GaugePositionOffset", {0, 10}}});
    struct Case {
        bool scaleWithScreen;
        int width, height;
        float scale;  // √((W / 960) × (H / 640)), on a desktop at most 1
    };
    // √(2/3 × 3/4) = √0.5, about 0.707, which makes the dial about 141 pixels wide. Being below 1,
    // it holds for phone and desktop alike.
    const float small = std::sqrt((640.0f / 960.0f) * (480.0f / 640.0f));
    // Each case on another screen size than the one before: the gauge is placed again.
    for (const Case& c :
         {Case{true, 960, 640, 1.0f}, Case{true, 1920, 1080, std::sqrt(2.0f * 1.6875f)},
          Case{true, 1920, 1280, 2.0f}, Case{true, 640, 480, small}, Case{false, 960, 640, 1.0f},
          Case{false, 1920, 1080, 1.0f}, Case{false, 640, 480, small}}) {
        SCOPED_TRACE(std::to_string(c.width) + (c.scaleWithScreen ? " phone" : " desktop"));
        gauge.ScaleWithScreen = c.scaleWithScreen;
        Screen::SetSize(c.width, c.height);
        Frame();
        const GuiRecordedItem* dial = Drawn("textures/hud/speedo_dial");
        ASSERT_NE(dial, nullptr);
        EXPECT_NEAR(dial->rect.width, 200.0f * c.scale, 1e-3f);
        EXPECT_NEAR(dial->rect.x, c.width / 2.0f - 100.0f * c.scale, 1e-3f);
        EXPECT_NEAR(dial->rect.y + dial->rect.height, c.height - 10.0f * c.scale, 1e-2f);
        // The needle scales with it: its pivot stays at the dial's centre.
        const GuiRecordedItem* needle = Drawn("textures/hud/speedo_needle");
        ASSERT_NE(needle, nullptr);
        // Corners 0 and 3 bound the needle's end nearest the pivot, so their midpoint gives its
        // distance from the dial's centre at any needle angle.
        const Vector2 nearEnd = (needle->corners[0] + needle->corners[3]) * 0.5f;
        EXPECT_NEAR((nearEnd - dial->Center()).Magnitude(), gauge.SpeedoNeedleCenterDistance * c.scale,
                    1e-2f);
    }
    // Puts the shared screen size back to the 960 × 640 that the other tests' numbers are based
    // on.
    Screen::SetSize(960, 640);
}

// With no template read, the needles use the gauge's default scales, 240 for speed and 8000 for
// revs.
TEST_F(Speedometer, NeedlesTurnWithTheirValueAndStopAtTheirScale) {
    SpeedometerUI& gauge = LoadGauge({{"LoadSettingsFromFile", false},
                                      {"GaugeDial", "textures/hud/speedo_dial"},
                                      {"SpeedoSkin", "skins/speedometer"},
                                      {"SpeedoNeedleTexture", "textures/hud/speedo_needle"},
                                      {"RPMNeedleTexture", "textures/hud/speedo_rpm_needle"},
                                      {"GaugeSize", {220, 220}}});
    struct Case {
        float speed, rpm;
        float angle;  // both needles: -210 at zero, 30 at full scale
    };
    // The angle is -210 + 240 × value / maximum, with the fraction held between 0 and 1: 120 of
    // 240 gives -90, 400 stops at 30 and -20 stays at -210. Speed and revs are paired to give the
    // same angle, so one expected value serves both needles.
    for (const Case& c :
         {Case{0.0f, 0.0f, -210.0f}, Case{120.0f, 4000.0f, -90.0f}, Case{240.0f, 8000.0f, 30.0f},
          Case{400.0f, 9500.0f, 30.0f}, Case{-20.0f, -100.0f, -210.0f}}) {
        gauge.Speed = c.speed;
        gauge.RPM = c.rpm;
        Frame();
        const GuiRecordedItem* speed = Drawn("textures/hud/speedo_needle");
        const GuiRecordedItem* rpm = Drawn("textures/hud/speedo_rpm_needle");
        ASSERT_NE(speed, nullptr);
        ASSERT_NE(rpm, nullptr);
        EXPECT_NEAR(DrawnAngle(*speed), Wrapped(c.angle), 0.05f) << c.speed;
        EXPECT_NEAR(DrawnAngle(*rpm), Wrapped(c.angle), 0.05f) << c.rpm;
    }
    // A needle's pivot is the gauge's centre: its near end stands SpeedoNeedleCenterDistance away.
    gauge.Speed = 0.0f;
    Frame();
    // Half of the 220 pixel size; at 960 × 640 the scale is 1, so the distance below needs no
    // factor.
    const Vector2 centre(gauge._gaugePositionX + 110.0f, gauge._gaugePositionY + 110.0f);
    const GuiRecordedItem& needle = *Drawn("textures/hud/speedo_needle");
    const Vector2 nearEnd = (needle.corners[0] + needle.corners[3]) * 0.5f;
    EXPECT_NEAR((nearEnd - centre).Magnitude(), gauge.SpeedoNeedleCenterDistance, 0.01f);
    // The arguments are the two end angles, the value and the maximum. With the maximum raised to
    // 1, the value 5 is past full scale and gives the end angle, with no division by zero.
    EXPECT_EQ(SpeedometerUI::NeedleAngle(-210.0f, 30.0f, 5.0f, 0.0f), 30.0f) << "a maximum of 0 counts as 1";
}

// The sweep is checked after 1, 4 and 7 seconds, so both turning points are covered: revs turn at
// 4 s and speed at 6 s.
TEST_F(Speedometer, TheTestComponentSweepsSpeedRevsAndGear) {
    Load(R"({"objects": [{"name": "Gauge", "components": [
        {"type": "SpeedometerUI", "fields": {"LoadSettingsFromFile": false}}, {"type": "SpeedometerUITest"}]}]})",
         files.Dir());
    SpeedometerUI& gauge = *FindObjectOfType<SpeedometerUI>();
    Frames(60);  // one second: the first frame runs the start step and a frame step
    // The rates are 40 km/h and 2000 revs per second. At 7 s that gives 240 - 40 = 200 km/h and
    // 8000 - 3 × 2000 = 2000 revs. Each step adds a little rounding, hence the tolerances.
    EXPECT_NEAR(gauge.Speed, 40.0f, 0.01f);
    EXPECT_NEAR(gauge.RPM, 2000.0f, 0.5f);
    EXPECT_EQ(gauge.Gear, "1");
    Frames(60 * 3);  // 160 km/h; revs turned at 8000 after 4 s and run down
    EXPECT_NEAR(gauge.Speed, 160.0f, 0.05f);
    EXPECT_NEAR(gauge.RPM, 8000.0f, 0.5f);
    EXPECT_EQ(gauge.Gear, "4");
    Frames(60 * 3);  // 240 at 6 s, then down to 200 at 7 s
    EXPECT_NEAR(gauge.Speed, 200.0f, 0.05f);
    EXPECT_NEAR(gauge.RPM, 2000.0f, 0.5f);
}

// The three-way connector picks its gauges by ControlName and feeds each its one quantity, while a
// gauge without a name gets speed, revs and gear together. The second object checks the plain
// connector with the same values.
TEST_F(Speedometer, ConnectorsShowTheEnginesSpeedRevsGearAndTurbo) {
    // The engine is switched off: the test sets what it would show.
    Load(R"({"objects": [
      {"name": "Car", "components": [
        {"type": "VtrCar_Engine", "enabled": false},
        {"type": "SpeedometerUI", "fields": {"LoadSettingsFromFile": false, "ControlName": "Speed"}},
        {"type": "SpeedometerUI", "fields": {"LoadSettingsFromFile": false, "ControlName": "RPM"}},
        {"type": "SpeedometerUI", "fields": {"LoadSettingsFromFile": false, "ControlName": "Turbo"}},
        {"type": "SpeedometerUI", "fields": {"LoadSettingsFromFile": false}},
        {"type": "SpeedometerUIVehicleConnector3Way"}]},
      {"name": "Single", "components": [
        {"type": "VtrCar_Engine", "enabled": false},
        {"type": "SpeedometerUI", "fields": {"LoadSettingsFromFile": false}},
        {"type": "SpeedometerUIVehicleConnector"}]}
    ]})",
         files.Dir());
    // Lets the components start before the test sets engine values.
    Frame();
    // The indices below rely on the gauges coming back in the order the scene lists them: Speed,
    // RPM, Turbo, then the unnamed one.
    const std::vector<SpeedometerUI*> gauges = FindObject("Car")->GetComponents<SpeedometerUI>();
    ASSERT_EQ(gauges.size(), 4u);
    SpeedometerUI& single = *FindObject("Single")->GetComponent<SpeedometerUI>();
    struct Case {
        int gear;
        const char* shown;
    };
    for (const Case& c : {Case{-1, "R"}, Case{0, "N"}, Case{3, "3"}}) {
        for (const char* car : {"Car", "Single"}) {
            // Within this loop ENGINE is the car's component and hides the fixture's member of the
            // same name.
            VtrCar_Engine& engine = *FindObject(car)->GetComponent<VtrCar_Engine>();
            engine.Gear = c.gear;
            engine.SpeedAsKM = 88.0f;
            engine.RPM = 3100.0f;
            engine.TurboFill = 0.4f;
        }
        // The connectors pass the values on during a frame, so the gauges can be checked only
        // after it.
        Frame();
        EXPECT_EQ(gauges[0]->Gear, c.shown);
        EXPECT_EQ(gauges[0]->Speed, 88.0f);
        EXPECT_EQ(gauges[1]->Speed, 3100.0f) << "the rev gauge shows revs on its speed needle";
        EXPECT_FLOAT_EQ(gauges[2]->Speed, 40.0f) << "the turbo gauge shows the fill in percent";
        EXPECT_EQ(gauges[3]->Gear, c.shown);
        EXPECT_EQ(gauges[3]->Speed, 88.0f);
        EXPECT_EQ(gauges[3]->RPM, 3100.0f);
        EXPECT_EQ(single.Gear, c.shown);
        EXPECT_EQ(single.Speed, 88.0f);
        EXPECT_EQ(single.RPM, 3100.0f);
    }
}

// Checks the text function directly, without a scene or fixture; the connector test covers the
// same three gears through the gauges.
TEST(SpeedometerGear, ReverseAndNeutralReadAsLetters) {
    EXPECT_EQ(GaugeGearText(-1), "R");
    EXPECT_EQ(GaugeGearText(0), "N");
    EXPECT_EQ(GaugeGearText(3), "3");
}

}  // namespace
}  // namespace vtr::test
