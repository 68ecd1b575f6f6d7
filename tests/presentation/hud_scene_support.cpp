/*
 * Builds race scenes for the HUD tests from one JSON description and reads back what the HUD drew.
 * The loaders go through LoadScene, which patches the HUD type and the given fields into the
 * description; tests then reach the live components through Manager and Hud and add records with
 * AddRacer. The window helpers search the recorder's items, so a changed state shows in them only
 * after another Frame.
 */
#include "tests/presentation/hud_scene_support.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/world.h"

namespace vtr::test {

using nlohmann::json;

void HudScene::LoadRace(std::string_view type, const json& hudFields, const json& managerFields) {
    LoadScene(type, hudFields, managerFields);
    // The components' set-up runs in this frame, so it has to come before the manager is switched
    // off.
    Frame();
    // From here on the test plays the race manager: it arms the countdown as set-up does, and
    // the manager's own frame step stays off.
    Manager().SetEnabled(false);
    Manager().StartRace();
    Frame();
}

void PhoneHudScene::SetUp() {
    HudScene::SetUp();
    // Set before loading, so the HUD runs as on a phone from its first frame; the flag is static,
    // hence the reset in TearDown.
    Application::SetPhone(true);
    LoadRace("RaceUIMobileSample", {{"UISkin", "skins/race_hud_mobile"}});
}

void PhoneHudScene::TearDown() {
    Application::SetPhone(false);
    HudScene::TearDown();
}

void HudScene::LoadRunningRace(std::string_view type, const json& hudFields) {
    LoadScene(type, hudFields, {{"RaceStartsOnStartup", true}});
    Frame();
}

void HudScene::LoadScene(std::string_view type, const json& hudFields, const json& managerFields) {
    json scene = json::parse(R"({"objects": [
      {"name": "_RaceManager", "components": [
        {"type": "Race_Manager", "fields": {"SpawnPoints": "SpawnPoints", "MoveRespawnToIgnoreLayer": false,
                                            "RaceStartsOnStartup": false}},
        {"type": "", "fields": {"UISkin": "skins/race_hud"}}]},
      {"name": "_GameCamera", "components": [{"type": "Race_Camera", "fields": {"LockFPSTo": 0}}]},
      {"name": "SpawnPoints"}
    ]})");
    json& components = scene["objects"][0]["components"];
    // update overwrites equal keys and keeps the rest: the phone's UISkin replaces
    // "skins/race_hud", while SpawnPoints stays. components refers into scene, so the edits reach
    // the dump.
    components[0]["fields"].update(managerFields);
    components[1]["type"] = type;
    components[1]["fields"].update(hudFields);
    Load(scene.dump());
}

Race_Manager& HudScene::Manager() {
    // Not checked for null: a scene must be loaded first.
    return *FindObjectOfType<Race_Manager>();
}

StandardRaceHud& HudScene::Hud() {
    return *FindObjectOfType<StandardRaceHud>();
}

Racer_Detail& HudScene::AddRacer(std::string name, float distance) {
    // The list holds records by shared pointer, so references returned earlier stay good when it
    // grows.
    auto racer = std::make_shared<Racer_Detail>();
    racer->RacerName = std::move(name);
    racer->RacerDistance = distance;
    racer->RacerLap = 1;
    Manager().ListRacers.push_back(racer);
    return *racer;
}

std::vector<const GuiRecordedItem*> HudScene::InWindow(int id) {
    std::vector<const GuiRecordedItem*> items;
    for (const GuiRecordedItem& item : Recorder().Items()) {
        if (item.windowId == id && item.kind != GuiItemKind::Window) items.push_back(&item);
    }
    return items;
}

const GuiRecordedItem* HudScene::Window(int id) {
    for (const GuiRecordedItem& item : Recorder().Items()) {
        if (item.windowId == id && item.kind == GuiItemKind::Window) return &item;
    }
    return nullptr;
}

std::vector<std::string> HudScene::Column(int id, float localX) {
    const GuiRecordedItem* window = Window(id);
    std::vector<const GuiRecordedItem*> cells;
    if (window == nullptr) return {};
    for (const GuiRecordedItem* item : InWindow(id)) {
        // Item and window rectangles share one coordinate space: with the window at x 100, local
        // 60 matches items at 160, give or take 0.01.
        if (std::fabs(item->rect.x - window->rect.x - localX) < 0.01f) cells.push_back(item);
    }
    std::stable_sort(cells.begin(), cells.end(), [](const GuiRecordedItem* a, const GuiRecordedItem* b) {
        return a->rect.y < b->rect.y;
    });
    std::vector<std::string> texts;
    for (const GuiRecordedItem* cell : cells) texts.push_back(cell->text);
    return texts;
}

}  // namespace vtr::test
