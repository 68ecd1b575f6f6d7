/*
 * Draws a dial with a speed needle, an optional rev needle and texts at a corner or edge centre of
 * the screen. OnStart stores the screen size, optionally loads a template and computes the gauge's
 * corner; OnGui recomputes that corner when the screen size changes and then draws. The corner is
 * in screen pixels, while everything inside the gauge is in unscaled template units that one
 * scaling about the corner enlarges or shrinks. Speed, RPM and Gear are only read here, so other
 * components must set them.
 */
#include "presentation/speedometer_ui.h"

#include <algorithm>
#include <cmath>

#include "platform/base/text.h"
#include "platform/core/screen.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_skin.h"
#include "platform/math/rect.h"
#include "platform/render/texture.h"
#include "presentation/speedometer_template.h"
#include "touch/phone_layout_scale.h"

namespace vtr {

VTR_COMPONENT(SpeedometerUI);

namespace {

// Every text of the gauge sits in a box of this size at the gauge corner plus its offset.
constexpr float kTextWidth = 100.0f;
constexpr float kTextHeight = 20.0f;

}  // namespace

// These names are separate from the template's keys: a setting wanted in both places needs an
// entry here and a row in the template's table.
void SpeedometerUI::Fields(FieldVisitor& f) {
    f("LoadSettingsFromFile", LoadSettingsFromFile);
    f("ConfigurationAsset", ConfigurationAsset);
    f("ControlName", ControlName);
    f("Depth", Depth);
    f("GaugeSize", GaugeSize);
    f("GaugePosition", GaugePosition);
    f("GaugePositionOffset", GaugePositionOffset);
    f("GaugeDial", GaugeDial);
    f("SpeedoCapTexture", SpeedoCapTexture);
    f("SpeedoCapSize", SpeedoCapSize);
    f("SpeedoNeedleTexture", SpeedoNeedleTexture);
    f("SpeedoNeedleSize", SpeedoNeedleSize);
    f("SpeedoNeedleOffset", SpeedoNeedleOffset);
    f("SpeedoNeedleCenterDistance", SpeedoNeedleCenterDistance);
    f("SpeedoNeedleMinValueAngle", SpeedoNeedleMinValueAngle);
    f("SpeedoNeedleMaxValueAngle", SpeedoNeedleMaxValueAngle);
    f("SpeedoNeedleMaxValue", SpeedoNeedleMaxValue);
    f("EnableRPM", EnableRPM);
    f("RPMCapTexture", RPMCapTexture);
    f("RPMCapSize", RPMCapSize);
    f("RPMNeedleTexture", RPMNeedleTexture);
    f("RPMNeedleSize", RPMNeedleSize);
    f("RPMNeedleOffset", RPMNeedleOffset);
    f("RPMNeedleCenterDistance", RPMNeedleCenterDistance);
    f("RPMNeedleMinValueAngle", RPMNeedleMinValueAngle);
    f("RPMNeedleMaxValueAngle", RPMNeedleMaxValueAngle);
    f("RPMNeedleMaxValue", RPMNeedleMaxValue);
    f("ShowSpeedText", ShowSpeedText);
    f("Speed", Speed);
    f("SpeedTextOffset", SpeedTextOffset);
    f("ShowSpeedUnitText", ShowSpeedUnitText);
    f("SpeedUnitText", SpeedUnitText);
    f("SpeedUnitTextOffset", SpeedUnitTextOffset);
    f("ShowRPMText", ShowRPMText);
    f("RPM", RPM);
    f("RPMTextOffset", RPMTextOffset);
    f("ShowGearText", ShowGearText);
    f("Gear", Gear);
    f("GearTextOffset", GearTextOffset);
    f("SpeedoSkin", SpeedoSkin);
    f("ScaleWithScreen", ScaleWithScreen);
}

void SpeedometerUI::OnStart() {
    // The size has to be stored first, because both the template load and RefreshScreenPosition
    // compute the corner from it.
    _screenWidth = Screen::Width();
    _screenHeight = Screen::Height();
    if (LoadSettingsFromFile) LoadUITeemplate(ConfigurationAsset);
    RefreshScreenPosition();
}

void SpeedometerUI::LoadUITeemplate(const std::string& TemplateDataFile) {
    (void)TemplateDataFile;  // the template is always the one named by ConfigurationAsset
    if (ConfigurationAsset.empty()) return;
    const std::optional<nlohmann::json> document = SpeedometerTemplate::Read(ConfigurationAsset);
    if (!document) return;
    // The template may have changed the size, position, offset or dial, so the corner is computed
    // again. When nothing was applied the old corner still holds.
    if (SpeedometerTemplate::Apply(*document, *this, ConfigurationAsset)) RefreshScreenPosition();
}

// Starts from the template as it is on file and overwrites the gauge settings in it, so its other
// members survive. Without a readable template there is no result. Nothing is saved here; the
// caller gets the document.
std::optional<nlohmann::json> SpeedometerUI::buildJSONData() const {
    std::optional<nlohmann::json> document = SpeedometerTemplate::Read(ConfigurationAsset);
    if (!document) return std::nullopt;
    SpeedometerTemplate::Write(*this, *document);
    return document;
}

// Gives 1 until a screen size is known. With a layout scale of 1.5 the result is 1.5 with
// ScaleWithScreen and 1 without; with 0.75 it is 0.75 in both cases.
float SpeedometerUI::ScreenScale() const {
    if (_screenWidth <= 0 || _screenHeight <= 0) return 1.0f;
    const float s = PhoneLayoutScale(static_cast<float>(_screenWidth), static_cast<float>(_screenHeight));
    // A desktop gauge shrinks with the standard HUD on a small window and keeps its size above.
    return ScaleWithScreen ? s : std::min(1.0f, s);
}

void SpeedometerUI::RefreshScreenPosition() {
    if (!GaugeDial) return;
    const float W = static_cast<float>(_screenWidth);
    const float H = static_cast<float>(_screenHeight);
    const float halfW = static_cast<float>(_screenWidth / 2);
    const float s = ScreenScale();
    const Vector2 size = GaugeSize * s;
    const Vector2 offset = GaugePositionOffset * s;
    // Size and offset are scaled here because OnGui enlarges the gauge to the right and down from
    // this corner. With W 1440, scale 1.5, width 200 and offset 10 the corner is 1440 − 300 − 15 =
    // 1125, and the drawn gauge ends 15 pixels before the screen edge.
    const float right = W - size.x - offset.x;
    const float centre = halfW - size.x / 2.0f - offset.x;
    const float bottom = H - size.y - offset.y;
    // The horizontal offset counts for the right and centre positions, where a positive value
    // moves the gauge left, and the vertical one for the bottom positions, where it moves the
    // gauge up.
    switch (GaugePosition) {
        case GaugePositionEnum::TopRight:
            _gaugePositionX = right, _gaugePositionY = 0.0f;
            break;
        case GaugePositionEnum::TopLeft:
            _gaugePositionX = 0.0f, _gaugePositionY = 0.0f;
            break;
        case GaugePositionEnum::TopCenter:
            _gaugePositionX = centre, _gaugePositionY = 0.0f;
            break;
        case GaugePositionEnum::BottomRight:
            _gaugePositionX = right, _gaugePositionY = bottom;
            break;
        case GaugePositionEnum::BottomLeft:
            _gaugePositionX = 0.0f, _gaugePositionY = bottom;
            break;
        case GaugePositionEnum::BottomCenter:
            _gaugePositionX = centre, _gaugePositionY = bottom;
            break;
    }
}

float SpeedometerUI::NeedleAngle(float minAngle, float maxAngle, float value, float maxValue) {
    // A zero maximum would divide by zero, so it counts as 1. The clamp below then holds the
    // needle at either end of its scale: for angles 10 to 250 and a maximum of 240, a value of 60
    // gives 10 + 240 × 0.25 = 70, and 300 stays at 250.
    if (maxValue == 0.0f) maxValue = 1.0f;
    // NaN reads as zero: a needle never leaves its scale.
    const float factor = std::clamp(std::isnan(value / maxValue) ? 0.0f : value / maxValue, 0.0f, 1.0f);
    return minAngle + (maxAngle - minAngle) * factor;
}

void SpeedometerUI::OnGui() {
    // A window resized or a phone turned moves the gauge with its corner.
    if (Screen::Width() != _screenWidth || Screen::Height() != _screenHeight) {
        _screenWidth = Screen::Width();
        _screenHeight = Screen::Height();
        RefreshScreenPosition();
    }
    // The skin and the dial are both required; without either one the needles and texts are left
    // out too.
    if (!SpeedoSkin || !GaugeDial) return;
    Gui::SetSkin(SpeedoSkin);
    Gui::SetDepth(Depth);
    const float X = _gaugePositionX;
    const float Y = _gaugePositionY;
    // The centre uses the unscaled GaugeSize because the scaling below applies to it as well: at
    // scale 1.5 a width of 200 puts it at X + 100, which appears at X + 150.
    const Vector2 C{X + GaugeSize.x / 2.0f, Y + GaugeSize.y / 2.0f};
    GuiSkin& skin = Gui::Skin();
    const auto textAt = [&](Vector2 offset) {
        return Rect(X + offset.x, Y + offset.y, kTextWidth, kTextHeight);
    };
    // Everything below is laid out at the template's size and scaled about the gauge's corner.
    if (const float s = ScreenScale(); s != 1.0f) Gui::ScaleAroundPivot(Vector2(s, s), Vector2(X, Y));

    Gui::DrawTexture(Rect(X, Y, GaugeSize.x, GaugeSize.y), GaugeDial);
    if (ShowGearText) Gui::Label(textAt(GearTextOffset), Gear, skin.Style("GearText"));
    if (ShowSpeedText) {
        text_ = FormatFixed0(Speed);
        Gui::Label(textAt(SpeedTextOffset), text_, skin.Style("SpeedoText"));
    }
    if (ShowSpeedUnitText) Gui::Label(textAt(SpeedUnitTextOffset), SpeedUnitText, skin.Style("UnitText"));

    // Saved after the scaling, so restoring it removes a needle's rotation but keeps the gauge's
    // scale.
    const GuiMatrix saved = Gui::Matrix();
    if (SpeedoNeedleTexture) {
        const Vector2 P = C + SpeedoNeedleOffset;
        Gui::RotateAroundPivot(
            NeedleAngle(SpeedoNeedleMinValueAngle, SpeedoNeedleMaxValueAngle, Speed, SpeedoNeedleMaxValue),
            P);
        // Unrotated, the needle lies to the right of the pivot and is centred on it vertically, so
        // angle 0 points right. A negative centre distance lets its tail reach behind the pivot.
        Gui::DrawTexture(Rect(P.x + SpeedoNeedleCenterDistance, P.y - SpeedoNeedleSize.y / 2.0f,
                              SpeedoNeedleSize.x, SpeedoNeedleSize.y),
                         SpeedoNeedleTexture);
        // The rotation ends before the cap is drawn, so the cap stays upright, and it covers the
        // needle's root because it comes later.
        Gui::SetMatrix(saved);
        if (SpeedoCapTexture) {
            Gui::DrawTexture(Rect(P.x - SpeedoCapSize.x / 2.0f, P.y - SpeedoCapSize.y / 2.0f, SpeedoCapSize.x,
                                  SpeedoCapSize.y),
                             SpeedoCapTexture);
        }
    }
    // The matrix is back at the saved one here, so leaving early leaves no rotation behind.
    if (!EnableRPM) return;
    if (ShowRPMText) {
        text_ = FormatFixed0(RPM);
        // The number is drawn before the rotation below; after it, the text would turn with the
        // needle.
        Gui::Label(textAt(RPMTextOffset), text_, skin.Style("RPMText"));
    }
    const Vector2 Q = C + RPMNeedleOffset;
    Gui::RotateAroundPivot(
        NeedleAngle(RPMNeedleMinValueAngle, RPMNeedleMaxValueAngle, RPM, RPMNeedleMaxValue), Q);
    if (RPMNeedleTexture) {
        Gui::DrawTexture(Rect(Q.x + RPMNeedleCenterDistance, Q.y - RPMNeedleSize.y / 2.0f, RPMNeedleSize.x,
                              RPMNeedleSize.y),
                         RPMNeedleTexture);
    }
    // Stands outside the texture test because the rotation was applied even when there is no
    // needle to draw.
    Gui::SetMatrix(saved);
    if (RPMCapTexture) {
        Gui::DrawTexture(
            Rect(Q.x - static_cast<float>(RPMCapTexture->Width() / 2),
                 Q.y - static_cast<float>(RPMCapTexture->Height() / 2), RPMCapSize.x, RPMCapSize.y),
            RPMCapTexture);
    }
}

}  // namespace vtr
