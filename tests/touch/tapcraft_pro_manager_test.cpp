// The template touch manager: the item list in its fixed order, the touch bank on scripted fingers
// and the mouse, control templates and the left-right mirror, the edit overlay, the built-in item
// images, and the order in which managers, items and controllers run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/gui/screen_texture.h"
#include "platform/render/texture.h"
#include "tests/touch/touch_scene_support.h"
#include "touch/tapcraft_pro_manager.h"
#include "touch/tapcraft_pro_touch_items.h"
#include "touch/touch_order.h"

namespace vtr::test {

// Stands in for a player controller: reads the throttle item through the manager's contract in
// its frame step, in the controllers' slot of the execution order.
class ThrottleReader : public Component {
public:
    void OnFrame() override {
        // Looked up again each frame and used without a null test, so the scene with the manager
        // has to be loaded before the first frame runs with this component.
        const iVtrTCM* manager = FindObject("_TapcraftProManager")->GetComponent<iVtrTCM>();
        // Entry 1 is the throttle in the list's fixed order, the one the first test below pins
        // down.
        const iVtrTouchItem* throttle = manager->TouchItems()[1].Get();
        if (throttle->IsPressed()) framesPressed.push_back(Time::FrameCount());
    }
    // One entry for each frame that saw the item pressed, in order, so a late or lingering press
    // shows up as a wrong or extra number.
    std::vector<int64_t> framesPressed;
};

}  // namespace vtr::test

// The last test rests on this order: a reader that ran ahead of the touch items would see their
// state from the frame before.
VTR_COMPONENT_NAMED(vtr::test::ThrottleReader, "ThrottleReader", vtr::TouchOrder::kController);

namespace vtr::test {
namespace {

using TapcraftPro::eControlTemplate;
using TapcraftPro::TapcraftManager;
using Name = TapcraftManagerBase::TouchItemName;

const std::string kManager = "_TapcraftProManager";

// The helpers look objects up by path on each call instead of keeping references, because Restart
// replaces the scene in the middle of a test. A reference taken before Restart must not be used
// after it.
class TapcraftProManagerTest : public TouchSceneTest {
protected:
    TapcraftManager& Manager() { return Get<TapcraftManager>(kManager); }
    // Asks for the state in the hierarchy, so an item under an inactive parent counts as hidden
    // too. The item itself must exist.
    static bool Shown(const std::string& item) {
        return ObjectAt(kManager + "/" + item)->ActiveInHierarchy();
    }
    static Vector3 PlaceOf(const std::string& item) {
        return Get<TouchItemBase>(kManager + "/" + item).GetNode().Position();
    }
    // A fresh engine for the next case of a table.
    void Restart() {
        // The framework runs this pair once per test, not once per loop turn. Calling it by hand
        // keeps fingers, mouse buttons and manager settings of one case from leaking into the
        // next.
        TearDown();
        SetUp();
    }
    // Counts fingers that the bank follows, whether or not they rest on an item: a finger on an
    // empty part of the screen counts as well.
    int EntriesInUse() {
        const auto& bank = Manager().TouchBank;
        return static_cast<int>(
            std::count_if(bank.begin(), bank.end(), [](const TouchItemData& e) { return e.HoldsTouch(); }));
    }
};

TEST_F(TapcraftProManagerTest, ListsTheItemsInTheFixedOrder) {
    Load("template_controls.json");
    // Read through the interface, as a controller would, rather than through the concrete manager.
    const iVtrTCM& contract = Manager();
    const iVtrTCM::TouchItemList& items = contract.TouchItems();
    // Twelve named items and one empty entry. A shorter list has to stop the test here, since the
    // loop and the look at entry 12 index it unchecked.
    ASSERT_EQ(items.size(), 13u);
    const char* const order[] = {"Wheel",     "Throttle", "Brake",  "SteerLeft", "SteerRight", "ShiftUp",
                                 "ShiftDown", "Camera",   "Mirror", "Reset",     "Pause",      "Misc1"};
    for (size_t i = 0; i < std::size(order); ++i) {
        SCOPED_TRACE(order[i]);
        ASSERT_TRUE(items[i]);
        // The list holds interfaces, so a cast across to Component is what reaches the object and
        // its name.
        EXPECT_EQ(dynamic_cast<Component*>(items[i].Get())->GetObject().Name(), order[i]);
    }
    EXPECT_FALSE(items[12]);  // the scene sets no second spare button: an empty entry keeps its place

    EXPECT_EQ(Manager().GetTouchItem(Name::PauseMenu), &Get<TouchItemBase>(kManager + "/Pause"));
    EXPECT_EQ(Manager().GetTouchItem(Name::Misc1Button), &Get<TouchItemBase>(kManager + "/Misc1"));
    // List places and enum values are two different numberings: place 12 belongs to Misc2Button,
    // while the enum value 12 belongs to no name. A name therefore goes through ListIndex before
    // it can index the list.
    EXPECT_EQ(TapcraftManagerBase::ListIndex(Name::Misc2Button), 12);
    // A known name with an empty entry gives null, unlike the unknown value below, which falls
    // back to the first entry.
    EXPECT_EQ(Manager().GetTouchItem(Name::Misc2Button), nullptr);
    // The value 12 names no item: the first entry, the wheel.
    EXPECT_EQ(Manager().GetTouchItem(static_cast<Name>(12)), &Get<TouchItemBase>(kManager + "/Wheel"));
}

TEST_F(TapcraftProManagerTest, TheBankTracksAtMostBankSizeFingersAndFreesLiftedOnes) {
    Load("template_controls.json");
    auto& bank = Manager().TouchBank;
    ASSERT_EQ(bank.size(), 5u);
    // Six fingers land in the same frame, one more than the bank holds. Finger n is reported with
    // ID n - 1, so fingers 1 to 5 fill the entries with IDs 0 to 4.
    for (int finger = 1; finger <= 6; ++finger) Down(finger, Vector2(400.0f + finger * 10.0f, 450.0f));
    Frame();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bank[static_cast<size_t>(i)].ID, i);  // the sixth finger (id 5) is ignored
    // With an integer, GetTouchItem searches by touch ID, not by item name; the finger left out of
    // the bank is not found.
    EXPECT_EQ(Manager().GetTouchItem(5), nullptr);

    // Finger 2 went down at (420, 450), so moving it to y 470 gives the delta (0, 20) in entry 1.
    // The other fingers did not move and turn Stationary.
    Move(2, Vector2(420, 470));
    Frame();
    EXPECT_EQ(bank[1].Phase, TouchPhase::Moved);
    EXPECT_EQ(bank[1].PositionDelta, Vector2(0, 20));
    EXPECT_EQ(bank[0].Phase, TouchPhase::Stationary);

    Up(2, Vector2(420, 470));
    Frame();  // the lifting frame: still followed, phase Ended
    EXPECT_EQ(bank[1].ID, 1);
    EXPECT_EQ(bank[1].Phase, TouchPhase::Ended);
    Frame();  // no longer reported: freed
    EXPECT_EQ(bank[1].ID, -1);
    // A free entry also reads Ended, so the phase alone cannot tell a finger just lifted from an
    // empty entry; the ID of -1 does.
    EXPECT_EQ(bank[1].Phase, TouchPhase::Ended);
    EXPECT_EQ(bank[1].Position, Vector2::zero);
    // The freed entry is refilled one frame after it is cleared, not in the same frame. The
    // newcomer takes place 1, so an entry's place says nothing about the age of its touch.
    Frame();  // the waiting sixth finger takes the first free entry
    EXPECT_EQ(bank[1].ID, 5);
    EXPECT_EQ(Manager().GetTouchItem(-1), nullptr);
}

TEST_F(TapcraftProManagerTest, WithTouchOffTheBankKeepsItsLastState) {
    Load("template_controls.json");
    Down(1, CentreOf(kManager + "/Throttle"));
    // Two frames, so that the touch is past its first phase and the state that gets frozen is
    // Stationary.
    Frame(2);
    Manager().EnableTouch = false;
    // The finger really lifts, but with EnableTouch off the bank does not take it in: the entry
    // keeps ID 0 and the throttle stays pressed through all three frames.
    Up(1, CentreOf(kManager + "/Throttle"));
    Frame(3);
    EXPECT_EQ(Manager().TouchBank[0].ID, 0);
    EXPECT_EQ(Manager().TouchBank[0].Phase, TouchPhase::Stationary);
    EXPECT_TRUE(Get<TouchItemBase>(kManager + "/Throttle").IsPressed());
}

TEST_F(TapcraftProManagerTest, TheMouseIsOneFinger) {
    struct Case {
        bool emulation;
        bool fingerElsewhere;  // a real touch is down, so the platform gives the mouse no finger
        bool throttlePressed;
        int entriesInUse;
    };
    // Without a real touch the mouse fills one entry either way, so emulation must not count it
    // twice. With a finger elsewhere, emulation off leaves just that finger and the throttle
    // untouched; emulation on adds the mouse as a second entry and the throttle is pressed.
    const Case cases[] = {
        {false, false, true, 1},
        {true, false, true, 1},
        {false, true, false, 1},
        {true, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("emulation ") + (c.emulation ? "on" : "off") +
                     (c.fingerElsewhere ? ", a finger elsewhere" : ""));
        Restart();
        Load("template_controls.json");
        Manager().EnableMouseEmulation = c.emulation;
        if (c.fingerElsewhere) {
            Down(1, Vector2(400, 450));
            // The real touch gets a frame of its own, so it is already down when the mouse button
            // is pressed.
            Frame();
        }
        InputState::Current().MouseMoved(CentreOf(kManager + "/Throttle"));
        InputState::Current().MouseButtonEvent(0, true);
        Frame(2);
        EXPECT_EQ(Get<TouchItemBase>(kManager + "/Throttle").IsPressed(), c.throttlePressed);
        EXPECT_EQ(EntriesInUse(), c.entriesInUse);
        InputState::Current().MouseButtonEvent(0, false);
        // Two frames for the release: the first still follows the touch as Ended, the second frees
        // its entry.
        Frame(2);
        EXPECT_FALSE(Get<TouchItemBase>(kManager + "/Throttle").IsPressed());
    }
}

// The expected outcome of one template. Places are given as slot names, not coordinates, and
// looked up in the loaded manager, so moving a slot in the scene does not break the table.
struct TemplateCase {
    eControlTemplate layout;
    std::vector<std::string> shown;  // of the seven layout items
    const char* throttleAt;          // slot name, or nullptr when the throttle is hidden
    const char* brakeAt;
    // The table fills these by position, so their order here must match the rows: the first row's
    // false, true, true, false, true, false means automatic brake and gears with wheel steering.
    bool autoThrottle, autoBrake, autoGear, tiltSteer, wheelSteer, buttonSteer;
};

// Any name other than A, B1 and B2 yields slot C, so a mistyped name in the table would be
// compared with C instead of failing.
Vector4 SlotNamed(const TapcraftManager& m, const std::string& slot) {
    if (slot == "A") return m.PositionA;
    if (slot == "B1") return m.PositionB1;
    if (slot == "B2") return m.PositionB2;
    return m.PositionC;
}

TEST_F(TapcraftProManagerTest, ATemplateShowsPlacesAndSwitchesOnWhatItNames) {
    // The automatic options largely stand in for hidden controls: the first row shows no brake and
    // brakes automatically, the second shows no throttle and accelerates automatically.
    // ShifterOnly breaks the pattern for the brake: both pedals are hidden, yet only the throttle
    // is automatic, and gears are manual because the shift buttons are shown.
    const TemplateCase cases[] = {
        {eControlTemplate::ThrottleWheel_Steer,
         {"Throttle", "Wheel"},
         "C",
         nullptr,
         false,
         true,
         true,
         false,
         true,
         false},
        {eControlTemplate::BrakeButton_Steer,
         {"Brake", "SteerLeft", "SteerRight"},
         nullptr,
         "C",
         true,
         false,
         true,
         false,
         false,
         true},
        {eControlTemplate::ThrottleBrake1Tilt_Steer,
         {"Throttle", "Brake"},
         "A",
         "B1",
         false,
         false,
         true,
         true,
         false,
         false},
        {eControlTemplate::ThrottleBrake2Tilt_Steer,
         {"Throttle", "Brake"},
         "C",
         "B2",
         false,
         false,
         true,
         true,
         false,
         false},
        {eControlTemplate::ShifterOnly,
         {"ShiftUp", "ShiftDown"},
         nullptr,
         nullptr,
         true,
         false,
         false,
         false,
         false,
         false},
    };
    const std::string layoutItems[] = {"Throttle", "Brake",   "SteerLeft", "SteerRight",
                                       "Wheel",    "ShiftUp", "ShiftDown"};
    for (const TemplateCase& c : cases) {
        // The enum's own name for the value serves both as the trace and as the text of the scene
        // setting below, so the two cannot drift apart.
        const std::string name(EnumTraits<eControlTemplate>::info.NameOf(static_cast<int64_t>(c.layout)));
        SCOPED_TRACE(name);
        Restart();
        // The template arrives as a scene setting, which tests the manager's own start-up;
        // switching at run time is covered by the HideAll test.
        Load("template_controls.json", {"_TapcraftProManager/TapcraftManager.ControlTemplate=" + name});
        TapcraftManager& m = Manager();
        // Runs over the layout items rather than the expected ones, so an item shown by mistake
        // fails as well as one that is missing.
        for (const std::string& item : layoutItems) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), item) != c.shown.end();
            EXPECT_EQ(Shown(item), expected) << item;
        }
        EXPECT_TRUE(Shown("Camera") && Shown("Reset") && Shown("Pause") && Shown("Mirror") && Shown("Misc1"));
        // A slot packs x and y as fractions of the screen, then width and height in pixels. The
        // node's position takes the first three, so its z holds the width; the height is not
        // compared here.
        auto expectAt = [&m](const std::string& item, Vector4 slot) {
            EXPECT_EQ(Get<TouchItemBase>(kManager + "/" + item).GetNode().Position(),
                      Vector3(slot.x, slot.y, slot.z))
                << item;
        };
        if (c.throttleAt != nullptr) expectAt("Throttle", SlotNamed(m, c.throttleAt));
        if (c.brakeAt != nullptr) expectAt("Brake", SlotNamed(m, c.brakeAt));
        // From here on the places are checked even for items the template hides: SteerLeft sits in
        // slot D although the wheel template does not show it.
        expectAt("SteerLeft", m.PositionD);
        expectAt("SteerRight", m.PositionE);
        expectAt("Wheel", m.PositionF);
        expectAt("ShiftUp", m.PositionG);
        expectAt("ShiftDown", m.PositionH);
        expectAt("Misc1", m.PositionI);
        EXPECT_EQ(m.EnableAutoThrottle(), c.autoThrottle);
        EXPECT_EQ(m.EnableAutoBrake(), c.autoBrake);
        EXPECT_EQ(m.EnableAutoGear(), c.autoGear);
        EXPECT_EQ(m.EnableTiltSteer(), c.tiltSteer);
        EXPECT_EQ(m.EnableTouchWheelSteer(), c.wheelSteer);
        EXPECT_EQ(m.EnableButtonSteer(), c.buttonSteer);
    }
}

TEST_F(TapcraftProManagerTest, HideAllHidesTheLayoutItemsAndKeepsTheOptions) {
    Load("template_controls.json");
    // Taken before the switch, to show that HideAll changes visibility without moving the items.
    const Vector3 throttleWas = PlaceOf("Throttle");
    Manager().SwitchTemplate(eControlTemplate::HideAll);
    EXPECT_EQ(Manager().ControlTemplate, eControlTemplate::HideAll);
    for (const char* item : {"Throttle", "Brake", "SteerLeft", "SteerRight", "Wheel", "ShiftUp", "ShiftDown"})
        EXPECT_FALSE(Shown(item)) << item;
    EXPECT_TRUE(Shown("Camera") && Shown("Pause"));
    // The options of the template before stay: tilt steering, automatic gears.
    EXPECT_TRUE(Manager().EnableTiltSteer());
    EXPECT_TRUE(Manager().EnableAutoGear());
    EXPECT_EQ(Get<TouchItemBase>(kManager + "/Throttle").GetNode().Position(), throttleWas);

    Manager().SwitchTemplate(eControlTemplate::ThrottleButton_Steer);  // any time, at once
    EXPECT_TRUE(Shown("Throttle") && Shown("SteerLeft") && Shown("SteerRight"));
    EXPECT_TRUE(Manager().EnableButtonSteer());
}

TEST_F(TapcraftProManagerTest, MirroredTheLayoutSwapsSidesAndStillPresses) {
    Load("template_controls.json",
         {"_TapcraftProManager/TapcraftManager.FlipPositions=true",
          "_TapcraftProManager/TapcraftManager.ControlTemplate=ThrottleBrakeButton_Steer"});
    const TapcraftManager& m = Manager();
    // A slot's x is its left edge, so the reflected left edge is the old right edge: the width, as
    // a fraction of the 960-pixel screen, comes off too. Slot A at x 0.84 and 100 pixels wide
    // gives 1 - 0.84 - 0.104 = 0.056.
    auto mirroredX = [](Vector4 slot) { return 1.0f - slot.x - slot.z / 960.0f; };
    EXPECT_FLOAT_EQ(PlaceOf("Throttle").x, mirroredX(m.PositionA));
    EXPECT_FLOAT_EQ(PlaceOf("Brake").x, mirroredX(m.PositionB1));
    // Steer left and right trade slots as well: left stays left of right.
    EXPECT_FLOAT_EQ(PlaceOf("SteerLeft").x, mirroredX(m.PositionE));
    EXPECT_FLOAT_EQ(PlaceOf("SteerRight").x, mirroredX(m.PositionD));
    EXPECT_LT(PlaceOf("SteerLeft").x, PlaceOf("SteerRight").x);
    // The two halves of the screen have swapped: steering is now on the right and the throttle on
    // the left, while heights stay as they were.
    EXPECT_GT(PlaceOf("SteerLeft").x, 0.5f);
    EXPECT_LT(PlaceOf("Throttle").x, 0.5f);
    EXPECT_FLOAT_EQ(PlaceOf("Throttle").y, m.PositionA.y);

    // The mirrored throttle covers what the throttle covered, reflected.
    const Rect throttle = Get<ScreenTexture>(kManager + "/Throttle").ScreenRect();
    // In pixels: the right edge was at 806.4 + 100 = 906.4, so the mirrored left edge lies at 960
    // - 906.4 = 53.6.
    EXPECT_NEAR(throttle.x, 960.0f - (0.84f * 960.0f + 100.0f), 1e-3f);
    // The touch area must follow the drawn image: a finger on the mirrored left button presses
    // that one and not its neighbour.
    Down(1, CentreOf(kManager + "/SteerLeft"));
    Frame();
    EXPECT_TRUE(Get<TouchItemBase>(kManager + "/SteerLeft").IsPressed());
    EXPECT_FALSE(Get<TouchItemBase>(kManager + "/SteerRight").IsPressed());
}

TEST_F(TapcraftProManagerTest, MirroredShiftUpAndDownTradeSlots) {
    Load("template_controls.json", {"_TapcraftProManager/TapcraftManager.FlipPositions=true",
                                    "_TapcraftProManager/TapcraftManager.ControlTemplate=ShifterOnly"});
    // Mirroring leaves a slot's y alone, so finding each button at the other's height tells the
    // trade of slots apart from a plain reflection.
    EXPECT_FLOAT_EQ(PlaceOf("ShiftUp").y, Manager().PositionH.y);
    EXPECT_FLOAT_EQ(PlaceOf("ShiftDown").y, Manager().PositionG.y);
}

TEST_F(TapcraftProManagerTest, TheMirrorWorksBeforeTheStartStepReadTheScreen) {
    Load("template_controls.json");
    struct Case {
        int width;
        float mirroredX;  // of slot C (x 0.75, 100 pixels wide)
    };
    // At 960 pixels slot C lands at 0.25 - 0.104 = 0.146, at 1000 pixels at 0.25 - 0.1 = 0.15. The
    // second width shows that the current screen is used and not a fixed 960.
    for (const Case& c : {Case{960, 1.0f - 0.75f - 100.0f / 960.0f}, Case{1000, 0.15f}}) {
        SCOPED_TRACE(c.width);
        Screen::SetSize(c.width, 640);
        // Added now, it has run its creation step but not yet its start step.
        TapcraftManager& fresh = CreateObject("late manager").AddComponent<TapcraftManager>();
        // The premise of the test: the manager's own screen width is still 0. Dividing the slot's
        // 100 pixels by it would give infinity, which the finite check below would catch.
        ASSERT_EQ(fresh.sW, 0.0f);
        fresh.FlipPositions = true;
        const Vector4 flipped = fresh.FlipPosition(fresh.PositionC);
        EXPECT_TRUE(std::isfinite(flipped.x));
        EXPECT_NEAR(flipped.x, c.mirroredX, 1e-6f);
        // The mirror touches x alone; the other three parts are packed into one vector to compare
        // them together.
        EXPECT_EQ(Vector3(flipped.y, flipped.z, flipped.w), Vector3(0.05f, 100.0f, 200.0f));
        fresh.SwitchTemplate(eControlTemplate::ThrottleTilt_Steer);  // no items: only the options
        EXPECT_TRUE(fresh.EnableTiltSteer());
    }
}

TEST_F(TapcraftProManagerTest, TheEditOverlayDrawsEveryShownSlot) {
    Load("template_controls.json", {"_TapcraftProManager/TapcraftManager.EnableEditControlPositions=true",
                                    "_TapcraftProManager/TapcraftManager.showPB2=false"});
    Frame();
    // The label carries the slot's x and y with a dash between them, not a minus sign: 0.84 and
    // 0.08.
    const GuiRecordedItem* a = Recorder().Find("Position A\r\nThrottle\r\n0.84-0.08");
    ASSERT_NE(a, nullptr) << Recorder().Describe();
    EXPECT_EQ(a->kind, GuiItemKind::Box);
    EXPECT_NEAR(a->rect.x, 0.84f * 960.0f, 1e-3f);
    // The GUI measures y downwards from the top while a slot measures it upwards from the bottom,
    // so the box's height comes off as well: 640 - 200 - 51.2 = 388.8.
    EXPECT_NEAR(a->rect.y, 640.0f - 200.0f - 0.08f * 640.0f, 1e-3f);
    EXPECT_EQ(a->rect.size(), Vector2(100, 200));
    EXPECT_NE(Recorder().Find("Position F\r\n(Shift Up)\r\n0.09-0.68"), nullptr);
    EXPECT_EQ(Recorder().Find("Position B2\r\nBrake\r\n0.15-0.08"), nullptr);
    // The searches by text would not notice a surplus box; counting the boxes does. Other kinds of
    // recorded items are left out.
    int boxes = 0;
    for (const GuiRecordedItem& item : Recorder().Items()) boxes += item.kind == GuiItemKind::Box ? 1 : 0;
    EXPECT_EQ(boxes, 10);
}

TEST_F(TapcraftProManagerTest, ItemsWithoutImagesGetTheBuiltInOnes) {
    Load("template_controls.json",
         {"_TapcraftProManager/TapcraftManager.ControlTemplate=ThrottleBrakeWheel_Steer"});
    EXPECT_EQ(Get<ScreenTexture>(kManager + "/Throttle").GetTexture()->Name(), "touch/throttle");
    EXPECT_EQ(Get<ScreenTexture>(kManager + "/Pause").GetTexture()->Name(), "touch/pause");
    EXPECT_EQ(Get<ScreenTexture>(kManager + "/Misc1").GetTexture()->Name(), "touch/misc1");
    // The wheel keeps its image in its own WheelTexture, not in a ScreenTexture as the buttons do.
    const auto& wheel = Get<TapcraftPro::TouchWheel>(kManager + "/Wheel").WheelTexture;
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->Name(), "touch/wheel");
    EXPECT_EQ(Vector2(static_cast<float>(wheel->Width()), static_cast<float>(wheel->Height())),
              Vector2(256, 256));

    // Clear corners, a see-through plate and bright glyph lines, never fully opaque.
    for (const char* item : {"Throttle", "Brake", "SteerLeft", "ShiftUp", "Camera", "Reset"}) {
        SCOPED_TRACE(item);
        const Texture& image = *Get<ScreenTexture>(kManager + "/" + std::string(item)).GetTexture();
        EXPECT_FALSE(image.IsPlaceholder());
        EXPECT_EQ(image.GetPixel(0, 0).a, 0.0f);
        EXPECT_LT(image.GetPixel(image.Width() / 2, image.Height() / 8).a, 0.5f);  // the plate
        // The glyph differs from item to item, so the whole image is searched for its highest
        // alpha instead of sampling one point. It has to lie strictly between 0.8 and 1.
        float brightest = 0.0f;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) brightest = std::max(brightest, image.GetPixel(x, y).a);
        }
        EXPECT_GT(brightest, 0.8f);
        EXPECT_LT(brightest, 1.0f);
    }
    // Drawn as screen textures under the components' GUI.
    bool throttleDrawn = false;
    Frame();
    // Other items are drawn in the same frame, so one match anywhere in the record is enough.
    for (const GuiRecordedItem& item : Recorder().Items()) throttleDrawn |= item.texture == "touch/throttle";
    EXPECT_TRUE(throttleDrawn);
}

TEST_F(TapcraftProManagerTest, ControllersSeeTheItemsOfTheFrameTheFingerTouchedIn) {
    Load("template_controls.json");
    ThrottleReader& reader = CreateObject("controller").AddComponent<ThrottleReader>();
    // A frame with no finger down comes first; had the reader seen a press there, its list would
    // hold an extra entry.
    Frame();
    Down(1, CentreOf(kManager + "/Throttle"));
    Frame();
    // Read after the frame has run, it is the number the reader saw inside that frame.
    const int64_t touched = Time::FrameCount();
    Up(1, CentreOf(kManager + "/Throttle"));
    // Covers the lifting frame, in which the bank still follows the touch as Ended, and the one
    // after. Neither may count as pressed.
    Frame(2);
    // The whole list is compared: a press seen one frame late would give another number, and one
    // that lingered would add a second.
    EXPECT_EQ(reader.framesPressed, std::vector<int64_t>{touched});
}

}  // namespace
}  // namespace vtr::test
