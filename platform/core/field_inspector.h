#pragma once
// The live inspector's model: the scene tree and every component's fields, listed through the same
// field visitor that loads scenes, edited while the scene runs, and the edits given back as the
// --set switches that reproduce them in a new run. The GUI that draws it is the debug overlay's.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/handle.h"

namespace vtr {

class Scene;
class Object;
class Component;

class FieldInspector {
public:
    // One line of the tree: an object (FIELD empty), or one field of a component on it.
    struct Row {
        Object* object = nullptr;
        Component* component = nullptr;  // null on object lines
        int depth = 0;                   // of the object in the tree
        std::string fieldPath;           // "Setup.Mass" through data blocks; "" on object lines
        FieldRef field{nullptr, nullptr};
        bool editable = false;  // numbers, booleans, texts and enums
    };

    using ObjectFilter = std::function<bool(const Object& object)>;
    // The objects of SCENE depth-first in scene order, each followed by its components' fields
    // (only those of the objects WITHFIELDS takes, when given). Nested data blocks are listed
    // field by field; lists and other kinds are shown, not edited.
    static std::vector<Row> List(Scene& scene, const ObjectFilter& withFields = {});

    // The value of ROW as the inspector shows it and takes it back: texts and enum members as
    // they are (car, Low), everything else in the scene-file form (0.5, true, [0.0,1.0,0.0]),
    // texts inside lists quoted.
    static std::string Shown(const Row& row);
    // The same into TEXT, whole however long; allocates nothing once TEXT has grown to fit.
    static void ShownInto(const Row& row, std::string& text);

    // Sets ROW's field from TEXT: a text field takes it as typed, others read it as a scene-file
    // value (0.5, true, High).
    // The component sees the new value at once. False with ERROR when TEXT does not fit the field.
    bool Edit(const Row& row, const std::string& text, std::string& error);

    // The fields edited since the inspector opened whose values differ from before, as
    // "OBJECT/Component.Field=VALUE" switches, in the order they were first edited. Components
    // destroyed since are left out.
    std::vector<std::string> ChangedAsSetLines() const;
    // The switches that give a new run of SCENE the template NEWNAME wherever a field of it names
    // the template OLDNAME, alone or in a list (a race's list of player cars), as
    // "OBJECT/Component.Field=VALUE" in scene order.
    static std::vector<std::string> TemplateSwapAsSetLines(Scene& scene, std::string_view oldName,
                                                           std::string_view newName);
    // The changed lines to the log, one each, after a heading line.
    void LogChanges() const;

private:
    struct Edited {
        Handle component;
        std::string fieldPath;
        std::string original;  // the value's JSON before the first edit
    };
    std::vector<Edited> edited_;
};

}  // namespace vtr
