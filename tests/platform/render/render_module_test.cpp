/*
 * Loads small JSON scenes into a headless engine, runs frames and reads the figures the render
 * module leaves behind, so culling, static batching and immediate-mode lines can be tested without
 * a window. A component on the camera records what its own post-render drawing produced, and a
 * test reads those fields once the frame is over. Scene changes are made between frames and show
 * up in the figures of the next one, so a frame has to run before a change can be checked.
 */
#include "platform/render/render_module.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/immediate_lines.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "tests/platform/render/render_test_support.h"

namespace vtr {
namespace {

// Draws a two-segment strip in pixels after its camera renders, as a frame-rate graph does.
class PostRenderLines : public Component {
public:
    void OnPostRender() override {
        ++calls;
        // The push and the pop below keep the pixel matrix local to this callback, so later
        // immediate drawing gets back the matrix it had.
        ImmediateLines::PushMatrix();
        ImmediateLines::LoadPixelMatrix();
        // No colour is given with the vertices: the pass has to be set before Begin for them to
        // take the material's colour.
        material.SetPass(0);
        ImmediateLines::Begin(ImmediateLines::Mode::LineStrip);
        ImmediateLines::Vertex(0, 0, -0.5f);
        ImmediateLines::Vertex(480, 320, -0.5f);
        ImmediateLines::Vertex(960, 640, -0.5f);
        ImmediateLines::End();
        ImmediateLines::PopMatrix();
        // Read after End, when the strip is closed. Its three points make two segments but count
        // as one batch of three vertices.
        batches = detail::ImmediateBatchCount();
        // With no batch recorded, reading entry 0 would be out of range; the fields then keep
        // their defaults and the test's expectations fail instead.
        if (batches > 0) {
            const auto& batch = detail::ImmediateBatchAt(0);
            pixelSpace = batch.pixelSpace;
            vertexCount = static_cast<int>(batch.vertexCount);
            // The pixel matrix maps the far corner of the camera's rectangle to clip (1, 1).
            farCorner = batch.matrix.MultiplyPoint({960, 640, 0});
            color = detail::ImmediateVertices()[0].color;
        }
    }
    Material material{Shader::Find("Unlit")};
    int calls = 0;
    int batches = 0;
    int vertexCount = 0;
    bool pixelSpace = false;
    Vector3 farCorner;
    Color color;
};
// The scene below names this component by its type string, so the type has to be registered before
// the scene is loaded.
VTR_COMPONENT(PostRenderLines);

// A main camera at the origin looking along +Z; boxes in front, behind, and two static ones.
constexpr std::string_view kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "PostRenderLines"}]},
  {"name": "Front", "position": [0, 0, 5], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "primitive:box"}}, {"type": "MeshRenderer"}]},
  {"name": "Behind", "position": [0, 0, -5], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "primitive:box"}}, {"type": "MeshRenderer"}]},
  {"name": "StaticA", "position": [1, 0, 8], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "primitive:box"}}, {"type": "MeshRenderer", "fields": {"isStatic": true}}]},
  {"name": "StaticB", "position": [3, 0, 8], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "primitive:box"}}, {"type": "MeshRenderer", "fields": {"isStatic": true}}]},
  {"name": "Hidden", "active": false, "components": [
    {"type": "MeshFilter", "fields": {"mesh": "primitive:box"}}, {"type": "MeshRenderer"}]}
]})";

// Adds nothing to the base fixture but a suite name; the base makes a new engine for each test, so
// frame counts and scenes do not carry over.
class RenderModuleTest : public test::RenderTest {};

TEST_F(RenderModuleTest, HeadlessCountsWhatTheCamerasSee) {
    ASSERT_TRUE(Load(kScene));
    EXPECT_FALSE(Renderer().Windowed());
    engine->RunFrame();
    const RenderStats& stats = Renderer().LastFrameStats();
    // Front (12 triangles) and one batch of both static boxes (24); the box behind is culled.
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.triangles, 36);
    // A box has 24 vertices, so the three that are drawn give 3 × 24 = 72.
    EXPECT_EQ(stats.vertices, 72);
    EXPECT_EQ(stats.drawCalls, 2) << "the two static boxes share one draw";

    int64_t triangles = 0;
    int64_t vertices = 0;
    RenderModule::CountSceneGeometry(triangles, vertices);
    // Front, Behind, StaticA and StaticB give 4 × 12 = 48 triangles and 4 × 24 = 96 vertices;
    // Hidden is inactive and left out. Culling plays no part here, unlike in the frame's own
    // figures.
    EXPECT_EQ(triangles, 48) << "every mesh filter of an active object, seen or not";
    EXPECT_EQ(vertices, 96);

    // Hiding a static box rebuilds the batch without it.
    FindObject("StaticB")->GetComponent<MeshRenderer>()->SetEnabled(false);
    // Front's 12 triangles and StaticA's 12 remain, which makes 24.
    engine->RunFrame();
    EXPECT_EQ(Renderer().LastFrameStats().triangles, 24);
    // Turning the camera round shows the box behind instead.
    FindObject("Camera")->GetNode().SetEulerAngles({0, 180, 0});
    // The camera now looks along -Z, so the box at z = -5 is in view and those at z = 5 and z = 8
    // are behind it: 12 triangles.
    engine->RunFrame();
    EXPECT_EQ(Renderer().LastFrameStats().triangles, 12);
}

TEST_F(RenderModuleTest, PostRenderRunsHeadlessWithImmediateLines) {
    ASSERT_TRUE(Load(kScene));
    auto* lines = FindObject("Camera")->GetComponent<PostRenderLines>();
    lines->material.SetColor(Color::yellow);
    engine->RunFrame();
    // A second frame shows that immediate batches do not pile up: the callback has run twice, yet
    // it still finds one batch.
    engine->RunFrame();
    EXPECT_EQ(lines->calls, 2);
    EXPECT_EQ(lines->batches, 1);
    EXPECT_EQ(lines->vertexCount, 3);
    EXPECT_TRUE(lines->pixelSpace);
    EXPECT_NEAR(lines->farCorner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(lines->farCorner.y, 1.0f, 1e-5f);
    EXPECT_EQ(lines->color, Color::yellow) << "the colour comes from the material's pass";

    FindObject("Camera")->GetComponent<Camera>()->SetEnabled(false);
    engine->RunFrame();
    EXPECT_EQ(lines->calls, 2) << "a disabled camera renders nothing and gets no post-render";
}

TEST_F(RenderModuleTest, ScreenshotWithoutAWindowFailsTheRun) {
    ASSERT_TRUE(Load(kScene));
    Log::Capture log;
    // The 2 is the frame to capture. The run is given 10 frames but ends after the second with
    // exit code 1, so a failed screenshot is reported to whoever started the program.
    Renderer().RequestScreenshot((resources.Path() / "shot.png").string(), 2);
    EXPECT_EQ(engine->Run(10, 0), 1);
    EXPECT_EQ(Renderer().FramesPresented(), 2);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "runs without a window"), 1);
    EXPECT_FALSE(std::filesystem::exists(resources.Path() / "shot.png"));
}

TEST_F(RenderModuleTest, RendererWithoutMaterialsIsStillCounted) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Lamp", "position": [0, 0, 3], "components": [
        {"type": "MeshFilter", "fields": {"mesh": "primitive:quad"}}, {"type": "MeshRenderer"}]}
    ]})"));
    engine->RunFrame();
    // The renderer names no materials, yet the quad's two triangles are still in the figures.
    EXPECT_EQ(Renderer().LastFrameStats().triangles, 2);
}

}  // namespace
}  // namespace vtr
