// The brain's tuning coefficients from a driver configuration file: one JSON object whose numbers
// are JSON strings holding decimal numbers ("1.0"), read locale-free, and one true/false flag.
// Comment lines starting with "//" are dropped by ReadJsonFile. The file applies only when it has
// the marker key "seperation_factor" (without it the file is ignored silently); the keys are read
// in the order below, and the first one that is missing or holds no valid number ends the reading:
// the values stored before it keep their new values, the rest their old ones. A file that is
// missing, empty, not JSON or not a JSON object changes nothing. Each of these faults logs one
// error line that names the file and what is wrong.
//
// Every computer car of a race reads the same few files, so while a scene runs each file is read
// (and a fault reported) once for that scene; the cars after the first take the same values.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drivers/ai_brain.h"
#include "drivers/ai_config_keys.h"
#include "platform/base/debug.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/base/parse.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/io/json.h"
#include "platform/io/json_utils.h"
#include "platform/io/resources.h"

namespace vtr {
namespace {

constexpr std::string_view kInvalidConfig = "INVALID AI CONFIG FILE!";
void EraseAll(std::string& text, std::string_view part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

const nlohmann::json& Field(const nlohmann::json& root, std::string_view key) {
    const auto found = root.find(key);
    if (found == root.end()) throw Error("\"" + std::string(key) + "\" is missing");
    return *found;
}

float NumberOf(const nlohmann::json& root, std::string_view key) {
    const nlohmann::json& value = Field(root, key);
    if (!value.is_string()) {
        throw Error("\"" + std::string(key) + "\" is not a text holding a number: " + DumpJson(value));
    }
    const std::optional<float> number = ParseFloat(value.get_ref<const std::string&>());
    if (!number) throw Error("\"" + std::string(key) + "\" is not a valid number: " + DumpJson(value));
    return *number;
}

// What one reading of a file gives: the values read before any fault, in reading order.
struct Reading {
    std::vector<std::pair<float AI_Brain::*, float>> numbers;
    std::optional<bool> obstacleAvoiding;

    void ApplyTo(AI_Brain& brain) const {
        for (const auto& [field, value] : numbers) brain.*field = value;
        if (obstacleAvoiding) brain.ObstacleAvoidingEnabled = *obstacleAvoiding;
    }
};

// Reads FILE, logging its fault.
Reading Read(std::string_view file) {
    Reading reading;
    try {
        std::string text = JsonUtils::ReadJsonFile(file);
        EraseAll(text, "\r\n");
        // An empty file, or one of comment lines and blanks only, holds no configuration: like a
        // file without the marker key it changes nothing, and it is no fault.
        if (text.find_first_not_of(" \t\n\r") == std::string::npos) return reading;
        JsonParseResult parsed = ParseJson(text);
        if (!parsed) throw Error(parsed.error);
        const nlohmann::json& root = *parsed.value;
        if (!root.is_object()) throw Error("the top level is not a JSON object");
        if (!root.contains(kAiConfigMarkerKey)) return reading;
        for (const AiConfigKey& key : kAiConfigKeys) {
            if (key.number != nullptr) {
                reading.numbers.emplace_back(key.number, NumberOf(root, key.name));
                continue;
            }
            const nlohmann::json& flag = Field(root, key.name);
            if (!flag.is_boolean()) {
                throw Error("\"" + std::string(key.name) + "\" is not true or false: " + DumpJson(flag));
            }
            reading.obstacleAvoiding = flag.get<bool>();
        }
    } catch (const std::exception& failure) {
        Log::Error(std::string(kInvalidConfig) + "\r\n" + std::string(file) + ": " + failure.what());
        Debug::Break();
    }
    return reading;
}

// The readings of the running scene, by file name, from one resources folder.
struct SceneReadings {
    uint64_t scene = 0;
    std::filesystem::path root;
    std::map<std::string, Reading, std::less<>> byFile;
};

}  // namespace

void AI_Brain::BuildAICoefficiencies() {
    std::string file;
    switch (AILevelBehavior) {
        case eAIProLevel::Novice:
            file = "ai_setup_novice";
            break;
        case eAIProLevel::Intermediate:
            file = "ai_setup_intermediate";
            break;
        case eAIProLevel::Pro:
            file = "ai_setup_pro";
            break;
        case eAIProLevel::Custom:
            if (!AiConfigFile.empty()) LoadAiConfiguration(AiConfigFile);
            return;
        default:
            return;
    }
    AiConfigFile = file;
    LoadAiConfiguration(file);
}

void AI_Brain::LoadAiConfiguration(std::string_view ConfigurationFile) {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        Read(ConfigurationFile).ApplyTo(*this);
        return;
    }
    static SceneReadings readings;
    const uint64_t scene = engine->CurrentScene().Serial();
    if (readings.scene != scene || readings.root != Resources::Root())
        readings = {scene, Resources::Root(), {}};
    auto found = readings.byFile.find(ConfigurationFile);
    if (found == readings.byFile.end())
        found = readings.byFile.emplace(std::string(ConfigurationFile), Read(ConfigurationFile)).first;
    found->second.ApplyTo(*this);
}

}  // namespace vtr
