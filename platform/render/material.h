#pragma once
// Materials: how a surface is shaded. A material names one of the engine's built-in shaders and
// carries a main colour, a main texture with offset and scale, and named float properties.
//
// Shaders (by name, for Shader::Find and the "shader" key of material files):
//   "Diffuse"      lit by the sun, the ambient light and the nearest point and spot lights; receives
//                  the sun's shadow on the higher quality levels. Colour × texture.
//   "Unlit"        colour × texture, no lighting.
//   "Transparent"  colour × texture, alpha multiplied by the vertex colour's alpha (skid marks, the
//                  racing line); blended, drawn after opaque surfaces, writes no depth.
//   "Lamp"         lit like "Diffuse" plus a glow of colour × texture × "_Intensity" / 3, so that 3
//                  (a lamp switched on) glows at full strength and 0 not at all.
// A material of any other shader whose colour's alpha is below 1 is blended too, lit as its shader
// lights it (the ghost car of the best lap): drawn after opaque surfaces, writing no depth.
//
// Material files are JSON resources (resources/materials/red_paint.json is "materials/red_paint"):
//   {"shader": "Diffuse", "color": [1, 0, 0, 1], "mainTexture": "textures/paint",
//    "mainTextureOffset": [0, 0], "mainTextureScale": [1, 1], "floats": {"_Intensity": 0}}
// Every key is optional. A file that is missing or does not parse gives one warning and a magenta
// "Unlit" material under that name, so the fault shows on screen.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/fields.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"

namespace vtr {

class Texture;

enum class ShaderKind { Diffuse, Unlit, Transparent, Lamp };

class Shader {
public:
    // The built-in shader of that name, or nullptr when there is none.
    static const Shader* Find(std::string_view name);
    static const Shader& Of(ShaderKind kind);

    const std::string& Name() const { return name_; }
    ShaderKind Kind() const { return kind_; }
    bool IsTransparent() const { return kind_ == ShaderKind::Transparent; }
    bool IsLit() const { return kind_ == ShaderKind::Diffuse || kind_ == ShaderKind::Lamp; }

    Shader(std::string name, ShaderKind kind) : name_(std::move(name)), kind_(kind) {}

private:
    std::string name_;
    ShaderKind kind_;
};

class Material {
public:
    // A new material drawn with SHADER ("Diffuse" when null), white, without texture.
    explicit Material(const Shader* shader = nullptr);
    // A copy: a new, independent instance with the same shader and properties.
    Material(const Material& copyOf);
    Material& operator=(const Material&) = delete;
    ~Material();

    // A material file by resource name; never nullptr (see above for a missing file).
    static std::shared_ptr<Material> Load(std::string_view name);
    // Parses a material file's text; nullptr with one warning naming SOURCENAME on bad input.
    static std::shared_ptr<Material> FromJson(std::string_view text, std::string_view sourceName);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const Shader& GetShader() const { return *shader_; }
    void SetShader(const Shader& shader) { shader_ = &shader; }

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

    // May be empty.
    const std::shared_ptr<Texture>& MainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> texture);
    // Texture coordinates are uv × scale + offset; scrolling the offset animates the texture.
    const Vector2& MainTextureOffset() const { return mainTextureOffset_; }
    void SetMainTextureOffset(const Vector2& offset) { mainTextureOffset_ = offset; }
    const Vector2& MainTextureScale() const { return mainTextureScale_; }
    void SetMainTextureScale(const Vector2& scale) { mainTextureScale_ = scale; }

    // Drawn blended after the opaque surfaces: the "Transparent" shader, or a colour alpha below 1.
    bool IsBlended() const { return shader_->IsTransparent() || color_.a < 1.0f; }

    // Named float properties ("_Intensity"). Setting an existing name allocates nothing.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float defaultValue = 0.0f) const;
    bool HasFloat(std::string_view name) const;

    // Every built-in shader draws in one pass.
    int PassCount() const { return 1; }
    // Makes this material current for the immediate lines that follow (colour, blending). False,
    // with nothing changed, for a pass this material does not have.
    bool SetPass(int pass) const;

private:
    std::string name_;
    const Shader* shader_;
    Color color_ = Color::white;
    std::shared_ptr<Texture> mainTexture_;
    Vector2 mainTextureOffset_ = Vector2::zero;
    Vector2 mainTextureScale_ = Vector2::one;
    std::vector<std::pair<std::string, float>> floats_;
};

template <>
struct AssetTraits<Material> {
    static constexpr std::string_view kind = "Material";
};

}  // namespace vtr
