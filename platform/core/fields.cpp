/*
 * Runtime side of the field reflection: lookups between enum values and member names, the
 * process-wide table of asset loaders, and class names for messages. An asset field reaches its
 * loader through LoadErased by kind. A loader that fails leaves its reason with SetLastError, and
 * the reason must be read before the next load clears it.
 */
#include "platform/core/fields.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeindex>
#include <unordered_map>

namespace vtr {

// Where two members share a value, the one listed first in VTR_ENUM is returned, so an alias is
// saved under the first name.
std::string_view EnumInfo::NameOf(int64_t value) const {
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].value == value) return entries[i].name;
    }
    return {};
}

// The match is exact, case included; VALUE is left untouched when there is none.
bool EnumInfo::ValueOf(std::string_view name, int64_t& value) const {
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].name == name) {
            value = entries[i].value;
            return true;
        }
    }
    return false;
}

std::string EnumInfo::AllowedNames() const {
    std::string names;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) names += ", ";
        names += entries[i].name;
    }
    return names;
}

namespace AssetLoaders {
namespace {
struct Registry {
    std::map<std::string, LoadFn, std::less<>> loaders;
    std::string lastError;
};
Registry& TheRegistry() {
    // Built on first use, so a loader registered during static initialisation finds the registry
    // ready.
    static Registry registry;
    return registry;
}
}  // namespace

void RegisterErased(std::string_view kind, LoadFn load) {
    // Registering a kind a second time replaces its loader.
    TheRegistry().loaders[std::string(kind)] = load;
}

bool HasLoader(std::string_view kind) {
    const auto& loaders = TheRegistry().loaders;
    return loaders.find(kind) != loaders.end();
}

std::shared_ptr<void> LoadErased(std::string_view kind, std::string_view name) {
    Registry& registry = TheRegistry();
    registry.lastError.clear();
    auto it = registry.loaders.find(kind);
    if (it == registry.loaders.end()) {
        registry.lastError = "no loader for " + std::string(kind) + " assets is registered";
        return nullptr;
    }
    return it->second(name);
}

void SetLastError(std::string text) {
    TheRegistry().lastError = std::move(text);
}
const std::string& LastError() {
    return TheRegistry().lastError;
}

}  // namespace AssetLoaders

namespace detail {
// FieldType keeps only a view of this name, so the text has to stay put: the map is static, and
// its elements do not move when it rehashes.
std::string_view TypeDisplayName(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::string> names;
    auto it = names.find(type);
    if (it != names.end()) return it->second;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // When demangling fails, the raw type name is used.
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return names.emplace(type, std::string(UnqualifiedName(name))).first->second;
}
}  // namespace detail

}  // namespace vtr
