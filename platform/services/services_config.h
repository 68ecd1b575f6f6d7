#pragma once
// The identifiers and links of the outside services, and how the desktop build presents them.
// They come from the text resource "services" (resources/services.json); every value has a
// built-in default, so a missing or broken file leaves the services working.
//
// File format (every key optional; a value of the wrong kind gives one warning naming its JSON
// path and keeps the default):
//   {"adverts": {"primaryInterstitialId": "…", "primaryBannerId": "…",
//                "testDeviceId": "<32 hex digits>", "keywords": ["game"],
//                "loadSeconds": 0.5,
//                "house": [{"title": "…", "text": "…", "link": "https://…"}, …]},
//    "leaderboard": {"id": "…", "rows": 10, "playerNameSetting": "…", "defaultPlayerName": "…",
//                    "boards": {"<id>": {"title": "…", "order": "lowerIsBetter" | "higherIsBetter",
//                                        "format": "number" | "time"}}},
//    "links": {"rate": "…", "moreGames": "…", "socialPage": "…"},
//    "share": {"text": "…"}}

#include <string>
#include <string_view>
#include <vector>

namespace vtr {

// Which end of a board is the best. Race times are lower-is-better, points higher-is-better.
enum class LeaderboardOrder { LowerIsBetter, HigherIsBetter };

// How a board's scores are shown: plain numbers ("1,234"), or whole seconds as a clock ("1:23").
enum class ScoreFormat { Number, Time };

struct LeaderboardBoard {
    std::string id;
    std::string title;  // shown above the list; the id when empty
    LeaderboardOrder order = LeaderboardOrder::LowerIsBetter;
    ScoreFormat format = ScoreFormat::Time;
};

// An advert for the game itself, shown by the desktop advert networks in turn.
struct HouseAdvert {
    std::string title;
    std::string text;
    std::string link;  // opened when the player clicks the advert; none when empty
};

struct ServicesConfig {
    std::string primaryInterstitialId = "house-interstitial-placeholder";
    std::string primaryBannerId = "house-banner-placeholder";
    // The device whose adverts are marked as tests: 32 hexadecimal digits.
    std::string testDeviceId = "0123456789ABCDEF0123456789ABCDEF";
    std::vector<std::string> keywords = {"game"};
    // Real seconds between an advert's request and its "loaded" state on the desktop.
    float advertLoadSeconds = 0.5f;
    std::vector<HouseAdvert> houseAdverts = {
        {"Vantor Racing", "Beat your best time on every track.", ""},
        {"Three cars, five race types", "Try lap knockout and the speed trap.", ""},
    };

    std::string leaderboardId = "vantor.best_race_time";
    // Rows listed on the leaderboard screen.
    int leaderboardRows = 10;
    // The settings key holding the local player's name, and the name used when it is empty.
    std::string playerNameSetting = "KelvaneUserName";
    std::string defaultPlayerName = "Player";
    std::vector<LeaderboardBoard> boards;

    std::string rateLink = "https://example.com/vantor-racing/rate";
    std::string moreGamesLink = "https://example.com/vantor-racing/more-games";
    std::string socialPageLink = "https://example.com/vantor-racing/social";
    std::string shareText = "Vantor Racing: https://example.com/vantor-racing";

    // The board BOARDID as configured, or a board of that id with the default order and format.
    LeaderboardBoard Board(std::string_view boardId) const;
};

inline constexpr std::string_view kServicesResource = "services";

// Settings-store switches of the desktop services, read at each call so a run can flip them:
// "ServicesOffline" = 1 makes sign-in and score reports fail as without a network;
// "ServicesAdsOff" = 1 turns adverts off (nothing loads, nothing shows).
inline constexpr std::string_view kServicesOfflineSetting = "ServicesOffline";
inline constexpr std::string_view kAdvertsOffSetting = "ServicesAdsOff";

// Reads the resource "services". A missing or unreadable file, or one that is not a JSON object,
// gives one warning and the built-in defaults.
ServicesConfig LoadServicesConfig();
// Reads TEXT (named SOURCENAME in warnings) as above.
ServicesConfig ParseServicesConfig(std::string_view text, std::string_view sourceName);

}  // namespace vtr
