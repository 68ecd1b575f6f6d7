/*
 * Turns a JSON header and the two PNG images it names into a TerrainData, shared by name while
 * somebody holds it. Load looks in the cache, reads the header from the resources and gives Parse
 * a callback for the images. Parse checks the whole header before it asks for an image, then
 * decodes heights and layer weights and fills the object. The helpers report bad input by throwing
 * Bad, which Parse catches and turns into one error line; Load passes that line to AssetLoaders.
 */
#include "platform/geometry/terrain_loader.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "platform/core/fields.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json.h"
#include "platform/io/resources.h"

namespace vtr::TerrainLoader {
namespace {

using Json = nlohmann::json;

// Weak pointers let a terrain go when its last user drops it; the expired entry stays until a
// later Load of that name replaces it. The transparent std::less<> lets Load search with a
// string_view without building a string.
std::map<std::string, std::weak_ptr<TerrainData>, std::less<>>& Cache() {
    static std::map<std::string, std::weak_ptr<TerrainData>, std::less<>> cache;
    return cache;
}

// Bad input. A header fault names the member by its JSON pointer and gets the header's name in
// front; an image fault already starts with the image's file name.
struct Bad {
    std::string text;
    // When true, Parse leaves the text as it is instead of putting the header's name in front.
    bool namesImage = false;
};

// The reference points into HEADER, so the parsed document must outlive it.
const Json& Member(const Json& header, const char* key) {
    const auto it = header.find(key);
    if (it == header.end()) throw Bad{std::string("/") + key + ": missing"};
    return *it;
}

// Takes whole numbers from LOW to HIGH, both included. A number written with a fraction, such as
// 513.0, is parsed as floating point and refused even though its value is whole.
int ReadInt(const Json& header, const char* key, int low, int high) {
    const Json& value = Member(header, key);
    const std::string range =
        "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    if (!value.is_number_integer())
        throw Bad{std::string("/") + key + ": " + range + ", got " + DumpJson(value)};
    // Compared as 64-bit so that neither a huge positive nor a huge negative number wraps.
    const bool isUnsigned = value.is_number_unsigned();
    // An unsigned value above LLONG_MAX is held at LLONG_MAX, which then fails the range test.
    // Cast directly, 18446744073709551615 would become -1 and the test would judge the wrong
    // number.
    const long long number =
        isUnsigned ? (value.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)
                          ? LLONG_MAX
                          : static_cast<long long>(value.get<unsigned long long>()))
                   : value.get<long long>();
    if (number < low || number > high)
        throw Bad{std::string("/") + key + ": " + range + ", got " + DumpJson(value)};
    // Narrowing is lossless here because both limits are ints.
    return static_cast<int>(number);
}

// WHERE is the JSON pointer of the value, such as "/layers/2", and starts the message.
std::string ReadName(const Json& value, const std::string& where) {
    if (!value.is_string()) throw Bad{where + ": expected a resource name, got " + DumpJson(value)};
    const std::string& name = value.get_ref<const std::string&>();
    // Names go into messages as they stand, so a control character (a line break) would break the
    // one-line error in two: such a name is no resource name.
    const bool control =
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (control || !Resources::IsValidName(name))
        throw Bad{where + ": " + DumpJson(value) + " is not a valid resource name"};
    return name;
}

Vector3 ReadSize(const Json& header) {
    const Json& value = Member(header, "size");
    const std::string what =
        "/size: expected [x, y, z] metres, x and z above 0, y not below 0, each at most " +
        std::to_string(static_cast<int>(kMaxExtent));
    if (!value.is_array() || value.size() != 3) throw Bad{what + ", got " + DumpJson(value)};
    float axes[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        if (!value[i].is_number()) throw Bad{what + ", got " + DumpJson(value)};
        // The limits are tested on the float that will be stored, not on the double in the file:
        // 1e-60 becomes 0 as a float and is refused for x or z.
        axes[i] = static_cast<float>(value[i].get<double>());
        // Index 1 is the height, which may be 0 for a flat terrain; x and z may not, because
        // HeightAt divides by them.
        const bool positive = i == 1 ? axes[i] >= 0.0f : axes[i] > 0.0f;
        if (!std::isfinite(axes[i]) || !positive || axes[i] > kMaxExtent)
            throw Bad{what + ", got " + DumpJson(value)};
    }
    return {axes[0], axes[1], axes[2]};
}

struct Image {
    std::string shown;  // the file as messages name it
    std::string bytes;
};

// NAME has no extension; ".png" is added only for messages. A missing image is a fault of the
// header member that names it, so this Bad carries the JSON pointer and gets the header's name in
// front.
Image ReadImageFile(const ReadImage& readImage, const std::string& name, const char* member) {
    std::optional<std::string> bytes = readImage(name);
    if (!bytes) throw Bad{std::string("/") + member + ": the image \"" + name + "\" is not in the resources"};
    return {name + ".png", std::move(*bytes)};
}

// Being noreturn, it lets callers use the checked value straight after the test, such as the pixel
// pointer after a null check.
[[noreturn]] void ImageFault(const Image& image, const std::string& what) {
    throw Bad{image.shown + ": " + what, true};
}

// The image's size and channel count, checked against what the header says, before any pixel is
// decoded: a damaged or oversized file never reaches the decoder's allocations.
int CheckImage(const Image& image, int width, int height) {
    // The decoder takes the length as an int, so a longer file could not be passed on without
    // changing its size. The casts of the size to int further on rely on this test.
    if (image.bytes.size() > static_cast<size_t>(INT_MAX)) ImageFault(image, "the file is too large");
    // Only PNG: the decoder would read other formats too, and those are no terrain files.
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    // A file shorter than the signature yields a shorter piece, which compares unequal and is
    // refused like any other.
    if (std::string_view(image.bytes).substr(0, kSignature.size()) != kSignature) {
        ImageFault(image, "not a PNG image");
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(image.bytes.data());
    const int length = static_cast<int>(image.bytes.size());
    int w = 0;
    int h = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        ImageFault(image, std::string("not a readable PNG image (") + stbi_failure_reason() + ")");
    }
    // The header's dimensions were limited by ReadInt, so requiring equality also limits how much
    // the decoder will allocate for pixels.
    if (w != width || h != height) {
        ImageFault(image, "the image is " + std::to_string(w) + " × " + std::to_string(h) +
                              " pixels, the header says " + std::to_string(width) + " × " +
                              std::to_string(height));
    }
    // This is the count stored in the file, which can differ from the count the decoders below ask
    // for.
    return channels;
}

std::vector<float> DecodeHeights(const Image& image, int resolution) {
    const int channels = CheckImage(image, resolution, resolution);
    const auto* data = reinterpret_cast<const stbi_uc*>(image.bytes.data());
    const int length = static_cast<int>(image.bytes.size());
    // The decoder would widen 8-bit samples and reduce colours to grey on request. Refusing both
    // here means each height comes from a real 16-bit sample.
    if (channels != 1 || !stbi_is_16_bit_from_memory(data, length)) {
        ImageFault(image, "heights must be a 16-bit greyscale PNG");
    }
    int w = 0;
    int h = 0;
    int c = 0;
    // The sizes written to w, h and c are not needed again: CheckImage has already matched them
    // against the header.
    stbi_us* pixels = stbi_load_16_from_memory(data, length, &w, &h, &c, 1);
    if (pixels == nullptr)
        ImageFault(image, std::string("cannot decode the heights (") + stbi_failure_reason() + ")");
    const size_t n = static_cast<size_t>(resolution);
    std::vector<float> heights(n * n);
    // Image row 0 is the far edge (z = resolution - 1); the grid is stored from z = 0.
    for (size_t row = 0; row < n; ++row) {
        // With n = 3, row 0 goes to z = 2 and fills heights[6] to heights[8], while row 2 goes to
        // z = 0. A sample of 65535 becomes 1.0.
        const size_t z = n - 1 - row;
        for (size_t x = 0; x < n; ++x)
            heights[z * n + x] = static_cast<float>(pixels[row * n + x]) / 65535.0f;
    }
    stbi_image_free(pixels);
    return heights;
}

std::vector<uint8_t> DecodeAlphamap(const Image& image, int width, int height, int layers) {
    const int channels = CheckImage(image, width, height);
    // A missing channel must not be accepted, because decoding to four channels fills absent alpha
    // with 255: a fourth layer on an RGB image would read as full weight everywhere.
    if (channels < 3 || channels < layers) {
        ImageFault(image, "the alpha map must be an RGB or RGBA PNG with a channel for each of its " +
                              std::to_string(layers) + " layers");
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(image.bytes.data());
    int w = 0;
    int h = 0;
    int c = 0;
    // Asking for 4 channels gives RGB and RGBA files the same layout, so a texel is always 4 bytes
    // apart from the next, however many layers are used.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(image.bytes.size()), &w, &h, &c, 4);
    if (pixels == nullptr) {
        ImageFault(image, std::string("cannot decode the alpha map (") + stbi_failure_reason() + ")");
    }
    const size_t cols = static_cast<size_t>(width);
    const size_t rows = static_cast<size_t>(height);
    const size_t count = static_cast<size_t>(layers);
    // The channels of the layers as they are, one byte each; TerrainData reads them as shares.
    std::vector<uint8_t> weights(cols * rows * count);
    for (size_t row = 0; row < rows; ++row) {
        // The rows are turned over as in DecodeHeights, so texel z and height sample z run the
        // same way.
        const size_t z = rows - 1 - row;
        for (size_t x = 0; x < cols; ++x) {
            const stbi_uc* texel = pixels + (row * cols + x) * 4;
            // Only the first COUNT channels are kept: with two layers, red and green are copied
            // and the rest dropped. In a map 4 wide with two layers, texel x = 2, z = 1 starts at
            // byte (1 × 4 + 2) × 2 = 12.
            std::copy(texel, texel + count, &weights[(z * cols + x) * count]);
        }
    }
    stbi_image_free(pixels);
    return weights;
}

// The complete set of header keys. Parse refuses any other, so a misspelt key is reported instead
// of ignored, and it also requires each of these. A new key must be added here before a header can
// use it.
const std::set<std::string, std::less<>> kKeys = {"terrain",  "size",          "heightResolution",
                                                  "heights",  "alphamapWidth", "alphamapHeight",
                                                  "alphamap", "layers"};

struct Registration {
    Registration() { Register(); }
};
// Constructed during static initialisation, which registers the loader without a call from
// elsewhere.
const Registration registration;

}  // namespace

void Register() {
    AssetLoaders::Register<TerrainData>([](std::string_view name) { return Load(name); });
}

// Works only on its arguments and leaves the cache and LastError to Load, so a header can be
// parsed with images from any source. On failure it returns nullptr and sets ERROR; on success
// ERROR is left untouched.
std::shared_ptr<TerrainData> Parse(std::string_view header, std::string_view name, std::string_view shown,
                                   const ReadImage& readImage, std::string& error) {
    const std::string prefix = std::string(shown) + ": ";
    JsonParseResult parsed = ParseJson(header);
    if (!parsed) {
        error = prefix + parsed.error;
        return nullptr;
    }
    const Json& json = *parsed.value;
    try {
        if (!json.is_object()) throw Bad{"expected an object, got " + DumpJson(json)};
        for (const auto& [key, value] : json.items()) {
            (void)value;
            if (kKeys.find(key) == kKeys.end()) throw Bad{JsonChildPath("", key) + ": unknown key"};
        }
        const Json& version = Member(json, "terrain");
        // Compared as JSON values, so the right number written in quotes is still refused.
        if (version != kFormatVersion) {
            throw Bad{"/terrain: expected the format version " + std::to_string(kFormatVersion) + ", got " +
                      DumpJson(version)};
        }
        const Vector3 size = ReadSize(json);
        const int resolution = ReadInt(json, "heightResolution", 2, kMaxHeightResolution);
        const std::string heightsName = ReadName(Member(json, "heights"), "/heights");
        const int alphaWidth = ReadInt(json, "alphamapWidth", 1, kMaxAlphamapSide);
        const int alphaHeight = ReadInt(json, "alphamapHeight", 1, kMaxAlphamapSide);
        const std::string alphaName = ReadName(Member(json, "alphamap"), "/alphamap");
        const Json& layerList = Member(json, "layers");
        // Each layer takes one channel of the alpha map, and a PNG has at most four.
        if (!layerList.is_array() || layerList.empty() || layerList.size() > 4) {
            throw Bad{"/layers: expected a list of 1 to 4 texture names, got " + DumpJson(layerList)};
        }
        std::vector<std::string> layers;
        for (size_t i = 0; i < layerList.size(); ++i)
            layers.push_back(ReadName(layerList[i], JsonChildPath("/layers", i)));

        // Images are read only once the header has passed, so a header fault is reported before
        // any image fault.
        std::vector<float> heights =
            DecodeHeights(ReadImageFile(readImage, heightsName, "heights"), resolution);
        std::vector<uint8_t> weights =
            DecodeAlphamap(ReadImageFile(readImage, alphaName, "alphamap"), alphaWidth, alphaHeight,
                           static_cast<int>(layers.size()));

        auto data = std::make_shared<TerrainData>();
        data->SetName(std::string(name));
        data->SetSize(size);
        // The setters only warn when an array has the wrong length and would leave the terrain
        // without data. The decoders return exactly resolution × resolution samples and width ×
        // height × layers bytes, so both calls are accepted.
        data->SetHeights(resolution, std::move(heights));
        data->SetAlphamapBytes(alphaWidth, alphaHeight, static_cast<int>(layers.size()), std::move(weights));
        // The names are moved last because the call above still needs their count.
        data->SetLayerTextures(std::move(layers));
        return data;
    } catch (const Bad& bad) {
        // A header fault reads like "NAME.json: /size: missing", an image fault like "IMAGE.png:
        // not a PNG image".
        error = bad.namesImage ? bad.text : prefix + bad.text;
        return nullptr;
    }
}

std::shared_ptr<TerrainData> Load(std::string_view name) {
    auto& cache = Cache();
    if (auto found = cache.find(name); found != cache.end()) {
        // An expired entry gives an empty pointer here, and the terrain is read again below.
        if (auto alive = found->second.lock()) return alive;
    }
    if (!Resources::IsValidName(name)) {
        AssetLoaders::SetLastError("\"" + std::string(name) + "\" is not a valid resource name");
        return nullptr;
    }
    const std::string shown = std::string(name) + ".json";
    const std::optional<std::string> header = ReadWholeFile(Resources::Root() / shown);
    if (!header) {
        AssetLoaders::SetLastError(shown + ": cannot read the terrain file");
        return nullptr;
    }
    // The image name is resolved as a resource of its own, not relative to the header's folder. An
    // empty result stands for a name that does not resolve as well as for a file that cannot be
    // read.
    auto readImage = [](std::string_view image) -> std::optional<std::string> {
        const auto path = Resources::ResolvePath(image, {".png"});
        if (!path) return std::nullopt;
        return ReadWholeFile(*path);
    };
    std::string error;
    std::shared_ptr<TerrainData> data = Parse(*header, name, shown, readImage, error);
    if (data == nullptr) {
        // Failures are not cached, so the next Load of this name tries the files again.
        AssetLoaders::SetLastError(error);
        return nullptr;
    }
    // Replaces an expired entry if there is one. The cache holds no ownership, so the caller must
    // keep the returned pointer for the terrain to stay loaded.
    cache[std::string(name)] = data;
    return data;
}

}  // namespace vtr::TerrainLoader
