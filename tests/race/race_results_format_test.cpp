// The results of a race as a table and as JSON, from records the tests fill the way a race leaves
// them: the fixed JSON shape tools read, race order, exact float digits, and the table's columns.

#include "race/race_results.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/io/json.h"
#include "race/racer_detail.h"

namespace vtr {
namespace {

using nlohmann::json;

// The total is added up from the laps, while the best lap is passed in and not checked against
// them. The lap list must not be empty, because the last time comes from back(). For the laps
// 68.0, 66.1 and 67.2 the total is about 201.3 seconds, which the table shows as 3:21.30.
Racer_Detail Finisher(std::string name, std::vector<float> laps, float best) {
    Racer_Detail racer;
    racer.RacerName = std::move(name);
    racer.RacerLapTimes = std::move(laps);
    racer.RacerBestTime = best;
    for (const float lap : racer.RacerLapTimes) racer.RacerTotalTime += lap;
    racer.RacerLastTime = racer.RacerLapTimes.back();
    racer.RacerFinished = true;
    return racer;
}

// Starts a new list, so speeds added earlier are dropped, and an empty argument leaves a list that
// exists but has no entries. The speed is the third value of each entry; the first two are the
// same everywhere, as the results tested here depend on the speeds alone.
void AddSpeeds(Racer_Detail& racer, std::initializer_list<float> speeds) {
    racer.RacerSectorSpeedAndTime.emplace();
    for (const float speed : speeds) racer.RacerSectorSpeedAndTime->push_back({1, 0.0f, speed});
}

// A three-lap circuit race of three cars: a winner, a runner-up and a car knocked out.
class RaceResultsFormat : public ::testing::Test {
protected:
    void SetUp() override {
        winner_ = Finisher("Rossa", {68.0f, 66.1f, 67.2f}, 66.1f);
        winner_.RacerStanding = 1.0f;
        AddSpeeds(winner_, {150.5f, 187.0f});
        second_ = Finisher("Player One", {70.0f, 69.25f, 68.5f}, 68.5f);
        second_.RacerStanding = 2.0f;
        second_.IsPlayer = true;
        // Filled by hand because the total is not the sum of the laps: 140 seconds with one
        // recorded lap of 75. The record is marked finished and destroyed at once, so the tests
        // can tell that being destroyed decides the reported status.
        out_.RacerName = "Kade";
        out_.RacerLapTimes = {75.0f};
        out_.RacerBestTime = 75.0f;
        out_.RacerFinished = true;
        out_.RacerDestroyed = true;
        out_.RacerTotalTime = 140.0f;
        out_.RacerStanding = 3.0f;

        results_.scene = "Demo-Circuit";
        results_.seed = 7;
        results_.raceType = RaceTypeEnum::Circuit;
        results_.laps = 3;
        results_.simulatedSeconds = 212.4f;
        results_.wallSeconds = 1.9;
        results_.hash = "9f0c00000000abcd";
        // The list points at the fixture's records and does not copy them, so a test can change
        // winner_ afterwards and the next ResultsJson or ResultsTable call sees the change. The
        // order here is the race order that positions are expected to follow.
        results_.racers = {{&winner_, "car_ai_red"}, {&second_, "car_hatch"}, {&out_, "car_ai_blue"}};
    }

    // These records have to live as long as results_, which keeps their addresses.
    Racer_Detail winner_;
    Racer_Detail second_;
    Racer_Detail out_;
    RaceResults results_;
};

TEST_F(RaceResultsFormat, JsonHasTheFixedShapeWithRacersInRaceOrder) {
    const json results = ResultsJson(results_);

    EXPECT_EQ(results["scene"], "Demo-Circuit");
    EXPECT_EQ(results["seed"], 7);
    EXPECT_EQ(results["race_type"], "Circuit");
    EXPECT_EQ(results["laps"], 3);
    EXPECT_EQ(results["hash"], "9f0c00000000abcd");
    EXPECT_TRUE(results["wall_seconds"].is_number());
    ASSERT_EQ(results["racers"].size(), 3u);

    const json& first = results["racers"][0];
    EXPECT_EQ(first["position"], 1);
    EXPECT_EQ(first["name"], "Rossa");
    EXPECT_EQ(first["car"], "car_ai_red");
    EXPECT_EQ(first["is_player"], false);
    EXPECT_EQ(first["finished"], true);
    EXPECT_EQ(first["knocked_out"], false);
    EXPECT_EQ(first["lap_times"].size(), 3u);
    // The larger of 150.5 and 187.0, and below it their sum, 337.5. All of them are exact in
    // binary, so comparing a float's value with a double literal needs no tolerance.
    EXPECT_EQ(first["highest_speed"], 187.0);
    EXPECT_EQ(first["speed_sum"], 337.5);
    EXPECT_EQ(first["sector_speeds"], json::parse("[150.5, 187.0]"));

    const json& second = results["racers"][1];
    EXPECT_EQ(second["position"], 2);
    EXPECT_EQ(second["is_player"], true);
    // This record never got a speed list at all, which must read as a top speed of zero and an
    // empty array, not as null or a missing key.
    EXPECT_EQ(second["highest_speed"], 0.0) << "no checkpoint passed";
    EXPECT_EQ(second["sector_speeds"], json::array());

    // A knocked-out racer did not finish the race.
    const json& third = results["racers"][2];
    EXPECT_EQ(third["position"], 3);
    // The record itself says finished, so this value cannot be a plain copy of RacerFinished.
    EXPECT_EQ(third["finished"], false);
    EXPECT_EQ(third["knocked_out"], true);
    EXPECT_EQ(third["total_time"], 140.0);
}

TEST_F(RaceResultsFormat, TelemetryIsEachRecordedLapAsColumns) {
    // Three laps are prepared but samples go only into lap 2, so laps 1 and 3 stay empty and lap 2
    // becomes entry 0 of the output. That is why each lap carries its own number: the index does
    // not give it.
    winner_.Telemetry.Prepare(3, 600.0f);
    winner_.Telemetry.Record(2, 0.5f, {0.0f, 120.5f, 1.0f, 0.0f, 3});
    winner_.Telemetry.Record(2, 300.0f, {0.0f, 80.25f, 0.0f, 0.75f, 2});
    const json results = ResultsJson(results_);

    const json& telemetry = results["racers"][0]["telemetry"];
    EXPECT_EQ(telemetry["lap_length"], 600.0);
    ASSERT_EQ(telemetry["laps"].size(), 1u) << "laps without samples are left out";
    const json& lap = telemetry["laps"][0];
    EXPECT_EQ(lap["lap"], 2);
    // Each column has one value per sample in the order recorded, so index 1 of every array
    // belongs to the sample at distance 300.
    EXPECT_EQ(lap["distance"], json::parse("[0.5, 300.0]"));
    EXPECT_EQ(lap["speed"], json::parse("[120.5, 80.25]"));
    EXPECT_EQ(lap["throttle"], json::parse("[1.0, 0.0]"));
    EXPECT_EQ(lap["brake"], json::parse("[0.0, 0.75]"));
    EXPECT_EQ(lap["gear"], json::parse("[3, 2]"));

    // A racer whose laps were never measured still has the key, with no laps.
    EXPECT_EQ(results["racers"][1]["telemetry"]["laps"], json::array());
}

TEST_F(RaceResultsFormat, FloatsAreWrittenWithTheirShortestDigits) {
    // The digits can only be checked in the dumped text. Once parsed or compared as numbers, 66.1
    // and 66.09999847 would differ only by a tiny amount that says nothing about how the value was
    // written.
    const std::string text = DumpJson(ResultsJson(results_));

    // 66.1f is 66.09999847 as a double; tools compare what they read with other numbers.
    EXPECT_NE(text.find("\"lap_times\":[68.0,66.1,67.2]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"best_lap\":66.1"), std::string::npos) << text;
    EXPECT_NE(text.find("\"simulated_seconds\":212.4"), std::string::npos) << text;
    // Each value reads back as the record's float.
    const json results = ResultsJson(results_);
    // Converting back to float must give the very same value, so the short form loses nothing even
    // for a total that was rounded while it was added up.
    EXPECT_EQ(results["racers"][0]["total_time"].get<float>(), winner_.RacerTotalTime);
    EXPECT_EQ(results["racers"][1]["lap_times"][1].get<float>(), 69.25f);
}

TEST_F(RaceResultsFormat, ValuesThatAreNotNumbersAreNull) {
    // JSON has no way to write NaN or infinity as a number. One is put in a plain field and the
    // other inside an array, so both places are covered, and the lap array must keep its entry so
    // later laps do not shift.
    winner_.RacerTotalTime = std::numeric_limits<float>::quiet_NaN();
    winner_.RacerLapTimes[0] = std::numeric_limits<float>::infinity();
    const json results = ResultsJson(results_);
    EXPECT_TRUE(results["racers"][0]["total_time"].is_null());
    EXPECT_TRUE(results["racers"][0]["lap_times"][0].is_null());
    // Still one JSON text.
    EXPECT_TRUE(ParseJson(DumpJson(results)));
}

TEST_F(RaceResultsFormat, RaceTypeIsTheMemberNameOrTheNumber) {
    // The last case is a number without a named member. It must come out as the string "99", not
    // as a JSON number, so race_type has the same JSON type in every case.
    const std::pair<RaceTypeEnum, const char*> cases[] = {
        {RaceTypeEnum::Sprint, "Sprint"},           {RaceTypeEnum::TimeAttack, "TimeAttack"},
        {RaceTypeEnum::LapKnockout, "LapKnockout"}, {RaceTypeEnum::Speedtrap, "Speedtrap"},
        {static_cast<RaceTypeEnum>(99), "99"},
    };
    for (const auto& [type, text] : cases) {
        results_.raceType = type;
        EXPECT_EQ(ResultsJson(results_)["race_type"], text);
    }
}

TEST_F(RaceResultsFormat, TableListsEveryRacerInRaceOrder) {
    // The whole text is compared, so widths and alignment count too. The name column is as wide as
    // its longest entry, "Player One", and times are minutes and seconds with two decimals: 207.75
    // seconds is 3:27.75 and 140 seconds is 2:20.00.
    EXPECT_EQ(ResultsTable(results_),
              "Results: Demo-Circuit, Circuit, 3 laps, 212.40 s simulated in 1.90 s, hash 9f0c00000000abcd\n"
              "Pos  Name        Car               Total    Best lap  Laps  Status\n"
              "  1  Rossa       car_ai_red      3:21.30     1:06.10     3  finished\n"
              "  2  Player One  car_hatch       3:27.75     1:08.50     3  finished\n"
              "  3  Kade        car_ai_blue     2:20.00     1:15.00     1  knocked out\n");
}

TEST_F(RaceResultsFormat, SpeedTrapTableShowsTheSpeeds) {
    results_.raceType = RaceTypeEnum::Speedtrap;
    results_.laps = 1;
    // With only one racer left the name column shrinks to the five characters of "Rossa", which
    // shows that widths follow the rows present and not a fixed size.
    results_.racers.resize(1);
    // Cutting the lap list changes the Laps column to 1 but not the total, which is a field of its
    // own and still reads 3:21.30.
    winner_.RacerLapTimes.resize(1);
    // The heading names the sum as the ranking value although the test never sets speedTrapBySum,
    // so this also pins down its default. A single lap is written as "1 lap", without the plural.
    EXPECT_EQ(ResultsTable(results_),
              "Results: Demo-Circuit, Speedtrap, 1 lap, 212.40 s simulated in 1.90 s, hash 9f0c00000000abcd\n"
              "Ranked by Sum km/h: the speeds at every checkpoint passed, added up\n"
              "Pos  Name   Car              Total    Best lap  Laps   Top km/h    Sum km/h  Status\n"
              "  1  Rossa  car_ai_red     3:21.30     1:06.10     1      187.0       337.5  finished\n");
}

TEST_F(RaceResultsFormat, TableTimesAndNames) {
    // Racing, without a lap: no times; a time just short of a minute rounds up to the next one;
    // a name with accents takes as many columns as it shows characters.
    Racer_Detail racing;
    // The name is four bytes in UTF-8 but three characters wide, so padding by byte count would
    // move the rest of the row one column to the left.
    racing.RacerName = "Zoë";
    Racer_Detail close;
    close.RacerName = "Ana";
    // Rounded to hundredths this is 60.00 seconds. The carry has to reach the minutes, giving
    // 1:00.00 and not 0:60.00.
    close.RacerTotalTime = 59.999f;
    close.RacerBestTime = 59.999f;
    close.RacerLapTimes = {59.999f};
    close.RacerFinished = true;
    results_.laps = 1;
    // Finished or not, each racer gets a row, and the empty car name must still take up its
    // column.
    results_.racers = {{&close, "x"}, {&racing, ""}};
    const std::string table = ResultsTable(results_);
    EXPECT_NE(table.find("  1  Ana   x       1:00.00     1:00.00     1  finished\n"), std::string::npos)
        << table;
    EXPECT_NE(table.find("  2  Zoë                 -           -     0  not finished\n"), std::string::npos)
        << table;
}

TEST_F(RaceResultsFormat, AStoppedRaceSaysSoAndItsRacersAreRunning) {
    // The lap is counted in the Laps column, but the record has no total or best time set, so both
    // of those show a dash.
    Racer_Detail racing;
    racing.RacerName = "Zoë";
    racing.RacerLapTimes = {70.0f};
    results_.raceOver = false;
    // One racer of each kind: stopping the race early must change only the wording for the one
    // still driving, not for the finished or the knocked-out one.
    results_.racers = {{&winner_, "car_ai_red"}, {&racing, "car_hatch"}, {&out_, "car_ai_blue"}};
    const std::string table = ResultsTable(results_);
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(table.rfind("The race was not over: the standings so far\nResults: Demo-Circuit", 0), 0u)
        << table;
    EXPECT_NE(table.find("  2  Zoë    car_hatch             -           -     1  running\n"),
              std::string::npos)
        << table;

    const json written = ResultsJson(results_);
    EXPECT_EQ(written["race_over"], false);
    const char* statuses[] = {"finished", "running", "knocked out"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(written["racers"][i]["status"], statuses[i]) << i;
    // The records stay as they are and only the flag changes, which turns "running" into "not
    // finished".
    results_.raceOver = true;
    EXPECT_EQ(ResultsJson(results_)["race_over"], true);
    EXPECT_EQ(ResultsJson(results_)["racers"][1]["status"], "not finished");
}

// Records as a race leaves them: completed laps, the distance still to drive, checkpoint speeds,
// and the finished mark a race type may set on anyone.
struct RankedRacer {
    const char* name;
    std::vector<float> laps;
    // Distance left, so the smaller value is the better one: 300 ranks ahead of 900.
    float distance;
    std::vector<float> speeds;
    bool finishedMark;
};

TEST(RaceResultsRanking, EachRaceTypeOrdersByWhatTheRacersAchieved) {
    struct Case {
        const char* what;
        RaceTypeEnum type;
        // Decides the order for the speed trap only; the other race types here carry a value that
        // has no effect on their expected order.
        bool bySum;
        int raceLaps;
        std::vector<RankedRacer> raceOrder;
        std::vector<std::string> ranked;
        std::vector<std::string> statuses;  // in ranked order
    };
    // In the time attack TwoLaps leads on laps, OneLapQuick beats OneLapFar by 70 seconds to 80
    // despite having farther to go, and NoLapNear passes NoLap although NoLap is marked finished.
    // For the speed trap the sums are High 290, Top 210 and Low 200, while the highest speeds are
    // Top 190, High 150 and Low 100, so the same three cars change places with the rule.
    const Case cases[] = {
        // The time ran out: the race manager marked its first record finished, with no lap.
        {"time attack: laps, then their time, then the distance",
         RaceTypeEnum::TimeAttack,
         true,
         2,
         {{"NoLap", {}, 900.0f, {}, true},
          {"OneLapFar", {80.0f}, 700.0f, {}, false},
          {"TwoLaps", {75.0f, 74.0f}, 0.0f, {}, true},
          {"OneLapQuick", {70.0f}, 800.0f, {}, false},
          {"NoLapNear", {}, 300.0f, {}, false}},
         {"TwoLaps", "OneLapQuick", "OneLapFar", "NoLapNear", "NoLap"},
         {"finished", "time up", "time up", "time up", "time up"}},
        {"speed trap by the sum of the checkpoint speeds",
         RaceTypeEnum::Speedtrap,
         true,
         1,
         {{"Low", {80.0f}, 0.0f, {100.0f, 100.0f}, true},
          {"High", {90.0f}, 0.0f, {150.0f, 140.0f}, true},
          {"Top", {85.0f}, 0.0f, {190.0f, 20.0f}, true}},
         {"High", "Top", "Low"},
         {"finished", "finished", "finished"}},
        {"speed trap by the highest speed",
         RaceTypeEnum::Speedtrap,
         false,
         1,
         {{"Low", {80.0f}, 0.0f, {100.0f, 100.0f}, true},
          {"High", {90.0f}, 0.0f, {150.0f, 140.0f}, true},
          {"Top", {85.0f}, 0.0f, {190.0f, 20.0f}, true}},
         {"Top", "High", "Low"},
         {"finished", "finished", "finished"}},
        {"a circuit keeps the race order",
         RaceTypeEnum::Circuit,
         true,
         1,
         {{"First", {80.0f}, 0.0f, {}, true}, {"Second", {}, 50.0f, {}, false}},
         {"First", "Second"},
         {"finished", "not finished"}},
    };
    for (const Case& c : cases) {
        // Sized once before the loop because results keeps pointers to the elements; adding
        // records one by one could move them and leave those pointers dangling.
        std::vector<Racer_Detail> records(c.raceOrder.size());
        RaceResults results;
        results.raceType = c.type;
        results.speedTrapBySum = c.bySum;
        results.laps = c.raceLaps;
        for (size_t i = 0; i < records.size(); ++i) {
            const RankedRacer& racer = c.raceOrder[i];
            records[i].RacerName = racer.name;
            records[i].RacerLapTimes = racer.laps;
            records[i].RacerDistance = racer.distance;
            records[i].RacerFinished = racer.finishedMark;
            // Creates the empty list that the next loop appends to. Racers without speeds are left
            // with no list, as after a race in which they passed no checkpoint.
            if (!racer.speeds.empty()) AddSpeeds(records[i], {});
            for (const float speed : racer.speeds)
                records[i].RacerSectorSpeedAndTime->push_back({1, 0.0f, speed});
            results.racers.push_back({&records[i], ""});
        }
        // Reorders results.racers in place. Everything below reads that new order, while the
        // records themselves stay where they are.
        RankResults(results);
        std::vector<std::string> names, statuses;
        for (const RaceResults::Racer& racer : results.racers) {
            names.push_back(racer.record->RacerName);
            // The status needs the whole results as well as the record, since it depends on race
            // type and lap count: a finished mark without the required laps reads "time up" in a
            // time attack.
            statuses.emplace_back(RacerStatus(results, *racer.record));
        }
        EXPECT_EQ(names, c.ranked) << c.what;
        EXPECT_EQ(statuses, c.statuses) << c.what;
        // The JSON lists the same order with positions from 1.
        const json written = ResultsJson(results);
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(written["racers"][i]["name"], names[i]) << c.what;
            EXPECT_EQ(written["racers"][i]["position"], i + 1) << c.what;
        }
    }
}

}  // namespace
}  // namespace vtr
