/*
 * Turns a height grid and its painted weights into chunk meshes at several levels of detail, an
 * alpha map texture and a baked colour texture. All are built in one pass, on the first request
 * after the revision number moves. The pass runs from layer textures to grid, chunks, weight
 * texels, sole layers and mean colours, later steps reading what earlier ones left. The getters
 * for chunks and textures start it when needed; DrawnLayer does not, so one of them has to run
 * first. Writing the terrainData field directly leaves the revision alone and needs a Refresh.
 */
#include "platform/render/terrain.h"

#include <algorithm>
#include <array>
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
    f("chunkCells", chunkCells);
    f("lodDistance", lodDistance);
    f("lodSkirt", lodSkirt);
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

// Without terrain data the caller's buffer is emptied, so check its size before indexing a layer.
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

// A negative index, one past the list and an empty name all give nullptr, which lets Rebuild ask
// for every possible slot without knowing how many layers exist.
std::shared_ptr<Texture> Terrain::LayerTexture(int index) const {
    if (terrainData == nullptr || index < 0) return nullptr;
    const auto& names = terrainData->LayerTextures();
    if (index >= static_cast<int>(names.size()) || names[static_cast<size_t>(index)].empty()) return nullptr;
    return Texture::Load(names[static_cast<size_t>(index)]);
}

// The pointer is borrowed from layers_, which Rebuild clears, so do not keep it across a rebuild.
const Texture* Terrain::DrawnLayer(int index) const {
    return index >= 0 && index < static_cast<int>(layers_.size()) ? layers_[static_cast<size_t>(index)].get()
                                                                  : nullptr;
}

int Terrain::LodFor(float distance) const {
    // Written as a negated test so that NaN, like zero or a negative distance, gives the full
    // level.
    if (!(lodDistance > 0.0f)) return 0;
    int level = 0;
    // The reach doubles per level. With lodDistance 50, a chunk at 50 m stays at level 0, one at
    // 80 m gets level 1 and one at 150 m gets level 2, where the level count stops the loop.
    for (float reach = lodDistance; level + 1 < kTerrainLods && distance > reach; reach *= 2.0f) ++level;
    return level;
}

int Terrain::LodFor(const TerrainChunk& chunk, float distance) const {
    // 3 mm per metre of distance: under two pixels in a window 640 pixels tall, and less on ground
    // seen at a glancing angle.
    constexpr float kErrorPerMetre = 0.003f;
    // The distance alone sets the finest level allowed; the error test can only make it coarser,
    // one level at a time, and stops at the first that is too rough. At 100 m the tolerance is 0.3
    // m, so errors of 0.2 m and 0.5 m for levels 1 and 2 give level 1 when lodDistance is 0.
    int level = LodFor(distance);
    while (level + 1 < kTerrainLods &&
           chunk.lodError[static_cast<size_t>(level) + 1] <= distance * kErrorPerMetre)
        ++level;
    return level;
}

// A later rebuild refills this same vector, so pointers to chunks or their meshes should not be
// held across a Refresh.
const std::vector<TerrainChunk>& Terrain::RenderChunks() {
    if (builtRevision_ != revision_) Rebuild();
    return chunks_;
}

const std::shared_ptr<Texture>& Terrain::SplatTexture() {
    if (builtRevision_ != revision_) Rebuild();
    return splat_;
}

const std::shared_ptr<Texture>& Terrain::BakedColorTexture() {
    if (builtRevision_ != revision_) Rebuild();
    return baked_;
}

void Terrain::Rebuild() {
    // Set before the early return below, so a terrain without data counts as built, with no chunks
    // and null textures, instead of rebuilding on every request.
    builtRevision_ = revision_;
    chunks_.clear();
    layers_.clear();
    splat_.reset();
    baked_.reset();
    if (terrainData == nullptr) return;
    const TerrainData& data = *terrainData;
    const Vector3 size = data.Size();
    // Null entries are stored too, so layers_ has a slot for each possible layer and the colour
    // averaging below can index it without a check.
    for (int layer = 0; layer < kMaxTerrainLayers; ++layer) layers_.push_back(LayerTexture(layer));

    // Sample the height grid every STEP samples so that at most meshResolution cells span a side.
    const int samples = std::max(data.HeightResolution(), 2);
    // At least one cell, even when the data has fewer than two samples per side; heightAt then
    // gives 0 and the terrain becomes a flat rectangle.
    const int cells = samples - 1;
    // Rounded up to keep within meshResolution. With 513 cells and a resolution of 128 the step is
    // 640 / 128 = 5: the grid runs 0, 5, ... 510 and then 513, which makes 103 cells, the last
    // only 3 samples wide.
    const int step = std::max(1, (cells + std::max(meshResolution, 1) - 1) / std::max(meshResolution, 1));
    std::vector<int> grid;  // sample indices drawn along one side, the last one always included
    for (int i = 0; i < cells; i += step) grid.push_back(i);
    grid.push_back(cells);
    const int n = static_cast<int>(grid.size());
    // Indices here and in the lambdas below count drawn grid lines, not raw height samples; grid
    // translates them.
    auto heightAt = [&](int xi, int zi) {
        const int x = grid[static_cast<size_t>(std::clamp(xi, 0, n - 1))];
        const int z = grid[static_cast<size_t>(std::clamp(zi, 0, n - 1))];
        return data.HeightResolution() >= 2 ? data.HeightSample(x, z) * size.y : 0.0f;
    };
    // Divides by the sample cells rather than by n - 1, because the last drawn cell may be
    // narrower. The last vertex thus lands exactly on the terrain's far edge.
    auto position = [&](int xi, int zi) {
        const float u = static_cast<float>(grid[static_cast<size_t>(xi)]) / static_cast<float>(cells);
        const float v = static_cast<float>(grid[static_cast<size_t>(zi)]) / static_cast<float>(cells);
        return Vector3(u * size.x, heightAt(xi, zi), v * size.z);
    };
    // Normals from the whole grid (central differences, one-sided at the terrain's edge), so that
    // two chunks agree along the edge they share.
    auto normal = [&](int xi, int zi) {
        const int x0 = std::max(xi - 1, 0);
        const int x1 = std::min(xi + 1, n - 1);
        const int z0 = std::max(zi - 1, 0);
        const int z1 = std::min(zi + 1, n - 1);
        // Spans are measured from positions because drawn cells can differ in width. A rise of 2 m
        // over 4 m is a slope of 0.5 and leans the normal towards -x; a terrain of zero width gets
        // slope 0 instead of a division by zero.
        const float dx = position(x1, zi).x - position(x0, zi).x;
        const float dz = position(xi, z1).z - position(xi, z0).z;
        const float slopeX = dx > 0.0f ? (heightAt(x1, zi) - heightAt(x0, zi)) / dx : 0.0f;
        const float slopeZ = dz > 0.0f ? (heightAt(xi, z1) - heightAt(xi, z0)) / dz : 0.0f;
        return Vector3(-slopeX, 1.0f, -slopeZ).Normalized();
    };

    // The largest difference between the full grid's heights and the surface of the level drawn
    // through the vertices XS × ZS (cells split from (x, z + 1) to (x + 1, z), as drawn below).
    auto levelError = [&](const std::vector<int>& xs, const std::vector<int>& zs) {
        float error = 0.0f;
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            for (size_t m = 0; m + 1 < zs.size(); ++m) {
                const int xa = xs[k], xb = xs[k + 1], za = zs[m], zb = zs[m + 1];
                const float ha = heightAt(xa, za), hb = heightAt(xb, za);
                const float hc = heightAt(xa, zb), hd = heightAt(xb, zb);
                for (int zi = za; zi <= zb; ++zi) {
                    for (int xi = xa; xi <= xb; ++xi) {
                        // Neighbouring entries of xs, and of zs, always differ, so these divisions
                        // never meet zero.
                        const float fx = static_cast<float>(xi - xa) / static_cast<float>(xb - xa);
                        const float fz = static_cast<float>(zi - za) / static_cast<float>(zb - za);
                        // The sum of fx and fz tells which triangle covers the point. With ha, hb
                        // and hc at 0 and hd at 4, the cell's centre lies on the diagonal and
                        // gives 0, while fx = fz = 0.75 gives 4 - 1 - 1 = 2.
                        const float drawn = fx + fz <= 1.0f
                                                ? ha + fx * (hb - ha) + fz * (hc - ha)
                                                : hd + (1.0f - fx) * (hc - hd) + (1.0f - fz) * (hb - hd);
                        error = std::max(error, std::abs(heightAt(xi, zi) - drawn));
                    }
                }
            }
        }
        return error;
    };

    // A value of 0 would keep the chunk loops below from ever advancing.
    const int perChunk = std::max(chunkCells, 1);
    const float skirt = std::max(lodSkirt, 0.0f);
    std::vector<int> xs;
    std::vector<int> zs;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    // Returns the new vertex's index. A lowered vertex keeps the normal and UV of the surface
    // point above it, so a skirt is shaded like the edge it hangs from. UVs run from 0 to 1 over
    // the whole terrain, not per chunk.
    auto addVertex = [&](int xi, int zi, float drop) {
        const Vector3 p = position(xi, zi);
        vertices.push_back(p - Vector3(0.0f, drop, 0.0f));
        normals.push_back(normal(xi, zi));
        uv.push_back({size.x > 0.0f ? p.x / size.x : 0.0f, size.z > 0.0f ? p.z / size.z : 0.0f});
        return static_cast<int>(vertices.size()) - 1;
    };
    for (int cz = 0; cz < n - 1; cz += perChunk) {
        for (int cx = 0; cx < n - 1; cx += perChunk) {
            TerrainChunk& chunk = chunks_.emplace_back();
            for (int level = 0; level < kTerrainLods; ++level) {
                // Every (1 << LEVEL)-th drawn vertex, the chunk's last row and column always included.
                const int stride = 1 << level;
                // With a stride of 4, a chunk from 64 to 70 gets 64, 68 and 70, so its outline
                // stays the same at each level though its last cell is narrower.
                auto along = [&](int first, std::vector<int>& out) {
                    out.clear();
                    const int last = std::min(first + perChunk, n - 1);
                    for (int i = first; i < last; i += stride) out.push_back(i);
                    out.push_back(last);
                };
                along(cx, xs);
                along(cz, zs);
                chunk.lodError[static_cast<size_t>(level)] = levelError(xs, zs);
                const int wide = static_cast<int>(xs.size());
                const int deep = static_cast<int>(zs.size());
                vertices.clear();
                normals.clear();
                uv.clear();
                triangles.clear();
                // Surface vertices go in first, row by row, because the index arithmetic below
                // counts on it; skirt vertices are appended after them.
                for (int zi : zs) {
                    for (int xi : xs) addVertex(xi, zi, 0.0f);
                }
                // Both triangles share the edge from b to c, the diagonal levelError assumes, so a
                // different split here would make the stored errors wrong. With 65 vertices per
                // row the first cell has a = 0, b = 1, c = 65 and d = 66.
                for (int zi = 0; zi + 1 < deep; ++zi) {
                    for (int xi = 0; xi + 1 < wide; ++xi) {
                        const int a = zi * wide + xi;  // (x, z)
                        const int b = a + 1;           // (x + 1, z)
                        const int c = a + wide;        // (x, z + 1)
                        const int d = c + 1;           // (x + 1, z + 1)
                        // Clockwise seen from above, so the faces point up.
                        triangles.insert(triangles.end(), {a, c, b, c, d, b});
                    }
                }
                // A skirt hangs from the chunk's edge, facing out, so that where a neighbour is
                // drawn at another level the slit between their edges shows ground, not sky.
                if (skirt > 0.0f) {
                    // FROM is the corner on the right of someone looking at the skirt from outside.
                    auto hang = [&](int from, int to, int xi0, int zi0, int xi1, int zi1) {
                        // Only the lower corners are new vertices; the upper ones reuse the
                        // surface's, so no gap can open between skirt and ground.
                        const int down0 = addVertex(xi0, zi0, skirt);
                        const int down1 = addVertex(xi1, zi1, skirt);
                        triangles.insert(triangles.end(), {from, down0, down1, from, down1, to});
                    };
                    // The near and far edges are walked in opposite directions; with from and to
                    // swapped, a skirt would face inwards.
                    for (int xi = 0; xi + 1 < wide; ++xi) {  // near edge (z first), seen from -z
                        hang(xi + 1, xi, xs[static_cast<size_t>(xi) + 1], zs.front(),
                             xs[static_cast<size_t>(xi)], zs.front());
                        const int row = (deep - 1) * wide;  // far edge, seen from +z
                        hang(row + xi, row + xi + 1, xs[static_cast<size_t>(xi)], zs.back(),
                             xs[static_cast<size_t>(xi) + 1], zs.back());
                    }
                    for (int zi = 0; zi + 1 < deep; ++zi) {  // left edge seen from -x, right from +x
                        hang(zi * wide, (zi + 1) * wide, xs.front(), zs[static_cast<size_t>(zi)], xs.front(),
                             zs[static_cast<size_t>(zi) + 1]);
                        // The last column's vertex in a row is the row's start plus wide - 1: with
                        // 65 per row, the first strip goes from 129 to 64.
                        hang((zi + 1) * wide + wide - 1, zi * wide + wide - 1, xs.back(),
                             zs[static_cast<size_t>(zi) + 1], xs.back(), zs[static_cast<size_t>(zi)]);
                    }
                }
                auto mesh = std::make_shared<Mesh>(
                    GetObject().Name() + " (terrain " + std::to_string(cx / perChunk) + ", " +
                    std::to_string(cz / perChunk) + ", level " + std::to_string(level) + ")");
                mesh->SetVertices(vertices);
                mesh->SetNormals(normals);
                mesh->SetUV(uv);
                mesh->SetTriangles(triangles);
                chunk.lods[static_cast<size_t>(level)] = std::move(mesh);
            }
            // The coarser levels use a subset of level 0's vertices, so its bounds hold for them
            // too. Their x and z extents also pick the alpha map texels further down.
            chunk.bounds = chunk.lods[0]->GetBounds();
        }
    }

    // Layer weights as RGBA texels: row z, column x, as the alpha map is addressed.
    const int width = std::max(data.AlphamapWidth(), 1);
    // At least one texel per side, so both textures can be made without an alpha map.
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
            // Layers past the fourth are dropped. A weight of 0.5 is stored as 128, while one of
            // 0.001 rounds to 0 and counts as unpainted from here on.
            for (size_t layer = 0; layer < weights.size() && layer < kMaxTerrainLayers; ++layer) {
                texel[layer] =
                    static_cast<uint8_t>(std::lround(std::clamp(weights[layer], 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    // The layers each chunk reads: the texels under it and one beyond, which bilinear filtering
    // blends in at its edges. A texel painted with nothing shows layer 0.
    for (TerrainChunk& chunk : chunks_) {
        // With 50 texels over 100 m, a chunk from 0 to 50 m covers texels 0 to 25; widened by one
        // and clamped to the map, the range is 0 to 26, both ends included.
        auto texelRange = [](float from, float to, float extent, int texels) {
            const float scale = extent > 0.0f ? static_cast<float>(texels) / extent : 0.0f;
            const int first = std::clamp(static_cast<int>(std::floor(from * scale)) - 1, 0, texels - 1);
            const int last = std::clamp(static_cast<int>(std::ceil(to * scale)) + 1, 0, texels - 1);
            return std::pair(first, last);
        };
        const auto [x0, x1] = texelRange(chunk.bounds.min.x, chunk.bounds.max.x, size.x, width);
        const auto [z0, z1] = texelRange(chunk.bounds.min.z, chunk.bounds.max.z, size.z, height);
        unsigned painted = 0;  // bit per layer
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const uint8_t* texel =
                    &rgba[(static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
                unsigned here = 0;
                for (unsigned layer = 0; layer < kMaxTerrainLayers; ++layer) {
                    if (texel[layer] != 0) here |= 1u << layer;
                }
                painted |= here != 0 ? here : 1u;
            }
        }
        chunk.soleLayer = -1;
        for (int layer = 0; layer < kMaxTerrainLayers; ++layer) {
            // Equal only when a single bit is set: binary 0100 gives layer 2, while 0101 matches
            // none and leaves -1.
            if (painted == 1u << layer) chunk.soleLayer = layer;
        }
    }

    // Each layer's mean colour (white without a texture, as the layer then draws), blended per texel
    // the way the layer shader blends: by the painted weights, unpainted texels showing layer 0.
    const int drawnLayers = std::clamp(data.AlphamapLayers(), 1, kMaxTerrainLayers);
    std::array<std::array<float, 3>, kMaxTerrainLayers> means{};
    for (int layer = 0; layer < drawnLayers; ++layer) {
        auto& mean = means[static_cast<size_t>(layer)];
        const Texture* texture = layers_[static_cast<size_t>(layer)].get();
        const size_t count = texture != nullptr ? texture->Pixels().size() / 4 : 0;
        if (count == 0) {
            mean = {255.0f, 255.0f, 255.0f};
            continue;
        }
        // Summed in double because a million texels of 255 add up to about 267 million, far past
        // the point where a float can still count in ones.
        std::array<double, 3> sum{};
        for (size_t i = 0; i < count; ++i) {
            for (size_t c = 0; c < 3; ++c) sum[c] += texture->Pixels()[i * 4 + c];
        }
        for (size_t c = 0; c < 3; ++c) mean[c] = static_cast<float>(sum[c] / static_cast<double>(count));
    }
    // Filled with 255 so that alpha stays opaque; the loop writes only the three colour channels.
    std::vector<uint8_t> baked(rgba.size(), 255);
    for (size_t texel = 0; texel < rgba.size(); texel += 4) {
        float total = 0.0f;
        std::array<float, 3> color{};
        for (size_t layer = 0; layer < static_cast<size_t>(drawnLayers); ++layer) {
            // A lone layer counts in full whatever its painted weight, so each texel takes its
            // mean colour.
            const float weight = drawnLayers == 1 ? 1.0f : static_cast<float>(rgba[texel + layer]) / 255.0f;
            total += weight;
            for (size_t c = 0; c < 3; ++c) color[c] += means[layer][c] * weight;
        }
        for (size_t c = 0; c < 3; ++c) {
            // Dividing by the total evens out weights that do not add up to 1: means of 200 and
            // 100 with stored weights 128 and 64 give 32000 / 192, about 167. The smallest stored
            // weight is 1/255, so a total under the threshold means no drawn layer is painted.
            const float value = total < 1e-3f ? means[0][c] : color[c] / total;
            baked[texel + c] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
        }
    }
    baked_ = Texture::Create(GetObject().Name() + " (baked colour)", width, height, std::move(baked));
    // Clamped so that filtering at one border does not blend in texels from the opposite one.
    baked_->SetWrap(TextureWrap::Clamp);
    baked_->SetFilter(TextureFilter::Trilinear);

    // The weights are moved away here, so this has to come after the sole-layer scan and the bake,
    // which both read them.
    splat_ = Texture::Create(GetObject().Name() + " (alpha map)", width, height, std::move(rgba));
    splat_->SetWrap(TextureWrap::Clamp);
    splat_->SetFilter(TextureFilter::Bilinear);
}

}  // namespace vtr
