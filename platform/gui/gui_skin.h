#pragma once
// A GUI skin: named styles. Skins load from JSON text resources ("skins/hud" finds
// resources/skins/hud.json) and are the asset kind "GUISkin" of scene fields.
//
// File format (every key optional):
//   {"styles": {
//      "BigButton": {
//        "base": "button",             // start from this style (of the same file, else built in);
//                                      // without it a style starts from the built-in style of its
//                                      // own name, or from an empty style
//        "font": "DejaVuSans", "fontSize": 24, "fontStyle": "Bold",        // or "Normal"
//        "alignment": "MiddleCenter",  // UpperLeft … LowerRight
//        "wordWrap": true, "clipping": "Clip",                              // or "Overflow"
//        "padding": [left, right, top, bottom], "margin": [l, r, t, b],
//        "contentOffset": [x, y], "fixedWidth": 0, "fixedHeight": 0,
//        "stretchWidth": true, "stretchHeight": false,
//        "normal": {"background": "textures/button", "backgroundColor": [r, g, b, a],
//                   "textColor": "#FFFFFFFF"},
//        "hover": {…}, "active": {…}, "focused": {…}
//      }, …}}
// Colours are [r, g, b] or [r, g, b, a] with channels 0..1, or "#RRGGBB" / "#RRGGBBAA". A
// background texture is drawn as it is (stretched, untinted); without one the background colour
// fills the control. A value of the wrong kind gives one warning naming its JSON path and keeps the
// base value; a file that is not a JSON object fails to load.
//
// Every skin also has the built-in styles "label", "button", "box", "textField", "textArea",
// "window", "toolbar", "toggle", "horizontalSlider" and "horizontalSliderThumb" (a file may
// restyle them). Their backgrounds are small generated textures, so code that copies a
// background from one style to another carries the look with it.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/fields.h"
#include "platform/gui/gui_style.h"

namespace vtr {

class GuiSkin {
public:
    // A skin holding only the built-in styles.
    explicit GuiSkin(std::string name);

    // The process-wide skin of built-in styles.
    static const std::shared_ptr<GuiSkin>& BuiltIn();
    // A skin of built-in styles standing in for the skin NAME that could not be loaded: a style it
    // lacks is the default style without a warning, since the failed load already said what is
    // wrong. Scene fields that name a skin get this when the file is missing or damaged.
    static std::shared_ptr<GuiSkin> StandIn(std::string name);
    // Loads the JSON text resource NAME. A missing resource or a file that cannot be read as a skin
    // gives nullptr, and AssetLoaders::LastError() says why in one line naming the file; the caller
    // decides how to report it (scene fields warn once and take a stand-in).
    static std::shared_ptr<GuiSkin> Load(std::string_view name);
    // Load, or, with one warning saying why, StandIn(NAME): what scene fields of kind "GUISkin" and
    // the GUI's default skin use, since a skin is optional wherever the game uses one.
    static std::shared_ptr<GuiSkin> LoadOrStandIn(std::string_view name);
    // Parses skin JSON; nullptr with ERROR set when the text is no skin. SOURCENAME names the skin
    // in messages and becomes its Name().
    static std::shared_ptr<GuiSkin> FromJson(std::string_view json, std::string_view sourceName,
                                             std::string& error);

    const std::string& Name() const { return name_; }

    // The style NAME. A name the skin lacks gives one warning per skin and name and a fallback
    // style (a copy of "label" under the missing name), never a failure.
    GuiStyle& Style(std::string_view name);
    // The style NAME or nullptr; logs nothing.
    const GuiStyle* FindStyle(std::string_view name) const;
    // Adds STYLE under style.name, replacing one of that name.
    void SetStyle(GuiStyle style);
    // Style names in alphabetical order.
    std::set<std::string> StyleNames() const;

    GuiStyle& Label() { return Style("label"); }
    GuiStyle& Button() { return Style("button"); }
    GuiStyle& Box() { return Style("box"); }
    GuiStyle& TextField() { return Style("textField"); }
    GuiStyle& TextArea() { return Style("textArea"); }
    GuiStyle& Window() { return Style("window"); }
    GuiStyle& Toolbar() { return Style("toolbar"); }
    GuiStyle& Toggle() { return Style("toggle"); }
    GuiStyle& HorizontalSlider() { return Style("horizontalSlider"); }
    GuiStyle& HorizontalSliderThumb() { return Style("horizontalSliderThumb"); }

private:
    std::string name_;
    std::map<std::string, GuiStyle, std::less<>> styles_;
    std::map<std::string, GuiStyle, std::less<>> fallbacks_;  // stand-ins handed out for missing names
    bool quietFallbacks_ = false;  // a stand-in skin: missing styles are not reported
};

template <>
struct AssetTraits<GuiSkin> {
    static constexpr std::string_view kind = "GUISkin";
};

}  // namespace vtr
