#include "platform/gui/detail/gui_fonts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include "platform/base/log.h"
#include "platform/gui/detail/gui_fonts_imgui.h"

namespace vtr::detail {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
// The first family is the default.
constexpr std::string_view kFamilies[GuiFonts::kFamilyCount] = {"DejaVuSans", "DejaVuSansMono", "DejaVuSerif",
                                                                "DejaVuSansCondensed"};

// Latin-1 plus the dashes, quotes, bullet, ellipsis and the minus sign.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2212, 0x2212, 0};

std::string FileOf(std::string_view family, bool bold) {
    return std::string(kFontFolder) + std::string(family) + (bold ? "-Bold.ttf" : ".ttf");
}

}  // namespace

struct GuiFonts::Face {
    std::string file;
    std::vector<uint8_t> data;  // empty when the file could not be read
};

struct GuiFonts::Baked {
    int pixelSize;
    ImFont* font;
};

GuiFonts::GuiFonts() {
    // 0 is a valid handle, that of the first font baked, so entries without a font need −1.
    byKey_.fill(-1);
}

GuiFonts& GuiFonts::Instance() {
    static GuiFonts fonts;
    return fonts;
}

void* GuiFonts::Atlas() {
    // Lives as long as the process, like the fonts baked into it.
    static ImFontAtlas* const atlas = [] {
        static ImFontAtlas instance;
        instance.Flags |= ImFontAtlasFlags_NoMouseCursors;
        return &instance;
    }();
    return atlas;
}

const std::vector<uint8_t>* GuiFonts::FaceData(const std::string& file) {
    for (const Face& face : faces_) {
        if (face.file == file) return face.data.empty() ? nullptr : &face.data;
    }
    Face face{file, {}};
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    std::ifstream in(file, std::ios::binary);
    if (in && !sizeError) {
        face.data.resize(static_cast<size_t>(size));
        if (!in.read(reinterpret_cast<char*>(face.data.data()), static_cast<std::streamsize>(size)))
            face.data.clear();
    }
    faces_.push_back(std::move(face));
    return faces_.back().data.empty() ? nullptr : &faces_.back().data;
}

int GuiFonts::FamilyIndex(std::string_view family) {
    if (family.empty()) return 0;
    for (int i = 0; i < kFamilyCount; ++i) {
        if (kFamilies[i] == family) return i;
    }
    static std::vector<std::string> warned;
    if (std::find(warned.begin(), warned.end(), family) == warned.end()) {
        warned.emplace_back(family);
        Log::Warning("GUI font \"" + std::string(family) + "\" is not one of DejaVuSans, DejaVuSansMono, " +
                     "DejaVuSerif, DejaVuSansCondensed; using DejaVuSans");
    }
    return 0;
}

FontHandle GuiFonts::Get(std::string_view family, bool bold, float pixelSize) {
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), kMinPixelSize, kMaxPixelSize);
    const int familyIndex = FamilyIndex(family);
    // Every label asks, so the baked fonts are found by their key in a table.
    FontHandle& known = byKey_[static_cast<size_t>(
        (familyIndex * 2 + (bold ? 1 : 0)) * (kMaxPixelSize - kMinPixelSize + 1) + size - kMinPixelSize)];
    if (known >= 0) return known;
    const std::string_view chosen = kFamilies[familyIndex];

    ImFontAtlas& atlas = ImAtlasOf(*this);
    ImFontConfig config;
    config.SizePixels = static_cast<float>(size);
    config.OversampleH = 2;
    ImFont* font = nullptr;
    const std::string file = FileOf(chosen, bold);
    if (const std::vector<uint8_t>* data = FaceData(file)) {
        // Every size of a face reads the one copy in faces_: the atlas would copy data it does not
        // own for each font (about 0.7 MB a face), so it is handed over as owned, and then told
        // it is not, so that it never frees it.
        config.FontDataOwnedByAtlas = true;
        font = atlas.AddFontFromMemoryTTF(const_cast<uint8_t*>(data->data()), static_cast<int>(data->size()),
                                          static_cast<float>(size), &config, kGlyphRanges);
        if (font != nullptr) atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    }
    if (font == nullptr) {
        if (!warnedMissingFiles_) {
            warnedMissingFiles_ = true;
            Log::Warning(
                "GUI font file \"" + file +
                "\" cannot be read (install fonts-dejavu-core); using the GUI library's built-in font");
        }
        font = atlas.AddFontDefault(&config);
    }
    atlas.Build();
    changed_ = true;
    baked_.push_back({size, font});
    known = static_cast<FontHandle>(baked_.size() - 1);
    return known;
}

float GuiFonts::PixelSize(FontHandle font) const {
    return static_cast<float>(baked_[static_cast<size_t>(font)].pixelSize);
}

const char* GuiFonts::LineEnd(FontHandle font, const char* begin, const char* end, float wrapWidth) const {
    const char* newline = std::find(begin, end, '\n');
    if (wrapWidth <= 0.0f) return newline;
    const ImFont& imFont = ImFontFor(*this, font);
    const float scale = PixelSize(font) / imFont.FontSize;
    const char* wrap = imFont.CalcWordWrapPositionA(scale, begin, newline, wrapWidth);
    // An empty line here would keep WrapLines from ever advancing. "é" is the bytes C3 A9; A9
    // matches the continuation pattern, so both bytes go onto the line.
    if (wrap <= begin && begin < newline) {
        // Not even one character fits: the line takes one whole UTF-8 character.
        wrap = begin + 1;
        while (wrap < newline && (static_cast<unsigned char>(*wrap) & 0xC0) == 0x80) ++wrap;
    }
    return std::min(wrap, newline);
}

float GuiFonts::LineWidth(FontHandle font, const char* begin, const char* end) const {
    if (begin == end) return 0.0f;
    return ImFontFor(*this, font).CalcTextSizeA(PixelSize(font), FLT_MAX, 0.0f, begin, end).x;
}

Vector2 GuiFonts::Measure(FontHandle font, std::string_view text, float wrapWidth) const {
    float width = 0.0f;
    int lines = 0;
    WrapLines(font, text, wrapWidth, [&](const char*, const char*, float lineWidth) {
        width = std::max(width, lineWidth);
        ++lines;
    });
    // Empty text has no lines but still gets the height of one: at 16 pixels three lines give 48,
    // none gives 16.
    return {width, PixelSize(font) * static_cast<float>(std::max(lines, 1))};
}

bool GuiFonts::TakeAtlasChanged() {
    return std::exchange(changed_, false);
}

void* GuiFonts::ImFontOf(FontHandle font) const {
    return baked_[static_cast<size_t>(font)].font;
}

}  // namespace vtr::detail
