// The race manager's operations that need no scene: registration, IDs, naming, template picking.

#include "race/race_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/base/random.h"
#include "platform/io/resources.h"
#include "race/racer_names.h"
#include "tests/race/race_test_support.h"

namespace vtr {
namespace {

// Builds a record with only its ID set; the other fields keep their defaults, which is enough for
// registration because records are matched by ID.
std::shared_ptr<Racer_Detail> Racer(std::string id) {
    auto racer = std::make_shared<Racer_Detail>();
    racer->ID = std::move(id);
    return racer;
}

// The returned index comes from a search by ID, so it need not be the place of the record just
// added. A null record gives -1 and leaves the list empty.
TEST(RaceManagerRegistration, ReturnsTheFirstRecordWithTheSameID) {
    Race_Manager manager;
    EXPECT_EQ(manager.RegisterToGame(nullptr), -1);
    EXPECT_TRUE(manager.RegisteredRacers().empty());
    EXPECT_EQ(manager.RegisterToGame(Racer("1200")), 0);
    EXPECT_EQ(manager.RegisterToGame(Racer("3400")), 1);
    // The duplicate is still appended, making three records, but the search stops at the first
    // "1200", so the result is 0 and not 2.
    EXPECT_EQ(manager.RegisterToGame(Racer("1200")), 0);
    EXPECT_EQ(manager.RegisteredRacers().size(), 3u);
    // Comparing addresses shows that the accessor hands out the manager's own list and not a copy.
    EXPECT_EQ(&manager.RegisteredRacers(), &manager.ListRacers);
}

// Player counts below 1 act as 1, so 0 and -3 both leave position 1 as the only draw.
TEST(RaceManagerCreation, PlayerGridPositionIsDrawnFromTheClampedPlayerCount) {
    struct Case {
        int32_t players;
        int32_t highest;
    };
    Resources::SetRoot(test::ShippedResources());
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{6, 6}}) {
        std::set<int32_t> drawn;
        // Each manager gets its own fixed seed, so the draws are repeatable, and sixty of them are
        // ample to hit all six positions of the largest case.
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            Random::SetSeed(seed);
            Race_Manager manager;
            manager.RacePlayers = c.players;
            manager.OnCreate();
            drawn.insert(manager.PlayerSpawnPosition);
        }
        // The three checks together rule out gaps: six distinct integers from 1 to 6 must be every
        // position.
        EXPECT_EQ(*drawn.begin(), 1) << c.players << " players";
        EXPECT_EQ(*drawn.rbegin(), c.highest) << c.players << " players";
        EXPECT_EQ(drawn.size(), static_cast<size_t>(c.highest)) << c.players << " players";
    }
    // The resource root is global, so it is reset for the tests that follow.
    Resources::SetRoot({});
}

TEST(RaceManagerRegistration, NewIDsAvoidRegisteredOnes) {
    // A probe generator with the same seed predicts the manager's first draw. Registering that
    // value forces a collision, which works only while the range here matches the one NewRacerID
    // draws from.
    constexpr uint64_t kSeed = 99;
    Rng probe(kSeed);
    const std::string firstDraw = std::to_string(probe.RangeIntInclusive(1000, 49999));

    Race_Manager manager;
    manager.RegisterToGame(Racer(firstDraw));
    // Seeded last, so that no other draw comes between the seed and the new ID.
    Random::SetSeed(kSeed);
    const std::string id = manager.NewRacerID();
    EXPECT_NE(id, firstDraw);
    const int value = std::stoi(id);
    EXPECT_GE(value, 1000);
    EXPECT_LE(value, 49999);
}

// One naming scenario; drivers is the number of names asked of a single manager.
struct NamingCase {
    const char* what;
    eAINamingMode mode;
    std::vector<std::string> fileNames;
    int drivers;
    std::vector<std::string> expected;  // in order; empty: only checked for being distinct
};

TEST(RaceManagerNaming, NamesByMode) {
    const NamingCase cases[] = {
        {"order gives file order", eAINamingMode::Order, {"Rossa", "Kemp"}, 2, {"Rossa", "Kemp"}},
        {"order numbers the names when they run out",
         eAINamingMode::Order,
         {"Rossa", "Kemp"},
         5,
         {"Rossa", "Kemp", "Rossa 2", "Kemp 2", "Rossa 3"}},
        {"a file without names falls back to the built-in ones",
         eAINamingMode::Order,
         {},
         9,
         {"AI Player 1", "AI Player 2", "AI Player 3", "AI Player 4", "AI Player 5", "AI Player 6",
          "AI Player 7", "AI Player 8", "AI Player 1 2"}},
        {"from the register component", eAINamingMode::FromRacerRegister, {"Rossa"}, 2, {"Dravik", "Dravik"}},
        {"a value outside the enumeration", static_cast<eAINamingMode>(0), {"Rossa"}, 1, {""}},
    };
    for (const NamingCase& c : cases) {
        Race_Manager manager;
        manager.AiNamingMode = c.mode;
        manager.AIRacerNames = c.fileNames;
        manager.ListRacerNames = c.fileNames;
        std::vector<std::string> names;
        // All calls go to one manager because the suffix depends on earlier ones: with two names,
        // the third driver opens round two as "Rossa 2" and the fifth gets "Rossa 3".
        for (int i = 0; i < c.drivers; ++i) names.push_back(manager.GetNameForRacer("Dravik"));
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

// The naming mode is not set here, so the test relies on the manager's default.
TEST(RaceManagerNaming, RandomNamesAreDistinctAndThenNumbered) {
    Random::SetSeed(5);
    Race_Manager manager;
    manager.AIRacerNames = DefaultRacerNames();
    manager.ListRacerNames = manager.AIRacerNames;
    std::set<std::string> seven;
    for (int i = 0; i < 7; ++i) seven.insert(manager.GetNameForRacer("Dravik"));
    EXPECT_EQ(seven.size(), 7u);
    for (const std::string& name : seven) {
        EXPECT_NE(std::find(DefaultRacerNames().begin(), DefaultRacerNames().end(), name),
                  DefaultRacerNames().end());
    }
    // Names are taken out of this list as they are given: eight less seven leaves one.
    EXPECT_EQ(manager.ListRacerNames.size(), 1u);
    // Uses up the last name, so the next call begins the second round.
    manager.GetNameForRacer("Dravik");
    // The ninth driver gets a readable name of the second round.
    const std::string ninth = manager.GetNameForRacer("Dravik");
    EXPECT_TRUE(ninth.starts_with("AI Player ") && ninth.ends_with(" 2")) << ninth;
}

TEST(RaceManagerSpawnChoice, EachTemplateOnceThenNone) {
    Random::SetSeed(11);
    Race_Manager manager;
    // Four empty templates are enough, since the choice is made by index.
    manager.AIRacerPrefab.resize(4);
    std::set<int32_t> picked;
    for (int i = 0; i < 4; ++i) {
        const int32_t k = manager.FindNextNotSpawnedAiIndex();
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 4);
        picked.insert(k);
        // The picks are recorded here by the test; once all four indices are in the list, the
        // result is -1.
        manager.SpawnedAIs.push_back(k);
    }
    EXPECT_EQ(picked.size(), 4u);
    EXPECT_EQ(manager.FindNextNotSpawnedAiIndex(), -1);
}

// StartRace arms the countdown only once IsRaceReady is set; before that the call changes nothing
// in isCounting.
TEST(RaceManagerCountdown, NotArmedBeforeTheRaceIsReady) {
    Race_Manager manager;
    manager.StartRace();
    EXPECT_FALSE(manager.isCounting);
    manager.IsRaceReady = true;
    manager.StartRace();
    EXPECT_TRUE(manager.isCounting);
    // Without a HUD or audio the start goes on.
    manager.StartGame();
    EXPECT_TRUE(manager.IsRaceStarted);
}

}  // namespace
}  // namespace vtr
