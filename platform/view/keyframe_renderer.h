#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"
#include "platform/view/mesh_renderer.h"

namespace platform {

/// How a keyframe mesh is sized into its object's space.
enum class ModelFit {
    /// `scale` file units to one of the engine's, origin where the file has it (a weapon held
    /// at a tag of a body, which is sized already).
    Scale,
    /// Frame 0 is `fitSize` high, standing on the object's origin, centred over it.
    Height,
    /// Frame 0's longest side across the ground is `fitSize`, standing on the origin, centred.
    Length,
    /// Frame 0 stretched to fill `fitBox` (a crate or a container to its collider), centred on
    /// the origin.
    Box,
};

/// An object drawn as one mesh of the art package, posed at a point of a named clip. Headless
/// it is only names and numbers: the window's renderer reads the mesh, its skin, its clips and
/// its tags from the art library the first time it draws it. When that works it hides the
/// `standIns` (the shapes the object is drawn with otherwise); when it does not (no package,
/// an entry missing or damaged) it says so once in the log and the stand-ins are drawn.
class KeyframeRenderer : public Script<KeyframeRenderer> {
public:
    static constexpr std::string_view kTypeName = "KeyframeRenderer";

    /// The key of the game's art table the object was given, for people reading the tree; the
    /// paths below are what is drawn.
    std::string art;
    /// Paths inside the art archives: the mesh, its skin, its animation list and its tags.
    std::string mesh;
    std::string skin;
    std::string animations;
    std::string tags;

    ModelFit fit = ModelFit::Height;
    float fitSize = 1.8f;
    Vec3 fitBox{1.0f, 1.0f, 1.0f};
    float scale = 1.0f;
    /// Placed after fitting, in the object's own space.
    Vec3 offset{};
    Quat rotation = Quat::Identity();
    /// Multiplies the skin; alpha below 1 is not supported (the art is solid).
    Color tint = Color::White();
    bool drawOnTop = false;

    /// The clip of the animation list played, seconds into it, and whether it loops (one that
    /// does not holds its last frame). Empty or unknown: frame `frame`.
    std::string clip;
    float clipTime = 0.0f;
    bool loop = true;
    int frame = 0;

    /// When set, drawn at the tag of that model (its pose of the frame it shows) instead of at
    /// this object's place: a weapon in a soldier's hand.
    Handle<KeyframeRenderer> attachTo;
    std::string tag;

    /// The shapes this mesh replaces while it can be drawn.
    std::vector<Handle<MeshRenderer>> standIns;
    /// Adds every MeshRenderer on `object` and under it as a stand-in.
    void AddStandIns(GameObject& object);

    void OnEnable() override;
    void OnDisable() override;

    /// Where the mesh's own space goes in the object's: `fit` to frame 0's bounds `min`..`max`,
    /// then `offset` and `rotation`. The window draws with it; a point of the mesh (a tag) is
    /// placed in the scene with it.
    Matrix4 FitMatrix(Vec3 min, Vec3 max) const;
};

}  // namespace platform
