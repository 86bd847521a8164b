#include "platform/navigation/navigation.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/core/game_object.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"

namespace platform {
namespace {

// Longest corridor an agent or a path query keeps, in polygons; a path that needs more is
// reported partial rather than cut silently.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kSearchNodes = 4096;
// A search opens a polygon at most once for each side of a tile it can be entered from (and once
// more inside its tile), so a pool of four nodes a polygon never runs out before the full one
// would; a smaller pool is quicker to clear before every search.
constexpr int kNodesPerPolygon = 4;
constexpr int kFewestSearchNodes = 64;
// The narrow box a nearest-polygon search tries first, as a share of the wide box's width.
constexpr float kNarrowShare = 0.5f;
// An agent looks this many turns ahead; the rest of its remaining distance is estimated.
constexpr int kAgentCorners = 16;
// BuildTile sets this bit on walkable polygons and the query filter asks for it. If the two
// disagreed, no query would find a polygon.
constexpr unsigned short kWalkableFlag = 1;
// Tile and polygon ids share 22 bits of a 32-bit polygon reference (the rest is the salt).
constexpr int kIdBits = 22;
// At this limit 22 - 12 = 10 bits are left for polygons, which is 1024 per tile.
constexpr int kMaxTileBits = 12;

using Float3 = std::array<float, 3>;

Float3 ToFloat3(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 ToVec3(const float* f) {
    return {f[0], f[1], f[2]};
}

// Zero counts as positive, so an axis scaled to nothing still has a direction.
float SignOf(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

// ---------------------------------------------------------------- geometry

/// Triangles of the scene's static colliders in world space.
class Geometry {
public:
    // Three floats per vertex and, below, three indices per triangle: the flat layout that Recast
    // reads.
    std::vector<float> verts;
    std::vector<int> tris;
    // The bounds start inside out, so the first vertex sets both ends. They mean nothing while
    // there is no vertex.
    Vec3 min{FLT_MAX, FLT_MAX, FLT_MAX};
    Vec3 max{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    bool Empty() const { return tris.empty(); }
    int TriangleCount() const { return static_cast<int>(tris.size() / 3); }
    int VertexCount() const { return static_cast<int>(verts.size() / 3); }

    // Returns the index of the new vertex. Equal positions are not merged, and the vertex widens
    // the bounds even when the triangles meant for it are dropped later.
    int AddVertex(Vec3 v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
        max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
        return VertexCount() - 1;
    }

    Vec3 Vertex(int i) const {
        const auto at = static_cast<std::size_t>(i) * 3;
        return {verts[at], verts[at + 1], verts[at + 2]};
    }

    /// Adds a triangle wound to face `outward`: the bake tells floors from walls and ceilings
    /// by the winding alone, so a flipped floor would be a ceiling nobody can stand on.
    void AddTriangle(int a, int b, int c, Vec3 outward) {
        const Vec3 va = Vertex(a);
        const Vec3 n = Vec3::Cross(Vertex(b) - va, Vertex(c) - va);
        if (n.SqrMagnitude() < 1e-12f) return;  // no area, nothing to sample
        // Exchanging two corners reverses the winding and with it the normal.
        if (Vec3::Dot(n, outward) < 0.0f) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }

    void AddBox(const BoxCollider& box) {
        const Transform& t = box.GetTransform();
        const Matrix4 world = Matrix4::TRS(t.Position(), t.Rotation(), t.LossyScale());
        const Vec3 scale = t.LossyScale();
        const Quat rotation = t.Rotation();
        const Vec3 half = box.size * 0.5f;
        int corner[8];
        // Each bit of i picks a side of one axis: i = 5 has bits 1 and 4 set, which gives +x, -y,
        // +z.
        for (int i = 0; i < 8; ++i) {
            const Vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                             (i & 4) ? half.z : -half.z};
            corner[i] = AddVertex(world.MultiplyPoint(box.center + local));
        }
        // Corner index bits are x, y, z; each face lists its corners around its rim.
        struct Face {
            int a, b, c, d;
            Vec3 normal;
        };
        static constexpr Face kFaces[] = {
            {0, 2, 6, 4, Vec3::Left()}, {1, 3, 7, 5, Vec3::Right()}, {0, 1, 5, 4, Vec3::Down()},
            {2, 3, 7, 6, Vec3::Up()},   {0, 1, 3, 2, Vec3::Back()},  {4, 5, 7, 6, Vec3::Forward()},
        };
        for (const Face& f : kFaces) {
            // The scale's signs, not its sizes, so a box flattened to zero height keeps a floor
            // that faces up.
            const Vec3 outward = rotation * Vec3::Scale(f.normal, {SignOf(scale.x), SignOf(scale.y),
                                                                   SignOf(scale.z)});
            // The corner order in the table does not settle the winding: the left and right faces
            // run the same way round, so one of them relies on the flip in AddTriangle. The two
            // triangles share the diagonal from a to c.
            AddTriangle(corner[f.a], corner[f.b], corner[f.c], outward);
            AddTriangle(corner[f.a], corner[f.c], corner[f.d], outward);
        }
    }

    /// A sphere or capsule, from the shape the physics world uses too.
    void AddRounded(const Collider& collider) {
        const ColliderWorldShape shape = collider.WorldShape();
        const Vec3 axis = shape.kind == ColliderGeometry::Kind::Sphere ? Vec3::Up()
                          : shape.axis == ColliderAxis::X             ? Vec3::Right()
                          : shape.axis == ColliderAxis::Y             ? Vec3::Up()
                                                                      : Vec3::Forward();
        AddRoundedShape(shape.position, shape.rotation, axis, shape.radius, shape.halfSegment);
    }

private:
    /// A low-poly sphere, or a capsule when its two halves are pulled `halfCylinder` apart
    /// along `axis`: plenty for obstacles the bake samples at cell size anyway.
    void AddRoundedShape(Vec3 centre, Quat rotation, Vec3 axis, float radius, float halfCylinder) {
        // Written as a negation so that a NaN radius is turned away together with zero and
        // negative ones.
        if (!(radius > 0.0f)) return;
        constexpr int kSegments = 8;
        constexpr int kHalfRings = 3;
        // The second direction must not be parallel to the axis, or the cross product below would
        // be zero. Up is at right angles to both other axes used here, and right stands in when
        // the axis is up.
        const Vec3 u = axis == Vec3::Up() ? Vec3::Right() : Vec3::Up();
        const Vec3 w = Vec3::Cross(axis, u);
        std::vector<std::array<int, kSegments>> rings;
        // The equator comes twice, once per half, so the capsule's straight middle is spanned.
        for (int half = 0; half < 2; ++half) {
            const float offset = half == 0 ? halfCylinder : -halfCylinder;
            for (int r = 0; r <= kHalfRings; ++r) {
                // The angle from the pole, in steps of 30 degrees: the first half gives 0, 30, 60
                // and 90, the second 90, 120, 150 and 180.
                const float polar = (static_cast<float>(half * kHalfRings + r) /
                                     static_cast<float>(2 * kHalfRings)) *
                                    mathf::kPi;
                std::array<int, kSegments> ring{};
                for (int j = 0; j < kSegments; ++j) {
                    const float around = static_cast<float>(j) / kSegments * 2.0f * mathf::kPi;
                    const Vec3 local = axis * (std::cos(polar) * radius + offset) +
                                       u * (std::sin(polar) * std::cos(around) * radius) +
                                       w * (std::sin(polar) * std::sin(around) * radius);
                    ring[static_cast<std::size_t>(j)] = AddVertex(centre + rotation * local);
                }
                rings.push_back(ring);
            }
        }
        // Joins each ring to the next with quads of two triangles. At the poles a ring shrinks to
        // a point, so one triangle of each quad there has no area and AddTriangle drops it.
        for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
            for (std::size_t j = 0; j < kSegments; ++j) {
                const std::size_t k = (j + 1) % kSegments;
                const int a = rings[r][j], b = rings[r + 1][j], c = rings[r + 1][k],
                          d = rings[r][k];
                // The shape is convex, so the direction from its centre to the middle of a quad
                // points outward well enough to choose the winding.
                const Vec3 mid = (Vertex(a) + Vertex(b) + Vertex(c) + Vertex(d)) * 0.25f;
                AddTriangle(a, b, c, mid - centre);
                AddTriangle(a, c, d, mid - centre);
            }
        }
    }
};

/// Colliders that stay where they are: on objects that neither have nor hang under something
/// that moves them (a rigid body, a character controller, an agent).
void CollectStatic(const GameObject& object, bool underMover, Geometry& geometry) {
    // An inactive object ends the walk here, so its children are left out even if they are active
    // themselves.
    if (!object.ActiveSelf()) return;
    const bool mover = underMover || object.GetComponent("Rigidbody") != nullptr ||
                       object.GetComponent("CharacterController") != nullptr ||
                       object.GetComponent<NavMeshAgent>() != nullptr;
    if (!mover) {
        for (const auto& component : object.Components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            // Triggers block nothing, so they must not leave holes or floors in the mesh.
            if (!collider || !collider->Enabled() || collider->isTrigger) continue;
            if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
                geometry.AddBox(*box);
            } else {
                geometry.AddRounded(*collider);
            }
        }
    }
    for (const auto& child : object.Children()) CollectStatic(*child, mover, geometry);
}

// ---------------------------------------------------------------- build

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// The bits needed to number `value` things: 1 gives 0, 5 gives 3 and 8 gives 3.
int Log2Ceil(int value) {
    int bits = 0;
    while ((1 << bits) < value) ++bits;
    return bits;
}

/// The settings with every value where the build can work with it.
NavMeshSettings Sanitised(NavMeshSettings s) {
    // Bake divides by both cell sizes, so neither may reach it as zero or negative.
    s.cellSize = std::max(s.cellSize, 0.01f);
    s.cellHeight = std::max(s.cellHeight, 0.01f);
    s.agentRadius = std::max(s.agentRadius, 0.0f);
    // Three cells is the least headroom Recast accepts, so the height rises with coarse cells: a
    // cellHeight of 0.5 makes it at least 1.5.
    s.agentHeight = std::max(s.agentHeight, s.cellHeight * 3.0f);
    s.agentMaxClimb = std::max(s.agentMaxClimb, 0.0f);
    s.agentMaxSlope = mathf::Clamp(s.agentMaxSlope, 0.0f, 89.0f);
    s.tileCells = std::max(s.tileCells, 16);
    s.minRegionArea = std::max(s.minRegionArea, 0.0f);
    return s;
}

/// One tile's polygons as the runtime mesh stores them; empty when the tile has no floor.
struct TileData {
    // The caller owns this buffer until the mesh accepts it. A null pointer with `failed` unset
    // means an empty tile, which is not an error.
    unsigned char* data = nullptr;
    int size = 0;
    bool failed = false;
};

// Runs the Recast stages in their fixed order: triangles to voxels, voxels to regions, regions to
// contours, contours to polygons, and finally Detour's packed form. Any stage that fails marks the
// tile as failed, and the smart pointers free what was built up to then.
TileData BuildTile(rcContext& ctx, const rcConfig& base, const Geometry& geometry,
                   const std::vector<float>& triBounds, int tileX, int tileZ, int maxPolys) {
    rcConfig cfg = base;
    TileData out;
    // Triangles reaching into the tile or its border: the border lets the tile see the walls
    // just outside it, so neighbouring tiles meet cleanly.
    std::vector<int> tris;
    for (int i = 0; i < geometry.TriangleCount(); ++i) {
        // Four floats per triangle: min x, min z, max x, max z. They are compared with entries 0
        // and 2 of the tile's bounds, and a triangle that only touches the edge is kept.
        const float* b = &triBounds[static_cast<std::size_t>(i) * 4];
        if (b[0] > cfg.bmax[0] || b[2] < cfg.bmin[0] || b[1] > cfg.bmax[2] || b[3] < cfg.bmin[2])
            continue;
        const auto at = static_cast<std::size_t>(i) * 3;
        tris.insert(tris.end(), {geometry.tris[at], geometry.tris[at + 1], geometry.tris[at + 2]});
    }
    if (tris.empty()) return out;
    const int triCount = static_cast<int>(tris.size() / 3);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        out.failed = true;
        return out;
    }
    // Area 0 means not walkable. The marking below raises only triangles whose slope is under the
    // limit; the others are still rasterised, so walls and ceilings stay as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.verts.data(),
                            geometry.VertexCount(), tris.data(), triCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.verts.data(), geometry.VertexCount(), tris.data(),
                              areas.data(), triCount, *solid, cfg.walkableClimb)) {
        out.failed = true;
        return out;
    }
    // The order matters. The first filter makes low obstacles such as kerbs walkable where an
    // agent can step onto them; the other two then take away ledges and places without headroom.
    // Run later, the first could bring back spans the ledge filter had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Each call needs the output of the one before it, and the chain stops at the first failure.
    // Erosion comes before the regions are built: it pulls the floor back from walls by the
    // agent's radius, so that queries can treat an agent as a point.
    if (!chf || !contours || !pmesh || !dmesh ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *dmesh)) {
        out.failed = true;
        return out;
    }
    // Triangles without standing room, such as bare walls, end here with no data and no failure.
    if (pmesh->npolys == 0) return out;
    // Polygon indices must fit the bits Bake reserved for them in a reference, so a tile with too
    // many is refused whole.
    if (pmesh->npolys > maxPolys) {
        out.failed = true;
        return out;
    }
    // The filter tests flags, not areas, so a polygon left at 0 is invisible to every query that
    // uses it.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // The three agent measures go back from whole cells to world units. They are the rounded
    // values the tile was built with, not the original settings.
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    // Detour's second tile coordinate runs along world z.
    params.tileX = tileX;
    params.tileY = tileZ;
    // Building the contours has already taken the border off these bounds, so the edges of
    // neighbouring tiles coincide.
    std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    out.failed = !dtCreateNavMeshData(&params, &out.data, &out.size);
    return out;
}

/// Bakes already made in this process, by what went into them: a level loaded again (the next
/// career level in the same arena, a mission replayed) has the same static colliders, and a
/// bake is nearly all the time a load takes. The tiles come back byte for byte, so the mesh is
/// the one a fresh bake makes.
class BakeCache {
public:
    static std::string Key(const NavMeshSettings& s, const Geometry& geometry) {
        std::string key;
        const auto put = [&key](const void* bytes, std::size_t size) {
            key.append(static_cast<const char*>(bytes), size);
        };
        for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
                        s.cellSize, s.cellHeight, s.minRegionArea}) {
            put(&f, sizeof f);
        }
        put(&s.tileCells, sizeof s.tileCells);
        const std::size_t verts = geometry.verts.size();
        put(&verts, sizeof verts);
        put(geometry.verts.data(), verts * sizeof(float));
        put(geometry.tris.data(), geometry.tris.size() * sizeof(int));
        return key;
    }

    /// The tiles of an earlier bake of the same input, or false.
    static bool Find(const std::string& key, std::vector<std::string>& tiles) {
        BakeCache& cache = Get();
        std::lock_guard lock(cache.mutex_);
        for (const Entry& entry : cache.entries_) {
            if (entry.key == key) {
                tiles = entry.tiles;
                return true;
            }
        }
        return false;
    }

    static void Keep(std::string key, std::vector<std::string> tiles) {
        BakeCache& cache = Get();
        std::lock_guard lock(cache.mutex_);
        // A handful of scenes are all a run goes between; the oldest goes first.
        if (cache.entries_.size() >= kEntries) cache.entries_.pop_front();
        cache.entries_.push_back({std::move(key), std::move(tiles)});
    }

private:
    static constexpr std::size_t kEntries = 8;
    struct Entry {
        std::string key;
        std::vector<std::string> tiles;
    };
    static BakeCache& Get() {
        static BakeCache cache;
        return cache;
    }
    std::mutex mutex_;
    std::deque<Entry> entries_;
};

}  // namespace

// ---------------------------------------------------------------- NavMesh

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    /// How far around an agent's object the mesh is searched to place it.
    Vec3 agentReach{1.0f, 2.0f, 1.0f};
    /// How far around a destination or path end: targets are often a character's centre, or
    /// just off an edge the bake pulled back from a wall.
    Vec3 targetReach{2.0f, 2.0f, 2.0f};
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
    /// A path's corners as the straightening gives them, kept between calls.
    std::vector<float> cornerPoints = std::vector<float>(kMaxCorners * 3);
    /// The last nearest-polygon searches and their answers, until the mesh changes.
    struct Remembered {
        bool valid = false;
        Vec3 point;
        Vec3 reach;
        dtPolyRef ref = 0;
        Vec3 onMesh;
        unsigned long long used = 0;
    };
    mutable std::array<Remembered, 2> remembered;
    mutable unsigned long long searches = 0;

    Impl() { filter.setIncludeFlags(kWalkableFlag); }
    ~Impl() { Clear(); }
    // A copy would free the same mesh twice.
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void Clear() {
        for (Remembered& r : remembered) r.valid = false;
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
    }

    /// The nearest polygon and point within `reach` (half extents) of `point`.
    bool Nearest(Vec3 point, Vec3 reach, dtPolyRef& ref, Vec3& onMesh) const {
        ref = 0;
        if (!query) return false;
        // Many agents ask for a path to one target in a frame: the same question on the same
        // mesh has the same answer.
        for (Remembered& r : remembered) {
            if (r.valid && r.point == point && r.reach == reach) {
                ref = r.ref;
                if (ref != 0) onMesh = r.onMesh;
                r.used = ++searches;
                return ref != 0;
            }
        }
        const bool found = Search(point, reach, ref, onMesh);
        // Two answers, so that the target stays while each agent's own start comes and goes.
        Remembered& older =
            remembered[0].used <= remembered[1].used ? remembered[0] : remembered[1];
        older = {true, point, reach, ref, found ? onMesh : Vec3::Zero(), ++searches};
        return found;
    }

    bool Search(Vec3 point, Vec3 reach, dtPolyRef& ref, Vec3& onMesh) const {
        const Float3 p = ToFloat3(point);
        // A narrow box first, as tall as the wide one: the mesh is usually right under the
        // point. Its answer is the wide box's whenever it is nearer, by the search's own
        // measure, than anything outside the narrow box can be.
        const float side = std::min(reach.x, reach.z) * kNarrowShare;
        if (side > 0.0f) {
            const Float3 narrow{side, reach.y, side};
            Float3 nearest{};
            bool over = false;
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            if (dtStatusSucceed(query->findNearestPoly(p.data(), narrow.data(), &filter, &ref,
                                                       nearest.data(), &over)) &&
                ref != 0 && dtStatusSucceed(mesh->getTileAndPolyByRef(ref, &tile, &poly))) {
                float d = 0.0f;
                if (over) {
                    d = std::fabs(p[1] - nearest[1]) - tile->header->walkableClimb;
                    d = d > 0.0f ? d * d : 0.0f;
                } else {
                    const float dx = p[0] - nearest[0];
                    const float dy = p[1] - nearest[1];
                    const float dz = p[2] - nearest[2];
                    d = dx * dx + dy * dy + dz * dz;
                }
                if (d < side * side * 0.9f) {
                    onMesh = ToVec3(nearest.data());
                    return true;
                }
            }
        }
        const Float3 extents = ToFloat3(reach);
        Float3 nearest{};
        if (dtStatusFailed(
                query->findNearestPoly(p.data(), extents.data(), &filter, &ref, nearest.data())) ||
            ref == 0) {
            ref = 0;
            return false;
        }
        onMesh = ToVec3(nearest.data());
        return true;
    }

    /// A polygon path from start to the polygon of `end`, or to the reachable polygon nearest
    /// to it; `goal` is where the path ends.
    NavMeshPathStatus PolyPath(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end,
                               int& count, Vec3& goal) {
        count = 0;
        const Float3 s = ToFloat3(start);
        const Float3 e = ToFloat3(end);
        const dtStatus status = query->findPath(startRef, endRef, s.data(), e.data(), &filter,
                                                polys.data(), &count, kMaxPathPolys);
        if (dtStatusFailed(status) || count == 0) return NavMeshPathStatus::Invalid;
        goal = end;
        // The status alone does not prove arrival: a path cut off at kMaxPathPolys lacks the
        // partial flag, but its last polygon is not the one asked for.
        const dtPolyRef last = polys[static_cast<std::size_t>(count - 1)];
        if (!dtStatusDetail(status, DT_PARTIAL_RESULT) && last == endRef)
            return NavMeshPathStatus::Complete;
        Float3 closest{};
        bool over = false;
        // The target lies outside the last polygon, so the goal moves to the closest point on it.
        // Should that fail, the goal stays at the target itself.
        if (dtStatusSucceed(query->closestPointOnPoly(last, e.data(), closest.data(), &over)))
            goal = ToVec3(closest.data());
        return NavMeshPathStatus::Partial;
    }
};

struct NavMeshAgent::Track {
    // The corridor needs its polygon buffer before anything resets or fills it.
    Track() { corridor.init(kMaxPathPolys); }

    dtPathCorridor corridor;
    bool registered = false;
    /// On the mesh of bake `generation`, at `placedAt` (where the object was when the agent
    /// last placed or moved it).
    bool placed = false;
    unsigned generation = 0;
    Vec3 placedAt;
    // Set by the first warning and cleared when the agent is placed again, so an agent off the
    // mesh does not log every frame.
    bool warnedOffMesh = false;
    bool warnedInactive = false;

    bool hasPath = false;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    // Outlives hasPath on purpose: when a new bake or an outside move drops the path, the
    // destination kept here lets EnsurePlaced plan it again.
    bool hasDestination = false;
    Vec3 destination;

    Vec3 velocity;
    float currentSpeed = 0.0f;

    /// The next turns of the path from the agent's position, and the distance along all of it.
    int Corners(NavMesh& mesh, float* points, unsigned char* flags, float& remaining) {
        dtPolyRef polys[kAgentCorners];
        const int count = corridor.findCorners(points, flags, polys, kAgentCorners,
                                               mesh.impl_->query, &mesh.impl_->filter);
        Vec3 at = ToVec3(corridor.getPos());
        remaining = 0.0f;
        // Adds up the legs from the agent onwards: at x 0 with corners at x 3 and x 7 the sum is 3
        // + 4 = 7.
        for (int i = 0; i < count; ++i) {
            const Vec3 corner = ToVec3(points + i * 3);
            remaining += Vec3::Distance(at, corner);
            at = corner;
        }
        // Beyond the corners looked at, the straight line to the end is as good a guess as any.
        if (count == 0 || !(flags[count - 1] & DT_STRAIGHTPATH_END))
            remaining += Vec3::Distance(at, ToVec3(corridor.getTarget()));
        return count;
    }
};

float NavMeshPath::Length() const {
    float length = 0.0f;
    // Starts at the second corner, so a path with no corner or only one has length 0.
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += Vec3::Distance(corners[i - 1], corners[i]);
    return length;
}

NavMesh::NavMesh(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    // Both hooks hold a bare `this`, so this object has to stay alive and in place for as long as
    // the engine may run them.
    engine.scenes.AddSceneBuiltHook([this](Scene& scene) { Bake(scene); });
    engine.AddFrameHook(FrameStage::Navigation, [this] { StepAgents(); });
    // Made on first use, which may come after the scene it serves was built (an agent waking
    // in it): bake that scene now rather than leave its agents without a floor.
    Bake(engine.scenes.ActiveScene());
}

NavMesh::~NavMesh() = default;

bool NavMesh::Bake() {
    return Bake(engine_.scenes.ActiveScene());
}

bool NavMesh::Bake(const Scene& scene) {
    impl_->Clear();
    ++generation_;
    const std::string name = "\"" + scene.Name() + "\"";

    Geometry geometry;
    for (const auto& root : scene.Roots()) CollectStatic(*root, false, geometry);

    const NavMeshSettings s = Sanitised(settings);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(16.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.borderSize = cfg.walkableRadius + 3;

    int gridW = 0;
    int gridH = 0;
    int tileCells = s.tileCells;
    int tilesX = 0;
    int tilesZ = 0;
    if (!geometry.Empty()) {
        const Float3 bmin = ToFloat3(geometry.min);
        const Float3 bmax = ToFloat3(geometry.max);
        rcCalcGridSize(bmin.data(), bmax.data(), cfg.cs, &gridW, &gridH);
        // A huge level gets larger tiles rather than more ids than a polygon reference holds.
        for (;;) {
            tilesX = std::max(1, (gridW + tileCells - 1) / tileCells);
            tilesZ = std::max(1, (gridH + tileCells - 1) / tileCells);
            if (Log2Ceil(tilesX * tilesZ) <= kMaxTileBits) break;
            tileCells *= 2;
        }
    }
    if (tilesX * tilesZ == 0) {
        engine_.log.Info("Nav mesh for scene " + name + " is empty: no static colliders");
        return true;
    }

    const int tileBits = Log2Ceil(tilesX * tilesZ);
    const int polyBits = std::min(kIdBits - tileBits, 16);
    dtNavMeshParams meshParams{};
    meshParams.orig[0] = geometry.min.x;
    meshParams.orig[1] = geometry.min.y;
    meshParams.orig[2] = geometry.min.z;
    meshParams.tileWidth = static_cast<float>(tileCells) * cfg.cs;
    meshParams.tileHeight = static_cast<float>(tileCells) * cfg.cs;
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << polyBits;
    // An empty mesh to lay tiles in, and its search.
    const auto freshMesh = [&] {
        impl_->mesh = dtAllocNavMesh();
        impl_->query = dtAllocNavMeshQuery();
        if (impl_->mesh && impl_->query && dtStatusSucceed(impl_->mesh->init(&meshParams))) return true;
        impl_->Clear();
        engine_.log.Error("Nav mesh for scene " + name + " could not be set up; it is empty");
        return false;
    };
    if (!freshMesh()) return false;

    // The search is set up once the tiles are in, since its node pool is sized by the mesh.
    const auto readySearch = [&] {
        const int nodes =
            std::clamp(PolygonCount() * kNodesPerPolygon, kFewestSearchNodes, kSearchNodes);
        if (dtStatusSucceed(impl_->query->init(impl_->mesh, nodes))) return true;
        impl_->Clear();
        engine_.log.Error("Nav mesh for scene " + name + " could not be set up; it is empty");
        return false;
    };
    const std::string key = BakeCache::Key(s, geometry);
    if (std::vector<std::string> kept; BakeCache::Find(key, kept)) {
        bool whole = true;
        for (const std::string& bytes : kept) {
            const int size = static_cast<int>(bytes.size());
            auto* data = static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM));
            if (!data) {
                whole = false;
                break;
            }
            // A tile's bytes, kept in a string as a byte buffer: no terminator belongs in it.
            std::memcpy(data, bytes.data(), bytes.size());  // NOLINT(bugprone-not-null-terminated-result)
            if (dtStatusFailed(impl_->mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                whole = false;
                break;
            }
        }
        if (whole) {
            if (!readySearch()) return false;
            engine_.log.Info("Nav mesh for scene " + name + ": " + std::to_string(PolygonCount()) +
                             " polygons");
            return true;
        }
        // Could not be laid again: baked afresh below, on a clean mesh.
        impl_->Clear();
        if (!freshMesh()) return false;
    }
    std::vector<std::string> baked;

    // Each triangle's horizontal bounds, so a tile picks its triangles without revisiting them.
    std::vector<float> triBounds;
    triBounds.reserve(geometry.tris.size() / 3 * 4);
    for (int i = 0; i < geometry.TriangleCount(); ++i) {
        const auto at = static_cast<std::size_t>(i) * 3;
        const Vec3 a = geometry.Vertex(geometry.tris[at]);
        const Vec3 b = geometry.Vertex(geometry.tris[at + 1]);
        const Vec3 c = geometry.Vertex(geometry.tris[at + 2]);
        triBounds.insert(triBounds.end(), {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                                           std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
    }

    rcContext ctx(false);
    cfg.tileSize = tileCells;
    cfg.width = tileCells + cfg.borderSize * 2;
    cfg.height = tileCells + cfg.borderSize * 2;
    const float tileSpan = static_cast<float>(tileCells) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    int failedTiles = 0;
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            rcConfig tile = cfg;
            tile.bmin[0] = geometry.min.x + static_cast<float>(tx) * tileSpan - border;
            // Surfaces are rounded up to the next cell boundary, and a floor usually lies a
            // whole number of cells above the lowest point, where float error alone would lift
            // it a full cell (agents walking a hand above the ground). Starting the cells just
            // short of one cell lower lands such floors a hair above their true height.
            tile.bmin[1] = geometry.min.y - cfg.ch * 0.99f;
            tile.bmin[2] = geometry.min.z + static_cast<float>(tz) * tileSpan - border;
            tile.bmax[0] = geometry.min.x + static_cast<float>(tx + 1) * tileSpan + border;
            tile.bmax[1] = geometry.max.y;
            tile.bmax[2] = geometry.min.z + static_cast<float>(tz + 1) * tileSpan + border;
            TileData data = BuildTile(ctx, tile, geometry, triBounds, tx, tz, meshParams.maxPolys);
            if (data.failed) {
                ++failedTiles;
                continue;
            }
            if (!data.data) continue;
            std::string bytes(reinterpret_cast<const char*>(data.data),
                              static_cast<std::size_t>(data.size));
            if (dtStatusFailed(
                    impl_->mesh->addTile(data.data, data.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data.data);
                ++failedTiles;
            } else {
                baked.push_back(std::move(bytes));
            }
        }
    }
    if (failedTiles > 0) {
        engine_.log.Error("Nav mesh for scene " + name + ": " + std::to_string(failedTiles) +
                          " tile(s) could not be built and are left out");
    }
    if (failedTiles == 0) BakeCache::Keep(key, std::move(baked));
    if (!readySearch()) return false;
    engine_.log.Info("Nav mesh for scene " + name + ": " + std::to_string(PolygonCount()) +
                     " polygons");
    return failedTiles == 0;
}

int NavMesh::PolygonCount() const {
    if (!impl_->mesh) return 0;
    const dtNavMesh& mesh = *impl_->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // The mesh has a slot for every possible tile, and a slot without a header holds none.
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

NavMeshPath NavMesh::FindPath(Vec3 from, Vec3 to) const {
    NavMeshPath path;
    Impl& m = *impl_;
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    Vec3 start;
    Vec3 end;
    if (!m.Nearest(from, m.targetReach, startRef, start) ||
        !m.Nearest(to, m.targetReach, endRef, end))
        return path;
    int count = 0;
    Vec3 goal;
    const NavMeshPathStatus status = m.PolyPath(startRef, start, endRef, end, count, goal);
    if (status == NavMeshPathStatus::Invalid) return path;

    std::vector<float>& points = m.cornerPoints;
    int cornerCount = 0;
    const Float3 s = ToFloat3(start);
    const Float3 g = ToFloat3(goal);
    if (dtStatusFailed(m.query->findStraightPath(s.data(), g.data(), m.polys.data(), count,
                                                 points.data(), nullptr, nullptr, &cornerCount,
                                                 kMaxCorners)))
        return path;
    path.status = status;
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(ToVec3(&points[static_cast<std::size_t>(i) * 3]));
    return path;
}

std::optional<Vec3> NavMesh::SamplePosition(Vec3 point, float maxDistance) const {
    // The negated test turns away NaN as well as negative distances.
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    dtPolyRef ref = 0;
    Vec3 nearest;
    // A distance of 0 still needs a box with some size to find the polygon the point lies on; the
    // exact limit is applied afterwards.
    const float reach = std::max(maxDistance, 1e-3f);
    if (!impl_->Nearest(point, {reach, reach, reach}, ref, nearest)) return std::nullopt;
    // The search box reaches further at its corners than the distance allows: for a limit of 1 a
    // corner is about 1.73 away.
    if (Vec3::Distance(point, nearest) > maxDistance) return std::nullopt;
    return nearest;
}

NavMeshHit NavMesh::Raycast(Vec3 from, Vec3 to) const {
    NavMeshHit hit;
    // Starts out as blocked at `from`, so a start off the mesh or a failed query reads as a hit
    // and never as a clear way.
    hit.hit = true;
    hit.position = from;
    Impl& m = *impl_;
    dtPolyRef startRef = 0;
    Vec3 start;
    if (!m.Nearest(from, m.agentReach, startRef, start)) return hit;
    const Float3 s = ToFloat3(start);
    const Float3 e = ToFloat3(to);
    float t = 0.0f;
    Float3 normal{};
    int visited = 0;
    // The ray runs along the mesh surface from polygon to polygon and ignores height. `t` is the
    // share of the way to the first border, or FLT_MAX if the end is reached without meeting one.
    if (dtStatusFailed(m.query->raycast(startRef, s.data(), e.data(), &m.filter, &t, normal.data(),
                                        m.polys.data(), &visited, kMaxPathPolys)))
        return hit;
    const Vec3 flat{to.x - start.x, 0.0f, to.z - start.z};
    if (t == FLT_MAX) {
        hit.hit = false;
        hit.position = to;
        hit.distance = flat.Magnitude();
        return hit;
    }
    hit.position = Vec3::LerpUnclamped(start, to, t);
    hit.normal = ToVec3(normal.data());
    // Distances are horizontal: for a way of 10 and t = 0.25 the hit lies 2.5 from the start.
    hit.distance = flat.Magnitude() * t;
    return hit;
}

void NavMesh::Register(NavMeshAgent& agent) {
    // Disabling does not take an agent off the list, so one that is enabled again is already there
    // and must not be stepped twice per frame.
    if (agent.track_->registered) return;
    agent.track_->registered = true;
    agents_.emplace_back(&agent);
}

void NavMesh::StepAgents() {
    const float deltaTime = engine_.time.deltaTime;
    // Erasing moves the next agent into slot i, so i advances only after a live one. Indexing also
    // stays valid if the list grows while an agent is stepped.
    for (std::size_t i = 0; i < agents_.size();) {
        NavMeshAgent* agent = agents_[i].Get();
        if (!agent) {
            agents_.erase(agents_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (agent->IsActiveAndEnabled()) agent->Step(*this, deltaTime);
        ++i;
    }
}

// ---------------------------------------------------------------- NavMeshAgent

NavMeshAgent::TrackSlot::TrackSlot() : track_(std::make_unique<Track>()) {}
// Defined here because destroying the unique_ptr needs the complete Track type.
NavMeshAgent::TrackSlot::~TrackSlot() = default;
// Copying makes a fresh Track, since a corridor and a registration belong to one agent. The copy
// registers itself and finds its own place on the mesh.
NavMeshAgent::TrackSlot::TrackSlot(const TrackSlot&) : TrackSlot() {}

void NavMeshAgent::OnEnable() {
    track_->warnedInactive = false;
    Engine::Current().Get<NavMesh>().Register(*this);
}

void NavMeshAgent::OnDisable() {
    // A disabled agent leaves the mesh; enabled again it starts over where its object is then.
    track_->placed = false;
    track_->hasPath = false;
    track_->hasDestination = false;
    Halt();
}

// Clears the motion only. Path and destination stay, so an agent held by isStopped later continues
// on its way from speed 0.
void NavMeshAgent::Halt() {
    track_->velocity = Vec3::Zero();
    track_->currentSpeed = 0.0f;
}

bool NavMeshAgent::EnsurePlaced(NavMesh& mesh) {
    Track& t = *track_;
    const Vec3 position = GetTransform().Position();
    // Compares with the object's last known position, not with the mesh point, which may lie up to
    // agentReach away. The limit is squared: 1e-8 stands for a move of 0.0001.
    const bool movedByOthers = (position - t.placedAt).SqrMagnitude() > 1e-8f;
    if (t.placed && t.generation == mesh.Generation() && !movedByOthers) return true;

    dtPolyRef ref = 0;
    Vec3 onMesh;
    // The destination is kept on failure, so an agent that comes within reach of the mesh again
    // goes on towards it.
    if (!mesh.impl_->Nearest(position, mesh.impl_->agentReach, ref, onMesh)) {
        t.placed = false;
        t.hasPath = false;
        Halt();
        if (!t.warnedOffMesh) {
            t.warnedOffMesh = true;
            Engine::Current().log.Warning("NavMeshAgent on " + GetGameObject().Path() +
                                          " is not on the nav mesh; it stays where it is");
        }
        return false;
    }
    // Resetting drops all old polygon references, which after a new bake would belong to a mesh
    // that has been freed.
    t.corridor.reset(ref, ToFloat3(onMesh).data());
    t.placed = true;
    t.generation = mesh.Generation();
    // The object is not moved here. It goes onto the mesh with the first Step that makes progress
    // along a path.
    t.placedAt = position;
    t.warnedOffMesh = false;
    t.hasPath = false;
    if (t.hasDestination) Plan(mesh, t.destination);
    return true;
}

// The agent must be placed already, since the path starts from the corridor's first polygon. An
// Invalid result leaves an earlier path as it was.
NavMeshPathStatus NavMeshAgent::Plan(NavMesh& mesh, Vec3 target) {
    Track& t = *track_;
    NavMesh::Impl& m = *mesh.impl_;
    dtPolyRef endRef = 0;
    Vec3 end;
    if (!m.Nearest(target, m.targetReach, endRef, end)) return NavMeshPathStatus::Invalid;

    const Float3 endPoint = ToFloat3(end);
    if (t.hasPath && t.status == NavMeshPathStatus::Complete &&
        t.corridor.getLastPoly() == endRef) {
        // A target moving about within its polygon (a dog told every frame where the player
        // is) keeps its path; only the end point changes.
        const std::vector<dtPolyRef> path(t.corridor.getPath(),
                                          t.corridor.getPath() + t.corridor.getPathCount());
        // The path is passed from a copy because setCorridor writes the very array that getPath
        // points into.
        t.corridor.setCorridor(endPoint.data(), path.data(), static_cast<int>(path.size()));
        return NavMeshPathStatus::Complete;
    }
    int count = 0;
    Vec3 goal;
    const NavMeshPathStatus status = m.PolyPath(
        t.corridor.getFirstPoly(), ToVec3(t.corridor.getPos()), endRef, end, count, goal);
    if (status == NavMeshPathStatus::Invalid) return status;
    // The buffer is shared, so the corridor takes over the polygons right away, before another
    // agent's plan can overwrite them.
    t.corridor.setCorridor(ToFloat3(goal).data(), m.polys.data(), count);
    t.hasPath = true;
    t.status = status;
    return status;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!IsActiveAndEnabled()) {
        if (!track_->warnedInactive) {
            track_->warnedInactive = true;
            Engine::Current().log.Warning("SetDestination on the NavMeshAgent of " +
                                          GetGameObject().Path() +
                                          ", which is not active and enabled: ignored");
        }
        return false;
    }
    NavMesh& mesh = Engine::Current().Get<NavMesh>();
    if (!EnsurePlaced(mesh)) return false;
    // An Invalid plan keeps the previous destination and path. A partial one is followed although
    // the function returns false: true means only that the whole way to the target was found.
    const NavMeshPathStatus status = Plan(mesh, target);
    if (status == NavMeshPathStatus::Invalid) return false;
    track_->hasDestination = true;
    track_->destination = target;
    return status == NavMeshPathStatus::Complete;
}

Vec3 NavMeshAgent::Destination() const {
    return track_->destination;
}

void NavMeshAgent::ResetPath() {
    Track& t = *track_;
    t.hasPath = false;
    t.hasDestination = false;
    // Shrinks the corridor to the polygon the agent stands on, so it stays placed and can plan
    // from there.
    if (t.placed) t.corridor.reset(t.corridor.getFirstPoly(), t.corridor.getPos());
    Halt();
}

bool NavMeshAgent::Warp(Vec3 position) {
    NavMesh& mesh = Engine::Current().Get<NavMesh>();
    dtPolyRef ref = 0;
    Vec3 onMesh;
    // Nothing has been changed yet at this point, so a failed warp leaves the agent with its
    // position, path and speed.
    if (!mesh.impl_->Nearest(position, mesh.impl_->agentReach, ref, onMesh)) return false;
    Track& t = *track_;
    GetTransform().SetPosition(onMesh);
    t.corridor.reset(ref, ToFloat3(onMesh).data());
    t.placed = true;
    t.generation = mesh.Generation();
    // Read back from the transform, since the stored value may differ slightly from the one set. A
    // difference would look like a move by someone else and cause a new placing.
    t.placedAt = GetTransform().Position();
    t.warnedOffMesh = false;
    t.hasPath = false;
    t.hasDestination = false;
    Halt();
    return true;
}

void NavMeshAgent::Step(NavMesh& mesh, float deltaTime) {
    if (!EnsurePlaced(mesh)) return;
    Track& t = *track_;
    if (!t.hasPath || isStopped) {
        Halt();
        return;
    }
    // No scaled time this frame (paused, or a frame of no real time): a step of nothing would
    // zero the velocity, so the motion is kept for when time runs again.
    if (deltaTime <= 0.0f) return;

    float points[kAgentCorners * 3];
    unsigned char flags[kAgentCorners];
    float remaining = 0.0f;
    const int count = t.Corners(mesh, points, flags, remaining);
    const float left = remaining - stoppingDistance;
    if (count == 0 || left <= 0.0f) {
        Halt();
        return;
    }

    const float rate = std::max(acceleration, 0.0f);
    // Never faster than lets it brake to a halt exactly where it should.
    const float wanted = std::min(speed, std::sqrt(2.0f * rate * left));
    t.currentSpeed = mathf::MoveTowards(t.currentSpeed, wanted, rate * deltaTime);
    float step = std::min(t.currentSpeed * deltaTime, left);

    NavMesh::Impl& m = *mesh.impl_;
    Vec3 at = ToVec3(t.corridor.getPos());
    Vec3 heading;
    for (int i = 0; i < count && step > 0.0f; ++i) {
        const Vec3 corner = ToVec3(points + i * 3);
        const Vec3 toCorner = corner - at;
        const float length = toCorner.Magnitude();
        if (length < 1e-5f) continue;
        heading = toCorner / length;
        const Vec3 next = step >= length ? corner : at + heading * step;
        t.corridor.movePosition(ToFloat3(next).data(), m.query, &m.filter);
        step -= length;
        at = ToVec3(t.corridor.getPos());
    }
    t.velocity = heading * t.currentSpeed;

    Transform& transform = GetTransform();
    transform.SetPosition(at);
    t.placedAt = transform.Position();
    const Vec3 flat{heading.x, 0.0f, heading.z};
    if (flat.SqrMagnitude() > 1e-8f) {
        transform.SetRotation(Quat::RotateTowards(transform.Rotation(), Quat::LookRotation(flat),
                                                  angularSpeed * deltaTime));
    }
}

float NavMeshAgent::RemainingDistance() const {
    NavMesh* mesh = Engine::Current().Find<NavMesh>();
    Track& t = *track_;
    // A path from an earlier bake cannot be measured, because its references point into a freed
    // mesh. The result is then 0, the same as on arrival, so callers have to ask HasPath to tell
    // the two apart.
    if (!mesh || !t.placed || !t.hasPath || t.generation != mesh->Generation()) return 0.0f;
    float points[kAgentCorners * 3];
    unsigned char flags[kAgentCorners];
    float remaining = 0.0f;
    t.Corners(*mesh, points, flags, remaining);
    return remaining;
}

Vec3 NavMeshAgent::Velocity() const {
    return track_->velocity;
}

bool NavMeshAgent::HasPath() const {
    return track_->placed && track_->hasPath;
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    return HasPath() ? track_->status : NavMeshPathStatus::Invalid;
}

bool NavMeshAgent::IsOnNavMesh() const {
    const NavMesh* mesh = Engine::Current().Find<NavMesh>();
    // After a new bake this is false until the agent's next step or SetDestination places it
    // again.
    return mesh && track_->placed && track_->generation == mesh->Generation();
}

}  // namespace platform
