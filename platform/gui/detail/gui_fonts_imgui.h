#pragma once
// The GUI library's types behind GuiFonts; only the GUI module's .cpp files include this.

#include <imgui.h>

#include "platform/gui/detail/gui_fonts.h"

namespace vtr::detail {

inline ImFontAtlas& ImAtlasOf(GuiFonts& fonts) {
    return *static_cast<ImFontAtlas*>(fonts.Atlas());
}
inline ImFont& ImFontFor(const GuiFonts& fonts, FontHandle font) {
    return *static_cast<ImFont*>(fonts.ImFontOf(font));
}

}  // namespace vtr::detail
