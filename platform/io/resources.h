#pragma once
// The resource store: the game's text, image and sound assets, found by name under one folder, the
// root, and after it in the generated folder: the resources the build makes (the synthesised
// sounds), by default the build tree's generated/resources. An installed game has both in one
// folder beside the executable.
//
// Names are relative, '/'-separated and without extension ("ai_names", "textures/wheel"). A name
// is refused, with one warning per distinct name, when it is empty, starts with '/', contains a
// '\\', a NUL byte or "..", or has an empty or "." segment, so no name reaches outside the folder.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace vtr {

struct TextAsset {
    std::string name;
    std::string text;  // the file's bytes, a leading UTF-8 byte-order mark removed
};

namespace Resources {

// The folder names are resolved in; Paths::ResourcesDir() until set. An empty path goes back to it.
void SetRoot(const std::filesystem::path& dir);
std::filesystem::path Root();

// The folder searched after the root; empty searches the root alone.
void SetGeneratedRoot(const std::filesystem::path& dir);
std::filesystem::path GeneratedRoot();

// True when NAME passes the rules above (logs nothing).
bool IsValidName(std::string_view name);

// The first regular file among NAME + each extension, in the order given, under the root, else
// under the generated folder (an extension is
// written with its dot: ".png"; "" means the bare name). Nothing for a refused or missing name.
std::optional<std::filesystem::path> ResolvePath(std::string_view name,
                                                 std::initializer_list<std::string_view> extensions);

// A text resource: NAME + ".json", NAME + ".txt", then the bare NAME. Nothing when none exists
// or it cannot be read; a file larger than kMostSmallFileBytes (atomic_file.h) is not read, and
// then WHY, when given, names the file and its size (empty for a missing resource).
std::optional<TextAsset> LoadText(std::string_view name, std::string* why = nullptr);

}  // namespace Resources
}  // namespace vtr
