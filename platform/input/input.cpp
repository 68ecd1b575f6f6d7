/*
 * Answers game code's input queries by forwarding each one to the current InputState; nothing is
 * cached here. Queries about edges (down, up) also pass Time::InPhysicsStep(), so the same call
 * can read the physics latch inside a physics step and the frame's edges elsewhere. Held states,
 * positions, axes and text are asked without that flag.
 */
#include "platform/input/input.h"

#include "platform/core/time.h"
#include "platform/input/input_state.h"

namespace vtr {
namespace {
// Const, so that the queries cannot change the state; SetMultiTouch, the one call here that
// writes, goes to InputState::Current() directly.
const InputState& State() {
    return InputState::Current();
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    return State().Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return State().KeyDown(key, Time::InPhysicsStep());
}
bool Input::GetKeyUp(KeyCode key) {
    return State().KeyUp(key, Time::InPhysicsStep());
}

Vector2 Input::MousePosition() {
    return State().MousePosition();
}
bool Input::GetMouseButton(int button) {
    return State().MouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return State().MouseButtonDown(button, Time::InPhysicsStep());
}
bool Input::GetMouseButtonUp(int button) {
    return State().MouseButtonUp(button, Time::InPhysicsStep());
}

const std::vector<Touch>& Input::Touches() {
    return State().Touches();
}
int Input::TouchCount() {
    return static_cast<int>(State().Touches().size());
}
void Input::SetMultiTouch(bool enabled) {
    InputState::Current().SetMultiTouch(enabled);
}
bool Input::MultiTouch() {
    return State().MultiTouch();
}

const std::string& Input::InputString() {
    return State().InputString();
}
Vector3 Input::Acceleration() {
    return State().Acceleration();
}

float Input::GetAxis(std::string_view name) {
    return State().Axis(name);
}
float Input::GetAxisRaw(std::string_view name) {
    return State().AxisRaw(name);
}
bool Input::GetButton(std::string_view name) {
    return State().Button(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return State().ButtonDown(name, Time::InPhysicsStep());
}
bool Input::GetButtonUp(std::string_view name) {
    return State().ButtonUp(name, Time::InPhysicsStep());
}

}  // namespace vtr
