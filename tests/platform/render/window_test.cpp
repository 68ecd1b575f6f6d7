// End to end with a real window and GL context (run under Xvfb, or SDL's offscreen driver): a fixture
// scene is rendered and its screenshot read back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/quality.h"
#include "platform/render/window.h"
#include "tests/platform/render/png_image.h"
#include "tests/platform/render/render_test_support.h"

namespace vtr {
namespace {

// A red box 5 m in front of the main camera, over a lit grey ground, under a sky; around it a lit
// ball, a glowing lamp with its light, a line, a name tag, smoke and a half-translucent pane against
// the sky, so every kind of drawing runs.
constexpr std::string_view kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 1, -5],
   "components": [{"type": "Camera", "fields": {"fieldOfView": 60,
     "skyTopColor": [0.1, 0.3, 0.9, 1], "skyHorizonColor": [0.1, 0.3, 0.9, 1]}}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {"type": "Directional"}}]},
  {"name": "Box", "position": [0, 1, 0], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "primitive:box"}},
    {"type": "MeshRenderer", "fields": {"materials": ["materials/red"]}}]},
  {"name": "Ground", "components": [
    {"type": "MeshFilter", "fields": {"mesh": "primitive:plane"}},
    {"type": "MeshRenderer", "fields": {"materials": ["materials/grey"], "isStatic": true}}]},
  {"name": "Ball", "position": [-2.5, 1, 1], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "primitive:sphere"}},
    {"type": "MeshRenderer", "fields": {"materials": ["materials/grey"]}}]},
  {"name": "Lamp", "position": [2.5, 0.5, 1], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "primitive:capsule"}},
    {"type": "MeshRenderer", "fields": {"materials": ["materials/lamp"]}},
    {"type": "Light", "fields": {"type": "Point", "color": [1, 0.8, 0.2, 1], "range": 4, "intensity": 2}}]},
  {"name": "Line", "components": [{"type": "LineRenderer", "fields": {
    "positions": [[-3, 2.5, 0], [3, 2.5, 0]], "startWidth": 0.05, "endWidth": 0.2,
    "startColor": [0, 1, 0, 1], "endColor": [1, 1, 0, 1]}}]},
  {"name": "Tag", "position": [0, 2, 0], "components": [{"type": "TextMesh3D", "fields": {"text": "P1 Vantor"}}]},
  {"name": "Smoke", "components": [{"type": "ParticleEmitter"}]},
  {"name": "Pane", "position": [-2, 3, 0], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "primitive:box"}},
    {"type": "MeshRenderer", "fields": {"materials": ["materials/half_red"]}}]}
]})";

TEST(RenderWindow, ScreenshotShowsTheBoxBeforeTheSky) {
    test::ScratchFolder resources;
    resources.Write("materials/red.json", R"({"shader": "Unlit", "color": [1, 0, 0, 1]})");
    resources.Write("materials/grey.json", R"({"shader": "Diffuse", "color": [0.6, 0.6, 0.6, 1]})");
    // Not the "Transparent" shader: a colour's alpha below 1 blends any material.
    resources.Write("materials/half_red.json", R"({"shader": "Unlit", "color": [1, 0, 0, 0.5]})");
    resources.Write("materials/lamp.json",
                    R"({"shader": "Lamp", "color": [1, 0.6, 0], "floats": {"_Intensity": 3}})");
    RenderConfig config;
    config.headless = false;
    config.window.vsync = false;
    Quality::SetLevel(1);  // shadows on: the shadow pass runs too
    auto engine = test::MakeRenderEngine(resources.Path(), config);
    auto* renderer = engine->FindModule<RenderModule>();
    ASSERT_TRUE(renderer->Windowed())
        << "no window could be opened (run under xvfb-run or SDL_VIDEODRIVER=offscreen)";
    ASSERT_TRUE(engine->LoadSceneFromText(kScene, "scenes/window_test.json"));

    // Smoke off to the right, drawn with the lines and the tag over the scene.
    auto* smoke = FindObject("Smoke")->GetComponent<ParticleEmitter>();
    for (int i = 0; i < 20; ++i)
        smoke->Emit({3.5f, 0.3f + 0.1f * i, 2}, {0, 0.2f, 0}, 0.4f, 5.0f, Color::white);

    const auto shot = resources.Path() / "shot.png";
    renderer->RequestScreenshot(shot.string(), 3);
    EXPECT_EQ(engine->Run(20, 0), 0);
    EXPECT_EQ(renderer->FramesPresented(), 3) << "the run ends once the picture is written";
    // Keep a copy for people to look at when asked.
    if (const char* keep = std::getenv("VANTOR_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);

    const test::Image image = test::ReadPng(shot);
    ASSERT_EQ(image.width, Window::DrawableWidth());
    ASSERT_EQ(image.height, Window::DrawableHeight());

    // The box's centre, projected by the camera (bottom-left pixels), in PNG rows.
    const Camera* camera = Camera::Main();
    const Vector3 centre = camera->WorldToScreenPoint({0, 1, 0});
    const int cx = static_cast<int>(centre.x);
    const int cy = image.height - 1 - static_cast<int>(centre.y);
    for (int dy = -5; dy <= 5; dy += 5) {
        for (int dx = -5; dx <= 5; dx += 5) {
            const uint8_t* p = image.At(cx + dx, cy + dy);
            EXPECT_GT(p[0], 240) << "box red at " << dx << "," << dy;
            EXPECT_LT(p[1], 15);
            EXPECT_LT(p[2], 15);
        }
    }
    // The top corners see the sky (uniform here: 0.1, 0.3, 0.9).
    for (const int x : {2, image.width - 3}) {
        const uint8_t* sky = image.At(x, 2);
        EXPECT_NEAR(sky[0], 26, 3);
        EXPECT_NEAR(sky[1], 77, 3);
        EXPECT_NEAR(sky[2], 230, 3);
    }
    // The pane shows half its red over the sky behind it.
    const Vector3 pane = camera->WorldToScreenPoint({-2, 3, 0});
    const uint8_t* blended = image.At(static_cast<int>(pane.x), image.height - 1 - static_cast<int>(pane.y));
    EXPECT_NEAR(blended[0], 140, 6);
    EXPECT_NEAR(blended[1], 38, 6);
    EXPECT_NEAR(blended[2], 115, 6);
    // The ground below the box is lit grey, neither sky nor box.
    const uint8_t* ground = image.At(image.width / 2, image.height - 5);
    EXPECT_NEAR(ground[0], ground[1], 3);
    EXPECT_NEAR(ground[1], ground[2], 12);
    EXPECT_GT(ground[0], 40);
}

}  // namespace
}  // namespace vtr
