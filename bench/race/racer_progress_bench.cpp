// The registration component's frame step for a field of cars driving round a track: the remaining
// distance along the distance points, the wrong-way test and the record's upkeep. Reports the time
// per car and frame and the heap allocations per frame (through operator new; the frame step must
// allocate nothing).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/common/allocation_counter.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_module.h"
#include "race/race_manager.h"
#include "race/racer_register.h"

namespace vtr {
namespace {

constexpr int kCars = 16;
constexpr float kMetresPerFrame = 0.6f;  // about 130 km/h at 60 frames per second

// An oval of about 700 m: two 200 m straights joined by half circles of radius 50.
std::string TrackScene() {
    std::string waypoints;
    const int count = 24;
    for (int i = 0; i < count; ++i) {
        const float s = 714.0f * static_cast<float>(i) / static_cast<float>(count);
        float x;
        float z;
        if (s < 200.0f) {
            x = s;
            z = 0.0f;
        } else if (s < 357.0f) {
            const float a = (s - 200.0f) / 50.0f;
            x = 200.0f + 50.0f * std::sin(a);
            z = 50.0f - 50.0f * std::cos(a);
        } else if (s < 557.0f) {
            x = 200.0f - (s - 357.0f);
            z = 100.0f;
        } else {
            const float a = (s - 557.0f) / 50.0f;
            x = -50.0f * std::sin(a);
            z = 50.0f + 50.0f * std::cos(a);
        }
        if (!waypoints.empty()) waypoints += ",";
        waypoints += R"({"name": ")" + std::to_string(i + 1) + R"(", "position": [)" + std::to_string(x) +
                     ", 0, " + std::to_string(z) + "]}";
    }
    return R"({"objects": [
      {"name": "_RaceManager", "components": [
        {"type": "Race_Manager", "fields": {"Waypoints": "Track/Waypoints", "FinishPoint": "Track/Finish",
                                            "RaceLaps": 3}},
        {"type": "SplineInterpolator"}]},
      {"name": "Track", "children": [
        {"name": "Waypoints", "children": [)" +
           waypoints + R"(]},
        {"name": "Finish", "rotation": [0, 90, 0]}]}]})";
}

struct Car {
    Racer_Register* racer = nullptr;
    size_t next = 1;  // the chain point it drives to
};

// KCARS cars spread round the track, each driving along the distance points; one iteration is
// one frame of every car's registration step.
void BM_RacerProgressFrame(benchmark::State& state) {
    EngineConfig config;
    config.headless = true;
    Engine engine(config);
    engine.AddModule(std::make_unique<PhysicsModule>());
    if (!engine.LoadSceneFromText(TrackScene(), "bench_track.json")) {
        state.SkipWithError("the track did not load");
        return;
    }
    engine.RunFrame();  // the race manager starts (without a camera its set-up stops early)
    Race_Manager& manager = *FindObjectOfType<Race_Manager>();
    manager.CreateDistanceMeasurementTransforms();
    std::vector<Vector3> chain;
    for (const Ref<Node>& point : manager.DistanceMeasurementObjects) chain.push_back(point->Position());
    if (chain.size() < 2) {
        state.SkipWithError("no distance points");
        return;
    }

    std::vector<Car> cars;
    for (int i = 0; i < kCars; ++i) {
        Object& root = CreateObject("Car " + std::to_string(i));
        CreateObject("_DistancePoint").GetNode().SetParent(&root.GetNode(), false);
        const size_t at = static_cast<size_t>(i) * (chain.size() - 1) / kCars;
        root.GetNode().SetPosition(chain[at]);
        root.GetNode().LookAt(chain[at + 1]);
        cars.push_back({&root.AddComponent<Racer_Register>(), at + 1});
    }
    engine.RunFrame();  // the cars start and register

    auto frame = [&cars, &chain] {
        for (Car& car : cars) {
            Node& node = car.racer->GetNode();
            Vector3 position = node.Position();
            const Vector3 toNext = chain[car.next] - position;
            if (toNext.Magnitude() <= kMetresPerFrame) {
                position = chain[car.next];
                car.next = (car.next + 1) % chain.size();
            } else {
                position += toNext.Normalized() * kMetresPerFrame;
            }
            node.SetPosition(position);
            node.LookAt(chain[car.next]);
            car.racer->OnFrame();
        }
    };
    for (int i = 0; i < 600; ++i) frame();  // every car round a good part of its lap first
    const long before = bench::AllocationCount();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    const long allocations = bench::AllocationCount() - before;
    state.counters["car_frame"] =
        benchmark::Counter(static_cast<double>(kCars),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["points"] = static_cast<double>(chain.size());
    if (allocations != 0) state.SkipWithError("the registration frame step allocated on the heap");
}
BENCHMARK(BM_RacerProgressFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vtr

BENCHMARK_MAIN();
