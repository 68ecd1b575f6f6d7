// A field's value as the inspector shows it is its scene-file JSON, whole, for every kind of
// value, and formatting it again into the same text allocates nothing new.

#include "platform/core/field_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/field_io.h"
#include "platform/math/animation_curve.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/rect.h"

namespace vtr {
// The names start at 1, so a value such as 7 can stand for one without a name.
enum class TyreForTest { Soft = 1, Hard = 2 };
}  // namespace vtr

VTR_ENUM(vtr::TyreForTest, Soft, Hard);

namespace vtr::test {
namespace {

// The value is taken by copy, which gives the field reference a variable to work on even when the
// caller passes a literal.
template <class T>
void ExpectSceneFileText(T value, const std::string& what) {
    const FieldRef field = MakeFieldRef(value);
    std::string text;
    AppendFieldText(field, text, true);
    // The scene writer's own output is the expected text, so the two ways of formatting cannot
    // drift apart unnoticed.
    EXPECT_EQ(text, fieldio::WriteValue(field, nullptr).dump()) << what;
}

TEST(FieldTextTest, EveryKindReadsAsItsSceneFileJson) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    ExpectSceneFileText(true, "bool");
    ExpectSceneFileText(-42, "int");
    // 2^53 + 1, which a double cannot hold: a detour through floating point would end in 992.
    ExpectSceneFileText(int64_t{9007199254740993}, "int64");
    for (const float f : {0.0f, -0.0f, 2.0f, 0.1f, 1.0f / 3.0f, 1e20f, 1e-7f, -123456.75f})
        ExpectSceneFileText(f, "float " + std::to_string(f));
    ExpectSceneFileText(0.1, "double");
    // JSON has no number for NaN, so the text has to match whatever the scene writer puts in its
    // place. The infinities in the curve below test the same.
    ExpectSceneFileText(std::numeric_limits<double>::quiet_NaN(), "double NaN");
    // Quotes, backslashes and control characters need escaping; the last two bytes are one UTF-8
    // letter.
    ExpectSceneFileText(std::string("a \"quoted\" back\\slash, tab\t, line\n, bell\b, caf\xc3\xa9"), "text");
    ExpectSceneFileText(Vector2(1.5f, -2.0f), "Vector2");
    ExpectSceneFileText(Vector3(0.0f, 0.3f, 7.0f), "Vector3");
    ExpectSceneFileText(Vector4(1.0f, 2.0f, 3.0f, 4.5f), "Vector4");
    ExpectSceneFileText(Quaternion::Euler(10.0f, 45.0f, 0.0f), "Quaternion");
    ExpectSceneFileText(Color(1.0f, 0.5f, 0.25f, 0.75f), "Color");
    ExpectSceneFileText(Rect(10.0f, 20.0f, 300.0f, 40.5f), "Rect");
    ExpectSceneFileText(AnimationCurve{{0.0f, 1.0f, 0.0f, kInfinity}, {1.0f, 0.5f, -kInfinity, 2.0f}},
                        "curve");
    ExpectSceneFileText(TyreForTest::Hard, "enum");
    ExpectSceneFileText(static_cast<TyreForTest>(7), "enum value without a name");
    // Bits 0 and 1 are set here, bit 30 alone in the next case.
    ExpectSceneFileText(LayerMask{0b11}, "layers with names");
    ExpectSceneFileText(LayerMask{1u << 30}, "a layer without a name");
    ExpectSceneFileText(std::vector<std::string>{"templates/car_hatch", "templates/car_sports"},
                        "list of texts");
    ExpectSceneFileText(std::vector<float>{}, "empty list");
}

TEST(FieldTextTest, TheValueAloneIsBareAndALongOneIsWhole) {
    std::string name(300, 'x');
    std::string text;
    // With false the text comes without JSON quotes; 300 characters show that nothing is
    // shortened.
    AppendFieldText(MakeFieldRef(name), text, false);
    EXPECT_EQ(text, name);
    TyreForTest tyre = TyreForTest::Soft;
    // AppendFieldText adds to what is there, so the text is emptied before each use.
    text.clear();
    AppendFieldText(MakeFieldRef(tyre), text, false);
    EXPECT_EQ(text, "Soft");

    // The same value into the same text needs no more room than it had.
    std::vector<std::string> list(40, "templates/car_muscle");
    text.clear();
    AppendFieldText(MakeFieldRef(list), text, true);
    const size_t length = text.size();
    const char* storage = text.data();
    // clear() keeps the storage, so the same data pointer afterwards shows that the second
    // formatting did not reallocate the text. Forty entries of 20 characters are far too long for
    // a string's built-in buffer.
    text.clear();
    AppendFieldText(MakeFieldRef(list), text, true);
    EXPECT_EQ(text.size(), length);
    EXPECT_EQ(text.data(), storage);
}

}  // namespace
}  // namespace vtr::test
