#pragma once
// The racer radar both computer-driver brains share (AI_Brain, AI_Basic): an overlap sphere finds
// colliders on the racer layers, the racers among them become the threat list, the rival whose
// predicted closest approach comes soonest within the look-ahead horizon and nearer than the radar
// radius is the threat, and the encounter with it decides a small avoidance steer. A reversing car
// also looks behind itself. Speeds are km/h and approach times metres per km/h, as in
// closest_approach.h.

#include <cstddef>
#include <vector>

#include "platform/core/fields.h"
#include "platform/math/vector3.h"

namespace vtr {

class Collider;
class IVtrRacer;
class Node;
class Object;

namespace RacerRadar {

// Colliders on MASK within RADIUS of CENTRE, trigger volumes left out.
void Detect(const Vector3& centre, float radius, LayerMask mask, std::vector<Collider*>& found);

// The racers among FOUND other than OWN's car, once per collider (a car with several colliders in
// range is listed several times). With DEBUGLINES a magenta line from FROM to each one.
void FilterRacers(const Object& own, const std::vector<Collider*>& found, std::vector<IVtrRacer*>& rivals,
                  bool debugLines, const Vector3& from);

// The radar period after a cycle that found RIVALS racers: one halves the base period, more than
// two cut it to a third, none or two keep it.
float NextPeriod(float originalPeriod, size_t rivals);

// What the brain knows of itself for the avoidance.
struct Self {
    const IVtrRacer& racer;
    const Node& node;  // position, heading and right axis
    const Object& object;
    float speed;  // km/h
};

struct Avoidance {
    const IVtrRacer* threat = nullptr;  // none: no steer
    float steer = 0.0f;
    bool parallel = false;  // going the same way; `side` then says where the rival is now
    float side = 0.0f;      // > 0: right of us
};

// The threat among RIVALS and the steer away from it. Head-on: ±FACTOR away from where the rival
// will be; same direction: ±FACTOR away from where it is now; crossing: the faster car with the
// larger object identity keeps its line, the other turns fully away from the rival's direction of
// travel. AVOIDCOS separates the three by the cosine between the headings.
Avoidance AvoidRivals(const Self& self, const std::vector<IVtrRacer*>& rivals, float horizon, float radius,
                      float avoidCos, float factor);

// A ray of DISTANCE backwards from REVERSEPOINT hits something on MASK (triggers left out).
bool RearBlocked(const Node& reversePoint, float distance, LayerMask mask, bool debugLines);

}  // namespace RacerRadar
}  // namespace vtr
