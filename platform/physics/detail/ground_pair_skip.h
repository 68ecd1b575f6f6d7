#pragma once
// Pairs of a moving object and the static ground whose narrow phase can find nothing this step, so
// that the step passes them by. A car's broadphase box overlaps the boxes of the road meshes and
// the terrain all the time, but its body rides on its wheels well above both: Bullet would walk
// its compound, build the child's box in the mesh's frame and search the mesh's tree every step to
// find no triangle.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>

namespace vtr::detail {

// Boxes a rigid body has been found clear of, one per piece of ground it meets: while its
// broadphase box stays inside one and no static collider changed, that ground is not searched
// again. Each box reaches a few steps ahead along the body's motion.
struct GroundClearBoxes {
    struct Entry {
        const btCollisionObject* ground = nullptr;
        btVector3 min{0, 0, 0};
        btVector3 max{0, 0, 0};
        uint64_t staticVersion = 0;  // PhysicsScene::StaticVersion() when it was found clear
    };
    std::array<Entry, 4> entries;
    uint32_t next = 0;  // the entry a new ground takes when none is free
};

// True for a pair of a static height field or triangle mesh and another object that keeps no
// contact point from before and whose broadphase box (which holds the contact threshold and the
// step's motion) meets none of the ground's triangles: no contact can start in this step.
// STEP is the step's length (s), which sets how far ahead a body's clear box reaches.
bool GroundPairFindsNothing(const btBroadphasePair& pair, float step);

}  // namespace vtr::detail
