// Baked fonts are found again by family, weight and pixel size: every label asks for one, and a
// pass finds the fonts of the styles it just used without asking again.

#include <gtest/gtest.h>

#include <iterator>

#include "platform/gui/detail/gui_context.h"
#include "platform/gui/detail/gui_fonts.h"
#include "platform/gui/gui_matrix.h"
#include "platform/gui/gui_skin.h"
#include "platform/gui/gui_style.h"

namespace vtr::test {
namespace {

using detail::FontHandle;
using detail::GuiContext;
using detail::GuiFonts;

// Handles are compared only with each other, so the test holds whatever fonts the shared GuiFonts
// instance has already baked for other tests.
TEST(GuiFontsTest, EachFamilyWeightAndSizeHasOneFont) {
    GuiFonts& fonts = GuiFonts::Instance();
    const FontHandle sans = fonts.Get("DejaVuSans", false, 14.0f);
    EXPECT_EQ(fonts.Get("DejaVuSans", false, 14.0f), sans);
    // Rounding goes to the nearest whole pixel: 14.2 drops to 14 here, and 13.6 below rises to 14,
    // where cutting off the fraction would ask for 13.
    EXPECT_EQ(fonts.Get("", false, 14.2f), sans) << "the default family, the size rounded";
    EXPECT_EQ(fonts.Get("NoSuchFamily", false, 13.6f), sans) << "an unknown family is the default";

    // Each entry differs from the first font in family, weight or size, and the condensed one in
    // both family and weight, so a lookup that ignored one of the three would return an equal
    // handle.
    const FontHandle others[] = {
        fonts.Get("DejaVuSans", true, 14.0f),   fonts.Get("DejaVuSansMono", false, 14.0f),
        fonts.Get("DejaVuSerif", false, 14.0f), fonts.Get("DejaVuSansCondensed", true, 14.0f),
        fonts.Get("DejaVuSans", false, 15.0f),
    };
    for (size_t i = 0; i < std::size(others); ++i) {
        EXPECT_NE(others[i], sans) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(others[i], others[j]) << i << " and " << j;
    }
    // Asked for again after further fonts were baked, a font keeps its handle.
    EXPECT_EQ(fonts.Get("DejaVuSansMono", false, 14.0f), others[1]);

    // Sizes are kept within 6 ... 128 pixels.
    EXPECT_EQ(fonts.Get("DejaVuSerif", false, 1.0f), fonts.Get("DejaVuSerif", false, 6.0f));
    // PixelSize gives the size actually baked, not the one asked for: 1 becomes 6, and 1000
    // becomes 128.
    EXPECT_EQ(fonts.PixelSize(fonts.Get("DejaVuSerif", false, 1.0f)), 6.0f);
    EXPECT_EQ(fonts.PixelSize(fonts.Get("DejaVuSerif", false, 1000.0f)), 128.0f);
}

// More styles than the pass keeps fonts for, in turn, each drawn at two matrix scales: every item
// has the font its family, weight, size and scale pick.
TEST(GuiFontsTest, EveryItemOfAPassHasTheFontItsStyleAndScalePick) {
    // A size of 0 leaves the choice to EffectiveFontSize, which the expected value below uses too.
    struct Look {
        const char* family;
        bool bold;
        int size;
    };
    const Look looks[] = {{"", false, 14},
                          {"", true, 14},
                          {"DejaVuSans", false, 15},
                          {"DejaVuSansMono", false, 14},
                          {"DejaVuSerif", true, 20},
                          {"DejaVuSansCondensed", false, 14},
                          {"", false, 0},
                          {"DejaVuSansMono", true, 9},
                          {"DejaVuSerif", false, 14},
                          {"DejaVuSansCondensed", true, 30}};
    // The list is filled before Emit takes pointers into it, since a later push_back could move
    // the styles.
    std::vector<GuiStyle> styles;
    for (const Look& look : looks) {
        GuiStyle style;
        style.font = look.family;
        style.fontStyle = look.bold ? FontStyle::Bold : FontStyle::Normal;
        style.fontSize = look.size;
        styles.push_back(style);
    }
    GuiContext context;
    context.BeginFrame({800, 600}, {}, GuiSkin::BuiltIn());
    // Each style comes round again only after the nine others, and at both scales, so a font
    // remembered for the wrong style or scale would show up.
    for (int round = 0; round < 3; ++round) {
        for (const float scale : {1.0f, 2.0f}) {
            context.matrix = GuiMatrix::Scale({scale, scale});
            for (const GuiStyle& style : styles)
                context.Emit(GuiItemKind::Label, {0, 0, 50, 20}, &style, "text");
        }
    }
    const auto& items = context.Items();
    ASSERT_EQ(items.size(), 3 * 2 * styles.size());
    GuiFonts& fonts = GuiFonts::Instance();
    for (size_t i = 0; i < items.size(); ++i) {
        const GuiStyle& style = styles[i % styles.size()];
        // Items lie in the order they were emitted, in blocks of ten styles with the scale
        // alternating by block. Item 37 is style 7 in block 3, an odd block, so its scale is 2 and
        // its size 9 asks for an 18 pixel font.
        const float scale = (i / styles.size()) % 2 == 0 ? 1.0f : 2.0f;
        const float size = static_cast<float>(style.EffectiveFontSize());
        const FontHandle expected = fonts.Get(style.font, style.Bold(), size * scale);
        EXPECT_EQ(items[i].font, expected) << "item " << i;
        // This ratio brings the baked font back to the style's size before the matrix applies:
        // size 14 at scale 2 is baked at 28, giving 14 / 28 = 0.5.
        EXPECT_EQ(items[i].fontUnitsPerPixel, size / fonts.PixelSize(expected)) << "item " << i;
    }
    context.EndFrame();
}

}  // namespace
}  // namespace vtr::test
