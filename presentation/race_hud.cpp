/*
 * Runs the windows that the race HUDs share, from flags raised and dropped by outside calls and by
 * two hide timers. OnFrame reads the screen size, has the member lay out its windows and ticks the
 * start lights' timer; OnGui ticks the "GO!" timer and opens a window for a raised flag, drawing
 * its content through a function stored at construction. The two timers share
 * countdown_internal_timer, so one running affects the other. TakeRaceManager must have found a
 * manager before OnGui draws, and DrawTextCountdown relies on that check.
 */
#include "presentation/race_hud.h"

#include "platform/base/text.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_skin.h"
#include "platform/render/texture.h"
#include "race/race_manager.h"

namespace vtr {

namespace {

// Where the countdown, "GO!" and "MISSING TEXTURE!" texts sit in their windows.
constexpr Rect kCountdownLabel{280.0f, 70.0f, 35.0f, 20.0f};

}  // namespace

// The stored functions capture this, so a copied HUD would still draw through the original object.
RaceHud::RaceHud(WindowIds ids) : ids_(ids) {
    textCountdownContent_ = [this](int) { DrawTextCountdown(); };
    startLightsContent_ = [this](int) { DrawStartLights(); };
    goContent_ = [](int) { Gui::Label(kCountdownLabel, "GO!", Style("CountDownText")); };
    checkPointContent_ = [this](int) { DrawCheckPointTimer(); };
    wrongWayContent_ = [this](int) { DrawWrongWay(); };
}

void RaceHud::StartLightFields(FieldVisitor& f) {
    f("StartRedTexture", StartRedTexture);
    f("StartGreenTexture", StartGreenTexture);
    f("StartYellowTexture", StartYellowTexture);
    f("StartBlankTexture", StartBlankTexture);
    f("WrongWayTexture", WrongWayTexture);
}

Race_Manager* RaceHud::TakeRaceManager() {
    iScreenWidth = static_cast<float>(Screen::Width());
    iScreenHeigt = static_cast<float>(Screen::Height());
    Race_Manager* manager = GetComponent<Race_Manager>();
    if (manager != nullptr) {
        _RaceManager = manager;
        // Points into the manager's own vector, so later changes to the list show up here, but the
        // pointer is good only while the manager lives. Without a manager, both members keep their
        // earlier values.
        RacerList = &manager->ListRacers;
    }
    return manager;
}

void RaceHud::OnFrame() {
    iScreenWidth = static_cast<float>(Screen::Width());
    iScreenHeigt = static_cast<float>(Screen::Height());
    LayoutWindows();
    if (StartHideTimerForImageCoutdown) {
        RunHideTimer(ImageCountdownDelay, _ShowImageCountdown, StartHideTimerForImageCoutdown);
    }
}

void RaceHud::RunHideTimer(int32_t& delay, bool& shown, bool& running) {
    // Until the step reports the end, the flag is raised again on each tick. This is what opens
    // the "GO!" window, since DrawTextCountdown sets only isGoShowing.
    if (StepHideTimer(delay, countdown_internal_timer, Time::FrameTime())) {
        shown = false;
        running = false;
    } else {
        shown = true;
    }
}

void RaceHud::LayoutCountdownWindows(float W, float H) {
    // On a 1280 × 720 layout the text and "GO!" windows start at (340, 260) and the lights at
    // (490, 260), level with their top edge. The wrong-way sign stays 100 below the top whatever H
    // is.
    windowCountdownCharacter = Rect(W / 2.0f - 300.0f, H / 2.0f - 100.0f, 600.0f, 200.0f);
    windowCountdownImage = Rect(W / 2.0f - 150.0f, H / 2.0f - 100.0f, 300.0f, 150.0f);
    windowGo = Rect(W / 2.0f - 300.0f, H / 2.0f - 100.0f, 600.0f, 200.0f);
    windowWrong = Rect(W / 2.0f - 50.0f, 100.0f, 100.0f, 100.0f);
}

void RaceHud::OnGui() {
    // Without a race manager there is nothing to show (the member said why at its start).
    if (!_RaceManager || RacerList == nullptr) return;

    // The "GO!" window's hide timer ticks once per GUI pass.
    if (isGoShowing) RunHideTimer(GoHideWindowDelay, _ShowGoWindow, isGoShowing);
    // Has to precede the drawing below, because Style looks names up in whichever skin is current.
    if (UISkin) Gui::SetSkin(UISkin);

    DrawRaceWindows();
    if (_ShowCharacterCountdown) {
        windowCountdownCharacter = DrawWindow(ids_.countdown, windowCountdownCharacter, textCountdownContent_,
                                              "CountDownWindowStyle", "");
    }
    if (_ShowImageCountdown) {
        windowCountdownImage =
            DrawWindow(ids_.countdown, windowCountdownImage, startLightsContent_, "TransparentWindow", "");
    }
    if (_ShowGoWindow) windowGo = DrawWindow(ids_.go, windowGo, goContent_, "CountDownWindowStyle", "");
    DrawResultsWindows();
    if (_ShowCheckPointTimer) {
        windowCheckPointTimer =
            DrawWindow(ids_.checkPointTimer, windowCheckPointTimer, checkPointContent_, "LapWindowStyle", "");
    }
    if (_ShowWrongWay)
        windowWrong = DrawWindow(ids_.wrongWay, windowWrong, wrongWayContent_, "TransparentWindow", "");
    DrawOverlays();
}

Rect RaceHud::DrawWindow(int id, const Rect& rect, const std::function<void(int)>& content,
                         const char* styleName, const char* title) const {
    return Gui::Window(id, rect, content, title, Style(styleName));
}

const GuiStyle& RaceHud::Style(const char* name) {
    return Gui::Skin().Style(name);
}

void RaceHud::SetShowCountdownWindow(bool show) {
    if (CountdownWindowStyle == enumCoundownStyle::Character) {
        _ShowCharacterCountdown = show;
    } else if (CountdownWindowStyle == enumCoundownStyle::Images) {
        // The lights stay up a little after the start, showing green.
        if (show) {
            _ShowImageCountdown = true;
        } else {
            // The flag stays up here and RunHideTimer drops it later. As that timer also raises
            // the flag, hiding lights that were not up can still show them for the delay.
            StartHideTimerForImageCoutdown = true;
        }
    }
}

void RaceHud::PlayerCheckPointPassed(CheckPointItem& PassedCheckpoint) {
    (void)PassedCheckpoint;  // the checkpoint timer reads the race manager every frame
}

void RaceHud::DistanceText(float distance, std::string& out) {
    out.clear();
    // Zero, negative and NaN distances fail the test and give "0m".
    out += FormatFixed0(distance > 0.0f ? distance : 0.0f);
    out += 'm';
}

void RaceHud::DrawTextCountdown() {
    // Counting from 3 shows "Ready!", "2", "1", "0". If TimerCountdownFrom is 0, the zero count
    // reads "Ready!" and the handover to "GO!" below is not reached.
    if (currentCount == static_cast<float>(_RaceManager->TimerCountdownFrom)) {
        text_ = "Ready!";
    } else {
        text_ = FloatText(currentCount);
    }
    // The "0" is still drawn in this pass; "GO!" takes over from the next.
    if (text_ == "0") {
        _ShowCharacterCountdown = false;
        isGoShowing = true;
    }
    Gui::Label(kCountdownLabel, text_, Style("CountDownText"));
}

void RaceHud::DrawStartLights() {
    if (!StartRedTexture || !StartGreenTexture || !StartYellowTexture || !StartBlankTexture) {
        Gui::Label(kCountdownLabel, "MISSING TEXTURE!", Style("CountDownText"));
        return;
    }
    // Red is lit throughout, yellow from a count of 1 down, green only at exactly 0: a count of 2
    // gives red, blank, blank and 0 gives all three colours. The blank texture is therefore as
    // necessary as the coloured ones.
    Gui::DrawTexture(Rect(0.0f, 0.0f, 100.0f, 100.0f), StartRedTexture);
    Gui::DrawTexture(Rect(100.0f, 0.0f, 100.0f, 100.0f),
                     currentCount <= 1.0f ? StartYellowTexture : StartBlankTexture);
    Gui::DrawTexture(Rect(200.0f, 0.0f, 100.0f, 100.0f),
                     currentCount == 0.0f ? StartGreenTexture : StartBlankTexture);
}

void RaceHud::DrawWrongWay() {
    if (WrongWayTexture) {
        Gui::DrawTexture(Rect(windowWrong.width / 2.0f - 37.5f, 0.0f, 75.0f, 75.0f), WrongWayTexture);
    } else {
        Gui::Label(Rect(0.0f, 0.0f, 75.0f, 75.0f), "Wrong Way!", Style("PL_Label_White"));
    }
}

}  // namespace vtr
