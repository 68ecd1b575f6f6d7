/*
 * Turns a gauge's settings into a JSON object of strings and back. One table pairs each key with a
 * pointer to a gauge member, and both directions walk it: Apply parses each text into its member
 * through ApplyValue, and Write formats each member through ValueText. Read supplies the document
 * that Apply consumes and that Write can update. A new setting of a known type needs only a table
 * row, but a new type needs a Member alternative and a matching branch in both visitors, so that
 * what is written can be read again.
 */
#include "presentation/speedometer_template.h"

#include <memory>
#include <variant>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/base/parse.h"
#include "platform/base/text.h"
#include "platform/core/fields.h"
#include "platform/gui/gui_skin.h"
#include "platform/io/json.h"
#include "platform/io/json_utils.h"
#include "platform/render/texture.h"
#include "presentation/speedometer_ui.h"

namespace vtr::SpeedometerTemplate {

namespace {

using nlohmann::json;
using Gauge = SpeedometerUI;

constexpr const char* kHeader = "SPEEDOMETER UI WARNING \r\n";

// How a setting is written in the template.
enum class Form {
    Plain,     // a float with a decimal point, a 2-vector, a bool, a text, a skin
    Whole,     // a float written as a whole number
    Optional,  // a texture that may be ""
};

using Member = std::variant<Vector2 Gauge::*, float Gauge::*, bool Gauge::*, std::string Gauge::*,
                            GaugePositionEnum Gauge::*, std::shared_ptr<Texture> Gauge::*,
                            std::shared_ptr<GuiSkin> Gauge::*>;

// One row of the table. The name is looked up in the data object exactly as spelled, and it can
// differ from the member's name, as "EnableRpm" does from EnableRPM. Changing a name here makes
// templates that use the old one report the key as missing.
struct Key {
    const char* name;
    Member member;
    Form form = Form::Plain;
};

// Every template key, in the order a written template lists them.
const Key kKeys[] = {
    {"ControlName", &Gauge::ControlName},
    {"GaugeSize", &Gauge::GaugeSize},
    {"GaugePosition", &Gauge::GaugePosition},
    {"GaugePositonOffset", &Gauge::GaugePositionOffset},
    {"GaugeDialTexture", &Gauge::GaugeDial},
    {"SpeedoCapTexture", &Gauge::SpeedoCapTexture},
    {"SpeedoCapSize", &Gauge::SpeedoCapSize},
    {"SpeedoNeedleTexture", &Gauge::SpeedoNeedleTexture},
    {"SpeedoNeedleSize", &Gauge::SpeedoNeedleSize},
    {"SpeedoNeedleOffset", &Gauge::SpeedoNeedleOffset},
    {"SpeedoNeedleCenterDistance", &Gauge::SpeedoNeedleCenterDistance},
    {"SpeedoNeedleMinValueAngle", &Gauge::SpeedoNeedleMinValueAngle},
    {"SpeedoNeedleMaxValueAngle", &Gauge::SpeedoNeedleMaxValueAngle},
    {"SpeedoNeedleMaxValue", &Gauge::SpeedoNeedleMaxValue, Form::Whole},
    {"EnableRpm", &Gauge::EnableRPM},
    {"RpmCapTexture", &Gauge::RPMCapTexture, Form::Optional},
    {"RpmCapSize", &Gauge::RPMCapSize},
    {"RpmNeedleTexture", &Gauge::RPMNeedleTexture, Form::Optional},
    {"RPMNeedleSize", &Gauge::RPMNeedleSize},
    {"RpmNeedleOffset", &Gauge::RPMNeedleOffset},
    {"RpmNeedleCenterDistance", &Gauge::RPMNeedleCenterDistance},
    {"RpmNeedleMinValueAngle", &Gauge::RPMNeedleMinValueAngle},
    {"RpmNeedleMaxValueAngle", &Gauge::RPMNeedleMaxValueAngle},
    {"RpmNeedleMaxValue", &Gauge::RPMNeedleMaxValue},
    {"ShowSpeedText", &Gauge::ShowSpeedText},
    {"SpeedTextOffset", &Gauge::SpeedTextOffset},
    {"ShowSpeedUnitText", &Gauge::ShowSpeedUnitText},
    {"SpeedUnitText", &Gauge::SpeedUnitText},
    {"SpeedUnitTextOffset", &Gauge::SpeedUnitTextOffset},
    {"ShowRpmText", &Gauge::ShowRPMText},
    {"RpmTextOffset", &Gauge::RPMTextOffset},
    {"ShowGearText", &Gauge::ShowGearText},
    {"GearTextOffset", &Gauge::GearTextOffset},
    {"SpeedoSkin", &Gauge::SpeedoSkin},
};

// "12.5", and "12.0" for a whole value: the template's numbers always have a decimal point.
std::string DecimalText(float value) {
    std::string text = FloatText(value);
    if (text.find_first_of(".EIN") == std::string::npos) text += ".0";
    return text;
}

// Case and surrounding blanks do not matter, so the "True" and "False" that ValueText writes read
// back. Other words, "1" and "yes" among them, give nothing.
std::optional<bool> ParseBool(std::string_view text) {
    const std::string lower = ToLower(TrimBlanks(text));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

// The text is split at the first comma and both halves must read: "12.5,3.0" gives x 12.5 and y 3,
// while "12.5" alone gives nothing.
std::optional<Vector2> ParseVector2(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<float> x = ParseFloat(text.substr(0, comma));
    const std::optional<float> y = ParseFloat(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return Vector2{*x, *y};
}

template <class T>
std::shared_ptr<T> LoadAsset(std::string_view name) {
    // An empty name is answered here without asking the loaders, and the caller treats the null
    // like an asset that failed to load.
    if (name.empty()) return nullptr;
    return AssetLoaders::Load<T>(name);
}

// Sets the member of KEY from TEXT; false (the member untouched) when TEXT does not read.
bool ApplyValue(const Key& key, std::string_view text, Gauge& gauge) {
    // The type of the member pointer selects the branch at compile time. Each parsing branch reads
    // into a temporary and assigns only on success, which is what keeps the old setting after a
    // bad text. The last branch takes whatever is left, now the two shared_ptr kinds, so a new
    // type that is not an asset needs its own branch before it.
    return std::visit(
        [&](auto member) -> bool {
            using T = std::remove_reference_t<decltype(gauge.*member)>;
            T& field = gauge.*member;
            if constexpr (std::is_same_v<T, Vector2>) {
                const std::optional<Vector2> value = ParseVector2(text);
                if (value) field = *value;
                return value.has_value();
            } else if constexpr (std::is_same_v<T, float>) {
                if (key.form == Form::Whole) {
                    const std::optional<int> value = ParseInt(text);
                    if (value) field = static_cast<float>(*value);
                    return value.has_value();
                }
                const std::optional<float> value = ParseFloat(text);
                if (value) field = *value;
                return value.has_value();
            } else if constexpr (std::is_same_v<T, bool>) {
                const std::optional<bool> value = ParseBool(text);
                if (value) field = *value;
                return value.has_value();
            } else if constexpr (std::is_same_v<T, std::string>) {
                // Any text is accepted here, the empty one included, so a string setting can be
                // cleared by a template.
                field = std::string(text);
                return true;
            } else if constexpr (std::is_same_v<T, GaugePositionEnum>) {
                const std::optional<int> value = ParseInt(text);
                // The number is checked before the cast, so no value outside the enum reaches the
                // gauge. A member numbered above BottomCenter would be refused until this bound is
                // moved.
                if (!value || *value < 0 || *value > static_cast<int>(GaugePositionEnum::BottomCenter))
                    return false;
                field = static_cast<GaugePositionEnum>(*value);
                return true;
            } else {
                using Asset = typename T::element_type;
                // Only an Optional key can clear its asset with "". For the other assets an empty
                // text falls through to LoadAsset, gets null and counts as not read, so the
                // present texture or skin stays.
                if (text.empty() && key.form == Form::Optional) {
                    field = nullptr;
                    return true;
                }
                std::shared_ptr<Asset> asset = LoadAsset<Asset>(text);
                if (!asset) return false;
                field = std::move(asset);
                return true;
            }
        },
        key.member);
}

// The inverse of ApplyValue, branch by branch. The form matters here too: a Whole 240 is written
// as "240", a Plain one as "240.0".
std::string ValueText(const Key& key, const Gauge& gauge) {
    return std::visit(
        [&](auto member) -> std::string {
            using T = std::remove_cvref_t<decltype(gauge.*member)>;
            const T& field = gauge.*member;
            if constexpr (std::is_same_v<T, Vector2>) {
                return DecimalText(field.x) + "," + DecimalText(field.y);
            } else if constexpr (std::is_same_v<T, float>) {
                return key.form == Form::Whole ? FormatFixed0(field) : DecimalText(field);
            } else if constexpr (std::is_same_v<T, bool>) {
                return field ? "True" : "False";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return field;
            } else if constexpr (std::is_same_v<T, GaugePositionEnum>) {
                return std::to_string(static_cast<int>(field));
            } else {
                // An asset is stored by its name, the same text LoadAsset is later given; a null
                // asset becomes "".
                return field ? field->Name() : std::string();
            }
        },
        key.member);
}

void WarnImproper() {
    Log::Warning(
        std::string(kHeader) +
        "Improper JSon File! Please use speedometerui-template.txt for creating your own configuration");
}

}  // namespace

std::optional<json> Read(std::string_view name) {
    std::string text;
    try {
        // An unreadable resource arrives as an exception and is turned into an empty result here,
        // so callers only have to test the optional.
        text = JsonUtils::ReadJsonFile(name);
    } catch (const Error&) {
        Log::Warning(std::string(name) + ".txt not found in RESOURCES folder or its not readable!");
        return std::nullopt;
    }
    JsonParseResult parsed = ParseJson(text);
    if (!parsed) {
        WarnImproper();
        return std::nullopt;
    }
    return std::move(parsed.value);
}

bool Apply(const json& document, Gauge& gauge, std::string_view name) {
    // A document that is not an object takes the same path as one without the data member: both
    // end at document.end() and are refused before the gauge is touched.
    const auto data = document.is_object() ? document.find(kDataMember) : document.end();
    if (data == document.end() || !data->is_object()) {
        WarnImproper();
        return false;
    }
    // This test must come before the loop, because the loop would already have changed settings by
    // the time it reached the position. A missing GaugePosition does not stop the load; it is
    // reported like any other missing key.
    const auto position = data->find("GaugePosition");
    if (position != data->end() && position->is_string() && position->get_ref<const std::string&>().empty()) {
        Log::Warning(std::string(kHeader) +
                     "JSON File valid but its empty. Please save your settings before loading template.");
        return false;
    }
    // Collects the keys that were not applied, so that a faulty template gives one warning instead
    // of one per key. A template without GaugeSize and with "yes" for EnableRpm gives: GaugeSize
    // (missing), EnableRpm ("yes").
    std::string kept;
    for (const Key& key : kKeys) {
        const auto value = data->find(key.name);
        const bool read = value != data->end() && value->is_string() &&
                          ApplyValue(key, value->get_ref<const std::string&>(), gauge);
        if (read) continue;
        kept += kept.empty() ? "" : ", ";
        kept += key.name;
        kept += value == data->end() ? " (missing)" : " (" + DumpJson(*value) + ")";
    }
    if (!kept.empty()) {
        Log::Warning(std::string(kHeader) + "Template " + DumpJson(json(std::string(name))) +
                     " keeps the current value of " + kept);
    }
    // True means the table was gone through, even if some or all settings kept their values.
    return true;
}

void Write(const Gauge& gauge, json& document) {
    if (!document.is_object()) document = json::object();
    // Indexing creates the member as null when it is absent, and the next line makes it an object.
    // Members of the document or of its data object that are not in the table stay as they are.
    json& data = document[kDataMember];
    if (!data.is_object()) data = json::object();
    for (const Key& key : kKeys) data[key.name] = ValueText(key, gauge);
}

}  // namespace vtr::SpeedometerTemplate
