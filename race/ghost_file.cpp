/*
 * Turns a ghost lap into bytes and back, names the file it belongs in and tells whether it fits
 * the race. EncodeGhost appends the fields through PutUInt and PutText; DecodeGhost takes them out
 * through Reader in the same order, checks them and fills the caller's lap only after the checksum
 * agrees. Both functions and Checksum list the same fields, so a change to one needs the others
 * changed with it. No file is opened here: callers pass bytes and get back bytes, laps or paths.
 */
#include "race/ghost_file.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "race/state_hash.h"

namespace vtr {

namespace {

constexpr std::string_view kMagic = "VTRGHOST";
constexpr size_t kMostNameChars = 64;

// The digest the file ends with: every field and value, as the file holds them.
uint64_t Checksum(const GhostLap& lap) {
    // Both sides hash the lap's values and not the encoded bytes, so DecodeGhost must have filled
    // its lap completely before it calls this.
    StateHash hash;
    hash.Int32(static_cast<int32_t>(kGhostFormatVersion));
    hash.Text(lap.identity.build);
    hash.Text(lap.identity.track);
    hash.Text(lap.identity.car);
    hash.Int32(lap.lap);
    hash.Float(lap.lapTime);
    hash.Float(lap.sampleSeconds);
    hash.Int32(lap.Parts());
    hash.Int32(lap.Samples());
    for (const float value : lap.Values()) hash.Float(value);
    return hash.Value();
}

// Shifting instead of copying memory gives the same bytes on any machine: 258 in 4 bytes is 2, 1,
// 0, 0.
void PutUInt(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

void PutText(std::string& out, const std::string& text) {
    PutUInt(out, text.size(), 4);
    out += text;
}

// Walks the bytes with a cursor that never passes their end, which keeps size() - at_ from
// wrapping below zero. A read that lacks bytes returns false and leaves its value as it was.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool UInt(uint64_t& value, int bytes) {
        if (bytes_.size() - at_ < static_cast<size_t>(bytes)) return false;
        value = 0;
        // Each byte goes through unsigned char first: a signed char of 0xff would widen to all
        // ones and spoil the higher bytes.
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[at_ + static_cast<size_t>(i)]))
                     << (8 * i);
        at_ += static_cast<size_t>(bytes);
        return true;
    }
    bool U32(uint32_t& value) {
        uint64_t wide = 0;
        if (!UInt(wide, 4)) return false;
        value = static_cast<uint32_t>(wide);
        return true;
    }
    bool F32(float& value) {
        uint32_t bits = 0;
        if (!U32(bits)) return false;
        value = std::bit_cast<float>(bits);
        return true;
    }
    // A name; TOOLONG is set for one above kMostGhostNameBytes.
    bool Text(std::string& text, bool& tooLong) {
        uint32_t size = 0;
        if (!U32(size)) return false;
        // Checked before the bytes left, so a damaged length is reported as too long and not as a
        // short file.
        tooLong = size > kMostGhostNameBytes;
        if (tooLong || bytes_.size() - at_ < size) return false;
        text.assign(bytes_.substr(at_, size));
        at_ += size;
        return true;
    }
    size_t Left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// Works on bytes, so a two-byte UTF-8 letter becomes two underscores: "Süd 1" gives "S__d_1".
// Different names can end up alike; the identity stored in the file still tells them apart.
std::string SafeName(std::string_view name) {
    std::string safe;
    for (const char c : name.substr(0, kMostNameChars)) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_';
        safe.push_back(kept ? c : '_');
    }
    return safe.empty() ? "_" : safe;
}

}  // namespace

std::string EncodeGhost(const GhostLap& lap) {
    std::string out;
    // The fixed fields take 52 bytes (8 magic, 4 version, 12 name lengths, 20 numbers, 8
    // checksum), so 64 covers them and the text grows without a reallocation.
    out.reserve(64 + lap.identity.build.size() + lap.identity.track.size() + lap.identity.car.size() +
                4 * lap.Values().size());
    out += kMagic;
    PutUInt(out, kGhostFormatVersion, 4);
    PutText(out, lap.identity.build);
    PutText(out, lap.identity.track);
    PutText(out, lap.identity.car);
    PutUInt(out, static_cast<uint32_t>(lap.lap), 4);
    PutUInt(out, std::bit_cast<uint32_t>(lap.lapTime), 4);
    PutUInt(out, std::bit_cast<uint32_t>(lap.sampleSeconds), 4);
    PutUInt(out, static_cast<uint32_t>(lap.Parts()), 4);
    PutUInt(out, static_cast<uint32_t>(lap.Samples()), 4);
    for (const float value : lap.Values()) PutUInt(out, std::bit_cast<uint32_t>(value), 4);
    PutUInt(out, Checksum(lap), 8);
    return out;
}

bool DecodeGhost(std::string_view bytes, GhostLap& lap, std::string& why) {
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        why = "is not a ghost file";
        return false;
    }
    Reader in(bytes.substr(kMagic.size()));
    const auto truncated = [&why] {
        why = "is truncated";
        return false;
    };
    const auto damaged = [&why](const char* what) {
        why = std::string("is damaged (") + what + ")";
        return false;
    };
    uint32_t version = 0;
    if (!in.U32(version)) return truncated();
    if (version != kGhostFormatVersion) {
        why = "has format version " + std::to_string(version) + "; this build reads version " +
              std::to_string(kGhostFormatVersion);
        return false;
    }
    // Filled in place of LAP, so a refused file leaves the caller's lap untouched.
    GhostLap read;
    bool tooLong = false;
    for (std::string* name : {&read.identity.build, &read.identity.track, &read.identity.car}) {
        if (!in.Text(*name, tooLong)) return tooLong ? damaged("a name is too long") : truncated();
    }
    uint32_t lapNumber = 0;
    uint32_t parts = 0;
    uint32_t samples = 0;
    if (!in.U32(lapNumber) || !in.F32(read.lapTime) || !in.F32(read.sampleSeconds) || !in.U32(parts) ||
        !in.U32(samples)) {
        return truncated();
    }
    read.lap = static_cast<int32_t>(lapNumber);
    if (read.lap < 1) return damaged("its lap number is not a lap");
    if (!(std::isfinite(read.lapTime) && read.lapTime > 0.0f)) return damaged("its lap time is not a time");
    if (!(std::isfinite(read.sampleSeconds) && read.sampleSeconds > 0.0f && read.sampleSeconds <= 1.0f))
        return damaged("its sample spacing is out of range");
    if (parts > static_cast<uint32_t>(GhostLap::kMostParts)) return damaged("it has too many parts");
    if (samples < 1 || samples > static_cast<uint32_t>(GhostLap::kMostSamples))
        return damaged("its sample count is out of range");
    // The limits above come first, so a damaged count cannot ask for a huge buffer. Ten samples of
    // a car with 4 parts make 10 × 5 × 7 = 350 floats, so 1400 bytes and 8 of checksum must
    // remain.
    const size_t floats = static_cast<size_t>(samples) * (1 + parts) * GhostLap::kFloatsPerPose;
    if (in.Left() < floats * 4 + 8) return truncated();
    if (in.Left() > floats * 4 + 8) return damaged("it has bytes past its end");
    std::vector<float> values(floats);
    for (float& value : values) {
        // The exact length was checked above, so neither this read nor the checksum's can run
        // short.
        in.F32(value);
        if (!std::isfinite(value)) return damaged("a pose is not a finite number");
    }
    read.Assign(static_cast<int>(parts), values);
    uint64_t checksum = 0;
    in.UInt(checksum, 8);
    if (checksum != Checksum(read)) return damaged("its checksum does not match");
    // Into LAP's own room, which a racing ghost keeps for the laps it records next.
    lap.identity = std::move(read.identity);
    lap.lap = read.lap;
    lap.lapTime = read.lapTime;
    lap.sampleSeconds = read.sampleSeconds;
    lap.Assign(read.Parts(), values);
    return true;
}

// Compares build, then track, then car, and names only the first difference.
std::string GhostMismatch(const GhostIdentity& stored, const GhostIdentity& wanted) {
    if (stored.build != wanted.build)
        return "was recorded by build " + stored.build + ", not " + wanted.build;
    if (stored.track != wanted.track)
        return "is of the track \"" + stored.track + "\", not \"" + wanted.track + "\"";
    if (stored.car != wanted.car) return "is of the car \"" + stored.car + "\", not \"" + wanted.car + "\"";
    return {};
}

std::filesystem::path GhostPath(const std::filesystem::path& dataDir, const GhostIdentity& identity) {
    return dataDir / "ghosts" / (SafeName(identity.track) + "__" + SafeName(identity.car) + ".ghost");
}

}  // namespace vtr
