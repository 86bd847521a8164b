#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/script.h"
#include "platform/view/surface.h"

namespace platform {

/// Triangles in an object's own space: positions with their normals, three indices a triangle,
/// wound clockwise seen from the outside (the engine's space is left-handed: x right, y up,
/// z forward).
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;

    /// Positions and normals of equal count, every index within them, whole triangles.
    bool Valid() const;
};

/// The shapes every scene is built from. Each is made once, of unit size around the origin:
/// the box 1 x 1 x 1, the sphere 1 across, the cylinder 1 across and 1 high along y, the capsule
/// 1 across and 2 high along y, the plane 1 x 1 in x and z facing up.
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane };

/// The unit mesh of a shape, shared by everything drawn with it.
const std::shared_ptr<const Mesh>& PrimitiveMesh(PrimitiveShape shape);

/// What an object looks like: a mesh (a primitive, or one built in code) stretched to `size`,
/// moved by `offset` in the object's own space, in one colour. A colour whose alpha is below 1
/// is drawn see-through, after everything solid. Headless nothing is drawn; a window draws every
/// enabled renderer on an active object from the main camera.
class MeshRenderer : public Script<MeshRenderer> {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";

    PrimitiveShape shape = PrimitiveShape::Box;
    /// A mesh built in code; when set it is drawn instead of `shape`.
    std::shared_ptr<const Mesh> mesh;
    /// Scale of the mesh in the object's own units.
    Vec3 size{1.0f, 1.0f, 1.0f};
    /// Where the mesh's centre sits in the object's own space.
    Vec3 offset{0.0f, 0.0f, 0.0f};
    Color color = Color::White();
    /// Drawn after the world and over it (the first-person arms and weapon, which must never
    /// sink into a wall the player stands against).
    bool drawOnTop = false;
    /// The picture it wears where the scene's surface table has one (see SurfaceTable),
    /// tinted by `color`; `None` draws the colour alone.
    Surface surface = Surface::None;
    /// Whether it shades what lies beyond it from the sun; the ground, which could only shade
    /// what is under it, need not.
    bool castShadows = true;

    /// The mesh drawn: `mesh` when set, else the primitive.
    const Mesh& DrawnMesh() const;
    bool Transparent() const { return color.a < 1.0f; }
    /// Object space to world, the size and offset included.
    Matrix4 LocalToWorld() const;

    void OnEnable() override;
    void OnDisable() override;
};

class KeyframeRenderer;

/// Every renderer that is on, in the order they came on; what a window draws each frame
/// without walking the scene.
class RenderWorld : public EngineService {
public:
    explicit RenderWorld(Engine&) {}

    const std::vector<Handle<MeshRenderer>>& Renderers() const { return renderers_; }
    /// The art's meshes that are on (see KeyframeRenderer).
    const std::vector<Handle<KeyframeRenderer>>& Models() const { return models_; }

private:
    friend class MeshRenderer;
    friend class KeyframeRenderer;
    std::vector<Handle<MeshRenderer>> renderers_;
    std::vector<Handle<KeyframeRenderer>> models_;
};

}  // namespace platform
