/*
 * Builds objects from parsed JSON in two stages. BuildObject walks a description and creates the
 * objects and components, with PlaceTemplate building nested templates in place, while component
 * fields are merely queued in sources_. RunPasses then reads the queue once for values and once
 * for references, when the whole tree exists, so a reference may name an object that comes later
 * in the document. Queue order decides who wins: a template's own fields, then the overrides where
 * it is placed, then the command-line switches. Errors are thrown as BuildError and become one
 * error line in BuildScene or BuildTemplate; the target scene then still holds the objects made so
 * far.
 */
#include "platform/core/scene_builder.h"

#include <algorithm>

#include "platform/core/field_io.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/io/json.h"

namespace vtr {
namespace {

using Json = nlohmann::json;

// A template may place templates; deeper nesting than this is a template that places itself.
constexpr int kMaxTemplateDepth = 16;

// Thrown inside the builder with the whole error line.
struct BuildError {
    std::string line;
};

// Gives "FILE: /json/path: message". An empty file drops the first part, and an empty path, which
// means the document itself, is shown as "/".
[[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& message) {
    throw BuildError{(file.empty() ? "" : file + ": ") + (path.empty() ? "/" : path) + ": " + message};
}

// Makes a misspelt key an error instead of a setting that silently does nothing. The callers have
// checked that OBJECT is a JSON object; the first unknown key ends the build.
void ExpectKeys(const Json& object, const std::string& file, const std::string& path,
                std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string names;
        for (std::string_view name : allowed) names += (names.empty() ? "" : ", ") + std::string(name);
        Fail(file, JsonChildPath(path, key), "unknown key \"" + key + "\" (expected one of: " + names + ")");
    }
}

// "A/B/Component.Field.Sub" -> object path "A/B", "Component", {"Field", "Sub"}. False when malformed.
bool SplitTarget(std::string_view target, bool objectRequired, std::string& objectPath,
                 std::string& component, std::vector<std::string>& fieldPath) {
    // The dot is looked for after the last slash, so object names may contain dots:
    // "Lamp.001/Light.range" splits into "Lamp.001", "Light" and "range".
    const size_t slash = target.rfind('/');
    objectPath = slash == std::string_view::npos ? std::string() : std::string(target.substr(0, slash));
    if (objectRequired && objectPath.empty()) return false;
    const std::string_view rest = slash == std::string_view::npos ? target : target.substr(slash + 1);
    const size_t dot = rest.find('.');
    // A dot at the start would mean an empty component name.
    if (dot == std::string_view::npos || dot == 0) return false;
    component = std::string(rest.substr(0, dot));
    fieldPath.clear();
    std::string_view fields = rest.substr(dot + 1);
    while (true) {
        const size_t next = fields.find('.');
        const std::string_view name = fields.substr(0, next);
        // Catches "Component.", "Component.A..B" and a trailing dot. The outputs may be partly
        // filled by then, so they count only when the result is true.
        if (name.empty()) return false;
        fieldPath.emplace_back(name);
        if (next == std::string_view::npos) break;
        fields = fields.substr(next + 1);
    }
    return true;
}

// {"Field": {"Sub": VALUE}} for the path Field.Sub.
Json Wrap(const std::vector<std::string>& fieldPath, const Json& value) {
    // Built from the innermost name outwards: for Field.Sub and 5 it makes {"Sub": 5} first, then
    // {"Field": {"Sub": 5}}. An override thus has the same shape as a component's "fields" object
    // and RunPasses reads both in the same way.
    Json wrapped = value;
    for (auto it = fieldPath.rbegin(); it != fieldPath.rend(); ++it)
        wrapped = Json::object({{*it, std::move(wrapped)}});
    return wrapped;
}

// Compares the exact type name, so the name of a base class does not match. With several
// components of one type the first in the list is taken.
Component* FindComponentNamed(Object& object, std::string_view type) {
    for (const auto& component : object.Components()) {
        if (component->Type().name == type) return component.get();
    }
    return nullptr;
}

}  // namespace

// Fills in the hierarchy flag from the top down, since the builder itself sets just each object's
// own flag. An object with ActiveSelf true under an inactive parent gets false here and keeps its
// own flag.
void SceneBuilder::ComputeActiveFlags(Object& root) {
    struct Walk {
        // A local struct can call itself by name, which a lambda cannot do directly, and it has
        // the same access to Object as the method around it.
        void operator()(Object& object, bool parentActive) const {
            object.activeInHierarchy_ = parentActive && object.ActiveSelf();
            for (Node* child : object.GetNode().Children())
                (*this)(child->GetObject(), object.activeInHierarchy_);
        }
    };
    const Node* parent = root.GetNode().Parent();
    // A root has nothing above it that could switch it off, so its own flag decides.
    Walk{}(root, parent == nullptr || parent->GetObject().ActiveInHierarchy());
}

SceneBuilder::SceneBuilder(const ProjectSettings& project, std::span<const FieldOverride> overrides)
    : project_(project), overrides_(overrides) {}

SceneBuilder::~SceneBuilder() = default;

bool SceneBuilder::BuildScene(const Json& document, const std::string& file, Scene& into,
                              std::string& error) {
    try {
        if (!document.is_object()) Fail(file, "", "expected an object {\"objects\": [...]}");
        ExpectKeys(document, file, "", {"objects"});
        if (!document.contains("objects")) Fail(file, "", "a scene needs \"objects\"");
        const Json& objects = document["objects"];
        if (!objects.is_array())
            Fail(file, "/objects", "expected a list of objects, got " + fieldio::Shown(objects));
        // Queued sources keep a pointer to this context, and nested templates add more contexts
        // while it is in use, so contexts_ must be a container that does not move its elements
        // when it grows. The empty root name marks a scene, which has no template root.
        Context& context = contexts_.emplace_back(Context{file, &into, nullptr, {}});
        for (size_t i = 0; i < objects.size(); ++i) {
            BuildObject(objects[i], JsonChildPath("/objects", i), context, nullptr, 0);
        }
        // Comes after the objects are built, because the switches find their targets by path, and
        // after the scene's own fields are queued, so that the switches are read later and win.
        ApplyFieldOverrides(into, context);
        for (Object* root : into.Roots()) ComputeActiveFlags(*root);
        RunPasses();
    } catch (const BuildError& e) {
        error = e.line;
        return false;
    }
    return true;
}

Object* SceneBuilder::BuildTemplate(const Template& source, Scene& into, std::string& error) {
    try {
        Context& context = contexts_.emplace_back(Context{source.File(), &into, nullptr, source.Name()});
        // Depth starts at 1 because the template itself counts as one level; a scene starts at 0.
        // Either way a chain of at most 16 templates can be built.
        Object* root = BuildObject(source.Description(), "", context, nullptr, 1);
        // lock() gives null when no shared_ptr owns the template, where shared_from_this() would
        // throw. SaveAsTemplate's trial build depends on this.
        root->sourceTemplate_ = source.weak_from_this().lock();
        ComputeActiveFlags(*root);
        RunPasses();
        return root;
    } catch (const BuildError& e) {
        error = e.line;
        return nullptr;
    }
}

// Creates the object first, then its components, then its children, so objects come into being in
// scene order. A null PARENT makes a root.
Object* SceneBuilder::BuildObject(const Json& description, const std::string& path, Context& context,
                                  Object* parent, int depth) {
    if (!description.is_object())
        Fail(context.file, path, "expected an object, got " + fieldio::Shown(description));
    // Must come before the key check: a placement has its own set of keys, with "overrides" but
    // without "components" and "children".
    if (description.contains("template")) return PlaceTemplate(description, path, context, parent, depth);
    ExpectKeys(description, context.file, path,
               {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"});

    std::string name = "Object";
    if (description.contains("name")) {
        try {
            name = fieldio::ReadString(description["name"], JsonChildPath(path, "name"));
        } catch (const fieldio::FieldError& e) {
            // A FieldError is turned into a BuildError here, since that is the one type the public
            // methods catch. It brings its own path but not the file.
            Fail(context.file, e.path, e.message);
        }
    }
    Object& object = context.scene->NewObject(std::move(name), parent);
    // The first object made in a template's context becomes the root for references inside that
    // template. It is set before the children are built, or one of them would take the place.
    if (context.root == nullptr && !context.rootName.empty()) context.root = &object;
    ReadObjectProperties(description, path, context, object);

    if (description.contains("components")) {
        const std::string listPath = JsonChildPath(path, "components");
        const Json& components = description["components"];
        if (!components.is_array()) Fail(context.file, listPath, "expected a list of components");
        for (size_t i = 0; i < components.size(); ++i) {
            const std::string componentPath = JsonChildPath(listPath, i);
            const Json& entry = components[i];
            if (!entry.is_object()) Fail(context.file, componentPath, "expected a component {\"type\": ...}");
            ExpectKeys(entry, context.file, componentPath, {"type", "enabled", "fields"});
            if (!entry.contains("type") || !entry["type"].is_string()) {
                Fail(context.file, componentPath, "a component needs \"type\", its class name");
            }
            const std::string& typeName = entry["type"].get_ref<const std::string&>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (type == nullptr) {
                Fail(context.file, JsonChildPath(componentPath, "type"),
                     "unknown component type \"" + typeName + "\"");
            }
            Component& component = object.AddComponent(*type);
            if (entry.contains("enabled")) {
                try {
                    component.enabled_ =
                        fieldio::ReadBool(entry["enabled"], JsonChildPath(componentPath, "enabled"));
                } catch (const fieldio::FieldError& e) {
                    Fail(context.file, e.path, e.message);
                }
            }
            if (entry.contains("fields")) {
                // Not read yet, because a reference may name an object still to be built. The
                // source points into the description, so that JSON must stay alive and unchanged
                // until RunPasses. The empty fourth value says that errors are reported at the
                // field's own place in the file.
                sources_.push_back(
                    {&component, &entry["fields"], JsonChildPath(componentPath, "fields"), {}, &context});
            }
        }
    }
    if (description.contains("children")) {
        const std::string listPath = JsonChildPath(path, "children");
        const Json& children = description["children"];
        if (!children.is_array()) Fail(context.file, listPath, "expected a list of objects");
        for (size_t i = 0; i < children.size(); ++i) {
            // Depth is passed on unchanged: it counts nested templates, not levels of children.
            BuildObject(children[i], JsonChildPath(listPath, i), context, &object, depth);
        }
    }
    return &object;
}

// Runs twice for the root of a placed template, first with the template's own keys and then with
// those of the placement. A missing key leaves the property as it is, so a template on layer 8
// stays there unless the placement names another layer.
void SceneBuilder::ReadObjectProperties(const Json& description, const std::string& path,
                                        const Context& context, Object& object) {
    try {
        if (description.contains("tag")) {
            const std::string tagPath = JsonChildPath(path, "tag");
            const std::string& tag = fieldio::ReadString(description["tag"], tagPath);
            if (!project_.HasTag(tag)) {
                std::string tags;
                for (const std::string& known : project_.Tags()) tags += (tags.empty() ? "" : ", ") + known;
                // This throws a BuildError, which passes the FieldError handler below unchanged.
                Fail(context.file, tagPath, "unknown tag \"" + tag + "\" (tags: " + tags + ")");
            }
            object.tag_ = tag;
        }
        if (description.contains("layer")) {
            const std::string layerPath = JsonChildPath(path, "layer");
            const Json& layer = description["layer"];
            // An index is accepted even when the project gives that layer no name. The range is
            // tested in 64 bits before the value is narrowed: 4294967304 would become 8 as a
            // 32-bit int. Whatever fails the test is read as a layer name.
            if (layer.is_number_integer() && layer.get<int64_t>() >= 0 && layer.get<int64_t>() <= 31) {
                object.layer_ = layer.get<int>();
            } else {
                const std::string& name = fieldio::ReadString(layer, layerPath);
                const int index = project_.NameToIndex(name);
                if (index < 0) {
                    Fail(context.file, layerPath,
                         "unknown layer \"" + name + "\" (layers: " + project_.LayerNames() + ")");
                }
                object.layer_ = index;
            }
        }
        if (description.contains("active")) {
            // Sets the object's own flag; ComputeActiveFlags works out the hierarchy flag once the
            // tree is complete.
            object.activeSelf_ = fieldio::ReadBool(description["active"], JsonChildPath(path, "active"));
        }
        Node& node = object.GetNode();
        if (description.contains("position")) {
            node.SetLocalPosition(
                fieldio::ReadVector3(description["position"], JsonChildPath(path, "position")));
        }
        if (description.contains("rotation")) {
            node.SetLocalRotation(Quaternion::Euler(
                fieldio::ReadVector3(description["rotation"], JsonChildPath(path, "rotation"))));
        }
        if (description.contains("scale")) {
            node.SetLocalScale(fieldio::ReadVector3(description["scale"], JsonChildPath(path, "scale")));
        }
    } catch (const fieldio::FieldError& e) {
        Fail(context.file, e.path, e.message);
    }
}

// Builds the named template under PARENT, then lays the placement's name, properties and overrides
// over its root, in that order. The placement cannot add components or children of its own.
Object* SceneBuilder::PlaceTemplate(const Json& description, const std::string& path, Context& context,
                                    Object* parent, int depth) {
    ExpectKeys(description, context.file, path,
               {"template", "name", "tag", "layer", "active", "position", "rotation", "scale", "overrides"});
    const std::string templatePath = JsonChildPath(path, "template");
    if (!description["template"].is_string()) Fail(context.file, templatePath, "expected a template name");
    const std::string& name = description["template"].get_ref<const std::string&>();
    // Without the limit a template that places itself would recurse until the stack runs out. From
    // a scene, placements at depth 0 to 15 pass and the one at depth 16 fails.
    if (depth >= kMaxTemplateDepth) {
        Fail(context.file, templatePath,
             "templates nested more than " + std::to_string(kMaxTemplateDepth) + " deep (does \"" + name +
                 "\" place itself?)");
    }
    std::shared_ptr<Template> source = AssetLoaders::Load<Template>(name);
    if (source == nullptr) {
        const std::string& why = AssetLoaders::LastError();
        Fail(context.file, templatePath,
             "cannot load template \"" + name + "\"" + (why.empty() ? "" : ": " + why));
    }
    // Keeps the template's JSON alive until RunPasses, since the queued sources point into it.
    templates_.push_back(source);
    // A context of its own makes errors inside the template name the template's file, and gives
    // its references the template's root instead of the one around it.
    Context& inner = contexts_.emplace_back(Context{source->File(), context.scene, nullptr, source->Name()});
    // The path starts empty again because it now counts from the top of the template's file.
    Object* root = BuildObject(source->Description(), "", inner, parent, depth + 1);
    // Set after the build on purpose: if the template's description is itself a placement, the
    // inner call has already stored the inner template, and the outer one replaces it here.
    root->sourceTemplate_ = source;
    if (description.contains("name")) {
        try {
            root->SetName(fieldio::ReadString(description["name"], JsonChildPath(path, "name")));
        } catch (const fieldio::FieldError& e) {
            Fail(context.file, e.path, e.message);
        }
    }
    // Uses the outer context, so a bad tag or layer is reported in the file that places the
    // template.
    ReadObjectProperties(description, path, context, *root);
    if (description.contains("overrides")) {
        const std::string overridesPath = JsonChildPath(path, "overrides");
        const Json& overrides = description["overrides"];
        if (!overrides.is_object()) {
            Fail(context.file, overridesPath, "expected an object of \"Child/Component.Field\": value");
        }
        // The JSON object yields its keys sorted, not as written. "Drive.gear" therefore comes
        // before "Drive.gear.ratio", and the narrower override is read last.
        for (const auto& [key, value] : overrides.items()) {
            AddOverride(*root, key, value, JsonChildPath(overridesPath, key), context, name);
        }
    }
    return root;
}

// Queues one override of a placed template. The template's own fields, and the overrides of
// templates nested in it, were queued while it was built, so this one is read after them and the
// outermost placement wins.
void SceneBuilder::AddOverride(Object& root, const std::string& key, const Json& value,
                               const std::string& path, const Context& written,
                               const std::string& templateName) {
    std::string objectPath;
    std::string componentType;
    std::vector<std::string> fieldPath;
    // No object path is needed here: a key such as "Drive.power" means a component on the
    // template's root.
    if (!SplitTarget(key, false, objectPath, componentType, fieldPath)) {
        Fail(written.file, path, "expected a key \"Component.Field\" or \"Child/Path/Component.Field\"");
    }
    Object* target = &root;
    if (!objectPath.empty()) {
        // The path is relative to the root and does not include the root's name.
        Node* node = root.GetNode().Find(objectPath);
        if (node == nullptr)
            Fail(written.file, path,
                 "template \"" + templateName + "\" has no object \"" + objectPath + "\"");
        target = &node->GetObject();
    }
    // An override changes a component that is there; it does not add one.
    Component* component = FindComponentNamed(*target, componentType);
    if (component == nullptr) {
        Fail(written.file, path,
             "\"" + (objectPath.empty() ? templateName : objectPath) + "\" has no " + componentType);
    }
    // The source keeps a pointer to the wrapped value, so it is stored in the builder, in a
    // container that must not move its elements when it grows.
    const Json& wrapped = synthesized_.emplace_back(Wrap(fieldPath, value));
    // WRITTEN is the context of the placing file, so references in the value are looked up from
    // there and not from the placed template's root. The key's path is given as the fixed path
    // because the wrapped JSON has no place of its own in the file.
    sources_.push_back({component, &wrapped, {}, path, &written});
}

void SceneBuilder::ApplyFieldOverrides(Scene& scene, const Context& context) {
    // The empty file name keeps a file prefix out of the errors, since these values come from the
    // command line.
    const Context& switches = contexts_.emplace_back(Context{"", context.scene, nullptr, {}});
    for (const FieldOverride& override : overrides_) {
        // A switch may name an object of another scene of the run: it applies where it exists.
        Object* target = scene.FindByPath(override.objectPath);
        if (target == nullptr) continue;
        Component* component = FindComponentNamed(*target, override.componentType);
        // Unlike a missing object, this is an error: the object was found, so the switch was meant
        // for this scene.
        if (component == nullptr) {
            // Thrown directly because Fail would put a JSON path in front of the message.
            throw BuildError{"--set " + override.text + ": \"" + override.objectPath + "\" has no " +
                             override.componentType};
        }
        const Json& wrapped = synthesized_.emplace_back(Wrap(override.fieldPath, override.value));
        sources_.push_back({component, &wrapped, {}, "--set " + override.text, &switches});
    }
}

void SceneBuilder::RunPasses() {
    // The pass is the outer loop, so the values of the whole queue are read before the first
    // reference. Within each pass the queue order holds, which lets later overrides win in both.
    for (const fieldio::Pass pass : {fieldio::Pass::Values, fieldio::Pass::References}) {
        for (const Source& source : sources_) {
            fieldio::ReadContext read;
            read.pass = pass;
            read.project = &project_;
            read.scene = source.context->scene;
            read.root = source.context->root;
            read.rootName = source.context->rootName;
            Component& component = *source.component;
            try {
                fieldio::ReadFields([&component](FieldVisitor& v) { component.Fields(v); }, *source.fields,
                                    source.path, read, component.Type().name);
            } catch (const fieldio::FieldError& e) {
                // For an override, the error's own path points into the wrapped JSON, which the
                // user never wrote. The fixed path names the key or switch instead, as in "--set
                // Car/Drive.power=x: ...".
                if (!source.fixedPath.empty()) {
                    throw BuildError{(source.context->file.empty() ? "" : source.context->file + ": ") +
                                     source.fixedPath + ": " + e.message};
                }
                Fail(source.context->file, e.path, e.message);
            }
        }
    }
}

// Turns one OBJECT/Component.Field=VALUE switch into an override and checks its type, field and
// value. Whether the object exists is left to ApplyFieldOverrides. OUT is assigned at the very
// end, so a failed call leaves it as it was.
bool ParseFieldOverride(std::string_view assignment, const ProjectSettings& project, FieldOverride& out,
                        std::string& error) {
    const std::string shown = "--set " + std::string(assignment);
    // The first "=" splits the switch, so the value may contain more of them: "A/B.c=x=y" has the
    // value "x=y".
    const size_t equals = assignment.find('=');
    FieldOverride parsed;
    parsed.text = std::string(assignment);
    // The object path is required here, as a switch has no template root to fall back on.
    if (equals == std::string_view::npos ||
        !SplitTarget(assignment.substr(0, equals), true, parsed.objectPath, parsed.componentType,
                     parsed.fieldPath)) {
        error = shown + ": expected OBJECT/Component.Field=VALUE";
        return false;
    }
    const TypeInfo* type = TypeRegistry::Find(parsed.componentType);
    if (type == nullptr) {
        error = shown + ": unknown component type \"" + parsed.componentType + "\"";
        return false;
    }
    const std::string_view valueText = assignment.substr(equals + 1);
    JsonParseResult value = ParseJson(valueText);
    // Text that parses as JSON is taken as such, so 5 is a number and true a bool. Other text
    // becomes a string, which saves quoting it: fast means "fast". The string "5" has to be given
    // with its quotes.
    parsed.value = value ? std::move(*value.value) : Json(std::string(valueText));

    // The value is checked on a fresh instance, so a bad switch fails before anything runs.
    const std::unique_ptr<Component> probe = type->create();
    // The lambda holds the probe by reference and the field found through it belongs to the probe,
    // so the probe must live until the value has been read.
    const fieldio::VisitFn visit = [&probe](FieldVisitor& v) { probe->Fields(v); };
    FieldRef field{};
    if (!fieldio::FindField(visit, parsed.fieldPath, field)) {
        std::string fieldName;
        for (const std::string& name : parsed.fieldPath) fieldName += (fieldName.empty() ? "" : ".") + name;
        const std::vector<std::string> names = fieldio::FieldNames(visit);
        std::string known;
        for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
        error = shown + ": unknown field \"" + fieldName + "\" of " + parsed.componentType +
                (known.empty() ? "" : " (fields: " + known + ")");
        return false;
    }
    // Scene and root are not set, as no scene is involved yet; RunPasses reads the value again
    // with both the scene and its context filled in.
    fieldio::ReadContext read;
    read.project = &project;
    try {
        // The value lands in the probe and is dropped with it; what counts is whether reading it
        // throws. The empty path is not shown, since the message starts with the switch itself.
        fieldio::ReadValue(field, parsed.value, "", read);
    } catch (const fieldio::FieldError& e) {
        error = shown + ": " + e.message;
        return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace vtr
