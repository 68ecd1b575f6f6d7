#pragma once
// A line through a list of points, drawn as a ribbon that turns to face the camera, its width and
// colour blended from the start to the end. Colours multiply the material's colour; without a
// material the line is drawn in its colours alone. Lines are unlit and cast no shadows.

#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/renderer.h"

namespace vtr {

class LineRenderer : public Renderer {
public:
    LineRenderer();
    ~LineRenderer() override;

    std::vector<Vector3> positions;
    float startWidth = 1.0f;  // metres
    float endWidth = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;
    bool useWorldSpace = true;  // false: positions are in the node's local space

    void Fields(FieldVisitor& fields) override;

    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(const Color& start, const Color& end) {
        startColor = start;
        endColor = end;
    }
    // Keeps the first COUNT points (new ones at the origin).
    void SetPositionCount(int count);
    int PositionCount() const { return static_cast<int>(positions.size()); }
    // Out-of-range indices are ignored.
    void SetPosition(int index, const Vector3& position);
    bool UseWorldSpace() const { return useWorldSpace; }
    void SetUseWorldSpace(bool world) { useWorldSpace = world; }

    // The point in world space.
    Vector3 WorldPosition(int index) const;

    static const std::vector<LineRenderer*>& All();
};

}  // namespace vtr
