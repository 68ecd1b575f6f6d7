/*
 * Ranks the racers of a race and renders the outcome twice, as a text table and as a JSON value.
 * RankResults reorders the racers in place; ResultsTable and ResultsJson then number them from 1
 * in the order they find, so ranking has to come first. Both renderers take the status text from
 * RacerStatus, which shares its test for a completed race with the JSON's "finished" flag. The
 * records are reached through pointers that are dereferenced unchecked, so they must be set and
 * outlive these calls.
 */
#include "race/race_results.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "race/lap_telemetry.h"
#include "race/racer_detail.h"

namespace vtr {
namespace {

using nlohmann::json;

// The float as the shortest decimal that reads back as the same float, carried as the double of
// that decimal so that the JSON text shows those digits; null when it is not finite.
json FloatValue(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    // Without a precision argument to_chars gives the shortest text that reads back as the same
    // float. Widening the float directly would expose its binary error: 0.1f would become
    // 0.10000000149, while reading "0.1" as a double gives 0.1. The text has no terminating zero,
    // so its end is taken from printed.ptr.
    const auto printed = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    std::from_chars(text, printed.ptr, shortest);
    return shortest;
}

json FloatList(const std::vector<float>& values) {
    json list = json::array();
    for (const float value : values) list.push_back(FloatValue(value));
    return list;
}

// Every lap of the race driven to the line; a knocked-out racer did not finish.
bool Completed(const RaceResults& results, const Racer_Detail& racer) {
    // A race set to 0 laps still needs one lap time, and a negative count cannot turn into a huge
    // size_t in the cast.
    return racer.RacerFinished && !racer.RacerDestroyed &&
           racer.RacerLapTimes.size() >= static_cast<size_t>(std::max(results.laps, 1));
}

// Seconds the completed laps took, summed as the clock ran them.
double LapsTime(const Racer_Detail& racer) {
    double total = 0.0;
    for (const float lap : racer.RacerLapTimes) total += static_cast<double>(lap);
    return total;
}

// Ascending, with NaN after every number, so that a value gone bad ranks last.
bool Before(double a, double b) {
    // Two NaNs count as equal and a NaN is never before a number, which keeps the order strict and
    // weak as the standard sorts require. When only a is NaN, the comparison below is already
    // false.
    if (std::isnan(b)) return !std::isnan(a);
    return a < b;
}

// Seconds as m:ss.cc, rounded to the hundredth; "-" for 0 (no time yet).
std::string TimeText(float seconds) {
    if (seconds == 0.0f) return "-";
    char text[48];
    // Values with no sensible minutes and seconds are printed plainly; a negative one would put
    // minus signs inside the m:ss.cc pattern, and llround has no defined result for NaN or
    // infinity.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(seconds));
        return text;
    }
    // Rounding comes before the split so that a carry reaches the minutes: 59.996 becomes 6000
    // hundredths and shows 1:00.00, not 0:60.00. Likewise 83.456 becomes 8346, which splits into
    // 1, 23 and 46, shown as 1:23.46.
    const long long hundredths = std::llround(static_cast<double>(seconds) * 100.0);
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
    return text;
}

std::string SpeedText(float kmh) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(kmh));
    return text;
}

// Characters shown, counting each UTF-8 sequence once, so that names with accents line up.
size_t ShownWidth(std::string_view text) {
    // Continuation bytes of UTF-8 have the top bits 10 and are skipped, so an accented letter
    // stored in two bytes counts once.
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

// TEXT padded with blanks to WIDTH shown characters, on the right or on the left.
void Cell(std::string& line, std::string_view text, size_t width, bool alignRight = false) {
    // The comparison guards the unsigned subtraction from wrapping. Text wider than the column is
    // not cut; it pushes the rest of the line to the right.
    const size_t pad = width > ShownWidth(text) ? width - ShownWidth(text) : 0;
    if (alignRight) line.append(pad, ' ');
    line.append(text);
    if (!alignRight) line.append(pad, ' ');
    line.append("  ");
}

// Every recorded lap as columns of equal length, one entry per sample.
json TelemetryJson(const LapTelemetry& telemetry) {
    json laps = json::array();
    for (const LapTelemetryLap* lap : telemetry.RecordedLaps()) {
        json distance = json::array(), speed = json::array(), throttle = json::array(), brake = json::array(),
             gear = json::array();
        // One sample adds one value to all five columns, so the same index means the same sample
        // in each of them.
        for (const LapTelemetrySample& sample : lap->samples) {
            distance.push_back(FloatValue(sample.distance));
            speed.push_back(FloatValue(sample.speed));
            throttle.push_back(FloatValue(sample.throttle));
            brake.push_back(FloatValue(sample.brake));
            gear.push_back(sample.gear);
        }
        // The JSON library builds an object from braces only when each element is a pair starting
        // with a string; an entry of another shape would turn the whole lap into an array.
        laps.push_back({{"lap", lap->lap},
                        {"distance", std::move(distance)},
                        {"speed", std::move(speed)},
                        {"throttle", std::move(throttle)},
                        {"brake", std::move(brake)},
                        {"gear", std::move(gear)}});
    }
    return {{"lap_length", FloatValue(telemetry.LapLength())}, {"laps", std::move(laps)}};
}

}  // namespace

float SpeedTrapScore(const Racer_Detail& racer, bool bySum) {
    return bySum ? racer.RacerSumOfSpeeds() : racer.RacerHighestSpeed();
}

bool SpeedTrapAhead(const Racer_Detail& a, const Racer_Detail& b, bool bySum) {
    // Negating the scores puts the highest first, as −250 sorts before −180, while a NaN stays NaN
    // and still goes last. Swapping the arguments instead would put NaN first.
    return Before(-static_cast<double>(SpeedTrapScore(a, bySum)),
                  -static_cast<double>(SpeedTrapScore(b, bySum)));
}

std::string_view RacerStatus(const RaceResults& results, const Racer_Detail& racer) {
    // The order of the tests matters: being knocked out outranks laps already driven, and a racer
    // who completed the race keeps "finished" even when the race was stopped while others were
    // running.
    if (racer.RacerDestroyed) return "knocked out";
    if (Completed(results, racer)) return "finished";
    if (!results.raceOver) return "running";
    if (results.raceType == RaceTypeEnum::TimeAttack) return "time up";
    return "not finished";
}

void RankResults(RaceResults& results) {
    using Racer = RaceResults::Racer;
    if (results.raceType == RaceTypeEnum::Speedtrap) {
        std::stable_sort(results.racers.begin(), results.racers.end(),
                         [&results](const Racer& a, const Racer& b) {
                             return SpeedTrapAhead(*a.record, *b.record, results.speedTrapBySum);
                         });
    } else if (results.raceType == RaceTypeEnum::TimeAttack) {
        std::stable_sort(results.racers.begin(), results.racers.end(), [](const Racer& a, const Racer& b) {
            const size_t lapsA = a.record->RacerLapTimes.size();
            const size_t lapsB = b.record->RacerLapTimes.size();
            // More laps win whatever time they took: 3 laps in 202 s rank ahead of 2 laps in 130
            // s.
            if (lapsA != lapsB) return lapsA > lapsB;
            const double timeA = LapsTime(*a.record);
            const double timeB = LapsTime(*b.record);
            // Testing both directions finds times that differ in rank; equal times, or two NaNs,
            // fall through to the distance. Racers without a lap both total 0, so the one with 150
            // left to drive goes ahead of the one with 400.
            if (Before(timeA, timeB) || Before(timeB, timeA)) return Before(timeA, timeB);
            return Before(a.record->RacerDistance, b.record->RacerDistance);
        });
    }
}

std::string RaceTypeText(RaceTypeEnum type) {
    const std::string_view name = RaceTypeName(type);
    return name.empty() ? std::to_string(static_cast<int32_t>(type)) : std::string(name);
}

std::string ResultsTable(const RaceResults& results) {
    const bool speeds = results.raceType == RaceTypeEnum::Speedtrap;
    size_t nameWidth = ShownWidth("Name");
    size_t carWidth = ShownWidth("Car");
    // The widths are measured over all racers before anything is written, because titles and rows
    // must share them.
    for (const RaceResults::Racer& racer : results.racers) {
        nameWidth = std::max(nameWidth, ShownWidth(racer.record->RacerName));
        carWidth = std::max(carWidth, ShownWidth(racer.car));
    }

    char header[160];
    // Only numbers and fixed words go through the fixed buffer; the scene name and hash are joined
    // as strings, so their length does not matter.
    std::snprintf(header, sizeof header, ", %d lap%s, %.2f s simulated in %.2f s, hash ",
                  static_cast<int>(results.laps), results.laps == 1 ? "" : "s",
                  static_cast<double>(results.simulatedSeconds), results.wallSeconds);
    std::string table;
    if (!results.raceOver) table += "The race was not over: the standings so far\n";
    table +=
        "Results: " + results.scene + ", " + RaceTypeText(results.raceType) + header + results.hash + "\n";
    if (speeds) {
        table += results.speedTrapBySum
                     ? "Ranked by Sum km/h: the speeds at every checkpoint passed, added up\n"
                     : "Ranked by Top km/h: the highest speed at a checkpoint\n";
    }

    std::string titles;
    // Widths, alignment and order here must match the cells of the rows below, including the two
    // columns that depend on speeds.
    Cell(titles, "Pos", 3, true);
    Cell(titles, "Name", nameWidth);
    Cell(titles, "Car", carWidth);
    Cell(titles, "Total", 10, true);
    Cell(titles, "Best lap", 10, true);
    Cell(titles, "Laps", 4, true);
    if (speeds) {
        Cell(titles, "Top km/h", 9, true);
        Cell(titles, "Sum km/h", 10, true);
    }
    titles.append("Status\n");
    table += titles;

    int position = 0;
    for (const RaceResults::Racer& racer : results.racers) {
        const Racer_Detail& record = *racer.record;
        std::string line;
        // Positions simply count up, so racers with equal results still get different numbers.
        Cell(line, std::to_string(++position), 3, true);
        Cell(line, record.RacerName, nameWidth);
        Cell(line, racer.car, carWidth);
        Cell(line, TimeText(record.RacerTotalTime), 10, true);
        Cell(line, TimeText(record.RacerBestTime), 10, true);
        Cell(line, std::to_string(record.RacerLapTimes.size()), 4, true);
        if (speeds) {
            Cell(line, SpeedText(record.RacerHighestSpeed()), 9, true);
            Cell(line, SpeedText(record.RacerSumOfSpeeds()), 10, true);
        }
        // The status is the last column and is appended without padding, so lines have no trailing
        // blanks.
        line.append(RacerStatus(results, record));
        table += line + "\n";
    }
    return table;
}

json ResultsJson(const RaceResults& results) {
    json racers = json::array();
    int position = 0;
    for (const RaceResults::Racer& racer : results.racers) {
        const Racer_Detail& record = *racer.record;
        std::vector<float> sectorSpeeds;
        // A racer without sector records gets an empty "sector_speeds" list, so the key is present
        // for all racers.
        if (record.RacerSectorSpeedAndTime) {
            for (const auto& sector : *record.RacerSectorSpeedAndTime)
                sectorSpeeds.push_back(sector.SectorSpeed);
        }
        racers.push_back({
            {"position", ++position},
            {"name", record.RacerName},
            {"car", racer.car},
            {"is_player", record.IsPlayer},
            {"finished", Completed(results, record)},
            {"knocked_out", record.RacerDestroyed},
            {"status", RacerStatus(results, record)},
            {"total_time", FloatValue(record.RacerTotalTime)},
            {"best_lap", FloatValue(record.RacerBestTime)},
            {"lap_times", FloatList(record.RacerLapTimes)},
            {"highest_speed", FloatValue(record.RacerHighestSpeed())},
            {"speed_sum", FloatValue(record.RacerSumOfSpeeds())},
            {"sector_speeds", FloatList(sectorSpeeds)},
            {"standing", FloatValue(record.RacerStanding)},
            {"telemetry", TelemetryJson(record.Telemetry)},
        });
    }
    // The library's default object sorts its keys, so the order written here does not set the
    // order in the output. The wall time is already a double and needs no shortening through
    // FloatValue.
    return {
        {"scene", results.scene},
        {"seed", results.seed},
        {"race_type", RaceTypeText(results.raceType)},
        {"laps", results.laps},
        {"race_over", results.raceOver},
        {"simulated_seconds", FloatValue(results.simulatedSeconds)},
        {"wall_seconds", results.wallSeconds},
        {"hash", results.hash},
        {"racers", std::move(racers)},
    };
}

}  // namespace vtr
