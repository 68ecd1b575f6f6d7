#pragma once
// The order in which every reader takes the nodes of a track container (waypoints, spawn points,
// checkpoints, distance points, racing-line nodes): all active nodes below the container at any
// depth, the container itself left out, sorted by the decimal integer of their names ("1", "2",
// "10"; leading zeros allowed). A node whose name is not an integer (a mesh or trigger child, say)
// is skipped with one warning per call. Equal numbers keep scene order.

#include <vector>

namespace vtr {

class Node;
class Object;

// Empty for an inactive container.
std::vector<Node*> ContainerOrder(const Node& container);
// The same for a container given by its scene object; empty for nullptr.
std::vector<Node*> ContainerOrder(const Object* container);

}  // namespace vtr
