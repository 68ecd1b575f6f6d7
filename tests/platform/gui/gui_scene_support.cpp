/*
 * Defines and registers two drawers that feed the GUI pass, one drawing with whatever state it is
 * given, the other leaving colour, depth and matrix changed behind it.
 */
#include "tests/platform/gui/gui_scene_support.h"

#include "platform/core/type_registry.h"
#include "platform/gui/gui.h"

VTR_COMPONENT_NAMED(vtr::test::LabelDrawer, "LabelDrawer", 0);
VTR_COMPONENT_NAMED(vtr::test::TintingDrawer, "TintingDrawer", 0);

namespace vtr::test {

void LabelDrawer::OnGui() {
    Gui::Label(Rect(0, 0, 960, 640), "Over");
}

void TintingDrawer::OnGui() {
    Gui::SetColor(Color(0, 0, 0, 0.5f));
    Gui::SetDepth(-1);
    Gui::SetMatrix(GuiMatrix::Scale({2, 2}));
    Gui::Label(Rect(0, 0, 10, 10), "Fade");
}

}  // namespace vtr::test
