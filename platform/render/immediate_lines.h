#pragma once
// Lines drawn by code right after a camera renders (from OnPostRender on the camera's object), over
// the scene and under the GUI: a frame-rate graph, debug traces.
//
//   ImmediateLines::PushMatrix();
//   ImmediateLines::LoadPixelMatrix();        // pixels of the camera's rectangle, origin bottom-left
//   material->SetPass(0);                     // colour (and alpha) from the material
//   ImmediateLines::Begin(ImmediateLines::Mode::LineStrip);
//   for (...) ImmediateLines::Vertex(x, y, depth);
//   ImmediateLines::End();
//   ImmediateLines::PopMatrix();
//
// Without LoadPixelMatrix the vertices are world positions seen through the camera and hidden by
// nearer geometry; pixel-space lines are drawn over everything. Vertices are kept until the camera's
// post-render calls return and then drawn together; with no window they are dropped. Up to 65,536
// vertices per camera and frame; more are dropped with one warning per run.

#include <cstdint>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"

namespace vtr {

class Material;

class ImmediateLines {
public:
    enum class Mode { Lines, LineStrip };

    static void PushMatrix();
    static void PopMatrix();
    // The current camera's world-to-clip matrix (the default at the start of each camera).
    static void LoadCameraMatrix();
    // x from 0 to the camera's pixel width, y from 0 (bottom) to its pixel height, z from −1 to 1.
    static void LoadPixelMatrix();

    static void Begin(Mode mode);
    // Multiplies the current material's colour for the vertices that follow (white by default).
    static void SetColor(const Color& color);
    static void Vertex(float x, float y, float z);
    static void Vertex(const Vector3& v) { Vertex(v.x, v.y, v.z); }
    static void End();

    // Called by Material::SetPass and ~Material.
    static void SetMaterial(const Material* material);
    static void ForgetMaterial(const Material* material);
};

namespace detail {

// What the renderer reads back after a camera's post-render calls.
struct ImmediateBatch {
    ImmediateLines::Mode mode;
    bool pixelSpace;       // drawn without depth test
    Matrix4x4 matrix;      // the vertices' positions to clip space
    uint32_t firstVertex;  // into ImmediateVertices()
    uint32_t vertexCount;
};
struct ImmediateVertex {
    Vector3 position;
    Color color;
};

// Starts the immediate lines of one camera: clears what is recorded, resets the matrix stack to
// the camera's matrix and the colour to white.
void BeginImmediateCamera(const Matrix4x4& worldToClip, int pixelWidth, int pixelHeight);
int ImmediateBatchCount();
const ImmediateBatch& ImmediateBatchAt(int index);
const ImmediateVertex* ImmediateVertices();

}  // namespace detail
}  // namespace vtr
