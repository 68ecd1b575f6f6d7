#pragma once
// The standard race HUD drawn with immediate-mode GUI windows: the countdown, "GO!", checkpoint
// timer and wrong-way sign every race HUD has (race_hud.h), lap and times, placement and results,
// and the player's nitro gauge. Race_UI and RaceUISample are its two members; they differ only in
// window ids, the width of the placement window's distance column, and Race_UI's extra
// placement-by-speed window.
//
// The HUD sits on the race manager's object and shows that manager's state; it draws nothing when
// there is no race manager there. Sizes are design pixels: at 960 × 640 and above they are screen
// pixels, on a smaller screen of W × H everything shrinks by s = √((W/960)·(H/640)). Every window
// rectangle is recomputed from the screen size every frame and stays inside the screen; the
// placement and results windows grow with the field up to the screen's height, and beyond it
// their rows scroll to keep the player's row, which is tinted, in view.

#include <functional>
#include <string>
#include <vector>

#include "platform/math/rect.h"
#include "presentation/hud_shown_text.h"
#include "presentation/lap_telemetry_plot.h"
#include "presentation/nitro_gauge.h"
#include "presentation/race_hud.h"

namespace vtr {

class FieldVisitor;

class StandardRaceHud : public RaceHud {
public:
    Rect windowPlacement;
    bool _ShowPlacementWindow = true;
    Rect windowTime;
    bool _ShowTimeWindow = true;
    Rect windowResults;  // design pixels; on screen × LayoutScaleNow()
    bool _ShowResults = false;
    // Design pixels to screen pixels in the last layout (below 960 × 640 the HUD shrinks).
    float LayoutScaleNow() const { return scale_; }

    void Fields(FieldVisitor& f) override;
    void OnStart() override;

    // Both switch to the results window: lap and time, placement and checkpoint timer go.
    void ShowResultsWindow() override;
    void RaceFinished(const std::string& RaceType) override;

    bool ShowPlacementWIndow() const { return _ShowPlacementWindow; }
    void SetShowPlacementWIndow(bool show) { _ShowPlacementWindow = show; }
    bool ShowTimeWindow() const { return _ShowTimeWindow; }
    void SetShowTimeWindow(bool show) { _ShowTimeWindow = show; }

    // Every time of this HUD: "00:00:00" for 0 or less; "mm:ss" without the fraction; else
    // "mm:ss:hh" (hundredths, two digits) with two decimals and "mm:ss:t" (tenths) otherwise.
    // The fraction is cut off, never rounded up (12.996 s reads "00:12:99"). Hours are dropped.
    static std::string FormatTime(float TimeValue, bool ShowFraction, int FractionDecimals);

    // The factor from design pixels to screen pixels on a screen of WIDTH × HEIGHT: 1 from 960 × 640
    // up, smaller below.
    static float LayoutScale(float width, float height);

protected:
    // GUI window ids of the member.
    struct WindowIds {
        int placement;
        int time;
        int countdown;  // both countdown windows
        int go;
        int results;
        int checkPointTimer;
        int wrongWay;
    };
    StandardRaceHud(WindowIds ids, float distanceColumnWidth);

    // The placement-by-speed window of Race_UI: its fields (listed after the placement window's),
    // its rectangle, and its drawing right after the placement window. Nothing here.
    virtual void PlacementSpeedFields(FieldVisitor& f) { (void)f; }
    virtual void LayoutPlacementSpeedWindow() {}
    virtual void DrawPlacementSpeedWindow() {}

    // The placement rows: one per racer in race order, the first column showing the remaining
    // distance, or with BYSPEED the speed-trap speed.
    void DrawPlacementRows(bool bySpeed);

private:
    void LayoutWindows() override;
    // Scales the pass below 960 × 640, then placement, placement by speed, lap and time.
    void DrawRaceWindows() override;
    void DrawResultsWindows() override;
    void DrawCheckPointTimer() override;
    void DrawOverlays() override;
    void DrawLapAndTime();
    void DrawResults();
    // How far the rows of a list starting at FIRSTROW, ROWSTEP apart, move up in a window of
    // WINDOWHEIGHT so that the player's row shows; 0 when they all fit.
    float RowScroll(float firstRow, float rowStep, float windowHeight) const;
    // FormatTime(TIME, true, DECIMALS) in SHOWN, formatted when the text changes.
    static const std::string& ShownTime(ShownText& shown, float time, int decimals);

    // The texts of one placement row.
    struct PlacementRowTexts {
        ShownText first;       // distance, speed or "DNF"
        std::string position;  // "1." for the first row
    };

    int placementId_;
    int timeId_;
    int resultsId_;
    NitroGauge nitroGauge_;           // the player's boost, under the race windows
    LapTelemetryPlot lapPlot_;        // under the results rows
    float resultsPlotHeight_ = 0.0f;  // design pixels the lap plot takes; 0 with nothing to plot
    float scale_ = 1.0f;              // design pixels to screen pixels, from the last layout
    float distanceColumnWidth_;
    // Content functions made once, so that a frame builds none.
    std::function<void(int)> placementContent_;
    std::function<void(int)> timeContent_;
    std::function<void(int)> resultsContent_;
    // The texts shown, kept from frame to frame: lap and times, placement rows (by distance and
    // by speed), the checkpoint timer.
    ShownText lapText_, currentText_, lastText_, bestText_, totalText_;
    std::vector<PlacementRowTexts> placementRowTexts_, speedRowTexts_;
    ShownText checkPointText_;
};

}  // namespace vtr
