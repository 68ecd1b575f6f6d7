// Baked fonts are found again by family, weight and pixel size: every label asks for one.

#include <gtest/gtest.h>

#include <iterator>

#include "platform/gui/detail/gui_fonts.h"

namespace vtr::test {
namespace {

using detail::FontHandle;
using detail::GuiFonts;

// Asks the shared font store for fonts and compares the handles it returns: requests that come to
// the same family, weight and rounded size must share one handle, and different ones must not.
TEST(GuiFontsTest, EachFamilyWeightAndSizeHasOneFont) {
    GuiFonts& fonts = GuiFonts::Instance();
    const FontHandle sans = fonts.Get("DejaVuSans", false, 14.0f);
    EXPECT_EQ(fonts.Get("DejaVuSans", false, 14.0f), sans);
    EXPECT_EQ(fonts.Get("", false, 14.2f), sans) << "the default family, the size rounded";
    EXPECT_EQ(fonts.Get("NoSuchFamily", false, 13.6f), sans) << "an unknown family is the default";

    // Each entry differs from the first font in weight, family or size, one of them in both family
    // and weight.
    const FontHandle others[] = {
        fonts.Get("DejaVuSans", true, 14.0f),   fonts.Get("DejaVuSansMono", false, 14.0f),
        fonts.Get("DejaVuSerif", false, 14.0f), fonts.Get("DejaVuSansCondensed", true, 14.0f),
        fonts.Get("DejaVuSans", false, 15.0f),
    };
    // The inner loop stops below i, so each pair is compared once.
    for (size_t i = 0; i < std::size(others); ++i) {
        EXPECT_NE(others[i], sans) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(others[i], others[j]) << i << " and " << j;
    }
    EXPECT_EQ(fonts.Get("DejaVuSansMono", false, 14.0f), others[1]);

    // Sizes are kept within 6 ... 128 pixels.
    EXPECT_EQ(fonts.Get("DejaVuSerif", false, 1.0f), fonts.Get("DejaVuSerif", false, 6.0f));
    // PixelSize reports the size after limiting, not the one asked for: 1 becomes 6 and 1000
    // becomes 128.
    EXPECT_EQ(fonts.PixelSize(fonts.Get("DejaVuSerif", false, 1.0f)), 6.0f);
    EXPECT_EQ(fonts.PixelSize(fonts.Get("DejaVuSerif", false, 1000.0f)), 128.0f);
}

}  // namespace
}  // namespace vtr::test
