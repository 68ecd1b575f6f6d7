#pragma once
// The OpenGL 3.3 side of the renderer: shaders, GPU meshes, the shadow map and the passes of one
// frame. Only the render module uses it, and only while the window is open. No GL types leak out.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"
#include "platform/render/camera.h"
#include "platform/render/detail/draw_lists.h"
#include "platform/render/detail/frustum.h"
#include "platform/render/light.h"

namespace vtr::detail {

class GizmoLines;

struct LightSetup {
    bool hasSun = false;
    Vector3 sunDirection{0, -1, 0};  // the way the light travels
    Color sunColor = Color::black;   // colour × intensity
    Color ambient{0.4f, 0.4f, 0.45f, 1.0f};
    int localCount = 0;
    Vector4 localPositionRange[kMaxLocalLights];  // xyz position, w range
    Vector4 localColor[kMaxLocalLights];          // rgb colour × intensity
    Vector4 localSpot[kMaxLocalLights];           // xyz direction, w cos(half angle); w < −1: point light
    bool shadows = false;
    Matrix4x4 shadowMatrix;  // world → shadow-map texture coordinates and depth (0..1)
    Frustum shadowVolume;    // the box the shadow map covers
};

struct CameraPass {
    Matrix4x4 worldToClip;
    Vector3 eye;
    Quaternion rotation;
    int x = 0;  // viewport in drawable pixels, origin bottom-left
    int y = 0;
    int width = 1;
    int height = 1;
    CameraClear clear = CameraClear::Sky;
    Color background;
    Color skyTop;
    Color skyHorizon;
};

class GlBackend {
public:
    GlBackend();
    ~GlBackend();
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // Compiles the shaders and makes the buffers in the current context; false with one error line.
    bool Init(int shadowMapSize);

    void RenderShadowMap(const Matrix4x4& lightWorldToClip, const DrawLists& casters);
    // Clears the camera's rectangle and draws its lists, then the line renderers, particles and 3D
    // text in view; adds what those draw to COUNTS.
    void RenderCamera(const CameraPass& pass, const DrawLists& lists, const LightSetup& lights,
                      DrawCounts& counts);
    // The immediate lines recorded during the camera's post-render calls.
    void DrawImmediate(const CameraPass& pass);
    void DrawGizmos(const CameraPass& pass, const GizmoLines& lines);
    // Back to the whole drawable with default state, for the GUI that draws next.
    void FinishFrame(int drawableWidth, int drawableHeight);
    // The back buffer as RGB rows, bottom row first.
    void ReadPixels(int width, int height, std::vector<uint8_t>& rgb);
    // Frees the GPU copies of meshes that no longer exist.
    void PurgeDeadMeshes();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vtr::detail
