#pragma once
// What the race HUDs share: the countdown as text or as start lights, the "GO!" window with its
// hide timer, the checkpoint timer's window, the wrong-way sign, the race manager they show and
// the order of a GUI pass. The standard HUD (hud_standard.h) and the phone HUD
// (race_ui_mobile_sample.h) add their own windows: the race panels drawn before the countdowns,
// the results drawn after them, the checkpoint timer's content and the overlays drawn last.
//
// The countdown windows, "GO!" and the wrong-way sign are centred on the screen as the member lays
// it out (LayoutCountdownWindows). Every style is looked up by name in the current skin, UISkin
// when set.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/rect.h"
#include "presentation/hud_countdown.h"
#include "race/ivtr_ui.h"

namespace vtr {

class FieldVisitor;
class GuiSkin;
struct GuiStyle;
class Race_Manager;
class Racer_Detail;
class Texture;

class RaceHud : public Component, public IVtrUI {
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
    Rect windowCountdownCharacter;
    bool _ShowCharacterCountdown = false;
    Rect windowCountdownImage;
    bool _ShowImageCountdown = false;
    int32_t ImageCountdownDelay = 1;  // timer steps the lights stay up after the countdown
    bool StartHideTimerForImageCoutdown = false;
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

    // Refreshes the screen size, lays the windows out and runs the start lights' hide timer.
    void OnFrame() override;
    // Nothing without a race manager. Ticks the "GO!" timer, makes UISkin current, then draws the
    // member's race panels, the countdowns and "GO!", the member's results, the checkpoint timer,
    // the wrong-way sign and the member's overlays.
    void OnGui() override;

    // IVtrUI. Setting the countdown shown with the start lights only starts their hide timer;
    // reading it tells whether the text countdown is up.
    bool ShowCountdownWindow() const override { return _ShowCharacterCountdown; }
    void SetShowCountdownWindow(bool show) override;
    bool ShowWrongWayWindow() const override { return _ShowWrongWay; }
    void SetShowWrongWayWindow(bool show) override { _ShowWrongWay = show; }
    float CurrentCount() const override { return currentCount; }
    void SetCurrentCount(float count) override { currentCount = count; }
    // The checkpoint timer reads the race manager every frame.
    void PlayerCheckPointPassed(CheckPointItem& PassedCheckpoint) override;

    bool ShowCheckPointWindow() const { return _ShowCheckPointTimer; }
    void SetShowCheckPointWindow(bool show) { _ShowCheckPointTimer = show; }

protected:
    // GUI window ids of the shared windows.
    struct WindowIds {
        int countdown;  // both countdown windows
        int go;
        int checkPointTimer;
        int wrongWay;
    };
    explicit RaceHud(WindowIds ids);

    // The fields of the four start lights and the wrong-way sign, in that order.
    void StartLightFields(FieldVisitor& f);
    // Reads the screen size and takes the race manager of this object and its racer list; the
    // manager, or nullptr when there is none.
    Race_Manager* TakeRaceManager();

    // Every window rectangle, for the screen size just read.
    virtual void LayoutWindows() = 0;
    // The countdown windows, "GO!" and the wrong-way sign on a W × H layout.
    void LayoutCountdownWindows(float W, float H);
    // The member's windows drawn first in a pass (the first thing drawn: a member scaling its
    // whole pass sets the GUI matrix here), and those drawn after "GO!".
    virtual void DrawRaceWindows() = 0;
    virtual void DrawResultsWindows() = 0;
    // The checkpoint timer window's content.
    virtual void DrawCheckPointTimer() = 0;
    // Drawn last in a pass (the nitro gauge).
    virtual void DrawOverlays() = 0;

    // The window's frame and content in the style of that name from the current skin; returns
    // the rectangle the window call gave back.
    Rect DrawWindow(int id, const Rect& rect, const std::function<void(int)>& content, const char* styleName,
                    const char* title) const;
    static const GuiStyle& Style(const char* name);
    // "{0:0}m" of a remaining distance, never negative.
    static void DistanceText(float distance, std::string& out);

    std::string text_;  // scratch text reused from label to label

private:
    // One tick of the shared hide timer for the window SHOWN: kept up while DELAY lasts, then
    // hidden, and RUNNING cleared.
    void RunHideTimer(int32_t& delay, bool& shown, bool& running);
    void DrawTextCountdown();
    void DrawStartLights();
    void DrawWrongWay();

    WindowIds ids_;
    // Content functions made once, so that a frame builds none.
    std::function<void(int)> textCountdownContent_;
    std::function<void(int)> startLightsContent_;
    std::function<void(int)> goContent_;
    std::function<void(int)> checkPointContent_;
    std::function<void(int)> wrongWayContent_;
};

}  // namespace vtr
