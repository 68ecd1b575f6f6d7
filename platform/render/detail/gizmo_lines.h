#pragma once
// The debug overlay's drawing calls turned into coloured line segments for the renderer; with no
// window the renderer simply never draws them. Icons are drawn as a small three-axis cross (their
// labels are not shown).

#include <vector>

#include "platform/core/gizmos.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace vtr::detail {

struct GizmoVertex {
    Vector3 position;
    Color color;
};

class GizmoLines : public Gizmos {
public:
    void SetColor(const Color& color) override { color_ = color; }
    void DrawLine(const Vector3& from, const Vector3& to) override;
    void DrawWireSphere(const Vector3& center, float radius) override;
    void DrawSphere(const Vector3& center, float radius) override { DrawWireSphere(center, radius); }
    void DrawWireCube(const Vector3& center, const Vector3& size) override;
    void DrawIcon(const Vector3& position, std::string_view label) override;

    void AddLine(const Vector3& from, const Vector3& to, const Color& color);
    // Pairs of vertices, one segment each.
    const std::vector<GizmoVertex>& Vertices() const { return vertices_; }
    void Clear() {
        vertices_.clear();
        color_ = Color::white;
    }

private:
    std::vector<GizmoVertex> vertices_;
    Color color_ = Color::white;
};

}  // namespace vtr::detail
