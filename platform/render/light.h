#pragma once
// A light. One directional light, the sun (the brightest enabled one), lights the scene and casts
// the shadow on the higher quality levels; of the point and spot lights, the kMaxLocalLights
// enabled ones nearest to the camera light each frame (car lamps, start lights).

#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace vtr {

enum class LightType { Directional, Point, Spot };

inline constexpr int kMaxLocalLights = 4;

class Light : public Component {
public:
    Light();
    ~Light() override;

    LightType type = LightType::Point;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;      // metres; point and spot lights fade to nothing there
    float spotAngle = 30.0f;  // degrees, the full cone of a spot light along the node's +Z
    bool shadows = true;      // the sun casts a shadow (directional lights only)

    void Fields(FieldVisitor& fields) override;

    static const std::vector<Light*>& All();
};

}  // namespace vtr
