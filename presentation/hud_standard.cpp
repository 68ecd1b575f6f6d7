#include "presentation/hud_standard.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_skin.h"
#include "platform/io/player_settings.h"
#include "platform/math/mathf.h"
#include "presentation/hud_time.h"
#include "presentation/lap_telemetry_plot.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "touch/phone_layout_scale.h"

namespace vtr {

namespace {

// Placement and results rows, design pixels inside their windows.
constexpr float kRowHeight = 20.0f;
constexpr float kPlacementFirstRow = 20.0f;
constexpr float kResultsFirstRow = 60.0f;
constexpr float kResultsRowStep = 40.0f;
// Space under the last row, and between a window and the screen's edge.
constexpr float kWindowPadding = 10.0f;
constexpr float kScreenMargin = 10.0f;
constexpr float kPlacementWidth = 250.0f;     // the name column ends at 240
constexpr float kResultsWidth = 460.0f;       // room for three lap times
constexpr float kResultsPlotHeight = 200.0f;  // the lap plot under the results rows
// px kept under the results window for the Retry and Continue buttons (50 high, 12 above, 20 below).
constexpr float kEndButtonsRoom = 82.0f;
// The player's row in the placement and results lists.
constexpr Color kPlayerRowColour{1.0f, 0.82f, 0.2f, 1.0f};

// Tints the texts of the player's row while it lives.
class PlayerRowMark {
public:
    explicit PlayerRowMark(bool isPlayer) : saved_(Gui::ContentColor()), marked_(isPlayer) {
        if (marked_) Gui::SetContentColor(kPlayerRowColour);
    }
    ~PlayerRowMark() {
        if (marked_) Gui::SetContentColor(saved_);
    }
    PlayerRowMark(const PlayerRowMark&) = delete;
    PlayerRowMark& operator=(const PlayerRowMark&) = delete;

private:
    Color saved_;
    bool marked_;
};

// "1." for the first row.
void PositionText(size_t row, std::string& out) {
    out.clear();
    out += std::to_string(row + 1);
    out += '.';
}

// Keys of the placement rows' first column besides the whole numbers shown (never negative).
constexpr int64_t kDnfKey = -1;
constexpr int64_t kNoSpeedKey = -2;

// The whole number "{0:0}" shows for VALUE.
int64_t WholeKey(double value) {
    return Mathf::SaturatingToInt(std::round(value));
}

}  // namespace

StandardRaceHud::StandardRaceHud(WindowIds ids, float distanceColumnWidth)
    : RaceHud(RaceHud::WindowIds{.countdown = ids.countdown,
                                 .go = ids.go,
                                 .checkPointTimer = ids.checkPointTimer,
                                 .wrongWay = ids.wrongWay}),
      placementId_(ids.placement),
      timeId_(ids.time),
      resultsId_(ids.results),
      distanceColumnWidth_(distanceColumnWidth) {
    placementContent_ = [this](int) { DrawPlacementRows(false); };
    timeContent_ = [this](int) { DrawLapAndTime(); };
    resultsContent_ = [this](int) { DrawResults(); };
}

void StandardRaceHud::Fields(FieldVisitor& f) {
    StartLightFields(f);
    f("CountdownWindowStyle", CountdownWindowStyle);
    f("_ShowPlacementWindow", _ShowPlacementWindow);
    PlacementSpeedFields(f);
    f("_ShowTimeWindow", _ShowTimeWindow);
    f("_ShowCharacterCountdown", _ShowCharacterCountdown);
    f("_ShowImageCountdown", _ShowImageCountdown);
    f("ImageCountdownDelay", ImageCountdownDelay);
    f("_ShowResults", _ShowResults);
    f("_ShowCheckPointTimer", _ShowCheckPointTimer);
    f("_ShowWrongWay", _ShowWrongWay);
    f("_ShowGoWindow", _ShowGoWindow);
    f("GoHideWindowDelay", GoHideWindowDelay);
    f("UISkin", UISkin);
}

void StandardRaceHud::OnStart() {
    if (TakeRaceManager() == nullptr) {
        Log::Warning("VANTOR WARNING\r\nRace HUD found no Race_Manager on its object \"" +
                     GetObject().Name() +
                     "\"! Put the HUD on the _RaceManager object. The HUD will not be drawn.");
    }
}

float StandardRaceHud::LayoutScale(float width, float height) {
    return std::min(1.0f, PhoneLayoutScale(width, height));
}

void StandardRaceHud::LayoutWindows() {
    scale_ = LayoutScale(iScreenWidth, iScreenHeigt) * PlayerSettings::Current().hudScale;
    // The windows are laid out on the screen as the design sees it; the GUI matrix scales them.
    const float W = scale_ > 0.0f ? iScreenWidth / scale_ : 0.0f;
    const float H = scale_ > 0.0f ? iScreenHeigt / scale_ : 0.0f;
    const size_t racers = RacerList != nullptr ? RacerList->size() : 0;
    const float rows = static_cast<float>(racers);
    const float tallest = std::max(0.0f, H - 2.0f * kScreenMargin);
    resultsPlotHeight_ = _ShowResults && RacerList != nullptr && LapTelemetryPlot::CanPlot(*RacerList)
                             ? kResultsPlotHeight
                             : 0.0f;

    const float placementHeight = std::min(tallest, kPlacementFirstRow + kRowHeight * rows + kWindowPadding);
    windowPlacement = Rect(W - kPlacementWidth - kScreenMargin, 20.0f, kPlacementWidth, placementHeight);
    LayoutPlacementSpeedWindow();
    windowTime = Rect(kScreenMargin, 20.0f, 300.0f, 215.0f);
    LayoutCountdownWindows(W, H);
    // The results grow with the field up to the screen's height, less the room for the buttons
    // under them; beyond it the rows scroll. Centred, unless that would leave the buttons no room.
    const float resultsHeight = std::min(
        std::max(0.0f, tallest - kEndButtonsRoom),
        std::max(250.0f, kResultsFirstRow + kResultsRowStep * rows + kWindowPadding) + resultsPlotHeight_);
    const float resultsTop =
        std::max(kScreenMargin,
                 std::min((H - resultsHeight) / 2.0f, H - kScreenMargin - kEndButtonsRoom - resultsHeight));
    windowResults = Rect(W / 2.0f - kResultsWidth / 2.0f, resultsTop, kResultsWidth, resultsHeight);
    windowCheckPointTimer = Rect(W / 2.0f - 150.0f, 20.0f, 300.0f, 215.0f);
}

float StandardRaceHud::RowScroll(float firstRow, float rowStep, float windowHeight) const {
    const std::vector<std::shared_ptr<Racer_Detail>>& racers = *RacerList;
    const float contentBottom = firstRow + rowStep * static_cast<float>(racers.size()) + kWindowPadding;
    const float hidden = contentBottom - windowHeight;
    if (!(hidden > 0.0f)) return 0.0f;
    for (size_t i = 0; i < racers.size(); ++i) {
        if (!racers[i] || !racers[i]->IsPlayer) continue;
        // The player's row near the middle of the window, as far as the list reaches, moved by
        // whole rows so that the top row stands where the first one would.
        const float rowMiddle = firstRow + rowStep * (static_cast<float>(i) + 0.5f);
        const float wanted = std::clamp(rowMiddle - windowHeight / 2.0f, 0.0f, hidden);
        float scroll = std::min(std::round(wanted / rowStep), std::ceil(hidden / rowStep)) * rowStep;
        // Rounded down, the last rows can end below the window: one row further brings it in.
        const float rowBottom = firstRow + rowStep * static_cast<float>(i + 1) - scroll;
        if (rowBottom > windowHeight) scroll += rowStep;
        return scroll;
    }
    return 0.0f;
}

void StandardRaceHud::DrawRaceWindows() {
    if (scale_ < 1.0f) Gui::ScaleAroundPivot(Vector2(scale_, scale_), Vector2(0.0f, 0.0f));
    if (_ShowPlacementWindow)
        windowPlacement =
            DrawWindow(placementId_, windowPlacement, placementContent_, "PlacementWindowStyle", "");
    DrawPlacementSpeedWindow();
    if (_ShowTimeWindow) windowTime = DrawWindow(timeId_, windowTime, timeContent_, "LapWindowStyle", "");
}

void StandardRaceHud::DrawResultsWindows() {
    if (_ShowResults) {
        windowResults =
            DrawWindow(resultsId_, windowResults, resultsContent_, "ResultsWindowStyle", "RACE RESULTS");
    }
}

void StandardRaceHud::DrawOverlays() {
    // Drawn in design pixels like the windows: the GUI matrix shrinks it on a small screen.
    const float design = scale_ > 0.0f && scale_ < 1.0f ? scale_ : 1.0f;
    if (!_ShowResults)
        nitroGauge_.Draw(NitroGauge::BottomCentre(iScreenWidth / design, iScreenHeigt / design, 1.0f));
}

void StandardRaceHud::ShowResultsWindow() {
    // The countdown, "GO!" and wrong-way flags are left alone, so those windows can still show
    // together with the results.
    _ShowTimeWindow = false;
    _ShowPlacementWindow = false;
    _ShowCheckPointTimer = false;
    _ShowResults = true;
}

void StandardRaceHud::RaceFinished(const std::string& RaceType) {
    (void)RaceType;  // every race type ends in the same results window
    ShowResultsWindow();
}

std::string StandardRaceHud::FormatTime(float TimeValue, bool ShowFraction, int FractionDecimals) {
    HudTimeParts parts;
    if (!SplitHudTime(TimeValue, parts)) return "00:00:00";
    std::string text = FormatFixed00(parts.minutes);
    text += ':';
    text += FormatFixed00(parts.seconds);
    if (!ShowFraction) return text;
    text += ':';
    text += FractionDecimals == 2 ? FormatFixed00(parts.hundredths) : FormatFixed0(parts.tenths);
    return text;
}

const std::string& StandardRaceHud::ShownTime(ShownText& shown, float time, int decimals) {
    return shown.For(HudTimeKey(time, decimals),
                     [time, decimals](std::string& text) { text = FormatTime(time, true, decimals); });
}

void StandardRaceHud::DrawLapAndTime() {
    const Race_Manager& manager = *_RaceManager;
    const GuiStyle& caption = Style("PL_LapLabel_Gray");
    const GuiStyle& value = Style("PL_LapLabelBig_White");
    const auto row = [&](float y, std::string_view name, std::string_view shown) {
        Gui::Label(Rect(5.0f, y + 5.0f, 90.0f, kRowHeight), name, caption);
        Gui::Label(Rect(100.0f, y, 70.0f, kRowHeight), shown, value);
    };
    const int32_t lap = manager.RaceActiveLap;
    const int32_t laps = manager.RaceLaps;
    row(10.0f, "LAP", lapText_.For(int64_t{lap} * (int64_t{1} << 32) + laps, [lap, laps](std::string& text) {
        text += std::to_string(lap);
        text += '/';
        text += std::to_string(laps);
    }));
    row(50.0f, "CURRENT", ShownTime(currentText_, manager.TimeCurrent, 2));
    row(90.0f, "LAST", ShownTime(lastText_, manager.TimePlayerLast, 2));
    row(130.0f, "BEST", ShownTime(bestText_, manager.TimePlayerBest, 2));
    row(170.0f, "TOTAL", ShownTime(totalText_, manager.TimeTotal, 2));
}

void StandardRaceHud::DrawPlacementRows(bool bySpeed) {
    const Race_Manager& manager = *_RaceManager;
    const GuiStyle& time = Style("PL_Time_White");
    const GuiStyle& label = Style("PL_Label_White");
    const std::vector<std::shared_ptr<Racer_Detail>>& racers = *RacerList;
    std::vector<PlacementRowTexts>& texts = bySpeed ? speedRowTexts_ : placementRowTexts_;
    // Grows with the field only: a steady race formats a row's texts when they change.
    for (size_t i = texts.size(); i < racers.size(); ++i) PositionText(i, texts.emplace_back().position);
    const float scroll = RowScroll(kPlacementFirstRow, kRowHeight, windowPlacement.height);
    for (size_t i = 0; i < racers.size(); ++i) {
        if (!racers[i]) continue;
        const Racer_Detail& racer = *racers[i];
        const float y = kPlacementFirstRow + kRowHeight * static_cast<float>(i) - scroll;
        if (y < kPlacementFirstRow) continue;  // scrolled away
        const PlayerRowMark mark(racer.IsPlayer);
        ShownText& first = texts[i].first;
        const std::string* shown = nullptr;
        if (racer.RacerDestroyed) {
            shown = &first.For(kDnfKey, [](std::string& text) { text = "DNF"; });
        } else if (!bySpeed) {
            const float distance = racer.RacerDistance > 0.0f ? racer.RacerDistance : 0.0f;
            shown = &first.For(WholeKey(distance),
                               [distance](std::string& text) { DistanceText(distance, text); });
        } else {
            float speed = 0.0f;  // km/h
            if (manager.SpeedTrapMode == eSpeedTrapMode::HighestSpeed) {
                speed = racer.RacerHighestSpeed();
            } else if (manager.SpeedTrapMode == eSpeedTrapMode::HighestTotalSpeed) {
                speed = racer.RacerSumOfSpeeds();
            }
            if (!(speed > 0.0f)) {
                shown = &first.For(kNoSpeedKey, [](std::string& text) { text = "-"; });
            } else {
                shown = &first.For(WholeKey(speed), [speed](std::string& text) {
                    text = FormatFixed0(speed);
                    text += " Km/h";
                });
            }
        }
        Gui::Label(Rect(10.0f, y, distanceColumnWidth_, kRowHeight), *shown, time);
        Gui::Label(Rect(65.0f, y, 20.0f, kRowHeight), texts[i].position, time);
        Gui::Label(Rect(90.0f, y, 150.0f, kRowHeight), racer.RacerName, label);
    }
}

void StandardRaceHud::DrawResults() {
    const GuiStyle& time = Style("PL_Time_White");
    const GuiStyle& label = Style("PL_Label_White");
    const std::vector<std::shared_ptr<Racer_Detail>>& racers = *RacerList;
    const float rowsHeight = windowResults.height - resultsPlotHeight_;
    const float scroll = RowScroll(kResultsFirstRow, kResultsRowStep, rowsHeight);
    if (resultsPlotHeight_ > 0.0f) {
        lapPlot_.Draw(Rect(kWindowPadding, rowsHeight, windowResults.width - 2.0f * kWindowPadding,
                           resultsPlotHeight_ - kWindowPadding),
                      racers);
    }
    for (size_t i = 0; i < racers.size(); ++i) {
        if (!racers[i]) continue;
        const Racer_Detail& racer = *racers[i];
        const float y = kResultsFirstRow + kResultsRowStep * static_cast<float>(i) - scroll;
        if (y < kResultsFirstRow || y + kResultsRowStep > rowsHeight) continue;  // scrolled away
        const PlayerRowMark mark(racer.IsPlayer);
        // A racer knocked out after finishing keeps the finishing time.
        if (racer.RacerFinished) {
            text_ = FormatTime(racer.RacerTotalTime, true, 2);
        } else if (racer.RacerDestroyed) {
            text_ = "DNF";
        } else {
            DistanceText(racer.RacerDistance, text_);
        }
        Gui::Label(Rect(10.0f, y, 55.0f, kRowHeight), text_, time);
        PositionText(i, text_);
        Gui::Label(Rect(65.0f, y, 20.0f, kRowHeight), text_, time);
        Gui::Label(Rect(90.0f, y, 150.0f, kRowHeight), racer.RacerName, label);
        // The lap times between brackets, separated by " - ".
        text_ = "[";
        for (size_t lap = 0; lap < racer.RacerLapTimes.size(); ++lap) {
            if (lap > 0) text_ += " - ";
            text_ += FormatTime(racer.RacerLapTimes[lap], true, 2);
        }
        text_ += ']';
        Gui::Label(Rect(90.0f, y + kRowHeight, 450.0f, kRowHeight), text_, label);
    }
}

void StandardRaceHud::DrawCheckPointTimer() {
    // Centred in the window; the countdown's 96 px digits would not fit its 300 px.
    const float width = windowCheckPointTimer.width;
    Gui::Label(Rect(85.0f, 30.0f, width - 85.0f, kRowHeight), "Next Checkpoint", Style("PL_Label_White"));
    Gui::Label(Rect(0.0f, 60.0f, width, 90.0f),
               ShownTime(checkPointText_, _RaceManager->TimeNextCheckPoint, 1), Style("CheckPointTimerText"));
}

}  // namespace vtr
