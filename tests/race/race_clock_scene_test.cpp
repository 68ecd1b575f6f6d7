// The race manager's frame step in the fixture race scene, frame by frame: the countdown, the race
// clock, the standings of every race type, the lap knockout, the time-attack countdown and the
// announced end with its leaderboard score.
//
// No cars are spawned: each test registers records of its own and sets their fields the way the
// cars' registration components would.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/master_center_ios.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/services/recording_services.h"
#include "platform/services/services.h"
#include "presentation/race_audio.h"
#include "race/race_manager.h"
#include "tests/race/race_test_doubles.h"
#include "track/check_point_item.h"

namespace vtr {
namespace {

using test::TestRaceCamera;
using test::TestRaceHud;

const std::filesystem::path kFixtures = std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/fixtures/race";
constexpr float kFrame = 1.0f / 60.0f;  // the headless frame time
constexpr float kLapLength = 1000.0f;
// What the registration component writes for a finished car: nothing left on the lap, with a lap
// count one above the race's laps, so minus one lap length.
constexpr float kFinishedDistance = -kLapLength;

std::shared_ptr<AudioClip> Clip(std::string name) {
    const std::vector<float> silence(800, 0.0f);
    return AudioClip::Create(std::move(name), silence, 1, 8000);
}

class RaceClock : public ::testing::Test {
protected:
    void TearDown() override { engine_.reset(); }

    // The fixture race scene in a fresh headless engine, with spawning off. CONFIGURE changes the
    // manager's settings before its start step, which runs on the first frame.
    Race_Manager& Load(const std::function<void(Race_Manager&)>& configure = {}) {
        engine_.reset();
        EngineConfig config;
        config.headless = true;
        config.resourcesDir = kFixtures;
        config.projectSettingsFile = kFixtures / "project.json";
        config.seed = 7;
        engine_ = std::make_unique<Engine>(config);
        engine_->AddModule(std::make_unique<AudioModule>(AudioBackendKind::Recording));
        if (!engine_->LoadSceneNow((kFixtures / "scenes/race_grid.json").string())) {
            throw std::runtime_error("the fixture scene did not load");
        }
        Race_Manager& manager = *FindObjectOfType<Race_Manager>();
        manager.HumanRacerPrefab.reset();
        manager.AIRacerPrefab.clear();
        // The layer collision switches are process-wide; the set-up tests cover them.
        manager.MoveRespawnToIgnoreLayer = false;
        if (configure) configure(manager);
        return manager;
    }

    // The scene loaded and the race under way: no countdown, started on the first frame.
    Race_Manager& LoadStarted(const std::function<void(Race_Manager&)>& configure = {}) {
        Race_Manager& manager = Load([&configure](Race_Manager& m) {
            m.TimerCountdownFrom = 0;
            if (configure) configure(m);
        });
        engine_->RunFrame();
        EXPECT_TRUE(manager.IsRaceStarted);
        return manager;
    }

    static std::shared_ptr<Racer_Detail> Register(Race_Manager& manager, std::string name, float distance,
                                                  bool player = false) {
        auto racer = std::make_shared<Racer_Detail>();
        racer->ID = manager.NewRacerID();
        racer->RacerName = std::move(name);
        racer->RacerDistance = distance;
        racer->RacerLap = 1.0;
        racer->IsPlayer = player;
        manager.RegisterToGame(racer);
        return racer;
    }

    static void AddSpeedSample(Racer_Detail& racer, float kmh) {
        if (!racer.RacerSectorSpeedAndTime) racer.RacerSectorSpeedAndTime.emplace();
        racer.RacerSectorSpeedAndTime->push_back({static_cast<int32_t>(racer.RacerLap), 0.0f, kmh});
    }

    static void Finish(Racer_Detail& racer, float totalTime) {
        racer.RacerFinished = true;
        racer.RacerTotalTime = totalTime;
        racer.RacerDistance = kFinishedDistance;
    }

    // The names in list order, then the standings in list order.
    static std::vector<std::string> Order(const Race_Manager& manager) {
        std::vector<std::string> names;
        for (const auto& racer : manager.RegisteredRacers()) names.push_back(racer->RacerName);
        return names;
    }
    static std::vector<float> Standings(const Race_Manager& manager) {
        std::vector<float> standings;
        for (const auto& racer : manager.RegisteredRacers()) standings.push_back(racer->RacerStanding);
        return standings;
    }

    static TestRaceHud& Hud() { return *FindObject("_RaceManager")->GetComponent<TestRaceHud>(); }
    static TestRaceCamera& Camera() { return *FindObject("_GameCamera")->GetComponent<TestRaceCamera>(); }

    // The frames in which CLIP started playing.
    std::vector<int64_t> PlayFrames(std::string_view clip) const {
        std::vector<int64_t> frames;
        for (const AudioEvent& event :
             engine_->FindModule<AudioModule>()->Recording()->EventsOf(AudioEventKind::Play)) {
            if (event.clipName == clip) frames.push_back(event.frame);
        }
        return frames;
    }

    void RunUntilSinceSceneLoad(float seconds) {
        while (Time::SinceSceneLoad() < seconds) engine_->RunFrame();
    }

    std::unique_ptr<Engine> engine_;
};

TEST_F(RaceClock, CountdownFromThreeStepsEveryPointNineSecondsThenStarts) {
    Race_Manager& manager = Load([](Race_Manager& m) {
        m.TimerCountdownFrom = 3;
        m.GetComponent<Race_Audio>()->RaceCountDown = Clip("beep");
        m.GetComponent<Race_Audio>()->RaceStart = Clip("go");
    });

    // Each count shown, with the game time and frame it was first shown in; the game time of the start.
    std::vector<float> hudCounts;
    std::vector<int> cameraCounts;
    std::vector<float> shownAt;
    std::vector<int64_t> shownInFrame;
    float startedAt = -1.0f;
    for (int frame = 0; frame < 400 && startedAt < 0.0f; ++frame) {
        engine_->RunFrame();
        if (hudCounts.empty() || Hud().count != hudCounts.back()) {
            hudCounts.push_back(Hud().count);
            shownAt.push_back(Time::GameTime());
            shownInFrame.push_back(Time::FrameCount());
        }
        if (cameraCounts.empty() || Camera().count != cameraCounts.back())
            cameraCounts.push_back(Camera().count);
        if (manager.IsRaceStarted) startedAt = Time::GameTime();
        if (!manager.IsRaceStarted) {
            EXPECT_TRUE(Hud().showCountdown);
            EXPECT_EQ(manager.TimeTotal, 0.0f) << "the clock waits for the start";
        }
    }

    EXPECT_EQ(hudCounts, (std::vector<float>{3, 2, 1, 0}));
    EXPECT_EQ(cameraCounts, (std::vector<int>{3, 2, 1, 0}));
    ASSERT_EQ(shownAt.size(), 4u);
    for (size_t i = 1; i < shownAt.size(); ++i) {
        EXPECT_NEAR(shownAt[i] - shownAt[i - 1], 0.9f, kFrame + 1e-4f) << "step " << i;
    }
    // Counting begins in the first frame's start step (3 shown); the race starts the frame after 0
    // is shown, about 3 × 0.9 s later. A step ends in the first frame below 0.1 s, so each may last
    // up to one frame more.
    EXPECT_GE(startedAt - shownAt.front(), 2.7f);
    EXPECT_LE(startedAt - shownAt.front(), 2.7f + 4.0f * kFrame);
    EXPECT_NEAR(startedAt - shownAt.back(), kFrame, 1e-4f);

    // A beep with each step, then the start sound in the starting frame.
    const std::vector<int64_t> beeps = PlayFrames("beep");
    const std::vector<int64_t> go = PlayFrames("go");
    EXPECT_EQ(beeps, std::vector<int64_t>(shownInFrame.begin() + 1, shownInFrame.end()));
    ASSERT_EQ(go.size(), 1u);
    EXPECT_EQ(go[0], Time::FrameCount());

    EXPECT_FALSE(manager.isCounting);
    EXPECT_EQ(manager.CurrentCount, 0);
    EXPECT_FALSE(Hud().showCountdown);
    EXPECT_FALSE(Camera().startupAnimation);
    EXPECT_TRUE(manager.GameAudioComponent->IsBackgroundMusicStarted);

    engine_->RunFrames(30);
    EXPECT_EQ(PlayFrames("beep").size(), 3u);
    EXPECT_EQ(PlayFrames("go").size(), 1u);
    EXPECT_NEAR(manager.WorkingFPS, 60.0f, 0.01f);
}

TEST_F(RaceClock, ClockRunsFromTheStartAndGoesOnAfterTheEnd) {
    Race_Manager& manager = LoadStarted();
    std::shared_ptr<Racer_Detail> racer = Register(manager, "Kemp", 500.0f, true);
    // The starting frame already counts one frame.
    EXPECT_NEAR(manager.TimeTotal, kFrame, 1e-5f);
    engine_->RunFrames(59);
    EXPECT_NEAR(manager.TimeTotal, 1.0f, 1e-4f);

    // The player's lap time runs from the clock value at its last lap start.
    manager.CurrentTimeFixForPlayer = 0.25f;
    engine_->RunFrame();
    EXPECT_NEAR(manager.TimeCurrent, manager.TimeTotal - 0.25f, 1e-6f);

    Finish(*racer, manager.TimeTotal);
    engine_->RunFrame();
    ASSERT_TRUE(manager.IsRaceFinished);
    const float atEnd = manager.TimeTotal;
    engine_->RunFrames(60);
    EXPECT_NEAR(manager.TimeTotal - atEnd, 1.0f, 1e-4f);
}

TEST_F(RaceClock, StandingsByRemainingDistance) {
    for (const RaceTypeEnum type : {RaceTypeEnum::Sprint, RaceTypeEnum::Circuit, RaceTypeEnum::LapKnockout}) {
        Race_Manager& manager = LoadStarted([type](Race_Manager& m) { m.RaceType = type; });
        Register(manager, "Rossa", 900.0f);
        Register(manager, "Kemp", 400.0f);
        Register(manager, "Vell", 1200.0f);
        engine_->RunFrame();
        EXPECT_EQ(Order(manager), (std::vector<std::string>{"Kemp", "Rossa", "Vell"})) << RaceTypeName(type);
        EXPECT_EQ(Standings(manager), (std::vector<float>{1, 2, 3})) << RaceTypeName(type);
    }
}

TEST_F(RaceClock, FinishedRacersKeepTheirPlaceAndTheRestIsRanked) {
    Race_Manager& manager = LoadStarted();
    std::shared_ptr<Racer_Detail> rossa = Register(manager, "Rossa", 900.0f);
    std::shared_ptr<Racer_Detail> kemp = Register(manager, "Kemp", 400.0f);
    std::shared_ptr<Racer_Detail> vell = Register(manager, "Vell", 1200.0f);
    engine_->RunFrame();

    // The leader finishes; the third car passes the second.
    Finish(*kemp, 80.0f);
    rossa->RacerDistance = 300.0f;
    vell->RacerDistance = 200.0f;
    engine_->RunFrame();
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"Kemp", "Vell", "Rossa"}));
    EXPECT_EQ(Standings(manager), (std::vector<float>{1, 2, 3}));

    // The last car passes the second and crosses the line within one frame: it takes second place.
    rossa->RacerDistance = 5.0f;
    Finish(*rossa, 90.0f);
    vell->RacerDistance = 8.0f;
    engine_->RunFrame();
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"Kemp", "Rossa", "Vell"}));
    EXPECT_EQ(Standings(manager), (std::vector<float>{1, 2, 3}));

    // Once everyone has finished nothing moves any more, whatever the distances say.
    Finish(*vell, 91.0f);
    kemp->RacerDistance = 999.0f;
    engine_->RunFrame();
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"Kemp", "Rossa", "Vell"}));
    EXPECT_EQ(Standings(manager), (std::vector<float>{1, 2, 3}));
}

TEST_F(RaceClock, KnockedOutRacerKeepsItsStanding) {
    Race_Manager& manager = LoadStarted([](Race_Manager& m) { m.RaceType = RaceTypeEnum::LapKnockout; });
    std::shared_ptr<Racer_Detail> rossa = Register(manager, "Rossa", 900.0f);
    std::shared_ptr<Racer_Detail> kemp = Register(manager, "Kemp", 400.0f);
    std::shared_ptr<Racer_Detail> vell = Register(manager, "Vell", 1200.0f);
    std::shared_ptr<Racer_Detail> arun = Register(manager, "Arun", 1500.0f);
    engine_->RunFrame();
    ASSERT_EQ(arun->RacerStanding, 4.0f);

    // Knocked out, it keeps being measured; even coasting past the others it is not ranked again.
    arun->RacerFinished = true;
    arun->RacerDestroyed = true;
    arun->RacerDistance = 100.0f;
    engine_->RunFrame();
    EXPECT_EQ(arun->RacerStanding, 4.0f);
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"Kemp", "Rossa", "Vell", "Arun"}));
    EXPECT_EQ(Standings(manager), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(manager.LastRacerName, "Vell") << "the last racer still in the race";
    EXPECT_EQ(manager.LastRacerID, vell->ID);
    EXPECT_FALSE(manager.IsRaceFinished);

    // The race ends when the rest has finished: knocked-out racers count as finished.
    Finish(*kemp, 100.0f);
    Finish(*rossa, 101.0f);
    Finish(*vell, 102.0f);
    engine_->RunFrame();
    EXPECT_TRUE(manager.IsRaceFinished);
    EXPECT_EQ(Hud().finishedRaceTypes, (std::vector<std::string>{"LapKnockout"}));
}

TEST_F(RaceClock, SpeedTrapRanksByCheckpointSpeeds) {
    struct Case {
        eSpeedTrapMode mode;
        std::vector<std::string> order;  // after the samples
        std::vector<float> standings;
    };
    const Case cases[] = {
        {eSpeedTrapMode::HighestSpeed, {"Kemp", "Rossa", "Vell"}, {1, 2, 3}},
        {eSpeedTrapMode::HighestTotalSpeed, {"Rossa", "Kemp", "Vell"}, {1, 2, 3}},
        // A value outside the enumeration ranks nothing.
        {static_cast<eSpeedTrapMode>(0), {"Rossa", "Kemp", "Vell"}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::string what = "mode " + std::to_string(static_cast<int>(c.mode));
        Race_Manager& manager = LoadStarted([&c](Race_Manager& m) {
            m.RaceType = RaceTypeEnum::Speedtrap;
            m.SpeedTrapMode = c.mode;
        });
        // Distances that would reorder the list if it were ranked by distance.
        std::shared_ptr<Racer_Detail> rossa = Register(manager, "Rossa", 900.0f);
        std::shared_ptr<Racer_Detail> kemp = Register(manager, "Kemp", 400.0f);
        std::shared_ptr<Racer_Detail> vell = Register(manager, "Vell", 100.0f);
        engine_->RunFrames(2);
        // Before any sample there is no ranking at all.
        EXPECT_EQ(Order(manager), (std::vector<std::string>{"Rossa", "Kemp", "Vell"})) << what;
        EXPECT_EQ(Standings(manager), (std::vector<float>{0, 0, 0})) << what;
        // A sample of 0 km/h is no sample to rank by either.
        AddSpeedSample(*vell, 0.0f);
        engine_->RunFrame();
        EXPECT_EQ(Standings(manager), (std::vector<float>{0, 0, 0})) << what;

        AddSpeedSample(*rossa, 100.0f);
        AddSpeedSample(*rossa, 100.0f);
        AddSpeedSample(*kemp, 150.0f);
        engine_->RunFrame();
        EXPECT_EQ(Order(manager), c.order) << what;
        EXPECT_EQ(Standings(manager), c.standings) << what;
        // The clock runs in every mode.
        EXPECT_GT(manager.TimeTotal, 0.0f) << what;
    }
}

TEST_F(RaceClock, SpeedTrapCarStillDrivingCanPassAnEarlyFinisher) {
    Race_Manager& manager = LoadStarted([](Race_Manager& m) {
        m.RaceType = RaceTypeEnum::Speedtrap;
        m.SpeedTrapMode = eSpeedTrapMode::HighestTotalSpeed;
    });
    std::shared_ptr<Racer_Detail> rossa = Register(manager, "Rossa", 900.0f);
    std::shared_ptr<Racer_Detail> kemp = Register(manager, "Kemp", 400.0f);
    std::shared_ptr<Racer_Detail> vell = Register(manager, "Vell", 300.0f);
    AddSpeedSample(*rossa, 300.0f);
    AddSpeedSample(*kemp, 200.0f);
    AddSpeedSample(*vell, 100.0f);
    engine_->RunFrame();
    ASSERT_EQ(Order(manager), (std::vector<std::string>{"Rossa", "Kemp", "Vell"}));

    // The slowest car finishes first; the two still driving stay ranked by their speeds, the leader
    // included, and no two racers share a standing.
    Finish(*vell, 60.0f);
    engine_->RunFrame();
    EXPECT_EQ(Standings(manager), (std::vector<float>{1, 2, 3}));
    AddSpeedSample(*kemp, 150.0f);
    engine_->RunFrame();
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"Kemp", "Rossa", "Vell"}));
    EXPECT_EQ(Standings(manager), (std::vector<float>{1, 2, 3}));

    // A finisher ahead of every car still driving keeps its place from then on.
    Finish(*kemp, 70.0f);
    AddSpeedSample(*rossa, 100.0f);
    engine_->RunFrame();
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"Kemp", "Rossa", "Vell"}));
    Finish(*rossa, 75.0f);
    engine_->RunFrame();
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"Kemp", "Rossa", "Vell"}));
    EXPECT_EQ(Standings(manager), (std::vector<float>{1, 2, 3}));
    EXPECT_TRUE(manager.IsRaceFinished);
}

TEST_F(RaceClock, LastRacerIsMarkedForTheFinishLine) {
    Race_Manager& manager = LoadStarted([](Race_Manager& m) { m.RaceType = RaceTypeEnum::LapKnockout; });
    std::shared_ptr<Racer_Detail> rossa = Register(manager, "Rossa", 900.0f);
    Register(manager, "Kemp", 400.0f);
    std::shared_ptr<Racer_Detail> vell = Register(manager, "Vell", 1200.0f);
    engine_->RunFrame();
    EXPECT_EQ(manager.LastRacerID, vell->ID);
    EXPECT_EQ(manager.LastRacerName, "Vell");
    EXPECT_FALSE(vell->RacerDestroyed) << "without KickLastRacerAfter2ndLast the finish line knocks out";

    // Vell passes Rossa: Rossa is now the one to go.
    vell->RacerDistance = 800.0f;
    engine_->RunFrame();
    EXPECT_EQ(manager.LastRacerID, rossa->ID);
    EXPECT_EQ(manager.LastRacerName, "Rossa");
}

TEST_F(RaceClock, KickLastRacerAfter2ndLastKnocksOutWhenTheCarAheadStartsALap) {
    Race_Manager& manager = LoadStarted([](Race_Manager& m) {
        m.RaceType = RaceTypeEnum::LapKnockout;
        m.KickLastRacerAfter2ndLast = true;
    });
    std::shared_ptr<Racer_Detail> rossa = Register(manager, "Rossa", 1100.0f);
    std::shared_ptr<Racer_Detail> kemp = Register(manager, "Kemp", 1200.0f);
    std::shared_ptr<Racer_Detail> vell = Register(manager, "Vell", 1300.0f);
    std::shared_ptr<Racer_Detail> arun = Register(manager, "Arun", 1400.0f);
    engine_->RunFrames(30);
    EXPECT_EQ(manager._lastI, 3);
    EXPECT_FALSE(arun->RacerDestroyed);
    EXPECT_TRUE(manager.LastRacerID.empty()) << "this mode names no car for the finish line";

    // The same lap as the last car is not enough.
    rossa->RacerLap = 2.0;
    kemp->RacerLap = 2.0;
    engine_->RunFrame();
    EXPECT_FALSE(arun->RacerDestroyed);

    // The third car starts its second lap: the fourth is out in that frame.
    vell->RacerLap = 2.0;
    engine_->RunFrame();
    EXPECT_TRUE(arun->RacerDestroyed);
    EXPECT_TRUE(arun->RacerFinished);
    EXPECT_FLOAT_EQ(arun->RacerTotalTime, manager.TimeTotal);
    EXPECT_EQ(manager.LastRacerID, arun->ID);
    EXPECT_EQ(manager.LastRacerName, "Arun");
    EXPECT_EQ(manager._lastI, -1);
    EXPECT_EQ(arun->RacerStanding, 4.0f);

    // Next frame the watch moves to the third car, which goes when the second car is a lap ahead.
    engine_->RunFrame();
    EXPECT_EQ(manager._lastI, 2);
    EXPECT_FALSE(vell->RacerDestroyed);
    kemp->RacerLap = 3.0;
    engine_->RunFrame();
    EXPECT_TRUE(vell->RacerDestroyed);
    EXPECT_EQ(Standings(manager), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_FALSE(rossa->RacerDestroyed) << "the leader is never knocked out";
}

TEST_F(RaceClock, TimeAttackEndsWhenTheAllowanceRunsOut) {
    struct Case {
        const char* what;
        int racers;
        int bonusCheckpoints;  // times the player passes checkpoint "2" (5 s each)
        float overAt;          // seconds since the scene loaded
    };
    const Case cases[] = {
        {"first checkpoint time 30 plus the countdown", 1, 0, 35.0f},
        {"one checkpoint bonus", 2, 1, 40.0f},
        {"no racer registered", 0, 0, 35.0f},
    };
    for (const Case& c : cases) {
        Race_Manager& manager = Load([](Race_Manager& m) { m.RaceType = RaceTypeEnum::TimeAttack; });
        std::vector<std::shared_ptr<Racer_Detail>> racers;
        for (int i = 0; i < c.racers; ++i)
            racers.push_back(Register(manager, "Racer" + std::to_string(i), 500.0f));
        engine_->RunFrame();
        ASSERT_EQ(manager.TimeTotalCheckPoint, 30.0f) << c.what;
        const CheckPointItem& second = *FindObject("Track/CheckPoints/2")->GetComponent<CheckPointItem>();
        for (int i = 0; i < c.bonusCheckpoints; ++i) manager.PlayerPassedCheckPoint(second);

        // Nothing counts down before the start.
        RunUntilSinceSceneLoad(4.0f);
        EXPECT_FALSE(manager.IsRaceStarted) << c.what;
        EXPECT_EQ(manager.TimeNextCheckPoint, 0.0f) << c.what;

        RunUntilSinceSceneLoad(10.0f);
        EXPECT_NEAR(manager.TimeNextCheckPoint, c.overAt - 10.0f, 2.0f * kFrame) << c.what;
        EXPECT_GT(manager.TimeTotal, 0.0f) << c.what << ": the clock runs";

        RunUntilSinceSceneLoad(c.overAt - 0.1f);
        EXPECT_FALSE(manager.IsRaceFinished) << c.what;
        RunUntilSinceSceneLoad(c.overAt + 0.05f);
        EXPECT_TRUE(manager.IsRaceFinished) << c.what;
        EXPECT_LE(manager.TimeNextCheckPoint, 0.0f) << c.what;
        if (c.racers > 0) {
            EXPECT_TRUE(racers[0]->RacerFinished) << c.what;
            for (size_t i = 1; i < racers.size(); ++i) EXPECT_FALSE(racers[i]->RacerFinished) << c.what;
            EXPECT_EQ(Standings(manager), std::vector<float>(racers.size(), 0.0f))
                << c.what << ": no ranking";
        }
        EXPECT_EQ(Hud().finishedRaceTypes, (std::vector<std::string>{"TimeAttack"})) << c.what;

        // The countdown is no longer updated once the race is over.
        const float shown = manager.TimeNextCheckPoint;
        engine_->RunFrames(10);
        EXPECT_EQ(manager.TimeNextCheckPoint, shown) << c.what;
        EXPECT_EQ(Hud().finishedRaceTypes.size(), 1u) << c.what;
    }
}

TEST_F(RaceClock, UnknownRaceTypeRunsOnlyTheEndOfRaceCheck) {
    Race_Manager& manager = LoadStarted([](Race_Manager& m) { m.RaceType = static_cast<RaceTypeEnum>(70); });
    std::shared_ptr<Racer_Detail> rossa = Register(manager, "Rossa", 900.0f);
    std::shared_ptr<Racer_Detail> kemp = Register(manager, "Kemp", 400.0f);
    engine_->RunFrames(30);
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"Rossa", "Kemp"}));
    EXPECT_EQ(Standings(manager), (std::vector<float>{0, 0}));
    EXPECT_EQ(manager.TimeTotal, 0.0f);
    EXPECT_EQ(manager.TimeStart, 0.0f);

    Finish(*rossa, 50.0f);
    Finish(*kemp, 51.0f);
    engine_->RunFrame();
    EXPECT_TRUE(manager.IsRaceFinished);
    // A value outside the enumeration has no member name; the HUD gets its number.
    EXPECT_EQ(Hud().finishedRaceTypes, (std::vector<std::string>{"70"}));
}

// The end of the race with the services gateway in the scene, signed in to the recording services.
class RaceFinish : public RaceClock {
protected:
    void TearDown() override {
        RaceClock::TearDown();
        ASSERT_EQ(MasterCenter_IOS::Instance(), nullptr);
    }

    Race_Manager& LoadWithGateway(const std::function<void(Race_Manager&)>& configure) {
        Race_Manager& manager = LoadStarted(configure);
        CreateObject("_MasterCenter").AddComponent<MasterCenter_IOS>();
        services_.DeliverResults();
        EXPECT_TRUE(services_.IsAuthenticated());
        return manager;
    }

    std::vector<std::string> ScoreReports() const {
        std::vector<std::string> reports;
        for (const std::string& call : services_.Calls()) {
            if (call.starts_with("Social.ReportScore")) reports.push_back(call);
        }
        return reports;
    }

    RecordingServices services_;  // outlives the engine, whose gateway holds its adverts
    ScopedServices installed_{services_.Set()};
};

TEST_F(RaceFinish, PlayerFinishEndsTheRaceAndReportsTheirTimeOnce) {
    Race_Manager& manager = LoadWithGateway([](Race_Manager& m) { m.StopRaceOnPlayerFinish = true; });
    std::shared_ptr<Racer_Detail> rossa = Register(manager, "Rossa", 900.0f);
    std::shared_ptr<Racer_Detail> player = Register(manager, "Player", 400.0f, true);
    engine_->RunFrames(3);
    EXPECT_FALSE(manager.IsRaceFinished);

    Finish(*player, 83.9f);
    engine_->RunFrame();
    EXPECT_TRUE(manager.IsRaceFinished);
    EXPECT_TRUE(manager.isRaceFinishPushed);
    EXPECT_FALSE(rossa->RacerFinished);
    EXPECT_EQ(ScoreReports(),
              (std::vector<std::string>{"Social.ReportScore 83 " + Services::Config().leaderboardId}));
    EXPECT_EQ(Hud().finishedRaceTypes, (std::vector<std::string>{"Sprint"}));

    // Announced once, while ranking and the clock go on.
    Finish(*rossa, 90.0f);
    engine_->RunFrames(5);
    EXPECT_EQ(ScoreReports().size(), 1u);
    EXPECT_EQ(Hud().finishedRaceTypes.size(), 1u);
    EXPECT_EQ(Standings(manager), (std::vector<float>{1, 2}));
    services_.DeliverResults();
    ASSERT_EQ(services_.Scores().size(), 1u);
    EXPECT_EQ(services_.Scores()[0].score, 83);
}

TEST_F(RaceFinish, RaceWithoutThePlayersOwnTimeReportsNoScore) {
    struct Case {
        const char* what;
        RaceTypeEnum type;
        bool stopOnPlayerFinish;
        float playerTime;
        bool playerKnockedOut;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"everyone finished, the race not stopped by the player", RaceTypeEnum::Sprint, false, 83.9f, false},
        {"player time 0", RaceTypeEnum::Circuit, true, 0.0f, false},
        {"player time NaN", RaceTypeEnum::Sprint, true, nan, false},
        {"player time infinite", RaceTypeEnum::Sprint, true, std::numeric_limits<float>::infinity(), false},
        {"player knocked out", RaceTypeEnum::LapKnockout, true, 61.5f, true},
    };
    for (const Case& c : cases) {
        services_.ClearCalls();
        Race_Manager& manager = LoadWithGateway([&c](Race_Manager& m) {
            m.RaceType = c.type;
            m.StopRaceOnPlayerFinish = c.stopOnPlayerFinish;
        });
        std::shared_ptr<Racer_Detail> rossa = Register(manager, "Rossa", 900.0f);
        std::shared_ptr<Racer_Detail> player = Register(manager, "Player", 400.0f, true);
        engine_->RunFrame();
        Finish(*player, c.playerTime);
        player->RacerDestroyed = c.playerKnockedOut;
        if (!c.stopOnPlayerFinish) Finish(*rossa, 95.0f);
        engine_->RunFrames(3);
        EXPECT_TRUE(manager.IsRaceFinished) << c.what;
        EXPECT_TRUE(ScoreReports().empty()) << c.what;
        EXPECT_EQ(Hud().finishedRaceTypes, (std::vector<std::string>{std::string(RaceTypeName(c.type))}))
            << c.what;
    }
}

TEST_F(RaceFinish, TimeAttackEndReportsNoScore) {
    Race_Manager& manager = LoadWithGateway([](Race_Manager& m) {
        m.RaceType = RaceTypeEnum::TimeAttack;
        m.StopRaceOnPlayerFinish = true;
    });
    std::shared_ptr<Racer_Detail> player = Register(manager, "Player", 400.0f, true);
    RunUntilSinceSceneLoad(35.05f);
    ASSERT_TRUE(manager.IsRaceFinished);
    EXPECT_TRUE(player->RacerFinished);
    EXPECT_TRUE(ScoreReports().empty());
    EXPECT_EQ(Hud().finishedRaceTypes, (std::vector<std::string>{"TimeAttack"}));
}

TEST_F(RaceClock, EndIsAnnouncedWithoutGatewayOrHud) {
    struct Case {
        const char* what;
        bool hud;
    };
    for (const Case c : {Case{"HUD, no gateway", true}, Case{"neither", false}}) {
        ASSERT_EQ(MasterCenter_IOS::Instance(), nullptr);
        Race_Manager& manager = LoadStarted([](Race_Manager& m) { m.StopRaceOnPlayerFinish = true; });
        if (!c.hud) manager.GameUIComponent = {};
        std::shared_ptr<Racer_Detail> player = Register(manager, "Player", 400.0f, true);
        Finish(*player, 83.9f);
        engine_->RunFrames(2);
        EXPECT_TRUE(manager.IsRaceFinished) << c.what;
        EXPECT_TRUE(manager.isRaceFinishPushed) << c.what;
        EXPECT_EQ(Hud().finishedRaceTypes.size(), c.hud ? 1u : 0u) << c.what;
    }
}

TEST_F(RaceClock, NoEndWhileTheListIsEmptyOrTheRaceHasNotStarted) {
    Race_Manager& manager = Load([](Race_Manager& m) { m.TimerCountdownFrom = 1; });
    engine_->RunFrames(30);
    // Finished records before the start do not end the race.
    std::shared_ptr<Racer_Detail> rossa = Register(manager, "Rossa", 900.0f);
    Finish(*rossa, 0.0f);
    engine_->RunFrames(5);
    ASSERT_FALSE(manager.IsRaceStarted);
    EXPECT_FALSE(manager.IsRaceFinished);
    engine_->RunFrames(60);
    ASSERT_TRUE(manager.IsRaceStarted);
    EXPECT_TRUE(manager.IsRaceFinished);
    EXPECT_EQ(Hud().finishedRaceTypes.size(), 1u);

    // An empty list never counts as everyone finished.
    Race_Manager& empty = LoadStarted();
    engine_->RunFrames(30);
    EXPECT_FALSE(empty.IsRaceFinished);
    EXPECT_TRUE(Hud().finishedRaceTypes.empty());
}

}  // namespace
}  // namespace vtr
