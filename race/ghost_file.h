#pragma once
// The ghost files: one per track and car, "<data>/ghosts/<track>__<car>.ghost", holding the best lap
// the player has driven there with that car (race/ghost_lap.h). A compact binary file, every number
// least significant byte first whatever the machine:
//
//   "VTRGHOST"                            8 bytes
//   format version                        u32 (kGhostFormatVersion)
//   build, track, car                     each a u32 length and that many bytes of UTF-8
//   lap                                   i32, 1-based
//   lap time, seconds between samples     f32, f32
//   parts, samples                        u32, u32
//   the samples' floats                   f32 × samples × (1 + parts) × 7
//   checksum                              u64: race/state_hash.h's digest of everything above, read back
//
// A file that is not a ghost, has another format version, is cut short, carries bytes past its end,
// values out of range or a checksum that does not match is refused with a reason; so is a ghost of
// another build, track or car (GhostMismatch).

#include <filesystem>
#include <string>
#include <string_view>

#include "race/ghost_lap.h"

namespace vtr {

inline constexpr uint32_t kGhostFormatVersion = 1;
// The longest name (build, track or car) a ghost file holds, bytes.
inline constexpr uint32_t kMostGhostNameBytes = 256;

std::string EncodeGhost(const GhostLap& lap);
// Reads BYTES into LAP; false, with WHY saying what is wrong ("is truncated", "has format version 2;
// this build reads version 1", ...), when they are not a sound ghost file.
bool DecodeGhost(std::string_view bytes, GhostLap& lap, std::string& why);
// Empty when STORED is the ghost WANTED asks for; otherwise why not ("was recorded by build 0.0.9,
// not 0.1.0", "is of the car \"car_hatch\", not \"car_sports\"").
std::string GhostMismatch(const GhostIdentity& stored, const GhostIdentity& wanted);

// The ghost file of a track and car below DATADIR. Each name keeps its letters, digits, '-' and '_'
// (others become '_', at most 64 of them), so a scene or template name never leaves the folder.
std::filesystem::path GhostPath(const std::filesystem::path& dataDir, const GhostIdentity& identity);

}  // namespace vtr
