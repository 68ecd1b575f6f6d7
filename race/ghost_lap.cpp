/*
 * Keeps a lap as one flat run of floats, sample after sample, each holding the body's pose and
 * then its parts' poses. Prepare sets the part count and the room, Add appends one sample and
 * Assign takes a finished run; PoseAt blends the two samples around a moment. parts_ fixes the
 * stride they all count in, so it may change only together with values_.
 */
#include "race/ghost_lap.h"

#include <algorithm>
#include <cmath>

namespace vtr {

namespace {

size_t FloatsPerSample(int parts) {
    return static_cast<size_t>(1 + parts) * GhostLap::kFloatsPerPose;
}

// PoseOf reads the floats back in this order and ghost files hold them in it, so both depend on
// it.
void Put(std::vector<float>& values, const GhostPose& pose) {
    const float floats[GhostLap::kFloatsPerPose] = {pose.position.x, pose.position.y, pose.position.z,
                                                    pose.rotation.x, pose.rotation.y, pose.rotation.z,
                                                    pose.rotation.w};
    values.insert(values.end(), floats, floats + GhostLap::kFloatsPerPose);
}

GhostPose Between(const GhostPose& a, const GhostPose& b, float t) {
    return {Vector3::LerpUnclamped(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t)};
}

}  // namespace

void GhostLap::Prepare(int parts, int mostSamples) {
    parts_ = std::clamp(parts, 0, kMostParts);
    mostSamples_ = std::max(mostSamples, 0);
    values_.clear();
    // Reserved up front, so that Add does not allocate until that many samples are in.
    values_.reserve(FloatsPerSample(parts_) * static_cast<size_t>(mostSamples_));
}

bool GhostLap::Add(const GhostPose& body, const GhostPose* parts) {
    if (Full()) return false;
    Put(values_, body);
    for (int i = 0; i < parts_; ++i) Put(values_, parts[i]);
    return true;
}

bool GhostLap::Assign(int parts, const std::vector<float>& values) {
    if (parts < 0 || parts > kMostParts || values.size() % FloatsPerSample(parts) != 0) return false;
    parts_ = parts;
    values_.assign(values.begin(), values.end());
    mostSamples_ = std::max(mostSamples_, Samples());
    return true;
}

int GhostLap::Samples() const {
    return static_cast<int>(values_.size() / FloatsPerSample(parts_));
}

float GhostLap::Duration() const {
    // Samples are the ends of the gaps: 11 of them 0.1 s apart last 1 s.
    return Samples() > 0 ? static_cast<float>(Samples() - 1) * sampleSeconds : 0.0f;
}

// Part -1 is the body. With 4 parts a sample is 35 floats, so part 1 of sample 2 starts at 2 × 35
// + 2 × 7 = 84. The indices are not checked.
GhostPose GhostLap::PoseOf(int sample, int part) const {
    const float* v = values_.data() + static_cast<size_t>(sample) * FloatsPerSample(parts_) +
                     static_cast<size_t>(part + 1) * kFloatsPerPose;
    return {{v[0], v[1], v[2]}, {v[3], v[4], v[5], v[6]}};
}

bool GhostLap::PoseAt(float seconds, GhostPose& body, GhostPose* parts, int partCount) const {
    const int samples = Samples();
    // The negated comparisons also refuse a NaN.
    if (samples == 0 || !(seconds >= 0.0f) || !(sampleSeconds > 0.0f)) return false;
    const float at = seconds / sampleSeconds;
    // Within a thousandth of a sample of the last one still shows it: float steps add up unevenly.
    if (at > static_cast<float>(samples - 1) + 1e-3f) return false;
    // At 0.25 s with samples 0.1 s apart, at is 2.5, so samples 2 and 3 are mixed half and half.
    // On the last sample both indices are the same and its pose is held.
    const int before = std::min(static_cast<int>(std::floor(at)), samples - 1);
    const int after = std::min(before + 1, samples - 1);
    const float t = std::clamp(at - static_cast<float>(before), 0.0f, 1.0f);
    body = Between(PoseOf(before, -1), PoseOf(after, -1), t);
    const int shown = std::min(partCount, parts_);
    for (int i = 0; i < shown; ++i) parts[i] = Between(PoseOf(before, i), PoseOf(after, i), t);
    return true;
}

bool GhostLap::operator==(const GhostLap& other) const {
    return identity.build == other.identity.build && identity.track == other.identity.track &&
           identity.car == other.identity.car && lap == other.lap && lapTime == other.lapTime &&
           sampleSeconds == other.sampleSeconds && parts_ == other.parts_ && values_ == other.values_;
}

}  // namespace vtr
