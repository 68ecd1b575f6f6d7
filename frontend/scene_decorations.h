#pragma once
// Small animations of the menu and race scenes, on the material of their object's renderer.

#include "platform/core/component.h"

namespace vtr {

// Scrolls the texture sideways: offset x = time × AnimationSpeed (negated with ToLeft), taken
// modulo 10 so that it keeps moving after 10 s instead of sticking at 0.
class ArrowPanelAnimation : public Component {
public:
    bool StartAnimation = true;
    float AnimationSpeed = 1.0f;
    bool ToLeft = false;

    void Fields(FieldVisitor& f) override;
    void OnPhysicsStep() override;
};

// The scroll offset of an arrow panel at game time TIME.
float ArrowPanelOffset(float time, float speed, bool toLeft);

// Steps through a strip of 8 frames: every AnimationSpeed seconds the texture's offset x moves on
// by 0.125.
class Pop : public Component {
public:
    bool StartAnimation = true;
    float AnimationSpeed = 0.1f;
    float timer = 0.0f;

    void Fields(FieldVisitor& f) override;
    void OnFrame() override;
};

// A free-flying camera for looking round a scene: while the right mouse button is held, the axes
// "Mouse X" and "Mouse Y" turn it (pitch held within ±89.5°); "Vertical" and "Horizontal" move it
// forward and sideways at speedNormal, or speedFast while left shift is held (metres per second).
class FreeflightCamera : public Component {
public:
    float sensitivityX = 5.0f;
    float sensitivityY = 5.0f;
    float speedNormal = 10.0f;
    float speedFast = 50.0f;

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

private:
    float yaw_ = 0.0f;    // degrees
    float pitch_ = 0.0f;  // degrees, positive looks down
};

}  // namespace vtr
