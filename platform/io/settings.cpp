/*
 * Keeps typed key-value settings in memory and stores them as a JSON file in the configuration
 * folder. The getters look at this run's overrides first and then at the open store, which is
 * loaded on first use if Open was not called. The setters change the store alone and mark it
 * dirty; Save, which Close and Open also call, encodes the values and replaces the file. Overrides
 * are kept apart from the store, so they never reach the file. The shared state has no locking, so
 * calls from several threads need to be serialised by the caller.
 */
#include "platform/io/settings.h"

#include <cmath>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "platform/base/base64.h"
#include "platform/base/log.h"
#include "platform/base/parse.h"
#include "platform/base/text.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json.h"
#include "platform/io/paths.h"

namespace vtr::Settings {
namespace {

// Decode refuses a document with any other number here, so raising it makes existing files
// unreadable unless Decode learns to accept the old one.
constexpr int kFormat = 1;

using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// The values as last loaded or changed, with the file they belong to. The dirty flag means that
// they differ from what was last loaded or written.
struct Store {
    std::filesystem::path file;
    ValueMap values;
    bool dirty = false;
};

// Empty until Open or the first access through Current(), and again after Close.
std::optional<Store>& OpenStore() {
    static std::optional<Store> store;
    return store;
}

// Overrides belong to the run, not to a store: they outlive Open and Close.
std::map<std::string, std::string, std::less<>>& Overrides() {
    static std::map<std::string, std::string, std::less<>> overrides;
    return overrides;
}

// A text field stored plainly when it is valid UTF-8 and as base64 under NAME + "_base64" otherwise.
void PutText(nlohmann::json& entry, const std::string& name, const std::string& text) {
    // DumpJson prints invalid UTF-8 as U+FFFD, which would lose the original bytes; base64 carries
    // them through the file unchanged.
    if (IsValidUtf8(text)) {
        entry[name] = text;
    } else {
        entry[name + "_base64"] = EncodeBase64(text);
    }
}

// The plain field decides if it is present: when it is not a string the result is nothing, even if
// a base64 field stands beside it.
std::optional<std::string> GetText(const nlohmann::json& entry, const std::string& name) {
    if (const auto plain = entry.find(name); plain != entry.end()) {
        if (!plain->is_string()) return std::nullopt;
        return plain->get<std::string>();
    }
    if (const auto encoded = entry.find(name + "_base64"); encoded != entry.end()) {
        if (!encoded->is_string()) return std::nullopt;
        return DecodeBase64(encoded->get_ref<const std::string&>());
    }
    return std::nullopt;
}

// The map is ordered by key, so the same values give the same text whatever the order in which
// they were set. Each entry is an object with its key and one field named after the type, which is
// how DecodeValue gets the type back.
std::string Encode(const ValueMap& values) {
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& [key, value] : values) {
        nlohmann::json entry = nlohmann::json::object();
        PutText(entry, "key", key);
        if (const int* number = std::get_if<int>(&value)) {
            entry["int"] = *number;
        } else if (const float* real = std::get_if<float>(&value)) {
            // Floats as their shortest exact text: a JSON number would be read back as a double.
            entry["float"] = FloatText(*real);
        } else {
            PutText(entry, "string", std::get<std::string>(value));
        }
        entries.push_back(std::move(entry));
    }
    const nlohmann::json document = {{"format", kFormat}, {"entries", std::move(entries)}};
    return DumpJson(document, 2) + "\n";
}

// The first field found among "int", "float" and "string" settles the type. If its content is bad
// the entry fails as a whole; the later fields are not tried.
std::optional<Value> DecodeValue(const nlohmann::json& entry) {
    if (const auto number = entry.find("int"); number != entry.end()) {
        if (!number->is_number_integer()) return std::nullopt;
        const std::int64_t wide = number->get<std::int64_t>();
        // An unsigned number above the signed 64-bit range wraps when read as int64:
        // 18446744073709551615 would turn into -1 and pass the range check below. Comparing it as
        // unsigned first stops that.
        if (number->is_number_unsigned() && number->get<std::uint64_t>() > INT32_MAX) return std::nullopt;
        if (wide < INT32_MIN || wide > INT32_MAX) return std::nullopt;
        return Value(static_cast<int>(wide));
    }
    if (const auto real = entry.find("float"); real != entry.end()) {
        if (!real->is_string()) return std::nullopt;
        // The text form written by Encode is required, so a bare JSON number under "float" was
        // already turned away above.
        const std::optional<float> parsed = ParseFloat(real->get_ref<const std::string&>());
        if (!parsed) return std::nullopt;
        return Value(*parsed);
    }
    if (std::optional<std::string> text = GetText(entry, "string")) return Value(std::move(*text));
    return std::nullopt;
}

struct Decoded {
    ValueMap values;
    std::vector<std::string> leftOut;  // one line per entry that could not be read
};

// A document that is not ours (not JSON, another format, no list of entries) is refused whole,
// so that the reader falls back to the backup and keeps the file aside. A single entry that
// does not read (edited by hand, say) is left out and named; the others are kept.
std::optional<Decoded> Decode(std::string_view contents) {
    const JsonParseResult parsed = ParseJson(contents);
    if (!parsed) return std::nullopt;
    const nlohmann::json& document = *parsed.value;
    if (!document.is_object()) return std::nullopt;
    const auto format = document.find("format");
    const auto entries = document.find("entries");
    if (format == document.end() || *format != kFormat) return std::nullopt;
    if (entries == document.end() || !entries->is_array()) return std::nullopt;
    Decoded decoded;
    for (size_t i = 0; i < entries->size(); ++i) {
        const nlohmann::json& entry = (*entries)[i];
        std::optional<std::string> key = entry.is_object() ? GetText(entry, "key") : std::nullopt;
        std::optional<Value> value = entry.is_object() ? DecodeValue(entry) : std::nullopt;
        if (!key) {
            // Entries are counted from 1 in the messages, so the first one in the list is "entry
            // 1".
            decoded.leftOut.push_back("entry " + std::to_string(i + 1) + " has no key that reads");
        } else if (!value) {
            const std::string shown = IsValidUtf8(*key) ? "\"" + *key + "\"" : "the key of entry " + std::to_string(i + 1);
            decoded.leftOut.push_back(shown + " holds no int, float or text that reads");
        } else {
            // When a key occurs twice in the list, the later entry wins.
            decoded.values.insert_or_assign(std::move(*key), std::move(*value));
        }
    }
    return decoded;
}

// Reads the store of one folder. The result starts out clean even when entries were left out or
// the backup was used, so the file is not rewritten until a setting changes.
Store Load(const std::filesystem::path& dir) {
    Store store;
    store.file = dir / kFileName;
    Decoded decoded;
    // Judges a candidate file by decoding it, and keeps the result so that the accepted contents
    // need no second decoding. Contents that are refused leave the kept result alone.
    const auto accept = [&decoded](std::string_view contents) {
        std::optional<Decoded> read = Decode(contents);
        if (read) decoded = std::move(*read);
        return read.has_value();
    };
    const std::optional<FallbackRead> read = ReadFileWithFallback(store.file, accept);
    // With nothing readable the store is empty but knows its file name, so a later Save can create
    // the file.
    if (!read) return store;
    store.values = std::move(decoded.values);
    // The next save writes the entries that read; the file as it was stays as its backup then.
    const std::filesystem::path source = read->source == FileSource::Primary ? store.file : BackupPathFor(store.file);
    for (const std::string& line : decoded.leftOut) {
        Log::Warning("Settings: " + line + " in " + source.string() + "; it is left out, the other settings are kept");
    }
    return store;
}

// Opens the store on first need. The configuration folder is looked up at that moment, so changing
// it afterwards has no effect on a store that is already open.
Store& Current() {
    std::optional<Store>& store = OpenStore();
    if (!store) store = Load(Paths::ConfigDir());
    return *store;
}

// The pointer leads into the store's map: it holds until that key is deleted or the store is
// cleared, closed or opened again.
const Value* Stored(std::string_view key) {
    const ValueMap& values = Current().values;
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

const std::string* Override(std::string_view key) {
    const auto found = Overrides().find(key);
    return found == Overrides().end() ? nullptr : &found->second;
}

void Put(std::string_view key, Value value) {
    Store& store = Current();
    const auto found = store.values.find(key);
    if (found != store.values.end()) {
        // An equal value leaves the store clean and spares a write. The type counts too: an int 1
        // and a float 1.0 are different values, so setting one over the other replaces it.
        if (found->second == value) return;
        found->second = std::move(value);
    } else {
        store.values.emplace(std::string(key), std::move(value));
    }
    store.dirty = true;
}

}  // namespace

int GetInt(std::string_view key, int defaultValue) {
    // An override that does not parse yields the default, not the stored value, since the stored
    // one is not consulted once an override exists.
    if (const std::string* text = Override(key)) return ParseInt(*text).value_or(defaultValue);
    const Value* value = Stored(key);
    // A value stored under another type counts as absent here; the getters do not convert between
    // int, float and text.
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : defaultValue;
}

float GetFloat(std::string_view key, float defaultValue) {
    if (const std::string* text = Override(key)) return ParseFloat(*text).value_or(defaultValue);
    const Value* value = Stored(key);
    const float* real = value ? std::get_if<float>(value) : nullptr;
    return real ? *real : defaultValue;
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
    if (const std::string* text = Override(key)) return *text;
    const Value* value = Stored(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

void SetInt(std::string_view key, int value) {
    Put(key, value);
}

void SetFloat(std::string_view key, float value) {
    // NaN is also unequal to itself, so Put would take it for a change on each call.
    if (!std::isfinite(value)) {
        Log::Warning("Setting \"" + std::string(key) + "\" not changed: " + FloatText(value) +
                     " is not a number that can be stored");
        return;
    }
    Put(key, value);
}

void SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

// True for an override whatever its text, even one that no numeric getter can parse. LoadEntry in
// the player settings relies on this to warn about such a value.
bool HasKey(std::string_view key) {
    return Override(key) != nullptr || Stored(key) != nullptr;
}

void DeleteKey(std::string_view key) {
    Store& store = Current();
    const auto found = store.values.find(key);
    // Deleting a key that is not stored leaves the store clean, so the next Save has nothing to
    // write. An override of the same key stays in force.
    if (found == store.values.end()) return;
    store.values.erase(found);
    store.dirty = true;
}

void DeleteAll() {
    Store& store = Current();
    if (store.values.empty()) return;
    store.values.clear();
    store.dirty = true;
}

bool Save() {
    Store& store = Current();
    // Reports success without touching the disk when nothing has changed since the last load or
    // save.
    if (!store.dirty) return true;
    if (!Paths::CreateDirectories(store.file.parent_path(), 0700)) return false;
    if (!WriteFileAtomic(store.file, Encode(store.values), 0600)) return false;
    // Cleared only after the write has succeeded; after a failure the flag stays set, so the next
    // Save tries again.
    store.dirty = false;
    return true;
}

bool IsDirty() {
    return Current().dirty;
}

// The text is kept as given and parsed by whichever getter asks for it: "1" reads as an int, a
// float or a string.
void SetOverride(std::string_view key, std::string_view text) {
    Overrides().insert_or_assign(std::string(key), std::string(text));
}

void ClearOverrides() {
    Overrides().clear();
}

void Open(const std::filesystem::path& dir) {
    // Saves pending changes to the old store's file before the new store takes its place.
    Close();
    OpenStore() = Load(dir);
}

void Close() {
    // Without this check Save would go through Current() and load a store just to close it.
    if (!OpenStore()) return;
    Save();
    OpenStore().reset();
}

// Opens the store if none is open, as the other functions that go through Current() do.
std::filesystem::path FilePath() {
    return Current().file;
}

}  // namespace vtr::Settings
