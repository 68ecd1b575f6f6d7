#pragma once
// The game's own race HUD for phones (--mobile): position and lap on the left, speed and race time
// on the right, the countdown, "GO!", the checkpoint timer and the wrong-way sign; at the end a
// podium for places 1 to 3 and then the results grid (a speed grid after a speed-trap race) with
// Retry, Continue, like and leaderboard buttons. Laid out for 960 × 640 and scaled by
// s = √((W/960)·(H/640)). When the player's car crashes for good it hands over to the crash menu.
//
// It sits on "_RaceManager" beside the standard HUD: on a phone it becomes the race manager's HUD
// (taking over a countdown already under way) and switches the standard one off; on a desktop it
// switches itself off (the crash hand-over still works). On a phone it also shows the nitro gauge
// under the left panel, the speed-trap score under the lap in a speed trap, and moves the minimap
// and the progress bar of its object clear of the touch controls. A race without a services gateway (started
// with --scene) shows the same screens.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/rect.h"
#include "presentation/lap_telemetry_plot.h"
#include "presentation/nitro_gauge.h"
#include "presentation/race_hud.h"

namespace vtr {

class Object;
class Race_Manager;
class Racer_Detail;
class Texture;

// The countdown, "GO!", checkpoint timer and wrong-way sign are every race HUD's (race_hud.h).
class RaceUIMobileSample : public RaceHud {
public:
    std::shared_ptr<Texture> UI_Rival, UI_Lap, UI_Speed, UI_Time;
    std::shared_ptr<Texture> _1stPlaceImage, _2ndPlaceImage, _3rdPlaceImage;
    std::shared_ptr<Texture> _1pxSeperator;
    Ref<Object> uiControls;     // the on-screen touch controls
    Ref<Object> gameCrashedUI;  // the crash menu
    Rect windowRight;
    bool _showRightWindow = true;
    Rect windowLeft;
    bool _showLeftWindow = true;
    Rect windowResultsPlacement;
    bool _ShowResultPlacement = false;
    Rect windowResultsGrid;
    bool _showResultsGrid = false;
    Rect windowSpeedResultsGrid;
    bool _showSpeedResultsGrid = false;
    std::shared_ptr<Racer_Detail> PlayerDetails;
    bool PlayerChecked = false;
    float PlayerSpeed = 0.0f;  // km/h, pushed every frame by the player's car
    bool blnUITakeOver = false;
    std::shared_ptr<Texture> likeIcon, shareSocialIcon, LeaderBoardIon;
    float scale = 1.0f;

    RaceUIMobileSample();

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    // Looks for the player's record until found, then as every race HUD.
    void OnFrame() override;

    void ShowResultsWindow() override;
    void RaceFinished(const std::string& RaceType) override;

    bool ShowPlacementWIndow() const { return _showRightWindow; }
    void SetShowPlacementWIndow(bool show) { _showRightWindow = show; }
    bool ShowTimeWindow() const { return _showLeftWindow; }
    void SetShowTimeWindow(bool show) { _showLeftWindow = show; }

    // The player's car crashed once too often: the crash menu replaces the HUD and the controls.
    void PlayerCrashed();

    // This HUD's times: "00:00:00" (with the fraction) or "00:00" for 0 or less; "mm.ss" without
    // the fraction; "mm:ss.hh" with two decimals, else "mm:ss.h". Hundredths of 99 or more read 99.
    static std::string FormatTime(float TimeValue, bool ShowFraction, int FractionDecimals);
    // The racers of LIST in the speed grid's row order, the results' speed-trap order: fastest first,
    // equal scores in LIST's order (a sorted copy: LIST keeps its order); by highest speed with
    // BYHIGHEST, else by the sum of speeds.
    static void SpeedGridOrder(const std::vector<std::shared_ptr<Racer_Detail>>& list, bool byHighest,
                               std::vector<Racer_Detail*>& rows);

private:
    bool SpeedTrapRace() const;
    void ShowGridForRaceType();
    void LayoutWindows() override;
    void PlaceOverlays(float W, float H, float s);
    void TakeOverCountdown(const Race_Manager& manager);
    // The two panels.
    void DrawRaceWindows() override;
    // The podium or a grid, in front of every other window.
    void DrawResultsWindows() override;
    void DrawCheckPointTimer() override;
    // The nitro gauge, until the results.
    void DrawOverlays() override;
    void DrawLeftPanel();
    void DrawSpeedScore();
    bool ResultsShown() const { return _ShowResultPlacement || _showResultsGrid || _showSpeedResultsGrid; }
    void DrawRightPanel();
    void DrawPodium();
    void DrawResultsGrid();
    void DrawSpeedResultsGrid();
    void DrawGridHeaders(const char* third, const char* fourth);
    void DrawRow(int number, float y, const Racer_Detail& racer, const std::string& third,
                 const std::string& fourth);
    void Retry();
    void Continue();

    // Content functions made once, so that a frame builds none.
    std::function<void(int)> rightContent_;
    std::function<void(int)> leftContent_;
    std::function<void(int)> podiumContent_;
    std::function<void(int)> gridContent_;
    std::function<void(int)> speedGridContent_;
    NitroGauge nitroGauge_;                 // the player's boost, under the left panel
    std::vector<Racer_Detail*> speedRows_;  // reused from pass to pass
    LapTelemetryPlot lapPlot_;              // under the results grid
};

}  // namespace vtr
