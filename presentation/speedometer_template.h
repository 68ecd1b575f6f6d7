#pragma once
// The speedometer's template file: a text resource whose lines starting with "//" (three or more
// characters) are comments; the rest, joined, is one JSON object with the member
// "SpeedometerUIData", an object of strings, one per gauge setting:
//   2-vectors "x,y"; numbers with a decimal point ("SpeedoNeedleMaxValue" a whole number);
//   booleans "True" or "False"; "GaugePosition" the number of the GaugePositionEnum member;
//   skin and textures by resource name (the two rev-counter textures may be "").
// Numbers are read and written locale-free.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vtr {

class SpeedometerUI;

namespace SpeedometerTemplate {

inline constexpr const char* kDataMember = "SpeedometerUIData";

// The template document of resource NAME. Nothing, with one warning, when the resource is
// missing or unreadable ("NAME.txt not found ...") or does not parse as JSON (the improper-file
// warning).
std::optional<nlohmann::json> Read(std::string_view name);

// Sets GAUGE's settings from DOCUMENT. An empty "GaugePosition" leaves every setting as it was,
// with one warning. A value that is missing, not a string or does not read as its kind (or names
// a texture or skin that cannot be loaded) keeps that setting; all such keys are named in one
// warning. Returns false when nothing was applied (no data object, or the empty template).
bool Apply(const nlohmann::json& document, SpeedometerUI& gauge, std::string_view name);

// Sets every member of DOCUMENT's data object (created when missing) from GAUGE's settings.
void Write(const SpeedometerUI& gauge, nlohmann::json& document);

}  // namespace SpeedometerTemplate
}  // namespace vtr
