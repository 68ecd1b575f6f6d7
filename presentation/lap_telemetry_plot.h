#pragma once
// The lap plot of the results screens: speed along the lap of the player's best lap against
// another racer's (the winner's at first; "<" and ">" pick any other racer), the braking zones of
// the player's lap shaded and every gear change of both laps marked with the gear engaged. A race
// without a player compares the winner with the runner-up. The HUDs own one each and draw it into
// their results windows; it keeps its styles and texts, so a frame allocates nothing once drawn.

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/gui_style.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace vtr {

class Racer_Detail;
struct LapTelemetryLap;

// Where the plot puts a sample: the lap's start at the left edge, its length at the right, 0 km/h
// at the bottom, topSpeed at the top.
struct LapPlotScale {
    Rect area;               // GUI pixels of the plotting area inside the plot's frame
    float lapLength = 0.0f;  // world units across
    float topSpeed = 0.0f;   // km/h up: the fastest sample rounded up to 50 km/h, 50 at least

    Vector2 At(float distance, float kmh) const;
};

LapPlotScale ScalePlot(const Rect& area, float lapLength, const LapTelemetryLap* first,
                       const LapTelemetryLap* second);

// The telemetry of the racer's fastest lap, else of its last recorded lap; nullptr when none was
// recorded.
const LapTelemetryLap* BestTelemetryLap(const Racer_Detail& racer);

class LapTelemetryPlot {
public:
    LapTelemetryPlot();

    // Two racers have recorded laps: there is something to compare.
    static bool CanPlot(const std::vector<std::shared_ptr<Racer_Detail>>& racers);
    // Draws into RECT (coordinates of the current window or group) for RACERS in results order;
    // nothing without two racers with recorded laps.
    void Draw(const Rect& rect, const std::vector<std::shared_ptr<Racer_Detail>>& racers);

    // The racers compared, from the last Draw: the player (or the winner), and the other one.
    const Racer_Detail* Subject() const { return subject_; }
    const Racer_Detail* Rival() const { return rival_; }

private:
    // The next (STEP 1) or previous (−1) racer with telemetry after the current rival, skipping the subject.
    void PickRival(const std::vector<std::shared_ptr<Racer_Detail>>& racers, int step);
    // The player's braking zones as bands over the plot's height.
    void DrawBraking(const LapPlotScale& scale, const LapTelemetryLap& lap);
    // The speed line, and at each gear change a mark with the gear engaged.
    void DrawLine(const LapPlotScale& scale, const LapTelemetryLap& lap, const GuiStyle& line,
                  const GuiStyle& gearText);
    void DrawTitle(const Rect& rect, const LapTelemetryLap& subject, const LapTelemetryLap& rival);

    const Racer_Detail* subject_ = nullptr;
    const Racer_Detail* rival_ = nullptr;
    GuiStyle background_;
    GuiStyle subjectLine_;
    GuiStyle rivalLine_;
    GuiStyle braking_;
    GuiStyle text_;
    GuiStyle subjectText_;
    GuiStyle rivalText_;
    GuiStyle subjectTitle_;
    GuiStyle rivalTitle_;
    std::string scratch_;
};

}  // namespace vtr
