#include "platform/render/terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/render/detail/live_list.h"
#include "platform/render/texture.h"

namespace vtr {

VTR_COMPONENT(Terrain);

Terrain::Terrain() {
    detail::LiveList<Terrain>::Add(this);
}
Terrain::~Terrain() {
    detail::LiveList<Terrain>::Remove(this);
}

void Terrain::Fields(FieldVisitor& f) {
    f("terrainData", terrainData);
    f("meshResolution", meshResolution);
    f("layerTileSize", layerTileSize);
    f("castShadows", castShadows);
}

Terrain* Terrain::Active() {
    for (Terrain* terrain : All()) {
        if (terrain->IsActiveAndEnabled()) return terrain;
    }
    return nullptr;
}

const std::vector<Terrain*>& Terrain::All() {
    return detail::LiveList<Terrain>::All();
}

void Terrain::SetTerrainData(std::shared_ptr<TerrainData> data) {
    terrainData = std::move(data);
    Refresh();
}

const std::string& Terrain::Name() const {
    return GetObject().Name();
}
Vector3 Terrain::Position() const {
    return GetNode().Position();
}
Vector3 Terrain::Size() const {
    return terrainData ? terrainData->Size() : Vector3::zero;
}
int Terrain::AlphamapWidth() const {
    return terrainData ? terrainData->AlphamapWidth() : 0;
}
int Terrain::AlphamapHeight() const {
    return terrainData ? terrainData->AlphamapHeight() : 0;
}
int Terrain::AlphamapLayers() const {
    return terrainData ? terrainData->AlphamapLayers() : 0;
}

void Terrain::GetAlphamap(int x, int z, std::vector<float>& weights) const {
    if (terrainData == nullptr) {
        weights.clear();
        return;
    }
    terrainData->GetAlphamap(x, z, weights);
}

std::vector<float> Terrain::GetAlphamap(int x, int z) const {
    std::vector<float> weights;
    GetAlphamap(x, z, weights);
    return weights;
}

std::shared_ptr<Texture> Terrain::LayerTexture(int index) const {
    if (terrainData == nullptr || index < 0) return nullptr;
    const auto& names = terrainData->LayerTextures();
    if (index >= static_cast<int>(names.size()) || names[static_cast<size_t>(index)].empty()) return nullptr;
    return Texture::Load(names[static_cast<size_t>(index)]);
}

const std::shared_ptr<Mesh>& Terrain::RenderMesh() {
    if (builtRevision_ != revision_) Rebuild();
    return renderMesh_;
}

const std::shared_ptr<Texture>& Terrain::SplatTexture() {
    if (builtRevision_ != revision_) Rebuild();
    return splat_;
}

void Terrain::Rebuild() {
    builtRevision_ = revision_;
    if (renderMesh_ == nullptr) renderMesh_ = std::make_shared<Mesh>(GetObject().Name() + " (terrain)");
    renderMesh_->Clear();
    if (terrainData == nullptr) return;
    const TerrainData& data = *terrainData;
    const Vector3 size = data.Size();

    // Sample the height grid every STEP samples so that at most meshResolution cells span a side.
    const int samples = std::max(data.HeightResolution(), 2);
    const int cells = samples - 1;
    const int step = std::max(1, (cells + std::max(meshResolution, 1) - 1) / std::max(meshResolution, 1));
    std::vector<int> grid;  // sample indices drawn along one side, the last one always included
    for (int i = 0; i < cells; i += step) grid.push_back(i);
    grid.push_back(cells);
    const int n = static_cast<int>(grid.size());

    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    vertices.reserve(static_cast<size_t>(n * n));
    uv.reserve(static_cast<size_t>(n * n));
    for (int zi = 0; zi < n; ++zi) {
        for (int xi = 0; xi < n; ++xi) {
            const float u = static_cast<float>(grid[static_cast<size_t>(xi)]) / static_cast<float>(cells);
            const float v = static_cast<float>(grid[static_cast<size_t>(zi)]) / static_cast<float>(cells);
            const float height =
                data.HeightResolution() >= 2
                    ? data.HeightSample(grid[static_cast<size_t>(xi)], grid[static_cast<size_t>(zi)])
                    : 0.0f;
            vertices.push_back({u * size.x, height * size.y, v * size.z});
            uv.push_back({u, v});
        }
    }
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>((n - 1) * (n - 1) * 6));
    for (int zi = 0; zi + 1 < n; ++zi) {
        for (int xi = 0; xi + 1 < n; ++xi) {
            const int a = zi * n + xi;  // (x, z)
            const int b = a + 1;        // (x + 1, z)
            const int c = a + n;        // (x, z + 1)
            const int d = c + 1;        // (x + 1, z + 1)
            // Clockwise seen from above, so the faces point up.
            triangles.insert(triangles.end(), {a, c, b, c, d, b});
        }
    }
    renderMesh_->SetVertices(vertices);
    renderMesh_->SetUV(uv);
    renderMesh_->SetTriangles(triangles);
    renderMesh_->RecalculateNormals();

    // Layer weights as RGBA texels: row z, column x, as the alpha map is addressed.
    const int width = std::max(data.AlphamapWidth(), 1);
    const int height = std::max(data.AlphamapHeight(), 1);
    std::vector<uint8_t> rgba(static_cast<size_t>(width * height) * 4, 0);
    std::vector<float> weights;
    for (int z = 0; z < height; ++z) {
        for (int x = 0; x < width; ++x) {
            uint8_t* texel =
                &rgba[(static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            if (data.AlphamapLayers() == 0) {
                texel[0] = 255;  // no painting: all first layer
                continue;
            }
            data.GetAlphamap(x, z, weights);
            for (size_t layer = 0; layer < weights.size() && layer < kMaxTerrainLayers; ++layer) {
                texel[layer] =
                    static_cast<uint8_t>(std::lround(std::clamp(weights[layer], 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    splat_ = Texture::Create(GetObject().Name() + " (alpha map)", width, height, std::move(rgba));
    splat_->SetWrap(TextureWrap::Clamp);
    splat_->SetFilter(TextureFilter::Bilinear);
}

}  // namespace vtr
