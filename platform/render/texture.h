#pragma once
// A 2D RGBA8 texture: CPU pixels that are always kept (a headless run draws nothing but still reads
// sizes and pixels, and hit tests read alpha), plus a GPU copy made lazily the first time a draw
// needs it while a GL context exists.
//
// Pixels are stored top row first, as in the image file. The GPU copy keeps that order, so GL
// texture coordinate t = 0 is the TOP row: the GUI (origin top-left) samples it as is, and the 3D
// shaders flip v so that a mesh's uv (0, 0) is the image's bottom-left corner.
//
// Textures are compared by identity: loading the same resource name twice while the first is alive
// gives the same object.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/math/color.h"

namespace vtr {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear, Trilinear };  // trilinear builds mipmaps

class Texture {
public:
    // Use Create or Load; the constructor is public for std::make_shared only.
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A texture made in code. RGBA holds width × height × 4 bytes, top row first; a wrong size or a
    // non-positive dimension gives one warning and the magenta placeholder pixels.
    static std::shared_ptr<Texture> Create(std::string name, int width, int height,
                                           std::vector<uint8_t> rgba);
    // A PNG by resource name ("textures/wheel" finds resources/textures/wheel.png). A missing or
    // unreadable file gives one warning per name and a 2 × 2 magenta placeholder under that name,
    // never nullptr, so scenes keep loading and the fault is visible on screen.
    static std::shared_ptr<Texture> Load(std::string_view name);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Every texture of this engine is a plain 2D image (there are no cube maps or volumes).
    bool Is2D() const { return true; }
    // True for the magenta placeholder that stands in for a missing or broken image.
    bool IsPlaceholder() const { return placeholder_; }

    // RGBA8, top row first.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // The pixel at (x, y) counted from the top-left, clamped to the image.
    Color GetPixel(int x, int y) const;
    // Replaces every pixel (same size, width × height × 4 bytes); the GPU copy follows at the next draw.
    void SetPixels(const std::vector<uint8_t>& rgba);
    uint64_t Version() const { return version_; }

    TextureWrap Wrap() const { return wrap_; }
    void SetWrap(TextureWrap wrap);
    TextureFilter Filter() const { return filter_; }
    void SetFilter(TextureFilter filter);

    // The GL texture name, uploaded or refreshed now if needed; 0 when no GL context is open
    // (headless). Only the render thread calls it.
    unsigned GpuId() const;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    bool placeholder_ = false;
    TextureWrap wrap_ = TextureWrap::Repeat;
    TextureFilter filter_ = TextureFilter::Trilinear;
    uint64_t version_ = 1;

    // GPU state, valid for the context generation it was made in.
    mutable unsigned gpuId_ = 0;
    mutable uint64_t gpuVersion_ = 0;
    mutable uint64_t gpuContext_ = 0;
    mutable bool gpuSamplerDirty_ = true;
};

template <>
struct AssetTraits<Texture> {
    static constexpr std::string_view kind = "Texture";
};

}  // namespace vtr
