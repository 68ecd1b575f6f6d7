// The computer drivers' configuration file, read by AI_Brain::LoadAiConfiguration from a resource
// folder of this process. The file applies only with the marker key "seperation_factor"; its
// keys are then read in a fixed order, and the first one missing or not a valid number (or, for
// the flag, not true or false) stops the reading with exactly one error line naming the file.
//  - At most one line; a line is the invalid-file error naming the file.
//  - The brain's fields split at one key of that order: the ones before it hold the file's
//    values, the rest their defaults. Without a line, either nothing was applied or everything.
//  - With a line, the file is no JSON object, or the key where the reading stopped is indeed
//    missing or bad in the file.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/ai_brain.h"
#include "drivers/ai_config_keys.h"
#include "fuzz/fuzz_support.h"
#include "platform/base/parse.h"
#include "platform/io/json.h"
#include "platform/io/json_utils.h"

namespace {

using nlohmann::json;
using vtr::AI_Brain;

constexpr std::string_view kFile = "ai_setup_fuzz";
constexpr std::string_view kErrorStart = "INVALID AI CONFIG FILE!\r\nai_setup_fuzz: ";

using Key = vtr::AiConfigKey;
constexpr const auto& kKeys = vtr::kAiConfigKeys;
constexpr std::size_t kKeyCount = std::size(kKeys);

// The value the file gives KEY, as the brain would hold it, or nothing when it gives none.
std::optional<float> FileValue(const json& root, const Key& key) {
    const auto found = root.find(key.name);
    if (found == root.end()) return std::nullopt;
    if (key.number == nullptr) {
        if (!found->is_boolean()) return std::nullopt;
        return found->get<bool>() ? 1.0f : 0.0f;
    }
    if (!found->is_string()) return std::nullopt;
    return vtr::ParseFloat(found->get_ref<const std::string&>());
}

float BrainValue(const AI_Brain& brain, const Key& key) {
    if (key.number == nullptr) return brain.ObstacleAvoidingEnabled ? 1.0f : 0.0f;
    return brain.*key.number;
}

// The file's JSON text as the reader sees it: comment lines dropped, "\r\n" pairs removed.
std::optional<json> ReadRoot() {
    std::string text = vtr::JsonUtils::ReadJsonFile(kFile);
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 2);
    vtr::JsonParseResult parsed = vtr::ParseJson(text);
    if (!parsed) return std::nullopt;
    return std::move(parsed.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vtr::fuzz::WriteResourceInput(std::string(kFile) + ".json", data, size);

    const AI_Brain defaults;
    auto brain = std::make_unique<AI_Brain>();
    vtr::Log::Capture log;
    brain->LoadAiConfiguration(kFile);
    const std::string lines = vtr::fuzz::Lines(log);
    VTR_FUZZ_EXPECT(log.Entries().size() <= 1, lines);
    const bool failed = log.Entries().size() == 1;
    if (failed) {
        VTR_FUZZ_EXPECT(log.Entries()[0].level == vtr::LogLevel::Error, lines);
        VTR_FUZZ_EXPECT(log.Entries()[0].text.starts_with(kErrorStart), lines);
    }

    // Applied: the number of keys, in order, whose file values the brain took.
    const std::optional<json> root = ReadRoot();
    std::vector<std::optional<float>> fileValues(kKeyCount);
    if (root && root->is_object()) {
        for (std::size_t i = 0; i < kKeyCount; ++i) fileValues[i] = FileValue(*root, kKeys[i]);
    }
    std::size_t applied = 0;
    while (applied < kKeyCount && fileValues[applied] &&
           BrainValue(*brain, kKeys[applied]) == *fileValues[applied])
        ++applied;
    // Keys after the split point keep their defaults (a file value equal to the default may sit
    // on either side of it, so the split is taken as late as the values allow).
    for (std::size_t i = applied; i < kKeyCount; ++i) {
        VTR_FUZZ_EXPECT(
            BrainValue(*brain, kKeys[i]) == BrainValue(defaults, kKeys[i]),
            std::string(kKeys[i].name) + " holds neither the file's value nor its default; " + lines);
    }
    const bool marked = root && root->is_object() && root->contains(vtr::kAiConfigMarkerKey);
    if (!failed) {
        VTR_FUZZ_EXPECT(
            !marked || applied == kKeyCount,
            "read silently, but " + std::string(kKeys[applied].name) + " holds its default; " + lines);
        if (!marked) {
            for (const Key& key : kKeys) {
                VTR_FUZZ_EXPECT(BrainValue(*brain, key) == BrainValue(defaults, key),
                                "a file without the marker changed " + std::string(key.name));
            }
        }
        return 0;
    }
    // The file is no JSON object, or the reading stopped at a key to which it gives no valid value.
    bool badKeyFound = false;
    for (std::size_t i = 0; i <= applied && i < kKeyCount; ++i) badKeyFound |= !fileValues[i].has_value();
    VTR_FUZZ_EXPECT(!root || !root->is_object() || (marked && badKeyFound),
                    "an error line for a file that reads or is ignored; " + lines);
    return 0;
}
