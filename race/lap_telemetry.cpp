/*
 * Keeps a distance-indexed trace of each lap in storage sized up front. Prepare fixes the lap
 * count and slot width, TelemetrySampleOf reads the car's state without a distance, and Record
 * stamps the distance on it and decides whether it is kept. Until Prepare has run with a usable
 * length, Record drops everything and the lookups find nothing.
 */
#include "race/lap_telemetry.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/rigidbody.h"
#include "vehicle/car_engine.h"

namespace vtr {
namespace {

constexpr float kKmhPerMetrePerSecond = 3.6f;

// A pedal command as 0..1: a computer driver's throttle reaches 1.5 and a negative one asks for
// reverse; NaN counts as released.
float Pedal(float command) {
    // NaN is tested first because clamp would pass it through.
    return std::isnan(command) ? 0.0f : std::clamp(command, 0.0f, 1.0f);
}

}  // namespace

void LapTelemetry::Prepare(int laps, float lapLength) {
    const size_t count = static_cast<size_t>(std::clamp(laps, 1, kMostLaps));
    laps_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        laps_[i].lap = static_cast<int32_t>(i + 1);
        laps_[i].samples.clear();
        // A distance equal to the lap length falls in slot 300, one past the last full slot, hence
        // the extra place.
        laps_[i].samples.reserve(kSamplesPerLap + 1);
    }
    lapLength_ = std::isfinite(lapLength) && lapLength > 0.0f ? lapLength : 0.0f;
    // A 1500-unit lap gives 5-unit slots: after a sample at 12, 14.9 is ignored and 15 is taken.
    // An unusable length leaves 0, which Record rejects before dividing.
    spacing_ = lapLength_ / static_cast<float>(kSamplesPerLap);
}

void LapTelemetry::Record(int lap, float lapDistance, const LapTelemetrySample& values) {
    if (lap < 1 || lap > static_cast<int>(laps_.size()) || spacing_ <= 0.0f) return;
    if (!(lapDistance >= 0.0f && lapDistance <= lapLength_)) return;  // NaN fails too
    std::vector<LapTelemetrySample>& samples = laps_[static_cast<size_t>(lap - 1)].samples;
    if (samples.size() >= samples.capacity()) return;
    // One sample per spacing-wide slot of the lap: the first position reached in each.
    if (!samples.empty() &&
        std::floor(lapDistance / spacing_) <= std::floor(samples.back().distance / spacing_)) {
        return;
    }
    LapTelemetrySample sample = values;
    sample.distance = lapDistance;
    samples.push_back(sample);
}

std::vector<const LapTelemetryLap*> LapTelemetry::RecordedLaps() const {
    std::vector<const LapTelemetryLap*> recorded;
    for (const LapTelemetryLap& lap : laps_) {
        // These pointers lead into laps_, so a later Prepare can invalidate them.
        if (!lap.samples.empty()) recorded.push_back(&lap);
    }
    return recorded;
}

const LapTelemetryLap* LapTelemetry::Lap(int lap) const {
    if (lap < 1 || lap > static_cast<int>(laps_.size())) return nullptr;
    const LapTelemetryLap& record = laps_[static_cast<size_t>(lap - 1)];
    return record.samples.empty() ? nullptr : &record;
}

const LapTelemetryLap* LapTelemetry::LastLap() const {
    for (auto lap = laps_.rbegin(); lap != laps_.rend(); ++lap) {
        if (!lap->samples.empty()) return &*lap;
    }
    return nullptr;
}

LapTelemetrySample TelemetrySampleOf(const Rigidbody* body, const VtrCar_Engine* engine) {
    LapTelemetrySample sample;
    // A magnitude has no sign, so reversing also gives a positive speed.
    if (body != nullptr) sample.speed = body->Velocity().Magnitude() * kKmhPerMetrePerSecond;
    if (engine != nullptr) {
        sample.throttle = Pedal(engine->throttle);
        sample.brake = Pedal(engine->brake);
        sample.gear = engine->Gear;
    }
    return sample;
}

}  // namespace vtr
