#pragma once
// The results of a finished race, as the race results report prints them (a table for people) and
// writes them (JSON for tools). The JSON names are fixed because tools read them:
//
//   {"scene": "Demo-Circuit", "seed": 7, "race_type": "Circuit", "laps": 3, "race_over": true,
//    "simulated_seconds": 212.4, "wall_seconds": 1.9, "hash": "9f0c…",
//    "racers": [{"position": 1, "name": "…", "car": "…", "is_player": false, "finished": true,
//                "knocked_out": false, "status": "finished", "total_time": 201.3, "best_lap": 66.1,
//                "lap_times": [68.0, 66.1, 67.2], "highest_speed": 187.0, "speed_sum": 1422.5,
//                "sector_speeds": [...], "standing": 1,
//                "telemetry": {"lap_length": 702.5, "laps": [{"lap": 1, "distance": [0.4, 2.8, …],
//                              "speed": [...], "throttle": [...], "brake": [...], "gear": [...]}]}}]}
//
// with the racers in results order (RankResults). "race_over" is false for the standings of a
// race stopped before its end (a time limit, or no racer making progress). Times are in seconds,
// speeds in km/h; "telemetry" holds the racer's laps sampled along the lap (race/lap_telemetry.h),
// each lap as columns of equal length: distance from the line (world units), speed, throttle and
// brake (0..1) and the shown gear (−1 reverse, 0 neutral, 1 first). Each float of a record is written as the
// shortest decimal that reads back as the same float, so 201.3 reads 201.3 and not 201.30000305. A value that
// is not finite is written as null.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "race/race_enums.h"

namespace vtr {

class Racer_Detail;

struct RaceResults {
    struct Racer {
        const Racer_Detail* record = nullptr;  // never null; owned by the race manager's list
        std::string car;                       // the car's template name; empty when it has no car
    };

    std::string scene;
    uint64_t seed = 0;
    RaceTypeEnum raceType = RaceTypeEnum::Sprint;
    int32_t laps = 0;
    float simulatedSeconds = 0.0f;  // the race clock at the end
    double wallSeconds = 0.0;       // real seconds from the scene's start to the end
    std::string hash;               // HashText of the race's state hash
    bool raceOver = true;           // false: the standings so far of a race that was stopped
    // Speed traps rank by the sum of the checkpoint speeds, or else by the highest one.
    bool speedTrapBySum = true;
    std::vector<Racer> racers;  // in results order once RankResults has run
};

// A racer's state in the results: "finished" only when it completed every lap of the race,
// "knocked out", "running" while a stopped race was not over, "time up" for a time attack that
// the clock ended, else "not finished".
std::string_view RacerStatus(const RaceResults& results, const Racer_Detail& racer);

// A speed trap's score of RACER in km/h: the sum of its checkpoint speeds with BYSUM, else the
// highest of them.
float SpeedTrapScore(const Racer_Detail& racer, bool bySum);

// Whether A ranks ahead of B in a speed trap: the higher score first, a score gone bad (NaN) after
// every number. A stable sort with it keeps equal racers in their race order; the results and the
// phone's speed grid both order by it.
bool SpeedTrapAhead(const Racer_Detail& a, const Racer_Detail& b, bool bySum);

// Puts the racers in the order of what they achieved, from the race order the race manager left:
// a speed trap by its score (highest first), a time attack by completed laps, then the time those
// laps took, then the distance still to drive; other races keep the race order. Equal racers keep
// their order.
void RankResults(RaceResults& results);

// The race type's member name ("TimeAttack"), or its number for a value outside the enumeration.
std::string RaceTypeText(RaceTypeEnum type);

// A fixed-width table, one header line, one line of column titles and one line per racer:
// position, name, car, total time, best lap, completed laps and the status; speed-trap races add
// the highest and summed checkpoint speeds and, after the header, a line naming the one they rank
// by. A stopped race's table is preceded by a line saying that the race was not over. Times show
// as m:ss.cc, a time of 0 (none yet) as "-".
std::string ResultsTable(const RaceResults& results);

nlohmann::json ResultsJson(const RaceResults& results);

}  // namespace vtr
