/*
 * Records line vertices and blocks in one shared State for the renderer to read back.
 * BeginImmediateCamera empties it for a camera, Begin, Vertex and End fill it, and the accessors
 * in detail expose the result. A vertex fixes its colour when it is added, while a block takes the
 * matrix that is current at End. The material is the one setting that carries over from camera to
 * camera.
 */
#include "platform/render/immediate_lines.h"

#include <array>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/material.h"

namespace vtr {
namespace {

// The warning texts below spell these limits out as numbers, so they have to change together.
constexpr size_t kMaxVertices = 65536;
constexpr size_t kMaxBatches = 1024;
constexpr size_t kStackDepth = 16;

// The flag is saved and restored with the matrix, so PopMatrix also brings back the matching
// depth-test choice.
struct MatrixState {
    Matrix4x4 matrix;
    bool pixelSpace = false;
};

struct State {
    // Reserves the full limits up front; since Vertex and End stop there, recording never
    // reallocates.
    State() {
        vertices.reserve(kMaxVertices);
        batches.reserve(kMaxBatches);
    }
    Matrix4x4 cameraMatrix;
    int pixelWidth = 1;
    int pixelHeight = 1;
    MatrixState current;
    std::array<MatrixState, kStackDepth> stack{};
    size_t stackSize = 0;
    const Material* material = nullptr;
    Color color = Color::white;
    bool open = false;
    ImmediateLines::Mode mode = ImmediateLines::Mode::LineStrip;
    uint32_t openFirst = 0;
    bool overflowWarned = false;
    std::vector<detail::ImmediateVertex> vertices;
    std::vector<detail::ImmediateBatch> batches;
};

// Never destroyed: materials that outlive main (static ones) still unregister here on exit.
State& S() {
    static State* state = new State;
    return *state;
}

// Both limits share one flag that is never reset, so reaching the second after the first logs
// nothing.
void WarnOverflow(State& s, const char* what) {
    if (s.overflowWarned) return;
    s.overflowWarned = true;
    Log::Warning(std::string("Immediate lines: ") + what + "; the rest of this camera's lines are dropped");
}

}  // namespace

void ImmediateLines::PushMatrix() {
    State& s = S();
    if (s.stackSize == kStackDepth) {
        Log::Warning("Immediate lines: PushMatrix nested deeper than 16; the matrix was not saved");
        return;
    }
    s.stack[s.stackSize++] = s.current;
}

void ImmediateLines::PopMatrix() {
    State& s = S();
    if (s.stackSize == 0) return;
    s.current = s.stack[--s.stackSize];
}

void ImmediateLines::LoadCameraMatrix() {
    State& s = S();
    s.current = {s.cameraMatrix, false};
}

// For an 800 × 600 rectangle, (0, 0) maps to the bottom-left corner of clip space and (400, 300)
// to its centre.
void ImmediateLines::LoadPixelMatrix() {
    State& s = S();
    s.current = {Matrix4x4::Ortho(0.0f, static_cast<float>(s.pixelWidth), 0.0f,
                                  static_cast<float>(s.pixelHeight), -1.0f, 1.0f),
                 true};
}

void ImmediateLines::Begin(Mode mode) {
    State& s = S();
    // Closes a block left open, so its vertices become a batch of their own instead of joining the
    // new one.
    if (s.open) End();
    s.open = true;
    s.mode = mode;
    s.openFirst = static_cast<uint32_t>(s.vertices.size());
}

void ImmediateLines::SetColor(const Color& color) {
    S().color = color;
}

void ImmediateLines::Vertex(float x, float y, float z) {
    State& s = S();
    if (!s.open) return;
    if (s.vertices.size() == kMaxVertices) {
        WarnOverflow(s, "more than 65,536 vertices in one camera");
        return;
    }
    // The tint is computed now, so later colour or material changes leave recorded vertices alone
    // and the material need not outlive them.
    const Color tint = s.material != nullptr ? s.material->GetColor() * s.color : s.color;
    s.vertices.push_back({{x, y, z}, tint});
}

void ImmediateLines::End() {
    State& s = S();
    if (!s.open) return;
    s.open = false;
    const auto count = static_cast<uint32_t>(s.vertices.size()) - s.openFirst;
    // A single point makes no line. Cutting back to openFirst keeps the vertices of successive
    // batches contiguous.
    if (count < 2) {
        s.vertices.resize(s.openFirst);
        return;
    }
    if (s.batches.size() == kMaxBatches) {
        WarnOverflow(s, "more than 1,024 Begin/End blocks in one camera");
        s.vertices.resize(s.openFirst);
        return;
    }
    s.batches.push_back({s.mode, s.current.pixelSpace, s.current.matrix, s.openFirst, count});
}

void ImmediateLines::SetMaterial(const Material* material) {
    S().material = material;
}

// Must run before the material's memory goes, since Vertex would otherwise read through a dangling
// pointer.
void ImmediateLines::ForgetMaterial(const Material* material) {
    if (S().material == material) S().material = nullptr;
}

namespace detail {

void BeginImmediateCamera(const Matrix4x4& worldToClip, int pixelWidth, int pixelHeight) {
    State& s = S();
    s.vertices.clear();
    s.batches.clear();
    s.cameraMatrix = worldToClip;
    // At least 1, so the pixel matrix never divides by a zero width or height.
    s.pixelWidth = pixelWidth > 0 ? pixelWidth : 1;
    s.pixelHeight = pixelHeight > 0 ? pixelHeight : 1;
    s.current = {worldToClip, false};
    s.stackSize = 0;
    s.color = Color::white;
    // Drops a block the previous camera left open; its vertices were cleared above.
    s.open = false;
}

int ImmediateBatchCount() {
    return static_cast<int>(S().batches.size());
}
// INDEX must be below ImmediateBatchCount(). The reference holds until the next camera begins.
const ImmediateBatch& ImmediateBatchAt(int index) {
    return S().batches[static_cast<size_t>(index)];
}
const ImmediateVertex* ImmediateVertices() {
    return S().vertices.data();
}

}  // namespace detail
}  // namespace vtr
