#pragma once
// Reading of RIFF WAVE files holding integer PCM: 8-bit (unsigned) or 16-bit (signed, little
// endian), mono or stereo, at any rate up to 384 kHz. Other formats are refused with a reason.
// Writing: 16-bit PCM only, the form every clip and recording of the game takes.

#include <cstdint>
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

// The sound in BYTES, or nothing with ERROR saying what is wrong ("the data chunk is cut short:
// 1000 of 4000 bytes present").
std::optional<WavData> ParseWav(std::span<const uint8_t> bytes, std::string& error);

// The 44-byte header of a 16-bit PCM file whose data chunk holds DATABYTES bytes.
std::vector<uint8_t> WavHeader(int channels, int frequency, uint32_t dataBytes);

// A whole 16-bit PCM file of SAMPLES (interleaved when CHANNELS is 2).
std::vector<uint8_t> EncodeWav(int channels, int frequency, std::span<const int16_t> samples);

}  // namespace vtr
