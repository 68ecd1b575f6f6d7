#pragma once
// What every controller finds on its car's root object on start: the set-up, the engine, the wheels
// (the set-up's Wheels) and the rigid body, and what the steering reads of the car in motion. A
// controller without a set-up or an engine warns once and does nothing.

#include <vector>

#include "control/controller_smoothing.h"
#include "platform/core/ref.h"

namespace vtr {

class Component;
class FieldVisitor;
class Node;
class Rigidbody;
class VtrCar_Engine;
class VtrCar_Setup;
class VtrCar_Wheel;

class CarParts {
public:
    Ref<VtrCar_Setup> CarSetup;
    std::vector<Ref<VtrCar_Wheel>> CarWheels;  // CarSetup.Wheels
    Ref<VtrCar_Engine> CarEngine;

    // CarSetup, CarWheels, CarEngine.
    void CarPartFields(FieldVisitor& f);

protected:
    // Finds the parts on CONTROLLER's object; false, after a warning naming the controller and its
    // object, without a set-up or an engine.
    bool FindCarParts(const Component& controller);
    // The older controllers' mass set-up: the body's centre of mass at CENTEROFMASS's local position
    // (when set) and the set-up's inertia factor. The set-up scales the collider-derived tensor,
    // never the body's current one, so applying it here again cannot compound the factor.
    void ApplyMassSetup(const Ref<Node>& centerOfMass) const;
    // The body's velocity and the slip-correction target of the first wheel, for CAR's heading.
    ControllerSmoothing::CarMotion ReadMotion(const Node& car) const;

    Ref<Rigidbody> body_;
};

}  // namespace vtr
