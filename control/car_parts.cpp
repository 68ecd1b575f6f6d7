/*
 * Gathers the components a controller works with and keeps references to them for its later steps.
 * FindCarParts has to run first, as it alone fills the wheel list and the body reference here;
 * ApplyMassSetup and ReadMotion then resolve those references on each call and cope with a missing
 * body.
 */
#include "control/car_parts.h"

#include <string>

#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"

namespace vtr {

void CarParts::CarPartFields(FieldVisitor& f) {
    f("CarSetup", CarSetup);
    f("CarWheels", CarWheels);
    f("CarEngine", CarEngine);
}

bool CarParts::FindCarParts(const Component& controller) {
    CarSetup = controller.GetComponent<VtrCar_Setup>();
    CarEngine = controller.GetComponent<VtrCar_Engine>();
    // The body is left out of the check below: without one the search still succeeds,
    // ApplyMassSetup does nothing and ReadMotion reports zero velocity.
    body_ = controller.GetComponent<Rigidbody>();
    const VtrCar_Setup* setup = CarSetup.Get();
    if (setup == nullptr || !CarEngine) {
        Log::Warning("VANTOR WARNING\r\n" + std::string(controller.Type().name) + " on \"" +
                     controller.GetObject().Name() +
                     "\" needs a VtrCar_Setup and a VtrCar_Engine on the same object; it does nothing");
        return false;
    }
    // Copies the list, so a later change to the set-up's Wheels does not reach the controller.
    CarWheels = setup->Wheels;
    return true;
}

void CarParts::ApplyMassSetup(const Ref<Node>& centerOfMass) const {
    Rigidbody* body = body_.Get();
    VtrCar_Setup* setup = CarSetup.Get();
    if (body == nullptr || setup == nullptr) return;
    if (const Node* centre = centerOfMass.Get()) body->SetCenterOfMass(centre->LocalPosition());
    setup->ApplyInertiaFactor();
}

ControllerSmoothing::CarMotion CarParts::ReadMotion(const Node& car) const {
    return ControllerSmoothing::ReadCarMotion(body_.Get(), CarWheels, car.Forward());
}

}  // namespace vtr
