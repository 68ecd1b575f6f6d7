#pragma once
// A texture shown in screen space (touch buttons). Its node's position places it: x and y are
// fractions of the screen from the BOTTOM-left corner (0..1), z orders screen textures (a higher z
// draws on top). The pixel inset then offsets and sizes it: the texture covers, in bottom-left
// screen pixels,
//     (x · W + inset.x,  y · H + inset.y,  inset.width,  inset.height)
// for a screen of W × H pixels. It is drawn at the start of the GUI pass, under every component's
// GUI, tinted by its colour (alpha included).

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace vtr {

class Texture;

class ScreenTexture : public Component {
public:
    ~ScreenTexture() override;

    std::shared_ptr<Texture> texture;
    Rect pixelInset;
    vtr::Color color = vtr::Color::white;

    void Fields(FieldVisitor& fields) override;
    void OnCreate() override;
    void OnDestroy() override;

    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<Texture> image) { texture = std::move(image); }
    const Rect& PixelInset() const { return pixelInset; }
    void SetPixelInset(const Rect& inset) { pixelInset = inset; }
    const vtr::Color& Color() const { return color; }
    void SetColor(const vtr::Color& tint) { color = tint; }

    // The covered rectangle in screen pixels, origin bottom-left.
    Rect ScreenRect() const;
    // Whether SCREENPIXEL (origin bottom-left, like touch positions) lies inside ScreenRect().
    // Geometry only: it answers for hidden or disabled textures too.
    bool HitTest(Vector2 screenPixel) const;

    // Draws every active and enabled screen texture with a texture, by z (the GUI module calls it).
    static void DrawAll();

private:
    void Unlist();
};

}  // namespace vtr
