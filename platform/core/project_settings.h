#pragma once
// The project settings (resources/project.json): layer names by index, tags, the default layer
// collision switches, the input section (read by the input module), quality levels, the build list
// of scenes and the time settings. Scene files are checked against its tags and layers.
//
//   {
//     "layers": {"0": "Default", "8": "AI"},          // index 0..31 -> name
//     "tags": ["Untagged", "Player"],
//     "collisions": {"ignore": [["AI", "IGNORE"]]},   // layer pairs that do not collide by default
//     "input": {},                                     // the input module's section, kept as JSON
//     "quality": {"levels": ["Good", "Beautiful"], "default": 1},
//     "scenes": [{"index": 0, "name": "StartScreen", "file": "scenes/start_screen.json"}],
//     "time": {"physicsStep": 0.02, "maxFrameTime": 0.3333333}
//   }

#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vtr {

struct BuildScene {
    int index = 0;
    std::string name;  // "Demo-Circuit"
    std::string file;  // relative to the resources folder: "scenes/demo_circuit.json"
};

class ProjectSettings {
public:
    // The built-in defaults: layers "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4,
    // "UI" 5; tags "Untagged", "Respawn", "Finish", "MainCamera", "Player"; everything collides;
    // no scenes; physics step 0.02 s; frame time capped at 1/3 s.
    ProjectSettings();

    // False with one error line ("FILE: /json/path: what is wrong") on bad input; OUT is then
    // unchanged.
    static bool Parse(std::string_view json, std::string_view sourceName, ProjectSettings& out,
                      std::string& error);
    static bool LoadFile(const std::filesystem::path& file, ProjectSettings& out, std::string& error);

    // The running engine's settings, or the built-in defaults when no engine runs.
    static const ProjectSettings& Current();

    // Layers. NameToIndex gives -1 for a name that is not defined; IndexToName "" for an unnamed
    // or out-of-range index.
    int NameToIndex(std::string_view layerName) const;
    std::string_view IndexToName(int layer) const;
    // "Default, TransparentFX, ..." for messages.
    std::string LayerNames() const;

    bool HasTag(std::string_view tag) const;
    const std::vector<std::string>& Tags() const { return tags_; }

    // Whether layers A and B collide before any code changes the switches.
    bool DefaultCollides(int a, int b) const;

    const nlohmann::json& Input() const { return input_; }
    const std::vector<std::string>& QualityLevels() const { return qualityLevels_; }
    int DefaultQualityLevel() const { return defaultQuality_; }

    const std::vector<BuildScene>& BuildList() const { return buildList_; }
    const BuildScene* FindBuildScene(int index) const;
    const BuildScene* FindBuildScene(std::string_view name) const;

    float PhysicsStep() const { return physicsStep_; }
    float MaxFrameTime() const { return maxFrameTime_; }

private:
    std::array<std::string, 32> layers_;
    std::vector<std::string> tags_;
    std::array<uint32_t, 32> collides_;  // bit b of collides_[a]: layers a and b collide
    nlohmann::json input_ = nlohmann::json::object();
    std::vector<std::string> qualityLevels_;
    int defaultQuality_ = 0;
    std::vector<BuildScene> buildList_;
    float physicsStep_ = 0.02f;
    float maxFrameTime_ = 1.0f / 3.0f;
};

namespace detail {
// Set by the engine for its lifetime.
void SetCurrentProjectSettings(const ProjectSettings* settings);
}  // namespace detail

}  // namespace vtr
