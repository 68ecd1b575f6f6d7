// Engine overhead per frame for 1,000 objects with 3 components each (goal: under 50 us), and the
// load of a 5,000-object scene file (goal: under 100 ms). The frame benchmark also counts heap
// allocations per frame, which must be 0 in steady state.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/io/json.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// Counting replacements of the global allocation functions. GCC pairs the inlined malloc with the
// operator delete it sees and warns about a mismatch that is none: both sides are ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace vtr::bench {

// Trivial work in the two steps every car component has.
class Spinner : public Component {
public:
    float angle = 0.0f;
    float speed = 1.0f;
    void Fields(FieldVisitor& f) override {
        f("angle", angle);
        f("speed", speed);
    }
    void OnPhysicsStep() override { angle += speed * 0.02f; }
    void OnFrame() override { angle *= 0.999f; }
};
class Counter : public Spinner {};
class Mover : public Spinner {};

}  // namespace vtr::bench

VTR_COMPONENT(vtr::bench::Spinner);
VTR_COMPONENT(vtr::bench::Counter);
VTR_COMPONENT(vtr::bench::Mover);

namespace vtr::bench {
namespace {

std::string SceneJson(int objects) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < objects; ++i) {
        nlohmann::json components = nlohmann::json::array();
        for (const char* type : {"Spinner", "Counter", "Mover"}) {
            components.push_back({{"type", type}, {"fields", {{"speed", 1.0 + i % 7}}}});
        }
        list.push_back({{"name", "Object" + std::to_string(i)},
                        {"position", {i * 0.5, 0.0, 1.0}},
                        {"rotation", {0.0, i % 360, 0.0}},
                        {"components", std::move(components)}});
    }
    return DumpJson(nlohmann::json{{"objects", std::move(list)}});
}

EngineConfig Config() {
    EngineConfig config;
    config.fixedFrameTime = 1.0f / 60.0f;
    config.projectSettingsFile = VANTOR_BENCH_PROJECT_FILE;
    return config;
}

void BM_FrameOverhead1000x3(benchmark::State& state) {
    Engine engine(Config());
    if (!engine.LoadSceneFromText(SceneJson(1000), "scenes/bench.json")) {
        state.SkipWithError("the benchmark scene did not load");
        return;
    }
    engine.RunFrames(10);  // starts done, dispatch lists built
    const long long before = gAllocations.load();
    for (auto _ : state) engine.RunFrame();
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameOverhead1000x3)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneFile5000(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vantor_bench_5000.json";
    {
        std::ofstream out(file, std::ios::binary);
        out << SceneJson(5000);
    }
    Engine engine(Config());
    for (auto _ : state) {
        if (!engine.LoadSceneNow(file.string())) {
            state.SkipWithError("the benchmark scene did not load");
            break;
        }
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadSceneFile5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vtr::bench

BENCHMARK_MAIN();
