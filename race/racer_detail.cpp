/*
 * Derives a racer's speed figures from its checkpoint samples on each call, with nothing cached,
 * and builds all the ranking orders on one float comparison that also places NaN.
 */
#include "race/racer_detail.h"

#include <cmath>

namespace vtr {

int CompareFloat(float a, float b) {
    if (a < b) return -1;
    if (a > b) return 1;
    if (a == b) return 0;
    // At least one is NaN: NaN sits below every number.
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN && bNaN) return 0;
    return aNaN ? -1 : 1;
}

float Racer_Detail::RacerHighestSpeed() const {
    float highest = 0.0f;
    if (!RacerSectorSpeedAndTime) return highest;
    for (const SectorSpeedAndTime& sample : *RacerSectorSpeedAndTime) {
        // A NaN speed fails this test and is skipped, whereas in the sum below it makes the whole
        // result NaN.
        if (sample.SectorSpeed > highest) highest = sample.SectorSpeed;
    }
    return highest;
}

float Racer_Detail::RacerSumOfSpeeds() const {
    float sum = 0.0f;
    if (!RacerSectorSpeedAndTime) return sum;
    for (const SectorSpeedAndTime& sample : *RacerSectorSpeedAndTime) sum += sample.SectorSpeed;
    return sum;
}

int Racer_Detail::CompareTo(const Racer_Detail& other) const {
    // Not negated, since the racer with less distance left is the one ahead.
    return CompareFloat(RacerDistance, other.RacerDistance);
}

int Racer_Detail::CompareToHighSpeed(const Racer_Detail& other) const {
    return CompareFloat(RacerHighestSpeed(), other.RacerHighestSpeed());
}

int Racer_Detail::CompareToSpeedSum(const Racer_Detail& other) const {
    return CompareFloat(RacerSumOfSpeeds(), other.RacerSumOfSpeeds());
}

int RacerComparer::Compare(const Racer_Detail& Racer1, const Racer_Detail& Racer2) const {
    return Racer1.CompareTo(Racer2);
}

int RacerComparerByHighSpeed::Compare(const Racer_Detail& Racer1, const Racer_Detail& Racer2) const {
    // Negating puts the faster racer first: 200 against 180 compares as 1 and becomes -1, while a
    // tie stays 0.
    return -Racer1.CompareToHighSpeed(Racer2);
}

int RacerComparerByTotalHighSpeed::Compare(const Racer_Detail& Racer1, const Racer_Detail& Racer2) const {
    // A NaN sum is lowest in the ascending order, so the negation ranks it last.
    return -Racer1.CompareToSpeedSum(Racer2);
}

}  // namespace vtr
