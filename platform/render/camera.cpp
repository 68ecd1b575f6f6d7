/*
 * Turns a camera's node, field of view and screen rectangle into matrices, rays and point
 * conversions, and finds the live cameras. Construction and destruction enter and remove the
 * object in a shared list, which All hands out and Main searches. PixelRect is the base of the
 * projection work: Aspect divides its sides, ProjectionMatrix uses that aspect, and both point
 * conversions map between its pixels and the −1..1 range. Nothing is cached here, so a changed
 * field or node shows in the next call.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/render/detail/live_list.h"

VTR_ENUM(vtr::CameraClear, Sky, SolidColor, DepthOnly);

namespace vtr {

VTR_COMPONENT(Camera);

Camera::Camera() {
    detail::LiveList<Camera>::Add(this);
}
Camera::~Camera() {
    detail::LiveList<Camera>::Remove(this);
}

void Camera::Fields(FieldVisitor& f) {
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("clearFlags", clearFlags);
    f("backgroundColor", backgroundColor);
    f("skyTopColor", skyTopColor);
    f("skyHorizonColor", skyHorizonColor);
    f("depth", depth);
    f("rect", rect);
}

Camera* Camera::Main() {
    for (Camera* camera : All()) {
        if (camera->IsActiveAndEnabled() && camera->GetObject().CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::All() {
    return detail::LiveList<Camera>::All();
}

Rect Camera::PixelRect() const {
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The edges are clamped one by one, so a rectangle hanging off the screen is cut rather than
    // moved: x 0.5 with width 0.8 ends at 1.0, not 1.3, and covers the right half.
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect::MinMaxRect(x0 * width, y0 * height, x1 * width, y1 * height);
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Node& node = GetNode();
    return Matrix4x4::Inverse(Matrix4x4::TRS(node.Position(), node.Rotation(), Vector3::one));
}

Matrix4x4 Camera::ProjectionMatrix() const {
    // A far plane at or before the near plane would make a singular matrix.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // With near 0.3 and far 0.1 the far plane becomes 0.3003.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearPlane, farPlane);
}

Ray Camera::ScreenPointToRay(const Vector2& pixel) const {
    const Vector3 nearPoint = ScreenToWorldPoint({pixel.x, pixel.y, std::max(nearClipPlane, 1e-4f)});
    // One metre deeper on the same pixel, so the difference has a length even when the near plane
    // is tiny.
    const Vector3 farPoint = ScreenToWorldPoint({pixel.x, pixel.y, std::max(nearClipPlane, 1e-4f) + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4{view, 1.0f};
    const Rect pixels = PixelRect();
    // w is the view depth; a point on the camera plane has no screen position, keep it finite.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    return {pixels.x + (clip.x / w * 0.5f + 0.5f) * pixels.width,
            pixels.y + (clip.y / w * 0.5f + 0.5f) * pixels.height, view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Rect pixels = PixelRect();
    const float ndcX = pixels.width > 0.0f ? (screen.x - pixels.x) / pixels.width * 2.0f - 1.0f : 0.0f;
    const float ndcY = pixels.height > 0.0f ? (screen.y - pixels.y) / pixels.height * 2.0f - 1.0f : 0.0f;
    // In view space a pixel's ray is (ndcX · tan(fov/2) · aspect, ndcY · tan(fov/2), 1) · depth.
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // At 60 degrees tan(30°) is about 0.577, so the top edge (ndcY 1) lies 5.77 m above the axis
    // at a depth of 10 m.
    const Vector3 view{ndcX * tanHalf * Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
    const Node& node = GetNode();
    return node.Position() + node.Rotation() * view;
}

}  // namespace vtr
