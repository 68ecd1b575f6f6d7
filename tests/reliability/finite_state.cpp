/*
 * Walks one car and reports the first of its numbers that is NaN or infinite, or a gear index
 * outside the gear list. FirstNonFiniteValue passes a single Checker through CheckBody,
 * CheckWheel, CheckEngine and CheckController in turn; the Checker keeps the first failure and
 * ignores what follows, so the order of the calls decides which field is named. The owner must be
 * set before each group of checks, because the text is put together when a check fails.
 */
#include "tests/reliability/finite_state.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "control/vtr_car_c2_controller_base.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"

namespace vtr::test {
namespace {

// %g writes nan and inf as words and drops trailing zeros: 0 gives "0", where std::to_string would
// give "0.000000". Six significant digits with sign and exponent fit well within 32 characters.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The path of NODE's object from the car's root, the root's own name first ("Car/Wheels/FL").
std::string PathFrom(const Node& root, const Node& node) {
    // The recursion climbs to the root and adds the names on the way back: FL gives "Car/Wheels" +
    // "/FL". A node outside the root's tree stops at its own topmost ancestor instead of following
    // a null parent.
    if (&node == &root || node.Parent() == nullptr) return node.GetObject().Name();
    return PathFrom(root, *node.Parent()) + "/" + node.GetObject().Name();
}

// Checks values in order and keeps the first that is not finite, named "OWNER MEMBER = VALUE".
class Checker {
public:
    void SetOwner(std::string owner) { owner_ = std::move(owner); }

    void operator()(std::string_view member, float value) {
        // The text is built only for the value that fails, so a healthy car costs no formatting
        // per field.
        if (!bad_ && !std::isfinite(value)) Fail(member, Number(value));
    }
    void operator()(std::string_view member, const Vector3& v) {
        if (bad_) return;
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            Fail(member, "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")");
        }
    }
    void operator()(std::string_view member, const Quaternion& q) {
        if (bad_) return;
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
            Fail(member,
                 "(" + Number(q.x) + ", " + Number(q.y) + ", " + Number(q.z) + ", " + Number(q.w) + ")");
        }
    }
    // An index that must lie in [0, COUNT).
    void Index(std::string_view member, int value, size_t count) {
        // The sign is tested first, so the cast sees no negative value. With 8 gears, 0 to 7 pass
        // and 8 fails; with an empty list every index fails.
        if (!bad_ && (value < 0 || static_cast<size_t>(value) >= count)) {
            Fail(member, std::to_string(value) + " (not one of the " + std::to_string(count) + " gears)");
        }
    }

    bool Bad() const { return bad_.has_value(); }
    // Moves the text out but leaves the optional engaged, so it is meant as the last call: Bad()
    // would stay true and a second Result() would hold an unspecified string.
    std::optional<std::string> Result() { return std::move(bad_); }

private:
    void Fail(std::string_view member, const std::string& value) {
        bad_ = owner_ + "." + std::string(member) + " = " + value;
    }

    std::string owner_;
    std::optional<std::string> bad_;
};

void CheckBody(Checker& check, const Node& node, const Rigidbody& body) {
    check("position", node.Position());
    check("rotation", node.Rotation());
    check("velocity", body.Velocity());
    check("angularVelocity", body.AngularVelocity());
    check("centerOfMass", body.CenterOfMass());
    check("inertiaTensor", body.InertiaTensor());
}

void CheckWheel(Checker& check, const VtrCar_Wheel& w) {
    check("angularVelocity", w.angularVelocity);
    check("rotation", w.rotation);
    check("compression", w.compression);
    check("normalForce", w.normalForce);
    check("fullCompressionSpringForce", w.fullCompressionSpringForce);
    check("slipRatio", w.slipRatio);
    check("slipAngle", w.slipAngle);
    check("slipVelo", w.slipVelo);
    check("longitunalSlipVelo", w.longitunalSlipVelo);
    check("lateralSlipVelo", w.lateralSlipVelo);
    check("maxSlip", w.maxSlip);
    check("maxAngle", w.maxAngle);
    check("suspensionForce", w.suspensionForce);
    check("roadForce", w.roadForce);
    check("force", w.force);
    check("wheelVelo", w.wheelVelo);
    check("localVelo", w.localVelo);
    check("groundNormal", w.groundNormal);
    check("up", w.up);
    check("right", w.right);
    check("forwardNormal", w.forwardNormal);
    check("rightNormal", w.rightNormal);
    check("groundCalc", w.groundCalc);
    check("localRotation", w.localRotation);
    check("inverseLocalRotation", w.inverseLocalRotation);
    check("camberAngle", w.camberAngle);
    check("oldAngle", w.oldAngle);
    check("totalFrictionTorque", w.totalFrictionTorque);
    check("invSlipRes", w.invSlipRes);
    check("wheelGrip", w.wheelGrip);
    check("sideGrip", w.sideGrip);
    check("driveTorque", w.driveTorque);
    check("driveFrictionTorque", w.driveFrictionTorque);
    check("drivetrainInertia", w.drivetrainInertia);
    check("brake", w.brake);
    check("handbrake", w.handbrake);
    check("steering", w.steering);
    check("suspensionForceInput", w.suspensionForceInput);
}

void CheckEngine(Checker& check, const VtrCar_Engine& e) {
    check("RPM", e.RPM);
    check("engineAngularVelo", e.engineAngularVelo);
    // Not a stored field: this call works the torque out, and it runs even after an earlier
    // failure, because arguments are evaluated before the Checker can skip them.
    check("torque", e.CalcEngineTorque());
    check("limitedTimeEngineVelo", e.limitedTimeEngineVelo);
    check("lockingTorque", e.lockingTorque);
    check("clutchInteral", e.clutchInteral);
    // The gear list belongs to the set-up. Without one there is no range to test against, so the
    // gear checks are skipped and the other fields still checked.
    if (const VtrCar_Setup* setup = e.CarSetup.Get()) {
        check.Index("CurrentGear", e.CurrentGear, setup->EngineData.Gears.size());
        // gearToChange counts only while isClutch is set; at other times an out-of-range value
        // passes.
        if (e.isClutch) check.Index("gearToChange", e.gearToChange, setup->EngineData.Gears.size());
    }
    check("SpeedAsKM", e.SpeedAsKM);
    check("SpeedAsMile", e.SpeedAsMile);
    check("TurboFill", e.TurboFill);
    check("slipRatio", e.slipRatio);
    check("totalSlip", e.totalSlip);
}

void CheckController(Checker& check, const VtrCar_C2_ControllerControllerBase& c) {
    check("throttleInput", c.throttleInput);
    check("steerInput", c.steerInput);
    check("throttle", c.throttle);
    check("brake", c.brake);
    check("steer", c.steer);
    check("handbrake", c.handbrake);
}

}  // namespace

std::optional<std::string> FirstNonFiniteValue(const Object& car) {
    const Node& root = car.GetNode();
    Checker check;
    // A missing component is passed over, not reported: an object with none of these parts yields
    // no failure.
    if (const Rigidbody* body = car.GetComponent<Rigidbody>()) {
        check.SetOwner(car.Name() + " Rigidbody");
        CheckBody(check, root, *body);
    }
    for (const VtrCar_Wheel* wheel : car.GetComponentsInChildren<VtrCar_Wheel>(true)) {
        // The Checker would ignore further wheels anyway; leaving the loop saves building their
        // paths.
        if (check.Bad()) break;
        check.SetOwner(PathFrom(root, wheel->GetNode()) + " VtrCar_Wheel");
        CheckWheel(check, *wheel);
    }
    if (const VtrCar_Engine* engine = car.GetComponent<VtrCar_Engine>()) {
        check.SetOwner(car.Name() + " VtrCar_Engine");
        CheckEngine(check, *engine);
    }
    if (const auto* controller = car.GetComponent<VtrCar_C2_ControllerControllerBase>()) {
        check.SetOwner(car.Name() + " " + std::string(controller->Type().name));
        CheckController(check, *controller);
    }
    return check.Result();
}

}  // namespace vtr::test
