/*
 * Registers the line component and its fields, keeps each instance in a live list, and gives
 * guarded access to its points.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/render/detail/live_list.h"

namespace vtr {

VTR_COMPONENT(LineRenderer);

LineRenderer::LineRenderer() {
    // Inherited flag, so it is changed here rather than in a member initialiser.
    castShadows = false;
    detail::LiveList<LineRenderer>::Add(this);
}
LineRenderer::~LineRenderer() {
    detail::LiveList<LineRenderer>::Remove(this);
}

void LineRenderer::Fields(FieldVisitor& f) {
    Renderer::Fields(f);
    f("positions", positions);
    f("startWidth", startWidth);
    f("endWidth", endWidth);
    f("startColor", startColor);
    f("endColor", endColor);
    f("useWorldSpace", useWorldSpace);
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the list; cast directly, it would become a huge size.
    positions.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) return;
    positions[static_cast<size_t>(index)] = position;
}

// Unlike SetPosition, this does not check INDEX, which must lie in 0..PositionCount() - 1.
Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3& p = positions[static_cast<size_t>(index)];
    return useWorldSpace ? p : GetNode().TransformPoint(p);
}

const std::vector<LineRenderer*>& LineRenderer::All() {
    return detail::LiveList<LineRenderer>::All();
}

}  // namespace vtr
