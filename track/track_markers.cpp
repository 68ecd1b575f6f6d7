/*
 * Registers the five marker components and has the three point items draw a named icon at their
 * node's current position; the two managers add no behaviour of their own here.
 */
#include "track/track_markers.h"

#include "platform/core/gizmos.h"
#include "platform/core/node.h"

namespace vtr {

VTR_COMPONENT(SpawnPointManager);
VTR_COMPONENT(CheckPointManager);
VTR_COMPONENT(SpawnPointItem);
VTR_COMPONENT(StartPointItem);
VTR_COMPONENT(FinishPointItem);

void SpawnPointItem::OnGizmos(Gizmos& gizmos) {
    gizmos.DrawIcon(GetNode().Position(), "spawn point");
}

void StartPointItem::OnGizmos(Gizmos& gizmos) {
    gizmos.DrawIcon(GetNode().Position(), "start point");
}

void FinishPointItem::OnGizmos(Gizmos& gizmos) {
    gizmos.DrawIcon(GetNode().Position(), "finish point");
}

}  // namespace vtr
