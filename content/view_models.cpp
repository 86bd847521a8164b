#include "content/view_models.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "content/art.h"
#include "content/pieces.h"
#include "platform/model/art_library.h"
#include "platform/view/particles.h"
#include "player/view_model_motion.h"

namespace content {
namespace {

using platform::Color;
using platform::PrimitiveShape;
using platform::Vec3;

struct Part {
    PrimitiveShape shape;
    Vec3 offset;
    Vec3 size;
    Color color;
};

constexpr Color kBlack{0.10f, 0.10f, 0.11f, 1.0f};
constexpr Color kSteel{0.30f, 0.31f, 0.33f, 1.0f};
constexpr Color kBright{0.70f, 0.72f, 0.75f, 1.0f};
constexpr Color kWood{0.45f, 0.27f, 0.13f, 1.0f};
constexpr Color kOlive{0.28f, 0.33f, 0.20f, 1.0f};
constexpr Color kTan{0.66f, 0.56f, 0.38f, 1.0f};
constexpr Color kSkin{0.80f, 0.62f, 0.48f, 1.0f};
constexpr Color kSleeve{0.30f, 0.35f, 0.24f, 1.0f};

// Parts in the model's space: x right, y up, z away from the eye; the grip at the origin.
struct Shape {
    std::string_view name;
    std::initializer_list<Part> parts;
};

const std::array<Shape, 12>& Shapes() {
    using P = PrimitiveShape;
    static const std::array<Shape, 12> shapes = {{
        {"Unarmed", {{P::Sphere, {-0.22f, 0.02f, 0.12f}, {0.1f, 0.1f, 0.12f}, kSkin},
                     {P::Sphere, {0.0f, 0.02f, 0.12f}, {0.1f, 0.1f, 0.12f}, kSkin}}},
        {"Knife", {{P::Box, {0.0f, 0.0f, 0.0f}, {0.035f, 0.05f, 0.12f}, kBlack},
                   {P::Box, {0.0f, 0.01f, 0.14f}, {0.012f, 0.04f, 0.18f}, kBright}}},
        {"M1991", {{P::Box, {0.0f, 0.05f, 0.06f}, {0.035f, 0.045f, 0.2f}, kSteel},
                   {P::Box, {0.0f, -0.02f, 0.0f}, {0.03f, 0.1f, 0.05f}, kBlack}}},
        {"MachineGun", {{P::Box, {0.0f, 0.04f, 0.15f}, {0.07f, 0.08f, 0.5f}, kBlack},
                        {P::Box, {0.0f, 0.05f, 0.55f}, {0.03f, 0.03f, 0.3f}, kSteel},
                        {P::Box, {0.0f, -0.04f, 0.18f}, {0.1f, 0.1f, 0.1f}, kOlive},
                        {P::Box, {0.0f, 0.02f, -0.18f}, {0.05f, 0.09f, 0.2f}, kBlack}}},
        {"AK47", {{P::Box, {0.0f, 0.04f, 0.12f}, {0.05f, 0.07f, 0.36f}, kSteel},
                  {P::Box, {0.0f, 0.035f, 0.36f}, {0.045f, 0.05f, 0.14f}, kWood},
                  {P::Box, {0.0f, 0.05f, 0.52f}, {0.02f, 0.02f, 0.2f}, kBlack},
                  {P::Box, {0.0f, -0.05f, 0.16f}, {0.035f, 0.13f, 0.06f}, Color{0.55f, 0.30f, 0.12f, 1.0f}},
                  {P::Box, {0.0f, 0.02f, -0.16f}, {0.045f, 0.08f, 0.22f}, kWood}}},
        {"Sniper", {{P::Box, {0.0f, 0.04f, 0.1f}, {0.05f, 0.06f, 0.42f}, kOlive},
                    {P::Box, {0.0f, 0.05f, 0.5f}, {0.022f, 0.022f, 0.42f}, kBlack},
                    {P::Box, {0.0f, 0.11f, 0.12f}, {0.045f, 0.045f, 0.24f}, kBlack},
                    {P::Box, {0.0f, 0.02f, -0.2f}, {0.05f, 0.1f, 0.24f}, kOlive}}},
        {"ShotGun", {{P::Box, {0.0f, 0.05f, 0.25f}, {0.04f, 0.04f, 0.62f}, kSteel},
                     {P::Box, {0.0f, 0.01f, 0.32f}, {0.05f, 0.05f, 0.16f}, kWood},
                     {P::Box, {0.0f, 0.01f, -0.14f}, {0.05f, 0.09f, 0.24f}, kWood}}},
        {"MP5", {{P::Box, {0.0f, 0.04f, 0.1f}, {0.045f, 0.07f, 0.3f}, kBlack},
                 {P::Box, {0.0f, -0.05f, 0.14f}, {0.025f, 0.12f, 0.04f}, kSteel},
                 {P::Box, {0.0f, 0.06f, 0.3f}, {0.03f, 0.03f, 0.1f}, kBlack}}},
        {"SMG", {{P::Box, {0.0f, 0.04f, 0.08f}, {0.05f, 0.08f, 0.26f}, kSteel},
                 {P::Box, {-0.06f, 0.04f, 0.12f}, {0.1f, 0.03f, 0.04f}, kBlack},
                 {P::Box, {0.0f, 0.05f, 0.26f}, {0.025f, 0.025f, 0.1f}, kBlack}}},
        {"SCRifle", {{P::Box, {0.0f, 0.045f, 0.12f}, {0.055f, 0.08f, 0.4f}, kTan},
                     {P::Box, {0.0f, 0.05f, 0.4f}, {0.022f, 0.022f, 0.18f}, kBlack},
                     {P::Box, {0.0f, -0.04f, 0.14f}, {0.035f, 0.11f, 0.06f}, kBlack},
                     {P::Box, {0.0f, 0.1f, 0.1f}, {0.03f, 0.03f, 0.1f}, kBlack},
                     {P::Box, {0.0f, 0.03f, -0.16f}, {0.05f, 0.08f, 0.2f}, kTan}}},
        {"HMG", {{P::Box, {0.0f, 0.05f, 0.18f}, {0.1f, 0.11f, 0.52f}, kBlack},
                 {P::Box, {0.0f, 0.06f, 0.6f}, {0.04f, 0.04f, 0.34f}, kSteel},
                 {P::Cylinder, {-0.09f, -0.02f, 0.16f}, {0.16f, 0.07f, 0.16f}, kOlive}}},
        {"Grenades", {{P::Sphere, {0.0f, 0.03f, 0.06f}, {0.08f, 0.1f, 0.08f}, kOlive},
                      {P::Box, {0.0f, 0.09f, 0.06f}, {0.02f, 0.03f, 0.02f}, kSteel}}},
    }};
    return shapes;
}

/// What a weapon without a shape of its own is drawn with under its art.
const Shape& PlainRifle() {
    using P = PrimitiveShape;
    static const Shape shape{"", {{P::Box, {0.0f, 0.04f, 0.12f}, {0.05f, 0.07f, 0.4f}, kSteel},
                                  {P::Box, {0.0f, 0.05f, 0.42f}, {0.02f, 0.02f, 0.2f}, kBlack},
                                  {P::Box, {0.0f, 0.02f, -0.16f}, {0.045f, 0.08f, 0.22f}, kBlack}}};
    return shape;
}

/// The art's tags beside its mesh ("models/weapons/smg/smg.tag"), when the archives have them.
std::string TagsBeside(std::string_view mesh) {
    if (!mesh.ends_with(".md2")) return "";
    std::string tags(mesh.substr(0, mesh.size() - 4));
    tags += ".tag";
    return platform::ArtLibrary::Shared().Contains(tags) ? tags : "";
}

/// Where the art's barrel ends, in the space of the object `art` is on: the mesh's muzzle tag
/// placed as the art is drawn. None without the art, its tags or a muzzle among them.
std::optional<Vec3> ArtMuzzle(const platform::KeyframeRenderer& art) {
    if (art.tags.empty()) return std::nullopt;
    platform::ArtLibrary& library = platform::ArtLibrary::Shared();
    std::string error;
    const auto mesh = library.Mesh(art.mesh, error);
    const auto tags = mesh ? library.Tags(art.tags, error) : nullptr;
    const int muzzle = tags ? tags->Find("tag_muzzle") : -1;
    if (muzzle < 0) return std::nullopt;
    Vec3 min, max;
    mesh->Bounds(0, min, max);
    const platform::Matrix4 at = tags->Pose(muzzle, 0, 0, 0.0f);
    return art.FitMatrix(min, max).MultiplyPoint({at.m[12], at.m[13], at.m[14]});
}

void DrawOnTop(platform::GameObject& object) {
    for (platform::MeshRenderer* part : object.GetComponents<platform::MeshRenderer>()) part->drawOnTop = true;
    for (const auto& child : object.Children()) DrawOnTop(*child);
}

}  // namespace

void ViewModel(platform::GameObject* weapon, const weapons::Weapon& row, platform::WeaponUnit& unit) {
    const Shape* shape = &PlainRifle();
    for (const Shape& candidate : Shapes())
        if (candidate.name == row.name) shape = &candidate;
    // Low and to the right of the eye, far enough out that the camera's near plane keeps it.
    platform::GameObject* model = platform::GameObject::Create("Model", weapon);
    model->GetTransform().SetLocalPosition({0.22f, -0.22f, 0.6f});
    for (const Part& part : shape->parts) {
        platform::GameObject* piece = platform::GameObject::Create("Part", model);
        Look(piece, part.shape, part.size, part.color, part.offset);
    }
    // The right hand on the grip, its forearm reaching back out of view.
    platform::GameObject* arm = platform::GameObject::Create("RightArm", model);
    Look(arm, PrimitiveShape::Box, {0.08f, 0.08f, 0.34f}, kSleeve, {0.04f, -0.07f, -0.16f});
    Look(platform::GameObject::Create("RightHand", model), PrimitiveShape::Sphere,
         {0.07f, 0.08f, 0.09f}, kSkin, {0.0f, -0.03f, 0.0f});
    if (row.behaviour.twoHanded) {
        // Long guns take the other hand under the fore end.
        platform::GameObject* left = platform::GameObject::Create("LeftArm", model);
        Look(left, PrimitiveShape::Box, {0.08f, 0.08f, 0.36f}, kSleeve, {-0.12f, -0.08f, 0.08f});
        Look(platform::GameObject::Create("LeftHand", model), PrimitiveShape::Sphere,
             {0.07f, 0.07f, 0.09f}, kSkin, {-0.02f, -0.01f, 0.26f});
    }
    auto* motion = model->AddComponent<ViewModelMotion>();
    motion->weapon = &unit;
    // The art's weapon over the shapes of the gun and the arms: the package has no arms of its
    // own, so with the art the player sees the gun alone. Its middle a little ahead of the grip.
    platform::GameObject* artObject = platform::GameObject::Create("Art", model);
    const std::optional<ArtEntry> look = WeaponArt(row);
    platform::KeyframeRenderer* art = look ? Dress(artObject, *look) : nullptr;
    if (art) {
        art->tags = TagsBeside(art->mesh);
        for (const auto& child : model->Children())
            if (child.get() != artObject) art->AddStandIns(*child);
        const float length = art->fitSize;
        art->offset = {0.0f, -0.05f, length * 0.22f};
        art->drawOnTop = true;
    }
    if (unit.kind == platform::WeaponKind::Gun && unit.bulletsPerClip > 0) {
        // At the barrel's end, the art's where it shows, else the shapes' (the same place
        // either way for the flash and the tracer running on from it towards the aim).
        float barrel = 0.0f;
        for (const Part& part : shape->parts) barrel = std::max(barrel, part.offset.z + part.size.z * 0.5f);
        Vec3 muzzle{0.0f, 0.05f, barrel + 0.04f};
        if (const std::optional<Vec3> end = art ? ArtMuzzle(*art) : std::nullopt) muzzle = *end;
        platform::GameObject* flash = platform::GameObject::Create("MuzzleFlash", model);
        flash->GetTransform().SetLocalPosition(muzzle);
        platform::MeshRenderer* blob =
            Look(flash, PrimitiveShape::Sphere, {0.09f, 0.09f, 0.14f}, Color{1.0f, 0.85f, 0.35f, 0.9f});
        // A sprite from the package's flashes a shot, the blob where there are none.
        auto* sprite = flash->AddComponent<platform::ParticleSystem>();
        sprite->look = platform::ParticleLook::Flash;
        sprite->emissionRate = 0.0f;
        sprite->standIn = blob;
        // The round flies from the muzzle to where the crosshair points, the model's own space
        // being the eye's turned by nothing at rest.
        constexpr float kTracerLength = 6.0f;
        constexpr float kAimDistance = 40.0f;
        const Vec3 fromEye = model->GetTransform().LocalPosition() + Vec3{0.0f, -0.05f, 0.1f} + muzzle;
        const Vec3 towardsAim = Vec3{0.0f, 0.0f, kAimDistance} - fromEye;
        platform::GameObject* tracer = platform::GameObject::Create("Tracer", flash);
        motion->tracerLine = platform::Quat::LookRotation(towardsAim.Normalized());
        tracer->GetTransform().SetLocalRotation(motion->tracerLine);
        // Its object where the round leaves; the streak runs on ahead of it.
        Look(tracer, PrimitiveShape::Box, {0.012f, 0.012f, kTracerLength}, Color{1.0f, 0.9f, 0.6f, 0.55f},
             {0.0f, 0.0f, kTracerLength * 0.5f});
        flash->SetActive(false);
        motion->flash = flash;
        motion->tracer = tracer;
    }
    // In front of everything, even a wall the soldier stands against.
    DrawOnTop(*model);
}

}  // namespace content
