/*
 * Builds, converts and inverts the 2D affine matrices that place GUI drawing on the screen.
 */
#include "platform/gui/gui_matrix.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace vtr {

GuiMatrix GuiMatrix::Rotate(float degrees) {
    // With y down, (1, 0) → (cos, sin) moves the x axis towards the bottom: clockwise on screen.
    const float radians = degrees * Mathf::Deg2Rad;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0.0f, 0.0f};
}

GuiMatrix GuiMatrix::TRS(Vector2 translation, float degrees, Vector2 scale) {
    return Translate(translation) * Rotate(degrees) * Scale(scale);
}

Matrix4x4 GuiMatrix::ToMatrix4x4() const {
    Matrix4x4 m;
    m(0, 0) = a;
    m(1, 0) = b;
    m(0, 1) = c;
    m(1, 1) = d;
    m(0, 3) = tx;
    m(1, 3) = ty;
    return m;
}

bool GuiMatrix::IsInvertible() const {
    return std::abs(Determinant()) > 1e-12f;
}

// Inverts the 2×2 part, then sends the old translation through it and negates the result. With
// scale 2 and tx 10, ia is 0.5 and the new tx is -(0.5 · 10) = -5, so 16 maps back to 3.
GuiMatrix GuiMatrix::Inverse() const {
    const float det = Determinant();
    if (!IsInvertible()) return {};
    const float inv = 1.0f / det;
    const float ia = d * inv;
    const float ib = -b * inv;
    const float ic = -c * inv;
    const float id = a * inv;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Scale (4, 1) gives √4 = 2; abs keeps the negative determinant of a mirrored matrix out of the
// root.
float GuiMatrix::AreaScale() const {
    return std::sqrt(std::abs(Determinant()));
}

}  // namespace vtr
