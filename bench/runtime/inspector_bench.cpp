// The debug overlay's inspector shown over a running race: an all-computer race of 8 cars on
// Demo-Circuit, headless, the inspector listing the template instances with the first car open to
// its fields (they fill the window). Prints the CPU per frame and the heap allocations of the measured
// frames, which must be none (exit code 1 otherwise).
//
//   bench_inspector [--seconds S]   (default 20 simulated seconds after a 5 s warm-up)

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/common/allocation_counter.h"
#include "bench/common/headless_race.h"
#include "platform/core/engine.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_recorder.h"
#include "platform/io/settings.h"
#include "platform/runtime/backends.h"
#include "platform/runtime/command_line.h"

namespace fs = std::filesystem;
using namespace vtr;

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;  // s
constexpr double kWarmUp = 5.0;             // simulated s

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int FramesFor(double seconds) {
    return static_cast<int>(seconds / kFrameTime + 0.5);
}

// Clicks the button TEXT of the last GUI pass; false when the pass drew none.
bool Press(Engine& engine, GuiModule& gui, std::string_view text) {
    if (!gui.Recorder().PressButton(text)) return false;
    engine.RunFrames(2);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 20.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string_view(argv[i]) == "--seconds") seconds = std::atof(argv[i + 1]);
    }
    if (!(seconds > 0.0)) {
        std::fprintf(stderr, "usage: bench_inspector [--seconds S] (S above 0)\n");
        return 2;
    }
    // Settings, saved data and state go to a scratch folder, never to the user's folders.
    const fs::path scratch =
        fs::temp_directory_path() / ("vantor-bench-inspector-" + std::to_string(getpid()));
    bench::HeadlessRace race =
        bench::PrepareHeadlessRace(fs::path(VANTOR_SOURCE_DIR) / "resources", scratch, kFrameTime, 1);
    race.run.debugOverlay = true;

    int status = 0;
    {
        Engine engine(race.config);
        if (AddBackends(engine, race.run) != 0) return 1;
        for (const char* assignment :
             {"_RaceManager/Race_Manager.HumanRacerPrefab=null", "_RaceManager/Race_Manager.RacePlayers=8",
              "_RaceManager/Race_Manager.RaceLaps=1000"}) {
            std::string error;
            if (!engine.AddFieldOverride(assignment, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
        }
        if (!engine.LoadSceneNow("Demo-Circuit")) return 1;
        GuiModule& gui = *engine.FindModule<GuiModule>();
        gui.UseScriptedInput();
        engine.RunFrames(2);
        if (!Press(engine, gui, "Template instances only")) {
            std::fprintf(stderr, "The inspector is not shown:\n%s\n", gui.Recorder().Describe().c_str());
            return 1;
        }
        std::string firstCar;
        for (const GuiRecordedItem& item : gui.Recorder().Items()) {
            if (item.kind == GuiItemKind::Button && item.text.starts_with("+ ")) {
                firstCar = item.text;
                break;
            }
        }
        if (firstCar.empty() || !Press(engine, gui, firstCar)) {
            std::fprintf(stderr, "No car to open in the inspector:\n%s\n", gui.Recorder().Describe().c_str());
            return 1;
        }
        engine.RunFrames(FramesFor(kWarmUp));

        const int frames = FramesFor(seconds);
        const long allocationsBefore = bench::AllocationCount();
        const double cpuBefore = ProcessCpuSeconds();
        engine.RunFrames(frames);
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        const long allocations = bench::AllocationCount() - allocationsBefore;
        std::printf(
            "Demo-Circuit, 8 computer cars, the inspector shown with a car open: %d frames, %.1f us CPU "
            "per frame, %ld heap allocations\n",
            frames, cpu / frames * 1e6, allocations);
        std::printf("allocation check: %s\n", allocations == 0 ? "passed" : "FAILED");
        status = allocations == 0 ? 0 : 1;
    }
    Settings::Close();
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return status;
}
