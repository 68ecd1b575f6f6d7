/*
 * Moves an item to where a swept sphere meets a collider, or to a fallback distance along the
 * sweep, then lifts it clear of the surface.
 */
#include "track/item_base.h"

#include <optional>

#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/physics/physics.h"

namespace vtr {

VTR_COMPONENT(ItemBase);

namespace {
// Items rest this far above the surface they were dropped on, metres.
constexpr float kLiftAboveSurface = 0.5f;
}  // namespace

void ItemBase::Fields(FieldVisitor& f) {
    f("ColliRadius", ColliRadius);
}

void ItemBase::CastToCollider(const Vector3& fromPos, const Vector3& forward, float minDistance,
                              float maxDistance) {
    const float reach = maxDistance > 0.0f ? maxDistance : Physics::kInfinity;
    const std::optional<RaycastHit> hit =
        Physics::SphereCast(fromPos, ColliRadius, forward, reach, LayerMask::All());
    Vector3 target;
    if (hit) {
        target = hit->point;
    } else if (minDistance > 0.0f) {
        // Normalising makes minDistance a true length in metres, whatever the length of forward.
        target = fromPos + forward.Normalized() * minDistance;
    } else {
        return;
    }
    GetNode().SetPosition(target + Vector3::up * kLiftAboveSurface);
}

void ItemBase::AlignToTerrain() {
    // The two zeros mean an unlimited sweep and no fallback, so an item with nothing below it
    // stays put.
    CastToCollider(GetNode().Position(), Vector3::down, 0.0f, 0.0f);
}

}  // namespace vtr
