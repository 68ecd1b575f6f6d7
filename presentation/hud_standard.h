#pragma once
// The standard race HUD drawn with immediate-mode GUI windows: countdown (text or start lights),
// "GO!", lap and times, placement, checkpoint timer, wrong-way sign and results, and the player's
// nitro gauge. Race_UI and
// RaceUISample are its two members; they differ only in window ids, the width of the placement
// window's distance column, and Race_UI's extra placement-by-speed window.
//
// The HUD sits on the race manager's object and shows that manager's state; it draws nothing when
// there is no race manager there. Sizes are design pixels: at 960 × 640 and above they are screen
// pixels, on a smaller screen of W × H everything shrinks by s = √((W/960)·(H/640)). Every window
// rectangle is recomputed from the screen size every frame and stays inside the screen; the
// placement and results windows grow with the field up to the screen's height, and beyond it
// their rows scroll to keep the player's row, which is tinted, in view. Every style is looked up
// by name in the current skin, UISkin when set.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/rect.h"
#include "presentation/hud_countdown.h"
#include "presentation/lap_telemetry_plot.h"
#include "presentation/nitro_gauge.h"
#include "race/ivtr_ui.h"

namespace vtr {

class FieldVisitor;
class GuiSkin;
class Race_Manager;
class Racer_Detail;
class Texture;

class StandardRaceHud : public Component, public IVtrUI {
public:
    using enumCoundownStyle = vtr::enumCoundownStyle;

    std::shared_ptr<Texture> StartRedTexture;
    std::shared_ptr<Texture> StartGreenTexture;
    std::shared_ptr<Texture> StartYellowTexture;
    std::shared_ptr<Texture> StartBlankTexture;
    std::shared_ptr<Texture> WrongWayTexture;  // may be absent: the text "Wrong Way!" stands in
    enumCoundownStyle CountdownWindowStyle = enumCoundownStyle::Character;
    float iScreenWidth = 0.0f;  // pixels, refreshed every frame
    float iScreenHeigt = 0.0f;
    Rect windowPlacement;
    bool _ShowPlacementWindow = true;
    Rect windowTime;
    bool _ShowTimeWindow = true;
    Rect windowCountdownCharacter;
    bool _ShowCharacterCountdown = false;
    Rect windowCountdownImage;
    bool _ShowImageCountdown = false;
    int32_t ImageCountdownDelay = 1;  // timer steps the lights stay up after the countdown
    bool StartHideTimerForImageCoutdown = false;
    Rect windowResults;  // design pixels; on screen × LayoutScaleNow()
    bool _ShowResults = false;
    // Design pixels to screen pixels in the last layout (below 960 × 640 the HUD shrinks).
    float LayoutScaleNow() const { return scale_; }
    Rect windowCheckPointTimer;
    bool _ShowCheckPointTimer = false;
    Rect windowWrong;
    bool _ShowWrongWay = false;
    Rect windowGo;
    bool _ShowGoWindow = false;
    int32_t GoHideWindowDelay = 1;  // timer steps the "GO!" window stays up
    Ref<Race_Manager> _RaceManager;
    // The race manager's own racer list, in race order; null without a race manager.
    std::vector<std::shared_ptr<Racer_Detail>>* RacerList = nullptr;
    float currentCount = 0.0f;
    std::shared_ptr<GuiSkin> UISkin;        // made current at the start of each GUI pass; may be absent
    float countdown_internal_timer = 1.0f;  // seconds; shared by the two hide timers
    bool isGoShowing = false;               // the "GO!" window's hide timer runs

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnGui() override;

    // IVtrUI. Setting the countdown shown with the start lights only starts their hide timer;
    // reading it tells whether the text countdown is up.
    bool ShowCountdownWindow() const override { return _ShowCharacterCountdown; }
    void SetShowCountdownWindow(bool show) override;
    bool ShowWrongWayWindow() const override { return _ShowWrongWay; }
    void SetShowWrongWayWindow(bool show) override { _ShowWrongWay = show; }
    float CurrentCount() const override { return currentCount; }
    void SetCurrentCount(float count) override { currentCount = count; }
    // Both switch to the results window: lap and time, placement and checkpoint timer go.
    void ShowResultsWindow() override;
    void RaceFinished(const std::string& RaceType) override;
    void PlayerCheckPointPassed(CheckPointItem& PassedCheckpoint) override;

    bool ShowPlacementWIndow() const { return _ShowPlacementWindow; }
    void SetShowPlacementWIndow(bool show) { _ShowPlacementWindow = show; }
    bool ShowTimeWindow() const { return _ShowTimeWindow; }
    void SetShowTimeWindow(bool show) { _ShowTimeWindow = show; }
    bool ShowCheckPointWindow() const { return _ShowCheckPointTimer; }
    void SetShowCheckPointWindow(bool show) { _ShowCheckPointTimer = show; }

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
    // The window's frame and content in the style of that name from the current skin; returns
    // the rectangle the window call gave back.
    Rect DrawWindow(int id, const Rect& rect, const std::function<void(int)>& content, const char* styleName,
                    const char* title) const;

private:
    void LayoutWindows();
    void DrawTextCountdown();
    void DrawStartLights();
    void DrawGo();
    void DrawLapAndTime();
    void DrawResults();
    void DrawCheckPointTimer();
    void DrawWrongWay();
    // How far the rows of a list starting at FIRSTROW, ROWSTEP apart, move up in a window of
    // WINDOWHEIGHT so that the player's row shows; 0 when they all fit.
    float RowScroll(float firstRow, float rowStep, float windowHeight) const;
    // "{0:0}m" of a remaining distance, never negative.
    void DistanceText(float distance, std::string& out) const;

    WindowIds ids_;
    NitroGauge nitroGauge_;           // the player's boost, under the race windows
    LapTelemetryPlot lapPlot_;        // under the results rows
    float resultsPlotHeight_ = 0.0f;  // design pixels the lap plot takes; 0 with nothing to plot
    float scale_ = 1.0f;              // design pixels to screen pixels, from the last layout
    float distanceColumnWidth_;
    // Content functions made once, so that a frame builds none.
    std::function<void(int)> placementContent_;
    std::function<void(int)> timeContent_;
    std::function<void(int)> textCountdownContent_;
    std::function<void(int)> startLightsContent_;
    std::function<void(int)> goContent_;
    std::function<void(int)> resultsContent_;
    std::function<void(int)> checkPointContent_;
    std::function<void(int)> wrongWayContent_;
    std::string text_;  // scratch text reused from row to row
};

}  // namespace vtr
