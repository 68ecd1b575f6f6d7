// The phone race HUD: its time texts, the speed grid's order, which end-of-race window comes up
// for a player placed 1st, 3rd or 5th and for a race without a player, the crash hand-over, the
// nitro gauge, the speed-trap score and the speed the player's car pushes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/gui/gui_skin.h"
#include "platform/io/resources.h"
#include "platform/physics/rigidbody.h"
#include "presentation/race_ui_mobile_sample.h"
#include "race/race_results.h"
#include "tests/presentation/hud_scene_support.h"
#include "vehicle/car_nitro.h"
#include "vehicle/vtr_car_ui_speed_push.h"

namespace vtr::test {
namespace {

// Checks the phone race HUD, first its static helpers without a scene and then the HUD as it draws
// in a loaded race. The static checks compare time texts, the speed grid's order and the skin's
// styles with fixed answers or with the results table. The scene checks load a race, change the
// race records or the HUD directly, run frames and then read what the GUI recorder holds from the
// last pass. A change therefore shows only after a further frame. The phone flag and the screen
// size are global state, so tests that change them put them back.
struct TimeCase {
    float seconds;
    bool fraction;
    int decimals;
    const char* text;
};

TEST(MobileHudTimeFormat, MinutesSecondsAndHundredthsThatNeverRoundIntoTheNextSecond) {
    const TimeCase cases[] = {
        {65.5f, false, 2, "01.05"},     {65.5f, true, 2, "01:05.50"}, {12.992f, true, 2, "00:12.99"},
        {12.996f, true, 2, "00:12.99"}, {0.0f, true, 2, "00:00:00"},  {-3.0f, false, 2, "00:00"},
        {83.25f, true, 1, "01:23.25"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(RaceUIMobileSample::FormatTime(c.seconds, c.fraction, c.decimals), c.text) << c.seconds;
    }
}

// Builds a record holding one checkpoint sample per speed. The sample list is created even when no
// speeds are given, so racer E further down has an empty list rather than none.
std::shared_ptr<Racer_Detail> SpeedRacer(const char* name, std::vector<float> speeds) {
    auto racer = std::make_shared<Racer_Detail>();
    racer->RacerName = name;
    racer->RacerSectorSpeedAndTime.emplace();
    for (const float speed : speeds) racer->RacerSectorSpeedAndTime->push_back({.SectorSpeed = speed});
    return racer;
}

// By highest speed the racers score A 120, B 180, C 60 and D 150, hence B, D, A, C. By sum they
// score A 220, B 180, C 120 and D 180, hence A first and then the tie of B and D.
TEST(MobileHudSpeedGrid, FastestFirstTiesInListOrderAndTheSharedListUntouched) {
    const std::vector<std::shared_ptr<Racer_Detail>> list{SpeedRacer("A", {100, 120}), SpeedRacer("B", {180}),
                                                          SpeedRacer("C", {60, 60}),
                                                          SpeedRacer("D", {150, 30})};
    std::vector<Racer_Detail*> rows;
    RaceUIMobileSample::SpeedGridOrder(list, true, rows);
    std::vector<std::string> names;
    for (const Racer_Detail* racer : rows) names.push_back(racer->RacerName);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "D", "A", "C"}));
    // The same vector goes in again with four rows still in it. The call has to replace them,
    // since appending would give eight names.
    RaceUIMobileSample::SpeedGridOrder(list, false, rows);
    names.clear();
    for (const Racer_Detail* racer : rows) names.push_back(racer->RacerName);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "D", "C"})) << "B and D tie at 180: list order";
    EXPECT_EQ(list[0]->RacerName, "A");
    EXPECT_EQ(list[3]->RacerName, "D");
}

// Holds the phone grid to the order RankResults gives, so the HUD and the results table cannot
// drift apart. The list covers a three-way tie by sum (A, C and D all reach 180), a speed that is
// not a number (B) and a racer without samples (E).
TEST(MobileHudSpeedGrid, OrdersAsTheResultsTableDoesInBothModes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::shared_ptr<Racer_Detail>> list{SpeedRacer("A", {90, 90}), SpeedRacer("B", {nan}),
                                                          SpeedRacer("C", {180}), SpeedRacer("D", {120, 60}),
                                                          SpeedRacer("E", {})};
    for (const bool byHighest : {true, false}) {
        RaceResults results;
        results.raceType = RaceTypeEnum::Speedtrap;
        // The two sides state the mode with opposite flags, so the value is inverted here.
        results.speedTrapBySum = !byHighest;
        // The entries point at the records of the list without owning them, so the list has to
        // outlive the results.
        for (const auto& racer : list) results.racers.push_back({racer.get(), ""});
        RankResults(results);
        std::vector<Racer_Detail*> rows;
        RaceUIMobileSample::SpeedGridOrder(list, byHighest, rows);
        // The sizes must agree before the loop, which indexes both lists with the same i.
        ASSERT_EQ(rows.size(), results.racers.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->RacerName, results.racers[i].record->RacerName)
                << "row " << i << " " << byHighest;
        }
        if (!byHighest) {
            EXPECT_EQ(rows.back()->RacerName, "B") << "a sum gone bad ranks last";
        }
    }
}

TEST(MobileHudSkin, DefinesEveryStyleOfThePhoneHud) {
    Resources::SetRoot(ShippedResources());
    Log::Capture log;
    const std::shared_ptr<GuiSkin> skin = GuiSkin::Load("skins/race_hud_mobile");
    // The root is reset before the first assertion, so a failure here cannot leave later tests
    // reading the shipped resources.
    Resources::SetRoot({});
    ASSERT_NE(skin, nullptr);
    // A skin may load and still complain about a part of it; any warning during the load fails the
    // test too.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
    for (const char* name :
         {"PlacementWindowStyle", "LapWindowStyle", "CountDownWindowStyle", "TransparentWindow",
          "ResultsWindowStyle", "TransparentBox", "Speed_Value", "Speed_Text", "CheckpointTimerText",
          "CheckpointTimerValue", "RaceResultsGridHeaders", "RaceResultsGridItems", "BigButton",
          "PL_LapLabelBig_White", "PL_Label_White", "CountDownText"}) {
        EXPECT_NE(skin->FindStyle(name), nullptr) << name;
    }
}

class MobileHudTest : public PhoneHudScene {
protected:
    RaceUIMobileSample& Hud() { return *FindObjectOfType<RaceUIMobileSample>(); }
    // Five finishers; the player (when PLACE > 0) stands at PLACE.
    void Finish(int place) {
        // With place 0 no index matches, so the race has five AI finishers and no player.
        // Otherwise the racer at that place is called "Ada", and the total times run from 61 s to
        // 65 s in order of standing.
        for (int i = 1; i <= 5; ++i) {
            Racer_Detail& racer = AddRacer(i == place ? "Ada" : "AI " + std::to_string(i), 0.0f);
            racer.RacerStanding = static_cast<float>(i);
            racer.RacerFinished = true;
            racer.RacerTotalTime = 60.0f + static_cast<float>(i);
            racer.IsPlayer = i == place;
        }
        Frame();  // the HUD finds the player's record
        Hud().RaceFinished("Circuit");
        Frame();
    }
    // Both end-of-race windows are told apart by their texts: "POS" belongs to the grid alone, so
    // the podium is up when "Time" is drawn without it.
    bool PodiumUp() { return Recorder().Find("Time") != nullptr && Recorder().Find("POS") == nullptr; }
    bool GridUp() { return Recorder().Find("POS") != nullptr && Recorder().Find("Race Results") != nullptr; }
};

// The cast matters because the manager holds the HUD through its interface, and a pointer to a
// base can differ in address from one to the whole object.
TEST_F(MobileHudTest, ThePhoneHudIsTheRaceManagersHud) {
    EXPECT_EQ(Manager().GameUIComponent.Get(), static_cast<IVtrUI*>(&Hud()));
}

TEST_F(MobileHudTest, FirstPlaceSeesThePodiumThenContinueLeadsToTheGridForGood) {
    Finish(1);
    EXPECT_TRUE(PodiumUp()) << Recorder().Describe();
    ASSERT_TRUE(Recorder().PressButton("Continue"));
    Frames(2);
    EXPECT_TRUE(GridUp());
    // Asking for the results again once the player has moved on must not bring the podium back.
    Hud().ShowResultsWindow();
    Frame();
    EXPECT_TRUE(GridUp());
    EXPECT_FALSE(Hud()._ShowResultPlacement);
}

TEST_F(MobileHudTest, ThirdPlaceSeesThePodium) {
    Finish(3);
    EXPECT_TRUE(PodiumUp());
}

// Finish draws a single frame after RaceFinished, and no further one is run here, so a grid that
// came up a pass late would fail.
TEST_F(MobileHudTest, FifthPlaceGoesToTheGridInTheSamePass) {
    Finish(5);
    EXPECT_TRUE(GridUp()) << Recorder().Describe();
    EXPECT_NE(Recorder().Find("Ada"), nullptr);
}

// Without a player there is no standing to choose a window by, so the grid comes up at once, and
// its Continue button leaves for scene 0.
TEST_F(MobileHudTest, ARaceWithoutAPlayerShowsItsGridAndCanBeLeft) {
    Finish(0);
    EXPECT_TRUE(GridUp());
    ASSERT_TRUE(Recorder().PressButton("Continue"));
    Frames(2);
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), 0);
}

TEST_F(MobileHudTest, TheFinalCrashHandsOverToTheCrashMenu) {
    Object& controls = CreateObject("Controls");
    Object& crashMenu = CreateObject("CrashMenu");
    // Both objects are handed over before the crash, because PlayerCrashed switches between them:
    // the controls go off, the crash menu comes on and the HUD disables itself.
    Hud().uiControls = &controls;
    Hud().gameCrashedUI = &crashMenu;
    Hud().PlayerCrashed();
    Frame();
    EXPECT_FALSE(controls.ActiveSelf());
    EXPECT_TRUE(crashMenu.ActiveSelf());
    EXPECT_FALSE(Hud().Enabled());
    EXPECT_EQ(Window(0), nullptr);  // the right panel is no longer drawn
}

class MobileHudTimeAttackTest : public HudScene {};

// The race type alone has to switch the timer on, as the HUD's fields do not ask for it. No frame
// is run after LoadRace, which has already drawn one.
TEST_F(MobileHudTimeAttackTest, ShowsTheCheckpointTimer) {
    Application::SetPhone(true);
    LoadRace("RaceUIMobileSample", {{"UISkin", "skins/race_hud_mobile"}}, {{"RaceType", "TimeAttack"}});
    Application::SetPhone(false);
    EXPECT_TRUE(FindObjectOfType<RaceUIMobileSample>()->ShowCheckPointWindow());
    EXPECT_NE(Recorder().Find("Next Checkpoint"), nullptr) << Recorder().Describe();
}

// The phone HUD on a phone of each screen size of the parameter.
class PhoneScreens : public HudScene, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The resets stand here rather than at the end of each test so that they also run when an
    // assertion ends a test early.
    void TearDown() override {
        Application::SetPhone(false);
        Screen::SetSize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
        HudScene::TearDown();
    }
};

std::string ScreenName(const ::testing::TestParamInfo<std::pair<int, int>>& info) {
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}

using MobileHudNitro = PhoneScreens;

INSTANTIATE_TEST_SUITE_P(Phones, MobileHudNitro,
                         ::testing::Values(std::pair{960, 640}, std::pair{1920, 1080}), ScreenName);

// The scale is the square root of the width and height ratios to 960 × 640. At 1920 × 1080 that is
// √(2 · 1.6875) ≈ 1.837, which makes the 220 × 26 gauge about 404 × 48 pixels.
TEST_P(MobileHudNitro, ShowsThePlayersNitroScaledByTheLayoutUntilTheResults) {
    const auto [width, height] = GetParam();
    // The size and the phone flag are set before the load, so the HUD sees them from its first
    // pass.
    Screen::SetSize(width, height);
    Application::SetPhone(true);
    LoadRace("RaceUIMobileSample", {{"UISkin", "skins/race_hud_mobile"}});
    Object& car = CreateObject("Player car");
    car.SetTag("Player");
    VtrCar_Nitro& nitro = car.AddComponent<VtrCar_Nitro>();
    Frames(61);  // the gauge looks for the player's car about once a second
    // An empty tank must not hide the gauge, which is still expected in the next pass.
    nitro.NitroLeft = 0.0f;
    Frame();
    const float s = std::sqrt((static_cast<float>(width) / 960.0f) * (static_cast<float>(height) / 640.0f));
    const GuiRecordedItem* gauge = Recorder().Find("NITRO");
    ASSERT_NE(gauge, nullptr);
    EXPECT_NEAR(gauge->rect.width, 220.0f * s, 0.5f);
    EXPECT_NEAR(gauge->rect.height, 26.0f * s, 0.5f);
    EXPECT_NEAR(gauge->scale, s, 1e-3f) << "its label grows and shrinks with it";
    EXPECT_LT(gauge->rect.x + gauge->rect.width, static_cast<float>(width) / 2.0f)
        << "on the left, under the position and lap";
    FindObjectOfType<RaceUIMobileSample>()->RaceFinished("Circuit");
    Frame();
    EXPECT_EQ(Recorder().Find("NITRO"), nullptr) << "hidden under the results";
}

using MobileHudScale = PhoneScreens;

INSTANTIATE_TEST_SUITE_P(Phones, MobileHudScale,
                         ::testing::Values(std::pair{640, 480}, std::pair{960, 640}, std::pair{1920, 1080}),
                         ScreenName);

// Text has to scale along with the box around it, or it would spill out at 640 × 480 (scale 0.707)
// and look lost at 1920 × 1080. The race is then finished in the same scene to check the podium's
// and the grid's buttons.
TEST_P(MobileHudScale, PanelTextsAndResultButtonsGrowAndShrinkWithTheirBoxes) {
    const auto [width, height] = GetParam();
    Screen::SetSize(width, height);
    Application::SetPhone(true);
    LoadRace("RaceUIMobileSample", {{"UISkin", "skins/race_hud_mobile"}});
    Racer_Detail& player = AddRacer("Ada", 100.0f);
    player.IsPlayer = true;
    player.RacerStanding = 1.0f;
    Frames(2);
    const float s = std::sqrt((static_cast<float>(width) / 960.0f) * (static_cast<float>(height) / 640.0f));
    int texts = 0;
    for (const int panel : {0, 1}) {
        for (const GuiRecordedItem* item : InWindow(panel)) {
            // Items without text are skipped, as only the scale of the lettering is at issue here.
            if (item->text.empty()) continue;
            ++texts;
            EXPECT_NEAR(item->scale, s, 1e-3f) << item->text;
        }
    }
    // Without a lower bound the loop above would pass on two empty panels.
    EXPECT_GE(texts, 5) << Recorder().Describe();
    // The layout itself is as before: the position at (104, 43) design pixels of the left panel.
    ExpectRect(Item("1/1").rect, Rect(104.0f * s, 93.0f * s, 120.0f * s, 30.0f * s));

    // The record is completed before RaceFinished; with a standing of 1 the podium comes up first,
    // and Continue then leads to the grid.
    player.RacerFinished = true;
    player.RacerTotalTime = 61.0f;
    FindObjectOfType<RaceUIMobileSample>()->RaceFinished("Circuit");
    Frame();
    const GuiRecordedItem* retry = Recorder().Find("Retry", GuiItemKind::Button);
    ASSERT_NE(retry, nullptr) << Recorder().Describe();
    EXPECT_NEAR(retry->scale, s, 1e-3f);
    EXPECT_NEAR(retry->rect.width, 200.0f * s, 1e-2f);
    ASSERT_TRUE(Recorder().PressButton("Continue"));
    Frames(2);
    for (const char* button : {"Retry", "Continue", "Like", "Share", "Leaderboard"}) {
        const GuiRecordedItem* item = Recorder().Find(button, GuiItemKind::Button);
        ASSERT_NE(item, nullptr) << button << "\n" << Recorder().Describe();
        EXPECT_NEAR(item->scale, s, 1e-3f) << button;
    }
    EXPECT_NEAR(Recorder().Find("Like", GuiItemKind::Button)->rect.width, 80.0f * s, 1e-2f);
}

struct ScoreCase {
    const char* type;
    const char* mode;
    const char* shown;  // nullptr: no score row
};

class MobileHudSpeedScore : public HudScene, public ::testing::WithParamInterface<ScoreCase> {};

// Samples of 100 and 150 give 150 as the highest speed and 250 as the sum. The Circuit case keeps
// a speed-trap mode set, which shows that the race type decides whether there is a score row at
// all.
INSTANTIATE_TEST_SUITE_P(RaceTypes, MobileHudSpeedScore,
                         ::testing::Values(ScoreCase{"Speedtrap", "HighestSpeed", "Top 150 KMH"},
                                           ScoreCase{"Speedtrap", "HighestTotalSpeed", "Total 250 KMH"},
                                           ScoreCase{"Circuit", "HighestSpeed", nullptr}),
                         [](const auto& info) {
                             return std::string(info.param.type) + "_" + info.param.mode;
                         });

TEST_P(MobileHudSpeedScore, TheLeftPanelShowsTheFigureASpeedTrapRanksBy) {
    const ScoreCase c = GetParam();
    Application::SetPhone(true);
    LoadRace("RaceUIMobileSample", {{"UISkin", "skins/race_hud_mobile"}},
             {{"RaceType", c.type}, {"SpeedTrapMode", c.mode}});
    Application::SetPhone(false);
    Racer_Detail& player = AddRacer("Ada", 100.0f);
    player.IsPlayer = true;
    player.RacerSectorSpeedAndTime.emplace();
    for (const float speed : {100.0f, 150.0f})
        player.RacerSectorSpeedAndTime->push_back({.SectorSpeed = speed});
    Frames(2);
    std::vector<std::string> texts;
    for (const GuiRecordedItem* item : InWindow(1)) texts.push_back(item->text);
    // A search that may match only at position 0 is a test for the start of the text, so the row
    // is recognised whatever its figure is.
    const bool scoreRow = std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
        return text.rfind("Top ", 0) == 0 || text.rfind("Total ", 0) == 0;
    });
    if (c.shown == nullptr) {
        EXPECT_FALSE(scoreRow);
    } else {
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.shown), texts.end()) << Recorder().Describe();
    }
}

// The velocity (3, 0, 4) has a length of 5 m/s, which is 5 · 3.6 = 18 km/h. Gravity is off so that
// falling adds nothing to it.
TEST_F(MobileHudTest, ThePlayersCarPushesItsSpeedInKilometresPerHour) {
    Object& car = CreateObject("Car");
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    car.AddComponent<VtrCarUISpeedPush>();
    Frame();
    body.SetVelocity(Vector3{3.0f, 0.0f, 4.0f});
    Frame();
    EXPECT_NEAR(Hud().PlayerSpeed, 18.0f, 0.05f);
}

}  // namespace
}  // namespace vtr::test
