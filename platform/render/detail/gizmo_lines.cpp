/*
 * Breaks debug shapes down into line segments and collects them as pairs of coloured vertices. The
 * shape calls go through DrawLine, which adds the current colour and passes on to AddLine. The
 * vertices pile up until Clear, which also resets the colour.
 */
#include "platform/render/detail/gizmo_lines.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace vtr::detail {

void GizmoLines::AddLine(const Vector3& from, const Vector3& to, const Color& color) {
    vertices_.push_back({from, color});
    vertices_.push_back({to, color});
}

void GizmoLines::DrawLine(const Vector3& from, const Vector3& to) {
    AddLine(from, to, color_);
}

void GizmoLines::DrawWireSphere(const Vector3& center, float radius) {
    constexpr int kSegments = 24;
    // Three great circles, in the XY, YZ and XZ planes.
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 previous;
        // Runs one step past the last segment so that the circle closes: 25 points give 24
        // segments, and the three circles add 72 segments or 144 vertices.
        for (int i = 0; i <= kSegments; ++i) {
            const float angle = static_cast<float>(i) / kSegments * 2.0f * Mathf::Pi;
            const float c = std::cos(angle) * radius;
            const float s = std::sin(angle) * radius;
            const Vector3 offset = axis == 0   ? Vector3{c, s, 0}
                                   : axis == 1 ? Vector3{0, c, s}
                                               : Vector3{c, 0, s};
            const Vector3 point = center + offset;
            if (i > 0) DrawLine(previous, point);
            previous = point;
        }
    }
}

void GizmoLines::DrawWireCube(const Vector3& center, const Vector3& size) {
    const Vector3 h = size * 0.5f;
    auto corner = [&](int i) {
        return center + Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    };
    // The 12 edges join corners that differ in exactly one bit.
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Drawing from the end whose bit is clear gives each edge once: corner 0 joins 1, 2
            // and 4, while corner 7 starts none.
            if ((i & bit) == 0) DrawLine(corner(i), corner(i | bit));
        }
    }
}

void GizmoLines::DrawIcon(const Vector3& position, std::string_view label) {
    (void)label;
    constexpr float kHalf = 0.25f;  // metres
    DrawLine(position - Vector3{kHalf, 0, 0}, position + Vector3{kHalf, 0, 0});
    DrawLine(position - Vector3{0, kHalf, 0}, position + Vector3{0, kHalf, 0});
    DrawLine(position - Vector3{0, 0, kHalf}, position + Vector3{0, 0, kHalf});
}

}  // namespace vtr::detail
