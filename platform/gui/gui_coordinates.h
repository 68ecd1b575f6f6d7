#pragma once
// The one conversion between the two screen conventions of this engine:
//   screen pixels, origin BOTTOM-left, y up   — mouse and touch positions, screen textures;
//   GUI pixels,    origin TOP-left,    y down — everything drawn in the GUI pass.
// SCREENHEIGHT is the screen's height in pixels (Screen::Height()).

#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace vtr {

constexpr Vector2 ScreenToGuiPoint(Vector2 screen, float screenHeight) {
    return {screen.x, screenHeight - screen.y};
}

constexpr Vector2 GuiToScreenPoint(Vector2 gui, float screenHeight) {
    return {gui.x, screenHeight - gui.y};
}

// A rectangle keeps its size; its corner moves from the lower-left to the upper-left one.
constexpr Rect ScreenToGuiRect(const Rect& screen, float screenHeight) {
    return {screen.x, screenHeight - (screen.y + screen.height), screen.width, screen.height};
}

}  // namespace vtr
