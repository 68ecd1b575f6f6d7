#pragma once
// Screenshots read back for the window tests: a PNG file as 8-bit RGB pixels.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vtr::test {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    // (x, y) from the top-left, as the PNG stores it.
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// The picture in FILE; an empty image (0 × 0) when it is missing or not an image.
Image ReadPng(const std::filesystem::path& file);

}  // namespace vtr::test
