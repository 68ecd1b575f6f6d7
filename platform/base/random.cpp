#include "platform/base/random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace vtr {
namespace {

constexpr std::uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull;

std::uint32_t RotateLeft(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

Rng::Rng() {
    Seed(kDefaultSeed);
}

void Rng::Seed(std::uint64_t seed) {
    std::uint64_t mix = seed;
    const std::uint64_t a = SplitMix64(mix);
    const std::uint64_t b = SplitMix64(mix);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
    // xoshiro must not start from all zeros (it would stay there).
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

std::uint32_t Rng::NextU32() {
    // xoshiro128** 1.1
    const std::uint32_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

int Rng::RangeIntInclusive(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Up to 2^32 values, so the count is 64-bit.
    const std::uint64_t count = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    if (count > UINT32_MAX) return static_cast<int>(NextU32());
    // Multiply-shift with rejection of the short first stripe (Lemire), exactly uniform.
    const auto bound = static_cast<std::uint32_t>(count);
    std::uint64_t product = static_cast<std::uint64_t>(NextU32()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextU32()) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(product >> 32));
}

int Rng::RangeIntExclusive(int lo, int hi) {
    return lo >= hi ? lo : RangeIntInclusive(lo, hi - 1);
}

float Rng::Value01() {
    // 24 bits fill a float's mantissa; both numbers are exact floats and the division is
    // correctly rounded, so the top value gives exactly 1.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Rng::RangeFloatInclusive(float lo, float hi) {
    const float t = Value01();
    // Weighted sum rather than lo + (hi - lo) * t: hi - lo overflows for bounds near the float
    // limits. Rounding can still step just past a bound, hence the clamp.
    const float value = lo * (1.0f - t) + hi * t;
    return std::clamp(value, std::min(lo, hi), std::max(lo, hi));
}

Vector3 Rng::InsideUnitSphere() {
    // Rejection from the enclosing cube keeps the distribution uniform (52% of draws accepted).
    while (true) {
        const float x = RangeFloatInclusive(-1.0f, 1.0f);
        const float y = RangeFloatInclusive(-1.0f, 1.0f);
        const float z = RangeFloatInclusive(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f) return Vector3(x, y, z);
    }
}

Vector3 Rng::OnUnitSphere() {
    while (true) {
        const float x = RangeFloatInclusive(-1.0f, 1.0f);
        const float y = RangeFloatInclusive(-1.0f, 1.0f);
        const float z = RangeFloatInclusive(-1.0f, 1.0f);
        const float lengthSquared = x * x + y * y + z * z;
        // Points very near the centre are dropped: their direction is too coarse to normalise.
        if (lengthSquared > 1.0f || lengthSquared < 1e-4f) continue;
        const float inverse = 1.0f / std::sqrt(lengthSquared);
        return Vector3(x * inverse, y * inverse, z * inverse);
    }
}

namespace Random {

Rng& Global() {
    static Rng global;
    return global;
}

void SetSeed(std::uint64_t seed) {
    Global().Seed(seed);
}

std::uint64_t SeedFromEntropy() {
    std::random_device device;
    const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) | device();
    SetSeed(seed);
    return seed;
}

}  // namespace Random
}  // namespace vtr
