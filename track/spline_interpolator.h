#pragma once
// A Catmull–Rom Hermite curve (tension 0.5) through timed nodes, sampled by time. The race
// manager lays the distance points along the waypoint line with it, and the waypoint container
// draws its preview with it.
//
// Call order: Reset, AddPoint for each node, optionally SetExplicitMode or SetAutoCloseMode, then
// StartInterpolation, then sample with GetHermiteAtTime. A wrong call order is a programming
// error: the call throws vtr::Error with one of the fixed messages below and changes nothing
// (except that a StartInterpolation refused for its node count has already changed the state).
//   "Cannot add points after start"            AddPoint outside "Reset"
//   "Cannot change mode after start"           SetExplicitMode / SetAutoCloseMode outside "Reset"
//   "First reset, add points and then call here"  StartInterpolation outside "Reset"
//   "Invalid number of points"                 fewer than 2 nodes at start (3 or fewer in EXPLICIT
//                                              mode), closing a loop of fewer than 2 nodes, or
//                                              sampling a curve of fewer than 4 nodes
//
// The frame step only runs the interpolation's clock: it reports the end of a "Once" run (the
// object is placed at the last node and the end callback runs) and never moves the object while
// the run is in progress.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "track/spline_node.h"

namespace vtr {

// How the two end nodes get the outer control nodes the curve needs.
enum class eEndPointsMode : int32_t {
    AUTO = 0,        // the end nodes repeated
    AUTOCLOSED = 1,  // the curve closes into a loop (SetAutoCloseMode)
    EXPLICIT = 2,    // the caller adds the outer control nodes itself
};

enum class eWrapMode : int32_t {
    ONCE = 0,
    LOOP = 1,
};

class SplineInterpolator : public Component {
public:
    using SplineNode = vtr::SplineNode;
    using OnEndCallback = std::function<void()>;

    eEndPointsMode mEndPointsMode = eEndPointsMode::AUTO;
    // The nodes, with any control nodes added; the real nodes are 1 .. count − 2 once started.
    std::vector<SplineNode> mNodes;
    std::string mState;            // "Reset", "Once", "Loop" or "Stopped"; "Reset" from creation on
    bool mRotations = false;       // rotations take part (end placement, hemisphere fix-up)
    OnEndCallback mOnEndCallback;  // runs once when a "Once" run ends
    float mCurrentTime = 0.0f;     // seconds, the running interpolation's clock
    int32_t mCurrentIdx = 1;       // the node that starts the current segment

    void OnCreate() override;
    void OnFrame() override;

    // Clears the nodes and the clock; AUTO end points, no rotations, state "Reset".
    void Reset();
    void AddPoint(const Vector3& pos, const Quaternion& quat, float timeInSeconds, const Vector2& easeInOut);
    void SetExplicitMode();
    // Closes the curve: a copy of the first node at joiningPointTime ends it, and control nodes on
    // both ends continue the loop's first and last legs.
    void SetAutoCloseMode(float joiningPointTime);
    // State "Once" for ONCE, "Loop" otherwise; then the end nodes get their control nodes.
    void StartInterpolation(OnEndCallback endCallback, bool bRotations, eWrapMode mode);

    // The curve's position at TIMEPARAM seconds: the last real node from its time on, the first
    // real node at and below the first node's time.
    Vector3 GetHermiteAtTime(float timeParam) const;
    // The position at fraction t of the segment from node idxFirstPoint to the next
    // (1 ≤ idxFirstPoint ≤ count − 3; other indices throw vtr::Error "Invalid segment index").
    Vector3 GetHermiteInternal(int idxFirstPoint, float t) const;
    // The orientation at fraction t of that segment (squad through the four nodes around it).
    Quaternion GetSquad(int idxFirstPoint, float t) const;

private:
    // Keeps consecutive rotations in one hemisphere (with rotations) and adds the control nodes
    // of the end-point mode.
    void SetInput();
    // Throws unless idxFirstPoint has a node before it and two after it.
    void CheckSegment(int idxFirstPoint) const;
};

}  // namespace vtr
