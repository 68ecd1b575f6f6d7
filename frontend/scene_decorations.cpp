/*
 * Animates material textures by moving their horizontal offset, and flies a camera from mouse and
 * axis input. The arrow panel computes its offset from game time on each physics step, whereas Pop
 * counts a timer down per frame and adds to the offset it finds. The camera keeps yaw and pitch
 * itself, reading them from the node once on start.
 */
#include "frontend/scene_decorations.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/quaternion.h"
#include "platform/render/material.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"

namespace vtr {

VTR_COMPONENT(ArrowPanelAnimation);
VTR_COMPONENT(Pop);
VTR_COMPONENT(FreeflightCamera);

namespace {

constexpr float kArrowOffsetPeriod = 10.0f;
constexpr float kPopFrameStep = 0.125f;  // one of 8 frames
constexpr float kMaxPitch = 89.5f;       // degrees

Material* MaterialOf(const Component& component) {
    Renderer* renderer = component.GetComponent<Renderer>();
    return renderer != nullptr ? renderer->GetMaterial() : nullptr;
}

}  // namespace

float ArrowPanelOffset(float time, float speed, bool toLeft) {
    // fmod wraps the offset: at speed 1 a time of 12.5 gives 2.5, or -2.5 to the left.
    const float offset = std::fmod(time * speed, kArrowOffsetPeriod);
    return toLeft ? -offset : offset;
}

void ArrowPanelAnimation::Fields(FieldVisitor& f) {
    f("StartAnimation", StartAnimation);
    f("AnimationSpeed", AnimationSpeed);
    f("ToLeft", ToLeft);
}

void ArrowPanelAnimation::OnPhysicsStep() {
    if (!StartAnimation) return;
    Material* material = MaterialOf(*this);
    if (material == nullptr) return;
    // The offset is read first so that its y part survives the write.
    Vector2 offset = material->MainTextureOffset();
    offset.x = ArrowPanelOffset(Time::GameTime(), AnimationSpeed, ToLeft);
    material->SetMainTextureOffset(offset);
}

void Pop::Fields(FieldVisitor& f) {
    f("StartAnimation", StartAnimation);
    f("AnimationSpeed", AnimationSpeed);
}

void Pop::OnFrame() {
    if (!StartAnimation) return;
    timer -= Time::FrameTime();
    if (timer > 0.0f) return;
    // The timer restarts from the full interval, so one frame takes at most one step however long
    // it lasted. It starts at 0, so the first frame already steps.
    timer = AnimationSpeed;
    Material* material = MaterialOf(*this);
    if (material == nullptr) return;
    Vector2 offset = material->MainTextureOffset();
    // The eighth step goes from 0.875 to 1.0, which fmod turns back into 0.
    offset.x = std::fmod(offset.x + kPopFrameStep, 1.0f);
    material->SetMainTextureOffset(offset);
}

void FreeflightCamera::Fields(FieldVisitor& f) {
    f("sensitivityX", sensitivityX);
    f("sensitivityY", sensitivityY);
    f("speedNormal", speedNormal);
    f("speedFast", speedFast);
}

void FreeflightCamera::OnStart() {
    const Vector3 angles = GetNode().LocalRotation().EulerAngles();
    yaw_ = angles.y;
    // Pitch is kept signed: an angle of 350 becomes -10, which the clamp in OnFrame would
    // otherwise force to the upper limit.
    pitch_ = angles.x > 180.0f ? angles.x - 360.0f : angles.x;
    // Physics must not turn the body, because yaw_ and pitch_ are not read back from the node.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetFreezeRotation(true);
}

void FreeflightCamera::OnFrame() {
    Node& node = GetNode();
    if (Input::GetMouseButton(1)) {
        yaw_ += Input::GetAxis("Mouse X") * sensitivityX;
        pitch_ = std::clamp(pitch_ - Input::GetAxis("Mouse Y") * sensitivityY, -kMaxPitch, kMaxPitch);
        // The rotation is rebuilt from the two angles with zero roll, so the view cannot tilt
        // sideways over time.
        node.SetLocalRotation(Quaternion::Euler(pitch_, yaw_, 0.0f));
    }
    const float speed = Input::GetKey(KeyCode::LeftShift) ? speedFast : speedNormal;
    const Vector3 move = node.Forward() * Input::GetAxis("Vertical") + node.Right() * Input::GetAxis("Horizontal");
    node.SetLocalPosition(node.LocalPosition() + move * (speed * Time::FrameTime()));
}

}  // namespace vtr
