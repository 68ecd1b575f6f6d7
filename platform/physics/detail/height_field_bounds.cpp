#include "platform/physics/detail/height_field_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vtr::detail {
namespace {

// Samples of a field of SAMPLES per side (SCALE metres apart, centred on the frame) at the
// corners of the cells that the span [LOW, HIGH] along one axis touches.
void SampleSpan(float low, float high, float scale, int samples, int& first, int& last) {
    const float half = static_cast<float>(samples - 1) * 0.5f;
    first = std::clamp(static_cast<int>(std::floor(low / scale + half)), 0, samples - 1);
    last = std::clamp(static_cast<int>(std::ceil(high / scale + half)), 0, samples - 1);
}

}  // namespace

bool HeightFieldBelow(const btHeightfieldTerrainShape& field, int samples, const btVector3& localMin,
                      const btVector3& localMax, float height, int mostSamples) {
    return HeightFieldHighest(field, samples, localMin, localMax, mostSamples) < height;
}

float HeightFieldHighest(const btHeightfieldTerrainShape& field, int samples, const btVector3& localMin,
                         const btVector3& localMax, int mostSamples) {
    constexpr float kUnknown = std::numeric_limits<float>::infinity();
    if (samples < 2) return kUnknown;
    const btVector3& scaling = field.getLocalScaling();
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    SampleSpan(localMin.x(), localMax.x(), scaling.x(), samples, x0, x1);
    SampleSpan(localMin.z(), localMax.z(), scaling.z(), samples, z0, z1);
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > mostSamples) return kUnknown;
    float highest = -kUnknown;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            btVector3 sample;
            field.getVertex(x, z, sample);
            if (std::isnan(sample.y())) return kUnknown;  // nothing is known to pass above it
            highest = std::max(highest, sample.y());
        }
    }
    return highest;
}

}  // namespace vtr::detail
