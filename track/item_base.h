#pragma once
// The base of the track item components (waypoints, checkpoints, spawn, start and finish points):
// the editing aid that drops an item onto the ground.

#include "platform/core/component.h"
#include "platform/math/vector3.h"

namespace vtr {

class ItemBase : public Component {
public:
    float ColliRadius = 0.2f;  // metres, radius of the sphere CastToCollider sweeps

    void Fields(FieldVisitor& f) override;

    // Sweeps a sphere of ColliRadius from fromPos along forward against every collider, up to
    // maxDistance when that is above 0 and without limit otherwise. On a hit the item moves to the
    // hit point; without one and with minDistance above 0 it moves minDistance along forward from
    // fromPos; otherwise it stays. After a move it is raised 0.5 m along world up.
    void CastToCollider(const Vector3& fromPos, const Vector3& forward, float minDistance, float maxDistance);
    // Drops the item onto whatever lies below it, 0.5 m above the hit point.
    void AlignToTerrain();
};

}  // namespace vtr
