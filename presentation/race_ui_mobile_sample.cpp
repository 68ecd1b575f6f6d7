#include "presentation/race_ui_mobile_sample.h"

namespace vtr {

// The crash screen comes with the mobile-HUD and results work; until then nothing is shown.
void RaceUIMobileSample::PlayerCrashed() {}

VTR_COMPONENT(RaceUIMobileSample);

}  // namespace vtr
