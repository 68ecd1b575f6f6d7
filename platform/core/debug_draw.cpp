/*
 * Keeps one process-wide list of timed debug lines, which Line fills only while an engine runs
 * with its debug overlay on. Age must be called after the lines are drawn, since it drops expired
 * ones.
 */
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/gizmos.h"

namespace vtr::DebugDraw {
namespace {

// A runaway caller cannot grow the buffer without bound.
constexpr size_t kMaxLines = 65536;

std::vector<DebugLine>& Buffer() {
    static std::vector<DebugLine> lines;
    return lines;
}

}  // namespace

void Line(const Vector3& from, const Vector3& to, const Color& color, float duration) {
    const Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr || !engine->DebugOverlay()) return;
    std::vector<DebugLine>& lines = Buffer();
    if (lines.size() >= kMaxLines) return;
    lines.push_back({from, to, color, duration > 0.0f ? duration : 0.0f});
}

std::span<const DebugLine> Lines() {
    return Buffer();
}

void Age(float seconds) {
    std::vector<DebugLine>& lines = Buffer();
    // Erasing before subtracting lets a line of duration 0 last until the next Age call.
    std::erase_if(lines, [](const DebugLine& line) { return line.remaining <= 0.0f; });
    for (DebugLine& line : lines) line.remaining -= seconds;
}

void Clear() {
    Buffer().clear();
}

}  // namespace vtr::DebugDraw
