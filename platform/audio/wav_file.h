#pragma once
// Reading of RIFF WAVE files holding integer PCM: 8-bit (unsigned) or 16-bit (signed, little
// endian), mono or stereo, at any rate up to 384 kHz. Other formats are refused with a reason.
// A file is read whole from memory, or in two steps from disk: its layout first (the chunk
// headers and format only), its samples when they are needed.
// Writing: 16-bit PCM only, the form every clip and recording of the game takes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vtr {

struct WavData {
    int channels = 0;
    int frequency = 0;             // sample frames per second
    std::vector<int16_t> samples;  // interleaved, 8-bit data widened to 16 bits
};

// Where the sound of a WAV file lies and what form it has.
struct WavLayout {
    int channels = 0;
    int frequency = 0;
    int bits = 0;             // per sample: 8 or 16
    uint64_t dataOffset = 0;  // bytes from the start of the file to the first sample
    uint32_t dataBytes = 0;
    int64_t FrameCount() const;
    bool operator==(const WavLayout&) const = default;
};

// The sound in BYTES, or nothing with ERROR saying what is wrong ("the data chunk is cut short:
// 1000 of 4000 bytes present").
std::optional<WavData> ParseWav(std::span<const uint8_t> bytes, std::string& error);

// The layout of the file at PATH, refused for the same reasons as ParseWav, or for a file that
// cannot be read.
std::optional<WavLayout> ReadWavLayout(const std::filesystem::path& path, std::string& error);
// The samples (interleaved, 8-bit data widened to 16 bits) of the file at PATH, which must still
// have LAYOUT; nothing, with ERROR, when it cannot be read or has changed.
std::optional<std::vector<int16_t>> ReadWavSamples(const std::filesystem::path& path, const WavLayout& layout,
                                                   std::string& error);

// The 44-byte header of a 16-bit PCM file whose data chunk holds DATABYTES bytes.
std::vector<uint8_t> WavHeader(int channels, int frequency, uint32_t dataBytes);

// A whole 16-bit PCM file of SAMPLES (interleaved when CHANNELS is 2).
std::vector<uint8_t> EncodeWav(int channels, int frequency, std::span<const int16_t> samples);

}  // namespace vtr
