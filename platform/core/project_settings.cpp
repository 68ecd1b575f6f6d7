/*
 * Turns a JSON settings text into a checked ProjectSettings and answers lookups on layers, tags,
 * collisions and scenes. Parse starts from the constructor's defaults, overwrites the sections
 * that are present and hands the result over only when the whole text is valid. The Expect helpers
 * report a bad value by throwing through Fail, and Parse turns that into an error string with
 * source name and JSON path. Sections are read in a fixed order because collision pairs are
 * resolved through the layer names read before them. Current gives the installed settings, or
 * built-in defaults when none are installed.
 */
#include "platform/core/project_settings.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/base/parse.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json.h"

namespace vtr {
namespace {

// Not owned: whoever installs settings must keep them alive until another pointer or null replaces
// this one.
const ProjectSettings* gCurrent = nullptr;

using Json = nlohmann::json;

// Thrown inside Parse with the JSON path and message; caught there.
struct SettingsError {
    std::string path;
    std::string message;
};

[[noreturn]] void Fail(std::string path, std::string message) {
    throw SettingsError{std::move(path), std::move(message)};
}

// Shortens a value for use in an error message. A dump of 61 bytes or more is cut to 57 plus three
// dots, so the result never exceeds 60 bytes.
std::string Shown(const Json& value) {
    std::string text = DumpJson(value);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// The returned reference points into the JSON value, so it is valid only as long as the parsed
// document is.
const std::string& ExpectString(const Json& value, const std::string& path) {
    if (!value.is_string()) Fail(path, "expected a string, got " + Shown(value));
    return value.get_ref<const std::string&>();
}

// A number written as 3.0 is refused, since the JSON library stores it as a floating-point value.
// The range is compared in 64 bits, before the value is narrowed to int.
int ExpectInt(const Json& value, const std::string& path) {
    if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX) {
        Fail(path, "expected an integer, got " + Shown(value));
    }
    return value.get<int>();
}

float ExpectPositiveSeconds(const Json& value, const std::string& path) {
    // The negated comparison also rejects NaN, for which every ordering test is false. Exactly 10
    // is accepted, 0 is not.
    if (!value.is_number() || !(value.get<double>() > 0.0) || !std::isfinite(value.get<double>()) ||
        value.get<double>() > 10.0) {
        Fail(path, "expected a number of seconds above 0 and at most 10, got " + Shown(value));
    }
    return value.get<float>();
}

// Rejects a value that is not an object, and any key outside the allowed list, so a misspelt
// setting is reported instead of silently ignored. It does not require the allowed keys to be
// present; callers check that themselves where it matters.
void ExpectKeys(const Json& object, const std::string& path,
                std::initializer_list<std::string_view> allowed) {
    if (!object.is_object()) Fail(path, "expected an object, got " + Shown(object));
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view name : allowed) known = known || key == name;
        if (!known) {
            std::string names;
            for (std::string_view name : allowed) names += (names.empty() ? "" : ", ") + std::string(name);
            Fail(JsonChildPath(path, key), "unknown key \"" + key + "\" (expected one of: " + names + ")");
        }
    }
}

}  // namespace

// These values stay in force for each section the file leaves out. Layer 3 and the layers from 6
// up have no name, yet every layer starts out colliding with all 32. The default quality 1 is an
// index into the two levels, so it selects "Beautiful".
ProjectSettings::ProjectSettings() {
    layers_[0] = "Default";
    layers_[1] = "TransparentFX";
    layers_[2] = "Ignore Raycast";
    layers_[4] = "Water";
    layers_[5] = "UI";
    tags_ = {"Untagged", "Respawn", "Finish", "MainCamera", "Player"};
    collides_.fill(0xFFFFFFFFu);
    qualityLevels_ = {"Good", "Beautiful"};
    defaultQuality_ = 1;
}

bool ProjectSettings::Parse(std::string_view json, std::string_view sourceName, ProjectSettings& out,
                            std::string& error) {
    JsonParseResult parsed = ParseJson(json);
    if (!parsed) {
        error = std::string(sourceName) + ": " + parsed.error;
        return false;
    }
    // Work happens on a local copy, so a failure halfway through leaves the caller's OUT
    // untouched.
    ProjectSettings settings;
    try {
        const Json& root = *parsed.value;
        ExpectKeys(root, "", {"layers", "tags", "collisions", "input", "quality", "scenes", "time"});
        if (root.contains("layers")) {
            const Json& layers = root["layers"];
            if (!layers.is_object())
                Fail("/layers", "expected an object of index: name, got " + Shown(layers));
            // A layers section replaces the built-in names as a whole: with only {"8": "Car"},
            // "Default" and "Water" no longer exist.
            settings.layers_ = {};
            for (const auto& [key, value] : layers.items()) {
                const std::string path = JsonChildPath("/layers", key);
                // JSON object keys are strings, so the layer index has to be parsed from the key
                // text.
                const std::optional<int> index = ParseInt(key);
                if (!index || *index < 0 || *index > 31) Fail(path, "a layer index is a number from 0 to 31");
                const std::string& name = ExpectString(value, path);
                if (name.empty()) Fail(path, "a layer name is not empty");
                // The lookup runs before the name is stored, so a hit means that an earlier entry
                // already took this name.
                if (settings.NameToIndex(name) >= 0) Fail(path, "layer \"" + name + "\" is defined twice");
                settings.layers_[static_cast<size_t>(*index)] = name;
            }
        }
        if (root.contains("tags")) {
            const Json& tags = root["tags"];
            if (!tags.is_array()) Fail("/tags", "expected a list of tag names, got " + Shown(tags));
            // As with layers, a given list replaces the default tags completely, which is why the
            // presence of "Untagged" is checked again afterwards.
            settings.tags_.clear();
            for (size_t i = 0; i < tags.size(); ++i) {
                const std::string path = JsonChildPath("/tags", i);
                const std::string& tag = ExpectString(tags[i], path);
                if (tag.empty()) Fail(path, "a tag is not empty");
                if (settings.HasTag(tag)) Fail(path, "tag \"" + tag + "\" is listed twice");
                settings.tags_.push_back(tag);
            }
            // Every object starts untagged.
            if (!settings.HasTag("Untagged")) Fail("/tags", "the tags must include \"Untagged\"");
        }
        if (root.contains("collisions")) {
            const Json& collisions = root["collisions"];
            ExpectKeys(collisions, "/collisions", {"ignore"});
            if (collisions.contains("ignore")) {
                const Json& pairs = collisions["ignore"];
                if (!pairs.is_array()) Fail("/collisions/ignore", "expected a list of [layer, layer] pairs");
                for (size_t i = 0; i < pairs.size(); ++i) {
                    const std::string path = JsonChildPath("/collisions/ignore", i);
                    const Json& pair = pairs[i];
                    if (!pair.is_array() || pair.size() != 2) {
                        Fail(path, "expected a pair of layer names, got " + Shown(pair));
                    }
                    int layer[2];
                    for (size_t k = 0; k < 2; ++k) {
                        const std::string& name = ExpectString(pair[k], JsonChildPath(path, k));
                        // Names resolve against the file's own layers if it has that section,
                        // otherwise against the built-in ones.
                        layer[k] = settings.NameToIndex(name);
                        if (layer[k] < 0) {
                            Fail(JsonChildPath(path, k),
                                 "unknown layer \"" + name + "\" (layers: " + settings.LayerNames() + ")");
                        }
                    }
                    // Each layer has a row with one bit per other layer, and both rows are cleared
                    // so that the answer does not depend on argument order. For layers 4 and 8,
                    // row 4 loses bit 8 and becomes 0xFFFFFEFF, while row 8 loses bit 4 and
                    // becomes 0xFFFFFFEF. Naming the same layer twice stops it colliding with
                    // itself.
                    settings.collides_[static_cast<size_t>(layer[0])] &= ~(1u << layer[1]);
                    settings.collides_[static_cast<size_t>(layer[1])] &= ~(1u << layer[0]);
                }
            }
        }
        if (root.contains("input")) {
            if (!root["input"].is_object()) Fail("/input", "expected an object, got " + Shown(root["input"]));
            // Kept as raw JSON; beyond being an object, its content is not checked here.
            settings.input_ = root["input"];
        }
        if (root.contains("quality")) {
            const Json& quality = root["quality"];
            ExpectKeys(quality, "/quality", {"levels", "default"});
            if (quality.contains("levels")) {
                const Json& levels = quality["levels"];
                if (!levels.is_array() || levels.empty()) {
                    Fail("/quality/levels", "expected a list of level names, got " + Shown(levels));
                }
                settings.qualityLevels_.clear();
                for (size_t i = 0; i < levels.size(); ++i) {
                    settings.qualityLevels_.push_back(
                        ExpectString(levels[i], JsonChildPath("/quality/levels", i)));
                }
            }
            // Without an explicit default the last level is chosen: three levels give index 2.
            // This has to follow the replacement of the list, because the old index might not
            // exist in the new one, and the range check below also uses the new count.
            settings.defaultQuality_ = static_cast<int>(settings.qualityLevels_.size()) - 1;
            if (quality.contains("default")) {
                const int level = ExpectInt(quality["default"], "/quality/default");
                if (level < 0 || level >= static_cast<int>(settings.qualityLevels_.size())) {
                    Fail("/quality/default", "no quality level " + std::to_string(level));
                }
                settings.defaultQuality_ = level;
            }
        }
        if (root.contains("scenes")) {
            const Json& scenes = root["scenes"];
            if (!scenes.is_array()) Fail("/scenes", "expected a list of scenes, got " + Shown(scenes));
            for (size_t i = 0; i < scenes.size(); ++i) {
                const std::string path = JsonChildPath("/scenes", i);
                const Json& entry = scenes[i];
                ExpectKeys(entry, path, {"index", "name", "file"});
                // ExpectKeys has ruled out extra keys; this loop rules out missing ones. It must
                // come before the reads below, as operator[] on a const JSON object requires the
                // key to exist.
                for (const char* key : {"index", "name", "file"}) {
                    if (!entry.contains(key)) Fail(path, std::string("a scene needs \"") + key + "\"");
                }
                BuildScene scene;
                scene.index = ExpectInt(entry["index"], path + "/index");
                scene.name = ExpectString(entry["name"], path + "/name");
                scene.file = ExpectString(entry["file"], path + "/file");
                if (scene.index < 0) Fail(path + "/index", "a scene index is 0 or more");
                // Indices and names are compared with the scenes accepted so far, so the later
                // duplicate is the one reported. Indices may have gaps and need not be in order.
                if (settings.FindBuildScene(scene.index) != nullptr) {
                    Fail(path + "/index", "scene index " + std::to_string(scene.index) + " is listed twice");
                }
                if (scene.name.empty() || settings.FindBuildScene(scene.name) != nullptr) {
                    Fail(path + "/name", "scene names are unique and not empty");
                }
                settings.buildList_.push_back(std::move(scene));
            }
        }
        if (root.contains("time")) {
            const Json& time = root["time"];
            ExpectKeys(time, "/time", {"physicsStep", "maxFrameTime"});
            if (time.contains("physicsStep")) {
                settings.physicsStep_ = ExpectPositiveSeconds(time["physicsStep"], "/time/physicsStep");
            }
            if (time.contains("maxFrameTime")) {
                settings.maxFrameTime_ = ExpectPositiveSeconds(time["maxFrameTime"], "/time/maxFrameTime");
            }
        }
    } catch (const SettingsError& e) {
        // A finished message reads like "settings.json: /time/physicsStep: expected a number of
        // seconds above 0 and at most 10, got 0". An empty path means the root value itself and is
        // shown as "/".
        error = std::string(sourceName) + ": " + (e.path.empty() ? "/" : e.path) + ": " + e.message;
        return false;
    }
    out = std::move(settings);
    return true;
}

bool ProjectSettings::LoadFile(const std::filesystem::path& file, ProjectSettings& out, std::string& error) {
    // ReadWholeFile refuses what is not a regular file: a folder in its place reads as unreadable,
    // not as an empty text with a misleading syntax error.
    const std::optional<std::string> text = ReadWholeFile(file, kMostSmallFileBytes);
    if (!text) {
        error = file.string() + ": cannot read the project settings";
        return false;
    }
    // The file path serves as source name, so syntax and content errors both begin with it.
    return Parse(*text, file.string(), out, error);
}

const ProjectSettings& ProjectSettings::Current() {
    // Built on the first call and kept for the rest of the run, so the returned reference is valid
    // even when nothing was installed.
    static const ProjectSettings defaults;
    return gCurrent != nullptr ? *gCurrent : defaults;
}

int ProjectSettings::NameToIndex(std::string_view layerName) const {
    for (size_t i = 0; i < layers_.size(); ++i) {
        // Unnamed slots are skipped; otherwise an empty name would match the first free layer
        // instead of giving -1.
        if (!layers_[i].empty() && layers_[i] == layerName) return static_cast<int>(i);
    }
    return -1;
}

// An index out of range and an unnamed layer both give an empty view. The view points into this
// object's storage, so it must not outlive the settings.
std::string_view ProjectSettings::IndexToName(int layer) const {
    if (layer < 0 || layer > 31) return {};
    return layers_[static_cast<size_t>(layer)];
}

std::string ProjectSettings::LayerNames() const {
    std::string names;
    for (const std::string& name : layers_) {
        if (name.empty()) continue;
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    for (const std::string& known : tags_) {
        if (known == tag) return true;
    }
    return false;
}

bool ProjectSettings::DefaultCollides(int a, int b) const {
    // The range check also protects the shift, which is undefined for a count of 32 or more. After
    // ignoring layers 4 and 8, (4, 8) tests bit 0x100 in 0xFFFFFEFF and gives false.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (collides_[static_cast<size_t>(a)] & (1u << b)) != 0;
}

// Matches the scene's own index value, not its position in the list. The pointer refers to an
// element of the list and is valid only while these settings stay unchanged; null means no such
// scene.
const BuildScene* ProjectSettings::FindBuildScene(int index) const {
    for (const BuildScene& scene : buildList_) {
        if (scene.index == index) return &scene;
    }
    return nullptr;
}

const BuildScene* ProjectSettings::FindBuildScene(std::string_view name) const {
    for (const BuildScene& scene : buildList_) {
        if (scene.name == name) return &scene;
    }
    return nullptr;
}

namespace detail {
// Stores the pointer without copying the settings; null brings back the built-in defaults.
void SetCurrentProjectSettings(const ProjectSettings* settings) {
    gCurrent = settings;
}
}  // namespace detail

}  // namespace vtr
