#pragma once
// Seedable random numbers with the same sequence on every platform and standard library: the
// generator (xoshiro128**, seeded through splitmix64) and every range mapping are our own, never
// std::uniform_*_distribution, whose output differs between standard libraries.

#include <cstdint>

#include "platform/math/vector3.h"

namespace vtr {

class Rng {
public:
    Rng();  // a fixed default seed
    explicit Rng(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // 32 uniformly random bits.
    std::uint32_t NextU32();

    // Uniform in lo..hi, both included; the bounds may come in either order. Exactly uniform
    // (rejection, no modulo bias) and safe for the whole int range.
    int RangeIntInclusive(int lo, int hi);
    // Uniform in lo..hi-1; returns lo when lo >= hi.
    int RangeIntExclusive(int lo, int hi);
    // Uniform in [0, 1], both ends included, in steps of 1 / (2^24 - 1).
    float Value01();
    // A value between lo and hi, both included, in either order (lo > hi gives a value in
    // [hi, lo]); never outside them, even for bounds of opposite sign near the float limits.
    float RangeFloatInclusive(float lo, float hi);
    // A uniformly distributed direction of length 1.
    Vector3 OnUnitSphere();
    // A uniformly distributed point inside the sphere of radius 1 (its surface included).
    Vector3 InsideUnitSphere();

private:
    std::uint32_t state_[4] = {};
};

// The engine-wide generator. It starts from a fixed seed so that runs are repeatable; the runtime
// reseeds it (from the clock, or from the seed given on the command line).
namespace Random {

Rng& Global();
void SetSeed(std::uint64_t seed);
// Reseeds the global generator from the system's entropy source and returns the seed used, so
// that it can be logged and the run repeated.
std::uint64_t SeedFromEntropy();

}  // namespace Random
}  // namespace vtr
