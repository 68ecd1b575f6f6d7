#pragma once
// What a computer driver's perception reads of the other cars it detects. Speed is km/h for every
// implementation (the drivers write their rounded speed every physics step), so Velocity is the
// car's heading scaled by km/h, not a physical velocity.

#include <cstdint>

#include "platform/core/fields.h"
#include "platform/math/vector3.h"

namespace vtr {

class Node;
class Object;

// The side of the current waypoint a computer driver aims for.
enum class eAIRoadPosition : int32_t {
    UnKnown = 0,
    Right = 1,
    Left = 2,
};

class IVtrRacer {
public:
    virtual ~IVtrRacer() = default;

    virtual float Speed() const = 0;  // km/h
    virtual void SetSpeed(float kmh) = 0;
    virtual Vector3 Position() const = 0;  // world
    virtual Node* CachedTransform() const = 0;
    virtual Object* CachedSceneObject() const = 0;
    virtual eAIRoadPosition CurrentRoadPosition() const = 0;
    virtual Vector3 Velocity() const = 0;  // forward axis × Speed

protected:
    IVtrRacer() = default;
    IVtrRacer(const IVtrRacer&) = default;
    IVtrRacer& operator=(const IVtrRacer&) = default;
};

}  // namespace vtr

VTR_ENUM(vtr::eAIRoadPosition, UnKnown, Right, Left);
