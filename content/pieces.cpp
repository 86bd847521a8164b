/*
 * Builds the parts scenes are put together from: interface nodes, solid boxes, drawn figures and
 * whole enemy soldiers. Much of it rests on two small helpers, one making a named object on its
 * parent's layer, the other attaching a coloured primitive shape. The bare soldier figure and the
 * full enemy both make hips, chest and head first, then share one routine that adds limbs, motion
 * and art. Dogs and cars are drawn shapes alone, with no colliders of their own.
 */
#include "content/pieces.h"

#include "content/art.h"

#include <array>
#include <string>

#include "meta/game_settings_manager.h"
#include "presentation/figure_motion.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/navigation/navigation.h"
#include "platform/animation/animation.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/npc/npc_hit_zone.h"
#include "platform/kits/shooter/impact_surface.h"
#include "platform/ui/ui.h"
#include "presentation/map_marker.h"
#include "state/game_layers.h"

namespace content {

// Without a parent the object keeps the layer it was created with. The active flag is set last,
// after the layer is in place.
platform::GameObject* Node(std::string_view name, platform::GameObject* parent, bool active) {
    platform::GameObject* object = platform::GameObject::Create(name, parent);
    // Interface pieces stay on their canvas's layer.
    if (parent) object->SetLayer(parent->Layer());
    object->SetActive(active);
    return object;
}

platform::GameObject* PanelNode(std::string_view name, platform::GameObject* parent, bool active) {
    platform::GameObject* object = Node(name, parent, active);
    object->AddComponent<platform::Panel>();
    return object;
}

// The number behind the CanvasLayer value becomes the sorting order, so reordering that enum
// changes which canvas lies over which.
platform::Canvas* CanvasAt(platform::GameObject& object, CanvasLayer layer) {
    auto* canvas = object.AddComponent<platform::Canvas>();
    canvas->sortingOrder = static_cast<int>(layer);
    canvas->overrideSorting = true;
    return canvas;
}

// The click is bound by type name and operation name, both plain text, so renaming an operation on
// the target needs the same change in the calls here; the compiler will not point them out.
platform::GameObject* ButtonNode(std::string_view name, platform::GameObject* parent,
                                 platform::GameObject* target, std::string_view typeName,
                                 std::string_view operation, platform::Arg argument) {
    platform::GameObject* object = Node(name, parent);
    object->AddComponent<platform::Image>();
    object->AddComponent<platform::Button>()->AddClick(target, typeName, operation,
                                                        std::move(argument));
    return object;
}

platform::GameObject* SettingsManager(platform::GameObject* panel, platform::GameObject* sun) {
    platform::GameObject* object = Node("GameSettingsManager");
    auto* settings = object->AddComponent<GameSettingsManager>();
    settings->DirectionalLight = sun;
    // The manager is made even when there is no panel, so a scene without a settings screen still
    // has one; just the buttons and the slider are left out.
    if (!panel) return object;
    const std::string_view type = GameSettingsManager::kTypeName;
    ButtonNode("VeryLowButton", panel, object, type, "SetQualityVeryLow");
    ButtonNode("LowButton", panel, object, type, "SetQualityLow");
    ButtonNode("HighButton", panel, object, type, "SetQualityHigh");
    auto* slider = Node("VolumeSlider", panel)->AddComponent<platform::Slider>();
    slider->minValue = 0.0f;
    slider->maxValue = 1.0f;
    // The saved volume is not applied at start: the slider shows full volume until moved.
    slider->SetValueWithoutNotify(1.0f);
    // Hooked up after the range and the starting value are set, so building the slider cannot
    // reach OnSliderValueChanged.
    slider->AddChange(object, type, "OnSliderValueChanged");
    return object;
}

// Places an object that already exists, found by its path under the root. A null root or an
// unknown path gives null and changes nothing, so callers may pin pieces a scene lacks, but must
// check the result before using it.
platform::GameObject* Pin(platform::GameObject* root, std::string_view path, platform::Vec2 anchor,
                          platform::Vec2 offset, platform::Vec2 size) {
    platform::GameObject* object = root ? root->FindChild(path) : nullptr;
    if (!object) return nullptr;
    auto* rect = object->GetComponent<platform::RectTransform>();
    if (!rect) rect = object->AddComponent<platform::RectTransform>();
    // With both anchors on one point the rectangle has no stretch of its own, so sizeDelta is its
    // full size: {200, 50} gives 200 by 50 whatever the parent measures.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->sizeDelta = size;
    const platform::Vec3 at = object->GetTransform().LocalPosition();
    // The offset is a default: an object already moved from its parent's origin in x or y keeps
    // its place. A second call therefore does not move a piece the first call put at a nonzero
    // offset, though anchor and size are set again. Depth is kept in both cases.
    if (at.x == 0.0f && at.y == 0.0f)
        object->GetTransform().SetLocalPosition({offset.x, offset.y, at.z});
    return object;
}

// Stretches the object over its parent: the anchors sit on opposite corners, and a zero sizeDelta
// adds no margin to that span. Unlike Pin it leaves the local position alone. Null comes back for
// a null root or an unknown path.
platform::GameObject* Cover(platform::GameObject* root, std::string_view path) {
    platform::GameObject* object = root ? root->FindChild(path) : nullptr;
    if (!object) return nullptr;
    auto* rect = object->GetComponent<platform::RectTransform>();
    if (!rect) rect = object->AddComponent<platform::RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    return object;
}

platform::GameObject* Label(std::string_view name, platform::GameObject* parent,
                            std::string_view text) {
    platform::GameObject* object = Node(name, parent);
    object->AddComponent<platform::Text>()->text = text;
    return object;
}

namespace {

struct BlockColour {
    std::string_view look;
    platform::Color color;
    /// The picture the scene's surface table gives it, over the colour.
    platform::Surface surface = platform::Surface::None;
};

// Names are matched whole and with their case, so "Barrel" finds its row but "BarrelRed" would
// fall back to kPropColour and no surface. Rows that leave the surface out get Surface::None. The
// count in the type has to grow with the rows, or the extra row will not compile.
constexpr std::array<BlockColour, 7> kBlockColours{{
    {"Ground", {0.76f, 0.68f, 0.50f, 1.0f}, platform::Surface::Ground},
    {"Road", {0.52f, 0.46f, 0.36f, 1.0f}, platform::Surface::Road},
    {"Crate", {0.55f, 0.40f, 0.22f, 1.0f}, platform::Surface::Crate},
    {"Wall", {0.62f, 0.60f, 0.56f, 1.0f}, platform::Surface::Wall},
    {"Tower", {0.42f, 0.40f, 0.38f, 1.0f}, platform::Surface::Tower},
    {"Sandbag", {0.66f, 0.58f, 0.40f, 1.0f}},
    {"Barrel", {0.25f, 0.35f, 0.22f, 1.0f}},
}};
// The colour for a look with no row above, such as "Container".
constexpr platform::Color kPropColour{0.48f, 0.46f, 0.36f, 1.0f};

}  // namespace

platform::Color LookOf(std::string_view look) {
    for (const BlockColour& colour : kBlockColours)
        if (colour.look == look) return colour.color;
    return kPropColour;
}

platform::Surface SurfaceOf(std::string_view look) {
    for (const BlockColour& colour : kBlockColours)
        if (colour.look == look) return colour.surface;
    return platform::Surface::None;
}

// The offset shifts the drawn shape and not the object, so the object's origin can serve as a
// joint while the shape hangs away from it. The limbs below depend on this. The component is
// returned so a caller can go on to set more, as Block does with the surface.
platform::MeshRenderer* Look(platform::GameObject* object, platform::PrimitiveShape shape,
                             platform::Vec3 size, platform::Color color, platform::Vec3 offset) {
    auto* look = object->AddComponent<platform::MeshRenderer>();
    look->shape = shape;
    look->size = size;
    look->color = color;
    look->offset = offset;
    return look;
}

// The centre is a place in the world, not relative to the parent, and one size serves both the
// collider and the drawn box so that they agree. A box resting on ground at height 0 needs half
// its height as its centre's y: 1 for a box 2 high.
platform::GameObject* Block(std::string_view name, platform::GameObject* parent,
                            platform::Vec3 center, platform::Vec3 size, std::string_view look) {
    platform::GameObject* block = platform::GameObject::Create(name, parent);
    block->GetTransform().SetPosition(center);
    block->AddComponent<platform::BoxCollider>()->size = size;
    Look(block, platform::PrimitiveShape::Box, size, LookOf(look))->surface = SurfaceOf(look);
    // A crate, a container, a barrel: the art's prop stretched over the box, where there is one.
    const ArtEntry* art = FindArt(look);
    // Art with any other fit is passed over here, and the block keeps its plain coloured box. The
    // prop goes on a child of its own, apart from the block's collider.
    if (art && art->fit == platform::ModelFit::Box) {
        platform::GameObject* prop = platform::GameObject::Create("Art", block);
        Dress(prop, *art, block)->fitBox = size;
    }
    // Rounds spark off steel; a crate chips like a wall.
    if (look.starts_with("Container") || look.starts_with("Barrel") || look.starts_with("Generator"))
        block->AddComponent<platform::ImpactMaterial>();
    return block;
}

namespace {

constexpr platform::Color kSkin{0.80f, 0.62f, 0.48f, 1.0f};
constexpr platform::Color kGunMetal{0.12f, 0.12f, 0.13f, 1.0f};

/// The figure over a soldier's hit boxes: legs and boots under the hips, the torso with its
/// vest, arms holding a rifle, and a helmeted head, in the kind's colours. Limbs are objects of
/// their own so a walk can swing them.
void SoldierFigure(platform::GameObject* hips, platform::GameObject* chest,
                   platform::GameObject* head, const EnemyKind& kind) {
    using platform::PrimitiveShape;
    // Runs once for the left (-1) and once for the right (+1); multiplying x by the side mirrors
    // each limb.
    for (const float side : {-1.0f, 1.0f}) {
        platform::GameObject* leg =
            platform::GameObject::Create(side < 0 ? "LegL" : "LegR", hips);
        // The leg's object is the hip joint, 0.78 above the hips object, and its shape hangs
        // below. The shape's centre is at 0.78 - 0.38 = 0.40 and it is 0.76 long, so it runs from
        // 0.02 to 0.78. Turning the object swings the leg from the top, and the boot, being its
        // child, goes along.
        leg->GetTransform().SetLocalPosition({0.14f * side, 0.78f, 0.0f});
        Look(leg, PrimitiveShape::Box, {0.2f, 0.76f, 0.22f}, kind.uniform, {0.0f, -0.38f, 0.0f});
        platform::GameObject* boot = platform::GameObject::Create("Boot", leg);
        boot->GetTransform().SetLocalPosition({0.0f, -0.74f, 0.05f});
        Look(boot, PrimitiveShape::Box, {0.22f, 0.1f, 0.32f}, kGunMetal);

        platform::GameObject* arm =
            platform::GameObject::Create(side < 0 ? "ArmL" : "ArmR", chest);
        // The shoulder joint. At 0.38 out, less half the arm's width of 0.16, the arm's inner side
        // is at 0.30, which is half the torso's 0.6: the arm starts flush against the body.
        arm->GetTransform().SetLocalPosition({0.38f * side, 0.38f, 0.0f});
        // Both arms reach forward to the rifle.
        arm->GetTransform().SetLocalRotation(platform::Quat::Euler(-70.0f, -15.0f * side, 0.0f));
        Look(arm, PrimitiveShape::Box, {0.16f, 0.62f, 0.16f}, kind.uniform, {0.0f, -0.3f, 0.0f});
    }
    // Expects the chest 1.2 above the hips, as both callers place it. The torso then spans 0.75 to
    // 1.65, overlapping the tops of the legs at 0.78 so no gap shows at the waist.
    Look(chest, PrimitiveShape::Box, {0.6f, 0.9f, 0.36f}, kind.uniform);
    platform::GameObject* vest = platform::GameObject::Create("Vest", chest);
    // Slightly wider and deeper than the torso, 0.64 by 0.42 against 0.6 by 0.36, so its faces lie
    // outside the torso's and are not hidden in it.
    Look(vest, PrimitiveShape::Box, {0.64f, 0.5f, 0.42f}, kind.gear, {0.0f, 0.1f, 0.0f});
    Look(head, PrimitiveShape::Sphere, {0.28f, 0.3f, 0.28f}, kSkin);
    platform::GameObject* helmet = platform::GameObject::Create("Helmet", head);
    Look(helmet, PrimitiveShape::Sphere, {0.34f, 0.22f, 0.36f}, kind.gear, {0.0f, 0.08f, 0.0f});
    platform::GameObject* rifle = platform::GameObject::Create("Rifle", chest);
    rifle->GetTransform().SetLocalPosition({0.1f, 0.05f, 0.45f});
    Look(rifle, PrimitiveShape::Box, {0.07f, 0.12f, 0.8f}, kGunMetal);

    // The legs swing opposite each other as the soldier walks and runs; the arms hold the
    // rifle and only sway; dead, the figure falls back from the hips.
    auto* motion = hips->Parent()->AddComponent<FigureMotion>();
    // The limbs are looked up by the names given in the loop above, so the two must change
    // together. Limbs with 0.0 move together and those with 0.5 are half a stride behind: each arm
    // goes with the leg of the other side.
    motion->AddLimb(hips->FindChild("LegL"), 0.0f, 35.0f);
    motion->AddLimb(hips->FindChild("LegR"), 0.5f, 35.0f);
    motion->AddLimb(chest->FindChild("ArmL"), 0.5f, 6.0f);
    motion->AddLimb(chest->FindChild("ArmR"), 0.0f, 6.0f);
    // The chest, head, limbs and rifle all hang from the hips, so moving this one object takes the
    // whole figure along.
    motion->body = hips;
    // The art's soldier over the figure, when the package is there to draw it.
    DressSoldier(hips->Parent(), hips, kind);
}

}  // namespace

namespace {
/// Seconds a soldier who has just seen (or been shot by) the player takes before his first
/// shot: about how long a person takes to aim at someone who appeared.
constexpr float kEnemyReaction = 0.6f;

/// What the soldier's body is doing, for its art's clips: the brain sets the speed, the attack
/// and the death; standing, walking and running follow the speed.
void SoldierAnimator(platform::GameObject* soldier, platform::NpcBrain& brain) {
    using platform::AnimatorConditionMode;
    // Speed moves the state one step at a time: at 3.0 an idle soldier passes through Walk (over
    // 0.2) to reach Run (over 2.6). A speed of exactly 2.6 is neither greater nor less, so the
    // state stays as it is. Shoot leaves to Idle when Attack clears, then the speed takes over
    // again. Death can be entered from any state, does not loop, and has no transition of its own
    // leading out.
    auto* animator = soldier->AddComponent<platform::Animator>();
    animator->AddState("Idle", 1.0f, true);
    animator->AddState("Walk", 1.0f, true);
    animator->AddState("Run", 0.6f, true);
    animator->AddState("Shoot", 0.5f, true);
    animator->AddState("Death", 1.0f, false);
    animator->AddParameter("Speed", platform::AnimatorParameterType::Float);
    animator->AddParameter("Attack", platform::AnimatorParameterType::Bool);
    animator->AddParameter("Die", platform::AnimatorParameterType::Trigger);
    const std::string any(platform::Animator::kAnyState);
    animator->AddTransition({any, "Death", {{AnimatorConditionMode::If, "Die"}}});
    for (const char* moving : {"Idle", "Walk", "Run"})
        animator->AddTransition({moving, "Shoot", {{AnimatorConditionMode::If, "Attack"}}});
    animator->AddTransition({"Shoot", "Idle", {{AnimatorConditionMode::IfNot, "Attack"}}});
    animator->AddTransition({"Idle", "Walk", {{AnimatorConditionMode::Greater, "Speed", 0.2f}}});
    animator->AddTransition({"Walk", "Idle", {{AnimatorConditionMode::Less, "Speed", 0.2f}}});
    animator->AddTransition({"Walk", "Run", {{AnimatorConditionMode::Greater, "Speed", 2.6f}}});
    animator->AddTransition({"Run", "Walk", {{AnimatorConditionMode::Less, "Speed", 2.6f}}});
    // Adding the component is not enough; the brain needs this pointer to drive it. BomberCharge
    // later points the brain at an animator of its own when it arms a soldier.
    brain.animator = animator;
}

}  // namespace

// The look of a soldier without the fight: no colliders, hit zones, brain or tag. The chest and
// head offsets repeat those in EnemySoldier, and SoldierFigure's measurements rely on them, so
// change both places together.
void ShowSoldierFigure(platform::GameObject* soldier, const EnemyKind& kind) {
    platform::GameObject* hips = platform::GameObject::Create("Hips", soldier);
    platform::GameObject* chest = platform::GameObject::Create("Chest", hips);
    chest->GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    platform::GameObject* head = platform::GameObject::Create("Head", chest);
    head->GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    SoldierFigure(hips, chest, head, kind);
}

void DogFigure(platform::GameObject* dog) {
    using platform::PrimitiveShape;
    constexpr platform::Color kCoat{0.45f, 0.30f, 0.16f, 1.0f};
    constexpr platform::Color kDark{0.22f, 0.14f, 0.08f, 1.0f};
    platform::GameObject* body = platform::GameObject::Create("Body", dog);
    body->GetTransform().SetLocalPosition({0.0f, 0.55f, 0.0f});
    Look(body, PrimitiveShape::Box, {0.34f, 0.32f, 0.85f}, kCoat);
    platform::GameObject* head = platform::GameObject::Create("DogHead", body);
    head->GetTransform().SetLocalPosition({0.0f, 0.22f, 0.5f});
    Look(head, PrimitiveShape::Box, {0.26f, 0.26f, 0.3f}, kCoat);
    Look(platform::GameObject::Create("Muzzle", head), PrimitiveShape::Box, {0.16f, 0.13f, 0.18f}, kDark,
         {0.0f, -0.04f, 0.2f});
    for (const float side : {-1.0f, 1.0f}) {
        Look(platform::GameObject::Create("Ear", head), PrimitiveShape::Box, {0.07f, 0.14f, 0.05f}, kDark,
             {0.09f * side, 0.17f, -0.05f});
        for (const float end : {-1.0f, 1.0f}) {
            platform::GameObject* leg = platform::GameObject::Create("Leg", body);
            // The joint is at 0.55 - 0.15 = 0.40 above the dog's origin, and the shape, 0.42 long
            // and centred 0.2 below it, ends at -0.01, so the paws just meet the ground.
            leg->GetTransform().SetLocalPosition({0.12f * side, -0.15f, 0.3f * end});
            Look(leg, PrimitiveShape::Box, {0.09f, 0.42f, 0.09f}, kCoat, {0.0f, -0.2f, 0.0f});
        }
    }
    auto* motion = dog->AddComponent<FigureMotion>();
    motion->strideLength = 1.1f;
    motion->fullSpeed = 5.0f;
    // Counts legs alone, since the head is a child of the body too. In the order the loops made
    // them, 0 is back left, 1 front left, 2 back right and 3 front right, so 0 and 3 share one
    // phase and 1 and 2 the other. This needs Children to give them in the order they were made.
    int leg = 0;
    for (const auto& child : body->Children()) {
        // Front left with back right, then the other pair: a trot.
        if (child->Name() == "Leg") motion->AddLimb(child.get(), (leg == 0 || leg == 3) ? 0.0f : 0.5f, 30.0f);
        if (child->Name() == "Leg") ++leg;
    }
    platform::GameObject* tail = platform::GameObject::Create("Tail", body);
    // The object sits at the tail's root, and the shape is shifted back by half its 0.3 length, so
    // the tilt turns the tail about the end joined to the body.
    tail->GetTransform().SetLocalPosition({0.0f, 0.12f, -0.45f});
    tail->GetTransform().SetLocalRotation(platform::Quat::Euler(-40.0f, 0.0f, 0.0f));
    Look(tail, PrimitiveShape::Box, {0.05f, 0.05f, 0.3f}, kDark, {0.0f, 0.0f, -0.15f});
}

void CarFigure(platform::GameObject* car, platform::Color paint) {
    using platform::PrimitiveShape;
    // The cab takes a darker shade of the paint: a red of 0.8 becomes 0.44. Its alpha is fixed at
    // 1, so the cab stays opaque whatever alpha the paint has.
    const platform::Color dark{paint.r * 0.55f, paint.g * 0.55f, paint.b * 0.55f, 1.0f};
    constexpr platform::Color kTyre{0.08f, 0.08f, 0.08f, 1.0f};
    constexpr platform::Color kGlass{0.35f, 0.45f, 0.55f, 0.7f};
    Look(platform::GameObject::Create("CarBody", car), PrimitiveShape::Box, {2.0f, 0.8f, 4.2f}, paint,
         {0.0f, 0.85f, 0.0f});
    Look(platform::GameObject::Create("Cab", car), PrimitiveShape::Box, {1.8f, 0.7f, 1.6f}, dark,
         {0.0f, 1.6f, 0.4f});
    // The cab's front face is at 0.4 + 0.8 = 1.2, and the pane, 0.05 thick and centred at 1.22,
    // reaches 1.245. It stands just proud of the cab; moved back to 1.17 or less it would vanish
    // inside.
    Look(platform::GameObject::Create("Windscreen", car), PrimitiveShape::Box, {1.7f, 0.55f, 0.05f}, kGlass,
         {0.0f, 1.6f, 1.22f});
    for (const float side : {-1.0f, 1.0f}) {
        for (const float end : {-1.0f, 1.0f}) {
            platform::GameObject* wheel = platform::GameObject::Create("Wheel", car);
            // Half the 0.9 diameter is 0.45, so at this height the tyre touches the car's ground
            // level. The quarter turn about z lays the upright cylinder on its side, making its
            // 0.35 height the tyre's width.
            wheel->GetTransform().SetLocalPosition({1.0f * side, 0.45f, 1.4f * end});
            wheel->GetTransform().SetLocalRotation(platform::Quat::Euler(0.0f, 0.0f, 90.0f));
            Look(wheel, PrimitiveShape::Cylinder, {0.9f, 0.35f, 0.9f}, kTyre);
        }
    }
    Look(platform::GameObject::Create("GunRing", car), PrimitiveShape::Cylinder, {0.7f, 0.25f, 0.7f}, kGunMetal,
         {0.0f, 1.4f, -1.2f});
    Look(platform::GameObject::Create("MountedGun", car), PrimitiveShape::Box, {0.1f, 0.1f, 1.2f}, kGunMetal,
         {0.0f, 1.65f, -0.9f});
}

// Makes one object per point, named "Name 0", "Name 1" and so on, and the path refers to their
// transforms instead of holding positions. The points must therefore live as long as a soldier
// walks the path. The places are in world space; an empty list gives an empty path, though the
// holder is still made.
platform::WaypointPath Path(std::string_view name, platform::GameObject* parent,
                            const std::vector<platform::Vec3>& points) {
    platform::GameObject* holder = platform::GameObject::Create(name, parent);
    platform::WaypointPath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        platform::GameObject* point =
            platform::GameObject::Create(std::string(name) + " " + std::to_string(i), holder);
        point->GetTransform().SetPosition(points[i]);
        path.waypoints.push_back(&point->GetTransform());
    }
    return path;
}

platform::GameObject* EnemySoldier(std::string_view name, platform::GameObject* parent,
                                   platform::Vec3 position, const EnemyKind& kind,
                                   const platform::WaypointPath& patrol) {
    platform::GameObject* enemy = platform::GameObject::Create(name, parent);
    // Switched off before any component goes on, and still off when returned: the caller has to
    // activate the soldier to bring him into play.
    enemy->SetActive(false);
    enemy->SetTag("Enemy");
    enemy->GetTransform().SetPosition(position);
    auto* damage = enemy->AddComponent<platform::NpcDamage>();
    damage->hitPoints = kind.hitPoints;
    damage->hurtSound = platform::MakeClip(std::string(kind.voice.hurt.clip), kind.voice.hurt.seconds);
    damage->deathSound = platform::MakeClip(std::string(kind.voice.death.clip), kind.voice.death.seconds);
    // Its shots and cries, heard from where it stands.
    auto* voice = enemy->AddComponent<platform::AudioSource>();
    voice->playOnAwake = false;
    voice->SetSpatialBlend(1.0f);

    auto* agent = enemy->AddComponent<platform::NavMeshAgent>();
    // The same figure goes to the brain's runSpeed below; keep the two alike.
    agent->speed = kind.runSpeed;

    // The body parts the player's shots look for: a chest, and a head that takes double.
    platform::GameObject* hips = platform::GameObject::Create("Hips", enemy);
    // Chest and head are the parts given colliders and hit zones; the legs have none. The chest
    // leaves its damage multiplier at the default.
    platform::GameObject* chest = platform::GameObject::Create("Chest", hips);
    chest->GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    chest->SetLayer(game_layers::NpcBody);
    chest->SetTag("Flesh");
    chest->AddComponent<platform::BoxCollider>()->size = {0.6f, 0.9f, 0.4f};
    chest->AddComponent<platform::NpcHitZone>();
    platform::GameObject* head = platform::GameObject::Create("Head", chest);
    head->GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    head->SetLayer(game_layers::NpcBody);
    head->SetTag("Flesh");
    // The head's centre is at 1.2 + 0.6 = 1.8, so its sphere starts at 1.65, just where the
    // chest's box ends. The zones meet without overlapping, and a shot at the neck is not claimed
    // by both.
    head->AddComponent<platform::SphereCollider>()->radius = 0.15f;
    head->AddComponent<platform::NpcHitZone>()->damageMultiplier = 2.0f;
    // Draws on the same objects that carry the hit boxes, so what is seen and what can be hit move
    // together. DressSoldier, called in there, runs before the soldier has a brain or an animator.
    SoldierFigure(hips, chest, head, kind);

    auto* brain = enemy->AddComponent<platform::NpcBrain>();
    brain->faction = platform::NpcFaction::Enemy;
    brain->damage = kind.damage;
    brain->fireRate = kind.fireRate;
    brain->attackRange = kind.attackRange;
    brain->reactionTime = kEnemyReaction;
    brain->sightRange = kind.sightRange;
    brain->runSpeed = kind.runSpeed;
    // Walking at half the running speed is meant to fall on the other side of SoldierAnimator's
    // 2.6 threshold: a run speed of 4 walks at 2. Above 5.2 the walk would itself pass 2.6 and
    // count as running.
    brain->walkSpeed = kind.runSpeed * 0.5f;
    brain->waypoints = patrol.waypoints;
    brain->shotSound = platform::MakeClip(std::string(kind.voice.fire.clip), kind.voice.fire.seconds);
    // Has to follow the brain's creation, because it stores the animator in it.
    SoldierAnimator(enemy, *brain);
    // On the mini-map while it is up and fighting; the game's death rule takes it off.
    enemy->AddComponent<MapMarker>()->icon = "enemy";
    return enemy;
}

}  // namespace content
