#pragma once
// Draws a finished GUI pass onto the window's back buffer through the GUI library's draw lists and
// its OpenGL 3 renderer. Every vertex goes through the item's GUI matrix, so rotated and scaled
// text, boxes and images come out right; clipping is the matrix-transformed clip box.

#include <cstdint>

#include "platform/math/vector2.h"

struct ImGuiContext;

namespace vtr::detail {

class GuiContext;

class ImGuiRenderer {
public:
    ImGuiRenderer() = default;
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    // Renders the pass when a window with a GL context is open; does nothing otherwise.
    void Render(const GuiContext& pass);

private:
    bool EnsureBackend();

    ImGuiContext* imgui_ = nullptr;
    uint64_t contextGeneration_ = 0;  // of the GL context the backend was set up in
};

}  // namespace vtr::detail
