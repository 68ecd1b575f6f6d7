/*
 * Draws speed over distance for two racers' laps, one on top of the other, with buttons that
 * change the second racer. Each Draw picks the subject again, keeps or replaces the rival, handles
 * the buttons, and only then fetches both laps and builds one scale for them. The braking bands
 * and both lines go through that scale, so equal distances line up. The chosen pair stays in
 * subject_ and rival_, which PickRival and DrawTitle read, so Draw has to settle them first.
 */
#include "presentation/lap_telemetry_plot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/base/text.h"
#include "platform/gui/gui.h"
#include "race/lap_telemetry.h"
#include "race/racer_detail.h"

namespace vtr {
namespace {

constexpr float kSpeedStep = 50.0f;  // km/h: the top of the plot is a multiple of this
// Design pixels: the title line, the axis texts' band, the line's thickness, a gear mark's height.
constexpr float kTitleHeight = 22.0f;
constexpr float kAxisBand = 16.0f;
constexpr float kLineThickness = 2.0f;
constexpr float kGearMark = 8.0f;
constexpr float kButtonWidth = 28.0f;
// Brake commands above this (0..1) count as braking.
constexpr float kBrakingFrom = 0.1f;

constexpr Color kSubjectColour{1.0f, 0.82f, 0.2f, 1.0f};  // the player's row colour of the results
constexpr Color kRivalColour{0.35f, 0.8f, 1.0f, 1.0f};

// A style with only a background colour; the plot's frame, bands, lines and gear marks are all
// boxes with empty text drawn in such styles.
GuiStyle Fill(Color colour) {
    GuiStyle style;
    style.normal.backgroundColor = colour;
    return style;
}

GuiStyle Text(Color colour, TextAnchor alignment = TextAnchor::UpperLeft) {
    GuiStyle style;
    style.fontSize = 12;
    style.normal.textColor = colour;
    style.alignment = alignment;
    return style;
}

// The shown gear's text: "R", "N", "1" … "9"; "+" beyond.
std::string_view GearText(int gear) {
    static constexpr std::string_view kTexts[] = {"R", "N", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Gear -1 lands on index 0 ("R"), 0 on "N" and 9 on the last entry; a gear below -1 also reads
    // "+".
    const int index = gear + 1;
    return index >= 0 && index < static_cast<int>(std::size(kTexts)) ? kTexts[index] : "+";
}

// A null list entry counts as having no telemetry, so callers pass entries straight from the list.
bool HasTelemetry(const Racer_Detail* racer) {
    return racer != nullptr && BestTelemetryLap(*racer) != nullptr;
}

float FastestSample(const LapTelemetryLap* lap) {
    float fastest = 0.0f;
    if (lap == nullptr) return fastest;
    for (const LapTelemetrySample& sample : lap->samples) {
        // An infinite or NaN speed is skipped, since it would spoil the top speed of the whole
        // plot.
        if (std::isfinite(sample.speed)) fastest = std::max(fastest, sample.speed);
    }
    return fastest;
}

}  // namespace

Vector2 LapPlotScale::At(float distance, float kmh) const {
    // Distances beyond the lap length are held at the right edge, and a length of 0 puts every
    // point on the left edge instead of dividing by it.
    const float across = lapLength > 0.0f ? std::clamp(distance / lapLength, 0.0f, 1.0f) : 0.0f;
    const float up = topSpeed > 0.0f && std::isfinite(kmh) ? std::clamp(kmh / topSpeed, 0.0f, 1.0f) : 0.0f;
    // Screen y grows downwards, so the speed is flipped: with a top speed of 250, 250 km/h is at
    // area.y and 125 km/h half way down.
    return {area.x + across * area.width, area.y + (1.0f - up) * area.height};
}

LapPlotScale ScalePlot(const Rect& area, float lapLength, const LapTelemetryLap* first,
                       const LapTelemetryLap* second) {
    const float fastest = std::max(FastestSample(first), FastestSample(second));
    LapPlotScale scale;
    scale.area = area;
    scale.lapLength = lapLength;
    // Rounded up to a whole step: 212 km/h gives ceil(4.24) * 50 = 250. Laps without a usable
    // speed still get 50, so the scale stays above 0.
    scale.topSpeed = std::max(kSpeedStep, std::ceil(fastest / kSpeedStep) * kSpeedStep);
    return scale;
}

// Looks for the shortest finite lap time whose telemetry is there. If no timed lap qualifies, the
// result is whatever LastLap gives, which can be null.
const LapTelemetryLap* BestTelemetryLap(const Racer_Detail& racer) {
    const LapTelemetryLap* best = nullptr;
    float bestTime = 0.0f;
    for (size_t i = 0; i < racer.RacerLapTimes.size(); ++i) {
        // Lap numbers start at 1 while RacerLapTimes starts at 0, so the time at index 0 belongs
        // to lap 1.
        const LapTelemetryLap* lap = racer.Telemetry.Lap(static_cast<int>(i) + 1);
        const float time = racer.RacerLapTimes[i];
        // The strict comparison keeps the earlier of two equally fast laps.
        if (lap != nullptr && std::isfinite(time) && (best == nullptr || time < bestTime)) {
            best = lap;
            bestTime = time;
        }
    }
    return best != nullptr ? best : racer.Telemetry.LastLap();
}

bool LapTelemetryPlot::CanPlot(const std::vector<std::shared_ptr<Racer_Detail>>& racers) {
    int withLaps = 0;
    for (const std::shared_ptr<Racer_Detail>& racer : racers) {
        // The count goes up only for a racer with telemetry, and the search stops at the second,
        // as a plot needs a subject and a different rival.
        if (HasTelemetry(racer.get()) && ++withLaps == 2) return true;
    }
    return false;
}

LapTelemetryPlot::LapTelemetryPlot()
    : background_(Fill({0.0f, 0.0f, 0.0f, 0.45f})),
      subjectLine_(Fill(kSubjectColour)),
      rivalLine_(Fill(kRivalColour)),
      braking_(Fill({1.0f, 0.2f, 0.2f, 0.28f})),
      text_(Text({0.85f, 0.85f, 0.85f, 1.0f})),
      subjectText_(Text(kSubjectColour, TextAnchor::LowerCenter)),
      rivalText_(Text(kRivalColour, TextAnchor::LowerCenter)),
      subjectTitle_(Text(kSubjectColour)),
      rivalTitle_(Text(kRivalColour)) {}

// Walks the list from the current rival in the direction of STEP, wrapping at both ends, to the
// next racer with telemetry who is not the subject. The last try comes back to the rival itself,
// so with only two candidates the choice stays the same.
void LapTelemetryPlot::PickRival(const std::vector<std::shared_ptr<Racer_Detail>>& racers, int step) {
    const int count = static_cast<int>(racers.size());
    int at = 0;
    while (at < count && racers[static_cast<size_t>(at)].get() != rival_) ++at;
    for (int tried = 1; tried <= count; ++tried) {
        // The remainder of a negative number is negative in C++, hence the added count: from index
        // 0 of 4 with step -1, (-1 % 4 + 4) % 4 = 3.
        const Racer_Detail* next =
            racers[static_cast<size_t>(((at + step * tried) % count + count) % count)].get();
        if (next != subject_ && HasTelemetry(next)) {
            rival_ = next;
            return;
        }
    }
}

void LapTelemetryPlot::Draw(const Rect& rect, const std::vector<std::shared_ptr<Racer_Detail>>& racers) {
    // The subject: the player, else the winner; the rival at first: the winner, else the runner-up.
    const Racer_Detail* player = nullptr;
    const Racer_Detail* winner = nullptr;
    const Racer_Detail* runnerUp = nullptr;
    for (const std::shared_ptr<Racer_Detail>& racer : racers) {
        if (!HasTelemetry(racer.get())) continue;
        if (racer->IsPlayer && player == nullptr) player = racer.get();
        // Winner and runner-up are simply the first two listed racers with telemetry, so the list
        // has to be in race order.
        if (winner == nullptr) {
            winner = racer.get();
        } else if (runnerUp == nullptr) {
            runnerUp = racer.get();
        }
    }
    subject_ = player != nullptr ? player : winner;
    // The rival kept from the last frame is looked up by address before it is dereferenced,
    // because the racer may have left the list since. It is also dropped once it has become the
    // subject.
    const bool rivalListed = std::any_of(racers.begin(), racers.end(), [this](const auto& racer) {
        return racer.get() == rival_ && rival_ != subject_ && HasTelemetry(rival_);
    });
    if (!rivalListed) rival_ = winner != subject_ ? winner : runnerUp;
    if (subject_ == nullptr || rival_ == nullptr) return;

    const Rect buttons(rect.x + rect.width - 2.0f * kButtonWidth, rect.y, kButtonWidth, kTitleHeight - 2.0f);
    // The buttons come before the laps are fetched, so a click already changes the title and lines
    // drawn below.
    if (Gui::Button(buttons, "<")) PickRival(racers, -1);
    if (Gui::Button(Rect(buttons.x + kButtonWidth, buttons.y, kButtonWidth, buttons.height), ">")) {
        PickRival(racers, 1);
    }
    // Both dereferences rely on the choices above: subject and rival were each accepted only after
    // HasTelemetry found a lap.
    const LapTelemetryLap& subjectLap = *BestTelemetryLap(*subject_);
    const LapTelemetryLap& rivalLap = *BestTelemetryLap(*rival_);
    DrawTitle(Rect(rect.x, rect.y, rect.width - 2.0f * kButtonWidth, kTitleHeight), subjectLap, rivalLap);

    const Rect frame(rect.x, rect.y + kTitleHeight, rect.width, rect.height - kTitleHeight);
    Gui::Box(frame, "", background_);
    // One axis band is kept above the area and one below: a rect 190 high leaves a frame of 168
    // and an area of 136.
    const Rect area(frame.x + 4.0f, frame.y + kAxisBand, frame.width - 8.0f, frame.height - 2.0f * kAxisBand);
    // The longer of the two lap lengths is used, so that neither lap is squeezed against the right
    // edge.
    const LapPlotScale scale =
        ScalePlot(area, std::max(subject_->Telemetry.LapLength(), rival_->Telemetry.LapLength()), &subjectLap,
                  &rivalLap);
    // Only the subject's braking is shaded, and it is drawn first so that the lines stay readable
    // over it.
    DrawBraking(scale, subjectLap);
    DrawLine(scale, rivalLap, rivalLine_, rivalText_);
    DrawLine(scale, subjectLap, subjectLine_, subjectText_);  // the player's line on top

    scratch_.clear();
    scratch_ += FloatText(scale.topSpeed);
    scratch_ += " km/h";
    Gui::Label(Rect(frame.x + 4.0f, frame.y, 100.0f, kAxisBand), scratch_, text_);
    scratch_.clear();
    scratch_ += FloatText(std::round(scale.lapLength));
    scratch_ += " m";
    Gui::Label(Rect(frame.x + frame.width - 80.0f, area.y + area.height, 76.0f, kAxisBand), scratch_, text_);
    Gui::Label(Rect(frame.x + 4.0f, area.y + area.height, 200.0f, kAxisBand), "braking shaded", text_);
}

void LapTelemetryPlot::DrawTitle(const Rect& rect, const LapTelemetryLap& subject,
                                 const LapTelemetryLap& rival) {
    scratch_.clear();
    scratch_ += subject_->RacerName;
    scratch_ += " lap ";
    scratch_ += FloatText(static_cast<float>(subject.lap));
    Gui::Label(Rect(rect.x, rect.y, rect.width / 2.0f, rect.height), scratch_, subjectTitle_);
    scratch_.clear();
    scratch_ += "vs ";
    scratch_ += rival_->RacerName;
    scratch_ += " lap ";
    scratch_ += FloatText(static_cast<float>(rival.lap));
    Gui::Label(Rect(rect.x + rect.width / 2.0f, rect.y, rect.width / 2.0f, rect.height), scratch_,
               rivalTitle_);
}

void LapTelemetryPlot::DrawBraking(const LapPlotScale& scale, const LapTelemetryLap& lap) {
    const std::vector<LapTelemetrySample>& samples = lap.samples;
    // One band per stretch of braking samples, to the sample after the stretch.
    for (size_t i = 0; i < samples.size();) {
        // Written as a negated comparison so that a NaN brake value counts as not braking.
        if (!(samples[i].brake > kBrakingFrom)) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < samples.size() && samples[i].brake > kBrakingFrom) ++i;
        const float x0 = scale.At(samples[start].distance, 0.0f).x;
        // If samples 3 to 5 brake, the band runs from sample 3 to sample 6. A stretch reaching the
        // end of the lap stops at the last sample, and the minimum width of 1 keeps a band of no
        // length visible.
        const float x1 = scale.At(samples[std::min(i, samples.size() - 1)].distance, 0.0f).x;
        Gui::Box(Rect(x0, scale.area.y, std::max(1.0f, x1 - x0), scale.area.height), "", braking_);
    }
}

void LapTelemetryPlot::DrawLine(const LapPlotScale& scale, const LapTelemetryLap& lap, const GuiStyle& line,
                                const GuiStyle& gearText) {
    const std::vector<LapTelemetrySample>& samples = lap.samples;
    // One box per pair of samples: across from one to the next, up or down between them.
    int shownGear = 0;  // the last forward or reverse gear; the neutral of a change is no change
    for (size_t i = 0; i < samples.size(); ++i) {
        const Vector2 at = scale.At(samples[i].distance, samples[i].speed);
        const Vector2 next =
            i + 1 < samples.size() ? scale.At(samples[i + 1].distance, samples[i + 1].speed) : at;
        const float top = std::min(at.y, next.y) - kLineThickness / 2.0f;
        // From (10, 50) to (13, 40) the box starts at y 39, 3 wide and 12 high, so neighbouring
        // boxes join without a gap. The last sample has no successor and becomes a 2 by 2 dot.
        Gui::Box(Rect(at.x, top, std::max(kLineThickness, next.x - at.x),
                      std::fabs(next.y - at.y) + kLineThickness),
                 "", line);
        const int gear = samples[i].gear;
        if (gear == 0) continue;
        // Gears 3, 0, 4 give one mark, at the 4, and 3, 0, 3 give none. The first gear of the lap
        // is not marked, as nothing came before it.
        if (shownGear != 0 && gear != shownGear) {
            Gui::Box(Rect(at.x - 0.5f, at.y - kGearMark, 1.0f, 2.0f * kGearMark), "", line);
            Gui::Label(Rect(at.x - 10.0f, at.y - kGearMark - 14.0f, 20.0f, 14.0f), GearText(gear), gearText);
        }
        shownGear = gear;
    }
}

}  // namespace vtr
