#pragma once
// The debug overlay's drawing calls, handed to OnGizmos. The renderer implements them; with no
// window they are recorded and dropped.

#include <span>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace vtr {

class Gizmos {
public:
    virtual ~Gizmos() = default;
    virtual void SetColor(const Color& color) = 0;
    virtual void DrawLine(const Vector3& from, const Vector3& to) = 0;
    virtual void DrawWireSphere(const Vector3& center, float radius) = 0;
    virtual void DrawSphere(const Vector3& center, float radius) = 0;
    virtual void DrawWireCube(const Vector3& center, const Vector3& size) = 0;
    // A marker with a short label at a world position (the editor's icons).
    virtual void DrawIcon(const Vector3& position, std::string_view label) = 0;
};

struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
    float remaining;  // seconds of real time left; 0 = this frame only
};

// Debug lines that code may draw from any step; shown in the overlay for DURATION seconds (0 = one
// frame), dropped when the overlay is off.
namespace DebugDraw {
void Line(const Vector3& from, const Vector3& to, const Color& color, float duration = 0.0f);
// The lines to show now; the renderer draws them in its gizmo pass.
std::span<const DebugLine> Lines();
// The engine's end of frame: drops the lines whose time is up, then counts SECONDS off the rest.
void Age(float seconds);
void Clear();
}  // namespace DebugDraw

}  // namespace vtr
