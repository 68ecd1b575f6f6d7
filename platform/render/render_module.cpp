#include "platform/render/render_module.h"

#include <chrono>
#include <thread>

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/gizmos.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/geometry/mesh_loaders.h"
#include "platform/render/camera.h"
#include "platform/render/detail/draw_lists.h"
#include "platform/render/detail/gizmo_lines.h"
#include "platform/render/detail/gl_backend.h"
#include "platform/render/detail/static_batches.h"
#include "platform/render/immediate_lines.h"
#include "platform/render/light.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"

namespace vtr {
namespace {

constexpr int64_t kPurgeEveryFrames = 600;

// The project's quality names and default level, taken once per run: the level then belongs to
// the player (and survives every later renderer and scene).
void ApplyProjectQuality() {
    static bool applied = false;
    if (applied) return;
    applied = true;
    const ProjectSettings& project = ProjectSettings::Current();
    if (project.QualityLevels().empty()) return;
    Quality::SetLevelNames(project.QualityLevels());
    Quality::SetLevel(project.DefaultQualityLevel());
}

// The camera the sun's shadow and the gizmos follow: the main camera, else the first drawn.
Camera* LeadCamera(const std::vector<Camera*>& cameras) {
    Camera* main = Camera::Main();
    if (main != nullptr) return main;
    return cameras.empty() ? nullptr : cameras.front();
}

detail::CameraPass MakePass(const Camera& camera) {
    const Rect pixels = camera.PixelRect();
    detail::CameraPass pass;
    pass.worldToClip = camera.WorldToClipMatrix();
    pass.eye = camera.GetNode().Position();
    pass.rotation = camera.GetNode().Rotation();
    pass.x = static_cast<int>(std::lround(pixels.x));
    pass.y = static_cast<int>(std::lround(pixels.y));
    pass.width = std::max(1, static_cast<int>(std::lround(pixels.width)));
    pass.height = std::max(1, static_cast<int>(std::lround(pixels.height)));
    pass.clear = camera.clearFlags;
    pass.background = camera.backgroundColor;
    pass.skyTop = camera.skyTopColor;
    pass.skyHorizon = camera.skyHorizonColor;
    return pass;
}

// Moving renderers whose box radius covers less than about a pixel of the camera's rectangle are
// left out (a brake caliper beyond some 40 m at 640 pixels high).
detail::ViewFilter CameraFilter(const Camera& camera, int pixelHeight) {
    constexpr float kMinRadiusPixels = 1.0f;
    const float halfHeightPerMetre = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    detail::ViewFilter filter;
    filter.minRadiusPerDistance =
        kMinRadiusPixels * 2.0f * halfHeightPerMetre / static_cast<float>(std::max(pixelHeight, 1));
    return filter;
}

// Shadow casters whose box radius spans fewer than five texels of the map (brake discs, calipers,
// small lamps) leave nothing a player could find in it: they are left out.
detail::ViewFilter ShadowFilter(float shadowDistance, int mapSize) {
    constexpr float kMinRadiusTexels = 5.0f;
    detail::ViewFilter filter;
    filter.shadowCastersOnly = true;
    filter.minRadius =
        kMinRadiusTexels * std::max(shadowDistance, 1.0f) / static_cast<float>(std::max(mapSize, 1));
    return filter;
}

}  // namespace

struct RenderModule::Frame {
    detail::StaticBatches batches;
    detail::DrawLists lists;
    detail::DrawLists shadowCasters;
    detail::LightSetup lights;
    detail::GizmoLines gizmos;
    std::vector<Camera*> cameras;
    // Headless: where this frame's cameras looked from, for counting what they would have drawn.
    struct UncountedPass {
        Matrix4x4 worldToClip;
        Vector3 eye;
        detail::ViewFilter filter;
    };
    std::vector<UncountedPass> uncountedPasses;
    std::vector<std::pair<float, const Light*>> localLights;
    std::vector<uint8_t> pixels;
    std::unique_ptr<detail::GlBackend> gl;
    const Light* sun = nullptr;  // this frame's, after SetUpLights

    void SetUpLights(const Camera* lead, const Color& ambient);
    Matrix4x4 ShadowMatrix(const Camera& lead, float distance, int mapSize);
};

void RenderModule::Frame::SetUpLights(const Camera* lead, const Color& ambient) {
    lights.ambient = ambient;
    lights.hasSun = false;
    lights.localCount = 0;
    lights.shadows = false;
    sun = nullptr;
    float sunStrength = -1.0f;
    localLights.clear();
    const Vector3 eye = lead != nullptr ? lead->GetNode().Position() : Vector3::zero;
    for (const Light* light : Light::All()) {
        if (!light->IsActiveAndEnabled() || light->intensity <= 0.0f) continue;
        if (light->type == LightType::Directional) {
            const float strength =
                light->intensity * std::max({light->color.r, light->color.g, light->color.b});
            if (strength > sunStrength) {
                sun = light;
                sunStrength = strength;
            }
            continue;
        }
        localLights.emplace_back((light->GetNode().Position() - eye).SqrMagnitude(), light);
    }
    if (sun != nullptr) {
        lights.hasSun = true;
        lights.sunDirection = sun->GetNode().Forward();
        lights.sunColor = sun->color * sun->intensity;
    }
    const size_t count = std::min(localLights.size(), static_cast<size_t>(kMaxLocalLights));
    std::partial_sort(localLights.begin(), localLights.begin() + static_cast<std::ptrdiff_t>(count),
                      localLights.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < count; ++i) {
        const Light& light = *localLights[i].second;
        const Vector3 position = light.GetNode().Position();
        const Vector3 forward = light.GetNode().Forward();
        const Color color = light.color * light.intensity;
        lights.localPositionRange[i] = {position.x, position.y, position.z, std::max(light.range, 0.01f)};
        lights.localColor[i] = {color.r, color.g, color.b, 1.0f};
        const float cosHalf =
            light.type == LightType::Spot ? std::cos(light.spotAngle * 0.5f * Mathf::Deg2Rad) : -2.0f;
        lights.localSpot[i] = {forward.x, forward.y, forward.z, cosHalf};
    }
    lights.localCount = static_cast<int>(count);
}

Matrix4x4 RenderModule::Frame::ShadowMatrix(const Camera& lead, float distance, int mapSize) {
    // The shadowed region is a sphere of half the shadow distance in front of the camera, seen
    // from the sun. Its centre is snapped to whole shadow texels so that edges do not crawl as the
    // camera moves.
    const float radius = std::max(distance, 1.0f) * 0.5f;
    const Node& node = lead.GetNode();
    const Vector3 center = node.Position() + node.Forward() * radius;
    const Vector3 direction = sun->GetNode().Forward();
    const Vector3 up = std::fabs(direction.y) > 0.99f ? Vector3::forward : Vector3::up;
    const Matrix4x4 axes = Matrix4x4::LookAt(Vector3::zero, direction, up);
    Vector3 c = axes.MultiplyPoint3x4(center);
    const float texel = 2.0f * radius / static_cast<float>(mapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const Matrix4x4 view = Matrix4x4::Translate(-c) * axes;
    // Casters up to three radii towards the sun still throw their shadow into the sphere.
    const Matrix4x4 lightWorldToClip =
        Matrix4x4::Ortho(-radius, radius, -radius, radius, -3.0f * radius, radius) * view;
    const Matrix4x4 toTexture =
        Matrix4x4::TRS({0.5f, 0.5f, 0.5f}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f});
    lights.shadowMatrix = toTexture * lightWorldToClip;
    lights.shadowVolume = detail::Frustum(lightWorldToClip);
    return lightWorldToClip;
}

RenderModule::RenderModule(RenderConfig config)
    : config_(std::move(config)), frame_(std::make_unique<Frame>()) {
    // Explicit, so that the loaders exist even when the linker dropped the files' own registrations.
    MeshLoaders::Register();
    ApplyProjectQuality();
    if (config_.headless) return;
    if (!Window::Open(config_.window)) {
        Log::Info("Renderer: running without a window");
        return;
    }
    frame_->gl = std::make_unique<detail::GlBackend>();
    if (!frame_->gl->Init(config_.shadowMapSize)) {
        frame_->gl.reset();
        Window::Close();
        Log::Info("Renderer: running without a window");
        return;
    }
    windowed_ = true;
}

RenderModule::~RenderModule() {
    frame_.reset();
    if (windowed_) Window::Close();
}

void RenderModule::OnSceneCreated(Scene& scene) {
    (void)scene;
    frame_->batches.Clear();
}

void RenderModule::OnSceneDestroyed(Scene& scene) {
    (void)scene;
    frame_->batches.Clear();
    if (frame_->gl) frame_->gl->PurgeDeadMeshes();
}

void RenderModule::Render() {
    stats_ = {};
    countsPending_ = false;
    frame_->uncountedPasses.clear();
    if (windowed_) Window::NoteResized();
    // Headless, the static batches are brought up to date when the counts are asked for.
    if (windowed_) frame_->batches.Refresh();
    RenderCameras(windowed_);
    if (windowed_) {
        frame_->gl->FinishFrame(Window::DrawableWidth(), Window::DrawableHeight());
        if ((framesPresented_ + 1) % kPurgeEveryFrames == 0) frame_->gl->PurgeDeadMeshes();
    }
}

void RenderModule::RenderCameras(bool draw) {
    Frame& f = *frame_;
    f.cameras.clear();
    for (Camera* camera : Camera::All()) {
        if (camera->IsActiveAndEnabled()) f.cameras.push_back(camera);
    }
    // By depth, equal depths in creation order; an insertion sort, since std::stable_sort takes a
    // buffer from the heap every frame and the list is a handful of cameras.
    for (size_t i = 1; i < f.cameras.size(); ++i) {
        Camera* camera = f.cameras[i];
        size_t j = i;
        for (; j > 0 && camera->depth < f.cameras[j - 1]->depth; --j) f.cameras[j] = f.cameras[j - 1];
        f.cameras[j] = camera;
    }
    const Camera* lead = LeadCamera(f.cameras);
    f.SetUpLights(lead, config_.ambientLight);

    if (draw && lead != nullptr && f.sun != nullptr && f.sun->shadows && Quality::ShadowsEnabled()) {
        const Matrix4x4 lightWorldToClip =
            f.ShadowMatrix(*lead, config_.shadowDistance, config_.shadowMapSize);
        f.shadowCasters.Collect(lightWorldToClip, f.sun->GetNode().Position(), f.batches,
                                ShadowFilter(config_.shadowDistance, config_.shadowMapSize));
        f.gl->RenderShadowMap(lightWorldToClip, f.shadowCasters);
        f.lights.shadows = true;
        stats_.drawCalls += f.shadowCasters.Counts().drawCalls;
        stats_.shadowTriangles += f.shadowCasters.Counts().triangles;
    }

    Engine* engine = Engine::CurrentOrNull();
    for (Camera* camera : f.cameras) {
        const detail::CameraPass pass = MakePass(*camera);
        const detail::ViewFilter filter = CameraFilter(*camera, pass.height);
        if (draw) {
            f.lists.Collect(pass.worldToClip, pass.eye, f.batches, filter);
            detail::DrawCounts counts = f.lists.Counts();
            f.gl->RenderCamera(pass, f.lists, f.lights, counts);
            AddCounts(counts);
        } else {
            f.uncountedPasses.push_back({pass.worldToClip, pass.eye, filter});
            countsPending_ = true;
        }
        stats_.cameras += 1;

        detail::BeginImmediateCamera(pass.worldToClip, pass.width, pass.height);
        if (engine != nullptr) engine->DispatchPostRender(camera->GetObject());
        if (draw) f.gl->DrawImmediate(pass);
    }
}

void RenderModule::AddCounts(const detail::DrawCounts& counts) const {
    stats_.triangles += counts.triangles;
    stats_.vertices += counts.vertices;
    stats_.drawCalls += counts.drawCalls;
}

const RenderStats& RenderModule::LastFrameStats() const {
    if (!countsPending_) return stats_;
    // Headless frames draw nothing, so the draw lists are only collected for someone who asks.
    countsPending_ = false;
    Frame& f = *frame_;
    f.batches.Refresh();
    for (const Frame::UncountedPass& pass : f.uncountedPasses) {
        f.lists.Collect(pass.worldToClip, pass.eye, f.batches, pass.filter);
        AddCounts(f.lists.Counts());
    }
    return stats_;
}

void RenderModule::DrawGizmos() {
    if (!windowed_) return;
    Frame& f = *frame_;
    f.gizmos.Clear();
    for (Object* object : detail::ActiveObjectsInSceneOrder()) {
        for (const auto& component : object->Components()) {
            if ((component->Type().callbacks & kCallsGizmos) == 0) continue;
            if (!component->IsActiveAndEnabled()) continue;
            component->OnGizmos(f.gizmos);
        }
    }
    for (const DebugLine& line : DebugDraw::Lines()) f.gizmos.AddLine(line.from, line.to, line.color);
    const Camera* lead = LeadCamera(f.cameras);
    if (lead == nullptr) return;
    f.gl->DrawGizmos(MakePass(*lead), f.gizmos);
    f.gl->FinishFrame(Window::DrawableWidth(), Window::DrawableHeight());
}

bool RenderModule::WriteScreenshot(const std::string& path) {
    const int width = Window::DrawableWidth();
    const int height = Window::DrawableHeight();
    frame_->gl->ReadPixels(width, height, frame_->pixels);
    std::error_code error;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    // GL rows run bottom to top; PNG rows top to bottom.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(path.c_str(), width, height, 3, frame_->pixels.data(), width * 3);
    stbi_flip_vertically_on_write(0);
    if (ok == 0) {
        Log::Error("Cannot write the screenshot \"" + path + "\"");
        return false;
    }
    Log::Info("Screenshot saved to \"" + path + "\" (" + std::to_string(width) + " × " +
              std::to_string(height) + ")");
    return true;
}

void RenderModule::RequestScreenshot(std::string path, int64_t frame) {
    screenshotPath_ = std::move(path);
    screenshotFrame_ = std::max<int64_t>(frame, 1);
}

void RenderModule::SaveScreenshotNow(std::string path) {
    saveNowPath_ = std::move(path);
}

void RenderModule::EndFrame() {
    const int64_t thisFrame = framesPresented_ + 1;
    if (!saveNowPath_.empty()) {
        if (windowed_) {
            WriteScreenshot(saveNowPath_);
        } else {
            Log::Warning("No screenshot: there is no window to take it from");
        }
        saveNowPath_.clear();
    }
    if (screenshotFrame_ > 0 && thisFrame >= screenshotFrame_) {
        bool ok = false;
        if (windowed_) {
            ok = WriteScreenshot(screenshotPath_);
        } else {
            Log::Error("Cannot take the screenshot \"" + screenshotPath_ +
                       "\": the game runs without a window");
        }
        screenshotFrame_ = -1;
        Application::Quit(ok ? 0 : 1);
    }
    if (windowed_) {
        Window::Swap();
        PaceToTargetFrameRate();
    }
    framesPresented_ = thisFrame;
}

// The target frame rate is a cap for windows that vsync does not pace (as on phones, where the game
// asks for 30): the frame waits out the rest of its 1/target seconds. With vsync on, the display's
// refresh paces the loop and the target is ignored. The player's cap holds either way; the lower
// of the two wins.
void RenderModule::PaceToTargetFrameRate() {
    int target = Window::VsyncActive() ? 0 : Time::TargetFrameRate();
    if (frameRateCap_ > 0 && (target <= 0 || frameRateCap_ < target)) target = frameRateCap_;
    const auto now = std::chrono::steady_clock::now();
    if (target > 0 && lastPresent_.time_since_epoch().count() != 0) {
        const auto due = lastPresent_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                            std::chrono::duration<double>(1.0 / target));
        if (now < due) {
            std::this_thread::sleep_until(due);
            lastPresent_ = due;
            return;
        }
    }
    lastPresent_ = now;
}

void RenderModule::CountSceneGeometry(int64_t& triangles, int64_t& vertices) {
    triangles = 0;
    vertices = 0;
    for (const MeshFilter* filter : MeshFilter::All()) {
        if (!filter->GetObject().ActiveInHierarchy() || !filter->HasMesh()) continue;
        triangles += filter->GetMesh()->IndexCount() / 3;
        vertices += filter->GetMesh()->VertexCount();
    }
}

}  // namespace vtr
