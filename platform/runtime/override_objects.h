#pragma once
// The objects named by --set: a switch may name an object of any scene of the run, so its top
// object must be one of the first scene's or of a build-list scene's; otherwise it is a typo that
// would change nothing.

#include <string>
#include <vector>

namespace vtr {

class Engine;

// One error line for the first assignment whose top object no scene of the run has, naming the
// closest top-object names; empty when every object is known. Reads the build-list scene files'
// top-level object names (not the scenes themselves).
std::string UnknownOverrideObject(Engine& engine, const std::vector<std::string>& assignments);

// The names among CANDIDATES closest to NAME by edit distance (at most three, nearest first).
std::vector<std::string> ClosestNames(const std::string& name, const std::vector<std::string>& candidates);

}  // namespace vtr
