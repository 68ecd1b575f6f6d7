/*
 * Turns a live scene into a flat list of rows and writes typed text back into the fields those
 * rows point at. Each component reports its own fields to a visitor, and the rows keep pointers to
 * the live objects, components and fields, so a row is usable just as long as what it points at
 * exists. Edits go through the same JSON reading and writing as fieldio, and the first edit of a
 * field stores its earlier JSON. The switch lines are built later by reading the fields again and
 * comparing them with that stored text.
 */
#include "platform/core/field_inspector.h"

#include <functional>

#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/field_io.h"
#include "platform/core/field_text.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/io/json.h"

namespace vtr {

namespace {

// Kinds that fall to the default, such as vectors, lists and references, still get a row, but Edit
// refuses them.
bool Editable(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
        case FieldKind::Int:
        case FieldKind::Int64:
        case FieldKind::Float:
        case FieldKind::Double:
        case FieldKind::String:
        case FieldKind::Enum:
            return true;
        default:
            return false;
    }
}

// Lists a component's fields, descending into data blocks with dotted names.
class RowLister : public FieldVisitor {
public:
    // The base row carries the object, component and depth that each row of this lister shares, so
    // a visit has just the field's own parts to fill in.
    RowLister(std::vector<FieldInspector::Row>& rows, FieldInspector::Row base, std::string prefix)
        : rows_(rows), base_(std::move(base)), prefix_(std::move(prefix)) {}

    // A data block gets no row of its own. For a block Setup holding Mass, the inner lister starts
    // with the prefix "Setup." and adds the row "Setup.Mass"; deeper blocks lengthen the prefix
    // the same way. CurrentJson later splits the path at these dots to find the field again.
    void Visit(const char* name, const FieldRef& field) override {
        const std::string path = prefix_ + name;
        if (field.Kind() == FieldKind::Struct) {
            RowLister inner(rows_, base_, path + ".");
            field.type->visitStruct(field.field, inner);
            return;
        }
        FieldInspector::Row row = base_;
        row.fieldPath = path;
        row.field = field;
        row.editable = Editable(field.Kind());
        rows_.push_back(std::move(row));
    }

private:
    std::vector<FieldInspector::Row>& rows_;
    FieldInspector::Row base_;
    std::string prefix_;
};

// Adds the object's own line before its fields, and its fields before its children, so the order
// of the rows alone gives the tree. The filter decides about the fields of one object; the
// object's line and its children are listed even when the filter turns it down.
void ListObject(Object& object, int depth, const FieldInspector::ObjectFilter& withFields,
                std::vector<FieldInspector::Row>& rows) {
    FieldInspector::Row line;
    line.object = &object;
    line.depth = depth;
    rows.push_back(line);
    if (!withFields || withFields(object)) {
        for (const std::unique_ptr<Component>& component : object.Components()) {
            FieldInspector::Row base = line;
            base.component = component.get();
            RowLister lister(rows, base, "");
            component->Fields(lister);
        }
    }
    for (const Node* child : object.GetNode().Children())
        ListObject(child->GetObject(), depth + 1, withFields, rows);
}

// "Setup.Mass" gives "Setup" and "Mass". A path without a dot comes back as one part, and an empty
// path as one empty part, so the result has at least one element.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        parts.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(path.substr(start));
    return parts;
}

// Finds the field again by name from the component, so an edit can be remembered as a handle and a
// path without a pointer into the component. An empty result means that the path names no field;
// it can't be mistaken for a value, since an empty text dumps as two quote marks.
std::string CurrentJson(Component& component, const std::string& fieldPath) {
    FieldRef field{nullptr, nullptr};
    const std::vector<std::string> parts = Split(fieldPath);
    if (!fieldio::FindField([&component](FieldVisitor& v) { component.Fields(v); }, parts, field)) return "";
    return fieldio::WriteValue(field, nullptr).dump();
}

// A switch value: texts bare unless they would read back as something else (true, 3, null).
std::string SwitchValue(const std::string& json) {
    const fieldio::Json value = fieldio::Json::parse(json);
    if (!value.is_string()) return json;
    const std::string& text = value.get_ref<const std::string&>();
    // The text car is no JSON, so it goes out bare. The text 3 would parse as a number, so it
    // keeps its quotes and is read back as text.
    return ParseJson(text) ? json : text;
}

}  // namespace

std::vector<FieldInspector::Row> FieldInspector::List(Scene& scene, const ObjectFilter& withFields) {
    std::vector<Row> rows;
    for (Object* root : scene.Roots()) ListObject(*root, 0, withFields, rows);
    return rows;
}

std::string FieldInspector::Shown(const Row& row) {
    std::string text;
    ShownInto(row, text);
    return text;
}

void FieldInspector::ShownInto(const Row& row, std::string& text) {
    // An object line has no field to show, so its text stays empty.
    text.clear();
    if (row.component != nullptr) AppendFieldText(row.field, text, false);
}

// Writes straight into the live field through fieldio and then records what it held before the
// first edit. A refused text leaves both the field and the record of edits as they were, because
// the readers of the editable kinds check the value before they assign it.
bool FieldInspector::Edit(const Row& row, const std::string& text, std::string& error) {
    if (row.component == nullptr || !row.editable) {
        error = "\"" + row.fieldPath + "\" cannot be edited here";
        return false;
    }
    // Taken before the write below, which replaces the value in place.
    const std::string before = fieldio::WriteValue(row.field, nullptr).dump();
    // A text field takes the text as typed; other fields read it as a scene-file value.
    JsonParseResult parsed = row.field.Kind() == FieldKind::String ? JsonParseResult{} : ParseJson(text);
    // Text that doesn't parse as JSON becomes a JSON string. That lets an enum member be typed as
    // High without quotes, while abc typed into a number field reaches ReadValue as a string and
    // is refused there with a message.
    const fieldio::Json value = parsed ? std::move(*parsed.value) : fieldio::Json(text);
    fieldio::ReadContext context;
    // The values pass is enough here, since no editable kind is a reference that would need the
    // second pass.
    context.pass = fieldio::Pass::Values;
    try {
        fieldio::ReadValue(row.field, value, "/" + row.fieldPath, context);
    } catch (const fieldio::FieldError& e) {
        error = std::string(row.component->Type().name) + "." + row.fieldPath + ": " + e.message;
        return false;
    }
    // An earlier record of the same field is kept, so its original stays the value from before the
    // first edit: going from 10 to 12 to 15 still compares with 10. The new value is already in
    // the field, hence true.
    for (const Edited& e : edited_) {
        if (e.component == row.component->GetHandle() && e.fieldPath == row.fieldPath) return true;
    }
    edited_.push_back({row.component->GetHandle(), row.fieldPath, before});
    return true;
}

std::vector<std::string> FieldInspector::ChangedAsSetLines() const {
    std::vector<std::string> lines;
    for (const Edited& e : edited_) {
        // The handle gives null once the component is destroyed, and the edit is then skipped.
        auto* component = static_cast<Component*>(e.component.Target());
        if (component == nullptr) continue;
        const std::string now = CurrentJson(*component, e.fieldPath);
        // Both texts come from the same writer, so comparing them as text is enough. A field
        // edited from 1 to 2 and back to 1 gives no line. The value compared is the one the field
        // holds now, so a change made by the running scene after the edit shows up too.
        if (now.empty() || now == e.original) continue;
        lines.push_back(fieldio::ObjectPath(component->GetObject(), nullptr) + "/" +
                        std::string(component->Type().name) +
                        "." + e.fieldPath + "=" + SwitchValue(now));
    }
    return lines;
}

// Works on JSON copies of the fields, so the scene itself keeps its old template. List is called
// without a filter, so the fields of every listed object are looked at.
std::vector<std::string> FieldInspector::TemplateSwapAsSetLines(Scene& scene, std::string_view oldName,
                                                                std::string_view newName) {
    const auto namesTemplates = [](const FieldRef& field) {
        return field.Kind() == FieldKind::Asset && field.type->assetKind == AssetTraits<Template>::kind;
    };
    std::vector<std::string> lines;
    for (const Row& row : List(scene)) {
        if (row.component == nullptr) continue;
        fieldio::Json value = fieldio::WriteValue(row.field, nullptr);
        bool swapped = false;
        const auto swap = [&](fieldio::Json& name) {
            if (name.is_string() && name.get_ref<const std::string&>() == oldName) {
                name = std::string(newName);
                swapped = true;
            }
        };
        if (namesTemplates(row.field)) {
            // The first element answers for the whole list, as its elements share one type. An
            // empty list has no element to ask and names no template.
            swap(value);
        } else if (row.field.Kind() == FieldKind::List && row.field.type->listSize(row.field.field) > 0 &&
                   namesTemplates(row.field.type->listElement(row.field.field, 0))) {
            // Just the matching entries change, but the switch carries the whole list: with B
            // swapped for D, [A, B, C] is written as [A, D, C].
            for (fieldio::Json& name : value) swap(name);
        }
        if (!swapped) continue;
        lines.push_back(fieldio::ObjectPath(*row.object, nullptr) + "/" + std::string(row.component->Type().name) +
                        "." + row.fieldPath + "=" + SwitchValue(value.dump()));
    }
    return lines;
}

// The heading is logged even when nothing changed, with a count of 0.
void FieldInspector::LogChanges() const {
    const std::vector<std::string> lines = ChangedAsSetLines();
    Log::Info("Inspector: " + std::to_string(lines.size()) + " changed field(s) as --set switches");
    for (const std::string& line : lines) Log::Info("--set " + line);
}

}  // namespace vtr
