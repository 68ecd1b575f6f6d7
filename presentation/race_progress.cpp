/*
 * Draws a bar showing how far the racers have come over the whole race, lying flat or standing
 * upright. OnStart takes the race manager; OnGui returns without one, and the drawing methods,
 * Covered and LapSeparatorCount use it untested, so they must run only after that check. Both
 * layouts draw inside a GUI group, in coordinates local to it, and take racer positions from
 * Covered in bar pixels. DrawVertical may shorten ProgressBarSize, which has to happen before
 * anything reads it in that pass.
 */
#include "presentation/race_progress.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_skin.h"
#include "platform/math/rect.h"
#include "platform/render/texture.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"

namespace vtr {

VTR_COMPONENT(Race_Progress);

namespace {

// A missing texture measures zero, so callers can ask for a size without testing first.
float TextureWidth(const std::shared_ptr<Texture>& t) {
    return t ? static_cast<float>(t->Width()) : 0.0f;
}
float TextureHeight(const std::shared_ptr<Texture>& t) {
    return t ? static_cast<float>(t->Height()) : 0.0f;
}

// An icon at its own size with its left edge at X less half its width in whole pixels.
void DrawIconCentred(const std::shared_ptr<Texture>& icon, float x, float y) {
    if (!icon) return;
    Gui::DrawTexture(
        Rect(x - static_cast<float>(icon->Width() / 2), y, TextureWidth(icon), TextureHeight(icon)), icon);
}

void DrawAtOwnSize(const std::shared_ptr<Texture>& icon, float x, float y) {
    if (!icon) return;
    Gui::DrawTexture(Rect(x, y, TextureWidth(icon), TextureHeight(icon)), icon);
}

}  // namespace

void Race_Progress::Fields(FieldVisitor& f) {
    f("ControlRotation", ControlRotation);
    f("ControlPlacement", ControlPlacement);
    f("ControlWidth", ControlWidth);
    f("ControlHeight", ControlHeight);
    f("ControlTopOffset", ControlTopOffset);
    f("ControlBottomOffset", ControlBottomOffset);
    f("ControlLeftOffset", ControlLeftOffset);
    f("ControlRightOffset", ControlRightOffset);
    f("ProgressBarSize", ProgressBarSize);
    f("ProgressBarBackground", ProgressBarBackground);
    f("ProgressOffset", ProgressOffset);
    f("PlayerCompleteForeground", PlayerCompleteForeground);
    f("PlayerCompleteOffset", PlayerCompleteOffset);
    f("StartPointIcon", StartPointIcon);
    f("StartPointOffset", StartPointOffset);
    f("EndPointIcon", EndPointIcon);
    f("EndPointOffset", EndPointOffset);
    f("LapSeperatorIcon", LapSeperatorIcon);
    f("LapSeperatorOffset", LapSeperatorOffset);
    f("RacerIcon", RacerIcon);
    f("RivalIcon", RivalIcon);
    f("DestroyedIcon", DestroyedIcon);
    f("PlayerIconsOffset", PlayerIconsOffset);
    f("UISkin", UISkin);
}

void Race_Progress::OnStart() {
    RaceManagerComponent = GetComponent<Race_Manager>();
    if (!RaceManagerComponent) {
        Log::Warning("VANTOR WARNING\r\nRace_Progress found no Race_Manager on its object \"" +
                     GetObject().Name() +
                     "\"! Put it on the _RaceManager object. The progress bar will not be drawn.");
    }
}

float Race_Progress::Covered(const Racer_Detail& racer) const {
    const Race_Manager& manager = *RaceManagerComponent;
    const float total = manager.RaceLength * static_cast<float>(manager.RaceLaps);
    // Zero before the start or for a race without length, which holds the racers at the beginning
    // of the bar and avoids a division by zero.
    const float perUnit = manager.IsRaceStarted && total > 0.0f ? ProgressBarSize / total : 0.0f;
    // RacerDistance is what remains of all laps. With 3 laps of 1000, a 300 pixel bar and 2250 to
    // go, this is 0.1 × 750 = 75 pixels. The result is not clamped: a distance above the total
    // comes out negative.
    return perUnit * (total - racer.RacerDistance);
}

int Race_Progress::LapSeparatorCount() const {
    const int laps = RaceManagerComponent->RaceLaps;
    // Three laps need two separators, one lap none. Testing laps first also keeps zero laps from
    // dividing. Laps narrower than a pixel get no separators, so the count stays below the bar's
    // length in pixels.
    return laps > 1 && ProgressBarSize / static_cast<float>(laps) >= 1.0f ? laps - 1 : 0;
}

void Race_Progress::OnGui() {
    if (!RaceManagerComponent) return;
    if (UISkin) Gui::SetSkin(UISkin);
    if (ControlRotation == eProgressRotation::Horizontal) {
        DrawHorizontal();
    } else {
        DrawVertical();
    }
}

void Race_Progress::DrawHorizontal() {
    const Race_Manager& manager = *RaceManagerComponent;
    const float W = static_cast<float>(Screen::Width());
    const float H = static_cast<float>(Screen::Height());
    Rect group(0.0f, 0.0f, ControlWidth, ControlHeight);
    // Placements other than these two leave the group in the screen's top left corner.
    if (ControlPlacement == eProgressPlacement::TopCenter) {
        group.x = (W - ControlWidth) / 2.0f;
        group.y = ControlTopOffset;
    } else if (ControlPlacement == eProgressPlacement::BottomCenter) {
        group.x = (W - ControlWidth) / 2.0f;
        // The offset reaches up to the group's top edge, so it has to include ControlHeight for
        // the group to fit on the screen; DrawVertical subtracts the height separately.
        group.y = H - ControlBottomOffset;
    }
    if (UISkin) {
        Gui::BeginGroup(group, Gui::Skin().Style("ProgressBG"));
    } else {
        Gui::BeginGroup(group);
    }
    if (ProgressBarBackground) {
        Gui::DrawTexture(
            Rect(ProgressOffset.x, ProgressOffset.y, ProgressBarSize, TextureHeight(ProgressBarBackground)),
            ProgressBarBackground);
    }
    DrawAtOwnSize(StartPointIcon, StartPointOffset.x, StartPointOffset.y);
    // ProgressOffset.x moves the bar, the separators and the racers, but not the start and end
    // icons, which have only their own offsets.
    DrawAtOwnSize(EndPointIcon, ProgressBarSize + EndPointOffset.x, EndPointOffset.y);
    const float laps = static_cast<float>(manager.RaceLaps);
    const int separators = LapSeparatorCount();
    for (int i = 1; i <= separators; ++i) {
        // With three laps on a 300 pixel bar the separators come at 100 and 200, before the
        // offsets.
        DrawAtOwnSize(
            LapSeperatorIcon,
            ProgressBarSize / laps * static_cast<float>(i) + ProgressOffset.x + LapSeperatorOffset.x,
            LapSeperatorOffset.y);
    }
    if (manager.RaceLength > 0.0f) {
        for (const std::shared_ptr<Racer_Detail>& entry : manager.ListRacers) {
            if (!entry) continue;
            const Racer_Detail& racer = *entry;
            // A destroyed racer stays where its distance puts it, even when also marked finished.
            // Other finishers go to the end of the bar, whatever their distance says.
            if (!racer.RacerFinished || racer.RacerDestroyed) {
                const float covered = Covered(racer);
                const float x = covered + ProgressOffset.x + PlayerIconsOffset.x;
                if (racer.IsPlayer) {
                    // The filled part is stretched to the covered length and drawn before the
                    // player's icon, which lies on top. Icons of racers earlier in the list can be
                    // painted over by it.
                    if (PlayerCompleteForeground) {
                        Gui::DrawTexture(Rect(PlayerCompleteOffset.x, PlayerCompleteOffset.y, covered,
                                              TextureHeight(PlayerCompleteForeground)),
                                         PlayerCompleteForeground);
                    }
                    DrawIconCentred(RacerIcon, x, PlayerIconsOffset.y);
                } else {
                    DrawIconCentred(racer.RacerDestroyed ? DestroyedIcon : RivalIcon, x, PlayerIconsOffset.y);
                }
            } else {
                const float x = ProgressOffset.x + ProgressBarSize + PlayerIconsOffset.x;
                DrawIconCentred(racer.IsPlayer ? RacerIcon : RivalIcon, x, PlayerIconsOffset.y);
            }
        }
    } else {
        // Without a race length there is no position to work out, so a single player icon marks
        // the start.
        DrawIconCentred(RacerIcon, ProgressOffset.x + PlayerIconsOffset.x, PlayerIconsOffset.y);
    }
    // Matches whichever BeginGroup ran above. A return in between would leave the group open for
    // later drawing.
    Gui::EndGroup();
}

void Race_Progress::DrawUpright(const std::shared_ptr<Texture>& texture, float length) {
    if (!texture) return;
    const GuiMatrix saved = Gui::Matrix();
    // The quarter turn makes the texture's length run up the screen, so ProgressOffset.x moves it
    // up and ProgressOffset.y to the right. With no offset, a bar size of 300, a texture 20 high
    // and a length of 75, it covers x from 20 to 40 and y from 245 to 320.
    Gui::RotateAroundPivot(-90.0f, Vector2(TextureHeight(texture), ProgressBarSize));
    Gui::DrawTexture(
        Rect(ProgressOffset.x, ProgressOffset.y + ProgressBarSize, length, TextureHeight(texture)), texture);
    Gui::SetMatrix(saved);
}

void Race_Progress::DrawVertical() {
    const Race_Manager& manager = *RaceManagerComponent;
    if (ControlHeight < ProgressBarSize) {
        Log::Warning(
            "Orlen KIT WARNING : Control Height value cannot lower then progress size!! Automaticaly "
            "adjusting!");
        // Changes the member itself, so the next pass finds it fitting and does not warn again: a
        // ControlHeight of 200 turns a 300 bar into 180.
        ProgressBarSize = ControlHeight - 20.0f;
    }
    const float W = static_cast<float>(Screen::Width());
    const float H = static_cast<float>(Screen::Height());
    // ControlHeight serves as both sides, while the box and the placement at the right edge use
    // ControlWidth.
    Rect group(0.0f, 0.0f, ControlHeight, ControlHeight);
    if (ControlPlacement == eProgressPlacement::RightBottom) {
        group.x = W - ControlWidth - ControlRightOffset;
        group.y = H - ControlHeight - ControlBottomOffset;
    } else if (ControlPlacement == eProgressPlacement::LeftBottom) {
        group.x = ControlLeftOffset;
        group.y = H - ControlHeight - ControlBottomOffset;
    }
    Gui::BeginGroup(group);
    if (UISkin) Gui::Box(Rect(0.0f, 0.0f, ControlWidth, ControlHeight), "", Gui::Skin().Style("ProgressBG"));
    DrawUpright(ProgressBarBackground, ProgressBarSize);
    // The race runs upwards: the start icon goes to the bar's lower end and the end icon to the
    // top, where y is 0.
    DrawAtOwnSize(StartPointIcon, StartPointOffset.x, StartPointOffset.y + ProgressBarSize);
    DrawAtOwnSize(EndPointIcon, EndPointOffset.x, EndPointOffset.y);
    const float laps = static_cast<float>(manager.RaceLaps);
    // Racer icons hang from their top edge here instead of being centred, so the separators move
    // down by half the player icon's height to meet the icons' middle.
    const float halfIcon = RacerIcon ? static_cast<float>(RacerIcon->Height() / 2) : 0.0f;
    const int separators = LapSeparatorCount();
    for (int i = 1; i <= separators; ++i) {
        DrawAtOwnSize(LapSeperatorIcon, LapSeperatorOffset.x,
                      ProgressBarSize / laps * static_cast<float>(i) + LapSeperatorOffset.y -
                          ProgressOffset.x + halfIcon);
    }
    const float x = PlayerIconsOffset.x;
    if (manager.RaceLength > 0.0f) {
        for (const std::shared_ptr<Racer_Detail>& entry : manager.ListRacers) {
            if (!entry) continue;
            const Racer_Detail& racer = *entry;
            if (!racer.RacerFinished || racer.RacerDestroyed) {
                const float covered = Covered(racer);
                if (racer.IsPlayer) {
                    DrawUpright(PlayerCompleteForeground, covered);
                    // More distance covered means a smaller y: 75 of 300 pixels puts the icon's
                    // top at 225 before the offsets. ProgressOffset.x is subtracted to follow the
                    // turned bar.
                    DrawAtOwnSize(RacerIcon, x,
                                  PlayerIconsOffset.y + ProgressBarSize - covered - ProgressOffset.x);
                } else {
                    DrawAtOwnSize(racer.RacerDestroyed ? DestroyedIcon : RivalIcon, x,
                                  ProgressBarSize - covered + PlayerIconsOffset.y - ProgressOffset.x);
                }
            } else {
                // The same height as a fully covered bar, where ProgressBarSize − covered is 0.
                DrawAtOwnSize(racer.IsPlayer ? RacerIcon : RivalIcon, x,
                              PlayerIconsOffset.y - ProgressOffset.x);
            }
        }
    } else {
        DrawAtOwnSize(RacerIcon, x, PlayerIconsOffset.y - ProgressOffset.x + ProgressBarSize);
    }
    Gui::EndGroup();
}

}  // namespace vtr
