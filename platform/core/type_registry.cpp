/*
 * Stores a copy of each component type's description and finds it by scene name or by C++ type,
 * giving null for an unknown one. Entries are never removed and each has its own heap allocation,
 * so pointers handed out stay valid as more types are added.
 */
#include "platform/core/type_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/core/component.h"

namespace vtr {
namespace {

// Registrations run during static initialisation, so the storage is created on first use.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    // The transparent comparison lets Find search with a string_view without building a string,
    // and the map's order supplies the sorted list.
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::vector<const TypeInfo*> sorted;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

namespace TypeRegistry {

void Add(const TypeInfo& info) {
    Registry& registry = TheRegistry();
    if (registry.byName.count(info.name) != 0) {
        // Two classes under one scene name would make scene files ambiguous: a build fault.
        std::fprintf(stderr, "vantor: component type \"%.*s\" registered twice\n",
                     static_cast<int>(info.name.size()), info.name.data());
        std::abort();
    }
    auto owned = std::make_unique<TypeInfo>(info);
    const TypeInfo* stored = owned.get();
    registry.types.push_back(std::move(owned));
    // The key is a copy, but the stored name is still a view, so the text given to Add must
    // outlive the registry.
    registry.byName.emplace(std::string(stored->name), stored);
    // A class registered under two names keeps its first entry here, so a lookup by type gives the
    // first name.
    registry.byType.emplace(stored->type, stored);
    registry.sorted.clear();
    for (const auto& [name, type] : registry.byName) registry.sorted.push_back(type);
}

const TypeInfo* Find(std::string_view name) {
    const Registry& registry = TheRegistry();
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : it->second;
}

const TypeInfo* Find(std::type_index type) {
    const Registry& registry = TheRegistry();
    auto it = registry.byType.find(type);
    return it == registry.byType.end() ? nullptr : it->second;
}

const std::vector<const TypeInfo*>& All() {
    return TheRegistry().sorted;
}

}  // namespace TypeRegistry

namespace detail {
void UnregisteredType(const char* mangledName) {
    std::fprintf(stderr,
                 "vantor: component class %s is not registered (VTR_COMPONENT missing, or its library is not "
                 "linked whole)\n",
                 mangledName);
    std::abort();
}
}  // namespace detail
}  // namespace vtr
