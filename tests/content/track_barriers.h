#pragma once
// The shipped track of the loaded race scene as a test sees its barriers: whether a point lies
// beyond them, told by the horizontal line from the nearest point of the waypoint line to the
// point crossing a barrier collider.

#include <vector>

#include "platform/core/fields.h"
#include "platform/math/vector3.h"

namespace vtr::test {

class TrackBarriers {
public:
    // Reads the race manager's waypoints and "Scenery/BarrierColliders" of the current scene;
    // Valid() is false when either is missing.
    TrackBarriers();

    bool Valid() const { return line_.size() >= 2 && valid_; }
    // True when POSITION (a car's origin) stands beyond a barrier.
    bool Outside(const Vector3& position) const;

private:
    Vector3 NearestOnLine(const Vector3& point) const;

    std::vector<Vector3> line_;  // the waypoints, in race order
    bool closed_ = false;        // the line runs on from the last waypoint to the first
    bool valid_ = false;
    LayerMask mask_;
};

}  // namespace vtr::test
