#pragma once
// A camera: renders the scene from its node's position along the node's +Z (view space is
// left-handed like the world: +X right, +Y up, +Z forward) into a rectangle of the screen. Cameras
// render in order of `depth` (lower first); a camera whose object is tagged "MainCamera" is the main
// camera. With no window the matrices, rays and screen points still work.

#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/ray.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace vtr {

enum class CameraClear {
    Sky,         // a vertical gradient from skyHorizonColor to skyTopColor
    SolidColor,  // backgroundColor
    DepthOnly,   // keeps the colour of cameras drawn before (overlays, mirrors)
};

inline constexpr const char* kMainCameraTag = "MainCamera";

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;    // metres
    float farClipPlane = 1000.0f;  // metres
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Color skyTopColor{0.25f, 0.45f, 0.80f, 1.0f};
    Color skyHorizonColor{0.75f, 0.85f, 0.95f, 1.0f};
    float depth = 0.0f;                 // draw order: lower first
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // on screen, fractions 0..1 from the bottom-left

    void Fields(FieldVisitor& fields) override;

    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* Main();
    // Every live camera, in creation order (including disabled ones).
    static const std::vector<Camera*>& All();

    // The camera's rectangle in screen pixels, origin bottom-left.
    Rect PixelRect() const;
    float Aspect() const;
    // World → view (rotation and position of the node; its scale is ignored).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 WorldToClipMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // The ray from the camera through a screen pixel (origin bottom-left, the same as touches),
    // starting on the near plane.
    Ray ScreenPointToRay(const Vector2& pixel) const;
    Ray ScreenPointToRay(const Vector3& pixel) const { return ScreenPointToRay(Vector2{pixel.x, pixel.y}); }
    // Screen pixel x and y (origin bottom-left) of a world point, and in z its distance in front
    // of the camera along the view axis (negative behind the camera, where x and y are mirrored).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The inverse: the world point at pixel (x, y) and z metres in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
};

}  // namespace vtr
