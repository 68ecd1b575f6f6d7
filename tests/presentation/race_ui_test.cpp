// The standard race HUDs in a race scene on the recording GUI: what each window shows when, for
// both members of the family.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "presentation/race_ui.h"
#include "tests/presentation/hud_scene_support.h"

namespace vtr::test {
namespace {

using nlohmann::json;
using Texts = std::vector<std::string>;
using Samples = std::vector<Racer_Detail::SectorSpeedAndTime>;

// Checks what the standard race HUDs draw during the countdown, the race and the results. Each
// test loads a scene, sets values on the race manager, the racer records or the HUD, runs a frame
// and reads the recorded windows and their columns back. Tests over the family take window ids and
// widths from a HudMember, so one body covers both HUDs; the rest use one HUD and its ids
// directly. Positions are given in design pixels, which match screen pixels until a screen smaller
// than the design size scales them down. Tests that change the global screen size restore it.
class HudMembers : public HudScene, public ::testing::WithParamInterface<HudMember> {};

INSTANTIATE_TEST_SUITE_P(Family, HudMembers, ::testing::Values(kRaceUI, kRaceUISample),
                         [](const auto& info) { return std::string(info.param.type); });

// Drives the count by hand, so each value can be checked after a single frame. Only the start
// value 5 reads "Ready!"; the values from 4 down to 0 are shown as numbers.
TEST_P(HudMembers, CountdownShowsReadyThenEachCountThenGoForAboutASecond) {
    const HudMember member = GetParam();
    LoadRace(member.type);
    // Set-up armed the countdown from 5: the start value reads "Ready!".
    const GuiRecordedItem& ready = Item("Ready!");
    EXPECT_EQ(ready.style, "CountDownText");
    EXPECT_EQ(ready.windowId, member.countdownId);
    ASSERT_NE(Window(member.countdownId), nullptr);
    EXPECT_EQ(Window(member.countdownId)->style, "CountDownWindowStyle");

    StandardRaceHud& hud = Hud();
    for (int count = 4; count >= 1; --count) {
        hud.SetCurrentCount(static_cast<float>(count));
        Frame();
        EXPECT_EQ(Item(std::to_string(count)).windowId, member.countdownId);
        EXPECT_EQ(Recorder().Find("Ready!"), nullptr);
    }
    hud.SetCurrentCount(0.0f);
    Frame();
    // The "0" is drawn once; the text window has hidden itself and "GO!" follows.
    EXPECT_EQ(Item("0").windowId, member.countdownId);
    EXPECT_EQ(Recorder().Find("GO!"), nullptr);
    // Drawing the "0" also clears the flag of the countdown window, which is what makes room for
    // "GO!" in the next pass.
    EXPECT_FALSE(hud.ShowCountdownWindow());

    Manager().StartGame();  // the race starts on the next frame and hides the countdown again
    int goFrames = 0;
    // The loop ends at the first pass without "GO!", so the text has to appear in the very first
    // frame after StartGame and stay without a gap. The limit of 120 frames only keeps a text that
    // never goes away from hanging the test.
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
        if (Recorder().Find("0") != nullptr) ADD_FAILURE() << "the count came back in frame " << frame;
        const GuiRecordedItem* go = Recorder().Find("GO!");
        if (go == nullptr) break;
        EXPECT_EQ(go->windowId, member.goId);
        EXPECT_EQ(go->style, "CountDownText");
        ++goFrames;
    }
    // One timer step of 0.9 s at 60 frames a second.
    EXPECT_GE(goFrames, 54);
    EXPECT_LE(goFrames, 56);
}

// Distances are rounded to whole metres: 120.4 gives "120m" and 300.6 gives "301m". A negative
// distance is shown as 0, and a destroyed racer reads "DNF" whatever distance is left. The places
// are simply positions in the manager's list, which is not sorted by distance here.
TEST_P(HudMembers, PlacementListsTheRaceOrderWithDistances) {
    const HudMember member = GetParam();
    LoadRace(member.type);
    AddRacer("Mara", 120.4f);
    AddRacer("Ostin", 300.6f);
    AddRacer("Vell", -5.0f);  // past the line before the record caught up
    AddRacer("Kito", 80.0f).RacerDestroyed = true;
    Frame();

    const int id = member.placementId;
    ASSERT_NE(Window(id), nullptr);
    EXPECT_EQ(Window(id)->style, "PlacementWindowStyle");
    // Inside the screen's right edge, as tall as the four rows.
    ExpectRect(Window(id)->rect, Rect(kScreenWidth - 260.0f, 20.0f, 250.0f, 110.0f));
    EXPECT_EQ(Column(id, 10.0f), (Texts{"120m", "301m", "0m", "DNF"}));
    EXPECT_EQ(Column(id, 65.0f), (Texts{"1.", "2.", "3.", "4."}));
    EXPECT_EQ(Column(id, 90.0f), (Texts{"Mara", "Ostin", "Vell", "Kito"}));
    const GuiRecordedItem& first = Item("120m");
    EXPECT_EQ(first.style, "PL_Time_White");
    // Only the width of the distance column differs between the two HUDs; its place does not.
    ExpectRect(first.rect, Rect(kScreenWidth - 260.0f + 10.0f, 40.0f, member.distanceColumnWidth, 20.0f));
    // Rows are 20 apart and the first one is at 40, so the fourth is at 40 + 3 · 20 = 100.
    EXPECT_EQ(Item("DNF").rect.y, 100.0f);
    EXPECT_EQ(Item("Kito").style, "PL_Label_White");
}

// Guards against stale texts: each step changes some values that show and some that do not, and
// the whole column is read again. A HUD that keeps its texts between frames has to notice a new
// distance, a racer going out, a new order and a longer list.
TEST_P(HudMembers, RowsAndTimesFollowEveryChangeThatShows) {
    const HudMember member = GetParam();
    LoadRace(member.type, json::object(), {{"RaceLaps", 3}});
    Race_Manager& manager = Manager();
    Racer_Detail& mara = AddRacer("Mara", 120.4f);
    Racer_Detail& ostin = AddRacer("Ostin", 300.6f);
    manager.RaceActiveLap = 1;
    manager.TimeCurrent = 12.34f;
    Frame();
    const int rows = member.placementId;
    const int times = member.timeId;
    EXPECT_EQ(Column(rows, 10.0f), (Texts{"120m", "301m"}));

    // 119.6 m rounds to the same "120m" as before, while the row below it has to change in the
    // same frame.
    mara.RacerDistance = 119.6f;  // still 120 m
    ostin.RacerDistance = 250.2f;
    manager.TimeCurrent = 12.344f;  // still 12.34 s
    Frame();
    EXPECT_EQ(Column(rows, 10.0f), (Texts{"120m", "250m"}));
    EXPECT_EQ(Column(times, 100.0f)[1], "00:12:34");

    // The distance stays as it was and only the racer's state changes, which alone must turn the
    // row into "DNF".
    mara.RacerDestroyed = true;
    manager.TimeCurrent = 12.35f;
    manager.RaceActiveLap = 2;
    Frame();
    EXPECT_EQ(Column(rows, 10.0f), (Texts{"DNF", "250m"}));
    EXPECT_EQ(Column(times, 100.0f)[0], "2/3");
    EXPECT_EQ(Column(times, 100.0f)[1], "00:12:35");

    // Ostin moves up; a third racer joins the list.
    std::swap(manager.ListRacers[0], manager.ListRacers[1]);
    // After the swap the "DNF" has to move to second place together with Mara. Texts kept by row
    // instead of by racer would leave it with Ostin.
    AddRacer("Vell", 400.0f);
    // The clock also has to follow when it jumps back, as it does at the start of a new lap.
    manager.TimeCurrent = 0.0f;
    Frame();
    EXPECT_EQ(Column(rows, 10.0f), (Texts{"250m", "DNF", "400m"}));
    EXPECT_EQ(Column(rows, 65.0f), (Texts{"1.", "2.", "3."}));
    EXPECT_EQ(Column(rows, 90.0f), (Texts{"Ostin", "Mara", "Vell"}));
    EXPECT_EQ(Column(times, 100.0f)[1], "00:00:00");
}

// Clock texts are minutes, seconds and hundredths, all joined by colons. 65.05 s gives "01:05:05",
// and 3725.5 s, which is 1 h 2 min 5.5 s, gives "02:05:50". A best time of 0 is shown as zeros and
// not left blank.
TEST_P(HudMembers, LapWindowShowsTheLapAndTheRaceClock) {
    const HudMember member = GetParam();
    LoadRace(member.type, json::object(), {{"RaceLaps", 3}});
    Race_Manager& manager = Manager();
    manager.RaceActiveLap = 2;
    manager.TimeCurrent = 12.34f;
    manager.TimePlayerLast = 65.05f;
    manager.TimePlayerBest = 0.0f;  // no lap completed yet
    manager.TimeTotal = 3725.5f;    // the hour is dropped
    Frame();

    const int id = member.timeId;
    EXPECT_EQ(Window(id)->style, "LapWindowStyle");
    EXPECT_EQ(Column(id, 5.0f), (Texts{"LAP", "CURRENT", "LAST", "BEST", "TOTAL"}));
    EXPECT_EQ(Column(id, 100.0f), (Texts{"2/3", "00:12:34", "01:05:05", "00:00:00", "02:05:50"}));
    EXPECT_EQ(Item("LAP").style, "PL_LapLabel_Gray");
    EXPECT_EQ(Item("2/3").style, "PL_LapLabelBig_White");
}

TEST_P(HudMembers, CheckpointTimerShowsTheTimeLeftWhenSwitchedOn) {
    const HudMember member = GetParam();
    LoadRace(member.type);
    Manager().TimeNextCheckPoint = 7.25f;
    Frame();
    // A running checkpoint time is not enough to bring the window up; it also needs its switch,
    // which is set below.
    EXPECT_EQ(Recorder().Find("Next Checkpoint"), nullptr);

    Hud().SetShowCheckPointWindow(true);
    Frame();
    EXPECT_EQ(Item("Next Checkpoint").windowId, member.checkPointId);
    const GuiRecordedItem& left = Item("00:07:2");  // tenths
    // Digits that fit the window (the countdown's 96 px ones would reach past both its sides).
    EXPECT_EQ(left.style, "CheckPointTimerText");
    EXPECT_LE(left.rect.width, 300.0f);
    ExpectRect(Window(member.checkPointId)->rect, Rect(kScreenWidth / 2.0f - 150.0f, 20.0f, 300.0f, 215.0f));
}

// The sign is a 75-pixel image with a margin of 12.5 on both sides in a window 100 wide, so 50 −
// 12.5 = 37.5 pixels lie on either side of the screen's middle.
TEST_P(HudMembers, WrongWaySignFollowsThePlayersStateAndTheScreen) {
    const HudMember member = GetParam();
    LoadRace(member.type, {{"WrongWayTexture", "textures/hud/wrong_way"}});
    EXPECT_EQ(InWindow(member.wrongWayId).size(), 0u);

    Manager().ShowWrongWayForPlayer(true);
    Frame();
    std::vector<const GuiRecordedItem*> sign = InWindow(member.wrongWayId);
    ASSERT_EQ(sign.size(), 1u);
    EXPECT_EQ(sign[0]->texture, "textures/hud/wrong_way");
    ExpectRect(sign[0]->rect, Rect(kScreenWidth / 2.0f - 50.0f + 12.5f, 100.0f, 75.0f, 75.0f));

    // A turned phone: the sign stays centred.
    Screen::SetSize(640, 960);
    Frame();
    // The size goes back before the checks, so a failing one cannot leave the screen turned. The
    // recorder still holds the pass drawn at 640 × 960.
    Screen::SetSize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
    sign = InWindow(member.wrongWayId);
    ASSERT_EQ(sign.size(), 1u);
    // Half of 640 is 320. The sign keeps its full size, as the ratios 2/3 and 3/2 multiply to 1.
    EXPECT_FLOAT_EQ(sign[0]->rect.x, 320.0f - 50.0f + 12.5f);

    Manager().ShowWrongWayForPlayer(false);
    Frame();
    EXPECT_EQ(InWindow(member.wrongWayId).size(), 0u);
}

// The first column takes the total time of a finisher, "DNF" for a racer who is out and the
// remaining distance for one still driving. The finish is looked at first, which is why Ostin
// keeps 01:41:00 although he is also marked destroyed. Lap times follow the name in brackets, and
// the brackets stay empty when no lap was completed.
TEST_P(HudMembers, ResultsListEveryRacerInOrderWithTotalAndLapTimes) {
    const HudMember member = GetParam();
    LoadRace(member.type);
    Racer_Detail& winner = AddRacer("Mara", 0.0f);
    winner.RacerFinished = true;
    winner.RacerTotalTime = 95.25f;
    winner.RacerLapTimes = {30.5f, 31.25f, 33.5f};
    Racer_Detail& second = AddRacer("Ostin", 0.0f);  // knocked out after finishing: keeps the time
    second.RacerFinished = true;
    second.RacerDestroyed = true;
    second.RacerTotalTime = 101.0f;
    second.RacerLapTimes = {33.0f};
    AddRacer("Vell", 40.0f).RacerDestroyed = true;
    AddRacer("Kito", 250.4f);
    // The checkpoint timer is switched on only so that the results have one more window to hide.
    Hud().SetShowCheckPointWindow(true);
    Frame();
    // The lap window has to be there beforehand, or its absence after the finish would prove
    // nothing.
    ASSERT_NE(Recorder().Find("LAP"), nullptr);

    Hud().RaceFinished("Sprint");
    Frame();
    // Only the results remain of the race windows.
    EXPECT_EQ(Recorder().Find("LAP"), nullptr);
    EXPECT_EQ(Window(member.placementId), nullptr);
    EXPECT_EQ(Window(member.timeId), nullptr);
    EXPECT_EQ(Recorder().Find("Next Checkpoint"), nullptr);
    const int id = member.resultsId;
    ASSERT_NE(Window(id), nullptr);
    EXPECT_EQ(Window(id)->text, "RACE RESULTS");
    EXPECT_EQ(Window(id)->style, "ResultsWindowStyle");
    ExpectRect(Window(id)->rect,
               Rect(kScreenWidth / 2.0f - 230.0f, kScreenHeight / 2.0f - 125.0f, 460.0f, 250.0f));
    EXPECT_EQ(Column(id, 10.0f), (Texts{"01:35:25", "01:41:00", "DNF", "250m"}));
    EXPECT_EQ(Column(id, 65.0f), (Texts{"1.", "2.", "3.", "4."}));
    EXPECT_EQ(Column(id, 90.0f), (Texts{"Mara", "[00:30:50 - 00:31:25 - 00:33:50]", "Ostin", "[00:33:00]",
                                        "Vell", "[]", "Kito", "[]"}));
    // The first name stands 60 below the window's top edge, under the title and the column
    // headers.
    EXPECT_FLOAT_EQ(Item("Mara").rect.y, kScreenHeight / 2.0f - 125.0f + 60.0f);
}

// Every item of the last pass, windows included, lies inside a screen of WIDTH × HEIGHT.
void ExpectAllOnScreen(const GuiRecorder& recorder, float width, float height) {
    for (const GuiRecordedItem& item : recorder.Items()) {
        // Only the windows' own rectangles are held against the screen edges here. That the
        // player's row lies within its window is checked by ExpectPlayerShownAndMarked.
        if (item.kind != GuiItemKind::Window) continue;
        EXPECT_GE(item.rect.x, 0.0f) << item.windowId;
        EXPECT_GE(item.rect.y, 0.0f) << item.windowId;
        // Scaled sizes are not exact in floating point, so the far edges get a small tolerance.
        EXPECT_LE(item.rect.x + item.rect.width, width + 1e-3f) << item.windowId;
        EXPECT_LE(item.rect.y + item.rect.height, height + 1e-3f) << item.windowId;
    }
}

// One screen size with a field of racers and the player's place in it. Fields that are too long
// for the screen, with the player in the middle or at the end, are the ones that force the list to
// scroll.
struct FieldCase {
    int width;
    int height;
    int racers;
    int playerPlace;  // 1-based
};

class FullField : public HudScene, public ::testing::WithParamInterface<FieldCase> {
protected:
    void SetUp() override {
        HudScene::SetUp();
        const FieldCase& c = GetParam();
        // The size is set before the test loads its race, so the windows are laid out for it from
        // the first pass.
        Screen::SetSize(c.width, c.height);
    }
    void TearDown() override {
        Screen::SetSize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
        HudScene::TearDown();
    }
    void AddField() {
        const FieldCase& c = GetParam();
        // Distances and times both grow with the place, so the order is the same during the race
        // and in the results. The player is named like the others, which leaves IsPlayer as the
        // only mark of that row.
        for (int place = 1; place <= c.racers; ++place) {
            Racer_Detail& racer = AddRacer("Racer " + std::to_string(place), 100.0f * place);
            racer.IsPlayer = place == c.playerPlace;
            racer.RacerFinished = true;
            racer.RacerTotalTime = 90.0f + place;
        }
    }
    // The player's name item in window ID; fails when it is not drawn there.
    const GuiRecordedItem* PlayerName(int id) {
        const std::string name = "Racer " + std::to_string(GetParam().playerPlace);
        for (const GuiRecordedItem* item : InWindow(id)) {
            // The whole text is compared, since "Racer 1" is also the start of "Racer 10" to
            // "Racer 16".
            if (item->text == name) return item;
        }
        ADD_FAILURE() << name << " is not in window " << id;
        return nullptr;
    }
    void ExpectPlayerShownAndMarked(int id) {
        const GuiRecordedItem* window = Window(id);
        // A fatal assertion in a helper leaves only the helper, so the calling test goes on to its
        // next check with the failure noted.
        ASSERT_NE(window, nullptr);
        const GuiRecordedItem* player = PlayerName(id);
        ASSERT_NE(player, nullptr);
        // When the rows scroll, the player's row has to be wholly within the window's height, not
        // cut off at its top or bottom.
        EXPECT_GE(player->rect.y, window->rect.y);
        EXPECT_LE(player->rect.y + player->rect.height, window->rect.y + window->rect.height + 1e-3f);
        // The player's row is tinted, the others keep the style's colour.
        for (const GuiRecordedItem* item : InWindow(id)) {
            // Lap times and other columns are passed over; only the names are compared. At least
            // one item differs from the player's by identity, so the pointer tells the player's
            // own label apart.
            if (item->kind != GuiItemKind::Label || item->text.rfind("Racer ", 0) != 0) continue;
            if (item != player) {
                EXPECT_NE(item->color, player->color) << item->text;
            }
        }
    }
};

// The same field is checked twice, in the placement window during the race and in the results
// window after it, as both lists have to scroll to the player by themselves.
TEST_P(FullField, PlacementAndResultsShowThePlayersRowInsideTheScreen) {
    const FieldCase& c = GetParam();
    LoadRace("Race_UI");
    AddField();
    Frame();
    ExpectAllOnScreen(Recorder(), static_cast<float>(c.width), static_cast<float>(c.height));
    ExpectPlayerShownAndMarked(kRaceUI.placementId);

    Hud().RaceFinished("Circuit");
    Frame();
    ExpectAllOnScreen(Recorder(), static_cast<float>(c.width), static_cast<float>(c.height));
    ExpectPlayerShownAndMarked(kRaceUI.resultsId);
    // Every racer that fits is listed; all of them when the screen is tall enough.
    const float scale =
        StandardRaceHud::LayoutScale(static_cast<float>(c.width), static_cast<float>(c.height));
    // Columns are found by their position on the screen, so the design offset 65 has to be scaled
    // like the layout.
    const size_t shown = Column(kRaceUI.resultsId, 65.0f * scale).size();
    // The height is turned into design pixels first: 60 above the rows, 40 per racer and 10 below
    // must fit with 20 left free. At 960 × 640 eight racers need 390 of 620 and are all listed,
    // while sixteen need 710 and are not. At 640 × 480 the room is 480 / 0.7071 − 20 ≈ 659, still
    // too little for sixteen.
    if (60.0f + 40.0f * c.racers + 10.0f <= c.height / scale - 20.0f) {
        EXPECT_EQ(shown, static_cast<size_t>(c.racers));
    } else {
        EXPECT_LT(shown, static_cast<size_t>(c.racers));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FullField,
                         ::testing::Values(FieldCase{960, 640, 8, 8},  // the last of eight
                                           FieldCase{1280, 720, 8, 8}, FieldCase{640, 480, 8, 1},
                                           FieldCase{960, 640, 16, 16},  // more than fit: the rows scroll
                                           FieldCase{960, 640, 16, 9}, FieldCase{640, 480, 16, 12},
                                           FieldCase{480, 320, 16, 16}));

struct ScaleCase {
    int width;
    int height;
    float scale;
};

class HudScale : public HudScene, public ::testing::WithParamInterface<ScaleCase> {};

// Screens above 960 × 640 keep the scale 1, so the windows do not grow there; the phone HUD in its
// own tests does. Below that size both sides of a window shrink by the same factor: at 480 × 320
// the lap window of 300 × 215 becomes 150 × 107.5.
TEST_P(HudScale, ShrinksBelowTheDesignSizeOnly) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(StandardRaceHud::LayoutScale(static_cast<float>(c.width), static_cast<float>(c.height)),
                c.scale, 1e-4f);
    Screen::SetSize(c.width, c.height);
    LoadRace("Race_UI");
    Frame();
    // Restored ahead of the checks, so a failing ASSERT cannot leave a small screen to the next
    // test. The windows read below come from the pass already recorded.
    Screen::SetSize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
    // The lap window keeps its design size times the scale, on screen.
    ASSERT_NE(Window(kRaceUI.timeId), nullptr);
    EXPECT_NEAR(Window(kRaceUI.timeId)->rect.width, 300.0f * c.scale, 1e-2f);
    EXPECT_NEAR(Window(kRaceUI.timeId)->rect.height, 215.0f * c.scale, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudScale,
                         ::testing::Values(ScaleCase{960, 640, 1.0f}, ScaleCase{1920, 1080, 1.0f},
                                           ScaleCase{640, 480, 0.70711f},  // √(2/3 · 3/4)
                                           ScaleCase{800, 600, 0.88388f},  // √(5/6 · 15/16)
                                           ScaleCase{480, 320, 0.5f}));

// Fields that switch the countdown from text to start lights. The lights need all four textures,
// the blank one for lights that are not lit yet; a test below takes it away.
const json kLights = {{"CountdownWindowStyle", "Images"},
                      {"StartRedTexture", "textures/hud/start_red"},
                      {"StartYellowTexture", "textures/hud/start_yellow"},
                      {"StartGreenTexture", "textures/hud/start_green"},
                      {"StartBlankTexture", "textures/hud/start_blank"}};

class StandardHud : public HudScene {
protected:
    // The light images of the last pass in window ID, left to right, by file name.
    Texts Lights(int id) {
        Texts names;
        for (const GuiRecordedItem* item : InWindow(id)) {
            // The file name starts after the last slash. A path without a slash is kept whole,
            // because npos + 1 wraps around to 0.
            if (item->kind == GuiItemKind::Texture)
                names.push_back(item->texture.substr(item->texture.rfind('/') + 1));
        }
        return names;
    }
};

// The lights add up from left to right instead of replacing one another. Red is lit from the start
// value down to 2, yellow joins it at 1 and green at 0.
TEST_F(StandardHud, StartLightsTurnYellowAtOneGreenAtZeroAndStayUpAfterTheStart) {
    LoadRace("Race_UI", kLights);
    StandardRaceHud& hud = Hud();
    EXPECT_EQ(Window(70)->style, "TransparentWindow");
    EXPECT_EQ(Lights(70), (Texts{"start_red", "start_blank", "start_blank"}));
    hud.SetCurrentCount(2.0f);
    Frame();
    EXPECT_EQ(Lights(70), (Texts{"start_red", "start_blank", "start_blank"}));
    hud.SetCurrentCount(1.0f);
    Frame();
    EXPECT_EQ(Lights(70), (Texts{"start_red", "start_yellow", "start_blank"}));
    hud.SetCurrentCount(0.0f);
    Frame();
    EXPECT_EQ(Lights(70), (Texts{"start_red", "start_yellow", "start_green"}));

    // The race starts: the lights stay for one timer step, and no "GO!" comes in this style.
    Manager().StartGame();
    int frames = 0;
    // The count starts from the lights still recorded before the first frame of the race, so the
    // upper limit is slightly wider than for "GO!". Each pass is also checked for a "GO!" that
    // belongs to the text style only.
    for (; frames < 120 && Window(70) != nullptr; ++frames) {
        EXPECT_EQ(Recorder().Find("GO!"), nullptr);
        Frame();
    }
    EXPECT_GE(frames, 54);
    EXPECT_LE(frames, 57);
    // The window must be gone because its flag was cleared, not merely because one pass left it
    // out.
    EXPECT_FALSE(hud._ShowImageCountdown);
}

// Here the manager counts down by itself, and the test only watches. Five steps of 54 frames lead
// from "Ready!" to "0", so about 270 frames are needed and the limit of 400 leaves room.
TEST_F(StandardHud, TheRaceManagersCountdownReachesTheHudEveryStepAndGoComesAtTheStart) {
    LoadRunningRace("Race_UI");
    // Each entry: the text shown, in the frame the manager's step changed it.
    std::vector<std::pair<std::string, int64_t>> shown;
    int64_t goFrame = -1;
    int64_t startFrame = -1;
    for (int frame = 0; frame < 400 && goFrame < 0; ++frame) {
        for (const GuiRecordedItem* item : InWindow(70)) {
            // An entry is added only when the text changes, so each one carries the frame in which
            // its text first appeared.
            if (shown.empty() || shown.back().first != item->text) shown.emplace_back(item->text, frame);
        }
        if (Recorder().Find("GO!") != nullptr) goFrame = frame;
        // Keeps the first frame in which the race is seen as started. If that has not happened by
        // the time "GO!" is found, the value stays −1 and the comparison below fails.
        if (startFrame < 0 && Manager().IsRaceStarted) startFrame = frame;
        Frame();
    }
    std::vector<std::string> texts;
    for (const auto& entry : shown) texts.push_back(entry.first);
    EXPECT_EQ(texts, (Texts{"Ready!", "4", "3", "2", "1", "0"}));
    // One step every 0.9 s at 60 frames a second.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_NEAR(shown[i].second - shown[i - 1].second, 54, 1) << i;
    // "GO!" follows the "0" in the next pass; the race starts about then.
    ASSERT_GT(goFrame, 0);
    // No pass may lie between the last count and "GO!", neither an empty one nor one with both
    // texts.
    EXPECT_EQ(goFrame, shown.back().second + 1);
    EXPECT_NEAR(startFrame, goFrame, 1);
    EXPECT_FALSE(Hud().ShowCountdownWindow());
}

// One missing texture is enough to replace all the lights with a message in the same window,
// rather than drawing the lights that could be drawn.
TEST_F(StandardHud, StartLightsWithoutAllTexturesSayWhatIsMissing) {
    // A copy is changed, since the other tests share the constant.
    json lights = kLights;
    lights.erase("StartBlankTexture");
    LoadRace("Race_UI", lights);
    EXPECT_EQ(Item("MISSING TEXTURE!").windowId, 70);
    EXPECT_TRUE(Lights(70).empty());
}

// With 0 as the start value, the first count is also the last. It reads "Ready!" as a start value
// does, not "0", and since the zero is never drawn as a count, no "GO!" follows when the race
// starts.
TEST_F(StandardHud, ACountdownFromZeroShowsReadyAndNeverGo) {
    LoadRace("Race_UI", json::object(), {{"TimerCountdownFrom", 0}});
    EXPECT_NE(Recorder().Find("Ready!"), nullptr);
    Frames(3);
    Manager().StartGame();
    Frames(3);
    EXPECT_EQ(Recorder().Find("Ready!"), nullptr);
    EXPECT_EQ(Recorder().Find("GO!"), nullptr);
}

// The scene names no texture for the sign, so the HUD falls back to a text in the same window.
TEST_F(StandardHud, WrongWayWithoutATextureIsWritten) {
    LoadRace("RaceUISample");
    Manager().ShowWrongWayForPlayer(true);
    Frame();
    EXPECT_EQ(Item("Wrong Way!").windowId, 6);
    EXPECT_EQ(Item("Wrong Way!").style, "PL_Label_White");
}

// A speed-trap mode with the texts expected in the first column for three racers: one with two
// samples, one with none and one who is out.
struct SpeedCase {
    const char* mode;  // SpeedTrapMode in the scene; "" leaves a value outside the enumeration
    Texts firstColumn;
};

class PlacementBySpeed : public HudScene, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(PlacementBySpeed, ShowsTheSpeedOfTheModeOrADash) {
    const SpeedCase& c = GetParam();
    // The scene swaps the usual placement window for the one by speed. An empty mode adds no field
    // at all, because the value outside the enumeration can only be set in code after the load.
    LoadRace("Race_UI", {{"_ShowPlacementWindow", false}, {"_ShowPlacementSpeedWindow", true}},
             *c.mode != '\0' ? json{{"SpeedTrapMode", c.mode}} : json::object());
    if (*c.mode == '\0') Manager().SpeedTrapMode = static_cast<eSpeedTrapMode>(0);
    // The speeds 85.5 and 120 give 120 as the highest and 205.5 as the sum, which is shown as "206
    // Km/h". With a mode that matches neither, a dash stands in place of a figure.
    AddRacer("Mara", 100.0f).RacerSectorSpeedAndTime = Samples{{1, 0.0f, 85.5f}, {1, 0.0f, 120.0f}};
    AddRacer("Ostin", 200.0f);  // no checkpoint passed yet
    Racer_Detail& out = AddRacer("Vell", 300.0f);
    out.RacerSectorSpeedAndTime = Samples{{1, 0.0f, 99.0f}};
    // Being out goes before the speed, so the 99 of the sample is not shown in either mode.
    out.RacerDestroyed = true;
    Frame();
    EXPECT_EQ(Window(50), nullptr);
    ASSERT_NE(Window(60), nullptr);
    EXPECT_EQ(Column(60, 10.0f), c.firstColumn);
    EXPECT_EQ(Column(60, 90.0f), (Texts{"Mara", "Ostin", "Vell"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, PlacementBySpeed,
                         ::testing::Values(SpeedCase{"HighestSpeed", {"120 Km/h", "-", "DNF"}},
                                           SpeedCase{"HighestTotalSpeed", {"206 Km/h", "-", "DNF"}},
                                           SpeedCase{"", {"-", "-", "DNF"}}));

// The scene holds a HUD and nothing for it to read from. Its windows are then switched on and the
// race is ended, each of which would reach for the manager if the HUD did not hold back.
TEST_F(StandardHud, WithoutARaceManagerWarnsOnceAndDrawsNothing) {
    // The capture starts before the load, so a warning given during set-up is counted too.
    Log::Capture log;
    Load(R"({"objects": [{"name": "Hud", "components": [
        {"type": "Race_UI", "fields": {"UISkin": "skins/race_hud", "_ShowCheckPointTimer": true}}]}]})");
    Frames(3);
    auto& hud = *FindObjectOfType<StandardRaceHud>();
    hud.SetShowCountdownWindow(true);
    hud.SetShowWrongWayWindow(true);
    hud.RaceFinished("Circuit");
    Frames(3);
    EXPECT_TRUE(Recorder().Items().empty()) << Recorder().Describe();
    // Six frames and three calls may not repeat the warning. This counts warnings of every kind,
    // and the next line makes sure that the single one is about the manager.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "VANTOR WARNING\r\nRace HUD found no Race_Manager"), 1);
}

}  // namespace
}  // namespace vtr::test
