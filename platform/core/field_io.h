#pragma once
// Reading and writing field values as the JSON of scene files, for the loader, the saver, the
// printer and the --set switch. Internal to the core.
//
// Value forms: bool, numbers, strings as themselves; vectors [x, y(, z(, w))]; quaternions as
// Euler degrees [x, y, z]; colours [r, g, b(, a)]; rectangles [x, y, width, height]; curves as a
// list of keys [time, value(, inTangent, outTangent)] (an infinite tangent as "Infinity" or
// "-Infinity"); enums by member name; layer masks as a list of layer names or a number;
// references as a path ("Track/Waypoints"; "." is the template root inside a template) or null;
// assets by resource name or null; lists as arrays; data blocks as objects of their fields.

#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"

namespace vtr {

class Scene;
class Object;
class ProjectSettings;

namespace fieldio {

using Json = nlohmann::json;
using VisitFn = std::function<void(FieldVisitor&)>;

// A bad value: PATH is the JSON pointer of the value, MESSAGE says what is wrong.
struct FieldError {
    std::string path;
    std::string message;
};

enum class Pass {
    Values,      // everything but references (references are only checked for their form)
    References,  // only references, resolved against the finished object tree
};

struct ReadContext {
    Pass pass = Pass::Values;
    const ProjectSettings* project = nullptr;
    Scene* scene = nullptr;     // references: scene paths from its roots...
    Object* root = nullptr;     // ...or, when set, paths relative to this template root
    std::string_view rootName;  // the template's name for messages
};

// Applies the fields named in FIELDS (a JSON object) to the fields VISIT lists; OWNER names them
// in messages ("Race_Manager"). Throws FieldError.
void ReadFields(const VisitFn& visit, const Json& fields, const std::string& path, const ReadContext& context,
                std::string_view owner);
void ReadValue(const FieldRef& field, const Json& value, const std::string& path, const ReadContext& context);

// Helpers shared with the object description reader.
Vector3 ReadVector3(const Json& value, const std::string& path);
const std::string& ReadString(const Json& value, const std::string& path);
bool ReadBool(const Json& value, const std::string& path);
// A JSON value as shown in messages: compact and at most 60 characters.
std::string Shown(const Json& value);

// The JSON of a value; references as paths relative to PATHROOT (scene paths when null).
Json WriteValue(const FieldRef& field, const Object* pathRoot);
Json WriteFields(const VisitFn& visit, const Object* pathRoot);
// The float as the shortest decimal that reads back as the same float.
Json ShortFloat(float value);

// The path of TARGET: relative to ROOT ("." for ROOT itself) when TARGET is in ROOT's subtree,
// else its scene path from its root.
std::string ObjectPath(const Object& target, const Object* root);

// Finds the field at PATH (names through nested data blocks). False when there is none.
bool FindField(const VisitFn& visit, std::span<const std::string> path, FieldRef& out);
std::vector<std::string> FieldNames(const VisitFn& visit);

}  // namespace fieldio
}  // namespace vtr
