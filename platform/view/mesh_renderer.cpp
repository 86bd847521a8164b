/*
 * Builds the unit primitive meshes from a few vertex and triangle helpers, and keeps the list of
 * enabled renderers that a window draws from. The shape builders append vertices to a Mesh and
 * pass their indices through AddTriangle, directly or by AddQuad; it settles the winding, so
 * builders need not care which way round they name the corners. PrimitiveMesh makes the five
 * shapes on its first call and shares them afterwards. DrawnMesh picks a renderer's geometry and
 * LocalToWorld its place, while OnEnable and OnDisable add and remove its handle in RenderWorld.
 */
#include "platform/view/mesh_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/game_object.h"

namespace platform {
namespace {

// Each ring gets kSegments + 1 vertices, 17 here: the last repeats the place of the first, so
// quads close the loop without wrapping indices.
constexpr int kSegments = 16;  // around the y axis
constexpr int kRings = 8;      // pole to pole, for the sphere and each capsule half

// Pushing to both lists together keeps positions and normals equal in count, as Valid demands.
std::uint32_t AddVertex(Mesh& mesh, Vec3 position, Vec3 normal) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

/// Adds the triangle facing the way its vertices' normals point (outward for every shape
/// here), and skips one with no area, as the poles of a sphere give.
void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = mesh.positions[a];
    const Vec3 cross = Vec3::Cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    // The cross product's length is twice the area, so this drops triangles under about 5e-7 in
    // area.
    if (cross.SqrMagnitude() < 1e-12f) return;
    const Vec3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    // Plane's a, b, c give a cross of (0, -1, 0) against normals that point up, so they are stored
    // as a, c, b.
    if (Vec3::Dot(cross, outward) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Corners must run around the edge, since the split is along a to c.
void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// Each face has four vertices of its own, 24 in all, so its normal stays flat up to the edges.
Mesh Box() {
    Mesh mesh;
    const std::array<Vec3, 6> normals = {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 1, 0},
                                         Vec3{0, -1, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}};
    for (const Vec3 n : normals) {
        // Two directions across the face.
        const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 v = Vec3::Cross(n, u);
        const Vec3 centre = n * 0.5f;
        const std::uint32_t a = AddVertex(mesh, centre - u * 0.5f - v * 0.5f, n);
        const std::uint32_t b = AddVertex(mesh, centre + u * 0.5f - v * 0.5f, n);
        const std::uint32_t c = AddVertex(mesh, centre + u * 0.5f + v * 0.5f, n);
        const std::uint32_t d = AddVertex(mesh, centre - u * 0.5f + v * 0.5f, n);
        AddQuad(mesh, a, b, c, d);
    }
    return mesh;
}

Vec3 Around(float latitude, float longitude) {
    return {std::cos(latitude) * std::cos(longitude), std::sin(latitude),
            std::cos(latitude) * std::sin(longitude)};
}

/// Rings of a sphere of radius 0.5 from `fromLatitude` to `toLatitude`, moved up by `lift`.
void SphereBand(Mesh& mesh, float fromLatitude, float toLatitude, int rings, float lift) {
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
    for (int r = 0; r <= rings; ++r) {
        const float latitude = fromLatitude + (toLatitude - fromLatitude) * r / rings;
        for (int s = 0; s <= kSegments; ++s) {
            const Vec3 n = Around(latitude, 2.0f * mathf::kPi * s / kSegments);
            AddVertex(mesh, n * 0.5f + Vec3{0.0f, lift, 0.0f}, n);
        }
    }
    const std::uint32_t row = kSegments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            // With first 0, r 1 and s 2, a is 19 and the quad is 19, 20, 37, 36: two points of one
            // ring and the two above them.
            const std::uint32_t a = first + static_cast<std::uint32_t>(r) * row + s;
            AddQuad(mesh, a, a + 1, a + row + 1, a + row);
        }
    }
}

Mesh Sphere() {
    Mesh mesh;
    SphereBand(mesh, -mathf::kPi / 2, mathf::kPi / 2, kRings, 0.0f);
    return mesh;
}

/// A side from y = -height/2 to height/2 of radius 0.5, with flat caps when asked.
void Tube(Mesh& mesh, float height, bool caps) {
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
    for (int s = 0; s <= kSegments; ++s) {
        const Vec3 n = Around(0.0f, 2.0f * mathf::kPi * s / kSegments);
        AddVertex(mesh, n * 0.5f + Vec3{0.0f, -height / 2, 0.0f}, n);
        AddVertex(mesh, n * 0.5f + Vec3{0.0f, height / 2, 0.0f}, n);
    }
    for (int s = 0; s < kSegments; ++s) {
        const std::uint32_t a = first + static_cast<std::uint32_t>(s) * 2;
        AddQuad(mesh, a, a + 1, a + 3, a + 2);
    }
    if (!caps) return;
    // Caps have their own vertices with vertical normals; sharing the side's would shade the rim
    // as if it were rounded.
    for (const float side : {-1.0f, 1.0f}) {
        const Vec3 n{0.0f, side, 0.0f};
        const std::uint32_t centre = AddVertex(mesh, n * (height / 2), n);
        const std::uint32_t rim = static_cast<std::uint32_t>(mesh.positions.size());
        for (int s = 0; s <= kSegments; ++s) {
            const Vec3 out = Around(0.0f, 2.0f * mathf::kPi * s / kSegments);
            AddVertex(mesh, out * 0.5f + n * (height / 2), n);
        }
        for (int s = 0; s < kSegments; ++s)
            AddTriangle(mesh, centre, rim + static_cast<std::uint32_t>(s), rim + s + 1);
    }
}

Mesh Cylinder() {
    Mesh mesh;
    Tube(mesh, 1.0f, true);
    return mesh;
}

// Half spheres moved to 0.5 and -0.5 meet a side of height 1, which spans -1 to 1 in all. Caps on
// the side would lie hidden inside.
Mesh Capsule() {
    Mesh mesh;
    SphereBand(mesh, 0.0f, mathf::kPi / 2, kRings / 2, 0.5f);
    SphereBand(mesh, -mathf::kPi / 2, 0.0f, kRings / 2, -0.5f);
    Tube(mesh, 1.0f, false);
    return mesh;
}

Mesh Plane() {
    Mesh mesh;
    const Vec3 up{0.0f, 1.0f, 0.0f};
    const std::uint32_t a = AddVertex(mesh, {-0.5f, 0.0f, -0.5f}, up);
    const std::uint32_t b = AddVertex(mesh, {0.5f, 0.0f, -0.5f}, up);
    const std::uint32_t c = AddVertex(mesh, {0.5f, 0.0f, 0.5f}, up);
    const std::uint32_t d = AddVertex(mesh, {-0.5f, 0.0f, 0.5f}, up);
    AddQuad(mesh, a, b, c, d);
    return mesh;
}

}  // namespace

bool Mesh::Valid() const {
    if (positions.size() != normals.size() || indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(),
                       [&](std::uint32_t i) { return i < positions.size(); });
}

const std::shared_ptr<const Mesh>& PrimitiveMesh(PrimitiveShape shape) {
    // Built together on the first call. The order must match PrimitiveShape, whose value is the
    // index below.
    static const std::array<std::shared_ptr<const Mesh>, 5> meshes = {
        std::make_shared<const Mesh>(Box()), std::make_shared<const Mesh>(Sphere()),
        std::make_shared<const Mesh>(Capsule()), std::make_shared<const Mesh>(Cylinder()),
        std::make_shared<const Mesh>(Plane())};
    return meshes[static_cast<std::size_t>(shape)];
}

const Mesh& MeshRenderer::DrawnMesh() const {
    return mesh ? *mesh : *PrimitiveMesh(shape);
}

// The right-hand matrix acts first: size, then offset, then the object's transform. A size of 2
// and an offset of 1 along x put the mesh's x 0.5 at 2, and an object scale of 3 makes that 6.
Matrix4 MeshRenderer::LocalToWorld() const {
    const Transform& transform = GetGameObject().GetTransform();
    return Matrix4::TRS(transform.Position(), transform.Rotation(), transform.LossyScale()) *
           Matrix4::TRS(offset, Quat::Identity(), size);
}

void MeshRenderer::OnEnable() {
    RenderWorld& world = Engine::Current().Get<RenderWorld>();
    const auto same = [&](const Handle<MeshRenderer>& h) { return h.Get() == this; };
    if (std::none_of(world.renderers_.begin(), world.renderers_.end(), same))
        world.renderers_.emplace_back(this);
}

void MeshRenderer::OnDisable() {
    // With no current engine, or none that holds a RenderWorld, there is no list to leave.
    if (!Engine::HasCurrent()) return;
    if (RenderWorld* world = Engine::Current().Find<RenderWorld>()) {
        std::erase_if(world->renderers_,
                      [&](const Handle<MeshRenderer>& h) { return h.Get() == this; });
    }
}

}  // namespace platform
