#pragma once
// Where the game keeps its files. The defaults follow the XDG base directory rules: a variable
// that is unset, empty or not an absolute path falls back to its default under $HOME.
//   config     $XDG_CONFIG_HOME/vantor  or ~/.config/vantor       (settings; created 0700)
//   data       $XDG_DATA_HOME/vantor    or ~/.local/share/vantor  (created 0755)
//   state      $XDG_STATE_HOME/vantor   or ~/.local/state/vantor  (logs; created 0700)
//   screenshots  <data>/screenshots (F12)
//   resources  the "resources" folder beside the executable, else ./resources
// The runtime overrides the config folder (--settings-dir) and the resources folder (--resources).

#include <filesystem>

namespace vtr::Paths {

std::filesystem::path ConfigDir();
std::filesystem::path DataDir();
std::filesystem::path StateDir();
std::filesystem::path ResourcesDir();
std::filesystem::path ScreenshotDir();

// An empty path removes the override.
void SetConfigDir(const std::filesystem::path& dir);
void SetDataDir(const std::filesystem::path& dir);
void SetStateDir(const std::filesystem::path& dir);
void SetResourcesDir(const std::filesystem::path& dir);
void ClearOverrides();

// mkdir -p: creates DIR and its missing parents; the folders created get MODE (existing ones
// keep theirs). Returns false, with one warning, when DIR cannot be made or is not a folder.
bool CreateDirectories(const std::filesystem::path& dir, unsigned mode = 0700);

// The folder, created on demand with its mode (0700 for config and state). Returns false when
// the folder cannot be created.
bool EnsureConfigDir();
bool EnsureDataDir();
bool EnsureStateDir();

}  // namespace vtr::Paths
