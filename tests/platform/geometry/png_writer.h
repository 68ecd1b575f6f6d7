#pragma once
// A minimal PNG writer for tests: greyscale, grey-alpha, RGB or RGBA at 8 or 16 bits per channel,
// stored uncompressed, so a test can make exactly the image a loader must accept or refuse.

#include <cstdint>
#include <string>
#include <vector>

namespace vtr::test {

// SAMPLES holds WIDTH × HEIGHT × CHANNELS values, top row first, each below 2^BITS (8 or 16).
std::string EncodePng(int width, int height, int channels, int bits, const std::vector<uint16_t>& samples);

}  // namespace vtr::test
