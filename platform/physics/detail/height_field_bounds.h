#pragma once
// What lies under a box in a height field's own frame: whether every sample of the cells under it
// is below a height, so that nothing of the field can be met above that height. The wheels' rays
// and the cars' bodies pass over the terrain just under the road; this lets them pass it by.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace vtr::detail {

// True when every sample of the cells of FIELD (SAMPLES per side) under the box [LOCALMIN,
// LOCALMAX] (the field's frame, x and z) lies below HEIGHT. False too when the box covers more
// than MOSTSAMPLES samples, which are left to Bullet's own walk.
bool HeightFieldBelow(const btHeightfieldTerrainShape& field, int samples, const btVector3& localMin,
                      const btVector3& localMax, float height, int mostSamples);
// The highest of those samples (the field's frame); +infinity when the box covers more than
// MOSTSAMPLES of them or the field has no cells. A box inside this one covers a part of its samples.
float HeightFieldHighest(const btHeightfieldTerrainShape& field, int samples, const btVector3& localMin,
                         const btVector3& localMax, int mostSamples);

}  // namespace vtr::detail
