#pragma once
// The persistent key/value settings store. The game keeps the player's name ("KelvaneUserName",
// string) and steering choice ("SteerChoice", int) here.
//
// Storage: "settings.json" in the config folder, written through WriteFileAtomic and read through
// ReadFileWithFallback (file, then its .bak, then empty; a file that does not parse is kept as
// .corrupt). The file holds {"format": 1, "entries": [...]}, one entry per key in key order:
// {"key": K, "int": N}, {"key": K, "float": X} or {"key": K, "string": S}. Keys and strings that
// are not valid UTF-8 are stored base64-encoded under "key_base64" / "string_base64" instead, so
// every byte string round-trips and no value can break the file for the others. A file that is not
// such a document counts as damaged (the backup is read); an entry of it that does not read (no
// key, no value of the three kinds) is left out with one warning naming it, and the rest is kept.
//
// Each key holds one value of one type; reading it as another type gives the default. Setting a
// value marks the store dirty and Save writes only when it is dirty. The store opens on first use
// in Paths::ConfigDir() unless Open chose another folder.
//
// Session overrides (from the command line) are texts read like stored values for this run only:
// GetString returns the text, GetInt and GetFloat parse it (the default when it does not parse).
// They are never saved; Set, DeleteKey and DeleteAll change the stored values underneath.

#include <filesystem>
#include <string>
#include <string_view>

namespace vtr::Settings {

int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
void SetInt(std::string_view key, int value);
// A non-finite value is refused with one warning; the stored value stays.
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);

bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();

// Writes the store when it changed since the last save. False (with one warning) when the file
// could not be written; the store stays dirty, so a later Save tries again.
bool Save();
bool IsDirty();

void SetOverride(std::string_view key, std::string_view text);
void ClearOverrides();

// Opens the store of DIR (its "settings.json"), saving and closing the open one first.
void Open(const std::filesystem::path& dir);
// Saves when dirty and closes the store; the next use opens Paths::ConfigDir() again.
void Close();
// The file of the open store.
std::filesystem::path FilePath();

inline constexpr std::string_view kFileName = "settings.json";

}  // namespace vtr::Settings
