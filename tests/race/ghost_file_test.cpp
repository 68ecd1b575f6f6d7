// The ghost file and its lap: a recorded lap reads back field for field; a ghost of another build,
// track or car is told apart; a file cut short, grown, of another format version or with a changed
// byte is refused with its reason; names are made safe for the ghosts' folder; the lap's poses
// between two samples.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "race/ghost_file.h"
#include "race/ghost_lap.h"

namespace vtr {
namespace {

// Builds a lap filled to the last sample it has room for. The poses change with the sample and the
// positions with the part, so values stored in the wrong place do not compare equal.
GhostLap RecordedLap(int samples, int parts = 2) {
    GhostLap lap;
    lap.Prepare(parts, samples);
    lap.identity = {"0.1.0", "Demo-Circuit", "car_sports"};
    lap.lap = 2;
    lap.lapTime = 71.37f;
    lap.sampleSeconds = 0.1f;
    // One buffer serves all the samples. It must hold as many poses as Prepare was given parts,
    // because Add gets only a pointer and no count.
    std::vector<GhostPose> partPoses(static_cast<size_t>(parts));
    for (int i = 0; i < samples; ++i) {
        const float f = static_cast<float>(i);
        for (int p = 0; p < parts; ++p) {
            partPoses[static_cast<size_t>(p)] = {{0.8f * static_cast<float>(p), 0.3f - 0.001f * f, 1.3f},
                                                 Quaternion::Euler(37.0f * f, 5.0f, 0.0f)};
        }
        // EXPECT and not ASSERT: GoogleTest's fatal checks need a function returning void, and
        // this one returns the lap.
        EXPECT_TRUE(lap.Add({{1.5f * f, 0.25f, -3.0f + 0.1f * f}, Quaternion::Euler(0.5f, 2.0f * f, 0.0f)},
                            partPoses.data()));
    }
    return lap;
}

TEST(GhostFile, ARecordedLapReadsBackFieldForField) {
    const GhostLap lap = RecordedLap(40);
    ASSERT_EQ(lap.Samples(), 40);
    ASSERT_TRUE(lap.Full());
    // A copy is used so that the lap compared below stays untouched. The null parts pointer means
    // that a full lap has to refuse before it reads any part.
    EXPECT_FALSE(GhostLap(lap).Add({}, nullptr)) << "the room is used up";

    const std::string bytes = EncodeGhost(lap);
    // In order: 8 bytes of file mark, 4 of version, three names each with a 4-byte length, five
    // 4-byte numbers, the samples and an 8-byte checksum. A sample is the body and two parts, 3
    // poses of 7 floats, so 40 samples take 3360 bytes and the file 3439.
    EXPECT_EQ(bytes.size(), 8 + 4 + (4 + 5) + (4 + 12) + (4 + 10) + 4 * 5 + 40 * 3 * 7 * 4 + 8);
    GhostLap read;
    std::string why;
    ASSERT_TRUE(DecodeGhost(bytes, read, why)) << why;
    EXPECT_EQ(read, lap);
    EXPECT_EQ(read.identity.car, "car_sports");
    EXPECT_EQ(read.Parts(), 2);
    // The last part of the last sample sits at the very end of the pose data, where a wrong stride
    // would show.
    EXPECT_EQ(read.PoseOf(39, 1).rotation, lap.PoseOf(39, 1).rotation);
    // Encoding the decoded lap again gives the same bytes, so neither direction loses or adds
    // anything.
    EXPECT_EQ(EncodeGhost(read), bytes);
}

TEST(GhostFile, AGhostOfAnotherBuildTrackOrCarIsToldApart) {
    const GhostIdentity wanted{"0.1.0", "Demo-Circuit", "car_sports"};
    struct Case {
        GhostIdentity stored;
        std::string why;
    };
    // An empty reason means that the ghost fits. The other rows differ from the wanted identity in
    // one field, so they do not fix which reason wins when several fields differ.
    const Case cases[] = {
        {wanted, ""},
        {{"0.1.0", "Demo-Circuit", "car_hatch"}, "is of the car \"car_hatch\", not \"car_sports\""},
        {{"0.1.0", "Demo-Sprint", "car_sports"}, "is of the track \"Demo-Sprint\", not \"Demo-Circuit\""},
        {{"0.0.9", "Demo-Circuit", "car_sports"}, "was recorded by build 0.0.9, not 0.1.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(GhostMismatch(c.stored, wanted), c.why);
}

TEST(GhostFile, ADamagedFileIsRefusedWithItsReason) {
    const std::string good = EncodeGhost(RecordedLap(3));
    // Works on a copy, so the good file stays whole for the other cases. The checksum is not
    // renewed.
    const auto withByte = [&good](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string why;
    };
    // Steps back over the 8-byte checksum and the last 4-byte float to that float's first byte.
    // This is its low byte, so flipping a bit there leaves a finite number that only the checksum
    // can tell from the right one.
    const size_t lastFloat = good.size() - 8 - 4;
    // The offsets follow the layout: byte 8 is the low byte of the version, and bytes 12 to 15
    // hold the length of the first name. Setting byte 15 to 0x7f makes that length over two
    // billion, which must be refused as a length and not reported as a cut file. The build name
    // "0.1.0" ends at byte 21, so a cut at 20 takes its last character.
    const Case cases[] = {
        {"empty", "", "is not a ghost file"},
        {"another kind of file", "{\"events\": []}", "is not a ghost file"},
        {"another format version", withByte(8, 2), "has format version 2; this build reads version 1"},
        {"cut inside a name", good.substr(0, 20), "is truncated"},
        {"cut inside the samples", good.substr(0, good.size() - 30), "is truncated"},
        {"without its checksum", good.substr(0, good.size() - 8), "is truncated"},
        {"grown", good + "x", "is damaged (it has bytes past its end)"},
        {"a changed sample", withByte(lastFloat, static_cast<char>(good[lastFloat] ^ 0x10)),
         "is damaged (its checksum does not match)"},
        {"a changed checksum", withByte(good.size() - 1, static_cast<char>(good.back() ^ 1)),
         "is damaged (its checksum does not match)"},
        {"a name said to be huge", withByte(15, 0x7f), "is damaged (a name is too long)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GhostLap read;
        std::string why;
        EXPECT_FALSE(DecodeGhost(c.bytes, read, why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(read.Samples(), 0) << "a refused file leaves the lap as it was";
    }
    // Cut anywhere, it is refused.
    for (size_t size = 0; size < good.size(); ++size) {
        GhostLap read;
        std::string why;
        ASSERT_FALSE(DecodeGhost(std::string_view(good).substr(0, size), read, why)) << size;
        ASSERT_FALSE(why.empty());
    }
}

TEST(GhostFile, ValuesOutOfRangeAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(GhostLap&);
        std::string why;
    };
    // The spoiled lap is encoded as it is, with a checksum that matches, so only the range checks
    // of the decoder can refuse it. NaN is the telling value for the spacing: it compares false
    // with everything, so a plain "not above 0" written as <= 0 would let it through.
    const Case cases[] = {
        {"no lap", [](GhostLap& lap) { lap.lap = 0; }, "is damaged (its lap number is not a lap)"},
        {"a lap time of 0", [](GhostLap& lap) { lap.lapTime = 0.0f; },
         "is damaged (its lap time is not a time)"},
        {"no sample spacing",
         [](GhostLap& lap) { lap.sampleSeconds = std::numeric_limits<float>::quiet_NaN(); },
         "is damaged (its sample spacing is out of range)"},
        {"a pose not finite",
         [](GhostLap& lap) {
             std::vector<float> values = lap.Values();
             values[3] = std::numeric_limits<float>::infinity();
             lap.Assign(lap.Parts(), values);
         },
         "is damaged (a pose is not a finite number)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh lap for each case, so that one spoiled field does not carry over into the next.
        GhostLap lap = RecordedLap(2);
        c.spoil(lap);
        GhostLap read;
        std::string why;
        EXPECT_FALSE(DecodeGhost(EncodeGhost(lap), read, why));
        EXPECT_EQ(why, c.why);
    }
}

TEST(GhostFile, NamesAreMadeSafeForTheGhostsFolder) {
    struct Case {
        GhostIdentity identity;
        std::string file;
    };
    // Dots, slashes and spaces become "_", while "-" and "_" stay. An empty car name becomes a
    // single "_", which after the joining "__" gives three in a row; the empty build adds nothing.
    // A name is cut at 64 characters.
    const Case cases[] = {
        {{"", "Demo-Circuit", "car_sports"}, "Demo-Circuit__car_sports.ghost"},
        {{"", "../../etc/passwd", "car"}, "______etc_passwd__car.ghost"},
        {{"", "tests/app/player track.json", ""}, "tests_app_player_track_json___.ghost"},
        {{"", std::string(100, 'a'), "b"}, std::string(64, 'a') + "__b.ghost"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = GhostPath("/data", c.identity);
        // The parent folder is checked apart from the file name, so a track name with "../" cannot
        // lead out of the ghosts folder.
        EXPECT_EQ(path.parent_path(), std::filesystem::path("/data/ghosts"));
        EXPECT_EQ(path.filename().string(), c.file);
    }
}

TEST(GhostLap, PosesBetweenSamplesFollowTheLineAndTheShorterArc) {
    GhostLap lap;
    lap.Prepare(1, 3);
    lap.sampleSeconds = 0.1f;
    const GhostPose wheel0{{0, 0.3f, 1}, Quaternion::Euler(0, 0, 0)};
    const GhostPose wheel1{{0, 0.5f, 1}, Quaternion::Euler(0, 20, 0)};
    lap.Add({{0, 0, 0}, Quaternion::Euler(0, 0, 0)}, &wheel0);
    lap.Add({{10, 0, 0}, Quaternion::Euler(0, 90, 0)}, &wheel1);
    lap.Add({{10, 0, 10}, Quaternion::Euler(0, 90, 0)}, &wheel1);
    // Three samples span two gaps, so the lap lasts 2 * 0.1 = 0.2 seconds and not 0.3.
    EXPECT_FLOAT_EQ(lap.Duration(), 0.2f);

    GhostPose body;
    GhostPose wheel;
    // 0.025 is a quarter of the first gap: x = 10 / 4 = 2.5, body yaw = 90 / 4 = 22.5, wheel
    // height = 0.3 + 0.2 / 4 = 0.35 and wheel yaw = 20 / 4 = 5.
    ASSERT_TRUE(lap.PoseAt(0.025f, body, &wheel, 1));
    EXPECT_NEAR(body.position.x, 2.5f, 1e-4f);
    EXPECT_NEAR(body.rotation.EulerAngles().y, 22.5f, 1e-3f);
    EXPECT_NEAR(wheel.position.y, 0.35f, 1e-5f);
    EXPECT_NEAR(wheel.rotation.EulerAngles().y, 5.0f, 1e-3f);
    // The end belongs to the lap: exactly at its duration the last sample is returned, though no
    // later one exists to blend with.
    ASSERT_TRUE(lap.PoseAt(0.2f, body, &wheel, 1));
    EXPECT_NEAR(body.position.z, 10.0f, 1e-5f);
    EXPECT_FALSE(lap.PoseAt(0.25f, body, &wheel, 1)) << "past the last sample the lap is over";
    EXPECT_FALSE(lap.PoseAt(-0.01f, body, &wheel, 1));
    // A lap without samples has no pose even at time 0.
    EXPECT_FALSE(GhostLap().PoseAt(0.0f, body, &wheel, 1));
}

}  // namespace
}  // namespace vtr
