#pragma once
// A progress bar along the race distance with an icon per racer: the player's with the covered
// part of the bar filled, rivals', knocked-out rivals', the start and end marks and a separator
// at every lap boundary. It sits on the race manager's object and reads its racer list; sizes and
// offsets are screen pixels, textures drawn stretched to their rectangles.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/vector2.h"

namespace vtr {

class GuiSkin;
class Race_Manager;
class Racer_Detail;
class Texture;

enum class eProgressRotation { Vertical = 0, Horizontal = 1 };
enum class eProgressPlacement { TopCenter = 0, BottomCenter = 1, LeftBottom = 2, RightBottom = 3 };

class Race_Progress : public Component {
public:
    eProgressRotation ControlRotation = eProgressRotation::Horizontal;
    eProgressPlacement ControlPlacement = eProgressPlacement::BottomCenter;
    float ControlWidth = 0.0f;
    float ControlHeight = 0.0f;
    float ControlTopOffset = 0.0f;
    float ControlBottomOffset = 0.0f;
    float ControlLeftOffset = 0.0f;
    float ControlRightOffset = 0.0f;
    float ProgressBarSize = 0.0f;  // the bar's length
    std::shared_ptr<Texture> ProgressBarBackground;
    Vector2 ProgressOffset;
    std::shared_ptr<Texture> PlayerCompleteForeground;
    Vector2 PlayerCompleteOffset;
    std::shared_ptr<Texture> StartPointIcon;
    Vector2 StartPointOffset;
    std::shared_ptr<Texture> EndPointIcon;
    Vector2 EndPointOffset;
    std::shared_ptr<Texture> LapSeperatorIcon;
    Vector2 LapSeperatorOffset;
    std::shared_ptr<Texture> RacerIcon;
    std::shared_ptr<Texture> RivalIcon;
    std::shared_ptr<Texture> DestroyedIcon;
    Vector2 PlayerIconsOffset;
    std::shared_ptr<GuiSkin> UISkin;
    Ref<Race_Manager> RaceManagerComponent;  // of the same object, found on start

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnGui() override;

    // The bar length a racer has covered: 0 before the start, else the bar's share of the race
    // distance less what remains (negative while more than the race distance remains).
    float Covered(const Racer_Detail& racer) const;

private:
    // Lap separators to draw: one between laps, none when they would stand closer than a pixel
    // apart (a race of hundreds of laps would only paint the bar over with them).
    int LapSeparatorCount() const;
    void DrawHorizontal();
    void DrawVertical();
    // The bar's background or the player's filled part turned upright, LENGTH long.
    void DrawUpright(const std::shared_ptr<Texture>& texture, float length);
};

}  // namespace vtr

VTR_ENUM(vtr::eProgressRotation, Vertical, Horizontal);
VTR_ENUM(vtr::eProgressPlacement, TopCenter, BottomCenter, LeftBottom, RightBottom);
