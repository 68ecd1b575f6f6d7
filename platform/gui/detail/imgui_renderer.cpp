/*
 * Replays the items of a finished GUI pass as textured quads in one draw list and hands that list
 * to OpenGL. Render first calls EnsureBackend, which creates the library context on first use,
 * sets the backend up for each new GL context and uploads the font atlas when it changed. Then it
 * walks the pass's draw order and writes background, image and text of each item, so later items
 * cover earlier ones. QuadWriter applies the item's matrix to the corners, while the clip
 * rectangles are already in screen pixels and go to the library untouched.
 */
#include "platform/gui/detail/imgui_renderer.h"

#include <epoxy/gl.h>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <algorithm>

#include "platform/base/log.h"
#include "platform/gui/detail/gui_context.h"
#include "platform/gui/detail/gui_fonts_imgui.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"

namespace vtr::detail {

namespace {

ImU32 ToU32(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)));
}

ImVec2 ToIm(Vector2 v) {
    return {v.x, v.y};
}

// Runs when the backend reaches this command in the list, not when the list is built; changing the
// GL state directly in DrawImage would come too early.
void DisableBlending(const ImDrawList*, const ImDrawCmd*) {
    glDisable(GL_BLEND);
}

// Writes the quads of one item under one clip box and texture.
class QuadWriter {
public:
    // Both arguments are kept by reference, so the draw item must outlive the writer.
    QuadWriter(ImDrawList& list, const GuiMatrix& matrix) : list_(list), matrix_(matrix) {}

    // Returns false for an empty clip rectangle and pushes nothing then, so End may be called only
    // after a true result. The last argument of PushClipRect makes the box replace the current one
    // instead of being intersected with it.
    bool Begin(const Rect& clip, ImTextureID texture) {
        if (clip.width <= 0.0f || clip.height <= 0.0f) return false;
        list_.PushClipRect(ImVec2(clip.xMin(), clip.yMin()), ImVec2(clip.xMax(), clip.yMax()), false);
        list_.PushTextureID(texture);
        return true;
    }
    void End() {
        list_.PopTextureID();
        list_.PopClipRect();
    }
    // RECT in GUI coordinates before the matrix, with texture coordinates UV0 (top-left) to UV1.
    void Quad(const Rect& rect, Vector2 uv0, Vector2 uv1, ImU32 colour) {
        // Two triangles: 6 indices over 4 vertices, given clockwise from the top left.
        list_.PrimReserve(6, 4);
        list_.PrimQuadUV(ToIm(matrix_.TransformPoint({rect.xMin(), rect.yMin()})),
                         ToIm(matrix_.TransformPoint({rect.xMax(), rect.yMin()})),
                         ToIm(matrix_.TransformPoint({rect.xMax(), rect.yMax()})),
                         ToIm(matrix_.TransformPoint({rect.xMin(), rect.yMax()})), ImVec2(uv0.x, uv0.y),
                         ImVec2(uv1.x, uv0.y), ImVec2(uv1.x, uv1.y), ImVec2(uv0.x, uv1.y), colour);
    }

private:
    ImDrawList& list_;
    const GuiMatrix& matrix_;
};

ImTextureID TextureId(const Texture& texture) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture.GpuId()));
}

// The content offset moves the area without resizing it. The size can come out negative when the
// padding exceeds the rectangle; DrawImage keeps its shrink factor at 0 or more and DrawText its
// wrap width at 1 or more.
Rect Padded(const GuiDrawItem& item) {
    const Rect& r = item.rect;
    return Rect(r.x + item.padding.left + item.contentOffset.x, r.y + item.padding.top + item.contentOffset.y,
                r.width - item.padding.Horizontal(), r.height - item.padding.Vertical());
}

// Offsets of a box of SIZE inside AREA by ALIGNMENT.
Vector2 Align(TextAnchor alignment, const Rect& area, Vector2 size) {
    // Reads the enum as row * 3 + column. Value 5 is column 2, row 1: a box 40 wide in an area 100
    // wide moves right by (100 - 40) * 0.5 * 2 = 60 and sits halfway down.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    return {area.x + (area.width - size.x) * 0.5f * static_cast<float>(column),
            area.y + (area.height - size.y) * 0.5f * static_cast<float>(row)};
}

void DrawBackground(ImDrawList& list, const GuiDrawItem& item) {
    const Color tint = item.backgroundTint * item.backgroundFill;
    if (tint.a <= 0.0f || (!item.background && item.backgroundFill.a <= 0.0f)) return;
    QuadWriter writer(list, item.matrix);
    const ImTextureID texture = item.background ? TextureId(*item.background) : ImGui::GetIO().Fonts->TexID;
    // A plain fill samples the atlas's white pixel at all four corners, so the vertex colour comes
    // through unchanged and no separate shader or texture is needed.
    const ImVec2 white = list._Data->TexUvWhitePixel;
    if (!writer.Begin(item.clip, texture)) return;
    if (item.background) {
        writer.Quad(item.rect, {0, 0}, {1, 1}, ToU32(tint));
    } else {
        writer.Quad(item.rect, {white.x, white.y}, {white.x, white.y}, ToU32(tint));
    }
    writer.End();
}

void DrawImage(ImDrawList& list, const GuiDrawItem& item) {
    const Texture& image = *item.image;
    if (image.Width() <= 0 || image.Height() <= 0 || item.imageColor.a <= 0.0f) return;
    const float imageAspect = static_cast<float>(image.Width()) / static_cast<float>(image.Height());
    Rect dest = item.rect;
    Vector2 uv0(0, 0);
    Vector2 uv1(1, 1);
    if (item.imageFitsContent) {
        const Rect area = Padded(item);
        Vector2 size(static_cast<float>(image.Width()), static_cast<float>(image.Height()));
        // Shrinks but never enlarges: a 64x64 image in a 32x48 area gets the factor 0.5 and
        // becomes 32x32.
        const float shrink = std::min({1.0f, area.width / size.x, area.height / size.y});
        size = size * std::max(shrink, 0.0f);
        dest = Rect(Align(item.alignment, area, size), size);
    } else if (item.scaleMode != ScaleMode::StretchToFill && dest.height > 0.0f && dest.width > 0.0f) {
        const float destAspect = dest.width / dest.height;
        if (item.scaleMode == ScaleMode::ScaleToFit) {
            // The longer side fills the rectangle and the other follows: a 200x100 image in a
            // 100x100 rectangle is drawn 100x50, 25 units below the top.
            const Vector2 size = imageAspect > destAspect ? Vector2(dest.width, dest.width / imageAspect)
                                                          : Vector2(dest.height * imageAspect, dest.height);
            dest = Rect(Align(TextAnchor::MiddleCenter, dest, size), size);
        } else if (imageAspect > destAspect) {  // ScaleAndCrop, image wider: crop left and right
            // The quad keeps the full rectangle and only the texture range narrows. A 200x100
            // image in a 100x100 rectangle keeps 1 / 2 of its width, from u 0.25 to 0.75.
            const float keep = destAspect / imageAspect;
            uv0.x = (1.0f - keep) * 0.5f;
            uv1.x = 1.0f - uv0.x;
        } else {  // ScaleAndCrop, image taller: crop top and bottom
            const float keep = imageAspect / destAspect;
            uv0.y = (1.0f - keep) * 0.5f;
            uv1.y = 1.0f - uv0.y;
        }
    }
    QuadWriter writer(list, item.matrix);
    // This callback and the reset below hang on the same condition, so blending is restored for
    // the following items even when the clip is empty and no quad is written.
    if (!item.alphaBlend) list.AddCallback(DisableBlending, nullptr);
    if (writer.Begin(item.clip, TextureId(image))) {
        writer.Quad(dest, uv0, uv1, ToU32(item.imageColor));
        writer.End();
    }
    if (!item.alphaBlend) list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

void DrawText(ImDrawList& list, const GuiContext& pass, const GuiDrawItem& item) {
    const std::string_view text = pass.Text(item.text);
    const bool caret =
        item.focused && (item.kind == GuiItemKind::TextField || item.kind == GuiItemKind::TextArea);
    // A focused text field without text must still get its caret, so empty text alone is no reason
    // to leave.
    if ((text.empty() && !caret) || item.textColor.a <= 0.0f) return;
    GuiFonts& fonts = GuiFonts::Instance();
    float unitsPerPixel = item.fontUnitsPerPixel;
    FontHandle font = item.font;
    if (font < 0) {
        // EnsureBackend asked for this same font when it created the context, so Get finds it in
        // the table and the atlas does not change after its upload.
        font = fonts.Get("", false, GuiStyle::kDefaultFontSize);
        unitsPerPixel = 1.0f;
    }
    const ImFont& imFont = ImFontFor(fonts, font);
    const float pixel = fonts.PixelSize(font);
    // With a matrix scale of 2, a style size of 16 is baked at 32 pixels with 0.5 units per pixel.
    // The line is then 16 units high, and the matrix brings it back to 32 screen pixels.
    const float glyphScale = pixel / imFont.FontSize * unitsPerPixel;  // GUI units per font unit
    const float lineHeight = pixel * unitsPerPixel;
    Rect area = Padded(item);
    TextAnchor alignment = item.alignment;
    if (item.kind == GuiItemKind::Window) {
        // The title sits in the top padding band, centred in its height, aligned across by the style.
        area = Rect(area.x, item.rect.y + item.contentOffset.y, area.width,
                    std::max(item.padding.top, lineHeight));
        // Keeps the column and forces the middle row: 0 becomes 3, 8 becomes 5.
        alignment = static_cast<TextAnchor>(static_cast<int>(alignment) % 3 + 3);
    }
    // WrapLines measures in baked pixels, hence the division. The lower limit is 1 because a width
    // of 0 would switch wrapping off.
    const float wrap = item.wordWrap ? std::max(1.0f, area.width / unitsPerPixel) : 0.0f;

    int lines = 0;
    // A first run only counts the lines, since the top of the block depends on its full height;
    // drawing needs a second run with the same arguments.
    fonts.WrapLines(font, text, wrap, [&](const char*, const char*, float) { ++lines; });
    lines = std::max(lines, 1);
    const Vector2 block(0.0f, lineHeight * static_cast<float>(lines));
    float y = Align(alignment, area, block).y;

    QuadWriter writer(list, item.matrix);
    if (!writer.Begin(item.contentClip, imFont.ContainerAtlas->TexID)) return;
    const ImU32 colour = ToU32(item.textColor);
    Vector2 pen;
    auto drawLine = [&](const char* begin, const char* end, float width) {
        // Each line is aligned across by its own width. The pen lives outside the lambda so that
        // the caret can find the end of the last line.
        pen = Vector2(Align(alignment, area, Vector2(width * unitsPerPixel, 0.0f)).x, y);
        while (begin < end) {
            unsigned int codepoint = 0;
            // At least one byte is consumed, so a decoder result of 0 cannot stall the loop.
            begin += std::max(1, ImTextCharFromUtf8(&codepoint, begin, end));
            const ImFontGlyph* glyph = imFont.FindGlyph(static_cast<ImWchar>(codepoint));
            if (glyph == nullptr) continue;
            // Glyphs without pixels, such as the space, write no quad but still advance the pen.
            if (glyph->Visible) {
                const Rect quad =
                    Rect::MinMaxRect(pen.x + glyph->X0 * glyphScale, pen.y + glyph->Y0 * glyphScale,
                                     pen.x + glyph->X1 * glyphScale, pen.y + glyph->Y1 * glyphScale);
                writer.Quad(quad, {glyph->U0, glyph->V0}, {glyph->U1, glyph->V1}, colour);
            }
            pen.x += glyph->AdvanceX * glyphScale;
        }
        y += lineHeight;
    };
    if (text.empty()) {
        // WrapLines makes no call for empty text, so this empty line puts the pen at the aligned
        // start and moves y on, as the caret below expects.
        drawLine(nullptr, nullptr, 0.0f);
    } else {
        fonts.WrapLines(font, text, wrap, drawLine);
    }
    if (caret) {
        const ImVec2 white = list._Data->TexUvWhitePixel;
        const float caretWidth = std::max(1.0f, unitsPerPixel);
        // y already points below the last line, so the caret goes one line back up. It can share
        // the text's clip and texture because the white pixel is in the atlas.
        writer.Quad(Rect(pen.x + caretWidth, y - lineHeight, caretWidth, lineHeight), {white.x, white.y},
                    {white.x, white.y}, colour);
    }
    writer.End();
}

}  // namespace

// The backend's GL objects may be deleted only while the context they were made in is still the
// current generation and its window is open. The library context must be current first, as the
// backend finds its data through it. The font atlas was passed in from outside and survives
// DestroyContext.
ImGuiRenderer::~ImGuiRenderer() {
    if (imgui_ == nullptr) return;
    ImGui::SetCurrentContext(imgui_);
    if (contextGeneration_ != 0 && contextGeneration_ == Window::ContextGeneration() && Window::IsOpen()) {
        ImGui_ImplOpenGL3_Shutdown();
    }
    ImGui::DestroyContext(imgui_);
}

bool ImGuiRenderer::EnsureBackend() {
    GuiFonts& fonts = GuiFonts::Instance();
    if (imgui_ == nullptr) {
        fonts.Get("", false, GuiStyle::kDefaultFontSize);  // the library needs one font to start a frame
        imgui_ = ImGui::CreateContext(&ImAtlasOf(fonts));
        ImGui::SetCurrentContext(imgui_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // nothing of the GUI library's own state is saved
        io.LogFilename = nullptr;
    }
    ImGui::SetCurrentContext(imgui_);
    const uint64_t generation = Window::ContextGeneration();
    // 0 stands for a backend that was never set up, so the first call goes straight to the
    // initialisation.
    if (generation != contextGeneration_) {
        if (contextGeneration_ != 0) {
            // The old GL context died with its objects; forget them instead of deleting names that
            // may belong to the new context.
            ImGuiIO& io = ImGui::GetIO();
            io.BackendRendererUserData = nullptr;
            io.BackendRendererName = nullptr;
            io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
        }
        if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
            Log::Error("GUI: the OpenGL renderer of the GUI library did not start; the GUI is not drawn");
            return false;
        }
        contextGeneration_ = generation;
        // The full atlas is uploaded on the next line, so the pending change is cleared here to
        // spare the next frame a second upload.
        fonts.TakeAtlasChanged();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    } else if (fonts.TakeAtlasChanged()) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    return true;
}

void ImGuiRenderer::Render(const GuiContext& pass) {
    if (!Window::IsOpen() || !EnsureBackend()) return;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(std::max(1.0f, pass.ScreenSize().x), std::max(1.0f, pass.ScreenSize().y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);  // GUI pixels are drawable pixels
    io.DeltaTime = 1.0f / 60.0f;                      // unused: the library draws no widgets of its own
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // No library windows are opened, so this single list holds the whole GUI, in the order the
    // items are written.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const std::vector<GuiDrawItem>& items = pass.Items();
    for (uint32_t index : pass.DrawOrder()) {
        const GuiDrawItem& item = items[index];
        DrawBackground(list, item);
        if (item.image) DrawImage(list, item);
        DrawText(list, pass, item);
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace vtr::detail
