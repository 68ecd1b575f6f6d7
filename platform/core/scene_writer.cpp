/*
 * Turns live object trees into scene-file JSON or into indented text, handling each object first,
 * then its components, then its children by recursion. LayerValue serves both outputs, so a layer
 * reads the same in each. The JSON leaves out several settings that hold their usual value, while
 * the text states them every time.
 */
#include "platform/core/scene_writer.h"

#include "platform/core/field_io.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene.h"
#include "platform/io/json.h"

namespace vtr {
namespace {

using Json = nlohmann::json;

Json Triple(const Vector3& v) {
    return Json::array({fieldio::ShortFloat(v.x), fieldio::ShortFloat(v.y), fieldio::ShortFloat(v.z)});
}

// A layer without a name in the project settings falls back to its number, so an unnamed layer 9
// is written as 9, not as "".
Json LayerValue(int layer) {
    const std::string_view name = ProjectSettings::Current().IndexToName(layer);
    return name.empty() ? Json(layer) : Json(std::string(name));
}

void PrintInto(const Object& object, int depth, std::string& out) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    out += indent + object.Name() + " (tag " + object.Tag() + ", layer " +
           DumpJson(LayerValue(object.Layer())) + (object.ActiveSelf() ? ", active" : ", inactive") + ")\n";
    for (const auto& component : object.Components()) {
        out += indent + "  " + std::string(component->Type().name) +
               (component->Enabled() ? "" : " (disabled)") + "\n";
        // The null root makes references print as scene paths, even those that point inside the
        // printed subtree.
        const Json fields =
            fieldio::WriteFields([&component](FieldVisitor& v) { component->Fields(v); }, nullptr);
        for (const auto& [name, value] : fields.items())
            out += indent + "    " + name + " = " + DumpJson(value) + "\n";
    }
    for (const Node* child : object.GetNode().Children()) PrintInto(child->GetObject(), depth + 1, out);
}

}  // namespace

Json SaveObject(const Object& object, const Object* pathRoot) {
    Json out = Json::object();
    out["name"] = object.Name();
    // Tag, layer and active flag are written only when they differ from "Untagged", 0 and true. A
    // reader has to assume these same defaults, so changing one here changes what saved files
    // mean.
    if (object.Tag() != "Untagged") out["tag"] = object.Tag();
    if (object.Layer() != 0) out["layer"] = LayerValue(object.Layer());
    if (!object.ActiveSelf()) out["active"] = false;
    const Node& node = object.GetNode();
    // The pose is relative to the parent, which matches the nesting of the children below.
    out["position"] = Triple(node.LocalPosition());
    out["rotation"] = Triple(node.LocalEulerAngles());
    out["scale"] = Triple(node.LocalScale());
    Json components = Json::array();
    for (const auto& component : object.Components()) {
        Json entry = Json::object();
        entry["type"] = std::string(component->Type().name);
        if (!component->Enabled()) entry["enabled"] = false;
        entry["fields"] =
            fieldio::WriteFields([&component](FieldVisitor& v) { component->Fields(v); }, pathRoot);
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    Json children = Json::array();
    // The same pathRoot goes down to every depth, so references deep in the tree still start from
    // the one root. "children" is left out when empty, whereas "components" is written even then.
    for (const Node* child : node.Children()) children.push_back(SaveObject(child->GetObject(), pathRoot));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

Json SaveScene(const Scene& scene) {
    Json objects = Json::array();
    for (const Object* root : scene.Roots()) objects.push_back(SaveObject(*root, nullptr));
    return Json::object({{"objects", std::move(objects)}});
}

std::string PrintObject(const Object& object) {
    std::string out;
    PrintInto(object, 0, out);
    return out;
}

}  // namespace vtr
