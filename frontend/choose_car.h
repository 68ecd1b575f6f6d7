#pragma once
// The control screen's steering choice, carried into the race scene as a process-wide value.

namespace vtr {

class ChooseCar {
public:
    // 0: tilt steering; any other value: the on-screen steering wheel. The phone's race controller
    // switches the wheel item on or off by it when the race scene starts.
    static inline int steeringControlIndex = 0;
};

}  // namespace vtr
