#include "platform/physics/ray_probe.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/height_field_bounds.h"
#include "platform/physics/detail/query_support.h"
#include "platform/physics/terrain_collider.h"

namespace vtr {
namespace detail {
namespace {

// The kept region reaches this far beyond the ray (metres), and ahead along the ray's last movement
// by that movement times kLeadCasts: a wheel gathers about once every kLeadCasts casts. A movement
// of more than kMaxMove metres (540 km/h at 50 steps a second) is a teleport and leads nowhere.
constexpr float kMargin = 0.5f;
constexpr float kLeadCasts = 24.0f;
constexpr float kMaxMove = 3.0f;
constexpr size_t kReservedTriangles = 256;
constexpr size_t kReservedStatics = 16;
constexpr size_t kReservedCandidates = 64;

struct Triangle {
    btVector3 vertices[3];  // in the mesh's own frame, as Bullet's tree hands them out
    // Its box, widened by more than the edge tolerance of Bullet's triangle test: a ray that misses
    // the box misses the triangle.
    btVector3 min;
    btVector3 max;
    int part;
    int index;
};

// A static object the region touches: a triangle mesh by its kept triangles, any other shape whole.
struct StaticEntry {
    btCollisionObject* object;
    const Collider* collider;
    btTransform toLocal;  // world to the object's frame, as Bullet's mesh ray test computes it
    size_t first;         // into the triangles
    size_t count;
    bool mesh;
    int heightSamples = 0;  // a height field's samples per side, else 0
    // A height field's highest sample under the kept region, in its frame (+infinity: unknown).
    float highestInRegion = std::numeric_limits<float>::infinity();
};

// True when the ray from LOCALFROM to LOCALEND (the height field's frame) passes above every
// sample of the cells under it: none of their triangles can be hit before LOCALEND. The wheels'
// rays meet the road just above the terrain, so the terrain need not be walked for them; mostly
// the road lies above the whole region's terrain, and the cells under the ray are not even read.
bool AboveHeightField(const StaticEntry& entry, const btVector3& localFrom, const btVector3& localEnd) {
    constexpr int kMostSamples = 16;  // a longer ray is left to Bullet's own walk
    btVector3 low = localFrom;
    btVector3 high = localFrom;
    low.setMin(localEnd);
    high.setMax(localEnd);
    if (low.y() > entry.highestInRegion) return true;
    return HeightFieldBelow(*static_cast<const btHeightfieldTerrainShape*>(entry.object->getCollisionShape()),
                            entry.heightSamples, low, high, low.y(), kMostSamples);
}

// The highest sample of a height field under the region [MIN, MAX] (world), in the field's frame.
// The region is widened a little in that frame, so that every ray inside it, taken into the frame
// with its own rounding, covers a part of these samples.
float HighestInRegion(const StaticEntry& entry, const btVector3& min, const btVector3& max) {
    constexpr int kMostSamples = 512;  // a wheel's region over a fine field covers a few dozen
    const btVector3 slack(0.01f, 0.01f, 0.01f);
    btVector3 localMin;
    btVector3 localMax;
    LocalBox(entry.toLocal, min, max, localMin, localMax);
    return HeightFieldHighest(
        *static_cast<const btHeightfieldTerrainShape*>(entry.object->getCollisionShape()),
        entry.heightSamples, localMin - slack, localMax + slack, kMostSamples);
}

// The objects whose broadphase boxes overlap a box, from the broadphase's tree.
class OverlapCollector : public btBroadphaseAabbCallback {
public:
    explicit OverlapCollector(std::vector<btCollisionObject*>& found) : found_(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found_.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    std::vector<btCollisionObject*>& found_;
};

class TriangleCollector : public btTriangleCallback {
public:
    explicit TriangleCollector(std::vector<Triangle>& triangles) : triangles_(triangles) {}
    void processTriangle(btVector3* triangle, int part, int index) override {
        Triangle& kept = triangles_.emplace_back();
        kept.min = kept.max = triangle[0];
        for (int i = 0; i < 3; ++i) {
            kept.vertices[i] = triangle[i];
            kept.min.setMin(triangle[i]);
            kept.max.setMax(triangle[i]);
        }
        const btVector3 pad = (kept.max - kept.min) * 0.01f + btVector3(1e-3f, 1e-3f, 1e-3f);
        kept.min -= pad;
        kept.max += pad;
        kept.part = part;
        kept.index = index;
    }

private:
    std::vector<Triangle>& triangles_;
};

// Hands the hits of kept triangles to the result as Bullet's ray test over the mesh's tree does:
// the same ray in the mesh's frame, the same triangle test, the normal turned into world axes.
class TriangleBridge : public btTriangleRaycastCallback {
public:
    TriangleBridge(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
                   const btCollisionObject& object)
        : btTriangleRaycastCallback(from, to, result.m_flags), result_(result), object_(object) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int index) override {
        btCollisionWorld::LocalShapeInfo shape;
        shape.m_shapePart = part;
        shape.m_triangleIndex = index;
        btCollisionWorld::LocalRayResult hit(&object_, &shape,
                                             object_.getWorldTransform().getBasis() * normal, fraction);
        return result_.addSingleResult(hit, true);
    }

private:
    btCollisionWorld::RayResultCallback& result_;
    const btCollisionObject& object_;
};

bool Contains(const btVector3& outerMin, const btVector3& outerMax, const btVector3& min,
              const btVector3& max) {
    return outerMin.x() <= min.x() && outerMin.y() <= min.y() && outerMin.z() <= min.z() &&
           max.x() <= outerMax.x() && max.y() <= outerMax.y() && max.z() <= outerMax.z();
}

}  // namespace

struct RayProbeCache {
    std::vector<Triangle> triangles;
    std::vector<StaticEntry> statics;
    std::vector<btCollisionObject*> candidates;  // scratch of a gather
    btVector3 regionMin{0, 0, 0};
    btVector3 regionMax{0, 0, 0};
    uint64_t version = 0;  // PhysicsScene::StaticVersion() when gathered; 0 before the first
    btVector3 lastOrigin{0, 0, 0};
    bool hasLastOrigin = false;
    size_t gathers = 0;

    void Gather(btCollisionWorld& world, const btVector3& rayMin, const btVector3& rayMax,
                const btVector3& moved);
};

void RayProbeCache::Gather(btCollisionWorld& world, const btVector3& rayMin, const btVector3& rayMax,
                           const btVector3& moved) {
    const btVector3 lead = moved.length2() <= kMaxMove * kMaxMove ? moved * kLeadCasts : btVector3(0, 0, 0);
    regionMin = rayMin;
    regionMax = rayMax;
    regionMin.setMin(rayMin + lead);
    regionMax.setMax(rayMax + lead);
    regionMin -= btVector3(kMargin, kMargin, kMargin);
    regionMax += btVector3(kMargin, kMargin, kMargin);
    version = PhysicsScene::StaticVersion();
    ++gathers;

    triangles.clear();
    statics.clear();
    candidates.clear();
    // The broadphase tree finds the few objects near the region among the track's hundreds; they
    // are taken in the world's order, so that hits at equal distance resolve as a walk of the
    // world's objects would.
    OverlapCollector overlaps(candidates);
    world.getBroadphase()->aabbTest(regionMin, regionMax, overlaps);
    std::sort(candidates.begin(), candidates.end(),
              [](const btCollisionObject* a, const btCollisionObject* b) {
                  return a->getWorldArrayIndex() < b->getWorldArrayIndex();
              });
    TriangleCollector collector(triangles);
    for (btCollisionObject* object : candidates) {
        if (static_cast<ObjectKind>(object->getUserIndex()) != ObjectKind::Static) continue;
        if (static_cast<const Collider*>(object->getUserPointer())->IsTrigger()) continue;
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (proxy == nullptr ||
            !TestAabbAgainstAabb2(regionMin, regionMax, proxy->m_aabbMin, proxy->m_aabbMax))
            continue;
        const btCollisionShape* shape = object->getCollisionShape();
        const auto* collider = static_cast<const Collider*>(object->getUserPointer());
        const btTransform toLocal = object->getWorldTransform().inverse();
        if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            const auto* terrain = dynamic_cast<const TerrainCollider*>(collider);
            const int samples = shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE && terrain != nullptr &&
                                        terrain->GetTerrainData() != nullptr
                                    ? terrain->GetTerrainData()->HeightResolution()
                                    : 0;
            StaticEntry& entry =
                statics.emplace_back(StaticEntry{object, collider, toLocal, 0, 0, false, samples});
            if (samples > 0) entry.highestInRegion = HighestInRegion(entry, regionMin, regionMax);
            continue;
        }
        btVector3 localMin;
        btVector3 localMax;
        LocalBox(toLocal, regionMin, regionMax, localMin, localMax);
        const size_t first = triangles.size();
        static_cast<const btBvhTriangleMeshShape*>(shape)->processAllTriangles(&collector, localMin,
                                                                               localMax);
        if (triangles.size() > first)
            statics.push_back({object, collider, toLocal, first, triangles.size() - first, true});
    }
}

}  // namespace detail

using detail::ClosestRay;
using detail::PhysicsScene;
using detail::QueryFilter;
using detail::Segment;

RayProbe::RayProbe() : cache_(std::make_unique<detail::RayProbeCache>()) {
    // Room for what a wheel's region on a race track holds, so that casts do not grow the lists.
    cache_->triangles.reserve(detail::kReservedTriangles);
    cache_->statics.reserve(detail::kReservedStatics);
    cache_->candidates.reserve(detail::kReservedCandidates);
}
RayProbe::~RayProbe() = default;
RayProbe::RayProbe(RayProbe&&) noexcept = default;
RayProbe& RayProbe::operator=(RayProbe&&) noexcept = default;

size_t RayProbe::CachedTriangleCount() const {
    return cache_->triangles.size();
}

size_t RayProbe::GatherCount() const {
    return cache_->gathers;
}

std::optional<RaycastHit> RayProbe::Cast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                         LayerMask mask, const Rigidbody* ignored) {
    const Segment segment = detail::MakeSegment(origin, direction, maxDistance);
    PhysicsScene* scene = detail::ReadyScene();
    if (segment.length <= 0.0f || scene == nullptr) return std::nullopt;
    btCollisionWorld& world = scene->World();
    detail::RayProbeCache& cache = *cache_;

    btVector3 rayMin = segment.from;
    btVector3 rayMax = segment.from;
    rayMin.setMin(segment.to);
    rayMax.setMax(segment.to);
    const btVector3 moved = cache.hasLastOrigin ? segment.from - cache.lastOrigin : btVector3(0, 0, 0);
    cache.lastOrigin = segment.from;
    cache.hasLastOrigin = true;
    if (cache.version != PhysicsScene::StaticVersion() ||
        !detail::Contains(cache.regionMin, cache.regionMax, rayMin, rayMax)) {
        cache.Gather(world, rayMin, rayMax, moved);
    }

    ClosestRay callback(QueryFilter{mask, QueryTriggers::Ignore});
    const btTransform from(btQuaternion::getIdentity(), segment.from);
    const btTransform to(btQuaternion::getIdentity(), segment.to);
    for (const detail::StaticEntry& entry : cache.statics) {
        if (!mask.Contains(entry.collider->GetObject().Layer())) continue;
        if (entry.heightSamples > 0) continue;  // after the rest, below
        if (!entry.mesh) {
            // A ray that misses the object's box misses the object, as in the broadphase's ray walk.
            const btBroadphaseProxy* proxy = entry.object->getBroadphaseHandle();
            if (!TestAabbAgainstAabb2(rayMin, rayMax, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
            btCollisionWorld::rayTestSingle(from, to, entry.object, entry.object->getCollisionShape(),
                                            entry.object->getWorldTransform(), callback);
            continue;
        }
        const btVector3 localFrom = entry.toLocal * segment.from;
        const btVector3 localTo = entry.toLocal * segment.to;
        btVector3 localMin = localFrom;
        btVector3 localMax = localFrom;
        localMin.setMin(localTo);
        localMax.setMax(localTo);
        detail::TriangleBridge bridge(localFrom, localTo, callback, *entry.object);
        bridge.m_hitFraction = callback.m_closestHitFraction;
        for (size_t i = entry.first; i < entry.first + entry.count; ++i) {
            detail::Triangle& triangle = cache.triangles[i];
            if (!TestAabbAgainstAabb2(localMin, localMax, triangle.min, triangle.max)) continue;
            bridge.processTriangle(triangle.vertices, triangle.part, triangle.index);
        }
    }
    // Height fields last: a ray that already hit above one, as a wheel's hits the road, passes it by.
    for (const detail::StaticEntry& entry : cache.statics) {
        if (entry.heightSamples == 0 || !mask.Contains(entry.collider->GetObject().Layer())) continue;
        const btBroadphaseProxy* proxy = entry.object->getBroadphaseHandle();
        if (!TestAabbAgainstAabb2(rayMin, rayMax, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
        const btVector3 localFrom = entry.toLocal * segment.from;
        const btVector3 localEnd = localFrom.lerp(entry.toLocal * segment.to, callback.m_closestHitFraction);
        if (callback.collider_ != nullptr && detail::AboveHeightField(entry, localFrom, localEnd)) continue;
        btCollisionWorld::rayTestSingle(from, to, entry.object, entry.object->getCollisionShape(),
                                        entry.object->getWorldTransform(), callback);
    }
    // Bodies move every step: each one whose broadphase box the ray crosses is tested, as the
    // broadphase's own ray walk would (the world always uses the dynamic-tree broadphase). The
    // caster's own body, whose box a wheel's ray always crosses, is left out first.
    for (btCollisionObject* object : scene->BodiesInWorld()) {
        if (static_cast<const detail::BodyState*>(object->getUserPointer())->owner == ignored) continue;
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (proxy == nullptr) continue;
        const btDbvtVolume& box = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        if (!TestAabbAgainstAabb2(rayMin, rayMax, box.Mins(), box.Maxs())) continue;
        btScalar param = 1.0f;
        btVector3 normal;
        if (!btRayAabb(segment.from, segment.to, box.Mins(), box.Maxs(), param, normal)) continue;
        if (!callback.needsCollision(proxy)) continue;
        btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(),
                                        object->getWorldTransform(), callback);
    }
    if (callback.collider_ == nullptr) return std::nullopt;
    return detail::MakeHit(segment, callback.m_closestHitFraction, callback.normal_, callback.collider_);
}

}  // namespace vtr
