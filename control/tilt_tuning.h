#pragma once
// The player's tuning of tilt steering, applied to the tilt along the steering axis before the
// controller's own gain or curve: the neutral angle is the phone's angle that steers straight; the
// range is the tilt either side of it that steers as a 45° tilt does untuned (a smaller range is
// more sensitive); the dead zone is the share of the range around the neutral angle that reads no
// tilt. With the defaults (0°, 45°, no dead zone) the tilt comes back as it went in.

namespace vtr {

struct PlayerSettings;

// TILT in g along the steering axis (−1..1, the sine of the phone's angle); the tuned tilt in g.
float TunedTilt(float tilt, const PlayerSettings& settings);

}  // namespace vtr
