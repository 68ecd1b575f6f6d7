#pragma once
// Pairs of a moving object and the static ground whose narrow phase can find nothing this step, so
// that the step passes them by. A car's broadphase box overlaps the boxes of the road meshes and
// the terrain all the time, but its body rides on its wheels well above both: Bullet would walk
// its compound, build the child's box in the mesh's frame and search the mesh's tree every step to
// find no triangle.

#include <btBulletDynamicsCommon.h>

namespace vtr::detail {

// True for a pair of a static height field or triangle mesh and another object that keeps no
// contact point from before and whose broadphase box (which holds the contact threshold and the
// step's motion) meets none of the ground's triangles: no contact can start in this step.
bool GroundPairFindsNothing(const btBroadphasePair& pair);

}  // namespace vtr::detail
