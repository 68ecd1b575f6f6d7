#pragma once
// The saver and the printer: object trees as scene-file JSON (docs/scene-format.md) and as text
// for the console and the inspector. Both walk the components' Fields visitors, like the loader,
// so whatever a scene can set is saved and shown.

#include <nlohmann/json.hpp>
#include <string>

namespace vtr {

class Object;
class Scene;

// One object description with all its fields, components and children. References inside
// PATHROOT's subtree are written relative to it ("." for PATHROOT), as a template needs; others as
// scene paths. Saved paths name objects by name, so a reference to the second of two siblings
// with the same name reads back as the first.
nlohmann::json SaveObject(const Object& object, const Object* pathRoot = nullptr);
// A template's file for INSTANCE, the root of an instance of a template (SourceTemplate): that
// template's objects and components in its order, with their names, tags, layers, poses and active
// and enabled flags as the template gives them, and every field of every component as the
// instance has it now. What the game added to the instance while it ran (children, components) is
// left out, and a field that refers to an object outside the instance keeps the template's value.
// Placed templates inside it are written out in full. False with ERROR when INSTANCE is no
// template instance or no longer has an object or component of its template.
bool SaveInstanceAsTemplate(const Object& instance, nlohmann::json& out, std::string& error);
// {"objects": [...]} with every root of SCENE.
nlohmann::json SaveScene(const Scene& scene);

// The subtree of OBJECT as indented text: each object with its tag, layer and active flag, each
// component with "Field = value" lines (values as in scene files).
std::string PrintObject(const Object& object);

}  // namespace vtr
