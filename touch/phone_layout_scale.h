#pragma once
// The scale of the phone layouts, designed at 960 × 640 pixels, on a screen of WIDTH × HEIGHT
// pixels: s = √((W / 960) × (H / 640)); 1 at the design size, 0 for a screen of no size.

#include <cmath>

namespace vtr {

inline float PhoneLayoutScale(float width, float height) {
    const float area = (width / 960.0f) * (height / 640.0f);
    return area > 0.0f ? std::sqrt(area) : 0.0f;
}

}  // namespace vtr
