/*
 * Converts between JSON values and live fields, in both directions, driven by the visitor through
 * which an owner reports its fields. Reading takes two passes over the same JSON: the values pass
 * checks shapes, sizes lists and stores plain values, and the references pass then resolves object
 * paths. The values pass has to come first, because the second one walks the lists at the size the
 * first gave them. A value that doesn't fit throws a FieldError with the path of the offending
 * place, and fields stored before that point keep their new values. Writing runs the other way and
 * gives references as paths, relative to a root when one is passed.
 */
#include "platform/core/field_io.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene.h"
#include "platform/io/json.h"

namespace vtr::fieldio {
namespace {

// Every refusal raised by this code ends here. Since it doesn't return, callers can go on after a
// failed check as if the value were good.
[[noreturn]] void Fail(const std::string& path, std::string message) {
    throw FieldError{path, std::move(message)};
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The caller words what it expected, so the message fits the field being read.
double ReadNumber(const Json& value, const std::string& path, std::string_view expected) {
    if (!value.is_number()) Fail(path, "expected " + std::string(expected) + ", got " + Shown(value));
    return value.get<double>();
}

float ReadFloat(const Json& value, const std::string& path) {
    const double number = ReadNumber(value, path, "a number");
    // Both tests are needed: NaN compares false with the limit and would slip past the second one,
    // while a finite 1e39 passes the first but doesn't fit a float, which makes the cast below
    // undefined.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        Fail(path, "expected a number in the float range, got " + Shown(value));
    }
    return static_cast<float>(number);
}

// Accepts any JSON number that is whole and lies within LO and HI, both included. The three
// branches follow the three ways the JSON library stores numbers: unsigned, signed and floating
// point.
int64_t ReadInteger(const Json& value, const std::string& path, int64_t lo, int64_t hi) {
    bool whole = value.is_number_integer();
    int64_t result = 0;
    // Has to be tested before the signed case, because is_number_integer is true for unsigned
    // numbers as well. A number above the int64 maximum would otherwise wrap to a negative one;
    // here it just clears the whole flag.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        whole = u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        result = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        result = value.get<int64_t>();
    } else if (value.is_number_float()) {
        // 3.0 is a whole number too; 3.5 is not.
        const double d = value.get<double>();
        // The bounds sit a little inside the int64 range of about 9.22e18, so the cast below can't
        // overflow. The finite test comes first to keep infinity and NaN out.
        whole = std::isfinite(d) && std::trunc(d) == d && d >= -9.2e18 && d <= 9.2e18;
        if (whole) result = static_cast<int64_t>(d);
    }
    // A whole number outside the range gets the same message as a fraction: 3000000000 for a
    // 32-bit field is refused just like 3.5.
    if (!whole || result < lo || result > hi) Fail(path, "expected an integer, got " + Shown(value));
    return result;
}

// OUT must have room for MAXCOUNT floats. Elements the list doesn't give keep what the caller put
// there, which is how a color without alpha gets its default. A bad element is reported under its
// own index, not under the whole list.
void ReadFloats(const Json& value, const std::string& path, float* out, size_t minCount, size_t maxCount,
                std::string_view form) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        Fail(path, "expected " + std::string(form) + ", got " + Shown(value));
    }
    for (size_t i = 0; i < value.size(); ++i) out[i] = ReadFloat(value[i], JsonChildPath(path, i));
}

// JSON has no infinite numbers, so an infinite tangent travels as text, in the spelling that
// WriteTangent uses. Other strings go on to ReadFloat, which refuses them.
float ReadTangent(const Json& value, const std::string& path) {
    if (value.is_string()) {
        if (value == "Infinity") return std::numeric_limits<float>::infinity();
        if (value == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    return ReadFloat(value, path);
}

// Builds the whole key list before making the curve, so a bad key throws while the field still
// holds its old curve. An empty list gives a curve made from no keys.
AnimationCurve ReadCurve(const Json& value, const std::string& path) {
    if (!value.is_array())
        Fail(path, "expected a list of keys [time, value, inTangent, outTangent], got " + Shown(value));
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string keyPath = JsonChildPath(path, i);
        const Json& key = value[i];
        // Tangents come as a pair or not at all; a key of three numbers is refused.
        if (!key.is_array() || (key.size() != 2 && key.size() != 4)) {
            Fail(keyPath,
                 "expected a key [time, value] or [time, value, inTangent, outTangent], got " + Shown(key));
        }
        Keyframe frame;
        frame.time = ReadFloat(key[0], JsonChildPath(keyPath, 0));
        frame.value = ReadFloat(key[1], JsonChildPath(keyPath, 1));
        // With two numbers the tangents stay at the defaults of Keyframe.
        if (key.size() == 4) {
            frame.inTangent = ReadTangent(key[2], JsonChildPath(keyPath, 2));
            frame.outTangent = ReadTangent(key[3], JsonChildPath(keyPath, 3));
        }
        keys.push_back(frame);
    }
    return AnimationCurve(std::move(keys));
}

// A number is taken as the mask itself, one bit per layer: 5 is binary 101 and means layers 0 and
// 2. A list gives layers by name, looked up in PROJECT.
LayerMask ReadLayerMask(const Json& value, const std::string& path, const ProjectSettings& project) {
    if (value.is_number()) return LayerMask{static_cast<uint32_t>(ReadInteger(value, path, 0, 0xFFFFFFFFll))};
    if (!value.is_array()) Fail(path, "expected a list of layer names or a number, got " + Shown(value));
    LayerMask mask;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string& name = ReadString(value[i], JsonChildPath(path, i));
        const int layer = project.NameToIndex(name);
        // A negative index marks a name the project doesn't know. It has to be caught before the
        // shift below, where a negative count is undefined.
        if (layer < 0) {
            Fail(JsonChildPath(path, i),
                 "unknown layer \"" + name + "\" (layers: " + project.LayerNames() + ")");
        }
        // Layer 3 adds the bit 8. Naming a layer twice changes nothing.
        mask.bits |= 1u << layer;
    }
    return mask;
}

bool IsReference(FieldKind kind) {
    return kind == FieldKind::ObjectRef || kind == FieldKind::NodeRef || kind == FieldKind::ComponentRef;
}

// With a root, as when a template is read, the path is looked up below that root, and "." or an
// empty path means the root itself. Without one, the scene does the lookup. Null means not found,
// or that the context has neither root nor scene.
Object* ResolvePath(const std::string& target, const ReadContext& context) {
    if (context.root != nullptr) {
        if (target == "." || target.empty()) return context.root;
        Node* node = context.root->GetNode().Find(target);
        return node != nullptr ? &node->GetObject() : nullptr;
    }
    return context.scene != nullptr ? context.scene->FindByPath(target) : nullptr;
}

void ReadReference(const FieldRef& field, const Json& value, const std::string& path,
                   const ReadContext& context) {
    // Checked in both passes, so a number in place of a path is already reported by the values
    // pass, before any path is resolved.
    if (!value.is_null() && !value.is_string()) {
        Fail(path, "expected a path (text) or null, got " + Shown(value));
    }
    // The field is left untouched in the values pass; the path is looked up in the references
    // pass.
    if (context.pass == Pass::Values) return;
    if (value.is_null()) {
        field.type->assignObject(field.field, nullptr);
        return;
    }
    const std::string& target = value.get_ref<const std::string&>();
    Object* object = ResolvePath(target, context);
    if (object == nullptr) {
        Fail(path, context.root != nullptr ? "no object at \"" + target + "\" in template \"" +
                                                 std::string(context.rootName) + "\""
                                           : "no object at \"" + target + "\"");
    }
    // The object was found, but the field can't take it, for instance because it lacks the
    // component the field wants.
    if (!field.type->assignObject(field.field, object)) {
        Fail(path, "object \"" + target + "\" has no " + std::string(field.type->typeName));
    }
}

}  // namespace

// Keeps error messages short: a text over 60 bytes is cut to 57 plus three dots, which makes 60
// again.
std::string Shown(const Json& value) {
    std::string text = DumpJson(value);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

Vector3 ReadVector3(const Json& value, const std::string& path) {
    float v[3] = {};
    ReadFloats(value, path, v, 3, 3, "[x, y, z]");
    return {v[0], v[1], v[2]};
}

// The result refers into VALUE, so it must not outlive that JSON.
const std::string& ReadString(const Json& value, const std::string& path) {
    if (!value.is_string()) Fail(path, "expected a string, got " + Shown(value));
    return value.get_ref<const std::string&>();
}

bool ReadBool(const Json& value, const std::string& path) {
    if (!value.is_boolean()) Fail(path, "expected true or false, got " + Shown(value));
    return value.get<bool>();
}

// Goes by the fields the owner reports, not by the keys of the JSON: a field without a key keeps
// its present value. In the values pass a key without a field is an error. OWNER is used in that
// message alone.
void ReadFields(const VisitFn& visit, const Json& fields, const std::string& path, const ReadContext& context,
                std::string_view owner) {
    if (!fields.is_object()) Fail(path, "expected an object of fields, got " + Shown(fields));
    struct Applier : FieldVisitor {
        const Json& fields;
        const std::string& path;
        const ReadContext& context;
        Applier(const Json& f, const std::string& p, const ReadContext& c) : fields(f), path(p), context(c) {}
        void Visit(const char* name, const FieldRef& field) override {
            auto it = fields.find(name);
            // A missing key isn't an error, so the JSON has to name just the fields it sets.
            if (it != fields.end()) ReadValue(field, *it, JsonChildPath(path, name), context);
        }
    };
    // Checking the names once is enough, so the references pass skips it. Nothing has been stored
    // by this call when an unknown name throws.
    if (context.pass == Pass::Values) {
        // Unknown names first, so that a typo is reported as such and not as a later value.
        const std::vector<std::string> names = FieldNames(visit);
        for (const auto& [key, value] : fields.items()) {
            if (std::find(names.begin(), names.end(), key) == names.end()) {
                Fail(JsonChildPath(path, key),
                     "unknown field \"" + key + "\" of " + std::string(owner) +
                         (names.empty() ? " (it has no fields)" : " (fields: " + JoinNames(names) + ")"));
            }
        }
    }
    Applier applier(fields, path, context);
    visit(applier);
}

// Stores one value according to the field's kind and calls itself for list elements, and through
// ReadFields for data blocks. PATH grows with each level, so an error names the innermost place
// that failed.
void ReadValue(const FieldRef& field, const Json& value, const std::string& path,
               const ReadContext& context) {
    const FieldKind kind = field.Kind();
    // This pass walks lists and data blocks just to reach the references inside them. Plain values
    // were stored by the values pass and are passed over.
    if (context.pass == Pass::References) {
        if (IsReference(kind)) {
            ReadReference(field, value, path, context);
        } else if (kind == FieldKind::List) {
            // The list isn't resized in this pass, so the smaller of the two sizes keeps both
            // indexes in range if the list no longer has the length the JSON gives.
            const size_t count = std::min(value.size(), field.type->listSize(field.field));
            for (size_t i = 0; i < count; ++i) {
                ReadValue(field.type->listElement(field.field, i), value[i], JsonChildPath(path, i), context);
            }
        } else if (kind == FieldKind::Struct) {
            ReadFields([&field](FieldVisitor& v) { field.type->visitStruct(field.field, v); }, value, path,
                       context, "the data block");
        }
        return;
    }
    switch (kind) {
        case FieldKind::Bool:
            field.As<bool>() = ReadBool(value, path);
            break;
        case FieldKind::Int:
            // The limits handed to ReadInteger make the narrowing cast exact.
            field.As<int32_t>() = static_cast<int32_t>(ReadInteger(
                value, path, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
            break;
        case FieldKind::Int64:
            field.As<int64_t>() = ReadInteger(value, path, std::numeric_limits<int64_t>::min(),
                                              std::numeric_limits<int64_t>::max());
            break;
        case FieldKind::Float:
            field.As<float>() = ReadFloat(value, path);
            break;
        case FieldKind::Double: {
            const double number = ReadNumber(value, path, "a number");
            // A double has no float range to respect, so 1e39 is accepted here though a Float
            // field refuses it.
            if (!std::isfinite(number)) Fail(path, "expected a finite number, got " + Shown(value));
            field.As<double>() = number;
            break;
        }
        case FieldKind::String:
            field.As<std::string>() = ReadString(value, path);
            break;
        case FieldKind::Vector2: {
            float v[2] = {};
            ReadFloats(value, path, v, 2, 2, "[x, y]");
            field.As<Vector2>() = {v[0], v[1]};
            break;
        }
        case FieldKind::Vector3:
            field.As<Vector3>() = ReadVector3(value, path);
            break;
        case FieldKind::Vector4: {
            float v[4] = {};
            ReadFloats(value, path, v, 4, 4, "[x, y, z, w]");
            field.As<Vector4>() = {v[0], v[1], v[2], v[3]};
            break;
        }
        case FieldKind::Quaternion: {
            float v[3] = {};
            ReadFloats(value, path, v, 3, 3, "Euler degrees [x, y, z]");
            // Rotations are written as three angles in degrees and turned into a quaternion here;
            // four raw components are refused.
            field.As<Quaternion>() = Quaternion::Euler(v[0], v[1], v[2]);
            break;
        }
        case FieldKind::Color: {
            // Alpha starts at 1, so [1, 0, 0] is an opaque red, while a fourth number replaces it.
            float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            ReadFloats(value, path, v, 3, 4, "[r, g, b] or [r, g, b, a]");
            field.As<Color>() = {v[0], v[1], v[2], v[3]};
            break;
        }
        case FieldKind::Rect: {
            float v[4] = {};
            ReadFloats(value, path, v, 4, 4, "[x, y, width, height]");
            field.As<Rect>() = {v[0], v[1], v[2], v[3]};
            break;
        }
        case FieldKind::Curve:
            field.As<AnimationCurve>() = ReadCurve(value, path);
            break;
        case FieldKind::Enum: {
            const EnumInfo& info = *field.type->enumInfo;
            int64_t member = 0;
            if (!value.is_string()) {
                Fail(path, "expected a member name of " + std::string(info.typeName) + " (" +
                               info.AllowedNames() + "), got " + Shown(value));
            }
            // ValueOf both tests the name and fills in the member, so nothing is stored for an
            // unknown name.
            if (!info.ValueOf(value.get_ref<const std::string&>(), member)) {
                Fail(path, "unknown member " + Shown(value) + " of " + std::string(info.typeName) +
                               " (allowed: " + info.AllowedNames() + ")");
            }
            field.type->setEnum(field.field, member);
            break;
        }
        case FieldKind::LayerMask:
            // A caller that reads for a particular project passes it in the context; otherwise the
            // current settings give the layer names.
            field.As<LayerMask>() = ReadLayerMask(
                value, path, context.project != nullptr ? *context.project : ProjectSettings::Current());
            break;
        case FieldKind::ObjectRef:
        case FieldKind::NodeRef:
        case FieldKind::ComponentRef:
            ReadReference(field, value, path, context);
            break;
        case FieldKind::Asset: {
            // Null is how a file says that a field has no asset, and it is passed on as an empty
            // name.
            if (value.is_null()) {
                field.type->assignAsset(field.field, "");
                break;
            }
            const std::string& name = ReadString(value, path);
            // An empty text is refused before any load is tried, so clearing an asset takes an
            // explicit null. A name that can't be loaded fails here too, with the loader's reason
            // added when there is one.
            if (name.empty() || !field.type->assignAsset(field.field, name)) {
                const std::string& why = AssetLoaders::LastError();
                Fail(path, "cannot load " + std::string(field.type->assetKind) + " \"" + name + "\"" +
                               (why.empty() ? "" : ": " + why));
            }
            break;
        }
        case FieldKind::List: {
            if (!value.is_array()) Fail(path, "expected a list, got " + Shown(value));
            // Sized first, so that listElement has an element for each index below and the
            // references pass later finds the same number of them. An empty list leaves no
            // elements.
            field.type->listResize(field.field, value.size());
            for (size_t i = 0; i < value.size(); ++i) {
                ReadValue(field.type->listElement(field.field, i), value[i], JsonChildPath(path, i), context);
            }
            break;
        }
        case FieldKind::Struct:
            ReadFields([&field](FieldVisitor& v) { field.type->visitStruct(field.field, v); }, value, path,
                       context, "the data block");
            break;
    }
}

// Gives the double that prints as short as the float does. Widening 0.1f directly would write
// 0.10000000149011612; going through its shortest text gives 0.1, which still reads back as the
// same float. NaN and infinity have no JSON number and become null.
Json ShortFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    // The shortest form of any float fits well within 32 characters. No ending zero is written, so
    // the end pointer bounds the parse below.
    const auto written = std::to_chars(text, text + sizeof(text), value);
    double shortest = 0.0;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

namespace {
// Infinity is kept as text for ReadTangent to turn back; a NaN falls through to ShortFloat and
// becomes null.
Json WriteTangent(float value) {
    if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
    return ShortFloat(value);
}
}  // namespace

// Uses the forms ReadValue reads: lists for vectors, names for enums and layers, paths for
// references. The inspector dumps the result and compares it as text, so a change of form here
// also changes what counts as an edited field and what its switches look like.
Json WriteValue(const FieldRef& field, const Object* pathRoot) {
    switch (field.Kind()) {
        case FieldKind::Bool:
            return field.As<bool>();
        case FieldKind::Int:
            return field.As<int32_t>();
        case FieldKind::Int64:
            return field.As<int64_t>();
        case FieldKind::Float:
            return ShortFloat(field.As<float>());
        case FieldKind::Double:
            // A double that is NaN or infinite is written as null, as ShortFloat does for floats.
            return std::isfinite(field.As<double>()) ? Json(field.As<double>()) : Json(nullptr);
        case FieldKind::String:
            return field.As<std::string>();
        case FieldKind::Vector2: {
            const Vector2& v = field.As<Vector2>();
            return Json::array({ShortFloat(v.x), ShortFloat(v.y)});
        }
        case FieldKind::Vector3: {
            const Vector3& v = field.As<Vector3>();
            return Json::array({ShortFloat(v.x), ShortFloat(v.y), ShortFloat(v.z)});
        }
        case FieldKind::Vector4: {
            const Vector4& v = field.As<Vector4>();
            return Json::array({ShortFloat(v.x), ShortFloat(v.y), ShortFloat(v.z), ShortFloat(v.w)});
        }
        case FieldKind::Quaternion: {
            // Written as Euler angles to match the reader, so the quaternion's own components
            // don't appear.
            const Vector3 e = field.As<Quaternion>().EulerAngles();
            return Json::array({ShortFloat(e.x), ShortFloat(e.y), ShortFloat(e.z)});
        }
        case FieldKind::Color: {
            const Color& c = field.As<Color>();
            return Json::array({ShortFloat(c.r), ShortFloat(c.g), ShortFloat(c.b), ShortFloat(c.a)});
        }
        case FieldKind::Rect: {
            const Rect& r = field.As<Rect>();
            return Json::array({ShortFloat(r.x), ShortFloat(r.y), ShortFloat(r.width), ShortFloat(r.height)});
        }
        case FieldKind::Curve: {
            Json keys = Json::array();
            for (const Keyframe& key : field.As<AnimationCurve>().keys()) {
                // Four numbers are written for each key, also for one that was read from the
                // two-number form.
                keys.push_back(Json::array({ShortFloat(key.time), ShortFloat(key.value),
                                            WriteTangent(key.inTangent), WriteTangent(key.outTangent)}));
            }
            return keys;
        }
        case FieldKind::Enum: {
            const int64_t value = field.type->getEnum(field.field);
            const std::string_view name = field.type->enumInfo->NameOf(value);
            // A value that matches no member is written as its number, so it isn't lost from the
            // output.
            return name.empty() ? Json(value) : Json(std::string(name));
        }
        case FieldKind::LayerMask: {
            const uint32_t bits = field.As<LayerMask>().bits;
            const ProjectSettings& project = ProjectSettings::Current();
            Json names = Json::array();
            // Collects names from the lowest layer up, whatever order they were read in. Bits 5
            // give the names of layers 0 and 2; if layer 2 has no name, the names gathered so far
            // are dropped and 5 is written.
            for (int layer = 0; layer < 32; ++layer) {
                if ((bits & (1u << layer)) == 0) continue;
                const std::string_view name = project.IndexToName(layer);
                if (name.empty()) return bits;  // an unnamed layer: only the number says it
                names.push_back(std::string(name));
            }
            return names;
        }
        case FieldKind::ObjectRef:
        case FieldKind::NodeRef:
        case FieldKind::ComponentRef: {
            const Object* target = field.type->referencedObject(field.field);
            // An unset reference becomes null. Others become a path, relative to the root when
            // there is one, as ResolvePath expects inside a template.
            return target != nullptr ? Json(ObjectPath(*target, pathRoot)) : Json(nullptr);
        }
        case FieldKind::Asset: {
            const std::string_view name = field.type->assetName(field.field);
            return name.empty() ? Json(nullptr) : Json(std::string(name));
        }
        case FieldKind::List: {
            Json items = Json::array();
            const size_t count = field.type->listSize(field.field);
            for (size_t i = 0; i < count; ++i)
                items.push_back(WriteValue(field.type->listElement(field.field, i), pathRoot));
            return items;
        }
        case FieldKind::Struct:
            return WriteFields([&field](FieldVisitor& v) { field.type->visitStruct(field.field, v); },
                               pathRoot);
    }
    // Reached just for a kind without a case above.
    return nullptr;
}

// Makes one JSON object with an entry for each reported field, whether or not it differs from its
// default. Data blocks come back here through WriteValue and become nested objects.
Json WriteFields(const VisitFn& visit, const Object* pathRoot) {
    struct Writer : FieldVisitor {
        const Object* pathRoot;
        Json out = Json::object();
        explicit Writer(const Object* root) : pathRoot(root) {}
        void Visit(const char* name, const FieldRef& field) override {
            out[name] = WriteValue(field, pathRoot);
        }
    };
    Writer writer(pathRoot);
    visit(writer);
    // A member of a local isn't moved by a plain return, so without this the whole JSON tree would
    // be copied.
    return std::move(writer.out);
}

// Climbs from the target through its parents and then joins the names in reverse. For Wheel under
// Axle under Car, a null ROOT gives "Car/Axle/Wheel" and the root Car gives "Axle/Wheel", without
// the root's own name.
std::string ObjectPath(const Object& target, const Object* root) {
    std::vector<const Object*> chain;
    for (const Node* node = &target.GetNode(); node != nullptr; node = node->Parent()) {
        if (root != nullptr && &node->GetObject() == root) {
            // The target is the root itself, and "." is what ResolvePath reads as the root.
            if (chain.empty()) return ".";
            std::string path;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                path += (path.empty() ? "" : "/") + (*it)->Name();
            return path;
        }
        chain.push_back(&node->GetObject());
    }
    // Reached with no root, or with one that isn't above the target; both give the full path from
    // the topmost object.
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path += (path.empty() ? "" : "/") + (*it)->Name();
    return path;
}

// Follows one name per level: for "Setup" and "Mass" it finds the block Setup and then searches
// its fields with the rest of the path. OUT is written just on success. An empty path finds
// nothing, and this test also guards the call to front below.
bool FindField(const VisitFn& visit, std::span<const std::string> path, FieldRef& out) {
    if (path.empty()) return false;
    struct Finder : FieldVisitor {
        const std::string& name;
        bool found = false;
        FieldRef field{};
        explicit Finder(const std::string& n) : name(n) {}
        void Visit(const char* fieldName, const FieldRef& f) override {
            // The visitor can't stop the visit early, so the flag makes the first match win if a
            // name is reported twice.
            if (!found && name == fieldName) {
                found = true;
                // Copied, because the reference passed in need not last beyond this call.
                field = f;
            }
        }
    };
    Finder finder(path.front());
    visit(finder);
    if (!finder.found) return false;
    if (path.size() == 1) {
        out = finder.field;
        return true;
    }
    // Names remain but this field isn't a data block, so there is nothing to search. List elements
    // can't be reached by a path either.
    if (finder.field.Kind() != FieldKind::Struct) return false;
    const FieldRef parent = finder.field;
    return FindField([&parent](FieldVisitor& v) { parent.type->visitStruct(parent.field, v); },
                     path.subspan(1), out);
}

// Runs the owner's visit just to collect names, in the order they are reported. Fields inside data
// blocks aren't included; ReadFields checks those when it reaches the block.
std::vector<std::string> FieldNames(const VisitFn& visit) {
    struct Names : FieldVisitor {
        std::vector<std::string> names;
        void Visit(const char* name, const FieldRef&) override { names.emplace_back(name); }
    };
    Names names;
    visit(names);
    return std::move(names.names);
}

}  // namespace vtr::fieldio
