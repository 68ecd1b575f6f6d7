/*
 * Builds a complete PNG file as a string. EncodePng lays the samples out as rows of bytes, Zlib
 * wraps them in a stream that needs no compressor, and Chunk frames each part with its length and
 * checksum. Inputs are not checked: channels must be 1 to 4 and the samples must fill the image.
 */
#include "tests/platform/geometry/png_writer.h"

#include <algorithm>
#include <array>

namespace vtr::test {
namespace {

uint32_t Crc32(const std::string& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutU32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFFu));
}

void Chunk(std::string& png, const char* kind, const std::string& data) {
    PutU32(png, static_cast<uint32_t>(data.size()));
    // The checksum covers the kind and the data but not the length before them.
    const std::string body = std::string(kind, 4) + data;
    png += body;
    PutU32(png, Crc32(body));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string Zlib(const std::string& raw) {
    std::string out = {static_cast<char>(0x78), static_cast<char>(0x01)};
    size_t at = 0;
    // Runs at least once, so empty input still gets its final block.
    do {
        // A stored block's length has 16 bits: 70000 bytes become blocks of 65535 and 4465, and
        // only the second is marked last.
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        out.push_back(static_cast<char>(last ? 1 : 0));
        out.push_back(static_cast<char>(n & 0xFFu));
        out.push_back(static_cast<char>(n >> 8));
        // The length again with its bits inverted, which decoders compare.
        out.push_back(static_cast<char>(~n & 0xFFu));
        out.push_back(static_cast<char>((~n >> 8) & 0xFFu));
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 of the bytes before wrapping.
    uint32_t a = 1;
    uint32_t b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    PutU32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string EncodePng(int width, int height, int channels, int bits, const std::vector<uint16_t>& samples) {
    static const char kColorType[] = {0, 0, 4, 2, 6};  // by channel count
    std::string header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    header += {static_cast<char>(bits), kColorType[channels], 0, 0, 0};
    std::string raw;
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        raw.push_back(0);  // filter: none
        for (size_t i = 0; i < row; ++i) {
            const uint16_t v = samples[y * row + i];
            // PNG stores the high byte first.
            if (bits == 16) raw.push_back(static_cast<char>(v >> 8));
            raw.push_back(static_cast<char>(v & 0xFFu));
        }
    }
    // The hex escape ends at P, which is no hex digit.
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", Zlib(raw));
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace vtr::test
