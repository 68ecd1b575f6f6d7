#pragma once
// Shared pieces of the renderer tests: a headless engine with the render module on the project's
// settings, over a scratch resource folder that each test fills with the files it needs.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/render_module.h"

namespace vtr::test {

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Writes TEXT to the relative file NAME (folders made as needed).
    void Write(const std::string& name, std::string_view text) const;
    // Writes a PNG of WIDTH × HEIGHT RGBA pixels (top row first).
    void WritePng(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba) const;

private:
    std::filesystem::path path_;
};

// Makes an engine whose resources are RESOURCES, with a render module (headless unless CONFIG
// says otherwise).
std::unique_ptr<Engine> MakeRenderEngine(const std::filesystem::path& resources, RenderConfig config = {});

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    bool Load(std::string_view sceneJson);
    RenderModule& Renderer() { return *renderer; }

    ScratchFolder resources;
    std::unique_ptr<Engine> engine;
    RenderModule* renderer = nullptr;
};

}  // namespace vtr::test
