#pragma once
// The reliability tests' watch over the cars of a scene: every physics step it runs the finite-state
// validator (tests/reliability/finite_state.h) on each watched car twice, before the cars' own
// steps (the state the last integration left) and after their wheels (what the vehicle code made
// of it), and keeps the first failure with its step. Between the two it traps invalid
// floating-point operations and divisions by zero (tests/reliability/float_traps.h), so that a bad
// number in the driver, controller, set-up, engine or wheel code stops the test where it is made.
//
// Two components bracket the cars' steps: VehicleStepOpen runs just before the drivers
// (vehicle/step_order.h) and VehicleStepClose just after the wheels. AddVehicleStepWatch puts both
// on a new object of the current scene.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {
class Object;
}

namespace vtr::test {

struct VehicleStepWatch {
    std::vector<Ref<Object>> cars;        // destroyed cars are skipped
    int step = 0;                         // physics steps watched so far
    std::optional<std::string> firstBad;  // "step 12, after the vehicle step: Car ... = nan"

    // Validates every car now; keeps the first failure under MOMENT.
    void Check(const char* moment);
};

class VehicleStepOpen : public Component {
public:
    VehicleStepWatch* watch = nullptr;
    void OnPhysicsStep() override;
};

class VehicleStepClose : public Component {
public:
    VehicleStepWatch* watch = nullptr;
    void OnPhysicsStep() override;
};

// Puts the two components on a new object "_VehicleStepWatch"; WATCH must outlive the scene.
void AddVehicleStepWatch(VehicleStepWatch& watch);

}  // namespace vtr::test
