/*
 * Configures the standard race HUD through constructor arguments alone; no drawing or layout is
 * overridden here, so behaviour stays that of StandardRaceHud.
 */
#include "presentation/race_ui_sample.h"

namespace vtr {

VTR_COMPONENT(RaceUISample);

RaceUISample::RaceUISample()
    : StandardRaceHud(WindowIds{.placement = 0,
                                .time = 1,
                                .countdown = 3,
                                .go = 3,
                                .results = 4,
                                .checkPointTimer = 5,
                                .wrongWay = 6},
                      55.0f) {}

}  // namespace vtr
