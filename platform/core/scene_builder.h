#pragma once
// Builds objects from scene and template descriptions (docs/scene-format.md) into a detached scene,
// so that no lifecycle step runs and a bad file leaves nothing behind. Every failure is one line
// "FILE: /json/path: what is wrong". Internal to the core; the engine loads and instantiates.

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vtr {

class Component;
class Object;
class ProjectSettings;
class Scene;
class Template;

// One --set switch: OBJECT/Component.Field=VALUE (Field may be Block.Field inside data blocks).
struct FieldOverride {
    std::string text;  // as given, for messages
    std::string objectPath;
    std::string componentType;
    std::vector<std::string> fieldPath;
    nlohmann::json value;  // the JSON value, or the bare word as a string
};

// Parses and checks ASSIGNMENT against the registered component types and their fields; false with
// one error line naming the switch.
bool ParseFieldOverride(std::string_view assignment, const ProjectSettings& project, FieldOverride& out,
                        std::string& error);

class SceneBuilder {
public:
    SceneBuilder(const ProjectSettings& project, std::span<const FieldOverride> overrides);
    ~SceneBuilder();

    // Every object of DOCUMENT ({"objects": [...]}) as roots of INTO, with the overrides applied.
    bool BuildScene(const nlohmann::json& document, const std::string& file, Scene& into, std::string& error);
    // One instance of SOURCE as a new root of INTO; nullptr on failure.
    Object* BuildTemplate(const Template& source, Scene& into, std::string& error);

    // Recomputes ActiveInHierarchy for the subtree of ROOT, without lifecycle steps.
    static void ComputeActiveFlags(Object& root);

private:
    struct Context {
        std::string file;
        Scene* scene = nullptr;
        Object* root = nullptr;  // a template instance's root; null for scene paths
        std::string rootName;    // the template's name
    };
    struct Source {
        Component* component;
        const nlohmann::json* fields;
        std::string path;       // JSON pointer of FIELDS in its file
        std::string fixedPath;  // an override: every error points here instead
        const Context* context;
    };

    Object* BuildObject(const nlohmann::json& description, const std::string& path, Context& context,
                        Object* parent, int depth);
    Object* PlaceTemplate(const nlohmann::json& description, const std::string& path, Context& context,
                          Object* parent, int depth);
    void ReadObjectProperties(const nlohmann::json& description, const std::string& path,
                              const Context& context, Object& object);
    // An override "Child/Path/Component.Field" of a placed template, written in WRITTEN's file.
    void AddOverride(Object& root, const std::string& key, const nlohmann::json& value,
                     const std::string& path, const Context& written, const std::string& templateName);
    void ApplyFieldOverrides(Scene& scene, const Context& context);
    void RunPasses();

    const ProjectSettings& project_;
    std::span<const FieldOverride> overrides_;
    std::deque<Context> contexts_;
    std::deque<nlohmann::json> synthesized_;
    std::vector<Source> sources_;
    std::vector<std::shared_ptr<Template>> templates_;
};

}  // namespace vtr
