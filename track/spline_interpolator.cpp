/*
 * Builds a timed curve from a node list and evaluates positions and rotations on it. Nodes are
 * gathered in the "Reset" state; starting fixes the list and supplies the outer control nodes that
 * give the end segments their tangents. Sampling by time finds a segment, eases the fraction
 * within it and evaluates a cubic from four neighbouring nodes. Sampling does not touch the clock,
 * which the frame step advances separately to detect the end of a run or to wrap a loop.
 */
#include "track/spline_interpolator.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/base/error.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "track/math_utils.h"

namespace vtr {

VTR_COMPONENT(SplineInterpolator);

namespace {

constexpr std::string_view kStateReset = "Reset";
constexpr std::string_view kStateOnce = "Once";
constexpr std::string_view kStateLoop = "Loop";
constexpr std::string_view kStateStopped = "Stopped";

constexpr const char* kCannotAddPoints = "Cannot add points after start";
constexpr const char* kCannotChangeMode = "Cannot change mode after start";
constexpr const char* kResetFirst = "First reset, add points and then call here";
constexpr const char* kInvalidNumberOfPoints = "Invalid number of points";
constexpr const char* kInvalidSegmentIndex = "Invalid segment index";

// A curve needs a control node before its first real node and after its last one.
constexpr size_t kFewestCurveNodes = 4;

}  // namespace

void SplineInterpolator::OnCreate() {
    Reset();
}

// The end callback is kept here; the next StartInterpolation replaces it.
void SplineInterpolator::Reset() {
    mNodes.clear();
    mCurrentTime = 0.0f;
    // Index 0 will hold the leading control node, so the first real segment starts at 1.
    mCurrentIdx = 1;
    mEndPointsMode = eEndPointsMode::AUTO;
    mRotations = false;
    mState = kStateReset;
}

void SplineInterpolator::AddPoint(const Vector3& pos, const Quaternion& quat, float timeInSeconds,
                                  const Vector2& easeInOut) {
    if (mState != kStateReset) throw Error(kCannotAddPoints);
    // Add nodes in ascending time: the sampling scan and the frame step both take list order as
    // time order.
    mNodes.emplace_back(pos, quat, timeInSeconds, easeInOut);
}

void SplineInterpolator::SetExplicitMode() {
    if (mState != kStateReset) throw Error(kCannotChangeMode);
    mEndPointsMode = eEndPointsMode::EXPLICIT;
}

// Call this after the last AddPoint, because a later point would land behind the closing control
// node.
void SplineInterpolator::SetAutoCloseMode(float joiningPointTime) {
    if (mState != kStateReset) throw Error(kCannotChangeMode);
    // The closing legs run from the first node to its neighbours on either side.
    if (mNodes.size() < 2) throw Error(kInvalidNumberOfPoints);
    mEndPointsMode = eEndPointsMode::AUTOCLOSED;

    // A copy, not a reference, since the push_back below may reallocate the list.
    const SplineNode first = mNodes.front();
    mNodes.push_back(first);
    mNodes.back().Time = joiningPointTime;

    // The closing copy now sits at the end, so size − 2 is the caller's last node. The insert
    // further down invalidates this reference, hence all directions and lengths are taken first.
    const SplineNode& last = mNodes[mNodes.size() - 2];
    const Vector3 initDir = (mNodes[1].Point - mNodes[0].Point).Normalized();
    const Vector3 endDir = (last.Point - first.Point).Normalized();
    const float firstLength = (mNodes[1].Point - mNodes[0].Point).Magnitude();
    const float lastLength = (last.Point - first.Point).Magnitude();

    SplineNode firstControl = mNodes.front();
    // Each control node lies on the line of the leg across the joint, which gives the curve
    // parallel tangents on both sides. With first (0, 0, 0), second (4, 0, 0) and last (0, 0, 3),
    // the controls are (0, 0, 4) and (3, 0, 0), and the tangents (2, 0, −2) and (1.5, 0, −1.5).
    firstControl.Point = first.Point + endDir * firstLength;
    SplineNode lastControl = mNodes.back();
    lastControl.Point = first.Point + initDir * lastLength;

    mNodes.insert(mNodes.begin(), firstControl);
    mNodes.push_back(lastControl);
}

void SplineInterpolator::StartInterpolation(OnEndCallback endCallback, bool bRotations, eWrapMode mode) {
    if (mState != kStateReset) throw Error(kResetFirst);
    // The state leaves "Reset" before SetInput checks the nodes, so a refused start needs a Reset
    // before the next attempt.
    mState = mode == eWrapMode::ONCE ? kStateOnce : kStateLoop;
    mOnEndCallback = std::move(endCallback);
    mRotations = bRotations;
    SetInput();
}

void SplineInterpolator::SetInput() {
    if (mNodes.size() < 2) throw Error(kInvalidNumberOfPoints);
    if (mRotations) {
        for (size_t i = 1; i < mNodes.size(); ++i) {
            Quaternion& rot = mNodes[i].Rot;
            // q and −q are the same rotation, but Slerp does not choose the shorter arc, so a sign
            // change between neighbours would turn the long way round. Doing this before the
            // switch lets the repeated end nodes inherit the corrected signs.
            if (Quaternion::Dot(rot, mNodes[i - 1].Rot) < 0.0f) rot = {-rot.x, -rot.y, -rot.z, -rot.w};
        }
    }
    switch (mEndPointsMode) {
        case eEndPointsMode::AUTO: {
            // Both ends are copied before the insert shifts the list. Two nodes become four, the
            // fewest a curve can be sampled from.
            const SplineNode first = mNodes.front();
            const SplineNode last = mNodes.back();
            mNodes.insert(mNodes.begin(), first);
            mNodes.push_back(last);
            break;
        }
        case eEndPointsMode::EXPLICIT:
            if (mNodes.size() < kFewestCurveNodes) throw Error(kInvalidNumberOfPoints);
            break;
        // SetAutoCloseMode has already put both control nodes in the list.
        case eEndPointsMode::AUTOCLOSED:
            break;
    }
}

Vector3 SplineInterpolator::GetHermiteAtTime(float timeParam) const {
    if (mNodes.size() < kFewestCurveNodes) throw Error(kInvalidNumberOfPoints);
    const int count = static_cast<int>(mNodes.size());
    const SplineNode& lastReal = mNodes[static_cast<size_t>(count - 2)];
    if (timeParam >= lastReal.Time) return lastReal.Point;

    // Looks for the first real node later than timeParam; the segment starts one node before it.
    // With times 0, 2 and 5 at indices 1 to 3, 3 seconds stops at c = 3, so idx is 2 and u is (3 −
    // 2) / 3 = 0.333.
    int c = 1;
    while (c < count - 2 && !(mNodes[static_cast<size_t>(c)].Time > timeParam)) ++c;
    // Below the first real node's time the scan stops at once; the first segment is the one
    // there is, so the curve holds at its first node instead of reading before the list.
    const int idx = std::max(1, c - 1);
    const SplineNode& from = mNodes[static_cast<size_t>(idx)];
    const float length = mNodes[static_cast<size_t>(idx + 1)].Time - from.Time;
    // Two nodes sharing a time would divide by zero; 0 selects the segment's start.
    float u = length != 0.0f ? (timeParam - from.Time) / length : 0.0f;
    // The easing of a segment belongs to the node that starts it.
    u = MathUtils::Ease(u, from.EaseIO.x, from.EaseIO.y);
    return GetHermiteInternal(idx, u);
}

void SplineInterpolator::CheckSegment(int idxFirstPoint) const {
    // With six nodes, indices 1 to 3 pass.
    if (idxFirstPoint < 1 || idxFirstPoint + 2 >= static_cast<int>(mNodes.size())) {
        throw Error(kInvalidSegmentIndex);
    }
}

Vector3 SplineInterpolator::GetHermiteInternal(int idxFirstPoint, float t) const {
    CheckSegment(idxFirstPoint);
    const size_t i = static_cast<size_t>(idxFirstPoint);
    const Vector3 p0 = mNodes[i - 1].Point;
    const Vector3 p1 = mNodes[i].Point;
    const Vector3 p2 = mNodes[i + 1].Point;
    const Vector3 p3 = mNodes[i + 2].Point;
    // Each tangent is half the chord between a node's neighbours, so adjoining segments agree at
    // their shared node.
    const Vector3 t1 = (p2 - p0) * 0.5f;
    const Vector3 t2 = (p3 - p1) * 0.5f;
    const float tt = t * t;
    const float ttt = tt * t;
    // At t = 0 only p1 has weight and at t = 1 only p2. At t = 0.5 the weights are 0.5, 0.5, 0.125
    // and −0.125.
    return p1 * (2.0f * ttt - 3.0f * tt + 1.0f) + p2 * (3.0f * tt - 2.0f * ttt) + t1 * (ttt - 2.0f * tt + t) +
           t2 * (ttt - tt);
}

Quaternion SplineInterpolator::GetSquad(int idxFirstPoint, float t) const {
    CheckSegment(idxFirstPoint);
    const size_t i = static_cast<size_t>(idxFirstPoint);
    const Quaternion q0 = mNodes[i - 1].Rot;
    const Quaternion q1 = mNodes[i].Rot;
    const Quaternion q2 = mNodes[i + 1].Rot;
    const Quaternion q3 = mNodes[i + 2].Rot;
    // The segment on the other side of a node computes the same intermediate for it, which keeps
    // the turn smooth across the node.
    const Quaternion a1 = MathUtils::GetSquadIntermediate(q0, q1, q2);
    const Quaternion a2 = MathUtils::GetSquadIntermediate(q1, q2, q3);
    return MathUtils::GetQuatSquad(t, q1, q2, a1, a2);
}

void SplineInterpolator::OnFrame() {
    if (mState == kStateReset || mState == kStateStopped || mNodes.size() < kFewestCurveNodes) return;
    const int count = static_cast<int>(mNodes.size());
    mCurrentTime += Time::FrameTime();
    // mCurrentIdx stays within 1 .. count − 3, so the node after it exists.
    if (!(mCurrentTime >= mNodes[static_cast<size_t>(mCurrentIdx + 1)].Time)) return;
    // At most one segment is passed per frame; after a long frame the index catches up over the
    // following ones.
    if (mCurrentIdx < count - 3) {
        ++mCurrentIdx;
    } else if (mState == kStateLoop) {
        mCurrentIdx = 1;
        // Time past the last node is dropped, so each lap begins at exactly 0.
        mCurrentTime = 0.0f;
    } else {
        // Set before the callback runs, so the callback sees "Stopped" and later frames do not
        // report the end again.
        mState = kStateStopped;
        const SplineNode& last = mNodes[static_cast<size_t>(count - 2)];
        GetNode().SetPosition(last.Point);
        if (mRotations) GetNode().SetRotation(last.Rot);
        if (mOnEndCallback) mOnEndCallback();
    }
}

}  // namespace vtr
