#pragma once
// One lap as its ghost drives it: the car body's world pose and the poses of the car's moving drawn
// parts (its wheel models, in the car's frame) every SampleSeconds of the lap, from the moment the
// lap started. Room for the samples is taken by Prepare, so that recording a lap allocates nothing.
//
// The samples are kept as floats, seven per pose (position x, y, z, then rotation x, y, z, w), the
// body first and then each part, sample after sample; the ghost file stores the same values.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace vtr {

struct GhostPose {
    Vector3 position = Vector3::zero;
    Quaternion rotation;
};

// What a ghost must match to be shown: the same build, track and car.
struct GhostIdentity {
    std::string build;  // the game's version string
    std::string track;  // the race scene's name
    std::string car;    // the car's template name
};

class GhostLap {
public:
    static constexpr int kFloatsPerPose = 7;
    // The moving parts a ghost carries at most (a car's wheels).
    static constexpr int kMostParts = 16;
    // The samples a lap holds at most: ten minutes at 10 samples a second.
    static constexpr int kMostSamples = 6000;

    GhostIdentity identity;
    int32_t lap = 0;             // which lap of its race it was, 1-based
    float lapTime = 0.0f;        // seconds, as the race timed the lap
    float sampleSeconds = 0.0f;  // seconds from one sample to the next

    // Room for MOSTSAMPLES samples of PARTS parts (0 … kMostParts); forgets the samples.
    void Prepare(int parts, int mostSamples);
    // Forgets the samples and keeps the room.
    void Clear() { values_.clear(); }
    // Adds one sample: the body's pose and PARTS' poses (Parts() of them). False, adding
    // nothing, when the room is used up.
    bool Add(const GhostPose& body, const GhostPose* parts);
    // Takes VALUES as the samples of PARTS parts (the ghost file's reading), into the room taken
    // before when it is large enough; false, changing nothing, when they do not make whole samples
    // or PARTS is out of range.
    bool Assign(int parts, const std::vector<float>& values);

    int Parts() const { return parts_; }
    int Samples() const;
    int Room() const { return mostSamples_; }
    bool Full() const { return Samples() >= mostSamples_; }
    // Seconds from the first sample to the last.
    float Duration() const;
    const std::vector<float>& Values() const { return values_; }

    // Pose PART of sample SAMPLE (0 ≤ SAMPLE < Samples()); part −1 is the body.
    GhostPose PoseOf(int sample, int part) const;
    // The poses SECONDS after the lap's start, between the two samples around that moment
    // (positions along the line between them, rotations along the shorter arc): the body into BODY
    // and the first PARTCOUNT parts into PARTS. False, writing nothing, before the first sample's
    // time (SECONDS below 0), past the last one's, or without samples.
    bool PoseAt(float seconds, GhostPose& body, GhostPose* parts, int partCount) const;

    // The lap and its samples; identity included.
    bool operator==(const GhostLap& other) const;

private:
    int parts_ = 0;
    int mostSamples_ = 0;
    std::vector<float> values_;
};

}  // namespace vtr
