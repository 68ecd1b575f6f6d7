/*
 * Draws a map window and places a turned icon on it for each racer that has one. OnStart finds the
 * race manager and the two offset nodes, OnFrame derives the window rectangle and the map scale,
 * and OnGui opens the window whose content DrawMap paints through MapPoint. OnFrame does nothing
 * further until both nodes are found; without them the window is not laid out and Resulation2
 * stays 0, which puts the icons together at (MapOffset2.x, MapOffset1.y).
 */
#include "presentation/race_minimap.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_skin.h"
#include "platform/render/texture.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"

namespace vtr {

VTR_COMPONENT(Race_MiniMap);

namespace {

// Its own GUI window id beside the HUDs' on the same object (the phone HUD's and the reduced
// standard HUD's run from 0 to 6, Race_UI's from 50 up), so that no HUD window shares its place in
// the window order: drawn above the first and below the second.
constexpr int kMapWindowId = 7;

// On a screen 1920 wide, a 512 map at −10 starts at 1920 − 10 − 512 = 1398 and ends at 1910. Zero
// counts from the left or top edge.
float Place(float position, float size, float screen) {
    return position < 0.0f ? screen + position - size : position;
}

}  // namespace

Race_MiniMap::Race_MiniMap() {
    content_ = [this](int) { DrawMap(); };
}

void Race_MiniMap::Fields(FieldVisitor& f) {
    f("MapBase", MapBase);
    f("MapOutline", MapOutline);
    f("MapSize", MapSize);
    f("MapPosition", MapPosition);
    f("PlayerIcon", PlayerIcon);
    f("RivalIcons", RivalIcons);
    f("UISkin", UISkin);
    f("_showMapWindow", _showMapWindow);
    f("DebugMode", DebugMode);
    f("MapOffset1", MapOffset1);
    f("MapOffset2", MapOffset2);
    f("MapOffsetTexture", MapOffsetTexture);
}

void Race_MiniMap::OnStart() {
    iScreenWidth = Screen::Width();
    iScreenHeigt = Screen::Height();
    if (Race_Manager* manager = GetComponent<Race_Manager>()) {
        _RaceManager = manager;
        RacerList = &manager->ListRacers;
    } else {
        Log::Warning("VANTOR WARNING\r\nRace_MiniMap found no Race_Manager on its object \"" +
                     GetObject().Name() +
                     "\"! Put it on the _RaceManager object. The minimap shows no racers.");
    }
    // Only a warning: DrawMap then gets a null rival icon and skips the rivals, while the player
    // is still drawn.
    if (RivalIcons.empty() || !RivalIcons[0]) {
        Log::Warning(
            "Orlen KIT WARNING : Minimap has no rival icon (RivalIcons is empty)! Rivals are not shown.");
    }
    Object* helper = FindObject("_MiniMapHelper");
    if (helper == nullptr || !helper->ActiveInHierarchy()) {
        Log::Warning(
            "Orlen KIT WARNING : Minimap Helper Object not dropped into hierarchy or its disabled! Please "
            "consult "
            "documentation! ");
        return;
    }
    // The points are looked up by name from the helper's node. Either may be missing, so OnFrame
    // tests both before using them.
    OffsetPoint1 = helper->GetNode().Find("_miniMap_OffsetPoint1");
    OffsetPoint2 = helper->GetNode().Find("_miniMap_OffsetPoint2");
}

void Race_MiniMap::OnFrame() {
    iScreenWidth = Screen::Width();
    iScreenHeigt = Screen::Height();
    if (!OffsetPoint1 || !OffsetPoint2) return;
    // Laid out afresh each frame, so changes to MapSize, MapPosition or the screen take effect,
    // and the rectangle that OnGui stored from the window call is replaced.
    windowMap = Rect(Place(MapPosition.x, MapSize, static_cast<float>(iScreenWidth)),
                     Place(MapPosition.y, MapSize, static_cast<float>(iScreenHeigt)), MapSize, MapSize);
    Resulation = (OffsetPoint1->Position() - OffsetPoint2->Position()).Magnitude();
    // Reference points 256 map pixels apart on a 512 map give 0.5. The test keeps a zero MapSize
    // from dividing.
    Resulation2 = MapSize != 0.0f ? (MapOffset1 - MapOffset2).Magnitude() / MapSize : 0.0f;
}

Vector2 Race_MiniMap::MapPoint(float x, float z) const {
    // z is subtracted because GUI y grows downwards. With MapSize 512, Resulation2 0.5,
    // MapOffset2.x 10 and MapOffset1.y 20, the world point (100, 112) lands at (60, 220).
    return Vector2(x * Resulation2 + MapOffset2.x, (MapSize - z) * Resulation2 + MapOffset1.y);
}

void Race_MiniMap::OnGui() {
    if (UISkin) Gui::SetSkin(UISkin);
    if (!_showMapWindow) return;
    windowMap = Gui::Window(kMapWindowId, windowMap, content_, "", Gui::Skin().Style("MapWindow"));
}

void Race_MiniMap::DrawMap() {
    if (MapBase) Gui::DrawTexture(Rect(0.0f, 0.0f, MapSize, MapSize), MapBase);
    if (DebugMode && MapOffsetTexture) {
        Gui::DrawTexture(Rect(MapOffset1.x, MapOffset1.y, 3.0f, 3.0f), MapOffsetTexture);
        Gui::DrawTexture(Rect(MapOffset2.x, MapOffset2.y, 3.0f, 3.0f), MapOffsetTexture);
    }
    if (RacerList == nullptr) return;
    const std::shared_ptr<Texture> rivalIcon = RivalIcons.empty() ? nullptr : RivalIcons[0];
    // Put back after each icon, so that one racer's turn does not carry over to the next icon or
    // to later drawing.
    const GuiMatrix saved = Gui::Matrix();
    for (const std::shared_ptr<Racer_Detail>& racer : *RacerList) {
        if (!racer) continue;
        const std::shared_ptr<Texture>& icon = racer->IsPlayer ? PlayerIcon : rivalIcon;
        if (!icon) continue;
        // The icon is centred on the racer's map point and turned about it.
        const Vector2 at = MapPoint(racer->RacerPostionOnMap.x, racer->RacerPostionOnMap.z);
        const float w = static_cast<float>(icon->Width());
        const float h = static_cast<float>(icon->Height());
        Gui::RotateAroundPivot(racer->RacerRotationOnMap.EulerAngles().y, at);
        // Halved in whole pixels, so an icon 33 wide starts 16 left of its point. Later entries in
        // the list paint over earlier ones.
        Gui::DrawTexture(Rect(at.x - static_cast<float>(icon->Width() / 2),
                              at.y - static_cast<float>(icon->Height() / 2), w, h),
                         icon);
        Gui::SetMatrix(saved);
    }
}

}  // namespace vtr
