#pragma once
// Restarting the scene that runs (Retry, Restart, Replay).

namespace vtr {

// Loads the current scene again at the end of the frame: by build-list index, or by its file for
// a scene started from a file outside the build list.
void ReloadCurrentScene();

}  // namespace vtr
