// The car's own physics step: VtrCar_Setup, VtrCar_Engine and four VtrCar_Wheel of the fixture car
// (tests/fixtures/vehicle), at standstill (about ten tyre sub-steps per wheel), at 50 km/h and at
// 150 km/h, called directly so that only the car's work is timed; and one whole physics frame of
// 16 such cars circling on a 20,000-triangle track, with the integration. Reports µs per car-step
// and the heap allocations per step (through operator new; the car's step must allocate nothing).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "bench/common/allocation_counter.h"
#include "bench/common/rolling_track.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/geometry/mesh.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"
#include "vehicle/step_order.h"

namespace vtr {

// Holds a road speed with throttle and brake, and a steady steer; at the controller's slot.
class BenchSpeedHolder : public Component {
public:
    float targetKmh = 0.0f;
    float steer = 0.0f;

    void OnPhysicsStep() override {
        VtrCar_Engine* engine = GetComponent<VtrCar_Engine>();
        Rigidbody* body = GetComponent<Rigidbody>();
        if (engine == nullptr || body == nullptr) return;
        const float error = targetKmh - body->Velocity().Magnitude() * 3.6f;
        engine->throttle = std::clamp(error * 0.2f, 0.0f, 1.0f);
        engine->brake = std::clamp(-error * 0.2f, 0.0f, 1.0f);
        engine->steer = steer;
    }
};
VTR_COMPONENT_ORDERED(BenchSpeedHolder, StepOrder::kCarController);

namespace {

constexpr float kStep = 0.02f;
const std::filesystem::path kFixtures = std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/fixtures/vehicle";

std::unique_ptr<Engine> MakeEngine() {
    EngineConfig config;
    config.headless = true;
    config.fixedFrameTime = kStep;
    config.resourcesDir = kFixtures;
    config.projectSettingsFile = kFixtures / "project.json";
    auto engine = std::make_unique<Engine>(config);
    engine->AddModule(std::make_unique<PhysicsModule>());
    Time::SetStepLength(kStep);
    return engine;
}

struct CarParts {
    VtrCar_Setup* setup = nullptr;
    VtrCar_Engine* engine = nullptr;
    std::vector<VtrCar_Wheel*> wheels;
    BenchSpeedHolder* holder = nullptr;
};

CarParts SpawnCar(const Vector3& position) {
    const std::shared_ptr<Template> car = LoadTemplate("templates/car");
    if (!car) throw std::runtime_error("the fixture car template did not load");
    Object& root = Instantiate(*car, position, Quaternion::Identity());
    CarParts parts;
    parts.setup = root.GetComponent<VtrCar_Setup>();
    parts.engine = root.GetComponent<VtrCar_Engine>();
    parts.wheels = root.GetComponentsInChildren<VtrCar_Wheel>();
    parts.holder = &root.AddComponent<BenchSpeedHolder>();
    return parts;
}

// One car on the flat fixture ground, brought to SPEED (km/h) by the loop; then only the car's
// components step, in their execution order, while the body keeps its velocity.
void BM_CarStep(benchmark::State& state) {
    const float speed = static_cast<float>(state.range(0));
    auto engine = MakeEngine();
    if (!engine->LoadSceneNow("scenes/flat_ground.json")) {
        state.SkipWithError("the flat ground did not load");
        return;
    }
    CarParts car = SpawnCar(Vector3::zero);
    car.holder->targetKmh = speed;
    engine->RunFrames(static_cast<int>(12.0f / kStep));  // up to speed and settled
    car.holder->SetEnabled(false);

    // At rest the wheels are held still, so that every wheel takes its full ten tyre sub-steps
    // (left alone, a wheel trembles by a fraction of a rad/s and takes nine).
    const bool atRest = speed == 0.0f;
    auto step = [&car, atRest] {
        if (atRest) {
            for (VtrCar_Wheel* wheel : car.wheels) wheel->angularVelocity = 0.0f;
        }
        car.setup->OnPhysicsStep();
        car.engine->OnPhysicsStep();
        for (VtrCar_Wheel* wheel : car.wheels) wheel->OnPhysicsStep();
    };
    step();  // any first-use work out of the way
    int subSteps = 0;
    const long before = bench::AllocationCount();
    for (auto _ : state) {
        step();
        benchmark::ClobberMemory();
    }
    const long allocations = bench::AllocationCount() - before;
    for (const VtrCar_Wheel* wheel : car.wheels) subSteps += wheel->slipRes;
    // Seconds per car-step, shown with an SI prefix ("8.6u" is 8.6 µs).
    state.counters["car_step"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["sub_steps_per_wheel"] =
        static_cast<double>(subSteps) / static_cast<double>(car.wheels.size());
    state.counters["km_h"] = static_cast<double>(car.engine->SpeedAsKM);
    if (allocations != 0) state.SkipWithError("the car's physics step allocated on the heap");
}
BENCHMARK(BM_CarStep)->Arg(0)->Arg(50)->Arg(150)->Unit(benchmark::kMicrosecond);

constexpr float kCell = 5.0f;  // m, a quad of the track
constexpr float kRoll = 0.3f;  // m, the track's height swing
constexpr int kCars = 16;

// 16 cars circling at 60 km/h on a gently rolling 500 m × 500 m track of 20,000 triangles: one
// iteration is one frame with one physics step (the cars' components and the integration).
void BM_SixteenCarsOnATrack(benchmark::State& state) {
    auto engine = MakeEngine();
    if (!engine->LoadSceneFromText(R"({"objects": []})", "empty")) {
        state.SkipWithError("the empty scene did not load");
        return;
    }
    Object& track = CreateObject("Track");
    track.AddComponent<MeshCollider>().SetMesh(bench::MakeRollingTrack(kCell, kRoll));
    std::vector<CarParts> cars;
    for (int i = 0; i < kCars; ++i) {
        const float x = static_cast<float>(i % 4 - 2) * 100.0f + 50.0f;
        const float z = static_cast<float>(i / 4 - 2) * 100.0f + 50.0f;
        cars.push_back(SpawnCar(Vector3(x, 0.5f, z)));
        cars.back().holder->targetKmh = 60.0f;
        cars.back().holder->steer = 0.4f;
    }
    engine->RunFrames(static_cast<int>(8.0f / kStep));  // up to speed, circling
    const long before = bench::AllocationCount();
    for (auto _ : state) engine->RunFrame();
    const long allocations = bench::AllocationCount() - before;
    const double iterations = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["car_step"] =
        benchmark::Counter(static_cast<double>(kCars),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / iterations;
    float slowest = 1e9f;
    for (const CarParts& car : cars) slowest = std::min(slowest, car.engine->SpeedAsKM);
    state.counters["slowest_km_h"] = static_cast<double>(slowest);
}
BENCHMARK(BM_SixteenCarsOnATrack)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vtr

BENCHMARK_MAIN();
