/*
 * Checks and decodes RIFF WAVE bytes into interleaved 16-bit samples, and builds such files from
 * samples. The memory and disk routes share WalkChunks, which is handed a small read function and
 * returns a layout: the format plus the place of the data chunk. Sample storage is allocated only
 * after that layout has passed its checks, so DecodeInPlace can count on 8 or 16 bits and whole
 * frames. From disk, ReadWavSamples walks the file again and compares layouts before it loads
 * anything. Failures give an empty optional and a reason in the caller's error string, which
 * success leaves untouched.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace vtr {
namespace {

// Assembled byte by byte, so neither the host's byte order nor the pointer's alignment matters: 44
// AC reads as 0xAC44, which is 44100.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Small enough that the rate fits an int after the check. The refusal text in ReadFormat spells
// the number out, so the two must change together.
constexpr uint32_t kMaxFrequency = 384000;

struct Format {
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    int blockAlign = 0;
};

// SIZE is the length the chunk declares, while BODY need hold only its first 40 bytes. On false,
// FORMAT may be partly filled and must not be used.
bool ReadFormat(const uint8_t* body, uint32_t size, Format& format, std::string& error) {
    if (size < 16) {
        error = "the fmt chunk is " + std::to_string(size) + " bytes long; at least 16 are needed";
        return false;
    }
    uint16_t tag = ReadU16(body);
    if (tag == kFormatExtensible) {
        // The sub-format GUID starts with the plain format tag: 8 bytes of extension header first.
        if (size < 40) {
            error = "the extensible fmt chunk is " + std::to_string(size) + " bytes long; 40 are needed";
            return false;
        }
        tag = ReadU16(body + 24);
    }
    if (tag != kFormatPcm) {
        error = "format " + std::to_string(tag) + " is not integer PCM (1)";
        return false;
    }
    format.channels = ReadU16(body + 2);
    const uint32_t frequency = ReadU32(body + 4);
    format.blockAlign = ReadU16(body + 12);
    format.bits = ReadU16(body + 14);
    if (format.channels != 1 && format.channels != 2) {
        error = std::to_string(format.channels) + " channels; only mono and stereo are played";
        return false;
    }
    if (format.bits != 8 && format.bits != 16) {
        error = std::to_string(format.bits) + " bits per sample; only 8 and 16 are read";
        return false;
    }
    // Tested while still unsigned: a rate above the int range would turn negative if it were
    // converted first.
    if (frequency == 0 || frequency > kMaxFrequency) {
        error = "a sample rate of " + std::to_string(frequency) + " Hz is outside 1..384000";
        return false;
    }
    format.frequency = static_cast<int>(frequency);
    // Channels and bits are already limited here, so a block that passes is 1, 2 or 4 bytes
    // (stereo 16-bit: 2 * 16 / 8 = 4). WalkChunks divides by it and relies on it not being zero.
    if (format.blockAlign != format.channels * format.bits / 8) {
        error = "a block size of " + std::to_string(format.blockAlign) + " bytes does not match " +
                std::to_string(format.channels) + " channels of " + std::to_string(format.bits) + " bits";
        return false;
    }
    return true;
}

// Walks the chunks of a file LENGTH bytes long, read through READ(offset, count, out), up to its
// data chunk. The RIFF size field is often wrong in files written by streaming tools: the chunks
// are walked up to the real end of the file instead.
template <class Read>
std::optional<WavLayout> WalkChunks(uint64_t length, Read&& read, std::string& error) {
    uint8_t riff[12];
    // The length test must come first: ParseWav's reader does no bounds check of its own.
    if (length < 12 || !read(0, 12, riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    Format format;
    bool haveFormat = false;
    uint64_t offset = 12;
    // Fewer than 8 bytes left over at the end are ignored. OFFSET can also stand one past LENGTH,
    // when an odd-sized last chunk has no padding byte.
    while (offset + 8 <= length) {
        uint8_t header[8];
        if (!read(offset, 8, header)) {
            error = "cannot read the file";
            return std::nullopt;
        }
        const uint32_t size = ReadU32(header + 4);
        const uint64_t bodyStart = offset + 8;
        const uint64_t available = length - bodyStart;
        const bool isData = std::memcmp(header, "data", 4) == 0;
        // Applies to chunks of unknown kinds too, and keeps the later reads of this chunk inside
        // the file.
        if (size > available) {
            error = std::string("the ") +
                    (isData ? "data" : "'" + std::string(reinterpret_cast<const char*>(header), 4) + "'") +
                    " chunk is cut short: " + std::to_string(available) + " of " + std::to_string(size) +
                    " bytes present";
            return std::nullopt;
        }
        if (std::memcmp(header, "fmt ", 4) == 0) {
            // Only the first 40 bytes of a format chunk are ever looked at.
            uint8_t body[40] = {};
            // A shorter chunk leaves the rest of the buffer zero; ReadFormat still gets the
            // declared size, so it can refuse one that is too short.
            if (!read(bodyStart, std::min<size_t>(size, sizeof body), body)) {
                error = "cannot read the file";
                return std::nullopt;
            }
            if (!ReadFormat(body, size, format, error)) return std::nullopt;
            // With several fmt chunks before the data, the last one counts.
            haveFormat = true;
        } else if (isData) {
            if (!haveFormat) {
                error = "the data chunk comes before the fmt chunk";
                return std::nullopt;
            }
            if (size % static_cast<uint32_t>(format.blockAlign) != 0) {
                error = "the data chunk holds " + std::to_string(size) +
                        " bytes, not whole sample frames of " + std::to_string(format.blockAlign);
                return std::nullopt;
            }
            // The first data chunk ends the walk, so whatever follows it is not examined. A size
            // of 0 is accepted and gives a clip without samples.
            return WavLayout{format.channels, format.frequency, format.bits, bodyStart, size};
        }
        // Chunks are padded to an even length.
        offset = bodyStart + size + (size & 1u);
    }
    error = haveFormat ? "there is no data chunk" : "there is no fmt chunk";
    return std::nullopt;
}

// Turns the data chunk's bytes, read into the storage of SAMPLES, into samples in place: 16-bit
// data from little endian, 8-bit data (the first half of the storage) widened from the back.
void DecodeInPlace(int bits, std::vector<int16_t>& samples) {
    auto* bytes = reinterpret_cast<uint8_t*>(samples.data());
    if (bits == 16) {
        // Sample i is written over the same two bytes it was read from, so no unread input is
        // lost.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(ReadU16(bytes + 2 * i));
        return;
    }
    // Sample i covers bytes 2i and 2i + 1, never below byte i, so going backwards leaves the
    // unread bytes intact; going forwards would destroy them. Values are centred on 128: 0 becomes
    // -32768, 128 becomes 0 and 255 becomes 32512.
    for (size_t i = samples.size(); i-- > 0;) samples[i] = static_cast<int16_t>((bytes[i] - 128) * 256);
}

// Counts single samples, not frames: 1000 bytes are 1000 samples at 8 bits and 500 at 16.
size_t SampleCount(const WavLayout& layout) {
    return static_cast<size_t>(layout.dataBytes) * 8 / static_cast<size_t>(layout.bits);
}

}  // namespace

// Needs a filled-in layout, as the divisor of a default one is zero. 4000 bytes of stereo 16-bit
// sound give 4000 / 4 = 1000 frames.
int64_t WavLayout::FrameCount() const {
    return static_cast<int64_t>(dataBytes) / (channels * bits / 8);
}

std::optional<WavData> ParseWav(std::span<const uint8_t> bytes, std::string& error) {
    const auto read = [&](uint64_t offset, size_t count, uint8_t* out) {
        std::memcpy(out, bytes.data() + offset, count);  // the walk reads only within LENGTH
        return true;
    };
    const auto layout = WalkChunks(bytes.size(), read, error);
    if (!layout) return std::nullopt;
    // Sized in samples, so 8-bit data gets twice the room its bytes need, which is what widening
    // in place requires.
    WavData wav{layout->channels, layout->frequency, std::vector<int16_t>(SampleCount(*layout))};
    // An empty data chunk leaves no storage to copy into.
    if (layout->dataBytes > 0)
        std::memcpy(wav.samples.data(), bytes.data() + layout->dataOffset, layout->dataBytes);
    DecodeInPlace(layout->bits, wav.samples);
    return wav;
}

std::optional<WavLayout> ReadWavLayout(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::error_code sizeError;
    const std::uintmax_t length = std::filesystem::file_size(path, sizeError);
    if (!in || sizeError) {
        error = sizeError ? sizeError.message() : "cannot open the file";
        return std::nullopt;
    }
    const auto read = [&](uint64_t offset, size_t count, uint8_t* out) {
        // Seeking to an absolute offset lets the walk hop over chunk bodies without loading them.
        in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count)));
    };
    return WalkChunks(length, read, error);
}

std::optional<std::vector<int16_t>> ReadWavSamples(const std::filesystem::path& path, const WavLayout& layout,
                                                   std::string& error) {
    const auto now = ReadWavLayout(path, error);
    if (!now) return std::nullopt;
    // Compares form, offset and size, not content: a file rewritten with the same layout passes
    // and yields its new samples.
    if (!(*now == layout)) {
        error = "the file has changed";
        return std::nullopt;
    }
    // The samples are read straight into their own storage: no second copy of the file.
    std::vector<int16_t> samples(SampleCount(layout));
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(layout.dataOffset));
    // Also catches a failed open or seek, since the stream is then already in a failed state.
    if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(layout.dataBytes))) {
        error = "cannot read the file";
        return std::nullopt;
    }
    DecodeInPlace(layout.bits, samples);
    return samples;
}

namespace {

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}
// Low half first: 44100 is written as 44 AC 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> WavHeader(int channels, int frequency, uint32_t dataBytes) {
    const auto blockAlign = static_cast<uint32_t>(channels) * 2;
    std::vector<uint8_t> out;
    out.reserve(44);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes, so 4000 data
    // bytes give 4036.
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, static_cast<uint32_t>(channels));
    PutU32(out, static_cast<uint32_t>(frequency));
    // Bytes per second: 48000 Hz in stereo gives 48000 * 4 = 192000.
    PutU32(out, static_cast<uint32_t>(frequency) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    return out;
}

std::vector<uint8_t> EncodeWav(int channels, int frequency, std::span<const int16_t> samples) {
    std::vector<uint8_t> out = WavHeader(channels, frequency, static_cast<uint32_t>(samples.size() * 2));
    out.reserve(out.size() + samples.size() * 2);
    // The cast keeps the bit pattern of negative samples: -2 goes out as FE FF. Two bytes per
    // sample keep the data chunk even, so no padding byte is needed.
    for (const int16_t sample : samples) PutU16(out, static_cast<uint16_t>(sample));
    return out;
}

}  // namespace vtr
