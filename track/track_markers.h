#pragma once
// The marker components of a track without values of their own: the spawn-point and checkpoint
// containers, the grid positions, and the start and finish triggers (known by their object names).
// In the debug overlay each point item shows its icon.

#include "track/item_base.h"

namespace vtr {

class SpawnPointManager : public Component {};

class CheckPointManager : public Component {};

class SpawnPointItem : public ItemBase {
public:
    void OnGizmos(Gizmos& gizmos) override;
};

class StartPointItem : public Component {
public:
    void OnGizmos(Gizmos& gizmos) override;
};

class FinishPointItem : public ItemBase {
public:
    void OnGizmos(Gizmos& gizmos) override;
};

}  // namespace vtr
