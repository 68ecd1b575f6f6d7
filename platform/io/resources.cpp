/*
 * Finds resource files by name in two folders, the root and then the generated folder, and reads
 * the text ones. Every lookup goes through ResolvePath, which validates the name before it builds
 * a path from it; LoadText adds the reading on top. The two folders and the set of names already
 * refused are shared state that lives for the whole run.
 */
#include "platform/io/resources.h"

#include <set>

#include "platform/base/log.h"
#include "platform/io/atomic_file.h"
#include "platform/io/paths.h"

namespace vtr::Resources {
namespace {

struct StoreState {
    std::filesystem::path root;
    std::filesystem::path generated{VANTOR_GENERATED_RESOURCES_DIR};
    // Names already warned about, so a loader that retries every frame logs once.
    std::set<std::string, std::less<>> refused;
};

StoreState& State() {
    static StoreState state;
    return state;
}

// Returns true when the name must not be used. The insertion reports whether the name is new to
// the set, and only then is a warning logged.
bool Refuse(std::string_view name) {
    if (IsValidName(name)) return false;
    StoreState& state = State();
    if (state.refused.insert(std::string(name)).second) {
        std::string shown;
        // A NUL byte is spelled out as the two characters \0 so that it can be seen in the log.
        for (const char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        Log::Warning("Resource name \"" + shown +
                     "\" refused: names are relative, '/'-separated and stay inside the resource folder");
    }
    return true;
}

}  // namespace

void SetRoot(const std::filesystem::path& dir) {
    State().root = dir;
    // Forgetting the refused names lets each be warned about once more under the new root.
    State().refused.clear();
}

std::filesystem::path Root() {
    // Asked anew on each call, so a later Paths::SetResourcesDir takes effect as long as no root
    // is set here.
    return State().root.empty() ? Paths::ResourcesDir() : State().root;
}

void SetGeneratedRoot(const std::filesystem::path& dir) {
    State().generated = dir;
}

std::filesystem::path GeneratedRoot() {
    return State().generated;
}

bool IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    // Stricter than a check per segment: "a..b" is refused as well as "../a".
    if (name.find("..") != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        // Without a further slash the count is npos, which takes the rest of the name. For "a/"
        // the second segment starts at the end of the name and is empty, so the name is refused.
        const std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment.empty() || segment == ".") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::optional<std::filesystem::path> ResolvePath(std::string_view name,
                                                 std::initializer_list<std::string_view> extensions) {
    if (Refuse(name)) return std::nullopt;
    const std::filesystem::path relative(std::string{name});
    // The folder is the outer loop, so any match in the root wins: "x.txt" there comes before
    // "x.json" in the generated folder.
    for (const std::filesystem::path& folder : {Root(), State().generated}) {
        if (folder.empty()) continue;
        const std::filesystem::path base = folder / relative;
        for (const std::string_view extension : extensions) {
            std::filesystem::path candidate = base;
            // Appends rather than replaces an extension, so "car.v2" with ".json" gives
            // "car.v2.json".
            candidate += std::string(extension);
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) return candidate;
        }
    }
    return std::nullopt;
}

std::optional<TextAsset> LoadText(std::string_view name, std::string* why) {
    const std::optional<std::filesystem::path> path = ResolvePath(name, {".json", ".txt", ""});
    if (!path) return std::nullopt;
    std::string failure;
    std::optional<std::string> text = ReadWholeFile(*path, kMostSmallFileBytes, &failure);
    if (!text) {
        // Written only after a file was found and could not be read; for a missing or refused name
        // the caller's string stays as it was.
        if (why != nullptr) *why = "\"" + path->string() + "\" " + failure;
        return std::nullopt;
    }
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text->starts_with(kByteOrderMark)) text->erase(0, kByteOrderMark.size());
    return TextAsset{std::string(name), std::move(*text)};
}

}  // namespace vtr::Resources
