#pragma once
// The record of one racer: what the race manager ranks and the HUDs, progress bar and minimap
// show. The car's registration component creates it, fills it every frame and registers it with
// the race manager, whose racer list holds the same object for the rest of the race.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "race/lap_telemetry.h"

namespace vtr {

// Three-way float comparison used by every racer ordering: NaN orders below every number and equal
// to NaN, so a sort stays a strict weak order even when a distance or speed went bad.
int CompareFloat(float a, float b);

class Racer_Detail {
public:
    // One checkpoint passage.
    struct SectorSpeedAndTime {
        int32_t Lap = 0;           // the racer's lap when it passed the checkpoint
        float SectorTime = 0.0f;   // seconds; written as 0, kept for readers
        float SectorSpeed = 0.0f;  // km/h: rigid-body speed × 3.6 at the passage
    };

    // Registration identifier: the decimal text of a number in 1000..49999, unique among the
    // registered racers; empty until the car registers.
    std::string ID;
    float RacerLastTime = 0.0f;  // seconds, the last completed lap
    // Race position, 1 = leading; whole numbers only.
    float RacerStanding = 0.0f;
    std::string RacerName;
    // World units still to drive to the end of the race; smaller is further ahead.
    float RacerDistance = 0.0f;
    float RacerBestTime = 0.0f;   // seconds; 0 until a lap is completed
    double RacerLap = 0.0;        // current lap, 1-based once registered
    bool RacerFinished = false;   // finished the race, or knocked out (see RacerDestroyed)
    float RacerTotalTime = 0.0f;  // race clock when the racer finished or was knocked out
    bool IsPlayer = false;
    Vector3 RacerPostionOnMap = Vector3::zero;  // world position, refreshed every frame
    Quaternion RacerRotationOnMap;              // world rotation, refreshed every frame
    bool RacerDestroyed = false;                // knocked out of a lap-knockout race
    std::vector<float> RacerLapTimes;           // seconds, every completed lap in order
    bool RacerWrongWay = false;
    // One entry per checkpoint passed; absent until the first checkpoint.
    std::optional<std::vector<SectorSpeedAndTime>> RacerSectorSpeedAndTime;
    // Speed, pedals and gear along every lap; prepared at registration.
    LapTelemetry Telemetry;

    // Largest SectorSpeed, the running maximum starting at 0 (km/h); 0 without samples.
    float RacerHighestSpeed() const;
    // Sum of every SectorSpeed in list order (km/h); 0 without samples.
    float RacerSumOfSpeeds() const;

    // Ascending orders, <0, 0 or >0: remaining distance (least first), highest speed, speed sum.
    // The mobile results grid sorts with the two speed orders.
    int CompareTo(const Racer_Detail& other) const;
    int CompareToHighSpeed(const Racer_Detail& other) const;
    int CompareToSpeedSum(const Racer_Detail& other) const;
};

// The orders of the race ranking; stateless.
class RacerComparer {
public:
    // Least remaining distance first.
    int Compare(const Racer_Detail& Racer1, const Racer_Detail& Racer2) const;
};

class RacerComparerByHighSpeed {
public:
    // Highest top speed first (the ascending order negated).
    int Compare(const Racer_Detail& Racer1, const Racer_Detail& Racer2) const;
};

class RacerComparerByTotalHighSpeed {
public:
    // Highest sum of checkpoint speeds first (the ascending order negated).
    int Compare(const Racer_Detail& Racer1, const Racer_Detail& Racer2) const;
};

}  // namespace vtr
