#pragma once
// A template: one object tree described in a JSON file, instantiated any number of times (the
// cars the race manager spawns). Templates live under the resources folder in scenes/templates/
// and are named by their path below scenes/ without the extension: "templates/car_blue" is
// resources/scenes/templates/car_blue.json. A template is a field type (std::shared_ptr<Template>)
// like any asset; it is checked completely when it loads, so instantiating it cannot fail.
//
// The file holds one object description in the scene-file format (docs/scene-format.md);
// references inside it are paths relative to its root ("." is the root itself).

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/fields.h"

namespace vtr {

// Owned through std::shared_ptr (the engine's cache, asset fields), so that the roots of its
// instances can keep it.
class Template : public std::enable_shared_from_this<Template> {
public:
    Template(std::string name, std::string file, nlohmann::json description)
        : name_(std::move(name)), file_(std::move(file)), description_(std::move(description)) {}

    const std::string& Name() const { return name_; }  // "templates/car_blue"
    const std::string& File() const { return file_; }  // "scenes/templates/car_blue.json", for messages
    const nlohmann::json& Description() const { return description_; }

private:
    std::string name_;
    std::string file_;
    nlohmann::json description_;
};

template <>
struct AssetTraits<Template> {
    static constexpr std::string_view kind = "Template";
};

// Loads (and caches for the engine's lifetime) the template NAME; nothing, with AssetLoaders's
// LastError set to the one error line, when it is missing or bad. The engine registers this as the
// loader of "Template" assets.
std::shared_ptr<Template> LoadTemplate(std::string_view name);

}  // namespace vtr
