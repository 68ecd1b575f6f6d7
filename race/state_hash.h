#pragma once
// The race's state hash: one 64-bit digest of the racer records and the cars, the same for the same
// build, scene, seed and settings on every machine. The headless results carry it, and
// --hash-every-step writes it after every physics step, so that two runs that part ways can be
// compared step by step to the first step where they differ.
//
// The digest is FNV-1a 64 over a defined byte sequence: every value goes in as its exact bits
// (floats and doubles as their IEEE-754 patterns, integers two's complement), least significant
// byte first whatever the host's byte order; texts and lists go in with their length first, so
// that neighbouring values cannot trade bytes; an optional or missing part adds a presence flag.
// Nothing depends on pointers, hash-map order or the wall clock.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace vtr {

class Object;
class Racer_Detail;

class StateHash {
public:
    void Bool(bool value);
    void Int32(int32_t value);
    void UInt64(uint64_t value);
    void Float(float value);
    void Double(double value);
    void Text(std::string_view value);
    void Vector(const Vector3& value);
    void Rotation(const Quaternion& value);

    uint64_t Value() const { return hash_; }

private:
    void Bytes(uint64_t value, int count);

    static constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
    uint64_t hash_ = kOffsetBasis;
};

// Sixteen lowercase hex digits.
std::string HashText(uint64_t hash);

// Every field of the record, in its declared order.
void AddRacer(StateHash& hash, const Racer_Detail& racer);
// The car's simulated state: its rigid body (node position and rotation, velocity, angular
// velocity), each wheel of its set-up in the set-up's order (spin, spin angle, compression,
// steering reached) and its engine (rpm, engine spin, gear, clutch). A part the car lacks adds a
// flag, so a missing part never reads like one at rest.
void AddCar(StateHash& hash, const Object& car);

// The race: the records in list order (the race order after a ranking pass), then the cars in
// the order given (the scene order of their spawning). Cars destroyed since count as missing.
uint64_t RaceStateHash(const std::vector<std::shared_ptr<Racer_Detail>>& racers,
                       const std::vector<Ref<Object>>& cars);

}  // namespace vtr
