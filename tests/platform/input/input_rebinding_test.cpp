/*
 * Checks that a control can be moved from one action to another in the input map, and that the
 * changed bindings survive being saved and loaded. The tests start from the map TestMap builds and
 * name a place in it by a BindingSlot: an action, its positive or negative side, and a device.
 * Rebind changes the map in place, so later steps in a test build on earlier ones, and Bound reads
 * the outcome back. The failing cases compare the whole map with an untouched one, because a
 * refused rebinding or bad stored text must change nothing.
 */
#include "platform/input/input_rebinding.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/log.h"
#include "tests/platform/input/input_test_support.h"

namespace vtr::test {
namespace {

// The number means something only together with its kind, since a key, a pad button and a pad axis
// can share the same value.
BoundControl Key(KeyCode key) {
    return {BoundControl::Kind::Key, static_cast<uint8_t>(key)};
}
BoundControl Button(PadButton button) {
    return {BoundControl::Kind::PadButton, static_cast<uint8_t>(button)};
}
BoundControl Axis(PadAxis axis) {
    return {BoundControl::Kind::PadAxis, static_cast<uint8_t>(axis)};
}

// The flag picks the negative side of an axis: kLeftKey is the key that steers Horizontal towards
// -1, which TestMap puts on A.
const BindingSlot kThrottleKey{"Throttle", false, BindingDevice::Keyboard};
const BindingSlot kBrakeKey{"Brake", false, BindingDevice::Keyboard};
const BindingSlot kLeftKey{"Horizontal", true, BindingDevice::Keyboard};
const BindingSlot kSteerPad{"Horizontal", false, BindingDevice::Pad};
const BindingSlot kHandbrakePad{"Handbrake", false, BindingDevice::Pad};
const BindingSlot kMutePad{"Mute", false, BindingDevice::Pad};
const BindingSlot kMuteKey{"Mute", false, BindingDevice::Keyboard};
// Both conflict cases below involve slots from this list: the brake key, which can swap, and the
// handbrake button, which cannot.
const std::vector<BindingSlot> kOffered{kThrottleKey,  kBrakeKey, kLeftKey, kSteerPad,
                                        kHandbrakePad, kMutePad,  kMuteKey};

TEST(InputRebinding, AFreeControlIsTakenAndOneInUseIsSwappedOrRefused) {
    InputMap map = TestMap();
    EXPECT_EQ(Bound(map, kThrottleKey), Key(KeyCode::W));

    RebindResult free = Rebind(map, kThrottleKey, Key(KeyCode::E), kOffered);
    EXPECT_TRUE(free.done);
    EXPECT_EQ(Bound(map, kThrottleKey), Key(KeyCode::E));

    // S is the brake's: the brake takes the throttle's E.
    RebindResult swapped = Rebind(map, kThrottleKey, Key(KeyCode::S), kOffered);
    EXPECT_TRUE(swapped.done);
    EXPECT_EQ(swapped.swappedWith, kBrakeKey);
    EXPECT_EQ(Bound(map, kThrottleKey), Key(KeyCode::S));
    EXPECT_EQ(Bound(map, kBrakeKey), Key(KeyCode::E));

    // Mute has no pad button to give the handbrake in exchange for A.
    const InputMap before = map;
    // The copy above was taken after the swap, so the comparison below covers this one refusal and
    // not the earlier changes.
    RebindResult refused = Rebind(map, kMutePad, Button(PadButton::A), kOffered);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message, "\"PadA\" is already bound to Handbrake");
    EXPECT_EQ(map, before);
}

TEST(InputRebinding, APadSlotTakesAnAxisOnlyWhereTheMapHasOne) {
    InputMap map = TestMap();
    EXPECT_EQ(Bound(map, kSteerPad), Axis(PadAxis::LeftX));
    // Three mismatches are refused on the same map: a button for an axis slot, an axis for a
    // button slot, and a pad button for a keyboard slot.
    EXPECT_FALSE(Rebind(map, kSteerPad, Button(PadButton::B), kOffered).done);
    EXPECT_FALSE(Rebind(map, kHandbrakePad, Axis(PadAxis::RightX), kOffered).done);
    EXPECT_FALSE(Rebind(map, kThrottleKey, Button(PadButton::B), kOffered).done);
    EXPECT_TRUE(Rebind(map, kSteerPad, Axis(PadAxis::RightX), kOffered).done);
    EXPECT_EQ(Bound(map, kSteerPad), Axis(PadAxis::RightX));
    // The keyboard's steering is untouched.
    EXPECT_EQ(Bound(map, kLeftKey), Key(KeyCode::A));
}

TEST(InputRebinding, SavedBindingsReadBackGiveTheSameMap) {
    InputMap map = TestMap();
    // S belongs to the brake, so this swap also puts the brake on W; the saved text must carry
    // both sides of it.
    ASSERT_TRUE(Rebind(map, kThrottleKey, Key(KeyCode::S), kOffered).done);
    ASSERT_TRUE(Rebind(map, kSteerPad, Axis(PadAxis::RightX), kOffered).done);
    ASSERT_TRUE(Rebind(map, kMutePad, Button(PadButton::Y), kOffered).done);
    ASSERT_TRUE(Rebind(map, kLeftKey, Key(KeyCode::J), kOffered).done);
    const std::string text = SaveBindings(map, kOffered);

    // Loading starts from a fresh default map, so equality shows that the text alone holds every
    // difference.
    InputMap read = TestMap();
    ASSERT_TRUE(LoadBindings(read, text));
    EXPECT_EQ(read, map);
    EXPECT_EQ(SaveBindings(read, kOffered), text);
}

TEST(InputRebinding, BadStoredBindingsWarnOnceAndLeaveTheMap) {
    // In order: no JSON, an object instead of an array, an unknown action, an unknown device, a
    // pad control for a keyboard slot, an unknown control name, and a number where a boolean
    // belongs.
    const char* bad[] = {
        "not json",
        R"({"action": "Throttle"})",
        R"([{"action": "Nope", "negative": false, "device": "Keyboard", "control": "W"}])",
        R"([{"action": "Throttle", "negative": false, "device": "Wheel", "control": "W"}])",
        R"([{"action": "Throttle", "negative": false, "device": "Keyboard", "control": "PadA"}])",
        R"([{"action": "Throttle", "negative": false, "device": "Keyboard", "control": "Wq"}])",
        R"([{"action": "Throttle", "negative": 1, "device": "Keyboard", "control": "W"}])",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        InputMap map = TestMap();
        // A new capture for each text makes the count of one warning apply to that text alone.
        Log::Capture log;
        EXPECT_FALSE(LoadBindings(map, text));
        EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
        EXPECT_EQ(map, TestMap());
    }
}

}  // namespace
}  // namespace vtr::test
