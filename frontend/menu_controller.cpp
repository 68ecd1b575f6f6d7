/*
 * Lets the player choose a car by pointing at it, then loads the race. OnFrame turns a click or
 * touch into a pixel, PickAt casts a ray through it, PickByName maps the hit object's name to a
 * number, and Select updates the turntables and stores the choice. That choice is static, so it
 * outlives this scene and the race can read it.
 */
#include "frontend/menu_controller.h"

#include <array>

#include "frontend/start_screen.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/gui/retained_ui.h"
#include "platform/gui/ui_actions.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace vtr {

VTR_COMPONENT(MenuController);
VTR_COMPONENT(Rotate);

namespace {

[[maybe_unused]] const bool kActionsRegistered = [] {
    UIActions::Register("MenuController.StartGame", &MenuController::StartGame);
    return true;
}();

// The rotation is reset only when switching off, so choosing the car that already turns does not
// make it jump. A car without a Rotate component is still reset.
void SetTurntable(Node* car, bool on, const Quaternion& startRotation) {
    if (car == nullptr) return;
    if (Rotate* turntable = car->GetObject().GetComponent<Rotate>()) turntable->SetEnabled(on);
    if (!on) car->SetLocalRotation(startRotation);
}

}  // namespace

void MenuController::Fields(FieldVisitor& f) {
    f("inputCamera", inputCamera);
    f("vehicle1", vehicle1);
    f("vehicle2", vehicle2);
    f("vehicle3", vehicle3);
    f("PanelControl", PanelControl);
    f("labelLoading", labelLoading);
    f("PlayButton", PlayButton);
    f("StartRotation1", StartRotation1);
    f("StartRotation2", StartRotation2);
    f("StartRotation3", StartRotation3);
    f("scaleX", scaleX);
    f("scaleY", scaleY);
}

void MenuController::OnCreate() {
    // Remembers the resting pose before any turntable has moved the car; Select later restores it.
    if (Node* car = vehicle1.Get()) StartRotation1 = car->LocalRotation();
    if (Node* car = vehicle2.Get()) StartRotation2 = car->LocalRotation();
    if (Node* car = vehicle3.Get()) StartRotation3 = car->LocalRotation();
    for (Node* car : {vehicle1.Get(), vehicle2.Get(), vehicle3.Get()}) {
        if (car == nullptr) continue;
        if (Rotate* turntable = car->GetObject().GetComponent<Rotate>()) turntable->SetEnabled(car == vehicle1.Get());
    }
    if (inputCamera.Get() == nullptr) inputCamera = Camera::Main();
}

void MenuController::OnFrame() {
    if (Application::IsPhone()) {
        const auto& touches = Input::Touches();
        // Requiring exactly one touch means a second finger landing while the first is held picks
        // nothing.
        if (touches.size() == 1 && touches.front().phase == TouchPhase::Began) PickAt(touches.front().position);
    } else if (Input::GetMouseButtonDown(0)) {
        PickAt(Input::MousePosition());
    }
}

void MenuController::PickAt(Vector2 pixel) {
    // The inputCamera reference matters only on a phone; elsewhere the main camera is looked up at
    // each click.
    Camera* camera = Application::IsPhone() ? inputCamera.Get() : Camera::Main();
    if (camera == nullptr) return;
    if (const auto hit = Physics::Raycast(camera->ScreenPointToRay(pixel))) PickByName(hit->GetObject().Name());
}

void MenuController::PickByName(std::string_view name) {
    if (name == "Vehicle-1") {
        Select(1);
    } else if (name == "Vehicle-2") {
        Select(2);
    } else if (name == "Vehicle-3") {
        Select(3);
    }
}

// Select(2) stops and resets cars 1 and 3, starts car 2 and stores 2.
void MenuController::Select(int index) {
    SetTurntable(vehicle1.Get(), index == 1, StartRotation1);
    SetTurntable(vehicle2.Get(), index == 2, StartRotation2);
    SetTurntable(vehicle3.Get(), index == 3, StartRotation3);
    objectIndex = index;
}

// The label and button are optional; the race loads without them.
void MenuController::StartGame() {
    if (UIText* label = labelLoading.Get()) label->SetText("Loading ....");
    if (UIButton* button = PlayButton.Get()) button->GetObject().SetActive(false);
    SceneManager::LoadScene(StartScreen::gameplayName);
}

void Rotate::Fields(FieldVisitor& f) {
    f("degreesPerSecond", degreesPerSecond);
}

// Scaling by the frame time keeps the speed independent of the frame rate: at 50 degrees per
// second, a 0.02 s frame turns the node by 1 degree.
void Rotate::OnFrame() {
    GetNode().Rotate(Vector3{0.0f, 1.0f, 0.0f}, degreesPerSecond * Time::FrameTime(), Space::Self);
}

}  // namespace vtr
