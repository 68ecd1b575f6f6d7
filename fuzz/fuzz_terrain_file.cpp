// The terrain file reader, TerrainLoader::Parse, on a header and two images taken from one input:
// the header's JSON text, a NUL byte, the heights image's bytes, a NUL byte, the alpha map's
// bytes (parts a NUL byte does not end are empty). Whatever the header names its images, the
// heights name gets the first image and the alpha-map name the second; layer names are only names.
//  - The reader logs nothing itself.
//  - It returns a terrain, or nothing with one error line that names the header or an image.
//  - A terrain returned holds what its sizes say: resolution² heights in 0..1, width × height ×
//    layers weights in 0..1, 1 to 4 layer names, a finite size.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/base/debug.h"
#include "platform/geometry/terrain_loader.h"
#include "platform/io/json.h"

namespace {

constexpr std::string_view kShown = "terrains/fuzz.json";

// The part of TEXT from FROM up to the next NUL byte (or the end); FROM moves past that byte.
std::string_view NextPart(std::string_view text, size_t& from) {
    if (from > text.size()) return {};
    const size_t end = std::min(text.find('\0', from), text.size());
    const std::string_view part = text.substr(from, end - from);
    from = end + 1;
    return part;
}

// The name the header gives KEY, or "" when it gives none.
std::string NamedImage(std::string_view header, const char* key) {
    vtr::JsonParseResult parsed = vtr::ParseJson(header);
    if (!parsed || !parsed.value->is_object()) return {};
    const auto found = parsed.value->find(key);
    if (found == parsed.value->end() || !found->is_string()) return {};
    return found->get<std::string>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = [] {
        vtr::Debug::SetBreaksEnabled(false);
        return true;
    }();
    (void)prepared;
    const std::string_view input = vtr::fuzz::Text(data, size);
    size_t from = 0;
    const std::string_view header = NextPart(input, from);
    const std::string heightsImage(NextPart(input, from));
    const std::string alphamapImage(NextPart(input, from));
    const std::string heightsName = NamedImage(header, "heights");
    const std::string alphamapName = NamedImage(header, "alphamap");
    const vtr::TerrainLoader::ReadImage readImage = [&](std::string_view name) -> std::optional<std::string> {
        if (name == heightsName) return heightsImage;
        if (name == alphamapName) return alphamapImage;
        return std::nullopt;
    };

    vtr::Log::Capture log;
    std::string error;
    const auto terrain = vtr::TerrainLoader::Parse(header, "terrains/fuzz", kShown, readImage, error);
    const std::string lines = vtr::fuzz::Lines(log);
    VTR_FUZZ_EXPECT(log.Entries().empty(), lines);
    if (terrain == nullptr) {
        VTR_FUZZ_EXPECT(!error.empty() && error.find('\n') == std::string::npos, "error: " + error);
        VTR_FUZZ_EXPECT(
            error.starts_with(std::string(kShown) + ": ") || error.find(".png: ") != std::string::npos,
            "the error names no file: " + error);
        return 0;
    }
    VTR_FUZZ_EXPECT(error.empty(), "a terrain and an error: " + error);
    const int resolution = terrain->HeightResolution();
    VTR_FUZZ_EXPECT(
        terrain->Heights().size() == static_cast<size_t>(resolution) * static_cast<size_t>(resolution),
        "heights do not fill the grid");
    for (const float height : terrain->Heights())
        VTR_FUZZ_EXPECT(height >= 0.0f && height <= 1.0f, "a height outside 0..1");
    const int layers = terrain->AlphamapLayers();
    VTR_FUZZ_EXPECT(
        layers >= 1 && layers <= 4 && terrain->LayerTextures().size() == static_cast<size_t>(layers),
        "layers and layer names disagree");
    std::vector<float> weights;
    for (int z = 0; z < terrain->AlphamapHeight(); ++z) {
        for (int x = 0; x < terrain->AlphamapWidth(); ++x) {
            terrain->GetAlphamap(x, z, weights);
            VTR_FUZZ_EXPECT(weights.size() == static_cast<size_t>(layers),
                            "a texel without a weight per layer");
            for (const float weight : weights)
                VTR_FUZZ_EXPECT(weight >= 0.0f && weight <= 1.0f, "a weight outside 0..1");
        }
    }
    const vtr::Vector3& extent = terrain->Size();
    VTR_FUZZ_EXPECT(std::isfinite(extent.x) && std::isfinite(extent.y) && std::isfinite(extent.z),
                    "a size not finite");
    return 0;
}
