/*
 * Folds the state of a race, its records and its cars' motion, into one 64-bit number, so that two
 * states can be compared by a single value. RaceStateHash walks the records and then the cars;
 * AddRacer and AddCar pass their fields to one StateHash, whose typed methods all end in Bytes,
 * which mixes into hash_. The order and width of the calls are part of the result: moving, adding
 * or dropping a field gives the same state another hash.
 */
#include "race/state_hash.h"

#include <bit>
#include <cstdio>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "race/racer_detail.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"

namespace vtr {
namespace {

constexpr uint64_t kFnvPrime = 1099511628211ull;

}  // namespace

void StateHash::Bytes(uint64_t value, int count) {
    // Shifting takes the low byte first whatever the machine's byte order: 0x0102 with a count of
    // 2 feeds 0x02, then 0x01.
    for (int i = 0; i < count; ++i) {
        // FNV-1a order, XOR before multiply; the unsigned product wraps modulo 2^64 by definition.
        hash_ ^= (value >> (8 * i)) & 0xffu;
        hash_ *= kFnvPrime;
    }
}

void StateHash::Bool(bool value) {
    Bytes(value ? 1u : 0u, 1);
}
void StateHash::Int32(int32_t value) {
    Bytes(static_cast<uint32_t>(value), 4);
}
void StateHash::UInt64(uint64_t value) {
    Bytes(value, 8);
}
void StateHash::Float(float value) {
    // The bit pattern counts, not the numeric value: 0.0f and -0.0f compare equal but feed
    // different bytes, and a difference in the last bit shows.
    Bytes(std::bit_cast<uint32_t>(value), 4);
}
void StateHash::Double(double value) {
    Bytes(std::bit_cast<uint64_t>(value), 8);
}
void StateHash::Text(std::string_view value) {
    // The length goes first to keep neighbouring texts apart: "ab", "c" and "a", "bc" would
    // otherwise feed the same bytes.
    UInt64(value.size());
    for (const char c : value) Bytes(static_cast<unsigned char>(c), 1);
}
void StateHash::Vector(const Vector3& value) {
    Float(value.x);
    Float(value.y);
    Float(value.z);
}
void StateHash::Rotation(const Quaternion& value) {
    Float(value.x);
    Float(value.y);
    Float(value.z);
    Float(value.w);
}

std::string HashText(uint64_t hash) {
    // Sixteen digits and the terminating zero; 255 gives "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void AddRacer(StateHash& hash, const Racer_Detail& racer) {
    hash.Text(racer.ID);
    hash.Float(racer.RacerLastTime);
    hash.Float(racer.RacerStanding);
    hash.Text(racer.RacerName);
    hash.Float(racer.RacerDistance);
    hash.Float(racer.RacerBestTime);
    hash.Double(racer.RacerLap);
    hash.Bool(racer.RacerFinished);
    hash.Float(racer.RacerTotalTime);
    hash.Bool(racer.IsPlayer);
    hash.Vector(racer.RacerPostionOnMap);
    hash.Rotation(racer.RacerRotationOnMap);
    hash.Bool(racer.RacerDestroyed);
    hash.UInt64(racer.RacerLapTimes.size());
    for (const float lap : racer.RacerLapTimes) hash.Float(lap);
    hash.Bool(racer.RacerWrongWay);
    // The flag tells no list (0) from an empty one (1, then a count of 0).
    hash.Bool(racer.RacerSectorSpeedAndTime.has_value());
    if (racer.RacerSectorSpeedAndTime) {
        hash.UInt64(racer.RacerSectorSpeedAndTime->size());
        for (const Racer_Detail::SectorSpeedAndTime& sector : *racer.RacerSectorSpeedAndTime) {
            hash.Int32(sector.Lap);
            hash.Float(sector.SectorTime);
            hash.Float(sector.SectorSpeed);
        }
    }
}

void AddCar(StateHash& hash, const Object& car) {
    const Node& node = car.GetNode();
    hash.Vector(node.Position());
    hash.Rotation(node.Rotation());

    const Rigidbody* body = car.GetComponent<Rigidbody>();
    hash.Bool(body != nullptr);
    if (body != nullptr) {
        hash.Vector(body->Velocity());
        hash.Vector(body->AngularVelocity());
    }

    const VtrCar_Setup* setup = car.GetComponent<VtrCar_Setup>();
    hash.Bool(setup != nullptr);
    if (setup != nullptr) {
        hash.UInt64(setup->Wheels.size());
        for (const Ref<VtrCar_Wheel>& ref : setup->Wheels) {
            const VtrCar_Wheel* wheel = ref.Get();
            hash.Bool(wheel != nullptr);
            // A missing wheel still leaves its 0 flag, so the slot of each remaining wheel counts.
            if (wheel == nullptr) continue;
            hash.Float(wheel->angularVelocity);
            hash.Float(wheel->rotation);
            hash.Float(wheel->compression);
            hash.Float(wheel->oldAngle);
        }
    }

    const VtrCar_Engine* engine = car.GetComponent<VtrCar_Engine>();
    hash.Bool(engine != nullptr);
    if (engine != nullptr) {
        hash.Float(engine->RPM);
        hash.Float(engine->engineAngularVelo);
        hash.Int32(engine->CurrentGear);
        hash.Bool(engine->isClutch);
        hash.Float(engine->clutchInteral);
    }
}

uint64_t RaceStateHash(const std::vector<std::shared_ptr<Racer_Detail>>& racers,
                       const std::vector<Ref<Object>>& cars) {
    StateHash hash;
    hash.UInt64(racers.size());
    for (const auto& racer : racers) {
        // Null entries are marked rather than skipped, and list order matters: the same records in
        // another order hash differently.
        hash.Bool(racer != nullptr);
        if (racer) AddRacer(hash, *racer);
    }
    hash.UInt64(cars.size());
    for (const Ref<Object>& ref : cars) {
        const Object* car = ref.Get();
        hash.Bool(car != nullptr);
        if (car != nullptr) AddCar(hash, *car);
    }
    return hash.Value();
}

}  // namespace vtr
