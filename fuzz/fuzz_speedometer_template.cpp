// The speedometer's template file, read by SpeedometerUI::LoadUITeemplate from a resource folder
// of this process.
//  - At most one "SPEEDOMETER UI WARNING" line per load.
//  - A file that does not parse, has no data object, or has an empty "GaugePosition" leaves the
//    gauge as it was.
//  - Every template key the file's data object lacks is named in the warning.
//  - What the gauge writes as a template reads back into a fresh gauge as the same settings.

#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/io/json.h"
#include "platform/io/json_utils.h"
#include "presentation/speedometer_template.h"
#include "presentation/speedometer_ui.h"

namespace {

using nlohmann::json;

constexpr std::string_view kFile = "speedometer_fuzz";
constexpr std::string_view kHeader = "SPEEDOMETER UI WARNING \r\n";

json Written(const vtr::SpeedometerUI& gauge) {
    json document;
    vtr::SpeedometerTemplate::Write(gauge, document);
    return document[vtr::SpeedometerTemplate::kDataMember];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vtr::fuzz::WriteResourceInput(std::string(kFile) + ".txt", data, size);

    const vtr::SpeedometerUI defaults;
    vtr::SpeedometerUI gauge;
    gauge.ConfigurationAsset = std::string(kFile);
    vtr::Log::Capture log;
    gauge.LoadUITeemplate("");
    const std::string lines = vtr::fuzz::Lines(log);
    const vtr::LogEntry* warning = nullptr;
    int warnings = 0;
    for (const vtr::LogEntry& entry : log.Entries()) {
        if (!entry.text.starts_with(kHeader)) continue;
        warning = &entry;
        ++warnings;
    }
    VTR_FUZZ_EXPECT(warnings <= 1, lines);

    const vtr::JsonParseResult parsed = vtr::ParseJson(vtr::JsonUtils::ReadJsonFile(kFile));
    const json* fileData = nullptr;
    if (parsed && parsed.value->is_object()) {
        const auto found = parsed.value->find(vtr::SpeedometerTemplate::kDataMember);
        if (found != parsed.value->end() && found->is_object()) fileData = &*found;
    }
    const auto position = fileData != nullptr ? fileData->find("GaugePosition") : json::const_iterator();
    const bool empty = fileData != nullptr && position != fileData->end() && position->is_string() &&
                       position->get_ref<const std::string&>().empty();
    const json written = Written(gauge);
    if (fileData == nullptr || empty) {
        VTR_FUZZ_EXPECT(written == Written(defaults), "an unusable template changed the gauge; " + lines);
        VTR_FUZZ_EXPECT(warnings == 1, "an unusable template without its warning; " + lines);
        return 0;
    }
    for (const auto& [key, value] : written.items()) {
        if (fileData->contains(key)) continue;
        VTR_FUZZ_EXPECT(warning != nullptr && warning->text.find(key + " (missing)") != std::string::npos,
                        "missing key " + key + " not named; " + lines);
    }

    vtr::fuzz::WriteFile(vtr::fuzz::ProcessDir() / "speedometer_written.txt",
                         vtr::DumpJson(json{{vtr::SpeedometerTemplate::kDataMember, written}}, 1));
    vtr::SpeedometerUI reread;
    reread.ConfigurationAsset = "speedometer_written";
    reread.LoadUITeemplate("");
    VTR_FUZZ_EXPECT(Written(reread) == written,
                    "a written template reads back differently: " + vtr::DumpJson(written) + " vs " +
                        vtr::DumpJson(Written(reread)));
    return 0;
}
