#pragma once
// Keyboard keys by what they mean to the player ("A" is the key that types a), and game-pad
// buttons and axes in SDL's standard controller layout (A at the bottom of the four face buttons).
// The names are the member names ("UpArrow", "Alpha1", "Keypad4", "F12"; pad "A", "LeftShoulder",
// "LeftX", "RightTrigger"); the input map and input scripts use them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vtr {

// clang-format off
#define VTR_KEY_CODES(ENTRY)                                                                            \
    ENTRY(A) ENTRY(B) ENTRY(C) ENTRY(D) ENTRY(E) ENTRY(F) ENTRY(G) ENTRY(H) ENTRY(I) ENTRY(J) ENTRY(K)  \
    ENTRY(L) ENTRY(M) ENTRY(N) ENTRY(O) ENTRY(P) ENTRY(Q) ENTRY(R) ENTRY(S) ENTRY(T) ENTRY(U) ENTRY(V)  \
    ENTRY(W) ENTRY(X) ENTRY(Y) ENTRY(Z) ENTRY(Alpha0) ENTRY(Alpha1) ENTRY(Alpha2) ENTRY(Alpha3)         \
    ENTRY(Alpha4) ENTRY(Alpha5) ENTRY(Alpha6) ENTRY(Alpha7) ENTRY(Alpha8) ENTRY(Alpha9) ENTRY(Keypad0)  \
    ENTRY(Keypad1) ENTRY(Keypad2) ENTRY(Keypad3) ENTRY(Keypad4) ENTRY(Keypad5) ENTRY(Keypad6)           \
    ENTRY(Keypad7) ENTRY(Keypad8) ENTRY(Keypad9) ENTRY(KeypadPeriod) ENTRY(KeypadDivide)                \
    ENTRY(KeypadMultiply) ENTRY(KeypadMinus) ENTRY(KeypadPlus) ENTRY(KeypadEnter) ENTRY(UpArrow)        \
    ENTRY(DownArrow) ENTRY(LeftArrow) ENTRY(RightArrow) ENTRY(Space) ENTRY(Escape) ENTRY(Return)        \
    ENTRY(Backspace) ENTRY(Tab) ENTRY(Delete) ENTRY(Insert) ENTRY(Home) ENTRY(End) ENTRY(PageUp)        \
    ENTRY(PageDown) ENTRY(LeftShift) ENTRY(RightShift) ENTRY(LeftControl) ENTRY(RightControl)           \
    ENTRY(LeftAlt) ENTRY(RightAlt) ENTRY(CapsLock) ENTRY(F1) ENTRY(F2) ENTRY(F3) ENTRY(F4) ENTRY(F5)    \
    ENTRY(F6) ENTRY(F7) ENTRY(F8) ENTRY(F9) ENTRY(F10) ENTRY(F11) ENTRY(F12) ENTRY(Comma) ENTRY(Period) \
    ENTRY(Slash) ENTRY(Semicolon) ENTRY(Quote) ENTRY(LeftBracket) ENTRY(RightBracket) ENTRY(Backslash)  \
    ENTRY(Minus) ENTRY(Equals) ENTRY(BackQuote)

#define VTR_PAD_BUTTONS(ENTRY)                                                                 \
    ENTRY(A) ENTRY(B) ENTRY(X) ENTRY(Y) ENTRY(Back) ENTRY(Guide) ENTRY(Start) ENTRY(LeftStick) \
    ENTRY(RightStick) ENTRY(LeftShoulder) ENTRY(RightShoulder) ENTRY(DPadUp) ENTRY(DPadDown)   \
    ENTRY(DPadLeft) ENTRY(DPadRight)

// Sticks read −1..1 (SDL's sign: +X right, +Y DOWN); triggers read 0..1.
#define VTR_PAD_AXES(ENTRY)                                                                      \
    ENTRY(LeftX) ENTRY(LeftY) ENTRY(RightX) ENTRY(RightY) ENTRY(LeftTrigger) ENTRY(RightTrigger)
// clang-format on

#define VTR_DETAIL_ENUM_MEMBER(name) name,
enum class KeyCode : uint8_t { VTR_KEY_CODES(VTR_DETAIL_ENUM_MEMBER) Count, None = Count };
enum class PadButton : uint8_t { VTR_PAD_BUTTONS(VTR_DETAIL_ENUM_MEMBER) Count };
enum class PadAxis : uint8_t { VTR_PAD_AXES(VTR_DETAIL_ENUM_MEMBER) Count };
#undef VTR_DETAIL_ENUM_MEMBER

inline constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
inline constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);
inline constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

std::string_view KeyCodeName(KeyCode key);  // "" for None
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string_view PadAxisName(PadAxis axis);
std::optional<PadAxis> PadAxisFromName(std::string_view name);

}  // namespace vtr
