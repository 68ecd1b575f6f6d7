// The terrain file loader: a good header with its two images gives the heights and layer weights
// where the game reads them; every damaged file gives one message naming the file, and nothing.
#include "platform/geometry/terrain_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/core/fields.h"
#include "platform/io/json.h"
#include "platform/io/resources.h"
#include "tests/platform/geometry/png_writer.h"

namespace vtr {
namespace {

using Json = nlohmann::json;

// 3 × 3 heights and 2 × 2 texels of three layers. Image rows run from the far edge (largest z).
struct TerrainFiles {
    // A header that matches the two images below. Tests change one thing in it, so a failure can
    // be traced to that change. The size is width, height and depth: 20 along x, 8 upwards, 10
    // along z.
    Json header = Json::parse(R"({"terrain": 1, "size": [20, 8, 10], "heightResolution": 3,
        "heights": "terrains/test_heights", "alphamapWidth": 2, "alphamapHeight": 2,
        "alphamap": "terrains/test_alphamap",
        "layers": ["textures/asphalt", "textures/grass", "textures/dirt"]})");
    std::string text;  // the header's text instead, when set
    // Keyed by resource name without ".png", which the loader's messages add. The transparent
    // comparison lets find take a string_view directly.
    std::map<std::string, std::string, std::less<>> images = {
        // Far row (z = 2) 1.0, middle row 0.5 rising along x, near row (z = 0) 0.
        {"terrains/test_heights",
         test::EncodePng(3, 3, 1, 16, {65535, 65535, 65535, 0, 32768, 65535, 0, 0, 0})},
        // Far row: grass, half asphalt half dirt. Near row: unpainted, asphalt.
        {"terrains/test_alphamap", test::EncodePng(2, 2, 3, 8, {0, 255, 0, 100, 0, 100, 0, 0, 0, 255, 0, 0})},
    };

    // Runs the loader on text and bytes in memory, with no files on disk. The reader passed in
    // looks names up in the map, and an absent name gives nullopt, which the loader reports as an
    // image that is not in the resources.
    std::shared_ptr<TerrainData> Parse(std::string& error) const {
        auto read = [this](std::string_view name) -> std::optional<std::string> {
            const auto it = images.find(name);
            if (it == images.end()) return std::nullopt;
            return it->second;
        };
        // The text takes over only when it isn't empty; a JSON value can't represent text that
        // fails to parse.
        return TerrainLoader::Parse(text.empty() ? header.dump() : text, "terrains/test",
                                    "terrains/test.json", read, error);
    }
};

TEST(TerrainLoader, AGoodFileGivesItsHeightsAndLayerWeights) {
    TerrainFiles files;
    std::string error;
    const auto data = files.Parse(error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->Name(), "terrains/test");
    EXPECT_EQ(data->Size(), Vector3(20, 8, 10));
    ASSERT_EQ(data->HeightResolution(), 3);
    // Sample (0, 0) is the near left corner, which is the last row of the image. Without turning
    // the rows round it would read the far row and give 1.
    EXPECT_FLOAT_EQ(data->HeightSample(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(data->HeightSample(2, 2), 1.0f);
    // 32768 of 65535 is slightly more than a half, about 0.500008, hence the tolerance.
    EXPECT_NEAR(data->HeightSample(1, 1), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(data->HeightSample(2, 1), 1.0f);
    // Halfway along x on the middle row: 0.5 of 8 m; the far edge is 8 m up.
    EXPECT_NEAR(data->HeightAt(10, 5), 4.0f, 1e-3f);
    // Exactly on the far edge, where the position falls on the last row of samples and there is no
    // further row to blend with.
    EXPECT_NEAR(data->HeightAt(10, 10), 8.0f, 1e-5f);

    ASSERT_EQ(data->AlphamapLayers(), 3);
    EXPECT_EQ(data->AlphamapWidth(), 2);
    std::vector<float> weights;
    // The arguments are column and row counted from the near left, so (1, 0) is the last texel in
    // the image data.
    data->GetAlphamap(1, 0, weights);
    EXPECT_EQ(weights, (std::vector<float>{1, 0, 0})) << "near right: asphalt";
    // All three channels are 0 here, so there is no total to divide by; the loader gives the whole
    // weight to the first layer. The vector is used again for each texel and must be replaced, not
    // added to.
    data->GetAlphamap(0, 0, weights);
    EXPECT_EQ(weights, (std::vector<float>{1, 0, 0})) << "a texel painted with nothing is the first layer";
    data->GetAlphamap(0, 1, weights);
    EXPECT_EQ(weights, (std::vector<float>{0, 1, 0})) << "far left: grass";
    data->GetAlphamap(1, 1, weights);
    // The texel holds 100, 0, 100. Divided by its total of 200 that gives 0.5 each; divided by 255
    // it would give about 0.39.
    EXPECT_EQ(weights, (std::vector<float>{0.5f, 0, 0.5f})) << "weights are shares of the texel's total";
    EXPECT_EQ(data->LayerTextures(),
              (std::vector<std::string>{"textures/asphalt", "textures/grass", "textures/dirt"}));
}

TEST(TerrainLoader, FourLayersReadTheAlphaChannelAndOneLayerNeedsNoMore) {
    TerrainFiles files;
    files.header["layers"] = {"a", "b", "c", "d"};
    // Only alpha is set in each texel, so the fourth layer's weight can come from nowhere else.
    files.images["terrains/test_alphamap"] =
        test::EncodePng(2, 2, 4, 8, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    std::string error;
    auto data = files.Parse(error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->AlphamapLayers(), 4);
    std::vector<float> weights;
    data->GetAlphamap(0, 0, weights);
    EXPECT_EQ(weights, (std::vector<float>{0, 0, 0, 1}));

    // The RGBA image stays, so it now has more channels than layers, which is accepted. Red is 0
    // everywhere, and the only layer still gets the full weight.
    files.header["layers"] = {"a"};
    data = files.Parse(error);
    ASSERT_NE(data, nullptr) << error;
    data->GetAlphamap(1, 1, weights);
    EXPECT_EQ(weights, (std::vector<float>{1}));
}

// One way to spoil a good set of files. The description also becomes the test's name once
// everything but letters and digits is removed, so it must stay unique after that.
struct DamagedCase {
    const char* what;
    std::function<void(TerrainFiles&)> damage;
    // Compared with the start of the error, so an entry may stop where the rest doesn't matter, as
    // "/size: expected" does.
    const char* message;  // the whole line the loader gives
};

std::string Truncated(const std::string& bytes) {
    // The closing chunk has 12 bytes, so cutting 30 also removes the end of the pixel data. The
    // image header stays whole: the size can still be read, and the failure comes only on
    // decoding. The input must be longer than 30 bytes.
    return bytes.substr(0, bytes.size() - 30);
}

// 18446744073709551615 is 2^64 - 1 and would turn into -1 in a signed 64-bit integer; the message
// must show it unchanged. The name with a line break is printed with an escaped \n, which keeps
// the error on one line. Cutting an image to 20 bytes leaves the 8-byte signature and part of the
// first chunk, so it is called unreadable and not "not a PNG image", as the empty and the GIF data
// are.
const DamagedCase kDamaged[] = {
    {"not JSON", [](TerrainFiles& f) { f.text = "{\"terrain\": 1,"; }, "terrains/test.json: line 1, column "},
    {"not an object", [](TerrainFiles& f) { f.header = Json::array(); },
     "terrains/test.json: expected an object, got []"},
    {"unknown key", [](TerrainFiles& f) { f.header["height"] = 3; },
     "terrains/test.json: /height: unknown key"},
    {"missing key", [](TerrainFiles& f) { f.header.erase("heights"); },
     "terrains/test.json: /heights: missing"},
    {"another format version", [](TerrainFiles& f) { f.header["terrain"] = 2; },
     "terrains/test.json: /terrain: expected the format version 1, got 2"},
    {"negative size",
     [](TerrainFiles& f) {
         f.header["size"] = {-20, 8, 10};
     },
     "terrains/test.json: /size: expected"},
    {"zero depth",
     [](TerrainFiles& f) {
         // Zero is refused along with negative sizes: an extent must be positive.
         f.header["size"] = {20, 8, 0};
     },
     "terrains/test.json: /size: expected"},
    {"size beyond a float",
     [](TerrainFiles& f) {
         // Fits a double, which is how JSON numbers are held, but lies above the largest float,
         // about 3.4e38.
         f.header["size"] = {20, 1e39, 10};
     },
     "terrains/test.json: /size: expected"},
    {"size of two axes",
     [](TerrainFiles& f) {
         f.header["size"] = {20, 8};
     },
     "terrains/test.json: /size: expected"},
    {"size as text",
     [](TerrainFiles& f) {
         // Digits in quotes are not converted to a number.
         f.header["size"] = {20, "8", 10};
     },
     "terrains/test.json: /size: expected"},
    {"one sample per side", [](TerrainFiles& f) { f.header["heightResolution"] = 1; },
     "terrains/test.json: /heightResolution: expected a whole number from 2 to 4097, got 1"},
    {"negative resolution", [](TerrainFiles& f) { f.header["heightResolution"] = -3; },
     "terrains/test.json: /heightResolution: expected a whole number from 2 to 4097, got -3"},
    {"huge resolution", [](TerrainFiles& f) { f.header["heightResolution"] = 18446744073709551615ull; },
     "terrains/test.json: /heightResolution: expected a whole number from 2 to 4097, got "
     "18446744073709551615"},
    {"fractional resolution", [](TerrainFiles& f) { f.header["heightResolution"] = 3.5; },
     "terrains/test.json: /heightResolution: expected a whole number from 2 to 4097, got 3.5"},
    {"empty alpha map", [](TerrainFiles& f) { f.header["alphamapWidth"] = 0; },
     "terrains/test.json: /alphamapWidth: expected a whole number from 1 to 4096, got 0"},
    {"huge alpha map", [](TerrainFiles& f) { f.header["alphamapHeight"] = 100000; },
     "terrains/test.json: /alphamapHeight: expected a whole number from 1 to 4096, got 100000"},
    {"no layers", [](TerrainFiles& f) { f.header["layers"] = Json::array(); },
     "terrains/test.json: /layers: expected a list of 1 to 4 texture names, got []"},
    {"five layers",
     [](TerrainFiles& f) {
         // The limit of four follows from the image: each layer takes one channel, and RGBA has no
         // more.
         f.header["layers"] = {"a", "b", "c", "d", "e"};
     },
     "terrains/test.json: /layers: expected a list of 1 to 4 texture names"},
    {"a layer that is no name", [](TerrainFiles& f) { f.header["layers"][1] = 7; },
     "terrains/test.json: /layers/1: expected a resource name, got 7"},
    {"an image outside the resources", [](TerrainFiles& f) { f.header["heights"] = "../heights"; },
     "terrains/test.json: /heights: \"../heights\" is not a valid resource name"},
    {"an image name with a line break", [](TerrainFiles& f) { f.header["alphamap"] = "terrains/a\nb"; },
     "terrains/test.json: /alphamap: \"terrains/a\\nb\" is not a valid resource name"},
    {"a missing image", [](TerrainFiles& f) { f.images.erase("terrains/test_alphamap"); },
     "terrains/test.json: /alphamap: the image \"terrains/test_alphamap\" is not in the resources"},
    {"more samples claimed than the image holds", [](TerrainFiles& f) { f.header["heightResolution"] = 4; },
     "terrains/test_heights.png: the image is 3 × 3 pixels, the header says 4 × 4"},
    {"fewer texels claimed than the image holds", [](TerrainFiles& f) { f.header["alphamapWidth"] = 1; },
     "terrains/test_alphamap.png: the image is 2 × 2 pixels, the header says 1 × 2"},
    {"8-bit heights",
     [](TerrainFiles& f) {
         // The size and the single channel are right, so only the bit depth can be the reason for
         // refusal.
         f.images["terrains/test_heights"] = test::EncodePng(3, 3, 1, 8, std::vector<uint16_t>(9, 7));
     },
     "terrains/test_heights.png: heights must be a 16-bit greyscale PNG"},
    {"colour heights",
     [](TerrainFiles& f) {
         // 3 × 3 pixels of three channels make 27 samples. The depth is 16 bits here, so only the
         // colour is wrong.
         f.images["terrains/test_heights"] = test::EncodePng(3, 3, 3, 16, std::vector<uint16_t>(27, 7));
     },
     "terrains/test_heights.png: heights must be a 16-bit greyscale PNG"},
    {"truncated heights",
     [](TerrainFiles& f) {
         f.images["terrains/test_heights"] = Truncated(f.images["terrains/test_heights"]);
     },
     "terrains/test_heights.png: cannot decode the heights"},
    {"heights that are no image",
     [](TerrainFiles& f) { f.images["terrains/test_heights"] = "GIF89a and more"; },
     "terrains/test_heights.png: not a PNG image"},
    {"an empty image", [](TerrainFiles& f) { f.images["terrains/test_alphamap"] = ""; },
     "terrains/test_alphamap.png: not a PNG image"},
    {"a damaged image header", [](TerrainFiles& f) { f.images["terrains/test_heights"].resize(20); },
     "terrains/test_heights.png: not a readable PNG image"},
    {"a grey alpha map",
     [](TerrainFiles& f) {
         // One grey channel can't hold the weights of the three layers in the header.
         f.images["terrains/test_alphamap"] = test::EncodePng(2, 2, 1, 8, std::vector<uint16_t>(4, 9));
     },
     "terrains/test_alphamap.png: the alpha map must be an RGB or RGBA PNG with a channel for each of its 3 "
     "layers"},
    {"four layers in an RGB alpha map",
     [](TerrainFiles& f) {
         // Only the header changes. The image keeps its three channels, which are now one too few,
         // and the message gives the new layer count.
         f.header["layers"] = {"a", "b", "c", "d"};
     },
     "terrains/test_alphamap.png: the alpha map must be an RGB or RGBA PNG with a channel for each of its 4 "
     "layers"},
    {"truncated alpha map",
     [](TerrainFiles& f) {
         f.images["terrains/test_alphamap"] = Truncated(f.images["terrains/test_alphamap"]);
     },
     "terrains/test_alphamap.png: cannot decode the alpha map"},
};

class DamagedTerrainFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedTerrainFile, GivesOneMessageNamingTheFileAndNoTerrain) {
    TerrainFiles files;
    // The damage is done to a fresh set of files, so no case sees the change of another.
    GetParam().damage(files);
    std::string error;
    EXPECT_EQ(files.Parse(error), nullptr);
    EXPECT_EQ(error.rfind(GetParam().message, 0), 0u) << error;
    // Also holds for the case whose image name contains a line break.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Test names may contain only letters, digits and underscores, so the generator drops the rest:
// "8-bit heights" becomes "8bitheights".
INSTANTIATE_TEST_SUITE_P(Cases, DamagedTerrainFile, ::testing::ValuesIn(kDamaged), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        // isalnum is undefined for negative values, which a plain char can have.
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    return name;
});

// Through the resource store: files on disk, found by name, shared while in use.
class TerrainResources : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture don't find each other's
        // files.
        root_ = std::filesystem::temp_directory_path() /
                ("vantor_terrain_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "terrains");
        // From here on names are looked up below the temporary directory: "terrains/test" means
        // terrains/test.json in it.
        Resources::SetRoot(root_);
    }
    void TearDown() override {
        // The root is set for the whole process, so it is cleared before its directory is deleted
        // and does not carry over into later tests.
        Resources::SetRoot({});
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // Binary mode, because text mode on Windows would put a carriage return before each byte
        // 10 and damage the images. The temporary stream closes at the end of the statement, so
        // the file is complete when the loader opens it.
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    void WriteFiles(const TerrainFiles& files) {
        Write("terrains/test.json", files.header.dump());
        // The map holds bare resource names; on disk the images need the extension.
        for (const auto& [name, bytes] : files.images) Write(name + ".png", bytes);
    }
    std::filesystem::path root_;
};

TEST_F(TerrainResources, LoadsByNameAndSharesWhileInUse) {
    WriteFiles(TerrainFiles{});
    const auto first = AssetLoaders::Load<TerrainData>("terrains/test");
    ASSERT_NE(first, nullptr) << AssetLoaders::LastError();
    EXPECT_EQ(first->HeightResolution(), 3);
    // Comparing shared pointers compares addresses: the second load must return the same object,
    // not an equal copy. first keeps it in use meanwhile.
    EXPECT_EQ(AssetLoaders::Load<TerrainData>("terrains/test"), first);
}

TEST_F(TerrainResources, AFailedLoadSaysWhyInOneLine) {
    EXPECT_EQ(AssetLoaders::Load<TerrainData>("terrains/none"), nullptr);
    EXPECT_EQ(AssetLoaders::LastError(), "terrains/none.json: cannot read the terrain file");
    // A name that leaves the resource root is refused as a name, so the message quotes it and
    // mentions no file.
    EXPECT_EQ(AssetLoaders::Load<TerrainData>("../terrains/test"), nullptr);
    EXPECT_EQ(AssetLoaders::LastError(), "\"../terrains/test\" is not a valid resource name");

    TerrainFiles files;
    // The header alone is valid, since 9 lies within the allowed range. The mismatch with the 3 ×
    // 3 image shows only when that image is opened, and LastError passes on the message that names
    // the image file.
    files.header["heightResolution"] = 9;
    WriteFiles(files);
    EXPECT_EQ(AssetLoaders::Load<TerrainData>("terrains/test"), nullptr);
    EXPECT_EQ(AssetLoaders::LastError(),
              "terrains/test_heights.png: the image is 3 × 3 pixels, the header says 9 × 9");
}

}  // namespace
}  // namespace vtr
