/*
 * A small RGBA value type whose operators work on all four channels, alpha included. Lerp is built
 * from those operators, so its intermediate difference may hold negative channels. The named
 * constants are declared inside the struct and defined after it, once the type is complete.
 */
#pragma once

#include "platform/math/mathf.h"

namespace vtr {

// An RGBA colour, each channel 0..1 (arithmetic does not clamp). a is opacity:
// 0 transparent, 1 opaque. Default-constructed it is clear (all zero).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static const Color red, green, blue, yellow, white, black, cyan, magenta, gray, clear;

    constexpr Color() = default;
    // Three arguments give an opaque colour, unlike the default constructor, which leaves alpha at
    // 0.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Channel by channel, as a tint.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha scales too: white * 0.5f is half transparent. Use WithAlpha afterwards to dim a colour
    // and keep its opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // t clamped to 0..1.
    static constexpr Color Lerp(Color from, Color to, float t) {
        // Red to blue at t = 0.25 gives r = 0.75, b = 0.25 and alpha still 1.
        return from + (to - from) * Mathf::Clamp01(t);
    }
};

// Being inline lets several source files include these definitions without duplicate symbols.
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace vtr
