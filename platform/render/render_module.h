#pragma once
// The renderer plugged into the engine loop. Windowed it opens the window (platform/render/window.h)
// and draws every enabled camera with OpenGL 3.3; headless it opens nothing and draws nothing, but
// cameras still give matrices and rays, post-render calls still run, and the triangle and vertex
// counts of what each camera would draw are still there to ask for (worked out when asked, from
// where the cameras looked in the last frame and the scene as it stands then).
//
// One frame (Render): static batches are refreshed, the sun's shadow map is drawn on the higher
// quality levels, then each enabled camera in depth order clears its rectangle, draws opaque
// surfaces sorted by shader and material, then blended surfaces back to front, line renderers, 3D
// text and particles; then Engine::DispatchPostRender runs for the camera's object and the immediate
// lines it recorded are drawn. EndFrame writes a requested screenshot (read before the swap) and
// presents.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/math/color.h"
#include "platform/render/window.h"

namespace vtr {

class Camera;
namespace detail {
struct DrawCounts;
}

struct RenderConfig {
    bool headless = true;
    WindowSettings window;
    int shadowMapSize = 1024;      // texels per side
    float shadowDistance = 80.0f;  // metres in front of the camera that receive the sun's shadow
    Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
};

// Counts of one frame, over every camera (the shadow pass counted apart).
struct RenderStats {
    int64_t triangles = 0;
    int64_t vertices = 0;
    int64_t drawCalls = 0;  // the shadow pass's included
    int64_t shadowTriangles = 0;
    int cameras = 0;
};

class RenderModule : public EngineModule {
public:
    // Windowed: opens the window; when that fails, one error line and the module runs headless.
    explicit RenderModule(RenderConfig config = {});
    ~RenderModule() override;

    bool Windowed() const { return windowed_; }
    const RenderConfig& Config() const { return config_; }
    void SetAmbientLight(const Color& color) { config_.ambientLight = color; }

    void OnSceneCreated(Scene& scene) override;
    void OnSceneDestroyed(Scene& scene) override;
    void Render() override;
    void DrawGizmos() override;
    void EndFrame() override;

    // Writes the picture of frame FRAME (1 = the first frame presented) to PATH as PNG and then asks
    // the engine to quit with exit code 0 (1 when the file cannot be written, or with no window).
    void RequestScreenshot(std::string path, int64_t frame);
    // Saves the current frame to PATH when it is presented (a key such as F12), without quitting.
    void SaveScreenshotNow(std::string path);
    int64_t FramesPresented() const { return framesPresented_; }
    // The player's cap on the frame rate (0 = none); it holds with and without vsync, on top of
    // the game's own target frame rate.
    void SetFrameRateCap(int framesPerSecond) { frameRateCap_ = framesPerSecond > 0 ? framesPerSecond : 0; }

    const RenderStats& LastFrameStats() const;

    // Every mesh filter of the scene's active objects: triangles = index count / 3, vertices =
    // vertex count. Works with no renderer at all.
    static void CountSceneGeometry(int64_t& triangles, int64_t& vertices);

private:
    struct Frame;
    void RenderCameras(bool draw);
    void AddCounts(const detail::DrawCounts& counts) const;
    bool WriteScreenshot(const std::string& path);
    void PaceToTargetFrameRate();

    RenderConfig config_;
    bool windowed_ = false;
    std::unique_ptr<Frame> frame_;
    mutable RenderStats stats_;
    mutable bool countsPending_ = false;  // headless: the last frame's draw counts are not in stats_ yet
    std::chrono::steady_clock::time_point lastPresent_{};
    int64_t framesPresented_ = 0;
    int frameRateCap_ = 0;
    std::string screenshotPath_;
    int64_t screenshotFrame_ = -1;
    std::string saveNowPath_;
};

}  // namespace vtr
