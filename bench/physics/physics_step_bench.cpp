// One physics step of a race-like world: a static triangle-mesh track of 20,000 triangles, 16 car
// bodies held up by four ray-cast springs each (64 ray casts per step, as ray-cast wheels do), and
// the integration with its node write-back and callbacks. Reports µs per step and the heap
// allocations per step: through operator new (our code and the standard library; 0 in steady
// state) and through Bullet's allocator (Bullet allocates a little when a new pair of colliders
// starts to overlap, here when a bouncing car's box meets the track's bounding box again).
//
// Then one wheel's ground ray over the same track with 16 parked cars, moving 0.9 m a cast (a car at
// 160 km/h and 50 steps a second): through Physics::Raycast and through a RayProbe, which must
// report the same hits. Reports ns per cast, allocations per cast and the triangles the probe keeps.

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/common/allocation_counter.h"
#include "bench/common/rolling_track.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/geometry/mesh.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/ray_probe.h"
#include "platform/physics/rigidbody.h"

namespace {

std::atomic<long> g_bulletAllocations{0};

// Bullet's default allocator is malloc/free too (its aligned one sits on top of it), so the
// counting pair can be swapped in and out at any time.
void* CountedBulletAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

}  // namespace

namespace vtr {
namespace {

constexpr float kCell = 4.0f;  // m, a quad of the track
constexpr float kRoll = 0.5f;  // m, the track's height swing
constexpr int kCars = 16;
constexpr float kStep = 0.02f;

struct Car {
    Rigidbody* body;
    Vector3 wheels[4];  // local positions of the suspension tops
};

// Spring and damper per wheel plus a push that keeps the car on a circle of about 20 m.
void DriveCar(const Car& car) {
    Rigidbody& body = *car.body;
    const Node& node = body.GetNode();
    const Vector3 up = node.Up();
    constexpr float kRest = 0.9f;  // ray length: suspension travel plus wheel radius
    for (const Vector3& local : car.wheels) {
        const Vector3 top = node.TransformPoint(local);
        const auto hit = Physics::Raycast(top, -up, kRest);
        if (!hit) continue;
        const float compression = 1.0f - hit->distance / kRest;
        const float closing = Vector3::Dot(body.GetPointVelocity(top), up);
        body.AddForceAtPosition(up * (compression * 60000.0f - closing * 4000.0f), top);
    }
    const Vector3 forward = node.Forward();
    const Vector3 wanted = forward * 10.0f;
    Vector3 velocity = body.Velocity();
    velocity.y = 0.0f;
    body.AddForce((wanted - velocity) * 2.0f, ForceMode::Acceleration);
    const float yawError = 0.5f - body.AngularVelocity().y;
    body.AddTorque(Vector3::up * yawError * 2.0f, ForceMode::Acceleration);
}

// An engine with physics and the circular track, for one benchmark.
struct TrackWorld {
    static EngineConfig Config() {
        EngineConfig config;
        config.fixedFrameTime = kStep;
        return config;
    }
    TrackWorld() : engine(Config()) {
        engine.AddModule(std::make_unique<PhysicsModule>());
        physics = PhysicsModule::Current();
        CreateObject("Track").AddComponent<MeshCollider>().SetMesh(bench::MakeRollingTrack(kCell, kRoll));
    }
    Engine engine;
    PhysicsModule* physics = nullptr;
};

// Car I's place on the 60 m circle, HEIGHT metres up.
Vector3 GridPlace(int i, float height) {
    const float angle = static_cast<float>(i) / kCars * 6.2831853f;
    return {std::cos(angle) * 60.0f, height, std::sin(angle) * 60.0f};
}

void BM_PhysicsStep(benchmark::State& state) {
    TrackWorld world;
    PhysicsModule& physics = *world.physics;

    std::vector<Car> cars;
    for (int i = 0; i < kCars; ++i) {
        Object& root = CreateObject("Car" + std::to_string(i));
        root.GetNode().SetPosition(GridPlace(i, 1.2f));
        root.GetNode().SetRotation(Quaternion::AngleAxis(static_cast<float>(i) * 22.5f, Vector3::up));
        Object& shell = CreateObject("Body");
        shell.GetNode().SetParent(&root.GetNode(), false);
        // The body collider sits above the suspension tops, as on a real car template.
        shell.GetNode().SetLocalPosition({0.0f, 0.6f, 0.0f});
        shell.AddComponent<BoxCollider>().SetSize({1.8f, 0.8f, 4.2f});
        auto& body = root.AddComponent<Rigidbody>();
        body.SetMass(1200.0f);
        body.SetDrag(0.05f);
        cars.push_back(
            {&body, {{-0.8f, 0.0f, 1.4f}, {0.8f, 0.0f, 1.4f}, {-0.8f, 0.0f, -1.4f}, {0.8f, 0.0f, -1.4f}}});
    }

    auto step = [&] {
        for (const Car& car : cars) DriveCar(car);
        physics.Integrate(kStep);
    };
    for (int i = 0; i < 200; ++i) step();  // settle on the springs, fill every cache

    btAlignedAllocSetCustom(CountedBulletAlloc, std::free);
    const long before = bench::AllocationCount();
    const long bulletBefore = g_bulletAllocations.load();
    for (auto _ : state) step();
    const long allocations = bench::AllocationCount() - before;
    const long bulletAllocations = g_bulletAllocations.load() - bulletBefore;
    btAlignedAllocSetCustom(nullptr, nullptr);

    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["bullet_allocs_per_step"] =
        benchmark::Counter(static_cast<double>(bulletAllocations), benchmark::Counter::kAvgIterations);
    state.counters["car_height_m"] = cars.front().body->GetNode().Position().y;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The ground ray of a wheel driving round a circle of 60 m past parked cars; argument 1 casts
// through a RayProbe, 0 through Physics::Raycast.
void BM_GroundRay(benchmark::State& state) {
    const bool probed = state.range(0) == 1;
    TrackWorld world;
    PhysicsModule& physics = *world.physics;
    Rigidbody* own = nullptr;
    for (int i = 0; i < kCars; ++i) {
        Object& car = CreateObject("Car" + std::to_string(i));
        car.GetNode().SetPosition(GridPlace(i, 1.0f));
        car.AddComponent<BoxCollider>().SetSize({1.8f, 0.8f, 4.2f});
        auto& body = car.AddComponent<Rigidbody>();
        body.SetKinematic(true);
        if (own == nullptr) own = &body;
    }
    physics.Integrate(kStep);

    RayProbe probe;
    const LayerMask mask = Physics::DefaultRaycastLayers();
    int cast = 0;
    int hits = 0;
    int mismatches = 0;
    auto castOnce = [&](bool compare) {
        const float angle = static_cast<float>(cast++) * (0.9f / 60.0f);
        // Off the parked cars' circle by 2.5 m, so that their boxes come near the ray and are tested.
        const Vector3 origin(std::cos(angle) * 62.5f, 1.4f, std::sin(angle) * 62.5f);
        const std::optional<RaycastHit> hit =
            probed ? probe.Cast(origin, Vector3::down, 2.0f, mask, own)
                   : Physics::Raycast(origin, Vector3::down, 2.0f, mask, QueryTriggers::Ignore);
        if (hit) ++hits;
        if (compare) {
            const auto reference = Physics::Raycast(origin, Vector3::down, 2.0f, mask, QueryTriggers::Ignore);
            if (reference.has_value() != hit.has_value() ||
                (hit && (hit->collider != reference->collider || hit->distance != reference->distance)))
                ++mismatches;
        }
    };
    for (int i = 0; i < 500; ++i) castOnce(true);  // a lap and more: every list at its size

    const long before = bench::AllocationCount();
    for (auto _ : state) castOnce(false);
    const long allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_cast"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(cast);
    state.counters["mismatches"] = mismatches;
    if (probed) {
        state.counters["kept_triangles"] = static_cast<double>(probe.CachedTriangleCount());
        state.counters["gathers_per_cast"] =
            static_cast<double>(probe.GatherCount()) / static_cast<double>(cast);
    }
}
BENCHMARK(BM_GroundRay)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace vtr

BENCHMARK_MAIN();
