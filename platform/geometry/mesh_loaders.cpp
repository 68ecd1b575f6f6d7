/*
 * Turns a mesh name into a shared Mesh, either generated from a built-in shape or parsed from OBJ
 * text. A static object registers the loader during static initialisation, so asset lookups reach
 * Load through AssetLoaders. Load tries the cache, then chooses between a primitive and a resource
 * file, and remembers only meshes that were built successfully. ParseObj touches neither files nor
 * the cache and hands its failures back as text, which Load completes with the file name and
 * stores as the last loader error.
 */
#include "platform/geometry/mesh_loaders.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/fields.h"
#include "platform/geometry/primitives.h"
#include "platform/io/resources.h"

namespace vtr::MeshLoaders {
namespace {

// Load cuts these ten characters off, so "primitive:box" leaves "box" for Primitive.
constexpr std::string_view kPrimitivePrefix = "primitive:";

// A local static is built on first use, so the map also exists for calls made during static
// initialisation. The weak pointers keep no mesh alive; an expired entry stays until the same name
// is loaded again. std::less<> lets find() take a string_view without building a string.
std::map<std::string, std::weak_ptr<Mesh>, std::less<>>& Cache() {
    static std::map<std::string, std::weak_ptr<Mesh>, std::less<>> cache;
    return cache;
}

// The match is exact and case-sensitive. An unknown shape gives nullptr, which Load turns into a
// message listing the valid ones.
std::shared_ptr<Mesh> Primitive(std::string_view shape) {
    if (shape == "box") return std::make_shared<Mesh>(Primitives::Box());
    if (shape == "sphere") return std::make_shared<Mesh>(Primitives::Sphere());
    if (shape == "cylinder") return std::make_shared<Mesh>(Primitives::Cylinder());
    if (shape == "capsule") return std::make_shared<Mesh>(Primitives::Capsule());
    if (shape == "plane") return std::make_shared<Mesh>(Primitives::Plane());
    if (shape == "quad") return std::make_shared<Mesh>(Primitives::Quad());
    return nullptr;
}

// Splits at blanks.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseFloat(std::string_view text, float& out) {
    // from_chars ignores the locale, so a decimal point is read the same everywhere. The whole
    // word must be consumed: "1.5x" fails although it starts with a number.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// A 1-based (or negative, counted from the end) OBJ index to 0-based; -1 when absent or bad.
int ResolveIndex(std::string_view text, size_t count) {
    // An empty field gives -1, while malformed text, zero or an index out of range gives -2. The
    // caller needs the difference: a corner may leave out vt or vn, but not name a wrong one.
    if (text.empty()) return -1;
    long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value == 0) return -2;
    // With a count of 8, "3" becomes 2 and "-1" becomes 7, while "9" becomes 8 and is rejected.
    // The count covers only the entries read so far, so a face cannot refer to data further down
    // the file.
    const long resolved = value > 0 ? value - 1 : static_cast<long>(count) + value;
    return resolved >= 0 && resolved < static_cast<long>(count) ? static_cast<int>(resolved) : -2;
}

struct Registration {
    Registration() { Register(); }
};
const Registration registration;

}  // namespace

void Register() {
    AssetLoaders::Register<Mesh>([](std::string_view name) { return Load(name); });
}

// OBJ indexes positions, texture coordinates and normals separately, but a Mesh has one index for
// all streams. Each distinct (v, vt, vn) therefore becomes one vertex, and corners that repeat the
// combination share it.
std::shared_ptr<Mesh> ParseObj(std::string_view text, std::string_view sourceName, std::string& error) {
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Vector3> normals;
    std::map<std::tuple<int, int, int>, int> corners;  // (v, vt, vn) → vertex
    std::vector<Vector3> vertices;
    std::vector<Vector2> vertexUv;
    std::vector<Vector3> vertexNormals;
    std::vector<int> triangles;
    // A single corner without a normal clears this, and then the normals of the whole mesh are
    // computed and those from the file dropped.
    bool allHaveNormals = true;

    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + what : what;
        return std::shared_ptr<Mesh>();
    };
    size_t start = 0;
    // The <= matters only at the end: text that ends in a newline yields one more empty line,
    // which is skipped. A last line without a newline sets start to size + 1 and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const auto words = Words(line);
        if (words.empty() || words[0][0] == '#') continue;
        const std::string_view kind = words[0];
        // Normals are mirrored like positions so that both stay in the same frame. Words after the
        // third number are ignored.
        if (kind == "v" || kind == "vn") {
            float x = 0, y = 0, z = 0;
            if (words.size() < 4 || !ParseFloat(words[1], x) || !ParseFloat(words[2], y) ||
                !ParseFloat(words[3], z)) {
                return fail("a vertex needs three numbers");
            }
            // Right-handed file → left-handed frame: mirror z.
            (kind == "v" ? positions : normals).push_back({x, y, -z});
        } else if (kind == "vt") {
            float u = 0, v = 0;
            if (words.size() < 3 || !ParseFloat(words[1], u) || !ParseFloat(words[2], v)) {
                return fail("a texture coordinate needs two numbers");
            }
            uvs.push_back({u, v});
        } else if (kind == "f") {
            if (words.size() < 4) return fail("a face needs at least three corners");
            int first = -1;
            int previous = -1;
            for (size_t w = 1; w < words.size(); ++w) {
                const std::string_view corner = words[w];
                const size_t slash1 = corner.find('/');
                const size_t slash2 =
                    slash1 == std::string_view::npos ? std::string_view::npos : corner.find('/', slash1 + 1);
                // Without a slash, slash1 is npos and the whole word is the position index. In
                // "7//3" the middle text is empty, so vt is -1 and the corner is still accepted.
                const int v = ResolveIndex(corner.substr(0, slash1), positions.size());
                const int vt = slash1 == std::string_view::npos
                                   ? -1
                                   : ResolveIndex(corner.substr(slash1 + 1, slash2 == std::string_view::npos
                                                                                ? std::string_view::npos
                                                                                : slash2 - slash1 - 1),
                                                  uvs.size());
                const int vn = slash2 == std::string_view::npos
                                   ? -1
                                   : ResolveIndex(corner.substr(slash2 + 1), normals.size());
                // The position is required, so both negative results fail for v; the other two
                // fail only on -2.
                if (v < 0 || vt == -2 || vn == -2)
                    return fail("face corner \"" + std::string(corner) + "\" names no vertex");
                allHaveNormals &= vn >= 0;
                // The new index is the vertex count before the push, so the three vertex arrays
                // must grow together. A corner already in the map keeps its earlier index.
                auto [it, added] = corners.try_emplace({v, vt, vn}, static_cast<int>(vertices.size()));
                if (added) {
                    vertices.push_back(positions[static_cast<size_t>(v)]);
                    vertexUv.push_back(vt >= 0 ? uvs[static_cast<size_t>(vt)] : Vector2::zero);
                    // The zero only keeps the streams equally long; such a corner has cleared
                    // allHaveNormals, so this array is not used.
                    vertexNormals.push_back(vn >= 0 ? normals[static_cast<size_t>(vn)] : Vector3::zero);
                }
                const int index = it->second;
                // The polygon is fanned from its first corner: indices 0 1 2 3 give (0, 2, 1) and
                // (0, 3, 2). This covers convex polygons.
                if (first < 0) {
                    first = index;
                } else if (previous >= 0) {
                    // Mirroring z leaves each face counter-clockwise as its viewer sees it; our
                    // front faces are clockwise, so two corners swap.
                    triangles.insert(triangles.end(), {first, index, previous});
                }
                // The first corner is not recorded as previous, or the second would already emit a
                // triangle using the first corner twice.
                if (w > 1) previous = index;
            }
        }
        // Other statements (o, g, s, usemtl, mtllib) do not change the geometry.
    }
    if (triangles.empty()) {
        // Zero makes fail() leave out the line prefix, since no single line is to blame.
        lineNumber = 0;
        return fail("no faces");
    }
    auto mesh = std::make_shared<Mesh>(std::string(sourceName));
    // The order counts: triangle indices are checked against the vertices, and computed normals
    // need both.
    mesh->SetVertices(vertices);
    mesh->SetUV(vertexUv);
    mesh->SetTriangles(triangles);
    if (allHaveNormals) {
        mesh->SetNormals(vertexNormals);
    } else {
        mesh->RecalculateNormals();
    }
    return mesh;
}

std::shared_ptr<Mesh> Load(std::string_view name) {
    auto& cache = Cache();
    if (auto found = cache.find(name); found != cache.end()) {
        // lock() takes a strong reference or gives nullptr when the last user has let go; in that
        // case the mesh is built anew below.
        if (auto alive = found->second.lock()) return alive;
    }
    const auto fail = [](std::string why) {
        AssetLoaders::SetLastError(std::move(why));
        return std::shared_ptr<Mesh>();
    };
    std::shared_ptr<Mesh> mesh;
    if (name.substr(0, kPrimitivePrefix.size()) == kPrimitivePrefix) {
        mesh = Primitive(name.substr(kPrimitivePrefix.size()));
        if (mesh == nullptr) {
            return fail("\"" + std::string(name) +
                        "\" is no primitive: use box, sphere, cylinder, capsule, plane or quad");
        }
    } else {
        if (!Resources::IsValidName(name))
            return fail("\"" + std::string(name) + "\" is not a valid resource name");
        const std::string shown = std::string(name) + ".obj";
        const auto path = Resources::ResolvePath(name, {".obj"});
        if (!path) return fail("no file " + shown + " in the resources");
        std::ifstream file(*path, std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        // A failed open leaves the stream in a failed state and is caught here. An empty file
        // passes and is then refused by ParseObj with "no faces".
        if (!file) return fail(shown + ": cannot read the file");
        std::string error;
        mesh = ParseObj(content.str(), name, error);
        if (mesh == nullptr) return fail(shown + ": " + error);
    }
    // This also replaces an expired entry. Failures return earlier and are not remembered, so a
    // later call tries again.
    cache[std::string(name)] = mesh;
    return mesh;
}

}  // namespace vtr::MeshLoaders
