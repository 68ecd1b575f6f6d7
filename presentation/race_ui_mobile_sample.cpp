#include "presentation/race_ui_mobile_sample.h"

#include <algorithm>
#include <cmath>

#include "frontend/master_center_ios.h"
#include "frontend/scene_reload.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_skin.h"
#include "platform/io/player_settings.h"
#include "platform/render/texture.h"
#include "platform/services/services.h"
#include "presentation/hud_standard.h"
#include "presentation/hud_time.h"
#include "presentation/lap_telemetry_plot.h"
#include "presentation/race_minimap.h"
#include "presentation/race_progress.h"
#include "race/race_manager.h"
#include "race/race_results.h"
#include "race/racer_detail.h"
#include "touch/phone_layout_scale.h"

namespace vtr {

VTR_COMPONENT(RaceUIMobileSample);

namespace {

// GUI window ids; the minimap has its own (race_minimap.cpp).
enum WindowId {
    kRight = 0,
    kLeft = 1,
    kCountdown = 2,
    kGo = 3,
    kResults = 4,
    kCheckPoint = 5,
    kWrongWay = 6
};

constexpr float kGridFirstRow = 100.0f;
constexpr float kGridRowStep = 40.0f;
constexpr float kGridPlotHeight = 100.0f;  // the least height of the lap plot under the grid

// Where the phone layout puts the race overlays, clear of the touch controls and of the countdown's
// race-type line at H/2 + 44 (design pixels of 960 × 640, times s, unless said otherwise): the nitro
// gauge under the left panel's boxes (the last box of a speed trap is one row lower), above the
// shift buttons; the minimap's right edge at 83 % of the width, left of the nitro and throttle
// buttons, under the right panel; the progress bar upright along the right edge, right of those
// buttons, centred in height.
constexpr float kTopRowBottom = 0.14f;  // of the height: where the top row of touch buttons ends
constexpr float kTimerBoxTop = 30.0f;   // the checkpoint timer's box inside its window
constexpr float kTimerGap = 6.0f;
constexpr float kNitroLeft = 55.0f;
constexpr float kNitroTop = 185.0f;
constexpr float kRowStep = 50.0f;
constexpr float kMapRightEdge = 0.83f;  // of the screen's width
constexpr float kMapTop = 188.0f;
constexpr float kProgressRightGap = 4.0f;
constexpr float kProgressExtra = 40.0f;  // screen pixels beyond the bar, for its end icons

void DrawIfSet(const Rect& rect, const std::shared_ptr<Texture>& image, ScaleMode mode) {
    if (image) Gui::DrawTexture(rect, image, mode);
}

void Activate(const Ref<Object>& object, bool active) {
    if (Object* target = object.Get()) target->SetActive(active);
}

// Lays out what follows in design pixels (960 × 640) from CORNER on, scaled by S about it while it
// lives, so that texts grow and shrink with their boxes.
class DesignPixels {
public:
    DesignPixels(float s, Vector2 corner) : saved_(Gui::Matrix()) {
        Gui::ScaleAroundPivot(Vector2(s, s), corner);
    }
    ~DesignPixels() { Gui::SetMatrix(saved_); }
    DesignPixels(const DesignPixels&) = delete;
    DesignPixels& operator=(const DesignPixels&) = delete;

private:
    GuiMatrix saved_;
};

// A "BigButton" of 200 × 50 design pixels at CORNER, scaled by S.
bool BigButton(float s, Vector2 corner, std::string_view text) {
    const DesignPixels design(s, corner);
    return Gui::Button(Rect(corner.x, corner.y, 200.0f, 50.0f), text, Gui::Skin().Style("BigButton"));
}

// An icon button of 80 × 80 design pixels at CORNER, scaled by S; TEXT stands in for a missing icon.
bool IconButton(float s, Vector2 corner, const std::shared_ptr<Texture>& icon, std::string_view text) {
    const DesignPixels design(s, corner);
    const Rect rect(corner.x, corner.y, 80.0f, 80.0f);
    return icon ? Gui::Button(rect, icon) : Gui::Button(rect, text);
}

std::string Kmh(float speed) {
    return FormatFixed0(speed) + " KMH";
}

}  // namespace

RaceUIMobileSample::RaceUIMobileSample()
    : RaceHud(WindowIds{
          .countdown = kCountdown, .go = kGo, .checkPointTimer = kCheckPoint, .wrongWay = kWrongWay}) {
    rightContent_ = [this](int) { DrawRightPanel(); };
    leftContent_ = [this](int) { DrawLeftPanel(); };
    podiumContent_ = [this](int) { DrawPodium(); };
    gridContent_ = [this](int) { DrawResultsGrid(); };
    speedGridContent_ = [this](int) { DrawSpeedResultsGrid(); };
}

void RaceUIMobileSample::Fields(FieldVisitor& f) {
    StartLightFields(f);
    f("UI_Rival", UI_Rival);
    f("UI_Lap", UI_Lap);
    f("UI_Speed", UI_Speed);
    f("UI_Time", UI_Time);
    f("_1stPlaceImage", _1stPlaceImage);
    f("_2ndPlaceImage", _2ndPlaceImage);
    f("_3rdPlaceImage", _3rdPlaceImage);
    f("_1pxSeperator", _1pxSeperator);
    f("uiControls", uiControls);
    f("gameCrashedUI", gameCrashedUI);
    f("CountdownWindowStyle", CountdownWindowStyle);
    f("_showRightWindow", _showRightWindow);
    f("_showLeftWindow", _showLeftWindow);
    f("ImageCountdownDelay", ImageCountdownDelay);
    f("GoHideWindowDelay", GoHideWindowDelay);
    f("UISkin", UISkin);
    f("likeIcon", likeIcon);
    f("shareSocialIcon", shareSocialIcon);
    f("LeaderBoardIon", LeaderBoardIon);
}

void RaceUIMobileSample::OnStart() {
    if (MasterCenter_IOS* gateway = MasterCenter_IOS::Instance()) gateway->HideBanner();
    Activate(gameCrashedUI, false);
    Race_Manager* manager = TakeRaceManager();
    scale = PhoneLayoutScale(iScreenWidth, iScreenHeigt) * PlayerSettings::Current().hudScale;
    if (manager != nullptr) {
        // A time attack is raced against its checkpoint timer, whichever race type the scene holds.
        if (manager->RaceType == RaceTypeEnum::TimeAttack) _ShowCheckPointTimer = true;
    }
    PlayerChecked = false;
    if (!Application::IsPhone()) {
        SetEnabled(false);
        return;
    }
    // The phone's HUD: the race manager tells this one, and the standard HUD stays dark.
    if (manager != nullptr) {
        manager->GameUIComponent = static_cast<IVtrUI*>(this);
        TakeOverCountdown(*manager);
    }
    for (StandardRaceHud* hud : GetObject().GetComponents<StandardRaceHud>()) hud->SetEnabled(false);
}

void RaceUIMobileSample::TakeOverCountdown(const Race_Manager& manager) {
    // The race manager armed its countdown on the HUD it found first, before this one took over:
    // without taking it over the phone would never show it.
    if (!manager.isCounting) return;
    SetShowCountdownWindow(true);
    SetCurrentCount(static_cast<float>(manager.CurrentCount));
}

void RaceUIMobileSample::OnFrame() {
    if (!PlayerChecked && RacerList != nullptr) {
        for (const std::shared_ptr<Racer_Detail>& racer : *RacerList) {
            if (racer && racer->IsPlayer) {
                PlayerDetails = racer;
                PlayerChecked = true;
            }
        }
    }
    RaceHud::OnFrame();
}

void RaceUIMobileSample::LayoutWindows() {
    const float W = iScreenWidth;
    const float H = iScreenHeigt;
    const float s = scale;
    windowRight = Rect(W - 350.0f * s, 50.0f * s, 300.0f * s, 215.0f * s);
    windowLeft = Rect(0.0f, 50.0f * s, 300.0f * s, 215.0f * s);
    LayoutCountdownWindows(W, H);
    windowResultsPlacement = windowResultsGrid = windowSpeedResultsGrid = Rect(1.0f, 50.0f, W, H - H / 6.0f);
    // The timer's box goes under the top row of touch buttons when the row reaches below y 80.
    const float timerTop = std::max(50.0f, kTopRowBottom * H + kTimerGap * s - kTimerBoxTop);
    windowCheckPointTimer = Rect(W / 2.0f - 150.0f, timerTop, 300.0f, 215.0f);
    PlaceOverlays(W, H, s);
}

void RaceUIMobileSample::PlaceOverlays(float W, float H, float s) {
    if (Race_MiniMap* map = GetComponent<Race_MiniMap>()) {
        map->MapPosition = Vector2(kMapRightEdge * W - map->MapSize, kMapTop * s);
    }
    if (Race_Progress* progress = GetComponent<Race_Progress>()) {
        if (progress->ControlRotation == eProgressRotation::Horizontal) {
            // The scene's bar lies along the top: stood up, its thickness becomes the width.
            progress->ControlWidth = progress->ControlHeight;
            progress->ControlRotation = eProgressRotation::Vertical;
        }
        progress->ControlPlacement = eProgressPlacement::RightBottom;
        progress->ControlHeight = progress->ProgressBarSize + kProgressExtra;
        progress->ControlRightOffset = kProgressRightGap * s;
        progress->ControlBottomOffset = (H - progress->ControlHeight) / 2.0f;
    }
}

bool RaceUIMobileSample::SpeedTrapRace() const {
    return _RaceManager && _RaceManager->RaceType == RaceTypeEnum::Speedtrap;
}

void RaceUIMobileSample::ShowResultsWindow() {
    if (blnUITakeOver) return;
    _showLeftWindow = false;
    _showRightWindow = false;
    _ShowCheckPointTimer = false;
    _ShowResultPlacement = true;
    if (SpeedTrapRace()) {
        _showSpeedResultsGrid = false;
    } else {
        _showResultsGrid = false;
    }
}

void RaceUIMobileSample::RaceFinished(const std::string&) {
    // Without a gateway (a race scene started on its own) the results still come up.
    if (MasterCenter_IOS* gateway = MasterCenter_IOS::Instance()) {
        gateway->ShowBanner();
        gateway->ShowAds();
    }
    ShowResultsWindow();
}

void RaceUIMobileSample::PlayerCrashed() {
    if (MasterCenter_IOS* gateway = MasterCenter_IOS::Instance()) {
        gateway->ShowBanner();
        gateway->ShowAds();
    }
    Activate(uiControls, false);
    Activate(gameCrashedUI, true);
    // The crash menu replaces whichever HUD was drawing.
    for (StandardRaceHud* hud : GetObject().GetComponents<StandardRaceHud>()) hud->SetEnabled(false);
    SetEnabled(false);
}

void RaceUIMobileSample::ShowGridForRaceType() {
    if (SpeedTrapRace()) {
        _showSpeedResultsGrid = true;
    } else {
        _showResultsGrid = true;
    }
}

void RaceUIMobileSample::DrawRaceWindows() {
    if (_showRightWindow)
        windowRight = DrawWindow(kRight, windowRight, rightContent_, "PlacementWindowStyle", "");
    if (_showLeftWindow) windowLeft = DrawWindow(kLeft, windowLeft, leftContent_, "LapWindowStyle", "");
}

void RaceUIMobileSample::DrawResultsWindows() {
    // An all-computer race has no podium to show: its grid comes up at once.
    if (_ShowResultPlacement && !PlayerDetails) {
        _ShowResultPlacement = false;
        blnUITakeOver = true;
        ShowGridForRaceType();
    }
    if (_ShowResultPlacement) {
        windowResultsPlacement =
            DrawWindow(kResults, windowResultsPlacement, podiumContent_, "ResultsWindowStyle", "");
        Gui::BringWindowToFront(kResults);
    }
    if (_showResultsGrid) {
        windowResultsGrid =
            DrawWindow(kResults, windowResultsGrid, gridContent_, "ResultsWindowStyle", "Race Results");
        Gui::BringWindowToFront(kResults);
    }
    if (_showSpeedResultsGrid) {
        windowSpeedResultsGrid = DrawWindow(kResults, windowSpeedResultsGrid, speedGridContent_,
                                            "ResultsWindowStyle", "Race Results");
        Gui::BringWindowToFront(kResults);
    }
    if (_showResultsGrid || _showSpeedResultsGrid) Activate(uiControls, false);
}

void RaceUIMobileSample::DrawOverlays() {
    if (ResultsShown()) return;
    const DesignPixels design(scale, Vector2(0.0f, 0.0f));
    const float top = kNitroTop + (SpeedTrapRace() ? kRowStep : 0.0f);
    nitroGauge_.Draw(Rect(kNitroLeft, top, NitroGauge::kWidth, NitroGauge::kHeight));
}

void RaceUIMobileSample::DrawLeftPanel() {
    const DesignPixels design(scale, Vector2(0.0f, 0.0f));
    const GuiStyle& big = Style("PL_LapLabelBig_White");
    Gui::Box(Rect(65, 35, 200, 40), "", Style("TransparentBox"));
    DrawIfSet(Rect(65, 35, 39, 39), UI_Rival, ScaleMode::ScaleToFit);
    text_ = PlayerDetails ? FormatFixed0(PlayerDetails->RacerStanding) : std::string("-");
    text_ += '/';
    text_ += std::to_string(RacerList->size());
    Gui::Label(Rect(104, 43, 120, 30), text_, big);
    Gui::Box(Rect(65, 85, 200, 40), "", Style("TransparentBox"));
    DrawIfSet(Rect(65, 85, 39, 39), UI_Lap, ScaleMode::ScaleToFit);
    text_ = std::to_string(_RaceManager->RaceActiveLap) + "/" + std::to_string(_RaceManager->RaceLaps);
    Gui::Label(Rect(104, 92, 120, 30), text_, big);
    if (SpeedTrapRace()) DrawSpeedScore();
}

void RaceUIMobileSample::DrawSpeedScore() {
    // A speed trap ranks by this figure: the position above counts it, so the player sees it too.
    const bool highest = _RaceManager->SpeedTrapMode == eSpeedTrapMode::HighestSpeed;
    Gui::Box(Rect(65, 135, 200, 40), "", Style("TransparentBox"));
    DrawIfSet(Rect(65, 135, 39, 39), UI_Speed, ScaleMode::ScaleToFit);
    text_ = highest ? "Top " : "Total ";
    text_ += PlayerDetails ? Kmh(SpeedTrapScore(*PlayerDetails, !highest)) : std::string("-");
    Gui::Label(Rect(104, 142, 160, 30), text_, Style("PL_LapLabelBig_White"));
}

void RaceUIMobileSample::DrawRightPanel() {
    const DesignPixels design(scale, Vector2(0.0f, 0.0f));
    Gui::Box(Rect(65, 35, 210, 40), "", Style("TransparentBox"));
    DrawIfSet(Rect(65, 35, 39, 39), UI_Speed, ScaleMode::ScaleToFit);
    Gui::Label(Rect(80, 43, 105, 20), FormatFixed0(PlayerSpeed), Style("Speed_Value"));
    Gui::Label(Rect(185, 43, 40, 20), "KMH", Style("Speed_Text"));
    Gui::Box(Rect(65, 85, 210, 40), "", Style("TransparentBox"));
    DrawIfSet(Rect(65, 85, 39, 39), UI_Time, ScaleMode::ScaleToFit);
    Gui::Label(Rect(104, 97, 180, 20), FormatTime(_RaceManager->TimeTotal, false, 2),
               Style("PL_LapLabelBig_White"));
}

void RaceUIMobileSample::DrawCheckPointTimer() {
    Gui::Box(Rect(0, 30, 300, 70), "", Style("TransparentBox"));
    Gui::Label(Rect(0, 30, 300, 30), "Next Checkpoint", Style("CheckpointTimerText"));
    Gui::Label(Rect(0, 65, 300, 30), FormatTime(_RaceManager->TimeNextCheckPoint, true, 2),
               Style("CheckpointTimerValue"));
}

void RaceUIMobileSample::DrawPodium() {
    if (!PlayerDetails) return;
    const Racer_Detail& player = *PlayerDetails;
    const float w = windowResultsPlacement.width;
    const float h = windowResultsPlacement.height;
    const float s = scale;
    const int place = static_cast<int>(player.RacerStanding);
    const std::shared_ptr<Texture>* image = place == 1   ? &_1stPlaceImage
                                            : place == 2 ? &_2ndPlaceImage
                                            : place == 3 ? &_3rdPlaceImage
                                                         : nullptr;
    if (image != nullptr) {
        DrawIfSet(Rect(w / 2 - 168, 50, 336, 142), *image, ScaleMode::ScaleToFit);
        text_ = place == 1 ? "1st" : place == 2 ? "2nd" : "3rd";
        if (!*image) Gui::Label(Rect(w / 2 - 168, 50, 336, 142), text_, Style("PodiumPlace"));
    } else {
        // Fourth or worse: straight on to the grid, in this same pass.
        _ShowResultPlacement = false;
        ShowGridForRaceType();
    }
    DrawIfSet(Rect(200, 275, w - 400, 2), _1pxSeperator, ScaleMode::StretchToFill);
    const GuiStyle& big = Style("PL_LapLabelBig_White");
    if (SpeedTrapRace()) {
        const bool highest = _RaceManager->SpeedTrapMode == eSpeedTrapMode::HighestSpeed;
        Gui::Label(Rect(200, 300, 200, 20), highest ? "Top Speed" : "Total Speed", big);
        Gui::Label(Rect(w - 400, 300, 180, 20),
                   Kmh(highest ? player.RacerHighestSpeed() : player.RacerSumOfSpeeds()), big);
    } else {
        Gui::Label(Rect(200, 300, 180, 20), "Time", big);
        Gui::Label(Rect(w - 400, 300, 180, 20), FormatTime(player.RacerTotalTime, true, 2), big);
    }
    DrawIfSet(Rect(200, 340, w - 400, 2), _1pxSeperator, ScaleMode::StretchToFill);
    if (BigButton(s, Vector2(100 * s, h - 50 * s), "Retry")) Retry();
    if (BigButton(s, Vector2(w - 300 * s, h - 50 * s), "Continue")) {
        blnUITakeOver = true;
        _ShowResultPlacement = false;
        ShowGridForRaceType();
    }
}

void RaceUIMobileSample::DrawGridHeaders(const char* third, const char* fourth) {
    const float w = windowResultsGrid.width;
    const GuiStyle& header = Style("RaceResultsGridHeaders");
    Gui::Label(Rect(30, 60, 100, 20), "POS", header);
    Gui::Label(Rect(130, 60, 250, 20), "Driver", header);
    Gui::Label(Rect(w - 450, 60, 200, 20), third, header);
    Gui::Label(Rect(w - 250, 60, 200, 20), fourth, header);
}

void RaceUIMobileSample::DrawRow(int number, float y, const Racer_Detail& racer, const std::string& third,
                                 const std::string& fourth) {
    const float w = windowResultsGrid.width;
    const GuiStyle& item = Style("RaceResultsGridItems");
    Gui::Label(Rect(50, y, 100, 20), std::to_string(number), item);
    Gui::Label(Rect(130, y, 200, 20), racer.RacerName, item);
    Gui::Label(Rect(w - 450, y, 200, 20), third, item);
    Gui::Label(Rect(w - 250, y, 200, 20), fourth, item);
    DrawIfSet(Rect(30, y + 35, w - 100, 2), _1pxSeperator, ScaleMode::StretchToFill);
}

void RaceUIMobileSample::DrawResultsGrid() {
    DrawGridHeaders("Fastest ", "Total Time");
    float y = kGridFirstRow;
    int number = 1;
    for (const std::shared_ptr<Racer_Detail>& entry : *RacerList) {
        if (!entry) continue;
        const Racer_Detail& racer = *entry;
        if (racer.RacerFinished) {
            text_ = FormatTime(racer.RacerTotalTime, true, 2);
        } else if (racer.RacerDestroyed) {
            text_ = "DNF";
        } else {
            text_ = FormatFixed0(std::max(0.0f, racer.RacerDistance)) + "m";
        }
        DrawRow(number++, y, racer, FormatTime(racer.RacerBestTime, true, 2), text_);
        y += kGridRowStep;
    }
    const float w = windowResultsGrid.width;
    const float h = windowResultsGrid.height;
    const float s = scale;
    // The lap plot between the rows and the buttons, where a field this size leaves it room.
    const float plotHeight = std::min(h - 90 * s - y, 2 * kGridPlotHeight);
    if (plotHeight >= kGridPlotHeight && LapTelemetryPlot::CanPlot(*RacerList)) {
        lapPlot_.Draw(Rect(30, y, w - 100, plotHeight), *RacerList);
    }
    if (BigButton(s, Vector2(30 * s, h - 50 * s), "Retry")) Retry();
    if (BigButton(s, Vector2(w - 230 * s, h - 50 * s), "Continue")) Continue();
    const float iconY = h - 82 * s;
    if (IconButton(s, Vector2(w / 2 - 82 * s, iconY), likeIcon, "Like")) {
        OpenServiceLink(Services::Config().socialPageLink);
    }
    IconButton(s, Vector2(w / 2 + 2 * s, iconY), shareSocialIcon, "Share");  // sharing does nothing
    const float boardX = 5.0f * static_cast<float>(static_cast<int>((w - 860 * s) / 6.0f)) + 550 * s;
    const bool board = IconButton(s, Vector2(boardX, iconY), LeaderBoardIon, "Leaderboard");
    if (board) {
        if (MasterCenter_IOS* gateway = MasterCenter_IOS::Instance()) gateway->Leaderboard_ShowLeaderboard();
    }
}

void RaceUIMobileSample::SpeedGridOrder(const std::vector<std::shared_ptr<Racer_Detail>>& list,
                                        bool byHighest, std::vector<Racer_Detail*>& rows) {
    rows.clear();
    for (const std::shared_ptr<Racer_Detail>& racer : list) {
        if (racer) rows.push_back(racer.get());
    }
    std::stable_sort(rows.begin(), rows.end(), [byHighest](const Racer_Detail* a, const Racer_Detail* b) {
        return SpeedTrapAhead(*a, *b, !byHighest);
    });
}

void RaceUIMobileSample::DrawSpeedResultsGrid() {
    DrawGridHeaders("Top Speed", "Total Speed");
    SpeedGridOrder(*RacerList, _RaceManager->SpeedTrapMode == eSpeedTrapMode::HighestSpeed, speedRows_);
    float y = kGridFirstRow;
    int number = 1;
    for (const Racer_Detail* racer : speedRows_) {
        text_ = !racer->RacerFinished && racer->RacerDestroyed ? std::string("DNF")
                                                               : Kmh(racer->RacerSumOfSpeeds());
        DrawRow(number++, y, *racer, Kmh(racer->RacerHighestSpeed()), text_);
        y += kGridRowStep;
    }
    const float w = windowSpeedResultsGrid.width;
    const float h = windowSpeedResultsGrid.height;
    if (Gui::Button(Rect(100, h - 50, 200, 50), "Retry", Style("BigButton"))) Retry();
    if (Gui::Button(Rect(w - 300, h - 50, 200, 50), "Continue", Style("BigButton"))) Continue();
}

void RaceUIMobileSample::Retry() {
    ReloadCurrentScene();
}

void RaceUIMobileSample::Continue() {
    SceneManager::LoadScene(0);
}

std::string RaceUIMobileSample::FormatTime(float TimeValue, bool ShowFraction, int FractionDecimals) {
    HudTimeParts parts;
    if (!SplitHudTime(TimeValue, parts)) return ShowFraction ? "00:00:00" : "00:00";
    std::string text = FormatFixed00(parts.minutes);
    if (!ShowFraction) return text + "." + FormatFixed00(parts.seconds);
    text += ':';
    text += FormatFixed00(parts.seconds);
    text += '.';
    // The hundredths never round up into the next second: 12.996 s reads 00:12.99.
    const int32_t hundredths = parts.hundredths;
    text += FractionDecimals == 2 ? FormatFixed00(hundredths) : FormatFixed0(hundredths);
    return text;
}

}  // namespace vtr
