#pragma once
// A ray cast again and again from about the same place, as a wheel's suspension ray: the nearest
// solid hit (trigger volumes are passed through) on a layer mask, leaving one rigid body out (the
// caster's own). It reports what Physics::Raycast reports over the same colliders, but it keeps the
// static triangles and shapes around the ray from one cast to the next, so that a cast tests a few
// dozen triangles instead of walking the broadphase and every track mesh. A height field is cast
// last, and not at all when the hit found already lies above every sample of the cells under the
// ray (a wheel on the road over the terrain). Rigid bodies are tested afresh on every cast.
//
// The kept region is a box around the ray stretched along the way the ray moved since the last
// cast; a cast whose ray leaves it, or any change to a static collider anywhere (added, removed,
// moved, reshaped, made a trigger), gathers it again. Layers are read at cast time, as by the
// other queries. Once the lists have grown to what the track needs, a cast allocates nothing.

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/core/fields.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics.h"

namespace vtr {

class Rigidbody;

namespace detail {
struct RayProbeCache;
}

class RayProbe {
public:
    RayProbe();
    ~RayProbe();
    RayProbe(RayProbe&&) noexcept;
    RayProbe& operator=(RayProbe&&) noexcept;

    // The nearest hit of a collider on MASK that is no trigger and not on IGNORED (may be null)
    // along DIRECTION (need not be unit length) within MAXDISTANCE metres.
    std::optional<RaycastHit> Cast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   LayerMask mask, const Rigidbody* ignored);

    // What the cache holds now, and how often it was gathered (for benchmarks and tests).
    size_t CachedTriangleCount() const;
    size_t GatherCount() const;

private:
    std::unique_ptr<detail::RayProbeCache> cache_;
};

}  // namespace vtr
