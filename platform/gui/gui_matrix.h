#pragma once
// The GUI matrix: a 2D affine transform from GUI coordinates (pixels, origin top-left, y down) to
// the screen. A point p maps to (a·x + c·y + tx, b·x + d·y + ty). Composition reads like function
// application: (m * n) applies n first, then m.
//
// Angles are degrees; a positive angle turns CLOCKWISE on screen, because y points down.

#include "platform/math/matrix4x4.h"
#include "platform/math/vector2.h"

namespace vtr {

struct GuiMatrix {
    float a = 1.0f, b = 0.0f;  // image of the x unit vector
    float c = 0.0f, d = 1.0f;  // image of the y unit vector
    float tx = 0.0f, ty = 0.0f;

    static constexpr GuiMatrix Identity() { return {}; }
    static constexpr GuiMatrix Translate(Vector2 offset) {
        return {1.0f, 0.0f, 0.0f, 1.0f, offset.x, offset.y};
    }
    // Scale about the origin (top-left corner of the screen).
    static constexpr GuiMatrix Scale(Vector2 scale) { return {scale.x, 0.0f, 0.0f, scale.y, 0.0f, 0.0f}; }
    static GuiMatrix Rotate(float degrees);
    // Scale first, then rotate, then translate.
    static GuiMatrix TRS(Vector2 translation, float degrees, Vector2 scale);
    // The x/y part of a 4×4 transform (rotation about z, scale, translation); z is dropped.
    static GuiMatrix From(const Matrix4x4& m) {
        return {m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 3), m(1, 3)};
    }
    Matrix4x4 ToMatrix4x4() const;

    constexpr Vector2 TransformPoint(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    constexpr Vector2 TransformVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    // The inverse; the identity for a singular matrix (a zero scale), which then maps nothing back.
    GuiMatrix Inverse() const;
    bool IsInvertible() const;
    // How much lengths grow on average (√|det|): text is baked at font size × this for sharp glyphs.
    float AreaScale() const;
    constexpr bool IsIdentity() const { return *this == GuiMatrix{}; }

    constexpr GuiMatrix operator*(const GuiMatrix& n) const {
        return {a * n.a + c * n.b, b * n.a + d * n.b,        a * n.c + c * n.d,
                b * n.c + d * n.d, a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
    }
    constexpr bool operator==(const GuiMatrix&) const = default;
};

}  // namespace vtr
