/*
 * Checks textures read from PNG files in a scratch folder and textures made from bytes in code.
 * Loading goes by a name without its extension, relative to the resource root, which the fixture
 * points at the folder before each test. Bad input yields a usable placeholder and a warning in
 * place of a null pointer, so callers can go on drawing.
 */
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/io/resources.h"
#include "tests/platform/render/render_test_support.h"

namespace vtr {
namespace {

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(folder.Path()); }
    // The root is global state; clearing it keeps later tests from looking in a folder that is
    // about to be removed.
    void TearDown() override { Resources::SetRoot({}); }
    test::ScratchFolder folder;
};

TEST_F(TextureTest, PngKeepsItsPixelsTopRowFirst) {
    // 2 × 2: red, green on top; blue, half-transparent white below.
    folder.WritePng("textures/four.png", 2, 2,
                    {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
    const auto texture = Texture::Load("textures/four");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->IsPlaceholder());
    EXPECT_EQ(texture->Name(), "textures/four");
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_TRUE(texture->Is2D());
    EXPECT_EQ(texture->GetPixel(0, 0), Color::red);
    EXPECT_EQ(texture->GetPixel(1, 0), Color::green);
    EXPECT_EQ(texture->GetPixel(0, 1), Color::blue);
    EXPECT_NEAR(texture->GetPixel(1, 1).a, 128.0f / 255.0f, 1e-6f);
    // x = -5 clamps to 0 and y = 9 to 1, the bottom-left pixel, which is blue.
    EXPECT_EQ(texture->GetPixel(-5, 9), Color::blue) << "clamped to the image";
    // The first pointer is still held here, which is what keeps the shared object alive.
    EXPECT_EQ(Texture::Load("textures/four"), texture) << "one object per name while it lives";
    EXPECT_EQ(texture->GpuId(), 0u) << "no GL context, no GPU copy";
}

TEST_F(TextureTest, MissingOrBrokenFilesGiveOneWarningAndMagenta) {
    folder.Write("textures/broken.png", "not a png");
    for (const char* name : {"textures/absent", "textures/broken"}) {
        // A new capture for each name starts the count at zero. It spans both loads, so the single
        // warning shows that the second one reused the placeholder.
        Log::Capture log;
        const auto first = Texture::Load(name);
        const auto second = Texture::Load(name);
        ASSERT_NE(first, nullptr) << name;
        EXPECT_EQ(first, second) << name;
        EXPECT_TRUE(first->IsPlaceholder()) << name;
        EXPECT_EQ(first->Name(), name) << "keeps the name, so saving the scene keeps the reference";
        EXPECT_EQ(first->Width(), 2);
        EXPECT_EQ(first->GetPixel(0, 0), Color::magenta);
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, name), 1) << name;
    }
}

TEST(Texture, MadeInCode) {
    const auto white = Texture::Create("white", 1, 1, {255, 255, 255, 255});
    EXPECT_FALSE(white->IsPlaceholder());
    EXPECT_EQ(white->GetPixel(0, 0), Color::white);
    const uint64_t version = white->Version();
    // One pixel needs exactly 4 bytes; the two-byte call further down is refused for that reason.
    white->SetPixels({0, 0, 0, 255});
    EXPECT_EQ(white->GetPixel(0, 0), Color::black);
    EXPECT_GT(white->Version(), version) << "the GPU copy follows";

    Log::Capture log;
    white->SetPixels({1, 2});
    EXPECT_EQ(white->GetPixel(0, 0), Color::black) << "a wrong size changes nothing";
    // A 4 × 4 image needs 64 bytes and gets 3, so the result is the placeholder, 2 pixels wide
    // instead of 4.
    const auto bad = Texture::Create("short", 4, 4, {1, 2, 3});
    EXPECT_TRUE(bad->IsPlaceholder());
    EXPECT_EQ(bad->Width(), 2);
    // One warning for the short SetPixels and one for the short Create.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace vtr
