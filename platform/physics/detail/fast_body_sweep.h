#pragma once
// Bodies too fast for the ground's thin surfaces. The road is a sheet of triangles and the terrain
// a height field; a contact is only found where a body overlaps them after a step, so a body that
// moves further towards them in one step than half its own thickness can skip through (a car
// falling from 200 m moves 1.25 m a 0.02 s step and is 0.72 m tall). Before such a body moves, a
// sphere below it is swept along the step's motion against the static solids its layers collide
// with; where the sphere meets one, the body moves only that share of the step, stopping a little
// above the surface with its speed into it gone, and settles onto it as from a short drop.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace vtr::detail {

class FastBodySweep {
public:
    // Before the world integrates BODIES over DT: finds the share of the step each fast body may move.
    void Sweep(btCollisionWorld& world, const btAlignedObjectArray<btRigidBody*>& bodies, float dt);
    // After the world integrated them: moves the stopped bodies back to where their sweep met a surface.
    void Stop(float dt);

private:
    struct Stopped {
        btRigidBody* body;
        btTransform start;
        float share;       // of the step, 0..1
        btVector3 normal;  // of the surface met, world axes
    };
    std::vector<Stopped> stopped_;  // keeps its capacity: no allocation in steady steps
};

}  // namespace vtr::detail
