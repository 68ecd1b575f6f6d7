// Headless all-computer races on Demo-Circuit, run by the engine in-process as the headless runner
// runs them, for 1, 8 and 16 cars: after a warm-up (the countdown and the first seconds of
// racing) a fixed simulated time is measured for wall time, process CPU time, physics steps, heap
// allocations (through a counting operator new that is on only while the measured frames run; the
// allocation check under each row passes only when there was none) and peak resident memory. Each car count
// runs in a process of its own, so that the peak memory is that race's alone and only one engine ever exists
// in a process. Under callgrind (valgrind --tool=callgrind --instr-atstart=no) only the measured
// frames are instrumented, so its total is the window's instruction count.
//
//   bench_race_speed [--cars 1,8,16] [--seconds 120] [--warmup 10] [--seed 1]
//   bench_race_speed --cars 8 --trace-allocations 20 2>&1 | c++filt   # who allocates in the window

#include <execinfo.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "bench/common/headless_race.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/time_control.h"
#include "platform/core/world.h"
#include "platform/io/settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/backends.h"
#include "platform/runtime/command_line.h"
#include "vehicle/car_setup.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

extern char** environ;

namespace {

// Counted only while the measured frames run; split by whether a physics step was running.
std::atomic<bool> g_counting{false};
std::atomic<int64_t> g_allocations{0};
std::atomic<int64_t> g_stepAllocations{0};
// The first this many counted allocations print their call stack to stderr.
int64_t g_traceAllocations = 0;
thread_local bool t_tracing = false;

void TraceAllocation(int64_t index) {
    if (t_tracing) return;
    t_tracing = true;
    void* frames[24];
    const int depth = backtrace(frames, 24);
    const std::string title = "allocation " + std::to_string(index + 1) +
                              (vtr::Time::InPhysicsStep() ? " (in a physics step):\n" : ":\n");
    (void)!write(STDERR_FILENO, title.data(), title.size());
    backtrace_symbols_fd(frames + 2, depth - 2, STDERR_FILENO);  // without this function and its caller
    t_tracing = false;
}

void CountAllocation() {
    if (!g_counting.load(std::memory_order_relaxed) || t_tracing) return;
    const int64_t index = g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (vtr::Time::InPhysicsStep()) g_stepAllocations.fetch_add(1, std::memory_order_relaxed);
    if (index < g_traceAllocations) TraceAllocation(index);
}

}  // namespace

// Counting replacements of the global allocation functions. The array and nothrow forms of the
// library call these; the aligned ones do not, so they are replaced too. (GCC flags the malloc/free
// pairing of a replaced operator new and delete as a mismatch; it is the documented way to replace
// them.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    CountAllocation();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, std::align_val_t alignment) {
    CountAllocation();
    const size_t align = static_cast<size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const size_t rounded = (size == 0 ? align : (size + align - 1) / align * align);
    if (void* p = std::aligned_alloc(align, rounded)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace vtr {
namespace {

namespace fs = std::filesystem;

constexpr float kFrameTime = 1.0f / 60.0f;  // the headless runner's default frame

struct Options {
    std::vector<int> cars{1, 8, 16};
    double seconds = 120.0;
    double warmup = 10.0;  // the 4.5 s countdown and the cars spread out after the start
    uint64_t seed = 1;
    int64_t traceAllocations = 0;
    bool header = true;
};

struct Figures {
    int requestedCars = 0;
    int cars = 0;  // as spawned: the grid has as many places as the track has spawn points
    double simulated = 0.0;
    double wall = 0.0;
    double cpu = 0.0;
    int64_t steps = 0;
    int64_t frames = 0;
    int64_t allocations = 0;
    int64_t stepAllocations = 0;
    double peakRssMb = 0.0;
    double meanKmh = 0.0;  // at the end of the window: the cars are racing, not parked
};

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

int FramesFor(double seconds) {
    return static_cast<int>(seconds / kFrameTime + 0.5);
}

// Settings, saved data and state go to SCRATCH, never to the user's folders.
std::optional<Figures> RunRace(const Options& options, int cars, const fs::path& scratch) {
    const bench::HeadlessRace race = bench::PrepareHeadlessRace(fs::path(VANTOR_SOURCE_DIR) / "resources", scratch,
                                                                kFrameTime, options.seed);

    std::optional<Figures> result;
    {
        Engine engine(race.config);
        if (AddBackends(engine, race.run) != 0) return std::nullopt;
        // Enough laps that no car finishes (and parks) inside the window.
        const std::vector<std::string> overrides = {
            "_RaceManager/Race_Manager.HumanRacerPrefab=null",
            "_RaceManager/Race_Manager.RacePlayers=" + std::to_string(cars),
            "_RaceManager/Race_Manager.RaceLaps=1000",
        };
        for (const std::string& assignment : overrides) {
            std::string error;
            if (!engine.AddFieldOverride(assignment, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return std::nullopt;
            }
        }
        if (!engine.LoadSceneNow("Demo-Circuit")) {
            std::fprintf(stderr, "The scene \"Demo-Circuit\" could not be loaded\n");
            return std::nullopt;
        }
        engine.RunFrames(FramesFor(options.warmup));

        Figures figures;
        figures.requestedCars = cars;
        const double gameStart = Time::GameTimeDouble();
        const uint64_t stepsStart = TimeControl::PhysicsStepCount();
        const int64_t framesStart = Time::FrameCount();
        const double cpuStart = ProcessCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        g_allocations = 0;
        g_stepAllocations = 0;
        g_counting = true;
        CALLGRIND_START_INSTRUMENTATION;
        engine.RunFrames(FramesFor(options.seconds));
        CALLGRIND_STOP_INSTRUMENTATION;
        g_counting = false;
        const auto wallEnd = std::chrono::steady_clock::now();
        figures.cpu = ProcessCpuSeconds() - cpuStart;
        figures.wall = std::chrono::duration<double>(wallEnd - wallStart).count();
        figures.simulated = Time::GameTimeDouble() - gameStart;
        figures.steps = static_cast<int64_t>(TimeControl::PhysicsStepCount() - stepsStart);
        figures.frames = Time::FrameCount() - framesStart;
        figures.allocations = g_allocations;
        figures.stepAllocations = g_stepAllocations;

        const std::vector<VtrCar_Setup*> spawned = FindObjectsOfType<VtrCar_Setup>();
        figures.cars = static_cast<int>(spawned.size());
        double kmh = 0.0;
        for (VtrCar_Setup* car : spawned) {
            if (const Rigidbody* body = car->GetComponent<Rigidbody>())
                kmh += body->Velocity().Magnitude() * 3.6;
        }
        figures.meanKmh = spawned.empty() ? 0.0 : kmh / static_cast<double>(spawned.size());
        if (engine.QuitRequested()) {
            std::fprintf(stderr, "The engine quit during the race (exit code %d)\n", engine.ExitCode());
            return std::nullopt;
        }
        result = figures;
    }
    Settings::Close();
    if (result) result->peakRssMb = PeakRssMb();
    return result;
}

void PrintHeader() {
    std::printf("%5s %5s %8s %7s %9s %12s %13s %11s %11s %8s %7s\n", "asked", "cars", "sim s", "wall s",
                "sim/wall", "CPU ms/car/s", "CPU us/car/st", "alloc/step", "alloc/frame", "peak MB", "km/h");
    std::fflush(stdout);
}

void PrintRow(const Figures& f) {
    const double cars = f.cars > 0 ? f.cars : 1;
    const double steps = f.steps > 0 ? static_cast<double>(f.steps) : 1.0;
    const double frames = f.frames > 0 ? static_cast<double>(f.frames) : 1.0;
    std::printf("%5d %5d %8.1f %7.3f %9.1f %12.4f %13.2f %11.3f %11.3f %8.1f %7.1f\n", f.requestedCars,
                f.cars, f.simulated, f.wall, f.simulated / f.wall, f.cpu * 1e3 / (cars * f.simulated),
                f.cpu * 1e6 / (cars * steps), static_cast<double>(f.allocations) / steps,
                static_cast<double>(f.allocations) / frames, f.peakRssMb, f.meanKmh);
    std::printf(
        "      (%lld physics steps, %lld frames; %lld allocations, %lld of them inside physics steps)\n",
        static_cast<long long>(f.steps), static_cast<long long>(f.frames),
        static_cast<long long>(f.allocations), static_cast<long long>(f.stepAllocations));
    // A steady-state race allocates nothing: not in physics steps, not in frames.
    if (f.allocations == 0) {
        std::printf("      allocation check: passed, no heap allocation in the measured window\n");
    } else {
        std::printf(
            "      allocation check: FAILED, %lld heap allocations in the measured window "
            "(--trace-allocations 20 shows where)\n",
            static_cast<long long>(f.allocations));
    }
    std::fflush(stdout);
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--no-header") {
            options.header = false;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", flag.c_str());
            return false;
        }
        const std::string value = argv[++i];
        char* end = nullptr;
        if (flag == "--cars") {
            options.cars.clear();
            const char* p = value.c_str();
            while (*p != '\0') {
                const long n = std::strtol(p, &end, 10);
                if (end == p || n < 1 || n > 64 || (*end != ',' && *end != '\0')) {
                    std::fprintf(stderr, "--cars wants a list of counts from 1 to 64, e.g. 1,8,16\n");
                    return false;
                }
                options.cars.push_back(static_cast<int>(n));
                p = *end == ',' ? end + 1 : end;
            }
            if (options.cars.empty()) return false;
        } else if (flag == "--seconds" || flag == "--warmup") {
            const double seconds = std::strtod(value.c_str(), &end);
            if (*end != '\0' || !(seconds >= 0.0 && seconds <= 86400.0) ||
                (flag == "--seconds" && seconds <= 0.0)) {
                std::fprintf(stderr, "%s wants simulated seconds\n", flag.c_str());
                return false;
            }
            (flag == "--seconds" ? options.seconds : options.warmup) = seconds;
        } else if (flag == "--trace-allocations") {
            const long long count = std::strtoll(value.c_str(), &end, 10);
            if (*end != '\0' || value.empty() || count < 0) {
                std::fprintf(stderr, "--trace-allocations wants a count\n");
                return false;
            }
            options.traceAllocations = count;
        } else if (flag == "--seed") {
            const unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
            if (*end != '\0' || value.empty()) {
                std::fprintf(stderr, "--seed wants a whole number\n");
                return false;
            }
            options.seed = seed;
        } else {
            std::fprintf(stderr, "Unknown option %s\n", flag.c_str());
            return false;
        }
    }
    return true;
}

// Runs one car count in a child process of this executable; false when it failed.
bool RunInChild(const char* self, const Options& options, int cars) {
    const std::vector<std::string> args = {self,
                                           "--cars",
                                           std::to_string(cars),
                                           "--seconds",
                                           std::to_string(options.seconds),
                                           "--warmup",
                                           std::to_string(options.warmup),
                                           "--seed",
                                           std::to_string(options.seed),
                                           "--trace-allocations",
                                           std::to_string(options.traceAllocations),
                                           "--no-header"};
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        return false;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int Main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    if (options.header) {
        std::printf(
            "Demo-Circuit, all computer cars, %.0f s simulated after %.0f s warm-up, %.4f s frames, seed "
            "%llu\n",
            options.seconds, options.warmup, static_cast<double>(kFrameTime),
            static_cast<unsigned long long>(options.seed));
        PrintHeader();
    }
    if (options.cars.size() > 1) {
        bool ok = true;
        for (int cars : options.cars) ok = RunInChild(argv[0], options, cars) && ok;
        return ok ? 0 : 1;
    }

    if (options.traceAllocations > 0) {
        void* frame[1];
        backtrace(frame, 1);  // its first call loads the unwinder, which allocates
        g_traceAllocations = options.traceAllocations;
    }
    std::string pattern = (fs::temp_directory_path() / "vantor-race-speed-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::optional<Figures> figures = RunRace(options, options.cars.front(), pattern);
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    if (!figures) return 1;
    PrintRow(*figures);
    return 0;
}

}  // namespace
}  // namespace vtr

int main(int argc, char** argv) {
    return vtr::Main(argc, argv);
}
