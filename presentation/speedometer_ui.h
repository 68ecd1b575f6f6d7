#pragma once
// An analogue gauge drawn with the immediate-mode GUI: a dial, a speed needle with its centre cap,
// an optional rev needle with its own cap, and texts for speed, unit, revs and gear. Its look is
// set in the scene or loaded from a template file (speedometer_template.h). Connectors feed it
// from a car's engine (speedometer_connectors.h); sizes and offsets are pixels of a 960 × 640
// screen, scaled on others as ScaleWithScreen says, angles degrees (GUI angles turn clockwise on
// screen).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/vector2.h"

namespace vtr {

class GuiSkin;
class Texture;

enum class GaugePositionEnum {
    TopRight = 0,
    TopLeft = 1,
    TopCenter = 2,
    BottomRight = 3,
    BottomLeft = 4,
    BottomCenter = 5
};

class SpeedometerUI : public Component {
public:
    bool LoadSettingsFromFile = true;
    std::string ConfigurationAsset;  // the template's resource name; empty: none
    std::string ControlName;         // what the three-way connector sorts gauges by
    int32_t Depth = 0;               // GUI depth
    Vector2 GaugeSize{100.0f, 100.0f};
    GaugePositionEnum GaugePosition = GaugePositionEnum::TopRight;
    Vector2 GaugePositionOffset{1.0f, 1.0f};
    std::shared_ptr<Texture> GaugeDial;
    std::shared_ptr<Texture> SpeedoCapTexture;
    Vector2 SpeedoCapSize{5.0f, 5.0f};
    std::shared_ptr<Texture> SpeedoNeedleTexture;
    Vector2 SpeedoNeedleSize{5.0f, 10.0f};
    Vector2 SpeedoNeedleOffset{0.0f, 0.0f};
    float SpeedoNeedleCenterDistance = 90.0f;  // from the pivot to the needle's near end
    float SpeedoNeedleMinValueAngle = -210.0f;
    float SpeedoNeedleMaxValueAngle = 30.0f;
    float SpeedoNeedleMaxValue = 240.0f;
    bool EnableRPM = true;
    std::shared_ptr<Texture> RPMCapTexture;
    Vector2 RPMCapSize{5.0f, 5.0f};
    std::shared_ptr<Texture> RPMNeedleTexture;
    Vector2 RPMNeedleSize{5.0f, 30.0f};
    Vector2 RPMNeedleOffset{0.0f, 0.0f};
    float RPMNeedleCenterDistance = 58.0f;
    float RPMNeedleMinValueAngle = -210.0f;
    float RPMNeedleMaxValueAngle = 30.0f;
    float RPMNeedleMaxValue = 8000.0f;
    bool ShowSpeedText = true;
    float Speed = 0.0f;  // the value shown
    Vector2 SpeedTextOffset{72.0f, 113.0f};
    bool ShowSpeedUnitText = true;
    std::string SpeedUnitText = "Km/h";
    Vector2 SpeedUnitTextOffset{72.0f, 113.0f};
    bool ShowRPMText = true;
    float RPM = 0.0f;  // the value shown
    Vector2 RPMTextOffset{72.0f, 140.0f};
    bool ShowGearText = true;
    std::string Gear = "0";  // the value shown
    Vector2 GearTextOffset{72.0f, 84.0f};
    std::shared_ptr<GuiSkin> SpeedoSkin;
    // Scales the whole gauge by the phone layouts' factor s = √((W / 960) × (H / 640)), so that it
    // keeps its share of a phone screen of any resolution; a scene setting, not in the template.
    // Without it the gauge scales like the standard HUD: by s below 960 × 640, by 1 above.
    bool ScaleWithScreen = false;
    int32_t _screenHeight = 0;  // read on start, and again when the screen changes size
    int32_t _screenWidth = 0;
    float _gaugePositionX = 0.0f;  // top-left corner of the gauge
    float _gaugePositionY = 0.0f;

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnGui() override;

    // Loads the template named by ConfigurationAsset (the argument is not used) and places the gauge.
    void LoadUITeemplate(const std::string& TemplateDataFile);
    // Places the gauge on the screen size read on start; only with a dial.
    void RefreshScreenPosition();
    // The factor the gauge is drawn at (see ScaleWithScreen).
    float ScreenScale() const;
    // The template file with every member set from this gauge; nothing when the file does not parse.
    std::optional<nlohmann::json> buildJSONData() const;

    // Where a needle points for VALUE on a scale up to MAXVALUE (0 counts as 1): between the two
    // angles, the factor clamped to 0 … 1.
    static float NeedleAngle(float minAngle, float maxAngle, float value, float maxValue);

private:
    std::string text_;  // scratch text reused every pass
};

}  // namespace vtr

VTR_ENUM(vtr::GaugePositionEnum, TopRight, TopLeft, TopCenter, BottomRight, BottomLeft, BottomCenter);
