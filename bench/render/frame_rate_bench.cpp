// Frames per second of the windowed renderer at 960 × 640 for a scene of about 100,000 triangles,
// with the sun's shadow off (quality "Good") and on ("Beautiful"). Needs a display: run it as
//   xvfb-run -a -s "-screen 0 1280x720x24" bench_render
// (or with SDL_VIDEODRIVER=offscreen). The "fps" counter is frames per wall-clock second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/render/quality.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"

namespace vtr {
namespace {

// 128 spheres of 720 triangles drawn one by one (as cars are), 653 static boxes merged into
// batches and a ground plane, all lit: 100,196 triangles, all in view of the camera.
std::string BenchScene() {
    std::string objects =
        R"({"name": "Camera", "tag": "MainCamera", "position": [0, 30, -70], "rotation": [22, 0, 0],
            "components": [{"type": "Camera", "fields": {"farClipPlane": 400}}]},
           {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {"type": "Directional"}}]},
           {"name": "Ground", "scale": [12, 1, 12], "components": [
             {"type": "MeshFilter", "fields": {"mesh": "primitive:plane"}},
             {"type": "MeshRenderer", "fields": {"isStatic": true, "castShadows": false}}]})";
    for (int i = 0; i < 128; ++i) {
        const int x = i % 16 - 8;
        const int z = i / 16 - 4;
        objects +=
            R"(, {"name": "Sphere", "position": [)" + std::to_string(x * 5) + ", 1, " +
            std::to_string(z * 5) +
            R"(], "scale": [2, 2, 2], "components": [{"type": "MeshFilter", "fields": {"mesh": "primitive:sphere"}},
                       {"type": "MeshRenderer"}]})";
    }
    for (int i = 0; i < 653; ++i) {
        const int x = i % 40 - 20;
        const int z = i / 40 - 8;
        objects += R"(, {"name": "Box", "position": [)" + std::to_string(x * 2.5) + ", 0.5, " +
                   std::to_string(z * 2.5 + 25) +
                   R"(], "components": [{"type": "MeshFilter", "fields": {"mesh": "primitive:box"}},
                       {"type": "MeshRenderer", "fields": {"isStatic": true}}]})";
    }
    return "{\"objects\": [" + objects + "]}";
}

Engine* SharedEngine() {
    static std::unique_ptr<Engine> engine = [] {
        EngineConfig config;
        config.projectSettingsFile = std::filesystem::path(VANTOR_SOURCE_DIR) / "resources/project.json";
        auto made = std::make_unique<Engine>(config);
        RenderConfig render;
        render.headless = false;
        render.window.vsync = false;
        made->AddModule(std::make_unique<RenderModule>(render));
        if (!made->FindModule<RenderModule>()->Windowed() ||
            !made->LoadSceneFromText(BenchScene(), "bench.json")) {
            return std::unique_ptr<Engine>();
        }
        // Lit materials, as a track's are: grey ground, coloured boxes and spheres.
        auto ground = std::make_shared<Material>(Shader::Find("Diffuse"));
        ground->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
        auto paint = std::make_shared<Material>(Shader::Find("Diffuse"));
        paint->SetColor({0.8f, 0.3f, 0.2f, 1.0f});
        for (MeshRenderer* renderer : MeshRenderer::All()) {
            renderer->SetSharedMaterial(renderer->GetObject().Name() == "Ground" ? ground : paint);
        }
        return made;
    }();
    return engine.get();
}

void BM_FrameRate(benchmark::State& state) {
    Engine* engine = SharedEngine();
    if (engine == nullptr) {
        state.SkipWithError("no window: run under xvfb-run or SDL_VIDEODRIVER=offscreen");
        return;
    }
    Quality::SetLevel(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) engine->RunFrame();  // warm up: uploads, batches
    for (auto _ : state) engine->RunFrame();
    const RenderStats& stats = engine->FindModule<RenderModule>()->LastFrameStats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["draws"] = static_cast<double>(stats.drawCalls);
    state.counters["shadowTriangles"] = static_cast<double>(stats.shadowTriangles);
    state.SetLabel(state.range(0) >= Quality::kShadowsFromLevel ? "shadows on" : "shadows off");
}
BENCHMARK(BM_FrameRate)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("quality")
    ->UseRealTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vtr

BENCHMARK_MAIN();
