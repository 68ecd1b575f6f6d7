// The services settings reader (resources/services.json). A text that is not JSON, or whose top
// level is not an object, gives exactly one warning and the built-in defaults. In an object each
// value of the wrong kind gives one warning naming its JSON path and keeps that default, so a
// file may earn several lines, one per rejected value:
//  - every line is a warning naming the file, and no JSON path is named twice;
//  - each text, number and list setting holds the file's value when that has the right kind, and
//    otherwise the default, with a warning for its path exactly when the file has a value there.

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/io/json.h"
#include "platform/services/services_config.h"

namespace {

using nlohmann::json;
using vtr::ServicesConfig;

constexpr std::string_view kSource = "\"fuzz.json\"";

// The value at a path of object keys, or nothing when a step is missing or not an object.
using Keys = std::vector<std::string_view>;

const json* At(const json& root, const Keys& keys) {
    const json* value = &root;
    for (const std::string_view key : keys) {
        if (!value->is_object()) return nullptr;
        const auto found = value->find(key);
        if (found == value->end()) return nullptr;
        value = &*found;
    }
    return value;
}

std::string PathOf(const Keys& keys) {
    std::string path;
    for (const std::string_view key : keys) path = vtr::JsonChildPath(path, key);
    return path;
}

// The start of every warning: "Services settings SOURCE: ", then the JSON path and a blank.
const std::string kWarningStart = "Services settings " + std::string(kSource) + ": ";

int WarningsFor(const vtr::Log::Capture& log, const std::string& path) {
    const std::string start = kWarningStart + path + " ";
    int count = 0;
    for (const vtr::LogEntry& entry : log.Entries()) count += entry.text.starts_with(start) ? 1 : 0;
    return count;
}

struct Checked {
    Keys keys;
    // True when the file's VALUE has the kind the setting takes and lies in its range.
    std::function<bool(const json& value)> accepts;
    // True when the setting holds VALUE (FROMFILE) or its default (nullptr).
    std::function<bool(const ServicesConfig& config, const json* fromFile)> holds;
};

bool IsText(const json& value) {
    return value.is_string();
}

Checked Text(Keys keys, std::string ServicesConfig::*member) {
    return {std::move(keys), IsText, [member](const ServicesConfig& config, const json* fromFile) {
                return config.*member == (fromFile ? fromFile->get<std::string>() : ServicesConfig().*member);
            }};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = vtr::fuzz::Text(data, size);
    vtr::Log::Capture log;
    const ServicesConfig config = vtr::ParseServicesConfig(text, kSource);
    const std::string lines = vtr::fuzz::Lines(log);

    for (const vtr::LogEntry& entry : log.Entries()) {
        VTR_FUZZ_EXPECT(entry.level == vtr::LogLevel::Warning, lines);
        VTR_FUZZ_EXPECT(entry.text.starts_with("Services settings " + std::string(kSource)),
                        "a line that does not name the file: " + lines);
    }

    const vtr::JsonParseResult parsed = vtr::ParseJson(text);
    if (!parsed || !parsed.value->is_object()) {
        VTR_FUZZ_EXPECT(log.Entries().size() == 1, lines);
        VTR_FUZZ_EXPECT(log.Entries()[0].text.ends_with("; using the built-in defaults"), lines);
        const ServicesConfig defaults;
        VTR_FUZZ_EXPECT(config.primaryBannerId == defaults.primaryBannerId && config.boards.empty() &&
                            config.houseAdverts.size() == defaults.houseAdverts.size(),
                        "a rejected file changed settings");
        return 0;
    }
    // An object of other keys only: one line saying so, and the defaults.
    const json& object = *parsed.value;
    if (!object.contains("adverts") && !object.contains("leaderboard") && !object.contains("links") &&
        !object.contains("share")) {
        VTR_FUZZ_EXPECT(log.Entries().size() == 1, lines);
        VTR_FUZZ_EXPECT(log.Entries()[0].text.ends_with("; using the built-in defaults"), lines);
        VTR_FUZZ_EXPECT(config.primaryBannerId == ServicesConfig().primaryBannerId && config.boards.empty(),
                        "a file without sections changed settings");
        return 0;
    }
    // One line per rejected value, naming its path: the same line twice means a value was
    // reported twice.
    std::set<std::string> distinct;
    for (const vtr::LogEntry& entry : log.Entries()) {
        VTR_FUZZ_EXPECT(entry.text.starts_with(kWarningStart), "a line that names no JSON path: " + lines);
        VTR_FUZZ_EXPECT(distinct.insert(entry.text).second, "a line twice; " + lines);
    }

    const auto isHexId = [](const json& value) {
        if (!value.is_string() || value.get_ref<const std::string&>().size() != 32) return false;
        for (const char c : value.get_ref<const std::string&>()) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        }
        return true;
    };
    const auto isNumberIn = [](double min, double max) {
        return [min, max](const json& value) {
            return value.is_number() && value.get<double>() >= min && value.get<double>() <= max;
        };
    };
    const auto isTexts = [](const json& value) {
        if (!value.is_array()) return false;
        for (const json& item : value) {
            if (!item.is_string()) return false;
        }
        return true;
    };
    const std::vector<Checked> checks = {
        Text({"adverts", "primaryInterstitialId"}, &ServicesConfig::primaryInterstitialId),
        Text({"adverts", "primaryBannerId"}, &ServicesConfig::primaryBannerId),
        {{"adverts", "testDeviceId"},
         isHexId,
         [](const ServicesConfig& c, const json* v) {
             return c.testDeviceId == (v ? v->get<std::string>() : ServicesConfig().testDeviceId);
         }},
        {{"adverts", "keywords"},
         isTexts,
         [](const ServicesConfig& c, const json* v) {
             return c.keywords == (v ? v->get<std::vector<std::string>>() : ServicesConfig().keywords);
         }},
        {{"adverts", "loadSeconds"},
         isNumberIn(0.0, 60.0),
         [](const ServicesConfig& c, const json* v) {
             return c.advertLoadSeconds ==
                    (v ? static_cast<float>(v->get<double>()) : ServicesConfig().advertLoadSeconds);
         }},
        Text({"leaderboard", "id"}, &ServicesConfig::leaderboardId),
        {{"leaderboard", "rows"},
         [](const json& v) {
             return v.is_number() && v.get<double>() >= 1 && v.get<double>() <= 100 &&
                    v.get<double>() == std::floor(v.get<double>());
         },
         [](const ServicesConfig& c, const json* v) {
             return c.leaderboardRows ==
                    (v ? static_cast<int>(v->get<double>()) : ServicesConfig().leaderboardRows);
         }},
        Text({"leaderboard", "playerNameSetting"}, &ServicesConfig::playerNameSetting),
        Text({"leaderboard", "defaultPlayerName"}, &ServicesConfig::defaultPlayerName),
        Text({"links", "rate"}, &ServicesConfig::rateLink),
        Text({"links", "moreGames"}, &ServicesConfig::moreGamesLink),
        Text({"links", "socialPage"}, &ServicesConfig::socialPageLink),
        Text({"share", "text"}, &ServicesConfig::shareText),
    };
    for (const Checked& check : checks) {
        const std::string path = PathOf(check.keys);
        const json* value = At(*parsed.value, check.keys);
        const bool accepted = value != nullptr && check.accepts(*value);
        VTR_FUZZ_EXPECT(check.holds(config, accepted ? value : nullptr),
                        path +
                            " holds neither the file's value "
                            "nor the default; " +
                            lines);
        VTR_FUZZ_EXPECT(
            WarningsFor(log, path) == (value != nullptr && !accepted ? 1 : 0),
            path + (accepted || value == nullptr ? " warned without cause; " : " not warned; ") + lines);
    }

    const json* boards = At(*parsed.value, {"leaderboard", "boards"});
    if (boards != nullptr && boards->is_object()) {
        std::size_t objects = 0;
        for (const json& board : *boards) objects += board.is_object() ? 1 : 0;
        VTR_FUZZ_EXPECT(
            config.boards.size() == objects,
            std::to_string(config.boards.size()) + " boards of " + std::to_string(objects) + " objects");
    }
    return 0;
}
