/*
 * Runs a scene in which one car of a list is driven at a time. Start-up looks up the camera and
 * touch manager, loads the waypoints and activates the first car; each frame then handles the
 * switch and reset inputs before counting the recovery timer down. Switching and resetting both
 * find the driven car through ActiveCar, which Activate keeps in step with the cars' active flags
 * and the camera target.
 */
#include "control/free_drive_manager.h"

#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "race/ivtr_camera.h"
#include "touch/ivtr_tcm.h"
#include "touch/tapcraft_manager_base.h"

namespace vtr {

VTR_COMPONENT(FreeDriveManager);

namespace {

bool ResetItemPressed(const iVtrTCM* manager) {
    if (manager == nullptr) return false;
    const iVtrTCM::TouchItemList& items = manager->TouchItems();
    const auto index =
        static_cast<size_t>(TapcraftManagerBase::ListIndex(TapcraftManagerBase::TouchItemName::ResetButton));
    // A list too short for the reset item, or an empty slot in it, counts as not pressed.
    const iVtrTouchItem* item = index < items.size() ? items[index].Get() : nullptr;
    return item != nullptr && item->IsPressed();
}

}  // namespace

void FreeDriveManager::Fields(FieldVisitor& f) {
    f("Cars", Cars);
    f("ActiveCar", ActiveCar);
    f("Waypoints", Waypoints);
    f("ControlsResetBinding", ControlsResetBinding);
    f("ControlsSwitchCarBinding", ControlsSwitchCarBinding);
}

void FreeDriveManager::OnStart() {
    if (Object* camera = FindObject("_GameCamera")) camera_ = camera->GetComponent<IVtrCamera>();
    for (const char* name : {"_TapcraftProManager", "_VtrTapcraftManager"}) {
        // The second name is tried only while no touch interface has been found, so an object
        // under the first name that lacks the component does not block it.
        if (Object* touch = FindObject(name); touch != nullptr && !touch_)
            touch_ = touch->GetComponent<iVtrTCM>();
    }
    // GetWaypoints reads this container, so it has to be assigned first.
    recovery_.waypointContainer = Waypoints;
    recovery_.GetWaypoints();
    if (Cars.empty()) {
        Log::Warning("VANTOR WARNING\r\nFreeDriveManager on \"" + GetObject().Name() +
                     "\" has no cars to drive");
        return;
    }
    // An index outside the list falls back to the first car.
    if (ActiveCar < 0 || ActiveCar >= static_cast<int32_t>(Cars.size())) ActiveCar = 0;
    Activate(ActiveCar);
}

void FreeDriveManager::OnFrame() {
    // Switching comes first, so when both inputs arrive in one frame the reset moves the car just
    // switched to.
    if (Input::GetButtonDown(ControlsSwitchCarBinding)) SwitchCar();
    if (Input::GetButtonDown(ControlsResetBinding) || ResetItemPressed(touch_.Get())) ResetCar();
    if (Object* car = Current()) recovery_.layerChangeForIgnoreProcessor(car->GetNode(), Time::FrameTime());
}

Object* FreeDriveManager::Current() const {
    if (ActiveCar < 0 || ActiveCar >= static_cast<int32_t>(Cars.size())) return nullptr;
    return Cars[static_cast<size_t>(ActiveCar)].Get();
}

void FreeDriveManager::SwitchCar() {
    const int32_t count = static_cast<int32_t>(Cars.size());
    if (count < 2) return;
    const Object* from = Current();
    int32_t next = ActiveCar;
    // A car that has left the scene is skipped.
    for (int32_t step = 1; step < count; ++step) {
        // Wraps round the end of the list: with 3 cars and ActiveCar 2 it tries 0, then 1.
        // Stopping at count - 1 steps keeps the current car from being its own successor.
        const int32_t candidate = (ActiveCar + step) % count;
        if (Cars[static_cast<size_t>(candidate)].Get() != nullptr) {
            next = candidate;
            break;
        }
    }
    // No other car is left in the scene, so the driven one carries on untouched.
    if (next == ActiveCar) return;
    Object* to = Cars[static_cast<size_t>(next)].Get();
    // If the old car has left the scene there is no place to take over, and the next car starts
    // where it stands.
    if (from != nullptr) {
        const Node& place = from->GetNode();
        // A little higher, so that the next car settles onto its wheels.
        to->GetNode().SetPositionAndRotation(place.Position() + Vector3(0.0f, 0.3f, 0.0f), place.Rotation());
    }
    Activate(next);
    // The new car starts from rest, whatever velocity its body still holds.
    if (Rigidbody* body = to->GetComponent<Rigidbody>()) {
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
    }
}

bool FreeDriveManager::ResetCar() {
    Object* car = Current();
    if (car == nullptr) return false;
    const Node* nearest = CarRecovery::GetClosestWP(recovery_.waypoints, car->GetNode().Position());
    if (nearest == nullptr) return false;
    recovery_.PlaceCar(car->GetNode(), car->GetComponent<Rigidbody>(), nearest->Position(),
                       nearest->Forward());
    return true;
}

// Visits the whole list rather than just the old and new car, so cars that the scene left switched
// on are switched off too. ActiveCar is set first because Current reads it further down.
void FreeDriveManager::Activate(int32_t index) {
    ActiveCar = index;
    for (size_t i = 0; i < Cars.size(); ++i) {
        if (Object* car = Cars[i].Get()) car->SetActive(static_cast<int32_t>(i) == index);
    }
    Object* car = Current();
    if (car == nullptr) return;
    if (IVtrCamera* camera = camera_.Get()) {
        // A car can carry its own aiming node for the camera; without one the camera follows the
        // root.
        Node* target = car->GetNode().Find("_CameraTarget");
        camera->SetTargetVehicle(target != nullptr ? target : &car->GetNode());
    }
}

}  // namespace vtr
