#pragma once
// Execution orders of the on-screen driving controls, the same in every step kind (see the type
// registry). Each frame runs, in this order:
//
//   touch managers   copy the device's touches into their touch bank            kManager
//   touch items      search the bank, decide pressed / wheel angle, publish      kItem
//   player controllers  read the items through the manager's item list           kController
//
// so that every item sees this frame's touches and every controller this frame's item states.
// Start steps follow the same order: a manager lays the items out before they start. A controller
// keeps its car slot (vehicle/step_order.h), which comes after both.

#include "vehicle/step_order.h"

namespace vtr::TouchOrder {

inline constexpr int kManager = -200;
inline constexpr int kItem = -100;
inline constexpr int kController = StepOrder::kCarController;
static_assert(kController > kItem, "controllers read the items' state of the same frame");

}  // namespace vtr::TouchOrder
