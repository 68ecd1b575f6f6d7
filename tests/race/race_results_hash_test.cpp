// The state hash: its byte sequence is fixed (a golden hash must mean the same on every machine),
// equal records give equal hashes, and a change of any one field of a record changes the hash.

#include "race/state_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "race/racer_detail.h"

namespace vtr {
namespace {

// FNV-1a 64 of BYTES, written out here as the reference for the digest's definition.
uint64_t Fnv1a(std::initializer_list<uint8_t> bytes) {
    // The FNV-1a starting value, which is also the hash of no bytes at all; the "nothing" case
    // below relies on that.
    uint64_t hash = 14695981039346656037ull;
    for (const uint8_t byte : bytes) {
        // The XOR has to come before the multiplication: the other order is plain FNV-1 and gives
        // different hashes. The product wraps modulo 2^64, which is well defined for unsigned
        // integers.
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

TEST(StateHash, ValuesGoInAsTheirBitsLeastSignificantByteFirst) {
    struct Case {
        const char* what;
        std::function<void(StateHash&)> add;
        std::initializer_list<uint8_t> bytes;
    };
    // The expected bytes are written out by hand, so a change of width or byte order shows up. For
    // example, -2 is 0xfffffffe and goes in as fe ff ff ff, and the text "ab" goes in as its
    // length 2 in eight bytes, then the two characters. Negative zero keeps its sign bit, so it
    // hashes differently from zero.
    const Case cases[] = {
        {"nothing", [](StateHash&) {}, {}},
        {"true", [](StateHash& h) { h.Bool(true); }, {0x01}},
        {"int32 -2", [](StateHash& h) { h.Int32(-2); }, {0xfe, 0xff, 0xff, 0xff}},
        {"uint64",
         [](StateHash& h) { h.UInt64(0x0102030405060708ull); },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {"float 1", [](StateHash& h) { h.Float(1.0f); }, {0x00, 0x00, 0x80, 0x3f}},
        {"float -0", [](StateHash& h) { h.Float(-0.0f); }, {0x00, 0x00, 0x00, 0x80}},
        {"double 1", [](StateHash& h) { h.Double(1.0); }, {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
        {"text", [](StateHash& h) { h.Text("ab"); }, {2, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}},
        {"vector",
         [](StateHash& h) {
             h.Vector({1.0f, 0.0f, -2.0f});
         },
         {0, 0, 0x80, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0xc0}},
    };
    for (const Case& c : cases) {
        StateHash hash;
        c.add(hash);
        EXPECT_EQ(hash.Value(), Fnv1a(c.bytes)) << c.what;
    }
}

// Both hashes take in the letters a, b, c in the same order. Only the length ahead of each text
// separates them: 2, "ab", 1, "c" against 1, "a", 2, "bc".
TEST(StateHash, TextsCannotTradeBytes) {
    StateHash ab_c;
    ab_c.Text("ab");
    ab_c.Text("c");
    StateHash a_bc;
    a_bc.Text("a");
    a_bc.Text("bc");
    EXPECT_NE(ab_c.Value(), a_bc.Value());
}

TEST(StateHash, HexTextHasSixteenDigits) {
    // Small values are padded with zeros on the left, so every hash text has the same width. The
    // second value uses all sixteen digits and has its top bit set.
    EXPECT_EQ(HashText(0x9f0cull), "0000000000009f0c");
    EXPECT_EQ(HashText(0xcbf29ce484222325ull), "cbf29ce484222325");
}

// The record that the tests below start from. Some of their changes edit entry 0 of the lap times
// and of the sector list, so both need at least one entry. The flags left unset here are the ones
// those changes turn on.
Racer_Detail Record() {
    Racer_Detail racer;
    racer.ID = "1234";
    racer.RacerName = "Rossa";
    racer.RacerLap = 2.0;
    racer.RacerStanding = 1.0f;
    racer.RacerDistance = 812.5f;
    racer.RacerLapTimes = {66.1f};
    racer.RacerBestTime = 66.1f;
    racer.RacerLastTime = 66.1f;
    racer.RacerPostionOnMap = {10.0f, 1.0f, -4.0f};
    racer.RacerSectorSpeedAndTime.emplace();
    racer.RacerSectorSpeedAndTime->push_back({1, 0.0f, 150.5f});
    return racer;
}

uint64_t HashOf(const Racer_Detail& racer) {
    StateHash hash;
    AddRacer(hash, racer);
    return hash.Value();
}

TEST(StateHash, EqualRecordsHashEqual) {
    EXPECT_EQ(HashOf(Record()), HashOf(Record()));
    const auto a = std::make_shared<Racer_Detail>(Record());
    const auto b = std::make_shared<Racer_Detail>(Record());
    // The two records are separate objects with equal fields, so swapping them may change the hash
    // only if it took in addresses instead of contents.
    EXPECT_EQ(RaceStateHash({a, b}, {}), RaceStateHash({b, a}, {})) << "records with the same fields";
}

TEST(StateHash, EveryFieldOfTheRecordCounts) {
    // One entry per field, kept by hand: a field added to the record goes untested until it gets
    // an entry here. The change of RacerDistance is the smallest possible, since floats near 812.5
    // lie about 0.00006 apart.
    const std::pair<const char*, std::function<void(Racer_Detail&)>> changes[] = {
        {"ID", [](Racer_Detail& r) { r.ID = "1235"; }},
        {"RacerLastTime", [](Racer_Detail& r) { r.RacerLastTime = 66.2f; }},
        {"RacerStanding", [](Racer_Detail& r) { r.RacerStanding = 2.0f; }},
        {"RacerName", [](Racer_Detail& r) { r.RacerName = "Rosso"; }},
        {"RacerDistance", [](Racer_Detail& r) { r.RacerDistance = 812.50006f; }},
        {"RacerBestTime", [](Racer_Detail& r) { r.RacerBestTime = 66.0f; }},
        {"RacerLap", [](Racer_Detail& r) { r.RacerLap = 3.0; }},
        {"RacerFinished", [](Racer_Detail& r) { r.RacerFinished = true; }},
        {"RacerTotalTime", [](Racer_Detail& r) { r.RacerTotalTime = 1.0f; }},
        {"IsPlayer", [](Racer_Detail& r) { r.IsPlayer = true; }},
        {"RacerPostionOnMap", [](Racer_Detail& r) { r.RacerPostionOnMap.y = 1.5f; }},
        {"RacerRotationOnMap", [](Racer_Detail& r) { r.RacerRotationOnMap = Quaternion::Euler(0, 90, 0); }},
        {"RacerDestroyed", [](Racer_Detail& r) { r.RacerDestroyed = true; }},
        {"RacerLapTimes entry", [](Racer_Detail& r) { r.RacerLapTimes[0] = 66.3f; }},
        {"RacerLapTimes length", [](Racer_Detail& r) { r.RacerLapTimes.push_back(0.0f); }},
        {"RacerWrongWay", [](Racer_Detail& r) { r.RacerWrongWay = true; }},
        {"sector Lap", [](Racer_Detail& r) { (*r.RacerSectorSpeedAndTime)[0].Lap = 2; }},
        {"sector SectorTime", [](Racer_Detail& r) { (*r.RacerSectorSpeedAndTime)[0].SectorTime = 1.0f; }},
        {"sector SectorSpeed", [](Racer_Detail& r) { (*r.RacerSectorSpeedAndTime)[0].SectorSpeed = 150.0f; }},
        // No list and an empty list are different records.
        {"sector list emptied", [](Racer_Detail& r) { r.RacerSectorSpeedAndTime->clear(); }},
    };
    const uint64_t original = HashOf(Record());
    Racer_Detail noList = Record();
    noList.RacerSectorSpeedAndTime.reset();
    Racer_Detail emptyList = Record();
    emptyList.RacerSectorSpeedAndTime->clear();
    // Compared with each other directly, because both could differ from the original and still
    // share one hash.
    EXPECT_NE(HashOf(noList), HashOf(emptyList));
    for (const auto& [field, change] : changes) {
        // A new copy on every turn, so exactly one change separates it from the original.
        Racer_Detail changed = Record();
        change(changed);
        EXPECT_NE(HashOf(changed), original) << field;
    }
}

TEST(StateHash, RaceOrderCounts) {
    const auto a = std::make_shared<Racer_Detail>(Record());
    auto b = std::make_shared<Racer_Detail>(Record());
    // The records must differ for their order to show; two equal ones hash the same either way
    // round.
    b->RacerName = "Kade";
    EXPECT_NE(RaceStateHash({a, b}, {}), RaceStateHash({b, a}, {}));
}

}  // namespace
}  // namespace vtr
