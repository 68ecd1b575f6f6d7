/*
 * Covers the screen with a black texture whose opacity falls with the game time since StartTime.
 * Creation and scene loads set that time, OnGui draws from it, and OnFrame ends the fade by
 * dropping the texture and setting IsFadeDone, after which OnGui draws nothing.
 */
#include "frontend/screen_fade.h"

#include <algorithm>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/gui/gui.h"
#include "platform/render/texture.h"

namespace vtr {

VTR_COMPONENT(ScreenFade);

namespace {
// In front of every other GUI (a lower depth draws on top).
constexpr int kFadeDepth = -1;
}  // namespace

float FadeAlpha(float seconds) {
    return 1.0f - std::clamp(seconds, 0.0f, 1.0f);
}

void ScreenFade::Fields(FieldVisitor& f) {
    f("theTexture", theTexture);
    f("FadeTime", FadeTime);
    f("StartTime", StartTime);
    f("IsFadeDone", IsFadeDone);
}

void ScreenFade::OnCreate() {
    if (!theTexture) theTexture = Texture::Create("screen_fade", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    StartTime = Time::GameTime();
}

void ScreenFade::OnSceneLoaded(int) {
    StartTime = Time::GameTime();
}

void ScreenFade::OnFrame() {
    // A FadeTime below one second cuts the fade short: at 0.5 the black vanishes while its alpha
    // is still about 0.5.
    if (!IsFadeDone && Time::GameTime() - StartTime >= FadeTime) {
        theTexture.reset();
        IsFadeDone = true;
    }
}

void ScreenFade::OnGui() {
    if (IsFadeDone || !theTexture) return;
    Gui::SetDepth(kFadeDepth);
    // The black tint, not the texture, gives the colour, so a white pixel is enough.
    Gui::SetColor(Color{0.0f, 0.0f, 0.0f, FadeAlpha(Time::GameTime() - StartTime)});
    Gui::DrawTexture(Rect{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                     theTexture);
}

}  // namespace vtr
