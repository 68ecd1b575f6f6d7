/*
 * Checks that an ad request starts out without audience details and then gives back what was set
 * on it. The setters chain and change the request they are called on, so the result is read from
 * the same object afterwards.
 */
#include "platform/services/ad_request.h"

#include <gtest/gtest.h>

namespace vtr {
namespace {

TEST(AdRequest, ABuiltRequestKeepsEveryAudienceDetail) {
    const AdRequest plain;
    EXPECT_TRUE(plain.TestDevices().empty());
    EXPECT_EQ(plain.Gender(), AdGender::Unknown);
    EXPECT_FALSE(plain.Birthday());
    EXPECT_FALSE(plain.IsChildDirected());

    AdRequest request;
    request.AddTestDevice("SIMULATOR")
        .AddTestDevice("0123456789ABCDEF0123456789ABCDEF")
        .AddKeyword("game")
        .SetGender(AdGender::Male)
        .SetBirthday({1985, 1, 1})
        .ChildDirected(false)
        .AddExtra("color_bg", "000000")
        .AddExtra("color_bg", "9B30FF");
    EXPECT_EQ(request.TestDevices(),
              (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(request.Keywords(), std::vector<std::string>{"game"});
    EXPECT_EQ(request.Gender(), AdGender::Male);
    EXPECT_EQ(request.Birthday(), (AdDate{1985, 1, 1}));
    EXPECT_EQ(request.IsChildDirected(), false);
    // The size is asserted first, so the lookup below has an entry to dereference; for a key that
    // was not added, Extra returns null.
    ASSERT_EQ(request.Extras().size(), 1u);  // the later value replaced the earlier
    EXPECT_EQ(*request.Extra("color_bg"), "9B30FF");
    EXPECT_EQ(request.Extra("missing"), nullptr);
}

}  // namespace
}  // namespace vtr
