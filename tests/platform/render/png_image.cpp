/*
 * Decodes an image file with stb_image, asking for three channels so that any alpha is dropped,
 * and copies the pixels before freeing the decoder's buffer.
 */
#include "tests/platform/render/png_image.h"

#include <stb_image.h>

namespace vtr::test {

Image ReadPng(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 3);
    if (data == nullptr) return {};
    image.rgb.assign(data, data + static_cast<size_t>(image.width) * image.height * 3);
    stbi_image_free(data);
    return image;
}

}  // namespace vtr::test
