#include "frontend/scene_decorations.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace vtr {

VTR_COMPONENT(ArrowPanelAnimation);
VTR_COMPONENT(Pop);

namespace {

constexpr float kArrowOffsetPeriod = 10.0f;
constexpr float kPopFrameStep = 0.125f;  // one of 8 frames

Material* MaterialOf(const Component& component) {
    Renderer* renderer = component.GetComponent<Renderer>();
    return renderer != nullptr ? renderer->GetMaterial() : nullptr;
}

}  // namespace

float ArrowPanelOffset(float time, float speed, bool toLeft) {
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
    timer = AnimationSpeed;
    Material* material = MaterialOf(*this);
    if (material == nullptr) return;
    Vector2 offset = material->MainTextureOffset();
    offset.x = std::fmod(offset.x + kPopFrameStep, 1.0f);
    material->SetMainTextureOffset(offset);
}

}  // namespace vtr
