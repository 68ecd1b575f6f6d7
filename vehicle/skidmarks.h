#pragma once
// The mesh of tyre marks on a track: strips of quads laid behind sliding or spinning wheels, kept
// in a ring of sections. The wheels call AddSkidMark; the mesh comes with the skid-mark and
// surface-effects work.

#include "platform/core/component.h"
#include "platform/math/vector3.h"

namespace vtr {

class VtrCar_Skidmarks : public Component {
public:
    // Adds one section at POS (world) on a ground of NORMAL with opacity INTENSITY (0..1), joined to
    // section LASTINDEX (−1 starts a strip); returns the new section's number, or −1 when nothing
    // was added.
    int AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int lastIndex);
};

}  // namespace vtr
