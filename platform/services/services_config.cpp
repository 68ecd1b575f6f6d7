#include "platform/services/services_config.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "platform/base/log.h"
#include "platform/io/json.h"
#include "platform/io/resources.h"

namespace vtr {
namespace {

using nlohmann::json;

// Reads the fields of one JSON object into settings, warning once per value of the wrong kind.
class FieldReader {
public:
    // OBJECT may be nullptr: each read then leaves its target alone and gives no warning. SOURCE
    // is kept as a view, so its text must live as long as the reader and the readers made from it.
    FieldReader(std::string_view source, std::string path, const json* object)
        : source_(source), path_(std::move(path)), object_(object) {}

    // The child object KEY (a reader of nothing when absent or of the wrong kind).
    FieldReader Object(std::string_view key) const {
        // A section of the wrong kind warns once here; the null child then keeps the fields below
        // it from warning again.
        const json* child = Find(key, json::value_t::object, "an object");
        return FieldReader(source_, JsonChildPath(path_, key), child);
    }

    // An empty text is a valid value and replaces the default.
    void String(std::string_view key, std::string& target) const {
        if (const json* value = Find(key, json::value_t::string, "a text"))
            target = value->get<std::string>();
    }

    void Bool(std::string_view key, bool& target) const {
        if (const json* value = Find(key, json::value_t::boolean, "true or false"))
            target = value->get<bool>();
    }

    // A number in [MIN, MAX]; anything else keeps TARGET with a warning.
    void Number(std::string_view key, double min, double max, float& target) const {
        // The range is checked in double precision, before the value is narrowed to float.
        if (const std::optional<double> value = NumberIn(key, min, max)) target = static_cast<float>(*value);
    }
    void Integer(std::string_view key, int min, int max, int& target) const {
        const std::optional<double> value = NumberIn(key, min, max);
        if (!value) return;
        // 10.0 passes as 10, while 10.5 differs from its floor 10 and is refused. NumberIn has
        // already held the value between two ints, so the cast below cannot overflow.
        if (*value != std::floor(*value)) {
            Warn(key, "should be a whole number");
            return;
        }
        target = static_cast<int>(*value);
    }

    // An array of texts; with one entry of another kind the whole list keeps its default.
    void Strings(std::string_view key, std::vector<std::string>& target) const {
        const json* value = Find(key, json::value_t::array, "a list of texts");
        if (value == nullptr) return;
        // Collected aside so that a bad entry leaves TARGET untouched: ["a", 3] stops at 3 and
        // keeps the default list. An empty array has no bad entry and empties TARGET.
        std::vector<std::string> read;
        for (const json& item : *value) {
            if (!item.is_string()) {
                Warn(key, "should be a list of texts");
                return;
            }
            read.push_back(item.get<std::string>());
        }
        target = std::move(read);
    }

    // One of NAMES (matched exactly); anything else keeps TARGET with a warning.
    template <class E, std::size_t N>
    void Choice(std::string_view key, const std::pair<std::string_view, E> (&names)[N], E& target) const {
        const json* value = Find(key, json::value_t::string, "a text");
        if (value == nullptr) return;
        const std::string& text = value->get_ref<const std::string&>();
        // Grows by each name that fails to match, so it is complete exactly when the warning needs
        // it: "best" against the board orders ends as "lowerIsBetter", "higherIsBetter", both in
        // quotes.
        std::string allowed;
        for (const auto& [name, member] : names) {
            if (text == name) {
                target = member;
                return;
            }
            allowed += (allowed.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        }
        Warn(key, "should be one of " + allowed);
    }

    // A reader of OBJECT found at PATH, warning under the same source.
    FieldReader At(std::string path, const json* object) const {
        return FieldReader(source_, std::move(path), object);
    }
    // The value KEY of any kind, or nullptr.
    const json* RawChild(std::string_view key) const {
        // Gives no warning for an absent key or an unexpected kind; the caller has to check the
        // kind itself.
        if (object_ == nullptr) return nullptr;
        const auto found = object_->find(key);
        return found == object_->end() ? nullptr : &*found;
    }
    const json* Raw() const { return object_; }
    const std::string& Path() const { return path_; }
    void Warn(std::string_view key, std::string_view what) const {
        Log::Warning("Services settings " + std::string(source_) + ": " + JsonChildPath(path_, key) + " " +
                     std::string(what) + "; using the default");
    }

private:
    // An absent key is silent, since every key is optional, but an explicit null has a kind of its
    // own and warns like any other mismatch. The pointer returned refers into the parsed document.
    const json* Find(std::string_view key, json::value_t kind, std::string_view kindName) const {
        if (object_ == nullptr) return nullptr;
        const auto found = object_->find(key);
        if (found == object_->end()) return nullptr;
        // Whole numbers parse as integers: any number kind is a number.
        const bool matches = kind == json::value_t::number_float ? found->is_number() : found->type() == kind;
        if (!matches) {
            Warn(key, "should be " + std::string(kindName));
            return nullptr;
        }
        return &*found;
    }

    std::optional<double> NumberIn(std::string_view key, double min, double max) const {
        const json* value = Find(key, json::value_t::number_float, "a number");
        if (value == nullptr) return std::nullopt;
        const double number = value->get<double>();
        // Both bounds are allowed. Written as a negated test so that NaN, which fails every
        // comparison, is refused too.
        if (!(number >= min && number <= max)) {
            Warn(key, "is out of range");
            return std::nullopt;
        }
        return number;
    }

    std::string_view source_;
    std::string path_;
    const json* object_;
};

bool IsHexDeviceId(std::string_view id) {
    if (id.size() != 32) return false;
    for (const char c : id) {
        // isxdigit is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast. Upper and lower case digits both pass.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

void ReadAdverts(const FieldReader& adverts, ServicesConfig& config) {
    adverts.String("primaryInterstitialId", config.primaryInterstitialId);
    adverts.String("primaryBannerId", config.primaryBannerId);
    // Starts from the default, which passes the check below. An absent key therefore stays silent,
    // and a value of the wrong kind gets only the warning from String; the second warning is left
    // for texts that are not 32 hexadecimal digits.
    std::string deviceId = config.testDeviceId;
    adverts.String("testDeviceId", deviceId);
    if (IsHexDeviceId(deviceId)) {
        config.testDeviceId = deviceId;
    } else {
        adverts.Warn("testDeviceId", "should be 32 hexadecimal digits");
    }
    adverts.Strings("keywords", config.keywords);
    // A minute is far beyond any real network; beyond it the adverts would simply never show.
    adverts.Number("loadSeconds", 0.0, 60.0, config.advertLoadSeconds);

    const json* house = adverts.RawChild("house");
    if (house == nullptr) return;
    // An empty list is refused as well, so the built-in adverts stay and the networks keep
    // something to show.
    if (!house->is_array() || house->empty()) {
        adverts.Warn("house", "should be a list of one or more adverts");
        return;
    }
    std::vector<HouseAdvert> read;
    const std::string housePath = JsonChildPath(adverts.Path(), "house");
    for (std::size_t i = 0; i < house->size(); ++i) {
        const json& item = (*house)[i];
        // One entry that is no object discards the whole list, including entries already read. A
        // bad field inside an entry only leaves that field empty.
        if (!item.is_object()) {
            adverts.Warn("house", "should be a list of objects");
            return;
        }
        const FieldReader fields = adverts.At(JsonChildPath(housePath, i), &item);
        HouseAdvert advert;
        fields.String("title", advert.title);
        fields.String("text", advert.text);
        fields.String("link", advert.link);
        read.push_back(std::move(advert));
    }
    config.houseAdverts = std::move(read);
}

void ReadLeaderboard(const FieldReader& leaderboard, ServicesConfig& config) {
    leaderboard.String("id", config.leaderboardId);
    leaderboard.Integer("rows", 1, 100, config.leaderboardRows);
    leaderboard.String("playerNameSetting", config.playerNameSetting);
    leaderboard.String("defaultPlayerName", config.defaultPlayerName);
    const FieldReader boards = leaderboard.Object("boards");
    // Absent or of the wrong kind, which Object has already reported; config.boards then stays
    // empty.
    if (boards.Raw() == nullptr) return;
    static constexpr std::pair<std::string_view, LeaderboardOrder> kOrders[] = {
        {"lowerIsBetter", LeaderboardOrder::LowerIsBetter},
        {"higherIsBetter", LeaderboardOrder::HigherIsBetter}};
    static constexpr std::pair<std::string_view, ScoreFormat> kFormats[] = {{"number", ScoreFormat::Number},
                                                                            {"time", ScoreFormat::Time}};
    // Unlike the house adverts, a bad board is skipped alone and the others are kept. Keys of a
    // parsed object are unique and come in sorted order, so boards follow their ids and not their
    // order in the file.
    for (const auto& [id, value] : boards.Raw()->items()) {
        if (!value.is_object()) {
            boards.Warn(id, "should be an object");
            continue;
        }
        LeaderboardBoard board;
        board.id = id;
        // Goes through Object again, though the value is at hand, to get a reader whose path names
        // this board in warnings.
        const FieldReader fields = boards.Object(id);
        fields.String("title", board.title);
        fields.Choice("order", kOrders, board.order);
        fields.Choice("format", kFormats, board.format);
        config.boards.push_back(std::move(board));
    }
}

}  // namespace

// Returns a copy, so the result stays valid whatever happens to the list. An unknown id gives an
// empty title, lower-is-better order and the time format.
LeaderboardBoard ServicesConfig::Board(std::string_view boardId) const {
    for (const LeaderboardBoard& board : boards) {
        if (board.id == boardId) return board;
    }
    LeaderboardBoard board;
    board.id = boardId;
    return board;
}

ServicesConfig ParseServicesConfig(std::string_view text, std::string_view sourceName) {
    ServicesConfig config;
    const JsonParseResult parsed = ParseJson(text);
    if (!parsed) {
        Log::Warning("Services settings " + std::string(sourceName) + " not read: " + parsed.error +
                     "; using the built-in defaults");
        return config;
    }
    if (!parsed.value->is_object()) {
        Log::Warning("Services settings " + std::string(sourceName) +
                     " not read: the file holds no JSON object; using the built-in defaults");
        return config;
    }
    // A file of other keys (another program's, or a misspelt one) would otherwise change nothing
    // without a word.
    static constexpr std::string_view kSections[] = {"adverts", "leaderboard", "links", "share"};
    if (std::none_of(std::begin(kSections), std::end(kSections),
                     [&parsed](std::string_view key) { return parsed.value->contains(key); })) {
        Log::Warning(
            "Services settings " + std::string(sourceName) +
            " hold none of \"adverts\", \"leaderboard\", \"links\" and \"share\"; using the built-in "
            "defaults");
        return config;
    }
    const FieldReader root(sourceName, "", &*parsed.value);
    ReadAdverts(root.Object("adverts"), config);
    ReadLeaderboard(root.Object("leaderboard"), config);
    const FieldReader links = root.Object("links");
    links.String("rate", config.rateLink);
    links.String("moreGames", config.moreGamesLink);
    links.String("socialPage", config.socialPageLink);
    root.Object("share").String("text", config.shareText);
    return config;
}

ServicesConfig LoadServicesConfig() {
    std::string why;
    const std::optional<TextAsset> asset = Resources::LoadText(kServicesResource, &why);
    if (!asset && !why.empty()) {
        Log::Warning("Services settings " + why + "; using the built-in defaults");
        return {};
    }
    if (!asset) {
        Log::Warning("Services settings \"" + std::string(kServicesResource) + ".json\" not found in \"" +
                     Resources::Root().string() + "\"; using the built-in defaults");
        return {};
    }
    return ParseServicesConfig(asset->text, "\"" + std::string(kServicesResource) + ".json\"");
}

}  // namespace vtr
