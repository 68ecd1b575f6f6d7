// Whole races in the fixture race scene, from the countdown to the announced end, with the desktop
// services of a real run: the gateway object of the scene signs in to the local social service,
// and the player's race time lands in the leaderboard database of a temporary data folder, where
// it survives a restart. Every race type is run to its end and its final standings checked against
// the order the race type ranks by.
//
// No cars are spawned: a script writes the records from the race clock the way the cars'
// registration components would. Each racer covers the track at a constant pace from its grid
// lead, counts a lap at each crossing of the line (finishing after the race's laps), takes a speed
// sample at two checkpoints of every lap, and leaves the race at a crossing while the lap knockout
// names it the last racer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/master_center_ios.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/gui/gui_module.h"
#include "platform/io/paths.h"
#include "platform/io/settings.h"
#include "platform/services/leaderboard_store.h"
#include "platform/services/services_module.h"
#include "race/race_manager.h"
#include "tests/platform/io/temp_dir.h"
#include "tests/race/race_scene_support.h"
#include "tests/race/race_test_doubles.h"

namespace vtr {
namespace {

using test::json;

// The board and player name of the fixture's services settings (tests/fixtures/race/services.json).
constexpr std::string_view kFixtureBoard = "fixture.best_race_time";
constexpr std::string_view kPlayerName = "Mara O'Quill";
// Where the player's car and the sign-in read the player's name from.
constexpr std::string_view kPlayerNameSetting = "KelvaneUserName";
// Longer than any race here, countdown included, at 60 frames a second.
constexpr int kMaxRaceFrames = 60 * 120;
// Frames run after the end is announced, to see that it is announced once.
constexpr int kFramesAfterTheEnd = 60;

// One racer of a scripted race.
struct ScriptedRacer {
    std::string name;
    float lapsPerSecond = 0.1f;
    float gridLead = 0.0f;  // laps ahead at the start
    float trapKmh = 0.0f;   // speed at every checkpoint
    bool player = false;
};

// Registers a record for every racer and moves them along the race clock.
class ScriptedRace {
public:
    // Checkpoints at these fractions of a lap.
    static constexpr float kCheckpoints[] = {0.25f, 0.75f};

    ScriptedRace(Race_Manager& manager, const std::vector<ScriptedRacer>& racers) : manager_(manager) {
        for (const ScriptedRacer& script : racers) {
            auto record = std::make_shared<Racer_Detail>();
            record->ID = manager.NewRacerID();
            record->RacerName = script.name;
            record->RacerLap = 1.0;
            record->IsPlayer = script.player;
            record->RacerDistance =
                (static_cast<float>(manager.RaceLaps) - script.gridLead) * manager.RaceLength;
            manager.RegisterToGame(record);
            entries_.push_back({script, std::move(record)});
        }
    }

    // The racers' state at the current race clock; run after every frame.
    void Update() {
        if (!manager_.IsRaceStarted) return;
        const int laps = manager_.RaceLaps;
        for (Entry& entry : entries_) {
            Racer_Detail& record = *entry.record;
            if (record.RacerFinished) continue;
            const float progress = entry.script.gridLead + entry.script.lapsPerSecond * manager_.TimeTotal;
            while (entry.checkpointsPassed < CheckpointsBefore(progress, laps)) {
                if (!record.RacerSectorSpeedAndTime) record.RacerSectorSpeedAndTime.emplace();
                record.RacerSectorSpeedAndTime->push_back(
                    {static_cast<int32_t>(record.RacerLap), 0.0f, entry.script.trapKmh});
                ++entry.checkpointsPassed;
            }
            if (progress >= static_cast<float>(record.RacerLap)) Cross(record);
            record.RacerDistance =
                record.RacerFinished && !record.RacerDestroyed
                    ? (static_cast<float>(laps) - static_cast<float>(record.RacerLap)) * manager_.RaceLength
                    : (static_cast<float>(laps) - progress) * manager_.RaceLength;
        }
    }

    std::shared_ptr<Racer_Detail> Record(std::string_view name) const {
        for (const Entry& entry : entries_) {
            if (entry.script.name == name) return entry.record;
        }
        return nullptr;
    }

private:
    struct Entry {
        ScriptedRacer script;
        std::shared_ptr<Racer_Detail> record;
        int checkpointsPassed = 0;
    };

    static int CheckpointsBefore(float progress, int laps) {
        const float lapsDone = std::floor(progress);
        int passed = 2 * static_cast<int>(lapsDone);
        for (const float at : kCheckpoints) passed += (progress - lapsDone >= at) ? 1 : 0;
        return std::min(passed, 2 * laps);
    }

    // A crossing of the line: a lap more, the finish after the last lap, and out of the race
    // when the lap knockout named this racer last.
    void Cross(Racer_Detail& record) const {
        record.RacerLap += 1.0;
        if (record.RacerLap > manager_.RaceLaps) {
            record.RacerFinished = true;
            record.RacerTotalTime = manager_.TimeTotal;
        }
        if (record.ID == manager_.LastRacerID) {
            record.RacerFinished = true;
            record.RacerDestroyed = true;
            record.RacerTotalTime = manager_.TimeTotal;
        }
    }

    Race_Manager& manager_;
    std::vector<Entry> entries_;
};

// What each race type ranks by, smaller first: in distance races the finishers by race time, then
// the knocked-out racers, the last to leave first, then those still driving by remaining
// distance; in speed traps the checkpoint speeds, highest first.
std::tuple<int, float> RankingKey(const Race_Manager& manager, const Racer_Detail& racer) {
    if (manager.RaceType == RaceTypeEnum::Speedtrap) {
        return {0, manager.SpeedTrapMode == eSpeedTrapMode::HighestSpeed ? -racer.RacerHighestSpeed()
                                                                         : -racer.RacerSumOfSpeeds()};
    }
    if (racer.RacerDestroyed) return {1, -racer.RacerTotalTime};
    if (racer.RacerFinished) return {0, racer.RacerTotalTime};
    return {2, racer.RacerDistance};
}

std::vector<std::string> Names(const Race_Manager& manager) {
    std::vector<std::string> names;
    for (const auto& racer : manager.RegisteredRacers()) names.push_back(racer->RacerName);
    return names;
}

std::vector<float> Standings(const Race_Manager& manager) {
    std::vector<float> standings;
    for (const auto& racer : manager.RegisteredRacers()) standings.push_back(racer->RacerStanding);
    return standings;
}

class RaceLeaderboard : public test::RaceSceneTest {
protected:
    void SetUp() override {
        Paths::SetDataDir(data_ / "data");
        Settings::SetString(kPlayerNameSetting, kPlayerName);
    }

    void TearDown() override {
        RaceSceneTest::TearDown();
        Paths::SetDataDir({});
        EXPECT_EQ(MasterCenter_IOS::Instance(), nullptr);
    }

    // A fresh engine with the GUI and the desktop services of a headless run, their settings read
    // from the fixture resources, and the fixture race scene with a services gateway object;
    // CONFIGURE sets the race up before its start step, which runs here. The countdown starts
    // from 3.
    Race_Manager& LoadRace(const std::function<void(Race_Manager&)>& configure = {}) {
        log_.Clear();
        CreateEngine();
        engine_->AddModule(std::make_unique<GuiModule>(GuiBackend::Recording));
        auto module = std::make_unique<ServicesModule>();
        services_ = module.get();
        engine_->AddModule(std::move(module));
        Race_Manager& manager = Load("race_grid.json", [](json& scene) {
            scene["objects"].push_back(
                {{"name", "_MasterCenter"}, {"components", json::array({{{"type", "MasterCenter_IOS"}}})}});
        });
        manager.HumanRacerPrefab.reset();
        manager.AIRacerPrefab.clear();
        manager.TimerCountdownFrom = 3;
        if (configure) configure(manager);
        Start();
        return manager;
    }

    // Runs frames until the gateway's sign-in has been delivered.
    void SignIn() {
        for (int frame = 0; frame < 10 && !services_->Social().IsAuthenticated(); ++frame)
            engine_->RunFrame();
        ASSERT_TRUE(services_->Social().IsAuthenticated());
        EXPECT_EQ(log_.Count(LogLevel::Info, "Login Sucess"), 1);
    }

    // Runs frames, moving the racers after each, until the end of the race has been announced, and
    // a second more.
    void RunToTheEnd(const Race_Manager& manager, ScriptedRace& race) {
        for (int frame = 0; frame < kMaxRaceFrames && !manager.isRaceFinishPushed; ++frame) {
            engine_->RunFrame();
            race.Update();
        }
        ASSERT_TRUE(manager.isRaceFinishPushed) << "no end within " << kMaxRaceFrames << " frames";
        for (int frame = 0; frame < kFramesAfterTheEnd; ++frame) {
            engine_->RunFrame();
            race.Update();
        }
    }

    // The fixture board as stored in the database file, read through a connection of its own.
    std::vector<LeaderboardEntry> BoardRows() const {
        LeaderboardStore store(data_ / "data" / std::string(kLeaderboardFileName));
        std::optional<LeaderboardPage> page =
            store.BestScores(kFixtureBoard, LeaderboardOrder::LowerIsBetter, kPlayerName, 100);
        EXPECT_TRUE(page.has_value()) << "the leaderboard database could not be read";
        return page ? page->top : std::vector<LeaderboardEntry>{};
    }

    static test::TestRaceHud& Hud() { return *FindObject("_RaceManager")->GetComponent<test::TestRaceHud>(); }

    testing::TempDir data_;
    ServicesModule* services_ = nullptr;  // owned by the engine
};

TEST_F(RaceLeaderboard, PlayersTimeLandsInTheLocalLeaderboardAndSurvivesARestart) {
    Race_Manager& manager = LoadRace([](Race_Manager& m) {
        m.RaceType = RaceTypeEnum::Sprint;
        m.RaceLaps = 1;
        m.StopRaceOnPlayerFinish = true;
    });
    ASSERT_EQ(services_->Config().leaderboardId, kFixtureBoard);
    ASSERT_EQ(services_->Leaderboard().File(), data_ / "data" / std::string(kLeaderboardFileName));
    ASSERT_EQ(MasterCenter_IOS::Instance()->leaderBoardID, kFixtureBoard);
    EXPECT_TRUE(Hud().showCountdown);
    SignIn();

    // The player's lap takes 83.55 s: a score of 83, where rounding would give 84.
    ScriptedRace race(manager, {{"Kemp", 1.0f / 80.0f},
                                {Settings::GetString(kPlayerNameSetting), 1.0f / 83.55f, 0.0f, 0.0f, true},
                                {"Rossa", 1.0f / 90.0f}});
    RunToTheEnd(manager, race);

    const std::shared_ptr<Racer_Detail> player = race.Record(kPlayerName);
    EXPECT_TRUE(manager.IsRaceFinished);
    EXPECT_GT(player->RacerTotalTime, 83.5f);
    EXPECT_LT(player->RacerTotalTime, 83.6f);
    EXPECT_FALSE(race.Record("Rossa")->RacerFinished) << "the player's finish ended the race";
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"Kemp", std::string(kPlayerName), "Rossa"}));
    EXPECT_EQ(Standings(manager), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(Hud().finishedRaceTypes, (std::vector<std::string>{"Sprint"}));
    EXPECT_EQ(log_.Count(LogLevel::Info, "Update Score Success"), 1);

    const std::vector<LeaderboardEntry> rows = BoardRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[0].player, kPlayerName);
    EXPECT_EQ(rows[0].score, 83);
    EXPECT_GT(rows[0].reportedAt, 0);
    EXPECT_EQ(log_.CountAt(LogLevel::Warning), 0);

    // A restart: a new engine and services on the same data folder keep the row, and the
    // gateway's leaderboard screen lists it as the player's own.
    engine_.reset();
    ASSERT_EQ(MasterCenter_IOS::Instance(), nullptr);
    LoadRace();
    SignIn();
    EXPECT_EQ(BoardRows(), rows);
    MasterCenter_IOS::Instance()->Leaderboard_ShowLeaderboard();
    const std::optional<LeaderboardView>& screen = services_->Screens().Leaderboard();
    ASSERT_TRUE(screen.has_value());
    ASSERT_EQ(screen->lines.size(), 1u);
    EXPECT_EQ(screen->lines[0].player, kPlayerName);
    EXPECT_EQ(screen->lines[0].score, "1:23");
    EXPECT_TRUE(screen->lines[0].own);
    EXPECT_EQ(log_.CountAt(LogLevel::Warning), 0);
}

TEST_F(RaceLeaderboard, EveryRaceTypeRunsToOneAnnouncedEndWithStandingsByItsOrder) {
    // Registered in this order. By pace the order is Kemp, the player, Rossa, Vell; the grid has
    // them the other way round, and the field sorts itself out in the first two seconds. At the
    // checkpoints Kemp is fastest, then Rossa, Vell and the player. In the total-speed trap Vell's last
    // sample comes before Rossa finishes, so no finisher's place stands in the way of the speed order.
    const std::vector<ScriptedRacer> racers = {
        {"Rossa", 0.10f, 0.03f, 180.0f},
        {"Vell", 0.09f, 0.04f, 150.0f},
        {std::string(kPlayerName), 0.11f, 0.01f, 120.0f, true},
        {"Kemp", 0.12f, 0.0f, 200.0f},
    };
    const std::vector<std::string> byPace = {"Kemp", std::string(kPlayerName), "Rossa", "Vell"};
    const std::vector<std::string> bySpeed = {"Kemp", "Rossa", "Vell", std::string(kPlayerName)};
    const std::vector<std::string> registered = {"Rossa", "Vell", std::string(kPlayerName), "Kemp"};

    struct Case {
        RaceTypeEnum type;
        int laps;
        bool kickAfter2ndLast = false;
        eSpeedTrapMode trapMode = eSpeedTrapMode::HighestTotalSpeed;
        // The list at the end; empty when the race type ranks nobody.
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {RaceTypeEnum::Sprint, 1, false, eSpeedTrapMode::HighestTotalSpeed, byPace},
        {RaceTypeEnum::Circuit, 2, false, eSpeedTrapMode::HighestTotalSpeed, byPace},
        // Vell is out at the end of the first lap, Rossa at the end of the second.
        {RaceTypeEnum::LapKnockout, 3, false, eSpeedTrapMode::HighestTotalSpeed, byPace},
        // Out as soon as the car ahead starts a lap: Vell at 9.7 s, Rossa at 18.1 s, the player when
        // Kemp finishes.
        {RaceTypeEnum::LapKnockout, 3, true, eSpeedTrapMode::HighestTotalSpeed, byPace},
        // Nobody finishes five laps before the allowance of the first checkpoint runs out.
        {RaceTypeEnum::TimeAttack, 5, false, eSpeedTrapMode::HighestTotalSpeed, {}},
        {RaceTypeEnum::Speedtrap, 2, false, eSpeedTrapMode::HighestTotalSpeed, bySpeed},
        {RaceTypeEnum::Speedtrap, 2, false, eSpeedTrapMode::HighestSpeed, bySpeed},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(RaceTypeName(c.type)) + (c.kickAfter2ndLast ? " kicking" : "") +
                                 " trap mode " + std::to_string(static_cast<int>(c.trapMode));
        Race_Manager& manager = LoadRace([&c](Race_Manager& m) {
            m.RaceType = c.type;
            m.RaceLaps = c.laps;
            m.KickLastRacerAfter2ndLast = c.kickAfter2ndLast;
            m.SpeedTrapMode = c.trapMode;
        });
        SignIn();
        ScriptedRace race(manager, racers);
        RunToTheEnd(manager, race);
        if (HasFailure()) return;

        EXPECT_TRUE(manager.IsRaceStarted) << what;
        EXPECT_TRUE(manager.IsRaceFinished) << what;
        EXPECT_EQ(Hud().finishedRaceTypes, (std::vector<std::string>{std::string(RaceTypeName(c.type))}))
            << what;

        if (c.order.empty()) {
            // No ranking: the list keeps its order and the end marks only its first record.
            EXPECT_EQ(Names(manager), registered) << what;
            EXPECT_EQ(Standings(manager), std::vector<float>(racers.size(), 0.0f)) << what;
            for (const auto& racer : manager.RegisteredRacers())
                EXPECT_EQ(racer->RacerFinished, racer == manager.RegisteredRacers().front()) << what;
        } else {
            EXPECT_EQ(Names(manager), c.order) << what;
            EXPECT_EQ(Standings(manager), (std::vector<float>{1, 2, 3, 4})) << what;
            for (const auto& racer : manager.RegisteredRacers()) EXPECT_TRUE(racer->RacerFinished) << what;
            const auto& list = manager.RegisteredRacers();
            for (size_t i = 1; i < list.size(); ++i) {
                EXPECT_FALSE(RankingKey(manager, *list[i]) < RankingKey(manager, *list[i - 1]))
                    << what << ": " << list[i]->RacerName << " ranks ahead of " << list[i - 1]->RacerName;
            }
        }

        // Not ended through the player's finish with StopRaceOnPlayerFinish: no score is reported,
        // and the board keeps no time that no race gave.
        EXPECT_EQ(log_.Count(LogLevel::Info, "Update Score Success"), 0) << what;
        EXPECT_TRUE(BoardRows().empty()) << what;
    }
}

}  // namespace
}  // namespace vtr
