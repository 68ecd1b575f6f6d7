#pragma once
// The car screen: three car models on turntables ("Vehicle-1" … "Vehicle-3" are their colliders'
// object names). A left click (a single finger that touches down, on a phone) on a car turns its
// turntable on, stops and resets the other two and makes it the chosen car; the start button
// loads the race.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"

namespace vtr {

class Camera;
class Node;
class UIButton;
class UIText;

class MenuController : public Component {
public:
    Ref<Camera> inputCamera;  // the main camera when not set
    Ref<Node> vehicle1, vehicle2, vehicle3;
    Ref<Node> PanelControl;
    Ref<UIText> labelLoading;
    Ref<UIButton> PlayButton;
    Quaternion StartRotation1, StartRotation2, StartRotation3;
    float scaleX = 1.0f, scaleY = 1.0f;  // kept for the scene; the layout scales by itself

    // The chosen car, 1 to 3; the race manager takes the player's template by it.
    static inline int objectIndex = 3;

    void Fields(FieldVisitor& f) override;
    void OnCreate() override;
    void OnFrame() override;

    // Picks the car whose collider object is named NAME ("Vehicle-1" … "Vehicle-3"); other names
    // change nothing.
    void PickByName(std::string_view name);
    // Casts from the input camera through a screen pixel (origin bottom-left) and picks what it hits.
    void PickAt(Vector2 pixel);
    void StartGame();

private:
    void Select(int index);
};

// Turns its node about its own up axis, 50 degrees per second.
class Rotate : public Component {
public:
    float degreesPerSecond = 50.0f;

    void Fields(FieldVisitor& f) override;
    void OnFrame() override;
};

}  // namespace vtr
