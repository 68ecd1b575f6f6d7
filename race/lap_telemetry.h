#pragma once
// What a racer did along each lap: speed, throttle, brake and gear, sampled by lap distance. The
// racer's registration feeds it every frame from the car's progress and engine; the results JSON
// and the results screens' lap plot read it.
//
// The lap is cut into kSamplesPerLap slots of equal length; a lap holds the first position the car
// reached in each slot (and one at the line's end), so a lap's distances rise strictly whatever
// the frame rate. Room for every lap is taken by Prepare, so recording allocates nothing during a race.
// Units: distances in world units (metres) from the lap's start line, speed in km/h, throttle and
// brake 0..1, gear as shown (−1 reverse, 0 neutral, 1 first).

#include <cstdint>
#include <vector>

namespace vtr {

class Rigidbody;
class VtrCar_Engine;

struct LapTelemetrySample {
    float distance = 0.0f;
    float speed = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
    int32_t gear = 0;
};

struct LapTelemetryLap {
    int32_t lap = 0;  // 1-based
    std::vector<LapTelemetrySample> samples;
};

class LapTelemetry {
public:
    static constexpr int kSamplesPerLap = 300;
    // Laps past this many are not recorded: a long race would otherwise hold megabytes per car.
    static constexpr int kMostLaps = 50;

    // Room for LAPS laps (1 … kMostLaps) of a lap of LAPLENGTH world units; forgets what was recorded.
    void Prepare(int laps, float lapLength);
    // The car is LAPDISTANCE along lap LAP (1-based). Taken when it lies within the lap in a slot
    // beyond the one of the lap's last sample; otherwise ignored: a car that backs up or is still
    // behind the line adds nothing.
    void Record(int lap, float lapDistance, const LapTelemetrySample& values);

    float LapLength() const { return lapLength_; }
    // The laps recorded so far with at least one sample, in lap order.
    std::vector<const LapTelemetryLap*> RecordedLaps() const;
    // Lap LAP's record; nullptr when it was not recorded.
    const LapTelemetryLap* Lap(int lap) const;
    // The last lap recorded; nullptr before the first sample.
    const LapTelemetryLap* LastLap() const;

private:
    std::vector<LapTelemetryLap> laps_;  // laps_[i] is lap i + 1
    float lapLength_ = 0.0f;
    float spacing_ = 0.0f;
};

// The car's state for a sample: speed from the rigid body (0 without one), pedals and gear from
// the engine's commands (0 and neutral without an engine).
LapTelemetrySample TelemetrySampleOf(const Rigidbody* body, const VtrCar_Engine* engine);

}  // namespace vtr
