/*
 * Turns resource names or raw RGBA bytes into shared textures and copies them to GL only when a
 * draw asks for them. Load tries a weak cache first, then reads the file through stb_image; a
 * missing or unreadable file still yields a checker object. SetPixels and SetFilter raise
 * version_, while SetWrap and SetFilter mark the sampler dirty; GpuId compares those marks with
 * what it last sent and does just the outstanding work. When the window's context has changed,
 * GpuId starts over from the CPU pixels.
 */
#include "platform/render/texture.h"

// clang-format off
#include <epoxy/gl.h>  // before any other GL header
// clang-format on
#include <stb_image.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/base/log.h"
#include "platform/io/resources.h"
#include "platform/render/window.h"

namespace vtr {
namespace {

// A 2 × 2 magenta and black checker: unmistakable on screen and in screenshots.
std::vector<uint8_t> PlaceholderPixels() {
    return {255, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255, 255};
}

// Textures alive by resource name, so that loading a name twice gives the same object. Weak, so a
// texture nobody uses any more is freed (and read again from disk when asked for later).
std::map<std::string, std::weak_ptr<Texture>, std::less<>>& Cache() {
    // Being local, the map is built on first use, so a call during static initialisation finds it
    // ready. std::less<> lets find take a string_view without building a string.
    static std::map<std::string, std::weak_ptr<Texture>, std::less<>> cache;
    return cache;
}

// Names already reported as missing or broken: one warning per name for the whole run.
bool FirstWarningFor(std::string_view name) {
    static std::set<std::string, std::less<>> warned;
    // emplace reports true only when the name was not in the set yet.
    return warned.emplace(name).second;
}

std::shared_ptr<Texture> MakePlaceholder(std::string name) {
    auto texture = std::make_shared<Texture>(std::move(name), 2, 2, PlaceholderPixels());
    // Point sampling keeps the four texels as hard squares; blending would smear them together.
    texture->SetFilter(TextureFilter::Point);
    return texture;
}

std::shared_ptr<Texture> LoadFromDisk(std::string_view name, bool& placeholder) {
    placeholder = false;
    const auto path = Resources::ResolvePath(name, {".png"});
    if (!path) {
        if (FirstWarningFor(name)) {
            Log::Warning("Texture \"" + std::string(name) +
                         "\" not found in the resources; showing a magenta placeholder");
        }
        placeholder = true;
        return MakePlaceholder(std::string(name));
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb return RGBA whatever the file holds, so channels (the file's own
    // count) is not needed afterwards.
    stbi_uc* data = stbi_load(path->string().c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        if (FirstWarningFor(name)) {
            Log::Warning("Texture \"" + std::string(name) + "\" cannot be read from \"" + path->string() +
                         "\": " + stbi_failure_reason() + "; showing a magenta placeholder");
        }
        placeholder = true;
        return MakePlaceholder(std::string(name));
    }
    // Widened before multiplying, so the product is not computed in int, where a large image could
    // overflow.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<uint8_t> pixels(data, data + bytes);
    stbi_image_free(data);
    return std::make_shared<Texture>(std::string(name), width, height, std::move(pixels));
}

struct LoaderRegistration {
    LoaderRegistration() {
        AssetLoaders::Register<Texture>([](std::string_view name) { return Texture::Load(name); });
    }
};
// Constructed during static initialisation, which registers the loader; assets fetched through it
// share the cache in Load.
const LoaderRegistration registration;

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {
    // The sign tests come first, so a negative size never reaches the cast to size_t. A 4 × 2
    // image must bring 4 * 2 * 4 = 32 bytes.
    const bool sizeOk = width > 0 && height > 0 &&
                        pixels_.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (!sizeOk) {
        Log::Warning("Texture \"" + name_ + "\": " + std::to_string(width) + " × " + std::to_string(height) +
                     " needs width × height × 4 bytes of RGBA, got " + std::to_string(pixels_.size()) +
                     "; showing a magenta placeholder");
        width_ = 2;
        height_ = 2;
        pixels_ = PlaceholderPixels();
        placeholder_ = true;
        filter_ = TextureFilter::Point;
    }
}

Texture::~Texture() {
    // A texture made in an older context died with it; only a live one is deleted.
    if (gpuId_ != 0 && Window::IsOpen() && gpuContext_ == Window::ContextGeneration()) {
        glDeleteTextures(1, &gpuId_);
    }
}

std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    return std::make_shared<Texture>(std::move(name), width, height, std::move(rgba));
}

std::shared_ptr<Texture> Texture::Load(std::string_view name) {
    auto& cache = Cache();
    if (auto found = cache.find(name); found != cache.end()) {
        // An expired entry falls through to a fresh load, which overwrites it below.
        if (auto alive = found->second.lock()) return alive;
    }
    bool placeholder = false;
    auto texture = LoadFromDisk(name, placeholder);
    // MakePlaceholder hands the constructor a valid 2 × 2 image, so the constructor leaves the
    // flag false and it has to be set here.
    texture->placeholder_ = placeholder;
    // Placeholders are cached too: while one is in use, further loads of that name do not search
    // the disk.
    cache[std::string(name)] = texture;
    return texture;
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Row-major offset, four bytes per pixel: with width 4, pixel (1, 2) starts at (2 * 4 + 1) * 4
    // = 36.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    constexpr float kScale = 1.0f / 255.0f;
    return {pixels_[at] * kScale, pixels_[at + 1] * kScale, pixels_[at + 2] * kScale,
            pixels_[at + 3] * kScale};
}

void Texture::SetPixels(const std::vector<uint8_t>& rgba) {
    if (rgba.size() != pixels_.size()) {
        Log::Warning("Texture \"" + name_ + "\": SetPixels needs " + std::to_string(pixels_.size()) +
                     " bytes, got " + std::to_string(rgba.size()) + "; the pixels were not changed");
        return;
    }
    std::copy(rgba.begin(), rgba.end(), pixels_.begin());
    // GpuId sees the new number and uploads again; without this the GPU would keep the old image.
    ++version_;
}

void Texture::SetWrap(TextureWrap wrap) {
    wrap_ = wrap;
    gpuSamplerDirty_ = true;
}

void Texture::SetFilter(TextureFilter filter) {
    // Compared before the assignment, while filter_ still holds the old value. Going from Bilinear
    // to Trilinear at version 1 gives version 2, so GpuId uploads again and builds the mipmaps
    // that the trilinear minifying filter samples.
    if (filter_ != filter) ++version_;  // mipmaps come and go with trilinear filtering
    filter_ = filter;
    gpuSamplerDirty_ = true;
}

unsigned Texture::GpuId() const {
    if (!Window::IsOpen()) return 0;
    const uint64_t context = Window::ContextGeneration();
    // A name from an earlier context is dropped without deleting it. Setting gpuVersion_ to 0
    // forces a full upload, since version_ starts at 1 and only grows.
    if (gpuId_ == 0 || gpuContext_ != context) {
        GLuint id = 0;
        glGenTextures(1, &id);
        gpuId_ = id;
        gpuContext_ = context;
        gpuVersion_ = 0;
        gpuSamplerDirty_ = true;
    }
    // This path binds nothing, while the one below leaves the texture bound, so callers must bind
    // the returned name themselves.
    if (gpuVersion_ == version_ && !gpuSamplerDirty_) return gpuId_;

    glBindTexture(GL_TEXTURE_2D, gpuId_);
    if (gpuVersion_ != version_) {
        // Rows are tightly packed, and the alignment is context-wide state, so it is set here
        // rather than assumed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.data());
        if (filter_ == TextureFilter::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
        gpuVersion_ = version_;
    }
    const GLint wrap = wrap_ == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint minFilter = GL_LINEAR;
    GLint magFilter = GL_LINEAR;
    if (filter_ == TextureFilter::Point) minFilter = magFilter = GL_NEAREST;
    // Only minifying uses mipmaps, so magFilter stays GL_LINEAR.
    if (filter_ == TextureFilter::Trilinear) minFilter = GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    gpuSamplerDirty_ = false;
    return gpuId_;
}

}  // namespace vtr
