// Prints libFuzzer dictionary entries for scene files: every registered component type, the
// names of its fields (data blocks and list elements included) and the member names of its enums,
// each once, as quoted JSON strings. scripts/fuzz appends them to dict/json.dict for the scene
// target, so the dictionary follows the registry.

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace {

class NameCollector : public vtr::FieldVisitor {
public:
    explicit NameCollector(std::set<std::string>& names) : names_(names) {}

    void Visit(const char* name, const vtr::FieldRef& field) override {
        names_.insert(name);
        Collect(field);
    }

private:
    void Collect(const vtr::FieldRef& field) {
        const vtr::FieldType& type = *field.type;
        switch (type.kind) {
            case vtr::FieldKind::Enum:
                for (std::size_t i = 0; i < type.enumInfo->count; ++i)
                    names_.insert(std::string(type.enumInfo->entries[i].name));
                break;
            case vtr::FieldKind::Struct:
                type.visitStruct(field.field, *this);
                break;
            case vtr::FieldKind::List:
                // The element type shows through an element: a list of one is enough.
                type.listResize(field.field, 1);
                Collect(type.listElement(field.field, 0));
                break;
            default:
                break;
        }
    }

    std::set<std::string>& names_;
};

// NAME as a dictionary entry: a JSON string in quotes, with '"' and '\' escaped for libFuzzer.
std::string Entry(const std::string& name) {
    std::string entry = "\"\\\"";
    for (const char c : name) {
        if (c == '"' || c == '\\') entry += '\\';
        entry += c;
    }
    return entry + "\\\"\"";
}

}  // namespace

int main() {
    std::set<std::string> names;
    NameCollector collector(names);
    for (const vtr::TypeInfo* info : vtr::TypeRegistry::All()) {
        names.insert(std::string(info->name));
        const std::unique_ptr<vtr::Component> component = info->create();
        component->Fields(collector);
    }
    std::printf("# Component types, field names and enum members of the registry (fuzz_scene_dictionary).\n");
    for (const std::string& name : names) std::printf("%s\n", Entry(name).c_str());
    return 0;
}
