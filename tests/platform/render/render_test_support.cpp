/*
 * Builds what the renderer tests run on: a scratch folder for resource files and an engine with a
 * render module reading from it. The fixture makes both afresh for each test and drops the engine
 * in TearDown, while the folder still exists.
 */
#include "tests/platform/render/render_test_support.h"

#include <stb_image_write.h>

#include <atomic>
#include <fstream>
#include <random>

namespace vtr::test {

ScratchFolder::ScratchFolder() {
    // The counter keeps folders of one process apart even if the random seed repeats; being
    // atomic, it also holds across threads.
    static std::atomic<int> counter{0};
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("vantor-render-test-" + std::to_string(seed()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::Write(const std::string& name, std::string_view text) const {
    const auto file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void ScratchFolder::WritePng(const std::string& name, int width, int height,
                             const std::vector<uint8_t>& rgba) const {
    const auto file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    // Four bytes per pixel and rows without padding, so RGBA must hold at least width × height × 4
    // bytes.
    stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4);
}

std::unique_ptr<Engine> MakeRenderEngine(const std::filesystem::path& resources, RenderConfig config) {
    EngineConfig engineConfig;
    // A fixed step makes frame times independent of the machine's speed.
    engineConfig.fixedFrameTime = 1.0f / 60.0f;
    engineConfig.projectSettingsFile = std::filesystem::path(VANTOR_SOURCE_DIR) / "resources/project.json";
    engineConfig.resourcesDir = resources;
    auto engine = std::make_unique<Engine>(engineConfig);
    engine->AddModule(std::make_unique<RenderModule>(std::move(config)));
    return engine;
}

void RenderTest::SetUp() {
    engine = MakeRenderEngine(resources.Path());
    renderer = engine->FindModule<RenderModule>();
}

void RenderTest::TearDown() {
    // The engine owns the module, so the borrowed pointer is cleared before it would dangle.
    renderer = nullptr;
    engine.reset();
}

bool RenderTest::Load(std::string_view sceneJson) {
    return engine->LoadSceneFromText(sceneJson, "scenes/test.json");
}

}  // namespace vtr::test
