// The settings store's file (settings.json) in a config folder of this process: the input is the
// file as found on disk; the store opens it, saves, and opens the saved file again.
//  - Opening either takes the file, with one warning for each entry it leaves out (an entry that
//    does not read) and the file left as it was, or rejects it with exactly one warning, keeps its
//    bytes unchanged as settings.json.corrupt (nothing is lost) and starts empty.
//  - A save succeeds silently, and the saved file opens silently with every key of the input
//    holding the same value as before; saving that again writes the same bytes.

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/base/base64.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json.h"
#include "platform/io/settings.h"

namespace {

namespace fs = std::filesystem;
namespace Settings = vtr::Settings;
using nlohmann::json;

// Every key an entry of the input names, plainly or in base64, whether or not the store takes it.
std::set<std::string> KeysNamed(std::string_view text) {
    std::set<std::string> keys;
    const vtr::JsonParseResult parsed = vtr::ParseJson(text);
    if (!parsed || !parsed.value->is_object()) return keys;
    const auto entries = parsed.value->find("entries");
    if (entries == parsed.value->end() || !entries->is_array()) return keys;
    for (const json& entry : *entries) {
        if (!entry.is_object()) continue;
        if (const auto plain = entry.find("key"); plain != entry.end() && plain->is_string())
            keys.insert(plain->get<std::string>());
        if (const auto encoded = entry.find("key_base64"); encoded != entry.end() && encoded->is_string()) {
            if (std::optional<std::string> key = vtr::DecodeBase64(encoded->get_ref<const std::string&>()))
                keys.insert(std::move(*key));
        }
    }
    return keys;
}

// What the store answers for KEY, read as each type, with defaults no file can hold.
struct Reading {
    bool present;
    int asInt;
    float asFloat;
    std::string asString;
    bool operator==(const Reading&) const = default;
};

constexpr int kNoInt = -123456789;
constexpr std::string_view kNoString = "\x01no string";

Reading Read(const std::string& key) {
    // NaN is never stored (the store refuses non-finite floats), so it marks "no float".
    const float real = Settings::GetFloat(key, NAN);
    return {Settings::HasKey(key), Settings::GetInt(key, kNoInt), std::isnan(real) ? 0.0f : real,
            Settings::GetString(key, kNoString)};
}

// Marks the store changed without changing any key of KEYS: a key of its own, set and deleted.
void MarkChanged(const std::set<std::string>& keys) {
    std::string marker = "fuzz marker";
    while (keys.contains(marker)) marker += '+';
    Settings::SetInt(marker, 1);
    Settings::DeleteKey(marker);
}

std::string FileText(const fs::path& file) {
    std::optional<std::string> text = vtr::ReadWholeFile(file);
    VTR_FUZZ_EXPECT(text.has_value(), file.string() + " cannot be read");
    return *text;
}

// Saves the store and returns the file written.
std::string SaveSilently(const fs::path& file) {
    vtr::Log::Capture log;
    VTR_FUZZ_EXPECT(Settings::Save(), vtr::fuzz::Lines(log));
    VTR_FUZZ_EXPECT(log.Entries().empty(), "save: " + vtr::fuzz::Lines(log));
    return FileText(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = vtr::fuzz::Text(data, size);
    const fs::path dir = vtr::fuzz::ProcessDir() / "config";
    const fs::path file = dir / Settings::kFileName;
    const fs::path corrupt = dir / (std::string(Settings::kFileName) + ".corrupt");
    Settings::Close();
    fs::remove_all(dir);
    fs::create_directories(dir);
    vtr::fuzz::WriteFile(file, input);

    bool rejected = false;
    {
        vtr::Log::Capture log;
        Settings::Open(dir);
        const std::string lines = vtr::fuzz::Lines(log);
        rejected = !fs::exists(file);
        if (rejected) VTR_FUZZ_EXPECT(log.Entries().size() == 1, lines);
        for (const vtr::LogEntry& entry : log.Entries()) {
            VTR_FUZZ_EXPECT(entry.level == vtr::LogLevel::Warning, lines);
            if (!rejected) VTR_FUZZ_EXPECT(entry.text.find("it is left out") != std::string::npos, lines);
        }
    }
    if (rejected) {
        VTR_FUZZ_EXPECT(!fs::exists(file), "a rejected file stayed in place");
        VTR_FUZZ_EXPECT(FileText(corrupt) == input, "the rejected file was not kept as it was");
    } else {
        VTR_FUZZ_EXPECT(!fs::exists(corrupt), "a file taken silently was also kept as corrupt");
        VTR_FUZZ_EXPECT(FileText(file) == input, "opening changed the file");
    }

    const std::set<std::string> keys = KeysNamed(input);
    std::vector<Reading> before;
    std::size_t present = 0;
    for (const std::string& key : keys) {
        before.push_back(Read(key));
        present += before.back().present ? 1 : 0;
        if (rejected) VTR_FUZZ_EXPECT(!before.back().present, "a rejected file left key " + key);
    }

    MarkChanged(keys);
    const std::string saved = SaveSilently(file);
    {
        const vtr::JsonParseResult parsed = vtr::ParseJson(saved);
        VTR_FUZZ_EXPECT(parsed && parsed.value->contains("entries"),
                        "saved file: " + parsed.error + "\n" + saved);
        VTR_FUZZ_EXPECT(parsed.value->at("entries").size() == present,
                        "saved " + std::to_string(parsed.value->at("entries").size()) + " entries of " +
                            std::to_string(present) + " keys\n" + saved);
    }

    {
        vtr::Log::Capture log;
        Settings::Open(dir);
        VTR_FUZZ_EXPECT(log.Entries().empty(),
                        "reopening the saved file: " + vtr::fuzz::Lines(log) + "\n" + saved);
    }
    std::size_t index = 0;
    for (const std::string& key : keys) {
        VTR_FUZZ_EXPECT(Read(key) == before[index], "key " + key + " changed in the round trip\n" + saved);
        ++index;
    }
    MarkChanged(keys);
    VTR_FUZZ_EXPECT(SaveSilently(file) == saved, "a second save wrote other bytes");
    return 0;
}
