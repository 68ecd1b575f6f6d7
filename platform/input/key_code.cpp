/*
 * Turns key, pad button and pad axis values into their names and back. The tables expand from the
 * same lists that build the enums, so a value's number is its index in its table, and both
 * directions rest on that.
 */
#include "platform/input/key_code.h"

#include <array>

namespace vtr {
namespace {

#define VTR_DETAIL_NAME(name) #name,
constexpr std::array<std::string_view, kKeyCount> kKeyNames{VTR_KEY_CODES(VTR_DETAIL_NAME)};
constexpr std::array<std::string_view, kPadButtonCount> kPadButtonNames{VTR_PAD_BUTTONS(VTR_DETAIL_NAME)};
constexpr std::array<std::string_view, kPadAxisCount> kPadAxisNames{VTR_PAD_AXES(VTR_DETAIL_NAME)};
#undef VTR_DETAIL_NAME

// Compares in table order and case-sensitively: "B" among the keys matches at index 1, which is
// KeyCode::B. "None" and "Count" are not in the lists, so they give nullopt.
template <class E, size_t N>
std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const auto index = static_cast<size_t>(key);
    // KeyCode::None equals Count, one past the last name, so the bound turns it into an empty
    // view.
    return index < kKeyNames.size() ? kKeyNames[index] : std::string_view();
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    return Find<KeyCode>(kKeyNames, name);
}

std::string_view PadButtonName(PadButton button) {
    const auto index = static_cast<size_t>(button);
    return index < kPadButtonNames.size() ? kPadButtonNames[index] : std::string_view();
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    return Find<PadButton>(kPadButtonNames, name);
}

std::string_view PadAxisName(PadAxis axis) {
    const auto index = static_cast<size_t>(axis);
    return index < kPadAxisNames.size() ? kPadAxisNames[index] : std::string_view();
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    return Find<PadAxis>(kPadAxisNames, name);
}

}  // namespace vtr
