// The lap plot of the results window: its scaling (unit), and on the recording GUI the standard
// HUD's results with the player's best lap against the winner's, the braking band, the gear marks
// and the buttons that pick another racer.

#include "presentation/lap_telemetry_plot.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/core/world.h"
#include "presentation/race_ui_mobile_sample.h"
#include "race/lap_telemetry.h"
#include "tests/presentation/hud_scene_support.h"

namespace vtr::test {
namespace {

constexpr float kLap = 600.0f;  // world units

// A lap of TELEMETRY driven at KMH throughout, braking over BRAKING (world units from, to), in
// gear 2 up to 300 and gear 3 after it (the neutral of the change at 300 in between).
void DriveLap(LapTelemetry& telemetry, int lap, float kmh, float brakeFrom = -1.0f, float brakeTo = -1.0f) {
    for (float distance = 0.0f; distance <= kLap; distance += 1.0f) {
        const float brake = distance >= brakeFrom && distance < brakeTo ? 1.0f : 0.0f;
        const int gear = distance < 300.0f ? 2 : distance < 304.0f ? 0 : 3;
        telemetry.Record(lap, distance, {0.0f, kmh, 1.0f - brake, brake, gear});
    }
}

TEST(LapPlotScale, TheTopIsTheFastestSampleRoundedUpAndSamplesStayInside) {
    struct Case {
        float kmh;
        float top;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case c : {Case{0.0f, 50.0f}, Case{180.0f, 200.0f}, Case{200.0f, 200.0f}, Case{200.5f, 250.0f},
                         Case{nan, 50.0f}}) {
        LapTelemetry telemetry;
        telemetry.Prepare(1, kLap);
        DriveLap(telemetry, 1, c.kmh);
        const LapPlotScale scale =
            ScalePlot(Rect(10.0f, 20.0f, 300.0f, 100.0f), kLap, telemetry.Lap(1), nullptr);
        EXPECT_EQ(scale.topSpeed, c.top) << c.kmh;
    }

    const LapPlotScale scale{Rect(10.0f, 20.0f, 300.0f, 100.0f), kLap, 200.0f};
    struct Point {
        float distance, kmh, x, y;
    };
    for (const Point p : {Point{0.0f, 0.0f, 10.0f, 120.0f}, Point{kLap, 200.0f, 310.0f, 20.0f},
                          Point{300.0f, 50.0f, 160.0f, 95.0f},
                          // Outside the lap or the speed range: on the frame's edge, never beyond.
                          Point{-20.0f, 250.0f, 10.0f, 20.0f}, Point{kLap + 9.0f, -3.0f, 310.0f, 120.0f},
                          Point{100.0f, nan, 60.0f, 120.0f}}) {
        const Vector2 at = scale.At(p.distance, p.kmh);
        EXPECT_FLOAT_EQ(at.x, p.x) << p.distance << " m, " << p.kmh << " km/h";
        EXPECT_FLOAT_EQ(at.y, p.y) << p.distance << " m, " << p.kmh << " km/h";
    }
}

class LapPlotResults : public HudScene {
protected:
    void SetUp() override {
        LoadRace(kRaceUI.type);
        // The winner, then the player (its second lap the faster, braking from 200 to 250), then a
        // racer knocked out in its first lap.
        Racer_Detail& winner = AddRacer("Mara", 0.0f);
        winner.RacerLapTimes = {40.0f, 41.0f};
        winner.Telemetry.Prepare(2, kLap);
        DriveLap(winner.Telemetry, 1, 150.0f);
        DriveLap(winner.Telemetry, 2, 140.0f);
        Racer_Detail& player = AddRacer("Ada", 0.0f);
        player.IsPlayer = true;
        player.RacerLapTimes = {45.0f, 43.0f};
        player.Telemetry.Prepare(2, kLap);
        DriveLap(player.Telemetry, 1, 100.0f);
        DriveLap(player.Telemetry, 2, 180.0f, 200.0f, 250.0f);
        Racer_Detail& out = AddRacer("Kito", 0.0f);
        out.RacerDestroyed = true;
        out.Telemetry.Prepare(2, kLap);
        for (float distance = 0.0f; distance < 100.0f; distance += 1.0f)
            out.Telemetry.Record(1, distance, {});
        for (const Racer_Detail* racer : {&winner, &player, &out}) {
            const_cast<Racer_Detail*>(racer)->RacerFinished = true;
        }
        Hud().RaceFinished("Circuit");
        Frame();
        Frame();
    }
};

TEST_F(LapPlotResults, ThePlayersBestLapIsDrawnAgainstTheWinnersInsideTheResults) {
    const GuiRecordedItem* window = Window(kRaceUI.resultsId);
    ASSERT_NE(window, nullptr);
    // The window grew by the plot under the rows of the three racers.
    EXPECT_GT(window->rect.height, 250.0f + 150.0f);
    EXPECT_NE(Recorder().Find("Ada lap 2"), nullptr) << Recorder().Describe();
    EXPECT_NE(Recorder().Find("vs Mara lap 1"), nullptr) << Recorder().Describe();
    // 180 km/h is the fastest sample.
    const GuiRecordedItem& top = Item("200 km/h");
    const GuiRecordedItem& length = Item("600 m");
    EXPECT_GT(length.rect.y, top.rect.y);

    // The gear marks: one "3" per lap drawn, none for the neutral of the change.
    EXPECT_EQ(Recorder().FindAll("3").size(), 2u);
    EXPECT_TRUE(Recorder().FindAll("N").empty());
    EXPECT_TRUE(Recorder().FindAll("2").empty()) << "the lap starts in 2nd: no change";

    // Every piece of the plot (drawn in styles of its own, and its buttons) lies inside the window.
    for (const GuiRecordedItem* item : InWindow(kRaceUI.resultsId)) {
        if (!item->style.empty() && item->text != "<" && item->text != ">") continue;  // the rows
        EXPECT_GE(item->rect.x, window->rect.x - 1e-3f) << item->text;
        EXPECT_LE(item->rect.x + item->rect.width, window->rect.x + window->rect.width + 1e-3f) << item->text;
        EXPECT_LE(item->rect.y + item->rect.height, window->rect.y + window->rect.height + 1e-3f)
            << item->text;
    }
}

TEST_F(LapPlotResults, TheBrakingBandSpansTheBrakingStretchOfTheLapsWidth) {
    // The plot's area runs from the left edge of the "200 km/h" label's frame to its right edge;
    // the braking band is the tallest translucent red box.
    const GuiRecordedItem* band = nullptr;
    const GuiRecordedItem* frame = nullptr;
    for (const GuiRecordedItem* item : InWindow(kRaceUI.resultsId)) {
        if (item->kind != GuiItemKind::Box || !item->text.empty()) continue;
        if (item->color.r == 1.0f && item->color.g < 0.5f && item->color.a < 1.0f) band = item;
        if (item->color.r == 0.0f && item->color.a < 1.0f &&
            (frame == nullptr || item->rect.width > frame->rect.width)) {
            frame = item;
        }
    }
    ASSERT_NE(band, nullptr) << Recorder().Describe();
    ASSERT_NE(frame, nullptr);
    const float areaX = frame->rect.x + 4.0f;
    const float areaWidth = frame->rect.width - 8.0f;
    // Braking from 200 m to 250 m of a 600 m lap; the band ends at the first sample after it.
    EXPECT_NEAR(band->rect.x, areaX + areaWidth * 200.0f / kLap, 0.01f);
    EXPECT_NEAR(band->rect.width, areaWidth * 50.0f / kLap, areaWidth * 2.0f / kLap);
}

TEST_F(LapPlotResults, TheButtonsPickEachOtherRacerWithLapsInTurn) {
    ASSERT_TRUE(Recorder().PressButton(">"));
    Frame();
    Frame();
    EXPECT_NE(Recorder().Find("vs Kito lap 1"), nullptr) << "a lap not completed: the one recorded";
    ASSERT_TRUE(Recorder().PressButton(">"));
    Frame();
    Frame();
    EXPECT_NE(Recorder().Find("vs Mara lap 1"), nullptr) << "round again, past the player";
    ASSERT_TRUE(Recorder().PressButton("<"));
    Frame();
    Frame();
    EXPECT_NE(Recorder().Find("vs Kito lap 1"), nullptr);
}

// On a phone the plot sits in the results grid, under the rows of a field of five.
using LapPlotPhoneResults = PhoneHudScene;

TEST_F(LapPlotPhoneResults, TheGridShowsThePlayersBestLapAgainstTheWinners) {
    for (int i = 1; i <= 5; ++i) {
        Racer_Detail& racer = AddRacer(i == 5 ? "Ada" : "AI " + std::to_string(i), 0.0f);
        racer.RacerStanding = static_cast<float>(i);
        racer.RacerFinished = true;
        racer.IsPlayer = i == 5;
        racer.RacerLapTimes = {40.0f + static_cast<float>(i)};
        racer.Telemetry.Prepare(1, kLap);
        DriveLap(racer.Telemetry, 1, 100.0f + static_cast<float>(i));
    }
    Frame();  // the HUD finds the player's record
    FindObjectOfType<RaceUIMobileSample>()->RaceFinished("Circuit");
    Frame();
    const GuiRecordedItem* title = Recorder().Find("Ada lap 1");
    ASSERT_NE(title, nullptr) << Recorder().Describe();
    EXPECT_NE(Recorder().Find("vs AI 1 lap 1"), nullptr);
    // Under the last row, above the buttons.
    EXPECT_GT(title->rect.y, Item("Ada").rect.y);
    EXPECT_LT(Item("150 km/h").rect.y, Item("Continue").rect.y);
    EXPECT_LT(Item("600 m").rect.y + Item("600 m").rect.height, Item("Continue").rect.y);
}

}  // namespace
}  // namespace vtr::test
