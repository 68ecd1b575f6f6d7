#pragma once
// Scene queries and world-wide settings of the physics layer.
//
// Queries see the world as the last physics step left it (plus colliders created since). Each
// takes a layer mask (a collider counts when its object's current layer is in the mask) and a
// trigger option; by default trigger volumes are hit like solid colliders. Directions need not be
// unit length; a zero direction, a non-positive or NaN distance hits nothing, and an infinite
// distance is capped at kMaxQueryDistance.
//
// Layer switches: IgnoreLayerCollision is process-wide, survives scene loads and applies from the
// next step, also to pairs that are touching already. Queries ignore the switches; they use masks.

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/math/ray.h"
#include "platform/math/vector3.h"
#include "platform/physics/collider.h"

namespace vtr {

class Rigidbody;

enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Vector3 point;          // world, metres
    Vector3 normal;         // world unit surface normal, facing the query's origin
    float distance = 0.0f;  // metres from the origin along the direction (sphere casts: centre travel)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's rigid body, null for static colliders

    Object& GetObject() const { return collider->GetObject(); }
    Node& GetNode() const { return collider->GetNode(); }  // the collider's own node
    const std::string& Tag() const { return collider->GetObject().Tag(); }
    int Layer() const { return collider->GetObject().Layer(); }
};

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kMaxQueryDistance = 100000.0f;  // metres

Vector3 Gravity();   // (0, −9.81, 0) m/s²
float StepLength();  // seconds of one fixed physics step

// Every layer except the project's "Ignore Raycast" layer (when the project has one).
LayerMask DefaultRaycastLayers();

// The nearest hit. A convex collider that contains the origin is not reported.
std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                  float maxDistance = kInfinity, LayerMask mask = DefaultRaycastLayers(),
                                  QueryTriggers triggers = QueryTriggers::Collide);
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                  LayerMask mask = DefaultRaycastLayers(),
                                  QueryTriggers triggers = QueryTriggers::Collide);
// Every collider on the ray, each once at its nearest point, in no particular order. HITS is
// cleared first and keeps its capacity, so a caller that keeps the vector allocates nothing.
void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                std::vector<RaycastHit>& hits, LayerMask mask = DefaultRaycastLayers(),
                QueryTriggers triggers = QueryTriggers::Collide);
// Sweeps a sphere of RADIUS from ORIGIN; the nearest hit, with POINT the contact on the surface
// hit and DISTANCE how far the centre travelled. A sphere that already overlaps a collider at the
// start reports it at distance 0 when it moves further into it, and not at all when it moves away
// (Bullet's sweep). A radius of 0 or less casts a ray.
std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                     float maxDistance = kInfinity, LayerMask mask = LayerMask::All(),
                                     QueryTriggers triggers = QueryTriggers::Collide);
// Every collider whose shape overlaps the sphere (touching counts), each once. RESULTS is cleared
// first and keeps its capacity.
void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                   LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::Collide);

// Layers are 0..31; out-of-range layers are refused with a warning.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

}  // namespace Physics
}  // namespace vtr
