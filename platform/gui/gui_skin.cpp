/*
 * Keeps GUI styles by name and reads them from JSON. Each skin starts as a copy of one shared
 * built-in set, and FromJson lays the file's entries over that copy: SkinBuilder settles the order
 * of the entries and what each inherits, while SkinReader converts values and, for one of the
 * wrong shape, warns and leaves the inherited setting. Only unusable input as a whole makes Load
 * fail, and LoadOrStandIn then supplies a skin of built-in styles. Style answers an unknown name
 * with a kept copy of the built-in label.
 */
#include "platform/gui/gui_skin.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/base/log.h"
#include "platform/io/json.h"
#include "platform/io/resources.h"
#include "platform/render/texture.h"

namespace vtr {

namespace {

using nlohmann::json;

std::shared_ptr<Texture> SolidTexture(const char* name, Color color) {
    // Clamping comes first so that the cast to a byte cannot wrap. 0.92 becomes 234.6 and is
    // rounded to 235.
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return Texture::Create(name, 1, 1,
                           {channel(color.r), channel(color.g), channel(color.b), channel(color.a)});
}

// The background tint is not set here and keeps the default of GuiStyleState.
GuiStyleState State(std::shared_ptr<Texture> background, Color text) {
    GuiStyleState state;
    state.background = std::move(background);
    state.textColor = text;
    return state;
}

GuiStyle Named(const char* name) {
    GuiStyle style;
    style.name = name;
    return style;
}

// The built-in look: light text on dark, half-transparent panels, so that HUD elements read on any
// scene. Each state has its own 1 × 1 texture.
std::map<std::string, GuiStyle, std::less<>> BuiltInStyles() {
    const Color text{0.92f, 0.92f, 0.92f, 1.0f};
    const Color hoverText = Color::white;
    const auto buttonNormal = SolidTexture("gui/button-normal", {0.22f, 0.24f, 0.28f, 0.92f});
    const auto buttonHover = SolidTexture("gui/button-hover", {0.30f, 0.33f, 0.38f, 0.95f});
    const auto buttonActive = SolidTexture("gui/button-active", {0.14f, 0.15f, 0.18f, 0.95f});
    const auto buttonOn = SolidTexture("gui/button-on", {0.32f, 0.42f, 0.62f, 0.95f});
    const auto field = SolidTexture("gui/field-normal", {0.08f, 0.08f, 0.10f, 0.90f});
    const auto fieldHover = SolidTexture("gui/field-hover", {0.13f, 0.13f, 0.16f, 0.92f});
    const auto fieldFocused = SolidTexture("gui/field-focused", {0.04f, 0.04f, 0.06f, 0.95f});
    const auto box = SolidTexture("gui/box", {0.0f, 0.0f, 0.0f, 0.45f});
    const auto window = SolidTexture("gui/window", {0.06f, 0.07f, 0.09f, 0.85f});
    const auto track = SolidTexture("gui/slider-track", {0.18f, 0.18f, 0.21f, 0.90f});
    const auto thumb = SolidTexture("gui/slider-thumb", {0.75f, 0.76f, 0.80f, 1.0f});
    const auto thumbHover = SolidTexture("gui/slider-thumb-hover", {0.88f, 0.89f, 0.92f, 1.0f});

    std::map<std::string, GuiStyle, std::less<>> styles;
    // The style's own name is the key, so it must be set before the call. The style is taken by
    // value, which leaves the caller's copy usable as the start of the next one.
    auto add = [&styles](GuiStyle style) { styles.emplace(style.name, std::move(style)); };

    GuiStyle label = Named("label");
    label.wordWrap = true;
    label.padding = {2, 2, 2, 2};
    label.margin = {4, 4, 4, 4};
    label.stretchWidth = true;
    // Only the text colours are set, so a label's states keep their default backgrounds.
    label.normal.textColor = label.hover.textColor = label.active.textColor = label.focused.textColor = text;
    add(label);

    GuiStyle button = Named("button");
    button.alignment = TextAnchor::MiddleCenter;
    button.padding = {6, 6, 3, 3};
    button.margin = {4, 4, 4, 4};
    button.stretchWidth = true;
    button.clipping = TextClipping::Clip;
    button.normal = State(buttonNormal, text);
    button.hover = State(buttonHover, hoverText);
    button.active = State(buttonActive, hoverText);
    button.focused = State(buttonNormal, text);
    add(button);

    // A copy of the button as it stands: a change to the button above also reaches the toolbar
    // and, through it, the toggle.
    GuiStyle toolbar = button;
    toolbar.name = "toolbar";
    // The order is left, right, top, bottom. Zero at the sides leaves no margin between
    // neighbouring cells.
    toolbar.margin = {0, 0, 4, 4};
    toolbar.active = State(buttonOn, hoverText);
    add(toolbar);

    // Starting from the toolbar rather than the button gives the toggle the "on" texture in its
    // active state.
    GuiStyle toggle = toolbar;
    toggle.name = "toggle";
    toggle.margin = {4, 4, 4, 4};
    add(toggle);

    GuiStyle boxStyle = Named("box");
    boxStyle.alignment = TextAnchor::UpperCenter;
    boxStyle.padding = {4, 4, 4, 4};
    boxStyle.margin = {4, 4, 4, 4};
    // The four states share one texture, so the box looks the same whether hovered, pressed or
    // focused.
    boxStyle.normal = boxStyle.hover = boxStyle.active = boxStyle.focused = State(box, text);
    add(boxStyle);

    GuiStyle textField = Named("textField");
    textField.alignment = TextAnchor::MiddleLeft;
    textField.padding = {4, 4, 3, 3};
    textField.margin = {4, 4, 4, 4};
    textField.stretchWidth = true;
    textField.clipping = TextClipping::Clip;
    textField.normal = State(field, text);
    textField.hover = State(fieldHover, hoverText);
    textField.active = State(fieldFocused, hoverText);
    textField.focused = State(fieldFocused, hoverText);
    add(textField);

    // Takes over the field's colours and clipping; only the text layout differs.
    GuiStyle textArea = textField;
    textArea.name = "textArea";
    textArea.alignment = TextAnchor::UpperLeft;
    textArea.wordWrap = true;
    add(textArea);

    GuiStyle windowStyle = Named("window");
    windowStyle.alignment = TextAnchor::UpperCenter;
    windowStyle.padding = {8, 8, 22, 8};  // the top band holds the title
    windowStyle.normal = windowStyle.hover = windowStyle.active = windowStyle.focused = State(window, text);
    add(windowStyle);

    GuiStyle slider = Named("horizontalSlider");
    slider.fixedHeight = 12;
    slider.margin = {4, 4, 4, 4};
    slider.stretchWidth = true;
    slider.normal = slider.hover = slider.active = slider.focused = State(track, text);
    add(slider);

    GuiStyle sliderThumb = Named("horizontalSliderThumb");
    sliderThumb.fixedWidth = 12;
    sliderThumb.normal = sliderThumb.focused = State(thumb, text);
    sliderThumb.hover = sliderThumb.active = State(thumbHover, text);
    add(sliderThumb);

    return styles;
}

// ---- JSON reading. Each reader returns false after one warning naming PATH.

class SkinReader {
public:
    // Keeps a view, not a copy: the characters of the name must outlive the reader.
    explicit SkinReader(std::string_view skinName) : skinName_(skinName) {}

    void Warn(const std::string& path, std::string_view what) const {
        Log::Warning("GUI skin \"" + std::string(skinName_) + "\": " + path + ": " + std::string(what));
    }

    bool Number(const json& value, const std::string& path, float& out) const {
        // Warn returns nothing, so the comma operator runs it and then yields false. The output is
        // not touched on failure, here and in the other readers, which is what lets a style keep
        // its inherited value.
        if (!value.is_number()) return Warn(path, "expected a number"), false;
        out = value.get<float>();
        return true;
    }

    bool WholeNumber(const json& value, const std::string& path, int& out) const {
        // 12 and 12.0 pass, 12.5 does not. The limit of 10000 either way also keeps the conversion
        // to int below within range; negative numbers are accepted.
        if (!value.is_number() || std::floor(value.get<double>()) != value.get<double>() ||
            std::abs(value.get<double>()) > 10000.0) {
            return Warn(path, "expected a whole number of pixels"), false;
        }
        out = value.get<int>();
        return true;
    }

    bool Bool(const json& value, const std::string& path, bool& out) const {
        if (!value.is_boolean()) return Warn(path, "expected true or false"), false;
        out = value.get<bool>();
        return true;
    }

    bool String(const json& value, const std::string& path, std::string& out) const {
        if (!value.is_string()) return Warn(path, "expected a text"), false;
        out = value.get<std::string>();
        return true;
    }

    bool Offset(const json& value, const std::string& path, RectOffset& out) const {
        float v[4];
        if (!FloatArray(value, path, v, 4, 4, "expected [left, right, top, bottom]")) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }

    bool Vector(const json& value, const std::string& path, Vector2& out) const {
        float v[2];
        if (!FloatArray(value, path, v, 2, 2, "expected [x, y]")) return false;
        out = {v[0], v[1]};
        return true;
    }

    bool ColorValue(const json& value, const std::string& path, Color& out) const {
        if (value.is_string()) return HexColor(value.get<std::string>(), path, out);
        // The alpha is preset because three numbers are enough: [1, 0.5, 0] comes out opaque.
        // Array channels are taken as given, without clamping.
        float v[4] = {0, 0, 0, 1};
        if (!FloatArray(value, path, v, 3, 4, "expected [r, g, b(, a)] or \"#RRGGBB(AA)\"")) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }

    // The position of the matching name is cast to the enum, so the names must be listed in the
    // order of the enumerators, counted from 0. Matching is case-sensitive.
    template <class Enum, size_t N>
    bool EnumValue(const json& value, const std::string& path, const char* const (&names)[N],
                   Enum& out) const {
        if (value.is_string()) {
            for (size_t i = 0; i < N; ++i) {
                if (value.get<std::string>() == names[i]) {
                    out = static_cast<Enum>(i);
                    return true;
                }
            }
        }
        // Reached for an unknown name as well as for a value that is not a string, so the warning
        // lists what is allowed.
        std::string allowed;
        for (size_t i = 0; i < N; ++i) allowed += (i == 0 ? "" : ", ") + std::string(names[i]);
        Warn(path, "expected one of " + allowed);
        return false;
    }

    // Writes over the given state key by key; whatever the file leaves out stays as inherited. A
    // bad key does not stop the others from being read.
    void ReadState(const json& value, const std::string& path, GuiStyleState& state) const {
        if (!value.is_object()) return Warn(path, "expected an object");
        for (const auto& [key, item] : value.items()) {
            const std::string itemPath = JsonChildPath(path, key);
            if (key == "background") {
                std::string textureName;
                if (!String(item, itemPath, textureName)) continue;
                // An empty name takes an inherited background away, whereas leaving the key out
                // keeps it.
                state.background = textureName.empty() ? nullptr : Texture::Load(textureName);
            } else if (key == "backgroundColor") {
                ColorValue(item, itemPath, state.backgroundColor);
            } else if (key == "textColor") {
                ColorValue(item, itemPath, state.textColor);
            } else {
                Warn(itemPath, "unknown key");
            }
        }
    }

    // Expects an object, which SkinBuilder::Build has checked, and a style already filled from its
    // base. Only the keys present are written over it.
    void ReadStyle(const json& value, const std::string& path, GuiStyle& style) const {
        // "MiddleCenter" is at index 4 and becomes the enumerator with value 4; reordering these
        // tables would silently change what files mean.
        static constexpr const char* kAnchors[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                   "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                   "LowerLeft",  "LowerCenter",  "LowerRight"};
        static constexpr const char* kFontStyles[] = {"Normal", "Bold"};
        static constexpr const char* kClippings[] = {"Overflow", "Clip"};
        for (const auto& [key, item] : value.items()) {
            const std::string p = JsonChildPath(path, key);
            if (key == "base") {
                continue;  // resolved before the style is read
            } else if (key == "font") {
                String(item, p, style.font);
            } else if (key == "fontSize") {
                WholeNumber(item, p, style.fontSize);
            } else if (key == "fontStyle") {
                EnumValue(item, p, kFontStyles, style.fontStyle);
            } else if (key == "alignment") {
                EnumValue(item, p, kAnchors, style.alignment);
            } else if (key == "wordWrap") {
                Bool(item, p, style.wordWrap);
            } else if (key == "clipping") {
                EnumValue(item, p, kClippings, style.clipping);
            } else if (key == "padding") {
                Offset(item, p, style.padding);
            } else if (key == "margin") {
                Offset(item, p, style.margin);
            } else if (key == "contentOffset") {
                Vector(item, p, style.contentOffset);
            } else if (key == "fixedWidth") {
                Number(item, p, style.fixedWidth);
            } else if (key == "fixedHeight") {
                Number(item, p, style.fixedHeight);
            } else if (key == "stretchWidth") {
                Bool(item, p, style.stretchWidth);
            } else if (key == "stretchHeight") {
                Bool(item, p, style.stretchHeight);
            } else if (key == "normal") {
                ReadState(item, p, style.normal);
            } else if (key == "hover") {
                ReadState(item, p, style.hover);
            } else if (key == "active") {
                ReadState(item, p, style.active);
            } else if (key == "focused") {
                ReadState(item, p, style.focused);
            } else {
                Warn(p, "unknown key");
            }
        }
    }

private:
    // The output may be partly written when this returns false: [1, 2, "x", 4] stores two numbers
    // first. Callers therefore read into a local array and copy it only on success.
    bool FloatArray(const json& value, const std::string& path, float* out, size_t minCount, size_t maxCount,
                    std::string_view what) const {
        if (!value.is_array() || value.size() < minCount || value.size() > maxCount)
            return Warn(path, what), false;
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) return Warn(path, what), false;
            out[i] = value[i].get<float>();
        }
        return true;
    }

    bool HexColor(const std::string& text, const std::string& path, Color& out) const {
        // Either 6 or 8 hex digits after the sign. The check must come before std::stoi, which
        // throws on text without digits and would accept a sign or leading space.
        const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                             text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shapeOk) return Warn(path, "expected \"#RRGGBB\" or \"#RRGGBBAA\""), false;
        float channels[4] = {0, 0, 0, 1};
        // Two digits per turn, three turns for 7 characters and four for 9. "#FF8000" gives
        // 255/255 = 1, 128/255 ≈ 0.502 and 0, with alpha left at 1.
        for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            channels[i] = static_cast<float>(std::stoi(text.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }

    std::string_view skinName_;
};

// Builds the styles of a file in dependency order, so that "base" may name a style defined later in
// the same file; a cycle is reported and broken.
class SkinBuilder {
public:
    // Holds references only, so the JSON, the reader and the output map must outlive the builder.
    // The map is expected to hold the built-in styles already.
    SkinBuilder(const json& styles, const SkinReader& reader,
                std::map<std::string, GuiStyle, std::less<>>& out)
        : styles_(styles), reader_(reader), out_(out) {}

    void BuildAll() {
        // An entry already built as the base of an earlier one returns at once.
        for (const auto& [name, value] : styles_.items()) Build(name);
    }

private:
    // Builds one entry depth first: its base in the file, then a copy of that base, then the
    // entry's own keys on top.
    void Build(const std::string& name) {
        if (done_.count(name) != 0) return;
        const std::string path = JsonChildPath("/styles", name);
        const json& value = styles_.at(name);
        if (!value.is_object()) {
            // Marked as done so that the warning comes once, even when the name is reached both as
            // a base and from BuildAll. A built-in style of that name stays as it was.
            done_.insert(name);
            return reader_.Warn(path, "expected an object");
        }
        if (!inProgress_.insert(name).second) return;

        GuiStyle style;
        std::string base = name;  // by default a file entry restyles the built-in style of its name
        bool explicitBase = false;
        if (auto it = value.find("base"); it != value.end()) {
            explicitBase = reader_.String(*it, JsonChildPath(path, "base"), base);
            if (!explicitBase) base = name;
        }
        // A style naming itself as base means the built-in one, so there is nothing to build
        // first. A base absent from the file is simply looked up in the output map below.
        if (explicitBase && base != name && styles_.contains(base)) {
            // Say A is based on B and B on A. Building A starts B, which finds A in progress,
            // warns and does not descend again. B then starts from the built-in A if there is one,
            // else from defaults, and A is finished on top of B.
            if (inProgress_.count(base) != 0) {
                reader_.Warn(JsonChildPath(path, "base"), "\"" + base + "\" is based on this style in turn");
            } else {
                Build(base);
            }
        }
        // The base has been built by now, so a restyled base is found in its new form. It is
        // copied, so later changes to it do not reach this style. A new name without a base starts
        // from a default GuiStyle, without a warning.
        if (auto found = out_.find(base); found != out_.end()) {
            style = found->second;
        } else if (explicitBase) {
            reader_.Warn(JsonChildPath(path, "base"), "no style \"" + base + "\"");
        }
        reader_.ReadStyle(value, path, style);
        // The copy brought along the base's name, which must be replaced before storing.
        style.name = name;
        out_.insert_or_assign(name, std::move(style));
        inProgress_.erase(name);
        done_.insert(name);
    }

    const json& styles_;
    const SkinReader& reader_;
    std::map<std::string, GuiStyle, std::less<>>& out_;
    // Finished names are skipped; names in progress are the chain from the entry being built back
    // to the one that started it, and reveal a cycle.
    std::set<std::string> done_;
    std::set<std::string> inProgress_;
};

// Built on first use and kept until the program ends. Skins copy the styles but share the textures
// behind them.
const std::map<std::string, GuiStyle, std::less<>>& BuiltInStyleSet() {
    static const std::map<std::string, GuiStyle, std::less<>> styles = BuiltInStyles();
    return styles;
}

// A missing or damaged skin file does not fail a scene that names it.
const bool kSkinLoaderRegistered = (AssetLoaders::Register<GuiSkin>(&GuiSkin::LoadOrStandIn), true);

}  // namespace

// The set is copied, so changing a style in one skin leaves the built-in set and the other skins
// alone.
GuiSkin::GuiSkin(std::string name) : name_(std::move(name)), styles_(BuiltInStyleSet()) {}

// Every caller gets the same skin, so a style changed through it changes for all who hold it.
const std::shared_ptr<GuiSkin>& GuiSkin::BuiltIn() {
    (void)kSkinLoaderRegistered;
    static const std::shared_ptr<GuiSkin> skin = std::make_shared<GuiSkin>("builtin");
    return skin;
}

// Holds the built-in styles under the requested name and does not warn about missing ones;
// otherwise each custom style of an absent skin would add its own warning.
std::shared_ptr<GuiSkin> GuiSkin::StandIn(std::string name) {
    auto skin = std::make_shared<GuiSkin>(std::move(name));
    skin->quietFallbacks_ = true;
    return skin;
}

// Returns nullptr on failure with the reason left as the last error, which LoadOrStandIn puts into
// its warning. Faults inside single styles are only logged and still give a skin.
std::shared_ptr<GuiSkin> GuiSkin::Load(std::string_view name) {
    const std::string shown = std::string(name) + ".json";
    if (!Resources::IsValidName(name)) {
        AssetLoaders::SetLastError("\"" + std::string(name) + "\" is not a valid resource name");
        return nullptr;
    }
    const std::optional<TextAsset> text = Resources::LoadText(name);
    if (!text) {
        AssetLoaders::SetLastError("no readable file " + shown + " in the resources");
        return nullptr;
    }
    std::string error;
    auto skin = FromJson(text->text, name, error);
    if (!skin) AssetLoaders::SetLastError(shown + ": " + error);
    return skin;
}

std::shared_ptr<GuiSkin> GuiSkin::LoadOrStandIn(std::string_view name) {
    if (std::shared_ptr<GuiSkin> skin = Load(name)) return skin;
    // A skin that several components of a scene name is reported once: while its stand-in lives,
    // later loads share it.
    static std::map<std::string, std::weak_ptr<GuiSkin>, std::less<>> standIns;
    if (const auto found = standIns.find(name); found != standIns.end()) {
        if (std::shared_ptr<GuiSkin> standIn = found->second.lock()) {
            // The failed Load set an error, but this call does deliver a skin, so the error must
            // not remain.
            AssetLoaders::SetLastError("");
            return standIn;
        }
    }
    // The message reads the last error, so it has to be written before the error is cleared.
    Log::Warning("GUI skin \"" + std::string(name) + "\" not loaded: " + AssetLoaders::LastError() +
                 "; using the built-in styles");
    AssetLoaders::SetLastError("");
    std::shared_ptr<GuiSkin> standIn = StandIn(std::string(name));
    standIns[std::string(name)] = standIn;
    return standIn;
}

// The error is written only when nullptr is returned. An object without "styles" is accepted and
// gives the built-in look.
std::shared_ptr<GuiSkin> GuiSkin::FromJson(std::string_view jsonText, std::string_view sourceName,
                                           std::string& error) {
    JsonParseResult parsed = ParseJson(jsonText);
    if (!parsed) {
        error = parsed.error;
        return nullptr;
    }
    // A reference into the parse result, which has to stay alive for the rest of the function.
    const json& root = *parsed.value;
    if (!root.is_object()) {
        error = "the file must hold a JSON object";
        return nullptr;
    }
    auto skin = std::make_shared<GuiSkin>(std::string(sourceName));
    const SkinReader reader(sourceName);
    for (const auto& [key, value] : root.items()) {
        if (key == "styles") {
            if (!value.is_object()) {
                reader.Warn("/styles", "expected an object of styles by name");
                continue;
            }
            // Writes straight into the new skin's map, where the constructor has put the built-in
            // styles that entries may build on.
            SkinBuilder(value, reader, skin->styles_).BuildAll();
        } else {
            reader.Warn(JsonChildPath("", key), "unknown key");
        }
    }
    return skin;
}

// The skin's own styles come before the fallbacks, so a style set later under a missing name takes
// over on the next call. References stay valid as styles are added, because map nodes do not move.
GuiStyle& GuiSkin::Style(std::string_view name) {
    if (auto it = styles_.find(name); it != styles_.end()) return it->second;
    if (auto it = fallbacks_.find(name); it != fallbacks_.end()) return it->second;
    // Reached once per missing name, since the fallback is kept below and found by later calls.
    if (!quietFallbacks_) {
        Log::Warning("GUI style \"" + std::string(name) + "\" not found in skin \"" + name_ +
                     "\"; using the default style");
    }
    // Taken from the built-in set rather than this skin, so a restyled "label" does not affect it.
    GuiStyle fallback = BuiltInStyleSet().at("label");
    fallback.name = std::string(name);
    return fallbacks_.emplace(std::string(name), std::move(fallback)).first->second;
}

// Unlike Style it neither warns nor adds anything, and it ignores fallbacks: a missing name gives
// nullptr even after Style has answered for it.
const GuiStyle* GuiSkin::FindStyle(std::string_view name) const {
    auto it = styles_.find(name);
    return it != styles_.end() ? &it->second : nullptr;
}

void GuiSkin::SetStyle(GuiStyle style) {
    // The key is copied out first because the style, name included, is moved into the map in the
    // same call. A style of that name is replaced.
    std::string name = style.name;
    styles_.insert_or_assign(std::move(name), std::move(style));
}

// Fallbacks made by Style are left out, so asking for a missing style does not change this list.
std::set<std::string> GuiSkin::StyleNames() const {
    std::set<std::string> names;
    for (const auto& [name, style] : styles_) names.insert(name);
    return names;
}

}  // namespace vtr
