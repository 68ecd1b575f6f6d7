/*
 * Turns live object trees back into scene-file JSON and into indented text. SaveScene hands each
 * root to SaveObject, which recurses through the children and writes what the live objects hold.
 * SaveInstanceAsTemplate goes through SaveOver instead, which walks a template's description and
 * the live tree side by side, taking field values from the live components and the rest from the
 * descriptions. A mismatch on that walk is thrown as a FieldError and caught at the entry point,
 * where it becomes the error text.
 */
#include "platform/core/scene_writer.h"

#include <algorithm>
#include <vector>

#include "platform/core/field_io.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/io/json.h"

namespace vtr {
namespace {

using Json = nlohmann::json;

Json Triple(const Vector3& v) {
    return Json::array({fieldio::ShortFloat(v.x), fieldio::ShortFloat(v.y), fieldio::ShortFloat(v.z)});
}

// Falls back to the bare number when the current project settings have no name for the index, so
// an unnamed layer is still written.
Json LayerValue(int layer) {
    const std::string_view name = ProjectSettings::Current().IndexToName(layer);
    return name.empty() ? Json(layer) : Json(std::string(name));
}

// Each depth adds two spaces: at depth 2 the object line starts after 4, its components after 6
// and their fields after 8.
void PrintInto(const Object& object, int depth, std::string& out) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    out += indent + object.Name() + " (tag " + object.Tag() + ", layer " +
           DumpJson(LayerValue(object.Layer())) + (object.ActiveSelf() ? ", active" : ", inactive") + ")\n";
    for (const auto& component : object.Components()) {
        out += indent + "  " + std::string(component->Type().name) +
               (component->Enabled() ? "" : " (disabled)") + "\n";
        const Json fields =
            fieldio::WriteFields([&component](FieldVisitor& v) { component->Fields(v); }, nullptr);
        for (const auto& [name, value] : fields.items())
            out += indent + "    " + name + " = " + DumpJson(value) + "\n";
    }
    for (const Node* child : object.GetNode().Children()) PrintInto(child->GetObject(), depth + 1, out);
}

// Climbs from the target to the top of its tree, comparing object identity rather than names. ROOT
// counts as inside itself.
bool Inside(const Object& target, const Object& root) {
    for (const Node* node = &target.GetNode(); node != nullptr; node = node->Parent()) {
        if (&node->GetObject() == &root) return true;
    }
    return false;
}

// True when FIELD, or anything in its lists and data blocks, refers to an object outside ROOT.
bool RefersOutside(const FieldRef& field, const Object& root) {
    switch (field.Kind()) {
        case FieldKind::ObjectRef:
        case FieldKind::NodeRef:
        case FieldKind::ComponentRef: {
            // An empty reference counts as inside, so a reference cleared on the instance is saved
            // as cleared instead of falling back to the template's value.
            const Object* target = field.type->referencedObject(field.field);
            return target != nullptr && !Inside(*target, root);
        }
        case FieldKind::List:
            // One outside element marks the whole list: with three references of which one points
            // outside, none of the three live values is saved.
            for (size_t i = 0; i < field.type->listSize(field.field); ++i) {
                if (RefersOutside(field.type->listElement(field.field, i), root)) return true;
            }
            return false;
        case FieldKind::Struct: {
            struct Finder : FieldVisitor {
                const Object& root;
                bool found = false;
                explicit Finder(const Object& r) : root(r) {}
                // Visit cannot stop the walk, so once a match is found the short circuit skips the
                // search in the remaining fields.
                void Visit(const char*, const FieldRef& inner) override { found = found || RefersOutside(inner, root); }
            };
            Finder finder(root);
            field.type->visitStruct(field.field, finder);
            return finder.found;
        }
        default:
            return false;
    }
}

// The fields of COMPONENT for a template rooted at ROOT; TEMPLATEFIELDS are the template's own.
Json TemplateFields(Component& component, const Object& root, const Json* templateFields) {
    struct Writer : FieldVisitor {
        const Object& root;
        const Json* templateFields;
        Json out = Json::object();
        Writer(const Object& r, const Json* t) : root(r), templateFields(t) {}
        void Visit(const char* name, const FieldRef& field) override {
            // A field that reaches outside ROOT takes the template's value, or is left out when
            // the template does not set it.
            if (!RefersOutside(field, root)) {
                out[name] = fieldio::WriteValue(field, &root);
            } else if (templateFields != nullptr && templateFields->contains(name)) {
                out[name] = (*templateFields)[name];
            }
        }
    };
    Writer writer(root, templateFields);
    component.Fields(writer);
    // A member of a local is not moved implicitly on return; without the explicit move the whole
    // JSON value would be copied.
    return std::move(writer.out);
}

// The name the builder gives the object of DESCRIPTION (a placed template's root keeps its own).
std::string DescribedName(const Json& description) {
    // An explicit name wins; otherwise the name comes from the placed template, through as many
    // nested placements as it takes. A template that fails to load ends in the default name.
    if (description.contains("name") && description["name"].is_string()) return description["name"];
    if (description.contains("template") && description["template"].is_string()) {
        if (const std::shared_ptr<Template> placed = LoadTemplate(description["template"].get<std::string>()))
            return DescribedName(placed->Description());
    }
    return "Object";
}

// LIVE written over DESCRIPTION, its template description (see SaveInstanceAsTemplate).
Json SaveOver(const Json& description, const Object& live, const Object& root, const std::string& path) {
    const auto fail = [&](const std::string& what) {
        // The path is empty only at the instance's root, which is reported as ".".
        throw fieldio::FieldError{path.empty() ? std::string(".") : path, what};
    };
    if (description.contains("template")) {
        const std::string placedName = description["template"].is_string() ? description["template"].get<std::string>() : "";
        const Template* placed = live.SourceTemplate();
        if (placed == nullptr || placed->Name() != placedName) fail("is no longer an instance of \"" + placedName + "\"");
        // The placed template's root is this same live object, so object and path stay unchanged
        // while the description switches to the placed one.
        Json out = SaveOver(placed->Description(), live, root, path);
        // The placing description wins over the placed template: a position of [3, 0, 0] here
        // replaces its [0, 0, 0], while a scale not given here stays as the template has it.
        for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale"}) {
            if (description.contains(key)) out[key] = description[key];
        }
        return out;
    }
    // Starting from a copy keeps the description's other keys as they are, so a pose or tag
    // changed on the live object is not saved.
    Json out = description;
    out.erase("components");
    out.erase("children");
    if (description.contains("components")) {
        const Json& entries = description["components"];
        const auto& components = live.Components();
        Json written = Json::array();
        // Components are matched by index and type. With two entries and three live components the
        // third is never looked at; with one live component, entry 1 fails the size test, which
        // must come before the indexing.
        for (size_t i = 0; i < entries.size(); ++i) {
            const Json& entry = entries[i];
            if (i >= components.size() || components[i]->IsDestroyed() ||
                components[i]->Type().name != entry.value("type", std::string())) {
                fail("no longer has its " + entry.value("type", std::string()) + " component");
            }
            // Only the fields are replaced; the entry's other keys, such as its enabled flag, stay
            // as described.
            Json saved = entry;
            saved["fields"] = TemplateFields(*components[i], root, entry.contains("fields") ? &entry["fields"] : nullptr);
            written.push_back(std::move(saved));
        }
        out["components"] = std::move(written);
    }
    if (description.contains("children")) {
        Json written = Json::array();
        // A working copy of the pointers, so that matched children can be struck out without
        // touching the node's own list.
        std::vector<const Node*> children(live.GetNode().Children().begin(), live.GetNode().Children().end());
        for (const Json& child : description["children"]) {
            // The first live child of that name not yet matched: the game adds its own after them.
            const std::string name = DescribedName(child);
            // The live name decides, so a renamed child is reported missing. Struck-out entries
            // are null and must be skipped before the name is read.
            const auto match = std::find_if(children.begin(), children.end(), [&](const Node* node) {
                return node != nullptr && node->GetObject().Name() == name;
            });
            const std::string childPath = (path.empty() ? "" : path + "/") + name;
            // Thrown directly because fail would report the parent's path, not the child's.
            if (match == children.end()) throw fieldio::FieldError{childPath, "is missing"};
            written.push_back(SaveOver(child, (*match)->GetObject(), root, childPath));
            *match = nullptr;
        }
        out["children"] = std::move(written);
    }
    return out;
}

}  // namespace

bool SaveInstanceAsTemplate(const Object& instance, Json& out, std::string& error) {
    const Template* source = instance.SourceTemplate();
    if (source == nullptr) {
        error = "\"" + instance.Name() + "\" is not an instance of a template";
        return false;
    }
    try {
        // The instance is both the object to save and the root that references are measured
        // against. OUT is assigned only once the whole walk succeeds, so a mismatch leaves it as
        // it was.
        out = SaveOver(source->Description(), instance, instance, "");
    } catch (const fieldio::FieldError& e) {
        // Reads like: "Cart2" no longer matches template "Cart": Body/Wheel is missing.
        error = "\"" + instance.Name() + "\" no longer matches template \"" + source->Name() + "\": " + e.path +
                " " + e.message;
        return false;
    }
    return true;
}

// Tag, layer, active and enabled flags are written only when they differ from "Untagged", 0 and
// true. Pose and components are always written, even an empty component list. PATHROOT passes
// unchanged to the children, so the whole subtree shares one base for its references.
Json SaveObject(const Object& object, const Object* pathRoot) {
    Json out = Json::object();
    out["name"] = object.Name();
    if (object.Tag() != "Untagged") out["tag"] = object.Tag();
    if (object.Layer() != 0) out["layer"] = LayerValue(object.Layer());
    if (!object.ActiveSelf()) out["active"] = false;
    const Node& node = object.GetNode();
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
