/*
 * Checks the Base64 encoder and decoder against each other, on fixed pairs and on all 256 byte
 * values, and pins that malformed text is refused whole.
 */
#include "platform/base/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace std::string_literals;

namespace vtr {
namespace {

TEST(Base64Test, KnownValuesAndRoundTrip) {
    // The s suffix keeps the last input at three bytes; read as a C string it would end before its
    // zero byte.
    const std::pair<std::string, std::string> known[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xFF\xFE\x00"s, "//4A"},
    };
    for (const auto& [bytes, text] : known) {
        EXPECT_EQ(EncodeBase64(bytes), text);
        EXPECT_EQ(DecodeBase64(text), bytes);
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(DecodeBase64(EncodeBase64(all)), all);
}

TEST(Base64Test, RefusesMalformedText) {
    // Zh== has correct padding, but h (33, binary 100001) leaves a set bit beyond the one decoded
    // byte, so it is no canonical encoding.
    for (const char* text : {"Zg=", "Z===", "Zh==", "Zm9v!A==", "Zg==Zg==", "=Zg="}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DecodeBase64(text));
    }
}

}  // namespace
}  // namespace vtr
