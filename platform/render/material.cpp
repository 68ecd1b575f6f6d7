/*
 * Builds materials from JSON resources and shares them by name. Load looks in a cache of weak
 * pointers, then reads the resource and passes it to FromJson, and falls back to a magenta
 * placeholder if either step yields nothing. Materials point into a fixed table of built-in
 * shaders. SetPass lends the material to ImmediateLines as a raw pointer, which the destructor
 * withdraws.
 */
#include "platform/render/material.h"

#include <array>
#include <map>
#include <set>

#include "platform/base/log.h"
#include "platform/io/json.h"
#include "platform/io/resources.h"
#include "platform/render/immediate_lines.h"
#include "platform/render/texture.h"

namespace vtr {
namespace {

// Shader::Of indexes this array with the enum's value, so the order must match ShaderKind. The
// array is static because materials keep plain pointers into it.
const std::array<Shader, 4>& BuiltInShaders() {
    static const std::array<Shader, 4> shaders{
        Shader("Diffuse", ShaderKind::Diffuse), Shader("Unlit", ShaderKind::Unlit),
        Shader("Transparent", ShaderKind::Transparent), Shader("Lamp", ShaderKind::Lamp)};
    return shaders;
}

// Materials alive by resource name: every renderer naming the same file shares one asset (and
// makes its own instance when code changes it through Renderer::Materials()).
std::map<std::string, std::weak_ptr<Material>, std::less<>>& Cache() {
    // Weak pointers let a material die with its last user. The transparent comparison allows
    // lookups by string_view without building a string.
    static std::map<std::string, std::weak_ptr<Material>, std::less<>> cache;
    return cache;
}

// True the first time a name is passed and false from then on; asking is what records the name.
bool FirstWarningFor(std::string_view name) {
    static std::set<std::string, std::less<>> warned;
    return warned.emplace(name).second;
}

// Unlit, so the warning colour shows whatever the lights do. It keeps the requested name, which
// tells which resource failed.
std::shared_ptr<Material> Placeholder(std::string_view name) {
    auto material = std::make_shared<Material>(&Shader::Of(ShaderKind::Unlit));
    material->SetName(std::string(name));
    material->SetColor(Color::magenta);
    return material;
}

// OUT needs room for maxCount floats. Entries past the array's end keep the caller's defaults: [1,
// 0.5, 0] read as a colour leaves alpha at 1. On false, OUT may be partly overwritten.
bool ReadNumbers(const nlohmann::json& value, float* out, size_t minCount, size_t maxCount) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) return false;
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

struct LoaderRegistration {
    LoaderRegistration() {
        AssetLoaders::Register<Material>([](std::string_view name) { return Material::Load(name); });
    }
};
// Exists for its constructor, which registers the loader during static initialisation.
const LoaderRegistration registration;

}  // namespace

// The match is exact, including case; an unknown name gives null.
const Shader* Shader::Find(std::string_view name) {
    for (const Shader& shader : BuiltInShaders()) {
        if (shader.Name() == name) return &shader;
    }
    return nullptr;
}

const Shader& Shader::Of(ShaderKind kind) {
    return BuiltInShaders()[static_cast<size_t>(kind)];
}

Material::Material(const Shader* shader)
    : shader_(shader != nullptr ? shader : &Shader::Of(ShaderKind::Diffuse)) {}

// The copy shares the texture object but has its own colour and floats. It does not enter the
// cache, so Load() goes on returning the original under that name.
Material::Material(const Material& copyOf)
    : name_(copyOf.name_),
      shader_(copyOf.shader_),
      color_(copyOf.color_),
      mainTexture_(copyOf.mainTexture_),
      mainTextureOffset_(copyOf.mainTextureOffset_),
      mainTextureScale_(copyOf.mainTextureScale_),
      floats_(copyOf.floats_) {}

Material::~Material() {
    ImmediateLines::ForgetMaterial(this);
}

// Absent keys keep their defaults and unknown keys are ignored, but one malformed value rejects
// the whole material with a warning and a null result.
std::shared_ptr<Material> Material::FromJson(std::string_view text, std::string_view sourceName) {
    const std::string source(sourceName);
    auto parsed = ParseJson(text);
    if (!parsed) {
        Log::Warning("Material \"" + source + "\" does not parse: " + parsed.error);
        return nullptr;
    }
    const nlohmann::json& json = *parsed.value;
    if (!json.is_object()) {
        Log::Warning("Material \"" + source + "\" must be a JSON object");
        return nullptr;
    }
    // Returns a null pointer of the function's own type, so each check can warn and leave in one
    // statement.
    auto fail = [&source](const std::string& what) {
        Log::Warning("Material \"" + source + "\": " + what);
        return std::shared_ptr<Material>();
    };

    const Shader* shader = &Shader::Of(ShaderKind::Diffuse);
    if (auto it = json.find("shader"); it != json.end()) {
        // A value that is not a string is treated like an unknown shader name.
        shader = it->is_string() ? Shader::Find(it->get<std::string>()) : nullptr;
        if (shader == nullptr)
            return fail("\"shader\" must be one of \"Diffuse\", \"Unlit\", \"Transparent\", \"Lamp\"");
    }
    auto material = std::make_shared<Material>(shader);
    material->SetName(source);
    if (auto it = json.find("color"); it != json.end()) {
        float c[4] = {1, 1, 1, 1};
        if (!ReadNumbers(*it, c, 3, 4))
            return fail("\"color\" must be [r, g, b] or [r, g, b, a] with numbers 0..1");
        material->SetColor({c[0], c[1], c[2], c[3]});
    }
    if (auto it = json.find("mainTexture"); it != json.end()) {
        if (!it->is_string()) return fail("\"mainTexture\" must be a texture's resource name");
        // An empty name is accepted and leaves the material without a texture.
        if (!it->get<std::string>().empty()) material->SetMainTexture(Texture::Load(it->get<std::string>()));
    }
    for (const char* key : {"mainTextureOffset", "mainTextureScale"}) {
        auto it = json.find(key);
        if (it == json.end()) continue;
        float v[2] = {0, 0};
        if (!ReadNumbers(*it, v, 2, 2)) return fail(std::string("\"") + key + "\" must be [x, y]");
        if (std::string_view(key) == "mainTextureOffset") {
            material->SetMainTextureOffset({v[0], v[1]});
        } else {
            material->SetMainTextureScale({v[0], v[1]});
        }
    }
    if (auto it = json.find("floats"); it != json.end()) {
        if (!it->is_object()) return fail("\"floats\" must be an object of names and numbers");
        for (const auto& [name, value] : it->items()) {
            if (!value.is_number()) return fail("float \"" + name + "\" must be a number");
            material->SetFloat(name, value.get<float>());
        }
    }
    return material;
}

// Never returns null. The cache and the placeholder together mean that callers naming the same
// resource share one object, even a failed one.
std::shared_ptr<Material> Material::Load(std::string_view name) {
    auto& cache = Cache();
    if (auto found = cache.find(name); found != cache.end()) {
        // An expired entry falls through to a fresh load and is overwritten below.
        if (auto alive = found->second.lock()) return alive;
    }
    std::shared_ptr<Material> material;
    if (auto text = Resources::LoadText(name)) {
        material = FromJson(text->text, name);
    } else if (FirstWarningFor(name)) {
        Log::Warning("Material \"" + std::string(name) + "\" not found in the resources; showing it magenta");
    }
    if (material == nullptr) material = Placeholder(name);
    // Placeholders are cached too, so the resource is not tried again until the last user lets go
    // of the placeholder.
    cache[std::string(name)] = material;
    return material;
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    mainTexture_ = std::move(texture);
}

// Overwrites an existing entry, so a name occurs once at most and the lookups below can stop at
// the first match.
void Material::SetFloat(std::string_view name, float value) {
    for (auto& [key, stored] : floats_) {
        if (key == name) {
            stored = value;
            return;
        }
    }
    floats_.emplace_back(std::string(name), value);
}

// A stored value equal to defaultValue looks the same as a missing one; HasFloat tells them apart.
float Material::GetFloat(std::string_view name, float defaultValue) const {
    for (const auto& [key, stored] : floats_) {
        if (key == name) return stored;
    }
    return defaultValue;
}

bool Material::HasFloat(std::string_view name) const {
    for (const auto& entry : floats_) {
        if (entry.first == name) return true;
    }
    return false;
}

// Affects vertices added from now on. An out-of-range pass returns false and leaves the previous
// material current.
bool Material::SetPass(int pass) const {
    if (pass < 0 || pass >= PassCount()) return false;
    ImmediateLines::SetMaterial(this);
    return true;
}

}  // namespace vtr
