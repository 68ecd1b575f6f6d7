/*
 * Draws the culled lists with OpenGL 3.3. Init has to succeed first: it compiles the programs and
 * makes the shared buffers, the white texture and the shadow map. RenderShadowMap must run before
 * a RenderCamera that samples its result; DrawImmediate and DrawGizmos then draw over the
 * framebuffer and depth that pass left, and FinishFrame resets the GL state. Meshes are uploaded
 * into a cache keyed by address, while lines, text and particles share one stream buffer that is
 * refilled for each draw. The pass stamp tells when a program's matrix and lights are out of date.
 */
#include "platform/render/detail/gl_backend.h"

// clang-format off
#include <epoxy/gl.h>  // before any other GL header
// clang-format on
#include <stb_easy_font.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/render/detail/gizmo_lines.h"
#include "platform/render/detail/mesh_upload.h"
#include "platform/render/immediate_lines.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/terrain.h"
#include "platform/render/text_mesh_3d.h"
#include "platform/render/texture.h"

namespace vtr::detail {
namespace {

// ---- Shaders. Mesh uv (0, 0) is the image's bottom-left; textures are stored top row first, so the
// vertex shaders flip v.

// Lighting. The sun's diffuse term is worked out per vertex: the game's meshes are faceted (each
// face has its own vertices), so per vertex is per face, and the coarse ground grids are smooth
// enough for it. Only the shadow lookup stays per pixel. The point and spot lights are worked out
// per pixel, in the variants drawn while such lights shine (LOCAL_LIGHTS): on a software rasteriser
// the pixel stage is what a frame costs, so the common case carries no loop and no extra varyings.
constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uWorldToClip;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST;  // xy scale, zw offset
uniform mat4 uShadowMatrix;
uniform vec3 uSunDirection;
uniform float uLayerTile;
// Only what each shader reads is passed on: every varying costs set-up work per triangle.
#ifdef LIGHTING
out float vSun;  // the sun's Lambert term
#endif
#ifdef LOCAL_LIGHTS
out vec3 vWorld;
out vec3 vNormal;
#endif
#ifdef TRANSPARENT
out float vAlpha;
#endif
#ifdef TERRAIN
out vec2 vSplatUV;
out vec2 vLayerUV;
#else
out vec2 vUV;
#endif
#ifdef SHADOWS
out vec3 vShadow;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#ifdef LIGHTING
    vec3 normal = normalize(uNormalMatrix * aNormal);
    vSun = max(dot(normal, -uSunDirection), 0.0);
#endif
#ifdef LOCAL_LIGHTS
    vWorld = world.xyz;
    vNormal = normal;
#endif
#ifdef TRANSPARENT
    vAlpha = aColor.a;
#endif
#ifdef TERRAIN
    vSplatUV = aUV;
    vLayerUV = world.xz / uLayerTile;
#else
    vec2 uv = aUV * uTexST.xy + uTexST.zw;
    vUV = vec2(uv.x, 1.0 - uv.y);
#endif
#ifdef SHADOWS
    // The sun's projection is orthographic: w stays 1.
    vShadow = (uShadowMatrix * world).xyz;
#endif
    gl_Position = uWorldToClip * world;
}
)";

// Shared by the unlit, transparent and lit programs; the defines from Init select the parts. A
// local light fades with the square of the remaining range, so at half range it gives a quarter. A
// spot's w is the cosine of its outer edge, and a value below −1 means no cone; with w 0.8 the
// light is full from a cosine of 0.85. Splat weights are divided by their sum, so they need not
// add up to 1. The 0.0015 taken off the depth keeps lit surfaces from shadowing themselves.
constexpr const char* kSurfaceFragment = R"(
#ifdef LIGHTING
in float vSun;
#endif
#ifdef LOCAL_LIGHTS
in vec3 vWorld;
in vec3 vNormal;
#endif
#ifdef TRANSPARENT
in float vAlpha;
#endif
#ifdef TERRAIN
in vec2 vSplatUV;
in vec2 vLayerUV;
#else
in vec2 vUV;
#endif
#ifdef SHADOWS
in vec3 vShadow;
#endif
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uIntensity;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
#ifdef LOCAL_LIGHTS
uniform int uLocalCount;
uniform vec4 uLocalPositionRange[4];
uniform vec4 uLocalColor[4];
uniform vec4 uLocalSpot[4];
#endif
#ifdef SHADOWS
uniform sampler2DShadow uShadowMap;
#endif
#ifdef TERRAIN
uniform sampler2D uSplat;
uniform sampler2D uLayer[4];
#endif

#ifdef LIGHTING
float SunVisibility() {
#ifdef SHADOWS
    // Beside the map the border (depth 1) reads lit; beyond its far plane the depth is clamped.
    // Four lookups on the corners of a texel-and-a-half square, each already blending its 2 × 2
    // nearest texels through the linear comparison: the edge fades over about three texels
    // instead of stepping from texel to texel.
    vec2 step = 0.75 / vec2(textureSize(uShadowMap, 0));
    float depth = min(vShadow.z, 1.0) - 0.0015;
    float lit = texture(uShadowMap, vec3(vShadow.xy + vec2(-step.x, -step.y), depth));
    lit += texture(uShadowMap, vec3(vShadow.xy + vec2(step.x, -step.y), depth));
    lit += texture(uShadowMap, vec3(vShadow.xy + vec2(-step.x, step.y), depth));
    lit += texture(uShadowMap, vec3(vShadow.xy + vec2(step.x, step.y), depth));
    return lit * 0.25;
#else
    return 1.0;
#endif
}

vec3 Lighting() {
    vec3 light = uAmbient + uSunColor * (vSun * SunVisibility());
#ifdef LOCAL_LIGHTS
    vec3 n = normalize(vNormal);
    for (int i = 0; i < uLocalCount; ++i) {
        vec3 toLight = uLocalPositionRange[i].xyz - vWorld;
        float distance = length(toLight);
        vec3 l = toLight / max(distance, 1e-4);
        float fade = clamp(1.0 - distance / uLocalPositionRange[i].w, 0.0, 1.0);
        fade *= fade;
        if (uLocalSpot[i].w >= -1.0) {
            float cosAngle = dot(-l, uLocalSpot[i].xyz);
            fade *= smoothstep(uLocalSpot[i].w, mix(uLocalSpot[i].w, 1.0, 0.25), cosAngle);
        }
        light += uLocalColor[i].rgb * max(dot(n, l), 0.0) * fade;
    }
#endif
    return light;
}
#endif

void main() {
#ifdef TERRAIN
    // Only the layers the terrain has are read (TERRAIN_LAYERS of them): each one is a texture fetch
    // per pixel. Unpainted ground shows the first layer.
#if TERRAIN_LAYERS == 0
    // Far away: the layers' mean colours, blended once when the terrain was built.
    vec4 albedo = vec4(texture(uSplat, vSplatUV).rgb, 1.0);
#else
    vec3 first = texture(uLayer[0], vLayerUV).rgb;
#endif
#if TERRAIN_LAYERS == 1
    vec4 albedo = vec4(first, 1.0);
#elif TERRAIN_LAYERS > 1
    vec4 weights = texture(uSplat, vSplatUV);
    float total = weights.r + weights.g;
    vec3 sum = first * weights.r + texture(uLayer[1], vLayerUV).rgb * weights.g;
#if TERRAIN_LAYERS > 2
    total += weights.b;
    sum += texture(uLayer[2], vLayerUV).rgb * weights.b;
#endif
#if TERRAIN_LAYERS > 3
    total += weights.a;
    sum += texture(uLayer[3], vLayerUV).rgb * weights.a;
#endif
    vec4 albedo = vec4(total < 1e-3 ? first : sum / total, 1.0);
#endif
#else
    vec4 albedo = uColor * texture(uTexture, vUV);
#endif
#ifdef LIGHTING
    vec3 rgb = albedo.rgb * Lighting();
#ifdef LAMP
    rgb += albedo.rgb * (uIntensity / 3.0);
#endif
    fragColor = vec4(rgb, albedo.a);
#elif defined(TRANSPARENT)
    fragColor = vec4(albedo.rgb, albedo.a * vAlpha);
#else
    fragColor = albedo;
#endif
}
)";

// Reads the position alone, at location 0 as in the mesh vertex arrays, so the shadow pass can use
// the same arrays as the camera pass.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uWorldToClip;
void main() { gl_Position = uWorldToClip * (uModel * vec4(aPosition, 1.0)); }
)";

// Empty because the shadow framebuffer has no colour attachment; the depth is written without it.
constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Lines, ribbons, 3D text and gizmos: coloured vertices through one matrix.
constexpr const char* kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uWorldToClip;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uWorldToClip * vec4(aPosition, 1.0); }
)";

// Alpha passes through unchanged; whether it blends is up to the GL state of the caller.
constexpr const char* kColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Locations 0, 2 and 3 match the stream vertex array set up in Init, which has no normal at
// location 1.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uWorldToClip;
out vec4 vColor;
out vec2 vUV;
void main() { vColor = aColor; vUV = aUV; gl_Position = uWorldToClip * vec4(aPosition, 1.0); }
)";

// The spot is opaque out to 0.4 of the quad's half width, half transparent at 0.7 and gone at 1.0,
// so the corners stay empty. The texture is sampled even when uUseTexture is 0, so some texture
// has to be bound.
constexpr const char* kParticleFragment = R"(
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform float uUseTexture;
void main() {
    // Without a texture, a soft round spot.
    float spot = 1.0 - smoothstep(0.4, 1.0, length(vUV * 2.0 - 1.0));
    vec4 texel = mix(vec4(1.0, 1.0, 1.0, spot), texture(uTexture, vec2(vUV.x, 1.0 - vUV.y)), uUseTexture);
    fragColor = vColor * texel;
}
)";

// A full-screen triangle; the gradient follows the height of the view ray. The ray to the far
// plane is linear across the screen, so it is worked out per vertex and only normalised per pixel.
constexpr const char* kSkyVertex = R"(
uniform mat4 uClipToWorld;
uniform vec3 uEye;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vec4 far = uClipToWorld * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w - uEye;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root brings the top colour in quickly: a view ray with y 0.25 is already half way.
// Below the horizon the darkening reaches its full quarter at y −0.25.
constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
out vec4 fragColor;
uniform vec4 uTop;
uniform vec4 uHorizon;
void main() {
    vec3 direction = normalize(vDirection);
    float up = clamp(direction.y, 0.0, 1.0);
    vec3 sky = mix(uHorizon.rgb, uTop.rgb, sqrt(up));
    // Below the horizon the ground haze darkens a little.
    sky *= 1.0 - 0.25 * clamp(-direction.y * 4.0, 0.0, 1.0);
    fragColor = vec4(sky, 1.0);
}
)";

// The lit surfaces come in variants: the bases (Diffuse, Lamp, the far terrain's baked colours, and
// Terrain for 1 to 4 layers), each with and without the sun's shadow and the local lights; see
// LitProgram.
enum ProgramId {
    // The values index Impl::programs and programFrameStamp; a new program that is not a lit
    // variant goes before kFirstLit, with a plan of its own in Init.
    kUnlit,
    kTransparent,
    kDepth,
    kColor,
    kParticle,
    kSky,
    kFirstLit,
    // Four variants for each of the three bases without layers and for each layer count: with four
    // terrain layers, 6 + 4 · 7 = 34 programs.
    kProgramCount = kFirstLit + 4 * (3 + kMaxTerrainLayers)
};

// Terrain bases follow Terrain (1 layer) in order of their layer count; TerrainBaked reads no layer.
enum class LitBase { Diffuse, Lamp, TerrainBaked, Terrain };

// The item must have a terrain. A chunk painted with one layer takes the one-layer program however
// many layers its terrain has; a mixed chunk of a three-layer terrain gives Terrain + 2. The
// result may have no named enumerator, which is valid since the enum's underlying type is int. A
// terrain that reports no layers is treated as having one.
LitBase TerrainBase(const DrawItem& item) {
    if (item.terrainBaked) return LitBase::TerrainBaked;
    if (item.terrainSoleLayer >= 0) return LitBase::Terrain;
    return static_cast<LitBase>(static_cast<int>(LitBase::Terrain) +
                                std::clamp(item.terrain->AlphamapLayers(), 1, kMaxTerrainLayers) - 1);
}

// Four consecutive slots per base, shadows adding 2 and local lights 1: Lamp with shadows alone is
// 6 + 4 + 2 = 12. Init stores the programs by this formula and DrawSurface finds them by it.
int LitProgram(LitBase base, bool shadows, bool localLights) {
    return kFirstLit + static_cast<int>(base) * 4 + (shadows ? 2 : 0) + (localLights ? 1 : 0);
}

// Uniform locations of one linked program. A uniform that the variant does not use stays at −1,
// and GL ignores a write to −1, which is why some of the writes below are not guarded.
struct Program {
    GLuint id = 0;
    GLint model = -1, worldToClip = -1, normalMatrix = -1, texST = -1, shadowMatrix = -1;
    GLint color = -1, texture = -1, intensity = -1, sunDirection = -1, sunColor = -1, ambient = -1;
    GLint localCount = -1, localPositionRange = -1, localColor = -1, localSpot = -1;
    GLint shadowMap = -1;
    GLint splat = -1, layers = -1, layerTile = -1;
    GLint useTexture = -1, clipToWorld = -1, eye = -1, top = -1, horizon = -1;
};

// Returns 0 after logging the compiler's message, of which at most 2047 characters are kept.
GLuint Compile(GLenum stage, const std::string& source, const char* name) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("Renderer: shader \"") + name + "\" does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds one program from a shared source and its defines, looks up its uniforms and assigns its
// texture units. False means a stage did not compile or the program did not link, and the reason
// has been logged.
bool Link(Program& program, const char* vertex, const char* fragment, const std::string& defines,
          const char* name) {
    // The version directive has to come before everything else in the source, so the defines
    // follow it and the shader texts carry no version of their own.
    const std::string header = "#version 330 core\n" + defines;
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, name);
    if (vs == 0 || fs == 0) return false;
    program.id = glCreateProgram();
    glAttachShader(program.id, vs);
    glAttachShader(program.id, fs);
    glLinkProgram(program.id);
    // This only marks the shaders: GL keeps them until the program they are attached to goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        Log::Error(std::string("Renderer: shader \"") + name + "\" does not link: " + log);
        return false;
    }
    const GLuint id = program.id;
    // Needs a linked program; names that the variant compiled out come back as −1.
    auto at = [id](const char* uniform) { return glGetUniformLocation(id, uniform); };
    program.model = at("uModel");
    program.worldToClip = at("uWorldToClip");
    program.normalMatrix = at("uNormalMatrix");
    program.texST = at("uTexST");
    program.shadowMatrix = at("uShadowMatrix");
    program.color = at("uColor");
    program.texture = at("uTexture");
    program.intensity = at("uIntensity");
    program.sunDirection = at("uSunDirection");
    program.sunColor = at("uSunColor");
    program.ambient = at("uAmbient");
    program.localCount = at("uLocalCount");
    program.localPositionRange = at("uLocalPositionRange");
    program.localColor = at("uLocalColor");
    program.localSpot = at("uLocalSpot");
    program.shadowMap = at("uShadowMap");
    program.splat = at("uSplat");
    program.layers = at("uLayer");
    program.layerTile = at("uLayerTile");
    program.useTexture = at("uUseTexture");
    program.clipToWorld = at("uClipToWorld");
    program.eye = at("uEye");
    program.top = at("uTop");
    program.horizon = at("uHorizon");
    // Fixed texture units: 0 main/splat, 1..4 terrain layers, 5 shadow map.
    glUseProgram(id);
    // The units are stored in the program object, so setting them once lasts for the program's
    // life. BindTexture and RenderCamera must bind to these same units.
    if (program.texture >= 0) glUniform1i(program.texture, 0);
    if (program.splat >= 0) glUniform1i(program.splat, 0);
    if (program.layers >= 0) {
        // The location is that of the array's first element. A variant that reads fewer than four
        // layers ignores the surplus values.
        const GLint units[4] = {1, 2, 3, 4};
        glUniform1iv(program.layers, 4, units);
    }
    if (program.shadowMap >= 0) glUniform1i(program.shadowMap, 5);
    return true;
}

// Interleaved mesh vertex: 36 bytes.
struct MeshVertex {
    float position[3];
    float normal[3];
    // Sent as normalised bytes, so the shader reads 0..1; a vertex colour above 1 is cut off.
    uint8_t color[4];
    float uv[2];
};

// Stream vertex for lines, ribbons, text and particles: 24 bytes.
struct StreamVertex {
    float position[3];
    uint8_t color[4];
    float uv[2];
};

// Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 and so 128. Values outside
// 0..1 are clamped first, or the cast would wrap them.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void PackColor(const Color& c, uint8_t out[4]) {
    out[0] = ToByte(c.r);
    out[1] = ToByte(c.g);
    out[2] = ToByte(c.b);
    out[3] = ToByte(c.a);
}

// The texture coordinates may be left out for the colour program, which does not read them.
StreamVertex MakeStream(const Vector3& p, const Color& c, float u = 0.0f, float v = 0.0f) {
    StreamVertex s{{p.x, p.y, p.z}, {}, {u, v}};
    PackColor(c, s.color);
    return s;
}

// GL objects of one mesh. The weak owner lets the mesh die while it is cached: Upload uses it to
// notice a reused address and PurgeDeadMeshes to find entries to free. The state is what
// PlanMeshUpload compares the mesh with.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GpuMeshState state;
    std::weak_ptr<Mesh> owner;
};

// Writes the upper left 3 × 3 column by column, as glUniformMatrix3fv expects without transposing:
// out[3] is row 0 of column 1.
void ToMat3(const Matrix4x4& m, float out[9]) {
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = m(r, c);
    }
}

}  // namespace

struct GlBackend::Impl {
    std::array<Program, kProgramCount> programs{};
    // Keyed by address alone, which a later mesh may take over; Upload checks the owner for that
    // reason.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    // The two scratch lists keep their capacity between uploads, so a mesh that changes often does
    // not allocate each time.
    std::vector<MeshVertex> meshScratch;
    std::vector<uint32_t> indexScratch;

    GLuint streamVao = 0;
    GLuint streamVbo = 0;
    // Size of the GL buffer's storage, not of what the last upload put there.
    size_t streamCapacity = 0;  // bytes
    std::vector<StreamVertex> stream;
    std::vector<char> textScratch;

    GLuint skyVao = 0;
    // Bound in place of a missing texture: sampling it gives 1, which leaves the material colour
    // as it is.
    GLuint whiteTexture = 0;
    GLuint shadowFbo = 0;
    GLuint shadowTexture = 0;
    int shadowSize = 0;

    // Per camera pass.
    const LightSetup* lights = nullptr;
    Matrix4x4 worldToClip;
    // Mirrors the program GL has in use, with −1 for none known. Code that calls glUseProgram past
    // UseProgram must reset it, as FinishFrame does.
    int boundProgram = -1;
    // The pass in which a program last got its pass uniforms. The first pass has stamp 1, so the
    // initial zeros count as out of date.
    uint32_t programFrameStamp[kProgramCount] = {};
    uint32_t passStamp = 0;

    GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh);
    void UploadStream();
    void UseProgram(int id);
    void SetPassUniforms(Program& p);
    void BindTexture(int unit, const Texture* texture);
    void DrawSurface(const DrawItem& item);
    void DrawLineRenderers(const CameraPass& pass, DrawCounts& counts);
    void DrawParticles(const CameraPass& pass, DrawCounts& counts);
    void DrawTexts(const CameraPass& pass, DrawCounts& counts);
    void DrawSky(const CameraPass& pass);
};

// Makes no GL call, so the backend can be constructed before a context exists; Init is what needs
// one.
GlBackend::GlBackend() : impl_(std::make_unique<Impl>()) {}

GlBackend::~GlBackend() {
    // The context may already be gone (window closed first); GL objects then died with it.
    (void)impl_;
}

// Needs a current GL context. It stops with false at the first program that fails, or if the
// shadow framebuffer is incomplete; the backend must not draw after that.
bool GlBackend::Init(int shadowMapSize) {
    Impl& s = *impl_;
    struct ProgramPlan {
        int id;
        const char* vertex;
        const char* fragment;
        std::string defines;
        std::string name;
    };
    std::vector<ProgramPlan> plans = {
        {kUnlit, kSurfaceVertex, kSurfaceFragment, "", "Unlit"},
        {kTransparent, kSurfaceVertex, kSurfaceFragment, "#define TRANSPARENT\n", "Transparent"},
        {kDepth, kDepthVertex, kDepthFragment, "", "Shadow depth"},
        {kColor, kColorVertex, kColorFragment, "", "Lines"},
        {kParticle, kParticleVertex, kParticleFragment, "", "Particles"},
        {kSky, kSkyVertex, kSkyFragment, "", "Sky"},
    };
    std::vector<std::pair<LitBase, std::string>> bases = {
        {LitBase::Diffuse, "Diffuse"}, {LitBase::Lamp, "Lamp"}, {LitBase::TerrainBaked, "Terrain baked"}};
    // One base per layer count, numbered upwards from Terrain in the same way as TerrainBase does
    // it.
    for (int layers = 1; layers <= kMaxTerrainLayers; ++layers) {
        bases.emplace_back(static_cast<LitBase>(static_cast<int>(LitBase::Terrain) + layers - 1),
                           "Terrain " + std::to_string(layers));
    }
    for (const auto& [base, baseName] : bases) {
        for (const bool shadows : {false, true}) {
            for (const bool local : {false, true}) {
                std::string defines = "#define LIGHTING\n";
                if (base == LitBase::Lamp) defines += "#define LAMP\n";
                // Relies on the order of LitBase: the terrain bases come last, with TerrainBaked
                // directly before Terrain.
                if (base >= LitBase::TerrainBaked) {
                    // The distance from TerrainBaked is the layer count: 0 for the baked colours,
                    // which selects the shader's far branch, then 1 for Terrain and so on.
                    const int layers = static_cast<int>(base) - static_cast<int>(LitBase::TerrainBaked);
                    defines += "#define TERRAIN\n#define TERRAIN_LAYERS " + std::to_string(layers) + "\n";
                }
                if (shadows) defines += "#define SHADOWS\n";
                if (local) defines += "#define LOCAL_LIGHTS\n";
                std::string name = baseName;
                if (shadows || local) {
                    name += shadows && local ? " (shadows, local lights)"
                            : shadows        ? " (shadows)"
                                             : " (local lights)";
                }
                plans.push_back({LitProgram(base, shadows, local), kSurfaceVertex, kSurfaceFragment,
                                 std::move(defines), std::move(name)});
            }
        }
    }
    for (const ProgramPlan& plan : plans) {
        if (!Link(s.programs[static_cast<size_t>(plan.id)], plan.vertex, plan.fragment, plan.defines,
                  plan.name.c_str()))
            return false;
    }

    // Holds no attributes. The core profile still wants a vertex array bound for a draw whose
    // shader works from gl_VertexID alone.
    glGenVertexArrays(1, &s.skyVao);
    glGenVertexArrays(1, &s.streamVao);
    glGenBuffers(1, &s.streamVbo);
    glBindVertexArray(s.streamVao);
    // The attribute pointers set below remember this buffer by name, so UploadStream can enlarge
    // its storage later without setting them again.
    glBindBuffer(GL_ARRAY_BUFFER, s.streamVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                          reinterpret_cast<void*>(offsetof(StreamVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(StreamVertex),
                          reinterpret_cast<void*>(offsetof(StreamVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                          reinterpret_cast<void*>(offsetof(StreamVertex, uv)));
    glBindVertexArray(0);
    s.stream.reserve(16384);
    // stb_easy_font writes 64 bytes per quad, so this holds 1024 quads.
    s.textScratch.resize(64 * 1024);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minification filter expects mipmaps; with this single level the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    s.shadowSize = shadowMapSize;
    glGenTextures(1, &s.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Together with the comparison mode set below, linear filtering blends four comparison results
    // instead of four depths, which is what the shader's soft edge builds on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beside the map the border's depth 1 compares as lit.
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup gives 1 where the surface's depth is no greater than the stored one, so where
    // nothing nearer to the sun was drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &s.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTexture, 0);
    // With no colour attachment, drawing and reading colour are switched off, or some drivers
    // report the framebuffer as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Error("Renderer: the shadow map framebuffer is incomplete");
        return false;
    }
    glFrontFace(GL_CW);  // clockwise triangles face the viewer in our left-handed frame
    glCullFace(GL_BACK);
    return true;
}

// Returns the GL copy of a mesh, bringing it up to date first. The buffers are rewritten only when
// PlanMeshUpload asks for it. The reference survives later insertions into the map, but not
// PurgeDeadMeshes removing the entry.
GpuMesh& GlBackend::Impl::Upload(const std::shared_ptr<Mesh>& meshOwner) {
    const Mesh& mesh = *meshOwner;
    // A mesh seen for the first time gets an empty entry here, with vao 0.
    GpuMesh& gpu = meshes[&mesh];
    // Another mesh at a freed mesh's address starts afresh.
    if (gpu.state.allocated && gpu.owner.lock() != meshOwner) gpu.state = {};
    // Done once per entry. An entry taken over by another mesh keeps its GL objects, as only its
    // state was reset above.
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        // The index buffer binding belongs to the vertex array, so it is made while the array is
        // bound; the draw calls then need to bind the array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glBindVertexArray(0);
    }
    // Set before the early return below, so that an entry just taken over names its new mesh even
    // if nothing is uploaded.
    gpu.owner = meshOwner;
    const UploadPlan plan = PlanMeshUpload(gpu.state, mesh.Version(), mesh.VertexCount(), mesh.IndexCount());
    if (plan.action == UploadAction::None) return gpu;

    const auto vertexCount = static_cast<size_t>(mesh.VertexCount());
    meshScratch.resize(vertexCount);
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    const auto& uv = mesh.UV();
    for (size_t i = 0; i < vertexCount; ++i) {
        MeshVertex& v = meshScratch[i];
        v.position[0] = positions[i].x;
        v.position[1] = positions[i].y;
        v.position[2] = positions[i].z;
        // Normals, colours and uv may be missing or shorter than the positions: the gaps are
        // filled with up, white and 0, so the buffer has a full record for each vertex.
        const Vector3 n = i < normals.size() ? normals[i] : Vector3::up;
        v.normal[0] = n.x;
        v.normal[1] = n.y;
        v.normal[2] = n.z;
        PackColor(i < colors.size() ? colors[i] : Color::white, v.color);
        v.uv[0] = i < uv.size() ? uv[i].x : 0.0f;
        v.uv[1] = i < uv.size() ? uv[i].y : 0.0f;
    }
    const auto& triangles = mesh.Triangles();
    indexScratch.resize(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) indexScratch[i] = static_cast<uint32_t>(triangles[i]);

    // Unbound first because the index buffer binding below would otherwise replace that of
    // whichever mesh was drawn last.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    // Allocates the planned capacity without data; the two writes below then fill the part in use.
    // Without a reallocation they overwrite the existing storage in place.
    if (plan.action == UploadAction::Reallocate) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.vertexCapacity * sizeof(MeshVertex)),
                     nullptr, GL_DYNAMIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.indexCapacity * sizeof(uint32_t)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexCount * sizeof(MeshVertex)),
                    meshScratch.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(indexScratch.size() * sizeof(uint32_t)), indexScratch.data());
    // Comes after the writes and records the uploaded version, against which the next call's plan
    // is made.
    ApplyMeshUpload(gpu.state, plan, mesh.Version());
    return gpu;
}

// Copies the stream list to the start of the shared buffer, replacing the previous contents.
// Earlier draws are not disturbed, since GL carries commands out in order. Call it after the list
// is complete and before the draw.
void GlBackend::Impl::UploadStream() {
    const size_t bytes = stream.size() * sizeof(StreamVertex);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    if (bytes > streamCapacity) {
        // At least doubles, so a slowly growing stream seldom reallocates: a capacity of 24000
        // bytes asked for 30000 becomes 48000.
        streamCapacity = std::max(bytes, streamCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), stream.data());
}

// Makes a program current and sends its pass uniforms on its first use in a pass. The two checks
// are separate: a program may still be bound from the pass before and yet hold that pass's matrix.
void GlBackend::Impl::UseProgram(int id) {
    Program& p = programs[static_cast<size_t>(id)];
    if (boundProgram != id) {
        glUseProgram(p.id);
        boundProgram = id;
    }
    // Uniform values stay in the program object, so the second and later surfaces of a pass with
    // the same program skip this.
    if (programFrameStamp[id] != passStamp) {
        programFrameStamp[id] = passStamp;
        SetPassUniforms(p);
    }
}

// Works on the program in use, so UseProgram binds it first. The location checks let one function
// serve all programs.
void GlBackend::Impl::SetPassUniforms(Program& p) {
    if (p.worldToClip >= 0) glUniformMatrix4fv(p.worldToClip, 1, GL_FALSE, worldToClip.data());
    // The shadow and gizmo passes set no lights; their programs need the matrix alone.
    if (lights == nullptr) return;
    const LightSetup& l = *lights;
    if (p.sunDirection >= 0)
        glUniform3f(p.sunDirection, l.sunDirection.x, l.sunDirection.y, l.sunDirection.z);
    if (p.sunColor >= 0) {
        // Black makes the sun term zero, so a scene without a sun needs no shader variant of its
        // own.
        const Color c = l.hasSun ? l.sunColor : Color::black;
        glUniform3f(p.sunColor, c.r, c.g, c.b);
    }
    if (p.ambient >= 0) glUniform3f(p.ambient, l.ambient.r, l.ambient.g, l.ambient.b);
    if (p.localCount >= 0) glUniform1i(p.localCount, l.localCount);
    // Sends the whole array from the address of its first float, whatever the light count; the
    // shader's loop stops at uLocalCount. The shader declares four elements, so its array sizes
    // and kMaxLocalLights have to change together.
    if (p.localPositionRange >= 0)
        glUniform4fv(p.localPositionRange, kMaxLocalLights, &l.localPositionRange[0].x);
    if (p.localColor >= 0) glUniform4fv(p.localColor, kMaxLocalLights, &l.localColor[0].x);
    if (p.localSpot >= 0) glUniform4fv(p.localSpot, kMaxLocalLights, &l.localSpot[0].x);
    if (p.shadowMatrix >= 0) glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, l.shadowMatrix.data());
}

// Binds the white texture both for a null texture and for one whose GpuId is 0, so a sampler does
// not read a texture left from an earlier draw.
void GlBackend::Impl::BindTexture(int unit, const Texture* texture) {
    // Select the unit first: a texture uploading itself binds on the active unit.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    const unsigned id = texture != nullptr ? texture->GpuId() : 0;
    glBindTexture(GL_TEXTURE_2D, id != 0 ? id : whiteTexture);
}

// Draws one item: picks the program, sets the uniforms that differ per item, binds the textures,
// then uploads the mesh if needed. It sets no blending, culling or depth state, which the caller
// must have ready.
void GlBackend::Impl::DrawSurface(const DrawItem& item) {
    // Surfaces wholly outside the sun's shadow volume would only read the lit border: they take the
    // plain variant, as do those that receive no shadow.
    const bool shadows = lights != nullptr && lights->shadows && item.receiveShadows &&
                         lights->shadowVolume.Intersects(item.bounds);
    // Decided for the whole pass, not per item: one shining light puts every lit surface on the
    // variant with the loop.
    const bool local = lights != nullptr && lights->localCount > 0;
    int programId = kUnlit;
    if (item.terrain != nullptr) {
        programId = LitProgram(TerrainBase(item), shadows, local);
    } else {
        // Transparent and unlit materials have one program each, so the shadow and light choices
        // above do not affect them.
        switch (item.material->GetShader().Kind()) {
            case ShaderKind::Diffuse:
                programId = LitProgram(LitBase::Diffuse, shadows, local);
                break;
            case ShaderKind::Lamp:
                programId = LitProgram(LitBase::Lamp, shadows, local);
                break;
            case ShaderKind::Transparent:
                programId = kTransparent;
                break;
            case ShaderKind::Unlit:
                programId = kUnlit;
                break;
        }
    }
    UseProgram(programId);
    const Program& p = programs[static_cast<size_t>(programId)];
    glUniformMatrix4fv(p.model, 1, GL_FALSE, item.model.data());
    if (p.normalMatrix >= 0) {
        float normal[9];
        // The inverse transpose keeps normals perpendicular to a surface scaled unevenly: under a
        // scale of (2, 1, 1) a normal's x is halved, not doubled. The shader normalises the
        // result.
        ToMat3(Matrix4x4::Transpose(Matrix4x4::Inverse(item.model)), normal);
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, normal);
    }
    if (item.terrain != nullptr) {
        if (item.terrainBaked) {
            // The baked colours take the splat map's unit, since the far variant reads them
            // through uSplat.
            BindTexture(0, item.terrain->BakedColorTexture().get());
        } else if (item.terrainSoleLayer >= 0) {
            // Unit 1 is uLayer[0], the one layer this variant reads: a chunk painted with layer 3
            // alone shows that layer as its first.
            BindTexture(1, item.terrain->DrawnLayer(item.terrainSoleLayer));
        } else {
            BindTexture(0, item.terrain->SplatTexture().get());
            // The same clamp as in TerrainBase, so the layers bound here are those the chosen
            // variant reads.
            for (int layer = 0; layer < std::clamp(item.terrain->AlphamapLayers(), 1, kMaxTerrainLayers);
                 ++layer)
                BindTexture(1 + layer, item.terrain->DrawnLayer(layer));
        }
        // The vertex shader divides by this; the floor keeps a tile size of zero from breaking the
        // layer coordinates.
        glUniform1f(p.layerTile, std::max(item.terrain->layerTileSize, 0.01f));
        glUniform4f(p.texST, 1.0f, 1.0f, 0.0f, 0.0f);
    } else {
        const Material& m = *item.material;
        const Color& c = m.GetColor();
        glUniform4f(p.color, c.r, c.g, c.b, c.a);
        glUniform4f(p.texST, m.MainTextureScale().x, m.MainTextureScale().y, m.MainTextureOffset().x,
                    m.MainTextureOffset().y);
        // Only the lamp variants have this uniform, so other materials are not asked for the
        // value.
        if (p.intensity >= 0) glUniform1f(p.intensity, m.GetFloat("_Intensity"));
        BindTexture(0, m.MainTexture().get());
    }
    GpuMesh& gpu = Upload(*item.mesh);
    glBindVertexArray(gpu.vao);
    // The null pointer is an offset of 0 into the index buffer that the vertex array holds.
    glDrawElements(GL_TRIANGLES, (*item.mesh)->IndexCount(), GL_UNSIGNED_INT, nullptr);
}

// Fills the pixels that nothing opaque covered, so hidden sky is not shaded. It relies on the
// GL_LEQUAL test set in RenderCamera: with GL_LESS, depth 1 would fail against the cleared depth
// 1.
void GlBackend::Impl::DrawSky(const CameraPass& pass) {
    UseProgram(kSky);
    const Program& p = programs[kSky];
    const Matrix4x4 clipToWorld = Matrix4x4::Inverse(pass.worldToClip);
    glUniformMatrix4fv(p.clipToWorld, 1, GL_FALSE, clipToWorld.data());
    glUniform3f(p.eye, pass.eye.x, pass.eye.y, pass.eye.z);
    glUniform4f(p.top, pass.skyTop.r, pass.skyTop.g, pass.skyTop.b, 1.0f);
    glUniform4f(p.horizon, pass.skyHorizon.r, pass.skyHorizon.g, pass.skyHorizon.b, 1.0f);
    // On the far plane (depth 1, as cleared): the depth test keeps it behind everything drawn.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao);
    // The vertex ids give the corners (−1, −1), (3, −1) and (−1, 3), one triangle that covers the
    // whole view.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The mask and culling go back to what the surfaces use, since RenderCamera carries on from
    // this state.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Gathers the ribbons of the active line renderers into one stream and draws them with a single
// call. That works because the tint is baked into the vertices and textures play no part.
void GlBackend::Impl::DrawLineRenderers(const CameraPass& pass, DrawCounts& counts) {
    stream.clear();
    for (const LineRenderer* line : LineRenderer::All()) {
        // One point makes no segment, and with two or more the division by count − 1 below is
        // defined.
        if (!line->IsActiveAndEnabled() || line->PositionCount() < 2) continue;
        const auto& materials = line->DrawnMaterials();
        const Color tint =
            !materials.empty() && materials.front() != nullptr ? materials.front()->GetColor() : Color::white;
        const int count = line->PositionCount();
        for (int i = 0; i + 1 < count; ++i) {
            const Vector3 a = line->WorldPosition(i);
            const Vector3 b = line->WorldPosition(i + 1);
            // Width and colour run by point index, not by length: with 5 points the second segment
            // goes from 0.25 to 0.5 however long it is.
            const float ta = static_cast<float>(i) / static_cast<float>(count - 1);
            const float tb = static_cast<float>(i + 1) / static_cast<float>(count - 1);
            // The ribbon's side is perpendicular to the segment and to the view ray.
            const Vector3 side = Vector3::Normalize(Vector3::Cross(b - a, pass.eye - (a + b) * 0.5f));
            // Half the width goes to either side of the line, so a width of 0.2 reaches 0.1 each
            // way.
            const Vector3 sa = side * (Mathf::Lerp(line->startWidth, line->endWidth, ta) * 0.5f);
            const Vector3 sb = side * (Mathf::Lerp(line->startWidth, line->endWidth, tb) * 0.5f);
            const Color ca = tint * Color::Lerp(line->startColor, line->endColor, ta);
            const Color cb = tint * Color::Lerp(line->startColor, line->endColor, tb);
            // Two triangles that share the diagonal from a − sa to b + sb. Six vertices are
            // streamed, while the counts below give the quad's four corners.
            const StreamVertex quad[6] = {MakeStream(a - sa, ca), MakeStream(a + sa, ca),
                                          MakeStream(b + sb, cb), MakeStream(a - sa, ca),
                                          MakeStream(b + sb, cb), MakeStream(b - sb, cb)};
            stream.insert(stream.end(), std::begin(quad), std::end(quad));
            counts.triangles += 2;
            counts.vertices += 4;
        }
    }
    if (stream.empty()) return;
    counts.drawCalls += 1;
    UseProgram(kColor);
    UploadStream();
    glBindVertexArray(streamVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(stream.size()));
}

// Draws one quad per particle and one call per emitter, as emitters may differ in texture.
void GlBackend::Impl::DrawParticles(const CameraPass& pass, DrawCounts& counts) {
    // The camera's own axes span the quads, so they lie parallel to the screen.
    const Vector3 right = pass.rotation * Vector3::right;
    const Vector3 up = pass.rotation * Vector3::up;
    for (const ParticleEmitter* emitter : ParticleEmitter::All()) {
        if (!emitter->IsActiveAndEnabled() || emitter->ParticleCount() == 0) continue;
        const auto& materials = emitter->DrawnMaterials();
        const Material* material = !materials.empty() ? materials.front().get() : nullptr;
        const Color tint = material != nullptr ? material->GetColor() : Color::white;
        stream.clear();
        const Particle* particles = emitter->Particles();
        for (int i = 0; i < emitter->ParticleCount(); ++i) {
            const Particle& q = particles[i];
            Color c = tint * q.color;
            // A particle with 1 s left of 4 keeps a quarter of its alpha; a start life of 0 makes
            // it invisible instead of dividing by zero.
            c.a *= q.startLife > 0.0f ? q.life / q.startLife : 0.0f;  // fades out over its life
            const Vector3 r = right * (q.size * 0.5f);
            const Vector3 u = up * (q.size * 0.5f);
            const StreamVertex quad[6] = {
                MakeStream(q.position - r - u, c, 0, 0), MakeStream(q.position - r + u, c, 0, 1),
                MakeStream(q.position + r + u, c, 1, 1), MakeStream(q.position - r - u, c, 0, 0),
                MakeStream(q.position + r + u, c, 1, 1), MakeStream(q.position + r - u, c, 1, 0)};
            stream.insert(stream.end(), std::begin(quad), std::end(quad));
        }
        counts.triangles += 2 * emitter->ParticleCount();
        counts.vertices += 4 * emitter->ParticleCount();
        counts.drawCalls += 1;
        UseProgram(kParticle);
        const Texture* texture = material != nullptr ? material->MainTexture().get() : nullptr;
        // Set for each emitter, because it is not among the pass uniforms and keeps the previous
        // emitter's value otherwise.
        glUniform1f(programs[kParticle].useTexture, texture != nullptr ? 1.0f : 0.0f);
        BindTexture(0, texture);
        UploadStream();
        glBindVertexArray(streamVao);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(stream.size()));
    }
}

// Turns the texts into world-space quads in a single stream. The font yields plain coloured
// rectangles, so the colour program is enough and no texture is bound.
void GlBackend::Impl::DrawTexts(const CameraPass& pass, DrawCounts& counts) {
    stream.clear();
    // stb_easy_font lays text out in units where a line is 12 high, y growing downwards.
    constexpr float kLineUnits = 12.0f;
    // Has to match the 16-byte vertex that stb_easy_font_print writes, as the scratch buffer is
    // read through it.
    struct FontVertex {
        float x, y, z;
        unsigned char color[4];
    };
    for (TextMesh3D* text : TextMesh3D::All()) {
        if (!text->IsActiveAndEnabled() || text->text.empty()) continue;
        const Node& node = text->GetNode();
        const Quaternion rotation = text->faceCamera ? pass.rotation : node.Rotation();
        const Vector3 right = rotation * Vector3::right;
        const Vector3 up = rotation * Vector3::up;
        const Vector3 origin = node.Position();
        // World units per font unit: a characterSize of 0.6 gives 0.05.
        const float scale = text->characterSize / kLineUnits;
        // Longer texts than the scratch holds are cut (about 250 characters per 64 KiB).
        const int quads = stb_easy_font_print(0.0f, 0.0f, const_cast<char*>(text->text.c_str()), nullptr,
                                              textScratch.data(), static_cast<int>(textScratch.size()));
        const float width = static_cast<float>(stb_easy_font_width(const_cast<char*>(text->text.c_str())));
        const float height = static_cast<float>(stb_easy_font_height(const_cast<char*>(text->text.c_str())));
        const auto* font = reinterpret_cast<const FontVertex*>(textScratch.data());
        // Centres the text block on the node and turns the font's downward y upwards: in a text 40
        // units wide at scale 0.05, x 0 lands 1 unit to the left of the node.
        auto place = [&](const FontVertex& v) {
            const float x = (v.x - width * 0.5f) * scale;
            const float y = (height * 0.5f - v.y) * scale;
            return MakeStream(origin + right * x + up * y, text->color);
        };
        for (int q = 0; q < quads; ++q) {
            const FontVertex* v = &font[q * 4];
            // The font gives four corners per quad; corners 0 and 2 are the shared diagonal.
            const StreamVertex quad[6] = {place(v[0]), place(v[1]), place(v[2]),
                                          place(v[0]), place(v[2]), place(v[3])};
            stream.insert(stream.end(), std::begin(quad), std::end(quad));
        }
        counts.triangles += 2 * quads;
        counts.vertices += 4 * quads;
    }
    if (stream.empty()) return;
    counts.drawCalls += 1;
    UseProgram(kColor);
    UploadStream();
    glBindVertexArray(streamVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(stream.size()));
}

// Fills the shadow map with the depth of the casters as seen by the sun. Only the opaque list is
// read, and the default framebuffer is bound again at the end.
void GlBackend::RenderShadowMap(const Matrix4x4& lightWorldToClip, const DrawLists& casters) {
    Impl& s = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glViewport(0, 0, s.shadowSize, s.shadowSize);
    // A camera pass leaves its scissor rectangle switched on, and that would limit the clear as
    // well as the drawing.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // glClear respects the depth mask, so it has to be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the sun, more on slanted faces, so that a surface does not
    // shadow itself in stripes.
    glPolygonOffset(2.0f, 4.0f);
    // A new stamp before UseProgram makes it send the sun's matrix; with the old one the program
    // could keep an earlier matrix.
    ++s.passStamp;
    s.lights = nullptr;
    s.worldToClip = lightWorldToClip;
    s.UseProgram(kDepth);
    const Program& p = s.programs[kDepth];
    for (const DrawItem& item : casters.Opaque()) {
        glUniformMatrix4fv(p.model, 1, GL_FALSE, item.model.data());
        GpuMesh& gpu = s.Upload(*item.mesh);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, (*item.mesh)->IndexCount(), GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one camera's rectangle: opaque surfaces, sky, then blended things. COUNTS gains the lines,
// texts and particles alone, as the lists carry their own counts.
void GlBackend::RenderCamera(const CameraPass& pass, const DrawLists& lists, const LightSetup& lights,
                             DrawCounts& counts) {
    Impl& s = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(pass.x, pass.y, pass.width, pass.height);
    // The viewport does not limit glClear; the scissor does, which keeps a small camera from
    // wiping the rest of the screen.
    glEnable(GL_SCISSOR_TEST);
    glScissor(pass.x, pass.y, pass.width, pass.height);
    glDepthMask(GL_TRUE);
    ++s.passStamp;
    // Kept by address, not copied: LIGHTS must stay alive while programs are still being set up
    // for this pass.
    s.lights = &lights;
    s.worldToClip = pass.worldToClip;

    switch (pass.clear) {
        case CameraClear::SolidColor:
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Sky:  // drawn after the opaque surfaces, where they left the far plane
        case CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
    }

    // Unit 5 is where Link points uShadowMap. Later BindTexture calls choose their own unit, so
    // this binding holds for the whole pass.
    glActiveTexture(GL_TEXTURE5);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);

    glEnable(GL_DEPTH_TEST);
    // Equal depth must pass for the sky, which is drawn at exactly the cleared depth.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (const DrawItem& item : lists.Opaque()) s.DrawSurface(item);
    if (pass.clear == CameraClear::Sky) s.DrawSky(pass);

    // Blended things: no depth writes, drawn after everything opaque.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : lists.Transparent()) s.DrawSurface(item);
    // Ribbons, texts and particles are quads with no fixed facing, so culling would drop some of
    // them.
    glDisable(GL_CULL_FACE);
    s.DrawLineRenderers(pass, counts);
    s.DrawTexts(pass, counts);
    s.DrawParticles(pass, counts);
    // Turned on again because a later depth clear would do nothing with the mask off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the immediate line blocks, each with its own matrix. It binds no framebuffer and sets no
// scissor, so it draws with those the previous pass left.
void GlBackend::DrawImmediate(const CameraPass& pass) {
    Impl& s = *impl_;
    const int batches = ImmediateBatchCount();
    // Also keeps the lookup of the last batch below from asking for index −1.
    if (batches == 0) return;
    const ImmediateVertex* vertices = ImmediateVertices();
    const ImmediateBatch& last = ImmediateBatchAt(batches - 1);
    // The last batch ends the vertex list: a first vertex of 30 and a count of 6 make 36 vertices
    // to copy. One upload then serves the blocks, which draw their own ranges.
    const uint32_t total = last.firstVertex + last.vertexCount;
    s.stream.clear();
    for (uint32_t i = 0; i < total; ++i)
        s.stream.push_back(MakeStream(vertices[i].position, vertices[i].color));
    glViewport(pass.x, pass.y, pass.width, pass.height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    s.UploadStream();
    glBindVertexArray(s.streamVao);
    // Each block has its own matrix: set it directly rather than through the pass uniforms.
    s.UseProgram(kColor);
    const Program& p = s.programs[kColor];
    for (int b = 0; b < batches; ++b) {
        const ImmediateBatch& batch = ImmediateBatchAt(b);
        // Pixel-space blocks lie over the picture whatever the depth; the others are hidden by
        // nearer surfaces.
        if (batch.pixelSpace) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
        }
        glUniformMatrix4fv(p.worldToClip, 1, GL_FALSE, batch.matrix.data());
        glDrawArrays(batch.mode == ImmediateLines::Mode::Lines ? GL_LINES : GL_LINE_STRIP,
                     static_cast<GLint>(batch.firstVertex), static_cast<GLsizei>(batch.vertexCount));
    }
    ++s.passStamp;  // the colour program's matrix no longer matches the pass
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

// Draws the debug segments with the camera's matrix, depth-tested against the scene already drawn,
// so surfaces in front hide them.
void GlBackend::DrawGizmos(const CameraPass& pass, const GizmoLines& lines) {
    Impl& s = *impl_;
    if (lines.Vertices().empty()) return;
    s.stream.clear();
    for (const GizmoVertex& v : lines.Vertices()) s.stream.push_back(MakeStream(v.position, v.color));
    glViewport(pass.x, pass.y, pass.width, pass.height);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The colour program may have been used in this frame with another matrix; the new stamp makes
    // UseProgram send this one.
    ++s.passStamp;
    s.lights = nullptr;
    s.worldToClip = pass.worldToClip;
    s.UseProgram(kColor);
    s.UploadStream();
    glBindVertexArray(s.streamVao);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(s.stream.size()));
}

// Puts the GL state back to plain values at the end of a frame, with the viewport covering the
// whole drawable.
void GlBackend::FinishFrame(int drawableWidth, int drawableHeight) {
    Impl& s = *impl_;
    glBindVertexArray(0);
    glUseProgram(0);
    // Goes with the glUseProgram(0) above: if the old id stayed, the next UseProgram with that id
    // would skip the bind and draw with no program.
    s.boundProgram = -1;
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, drawableWidth, drawableHeight);
}

// Copies the back buffer into RGB, three bytes per pixel, bottom row first as GL returns it. Call
// it before the buffers are swapped, since the back buffer is undefined afterwards.
void GlBackend::ReadPixels(int width, int height, std::vector<uint8_t>& rgb) {
    rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The default alignment of 4 pads rows: at width 5 a row has 15 bytes but would take 16, and
    // the copy would run past the end of the list.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

// Frees the GL objects of meshes whose last owner has let go. It needs the GL context, and
// references that Upload returned for those meshes end here.
void GlBackend::PurgeDeadMeshes() {
    Impl& s = *impl_;
    for (auto it = s.meshes.begin(); it != s.meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry; advancing the erased iterator would be undefined.
            it = s.meshes.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace vtr::detail
