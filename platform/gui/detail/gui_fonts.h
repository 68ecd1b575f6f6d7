#pragma once
// Fonts of the GUI, baked into one atlas on first use at each (family, bold, pixel size). The TTF
// files come from Debian's fonts-dejavu-core; when they are missing, the font built into the GUI
// library stands in (one warning). Process-wide: fonts outlive scenes and GUI modules.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector2.h"

namespace vtr::detail {

using FontHandle = int;

class GuiFonts {
public:
    static constexpr int kFamilyCount = 4;
    static constexpr int kMinPixelSize = 6;
    static constexpr int kMaxPixelSize = 128;

    static GuiFonts& Instance();

    // Pixel sizes are rounded and kept within kMinPixelSize..kMaxPixelSize.
    FontHandle Get(std::string_view family, bool bold, float pixelSize);
    float PixelSize(FontHandle font) const;
    // Size in pixels of TEXT laid out by WrapLines.
    Vector2 Measure(FontHandle font, std::string_view text, float wrapWidth) const;
    // Calls FN(begin, end, width) for each line of TEXT, breaking at '\n' and, when WRAPWIDTH > 0,
    // between words so that no line is wider (a single longer word stands alone). Each line is
    // PixelSize() high.
    template <class Fn>
    void WrapLines(FontHandle font, std::string_view text, float wrapWidth, Fn&& fn) const;

    // True once after the atlas gained fonts (the renderer re-uploads its texture).
    bool TakeAtlasChanged();
    // ImFontAtlas* and ImFont* of the GUI library, typed in gui_fonts_imgui.h.
    void* Atlas();
    void* ImFontOf(FontHandle font) const;

private:
    GuiFonts();
    struct Face;
    struct Baked;
    const std::vector<uint8_t>* FaceData(const std::string& file);
    // Index into the known families; an empty name is the default (0), an unknown one warns once
    // and is the default too.
    static int FamilyIndex(std::string_view family);
    // Breaks one line at or before WRAPWIDTH; returns the end of the line.
    const char* LineEnd(FontHandle font, const char* begin, const char* end, float wrapWidth) const;
    float LineWidth(FontHandle font, const char* begin, const char* end) const;

    std::vector<Face> faces_;
    std::vector<Baked> baked_;
    // The handle of each (family, bold, pixel size) baked so far, −1 for the others.
    std::array<FontHandle, kFamilyCount * 2 * (kMaxPixelSize - kMinPixelSize + 1)> byKey_;
    bool changed_ = false;
    bool warnedMissingFiles_ = false;
};

template <class Fn>
void GuiFonts::WrapLines(FontHandle font, std::string_view text, float wrapWidth, Fn&& fn) const {
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    if (cursor == end) return;
    while (cursor < end) {
        const char* lineEnd = LineEnd(font, cursor, end, wrapWidth);
        const char* visibleEnd = lineEnd;
        while (visibleEnd > cursor && (visibleEnd[-1] == ' ' || visibleEnd[-1] == '\r')) --visibleEnd;
        fn(cursor, visibleEnd, LineWidth(font, cursor, visibleEnd));
        cursor = lineEnd;
        if (cursor < end && *cursor == '\n') {
            ++cursor;
            if (cursor == end) fn(cursor, cursor, 0.0f);  // a trailing newline starts an empty line
        } else {
            while (cursor < end && *cursor == ' ') ++cursor;  // a wrapped line drops its break blanks
        }
    }
}

}  // namespace vtr::detail
