// The nitro gauge on the standard HUD: drawn for a player's car with a nitro, filled by what is
// left of it, not drawn without one or over the results, and at the bottom centre of a screen
// smaller than the HUD's design.

#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/gui/gui_recorder.h"
#include "tests/presentation/hud_scene_support.h"
#include "vehicle/car_nitro.h"

namespace vtr::test {
namespace {

using NitroGaugeHud = HudScene;

const GuiRecordedItem* Fill(GuiRecorder& recorder) {
    for (const GuiRecordedItem& item : recorder.Items()) {
        if (item.texture == "nitro_gauge_fill") return &item;
    }
    return nullptr;
}

TEST_F(NitroGaugeHud, ShowsWhatIsLeftOfThePlayersNitro) {
    LoadRace("Race_UI");
    Frame();
    EXPECT_EQ(Recorder().Find("NITRO"), nullptr) << "no player's car yet";

    Object& car = CreateObject("Player car");
    car.SetTag("Player");
    VtrCar_Nitro& nitro = car.AddComponent<VtrCar_Nitro>();
    Frames(61);  // the gauge looks for the player's car about once a second
    ASSERT_NE(Recorder().Find("NITRO"), nullptr);
    nitro.NitroLeft = nitro.NitroLevel / 4.0f;
    Frame();
    const GuiRecordedItem* fill = Fill(Recorder());
    ASSERT_NE(fill, nullptr);
    const GuiRecordedItem* frame = Recorder().Find("NITRO");
    EXPECT_NEAR(fill->rect.width, (frame->rect.width - 6.0f) / 4.0f, 1.0f);  // refilling a little meanwhile
    EXPECT_GT(frame->rect.y, kScreenHeight / 2.0f);                          // at the bottom

    Hud().RaceFinished("Circuit");
    Frame();
    EXPECT_EQ(Recorder().Find("NITRO"), nullptr) << "hidden under the results";
}

TEST_F(NitroGaugeHud, StaysAtTheBottomCentreOfASmallScreen) {
    Screen::SetSize(480, 320);  // the HUD shrinks its design pixels by a half
    LoadRace("Race_UI");
    Object& car = CreateObject("Player car");
    car.SetTag("Player");
    car.AddComponent<VtrCar_Nitro>();
    Frames(61);
    const GuiRecordedItem* frame = Recorder().Find("NITRO");
    Screen::SetSize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(frame->rect.x + frame->rect.width / 2.0f, 240.0f, 1.0f);
    EXPECT_NEAR(frame->rect.width, 110.0f, 1.0f);
    EXPECT_LE(frame->rect.y + frame->rect.height, 320.0f);
    EXPECT_GT(frame->rect.y, 280.0f);
}

}  // namespace
}  // namespace vtr::test
