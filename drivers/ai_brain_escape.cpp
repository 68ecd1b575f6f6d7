// The escape point: the lateral offset (m) a driver aims for beside each new waypoint. Without an
// avoidance under way it is a small random offset within the road width (or the escape factor);
// an escape planned by the racer sensor picks the free side; an avoidance of a rival picks the half
// of the road away from it. The side of the road is kept from one waypoint to the next unless the
// driver is avoiding something at a sharp angle.

#include <cmath>

#include "drivers/ai_brain.h"
#include "platform/base/random.h"

namespace vtr {
namespace {

// Below this lateral waypoint position (in the car's frame) a side change is undone.
constexpr float kSideChangeLimit = 35.0f;

float RandomBetween(float a, float b) {
    return Random::Global().RangeFloatInclusive(a, b);
}

}  // namespace

float AI_Brain::ThinkNewEscapePoint(float WideLeft, float WideRight, int CurrentWaypointIndex,
                                    float CalculatedEscapeDistance, float CurrentRelativePisiton,
                                    eAIRoadPosition AIRoadPosition) {
    const float E = CalculatedEscapeDistance;
    NewEscape = 0.0f;
    CalcEscape = E;
    float W = 0.0f;
    if (E > 0.0f) {
        AICurrentRoadPosition = eAIRoadPosition::Left;
        W = WideLeft;
    } else if (E < 0.0f) {
        AICurrentRoadPosition = eAIRoadPosition::Right;
        W = WideRight;
    }

    if (!AIWillAvoid) {
        if (W <= std::fabs(AIEscapeFactor)) {
            NewEscape = RandomBetween(0.2f, W);
            WriteToConsole("NO ESCAPE - WIDE CALC");
        } else {
            NewEscape = RandomBetween(0.5f, AIEscapeFactor);
            WriteToConsole("NO ESCAPE - ESCAPE FACTOR");
        }
        UseSideCorrection = true;
    } else if (AIWillEscape) {
        WriteToConsole("I NEED TO ESCAPE!");
        if (AIRoadPosition == eAIRoadPosition::Left) {
            if (RightSensorOK) {
                NewEscape = RandomBetween(0.2f, WideRight);
                WriteToConsole("LEFT - ESCAPING RIGHT");
            } else if (LeftSensorOK) {
                NewEscape = RandomBetween(WideLeft - 1.0f, WideLeft);
                WriteToConsole("LEFT - ESCAPING LEFT");
            }
        } else {
            if (RightSensorOK) {
                NewEscape = RandomBetween(0.2f, WideLeft);
                WriteToConsole("RIGHT - ESCAPING LEFT");
            } else if (LeftSensorOK) {
                NewEscape = RandomBetween(WideRight - 1.0f, WideRight);
                WriteToConsole("RIGHT - ESCAPING RIGHT");
            }
        }
        UseSideCorrection = false;
        // The escape is consumed here.
        AIWillEscape = false;
        AIWillAvoid = false;
    } else {
        const bool rivalOnLeft = AIAvoidingRivalAvoidPosition == eAIRivalPosition::Left;
        if (AIRoadPosition == eAIRoadPosition::Left && AIAvoidingRivalRoadPosition == eAIRoadPosition::Left) {
            NewEscape = rivalOnLeft ? RandomBetween(0.1f, W / 2.0f) : RandomBetween(W / 2.0f, W);
        } else {
            NewEscape = rivalOnLeft ? RandomBetween(W / 2.0f, W) : RandomBetween(0.1f, W / 2.0f);
        }
        WriteToConsole("AVOIDING!");
    }

    // Road side hysteresis.
    if (CurrentWaypointIndex == 0) {
        NewEscape = std::fabs(E) > W ? RandomBetween(0.2f, W) : E;
        AIOldRoadPosition = AICurrentRoadPosition;
    } else if (std::fabs(CurrentRelativePisiton) < kSideChangeLimit || (!AIWillAvoid && !AIWillEscape)) {
        if (AICurrentRoadPosition == eAIRoadPosition::Left && AIOldRoadPosition == eAIRoadPosition::Right) {
            AICurrentRoadPosition = eAIRoadPosition::Right;
            WriteToConsole("STAYING RIGHT");
        } else if (AICurrentRoadPosition == eAIRoadPosition::Right &&
                   AIOldRoadPosition == eAIRoadPosition::Left) {
            AICurrentRoadPosition = eAIRoadPosition::Left;
            WriteToConsole("STAYING LEFT");
        }
        if (AICurrentRoadPosition != eAIRoadPosition::UnKnown) AIOldRoadPosition = AICurrentRoadPosition;
    } else {
        AIOldRoadPosition = AICurrentRoadPosition;
    }

    if (UseSideCorrection) {
        const bool wrongSign = (AICurrentRoadPosition == eAIRoadPosition::Left && NewEscape < 0.0f) ||
                               (AICurrentRoadPosition == eAIRoadPosition::Right && NewEscape > 0.0f);
        if (wrongSign) NewEscape = -NewEscape;
    }
    return NewEscape;
}

}  // namespace vtr
