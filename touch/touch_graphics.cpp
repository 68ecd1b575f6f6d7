/*
 * Draws the touch items' images in memory and hands them out as shared textures. BuiltInTouchImage
 * maps a role to a cache slot and calls Generate on the first request; Generate picks a canvas
 * size, paints the image on it and converts it to a texture. Shapes are functions returning the
 * signed distance from a point to an edge, which Canvas turns into pixel coverage. Painting order
 * matters, since a shape is blended over what the canvas already holds. Glyph sizes are mostly
 * fractions of the canvas's shorter side, but pedals take theirs in pixels.
 */
#include "touch/touch_graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/mathf.h"
#include "platform/math/vector2.h"
#include "platform/render/texture.h"

namespace vtr {
namespace {

using Name = TapcraftManagerBase::TouchItemName;

// A signed distance in pixels: negative inside the shape, positive outside.
using Shape = std::function<float(Vector2)>;

// Straight-alpha colours of the images: a faint plate, a bright rim and a bright glyph.
constexpr Color kPlate{1.0f, 1.0f, 1.0f, 0.28f};
constexpr Color kRim{1.0f, 1.0f, 1.0f, 0.85f};
constexpr Color kGlyph{1.0f, 1.0f, 1.0f, 0.95f};
constexpr Color kThrottleGlyph{0.62f, 1.0f, 0.62f, 0.95f};
constexpr Color kBrakeGlyph{1.0f, 0.58f, 0.55f, 0.95f};
// Where glyph parts overlap they stay this see-through: the road shows through every control.
constexpr float kMostOpaque = 0.95f;

// Measures to a box shrunk by RADIUS and takes the radius off again, which rounds the corners.
// With HALF (10, 10) and radius 2, a point 13 to the right of the centre gives q = (5, -8) and a
// distance of 5 - 2 = 3; the centre itself gives -8 - 2 = -10.
float RoundedBox(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    const Vector2 q(std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius);
    const Vector2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
    return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 ab = b - a;
    // The nearest point is kept between the two ends, so a bar gets round caps that reach
    // halfWidth past A and B. The lower bound on the divisor prevents 0 / 0 when the ends
    // coincide.
    const float t = Mathf::Clamp01(Vector2::Dot(p - a, ab) / std::max(Vector2::Dot(ab, ab), 1e-6f));
    return Vector2::Distance(p, a + ab * t) - halfWidth;
}

// A convex polygon with its corners in clockwise order on screen (y down).
float ConvexPolygon(Vector2 p, const std::vector<Vector2>& corners) {
    float distance = -1e9f;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector2 a = corners[i];
        const Vector2 b = corners[(i + 1) % corners.size()];
        const Vector2 edge = (b - a).Normalized();
        // For clockwise corners this turn points out of the shape: a top edge running right, (1,
        // 0), gives (0, -1), which is up on screen. Corners in the opposite order would give
        // inward normals.
        const Vector2 outward(edge.y, -edge.x);
        // The largest edge distance decides, so a point is inside only when it lies behind every
        // edge. Diagonally past a corner the value is smaller than the true distance.
        distance = std::max(distance, Vector2::Dot(p - a, outward));
    }
    return distance;
}

// A software canvas: shapes are blended over it with one pixel of anti-aliasing.
class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), premultiplied_(static_cast<size_t>(width * height), Color::clear) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The centre and the side of the largest centred square, for glyphs that keep their shape.
    Vector2 Centre() const { return {width_ * 0.5f, height_ * 0.5f}; }
    float Side() const { return static_cast<float>(std::min(width_, height_)); }

    void Fill(const Shape& shape, Color colour) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                // Sampled at the pixel centre: an edge running through it gives half coverage, a
                // distance of -0.5 or less gives full coverage, and 0.5 or more gives none.
                const float coverage = Mathf::Clamp01(0.5f - shape(Vector2(x + 0.5f, y + 0.5f)));
                if (coverage <= 0.0f) continue;
                const float a = colour.a * coverage;
                Color& dst = premultiplied_[static_cast<size_t>(y * width_ + x)];
                // Colours are stored multiplied by their alpha, so the new shape and what still
                // shows of the old one simply add up. Alpha 0.95 over 0.95 becomes 0.95 + 0.95 ×
                // 0.05 = 0.9975.
                dst = Color(colour.r * a, colour.g * a, colour.b * a, a) + dst * (1.0f - a);
            }
        }
    }
    // The outline of SHAPE, WIDTH pixels wide, centred on its edge.
    void Stroke(const Shape& shape, float width, Color colour) {
        // A width of 3 covers distances from -1.5 to 1.5. Capturing the shape by reference is
        // enough because Fill has finished with the lambda when it returns.
        Fill([&shape, width](Vector2 p) { return std::fabs(shape(p)) - width * 0.5f; }, colour);
    }

    std::shared_ptr<Texture> ToTexture(std::string name) const {
        std::vector<uint8_t> rgba(premultiplied_.size() * 4);
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
        for (size_t i = 0; i < premultiplied_.size(); ++i) {
            const Color& c = premultiplied_[i];
            const float unmultiply = c.a > 0.0f ? 1.0f / c.a : 0.0f;
            rgba[i * 4 + 0] = byte(c.r * unmultiply);
            rgba[i * 4 + 1] = byte(c.g * unmultiply);
            rgba[i * 4 + 2] = byte(c.b * unmultiply);
            // Only the written alpha is capped; the colours above are divided by the full alpha,
            // so the cap does not shift them. An alpha of 0.9975 is written as 0.95, byte 242.
            rgba[i * 4 + 3] = byte(std::min(c.a, kMostOpaque));
        }
        auto texture = Texture::Create(std::move(name), width_, height_, std::move(rgba));
        texture->SetWrap(TextureWrap::Clamp);
        return texture;
    }

private:
    int width_;
    int height_;
    std::vector<Color> premultiplied_;
};

// The rounded plate every button sits on.
void Plate(Canvas& canvas) {
    const Vector2 centre = canvas.Centre();
    // The inset keeps the rim inside the image: its 3 pixels reach 1.5 beyond the plate's edge,
    // which leaves 1.5 for the soft border.
    const Vector2 half(canvas.Width() * 0.5f - 3.0f, canvas.Height() * 0.5f - 3.0f);
    const float radius = canvas.Side() * 0.22f;
    const Shape plate = [=](Vector2 p) { return RoundedBox(p, centre, half, radius); };
    canvas.Fill(plate, kPlate);
    canvas.Stroke(plate, 3.0f, kRim);
}

// A pedal: a rounded pad of HALF size with three grooves across it.
void Pedal(Canvas& canvas, Vector2 half, Color colour) {
    const Vector2 c = canvas.Centre();
    const float line = canvas.Side() * 0.05f;
    canvas.Stroke([=](Vector2 p) { return RoundedBox(p, c, half, half.x * 0.35f); }, line, colour);
    for (int i = -1; i <= 1; ++i) {
        const float y = c.y + i * half.y * 0.45f;
        const Vector2 a(c.x - half.x * 0.55f, y);
        const Vector2 b(c.x + half.x * 0.55f, y);
        canvas.Fill([=](Vector2 p) { return Segment(p, a, b, line * 0.5f); }, colour);
    }
}

// A solid triangle pointing along DIRECTION (a unit axis vector, y down).
void Arrow(Canvas& canvas, Vector2 centre, Vector2 direction, float size) {
    const Vector2 side(-direction.y, direction.x);
    // The tip lies 0.55 ahead of CENTRE and the base 0.45 behind it, so the arrow is SIZE long and
    // 1.1 × SIZE wide before the fill grows it slightly. DIRECTION must have unit length for this
    // to hold.
    const Vector2 tip = centre + direction * (size * 0.55f);
    const Vector2 baseA = centre - direction * (size * 0.45f) + side * (size * 0.55f);
    const Vector2 baseB = centre - direction * (size * 0.45f) - side * (size * 0.55f);
    // Clockwise on screen whatever the direction: order the base corners by their turn.
    const float turn = (baseA - tip).x * (baseB - tip).y - (baseA - tip).y * (baseB - tip).x;
    const std::vector<Vector2> corners =
        turn > 0.0f ? std::vector<Vector2>{tip, baseA, baseB} : std::vector<Vector2>{tip, baseB, baseA};
    canvas.Fill([=](Vector2 p) { return ConvexPolygon(p, corners) - size * 0.04f; }, kGlyph);
}

void Bar(Canvas& canvas, Vector2 a, Vector2 b, float width, Color colour = kGlyph) {
    canvas.Fill([=](Vector2 p) { return Segment(p, a, b, width * 0.5f); }, colour);
}

void ShiftGlyph(Canvas& canvas, bool up) {
    const Vector2 c = canvas.Centre();
    const float s = canvas.Side();
    // Arrow left, sign right, which needs a canvas wider than it is high: the sign's bar reaches
    // 0.65 of the side from the centre, past the 0.5 a square offers. At 192 × 96 the two centres
    // lie at x = 62.4 and 139.2.
    Arrow(canvas, c - Vector2(s * 0.35f, 0.0f), up ? Vector2(0.0f, -1.0f) : Vector2(0.0f, 1.0f), s * 0.5f);
    const Vector2 sign = c + Vector2(s * 0.45f, 0.0f);
    const float w = s * 0.1f;
    Bar(canvas, sign - Vector2(s * 0.2f, 0.0f), sign + Vector2(s * 0.2f, 0.0f), w);
    if (up) Bar(canvas, sign - Vector2(0.0f, s * 0.2f), sign + Vector2(0.0f, s * 0.2f), w);
}

void CameraGlyph(Canvas& canvas) {
    const Vector2 c = canvas.Centre();
    const float s = canvas.Side();
    const float line = s * 0.055f;
    canvas.Stroke(
        [=](Vector2 p) {
            return RoundedBox(p, c + Vector2(0, s * 0.04f), Vector2(s * 0.3f, s * 0.2f), s * 0.05f);
        },
        line, kGlyph);
    // The bump's lower edge, 0.15 of the side above the centre, falls within the body's top
    // outline (0.1325 to 0.1875), so no gap shows between them.
    canvas.Fill(
        [=](Vector2 p) {
            return RoundedBox(p, c + Vector2(-s * 0.12f, -s * 0.2f), Vector2(s * 0.08f, s * 0.05f),
                              s * 0.02f);
        },
        kGlyph);
    canvas.Stroke([=](Vector2 p) { return Vector2::Distance(p, c + Vector2(0, s * 0.04f)) - s * 0.11f; },
                  line, kGlyph);
}

void MirrorGlyph(Canvas& canvas) {
    const Vector2 c = canvas.Centre();
    const float s = canvas.Side();
    const float line = s * 0.055f;
    canvas.Stroke(
        [=](Vector2 p) {
            return RoundedBox(p, c - Vector2(0, s * 0.06f), Vector2(s * 0.32f, s * 0.14f), s * 0.12f);
        },
        line, kGlyph);
    Bar(canvas, c + Vector2(0, s * 0.08f), c + Vector2(0, s * 0.26f), line);
    Bar(canvas, c + Vector2(-s * 0.14f, s * 0.0f), c + Vector2(-s * 0.02f, -s * 0.12f), line * 0.7f);
}

void ResetGlyph(Canvas& canvas) {
    const Vector2 c = canvas.Centre();
    const float s = canvas.Side();
    const float radius = s * 0.25f;
    const float line = s * 0.07f;
    // An open circle from 60° to 330° (clockwise from the right, y down), as short segments.
    constexpr int kSteps = 24;
    std::vector<Vector2> arc;
    for (int i = 0; i <= kSteps; ++i) {
        // One step is 270 / 24 = 11.25 degrees. The loop includes kSteps, so 25 points make 24
        // segments and the last point lies at 330 degrees, where the arrow head goes.
        const float degrees = 60.0f + 270.0f * static_cast<float>(i) / kSteps;
        const float r = degrees * Mathf::Deg2Rad;
        arc.push_back(c + Vector2(std::cos(r), std::sin(r)) * radius);
    }
    canvas.Fill(
        [=](Vector2 p) {
            // Taking the nearest segment makes the arc one shape that is blended once; separate
            // fills would make the soft edges denser where neighbours overlap.
            float d = 1e9f;
            for (size_t i = 0; i + 1 < arc.size(); ++i)
                d = std::min(d, Segment(p, arc[i], arc[i + 1], line * 0.5f));
            return d;
        },
        kGlyph);
    // The arrow head at the open end, pointing along the circle.
    const float end = 330.0f * Mathf::Deg2Rad;
    // The derivative of (cos, sin) already has the unit length Arrow needs. At 330 degrees it is
    // about (0.5, 0.87), right and down on screen.
    const Vector2 tangent(-std::sin(end), std::cos(end));
    Arrow(canvas, arc.back() + tangent * (s * 0.04f), tangent, s * 0.22f);
}

void PauseGlyph(Canvas& canvas) {
    const Vector2 c = canvas.Centre();
    const float s = canvas.Side();
    for (float x : {-0.12f, 0.12f}) {
        canvas.Fill(
            [=](Vector2 p) {
                return RoundedBox(p, c + Vector2(s * x, 0), Vector2(s * 0.06f, s * 0.22f), s * 0.02f);
            },
            kGlyph);
    }
}

void DotsGlyph(Canvas& canvas, int dots) {
    const Vector2 c = canvas.Centre();
    const float s = canvas.Side();
    canvas.Stroke([=](Vector2 p) { return Vector2::Distance(p, c) - s * 0.27f; }, s * 0.05f, kGlyph);
    for (int i = 0; i < dots; ++i) {
        // There are places for one or two dots only; a third would land on the second.
        const float x = dots == 1 ? 0.0f : (i == 0 ? -0.09f : 0.09f);
        canvas.Fill([=](Vector2 p) { return Vector2::Distance(p, c + Vector2(s * x, 0)) - s * 0.06f; },
                    kGlyph);
    }
}

// A steering wheel: a rim, a hub, spokes to the left, right and bottom, and a bright marker at the
// top so that the turn shows.
void WheelImage(Canvas& canvas) {
    const Vector2 c = canvas.Centre();
    const float s = canvas.Side();
    const float rimRadius = s * 0.42f;
    // The disc stops 2 pixels short of the image edge. At 256 pixels its radius is 126, and the
    // rim drawn over it ends at 107.52 + 11.52 = 119.04.
    canvas.Fill([=](Vector2 p) { return Vector2::Distance(p, c) - (s * 0.5f - 2.0f); },
                Color(1, 1, 1, 0.12f));
    canvas.Stroke([=](Vector2 p) { return Vector2::Distance(p, c) - rimRadius; }, s * 0.09f,
                  Color(1, 1, 1, 0.8f));
    canvas.Fill([=](Vector2 p) { return Vector2::Distance(p, c) - s * 0.1f; }, Color(1, 1, 1, 0.8f));
    for (const Vector2 direction : {Vector2(-1, 0), Vector2(1, 0), Vector2(0, 1)}) {
        Bar(canvas, c, c + direction * rimRadius, s * 0.06f, Color(1, 1, 1, 0.8f));
    }
    // Painted last so that it covers the rim. It is longer than the rim is thick, 0.12 against
    // 0.09 of the side, and so sticks out on both sides.
    canvas.Fill(
        [=](Vector2 p) {
            return RoundedBox(p, c - Vector2(0, rimRadius), Vector2(s * 0.025f, s * 0.06f), s * 0.01f);
        },
        Color(1.0f, 0.85f, 0.3f, 0.95f));
}

std::shared_ptr<Texture> Generate(Name role) {
    // Roles with a canvas of their own return from this switch; the others go on to the shared 128
    // × 128 plate and the second switch.
    switch (role) {
        case Name::Wheel: {
            Canvas canvas(256, 256);
            WheelImage(canvas);
            return canvas.ToTexture("touch/wheel");
        }
        case Name::Throttle: {
            Canvas canvas(96, 192);
            Plate(canvas);
            Pedal(canvas, Vector2(24, 64), kThrottleGlyph);
            return canvas.ToTexture("touch/throttle");
        }
        case Name::Brake: {
            Canvas canvas(144, 96);
            Plate(canvas);
            Pedal(canvas, Vector2(40, 30), kBrakeGlyph);
            return canvas.ToTexture("touch/brake");
        }
        case Name::SteerLeft:
        case Name::SteerRight: {
            Canvas canvas(96, 192);
            Plate(canvas);
            const bool left = role == Name::SteerLeft;
            Arrow(canvas, canvas.Centre(), left ? Vector2(-1, 0) : Vector2(1, 0), canvas.Side() * 0.55f);
            return canvas.ToTexture(left ? "touch/steer_left" : "touch/steer_right");
        }
        case Name::ShiftUp:
        case Name::ShiftDown: {
            Canvas canvas(192, 96);
            Plate(canvas);
            const bool up = role == Name::ShiftUp;
            ShiftGlyph(canvas, up);
            return canvas.ToTexture(up ? "touch/shift_up" : "touch/shift_down");
        }
        default:
            break;
    }
    Canvas canvas(128, 128);
    Plate(canvas);
    switch (role) {
        case Name::CameraButton:
            CameraGlyph(canvas);
            return canvas.ToTexture("touch/camera");
        case Name::MirrorButton:
            MirrorGlyph(canvas);
            return canvas.ToTexture("touch/mirror");
        case Name::ResetButton:
            ResetGlyph(canvas);
            return canvas.ToTexture("touch/reset");
        case Name::PauseMenu:
            PauseGlyph(canvas);
            return canvas.ToTexture("touch/pause");
        case Name::Misc2Button:
            DotsGlyph(canvas, 2);
            return canvas.ToTexture("touch/misc2");
        default:
            DotsGlyph(canvas, 1);
            return canvas.ToTexture("touch/misc1");
    }
}

}  // namespace

std::shared_ptr<Texture> BuiltInTouchImage(TapcraftManagerBase::TouchItemName role) {
    // By role value (0 … 13), made once per process (about 1 MB of pixels in all) so that reloading a race
    // scene does not draw them again.
    static std::array<std::shared_ptr<Texture>, 14> cache;
    const int value = static_cast<int>(role);
    // Value 12 and values outside the array use the slot of Misc1Button, so they neither index
    // past the cache nor cause that image to be drawn twice.
    const bool named = value >= 0 && value < static_cast<int>(cache.size()) && value != 12;
    const size_t slot = named ? static_cast<size_t>(value) : static_cast<size_t>(Name::Misc1Button);
    if (!cache[slot]) cache[slot] = Generate(static_cast<Name>(slot));
    return cache[slot];
}

}  // namespace vtr
