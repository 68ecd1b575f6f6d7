#pragma once
// A minimap window with an icon per racer, turned to the racer's heading. The map image and two
// reference points on it (MapOffset1, MapOffset2, in map pixels) are scene content; a world point
// (x, z) lands at (x × Resulation2 + MapOffset2.x, (MapSize − z) × Resulation2 + MapOffset1.y),
// Resulation2 being the reference points' distance over MapSize. The track builder draws each
// track's map and places the points to match. It sits on the race manager's object.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace vtr {

class GuiSkin;
class Node;
class Race_Manager;
class Racer_Detail;
class Texture;

class Race_MiniMap : public Component {
public:
    std::shared_ptr<Texture> MapBase;
    std::shared_ptr<Texture> MapOutline;  // not drawn
    float MapSize = 512.0f;               // the map window's side, screen pixels
    // The window's corner on the screen; a negative value counts from the right or bottom edge
    // (−10: the window's far side 10 pixels from that edge).
    Vector2 MapPosition{150.0f, 50.0f};
    std::shared_ptr<Texture> PlayerIcon;
    std::vector<std::shared_ptr<Texture>> RivalIcons;  // only the first is used
    int32_t iScreenWidth = 0;
    int32_t iScreenHeigt = 0;
    std::shared_ptr<GuiSkin> UISkin;
    Rect windowMap;
    bool _showMapWindow = true;
    Ref<Race_Manager> _RaceManager;
    std::vector<std::shared_ptr<Racer_Detail>>* RacerList = nullptr;
    bool DebugMode = true;  // marks the two reference points
    Vector2 MapOffset1;
    Vector2 MapOffset2;
    std::shared_ptr<Texture> MapOffsetTexture;
    Ref<Node> OffsetPoint1;
    Ref<Node> OffsetPoint2;
    float Resulation = 0.0f;   // world distance between the two offset nodes
    float Resulation2 = 0.0f;  // map pixels per world unit

    Race_MiniMap();
    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnGui() override;

    // The map pixel (window-local) of world point (X, Z).
    Vector2 MapPoint(float x, float z) const;

private:
    void DrawMap();
    std::function<void(int)> content_;
};

}  // namespace vtr
