#include "content/story_missions.h"

#include "content/art.h"

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "content/enemy_kinds.h"
#include "content/pickup_pieces.h"
#include "content/pieces.h"
#include "content/scenes.h"
#include "mission/animation_camera.h"
#include "mission/checkpoint.h"
#include "mission/checkpoint_anims.h"
#include "mission/final_destination.h"
#include "mission/game_manager.h"
#include "mission/jeep_controller.h"
#include "mission/mission.h"
#include "mission/objectives_handler.h"
#include "presentation/map_marker.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/view/camera.h"
#include "platform/physics/collider.h"
#include "platform/core/game_object.h"
#include "platform/base/math.h"
#include "platform/kits/spline/spline_mover.h"
#include "platform/kits/shooter/impact_surface.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "state/level_manegs.h"

namespace content {
namespace {

using platform::GameObject;
using platform::Handle;
using platform::Vec3;

// ---- The rows ---------------------------------------------------------------------------------

/// What one associated object of an objective is.
enum class Piece {
    /// An enemy soldier of the plan's kind.
    Soldier,
    /// A pulsing marker over the ground; its scale tween waits until the mission asks for it.
    Marker,
    /// A loose prop (crate, drum, sandbags) with its collider, drawn as the plan's look.
    Prop,
    /// A point the player is put on; `height` above the ground, on a tower when raised.
    Post,
    /// A trigger zone with a Checkpoint; its name is the one the checkpoint rules look for.
    Checkpoint,
    /// The "checkpoint reached" banner on the gameplay canvas.
    Banner,
    /// An enemy vehicle driving at the player with `troops` aboard, drawn as the plan's look.
    Vehicle,
    /// A vehicle as above that the mission marks on the mini-map when it sends it on.
    Convoy,
    /// A vehicle that drives right up to where the player starts.
    RammingVehicle,
    /// A zone that reveals the next leg of the route.
    Destination,
};

struct PiecePlan {
    Piece kind;
    /// Vehicles and checkpoints are told apart by name; other pieces get one from their kind.
    const char* name = nullptr;
    /// Along the row's heading from its anchor (markers, props, posts, zones).
    float distance = 0.0f;
    float height = 0.0f;
    int troops = 0;
    /// Switched off when its objective is done.
    bool offAfter = false;
    /// A soldier's kind (content/enemy_kinds.h); soldiers are named after it.
    std::string_view soldier = {};
    /// What a prop is drawn as (see `Block`), or a vehicle's art table key.
    std::string_view look = {};
};

struct ObjectivePlan {
    ObjectiveTypes type = ObjectiveTypes::kill;
    std::vector<PiecePlan> pieces;
};

/// Where a row is laid out: around a waypoint of the player's path, or the ground's middle.
constexpr int kMiddle = -1;

struct RowPlan {
    int row;
    std::string_view scene;
    /// Counted events that win the mission (so the count list holds one less).
    int events;
    /// The waypoint the mission starts the player on, or kMiddle where the player is not moved.
    int anchor;
    std::vector<ObjectivePlan> objectives;
};

PiecePlan Soldier(std::string_view kind = "Rifleman") {
    return {.kind = Piece::Soldier, .soldier = kind};
}

std::vector<PiecePlan> Soldiers(int count, std::string_view kind = "Rifleman") {
    return std::vector<PiecePlan>(static_cast<std::size_t>(count), Soldier(kind));
}

PiecePlan Prop(const char* name, float distance, std::string_view look) {
    return {.kind = Piece::Prop, .name = name, .distance = distance, .look = look};
}

PiecePlan Car(Piece kind, const char* name, std::string_view art, int troops) {
    return {.kind = kind, .name = name, .troops = troops, .look = art};
}

std::vector<PiecePlan> Join(std::vector<PiecePlan> a, const std::vector<PiecePlan>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

ObjectivePlan Kill(std::vector<PiecePlan> pieces) {
    return {ObjectiveTypes::kill, std::move(pieces)};
}

ObjectivePlan Secure(std::vector<PiecePlan> pieces) {
    return {ObjectiveTypes::secure, std::move(pieces)};
}

/// A first wave, then one soldier more at each kill until `total` have come.
std::vector<ObjectivePlan> Waves(ObjectivePlan first, int total, std::string_view kind = "Rifleman") {
    int soldiers = 0;
    for (const PiecePlan& piece : first.pieces)
        if (piece.kind == Piece::Soldier) ++soldiers;
    std::vector<ObjectivePlan> objectives{std::move(first)};
    for (; soldiers < total; ++soldiers) objectives.push_back(Kill({Soldier(kind)}));
    return objectives;
}

const PiecePlan kCheckpoint{Piece::Checkpoint, "CheckPoint", 25.0f, 0.0f, 0, true};
const PiecePlan kBanner{Piece::Banner};

/// The fifteen story missions: which scene hosts each row, how many events win it and what its
/// objectives switch on. Object positions inside an objective matter: the mission rules reach
/// for some of them by number (row 0's object 1 and 8 of the first objective and the carrier
/// as object 2 of the third, the marker as object 1 on rows 2, 8 and 13, the sniper post as
/// object 1 on rows 4 and 11).
std::vector<RowPlan> StoryRows() {
    std::vector<RowPlan> rows;
    // "Kill Three Enemies, Use Grenade to Destroy Vehicles": three on foot, then the troops of
    // three vehicles; the carrier waits until the second kill, then comes fast.
    rows.push_back({0,
                    kHarbour,
                    3 + 2 + 2 + 3,
                    4,
                    {Kill({Soldier(),
                           {Piece::Marker, "StartFlare", 4.0f},
                           Soldier(),
                           Soldier(),
                           Prop("AmmoCrate", 10.0f, "Prop"),
                           Prop("FuelDrum 1", 13.0f, "Prop"),
                           Prop("FuelDrum 2", 14.0f, "Prop"),
                           Prop("Sandbags", 7.0f, "Sandbag"),
                           {Piece::Marker, "VehicleRoute", 30.0f}}),
                     Kill({}),
                     Kill({Car(Piece::Vehicle, "Car05", "Car05", 2),
                           Car(Piece::Vehicle, "Car03", "Car03", 2),
                           Car(Piece::Convoy, "Car01", "Car01", 3)})}});
    // Mission 9: towards the checkpoint; a vehicle drives into the player's way.
    rows.push_back({1,
                    kForestCamp,
                    3 + 2 + 2,
                    0,
                    {Kill({{Piece::Destination, "FinalDestination", 40.0f},
                           Car(Piece::RammingVehicle, "Car07", "Car07", 3),
                           Soldier(),
                           Soldier()}),
                     Kill({Soldier()}), Kill({Soldier()})}});
    // The bomber wave comes once the player reaches the checkpoint.
    rows.push_back(
        {2,
         kCityRuins,
         5,
         kMiddle,
         {Secure({kCheckpoint}), Kill(Join({kBanner, {Piece::Marker, "BomberWarning", 20.0f}},
                                           Soldiers(5, "Bomber")))}});
    rows.push_back({3, kHarbour, 6, 0, Waves(Kill(Soldiers(3)), 6)});
    // Mission 2, the sniper: the checkpoint at start puts the player on the rooftop (object 1
    // of the second objective); the lookout is where the mission places them before that.
    rows.push_back(
        {4, kForestCamp, 6, 6,
         Waves(Kill(Join({Soldier(), {Piece::Post, "Rooftop", 0.0f, 6.0f}}, Soldiers(3))), 6)});
    rows.back().objectives.insert(
        rows.back().objectives.begin(),
        Secure({kCheckpoint, {Piece::Post, "Lookout", -6.0f, 0.0f, 0, true}}));
    rows.push_back({5, kRiverBase, 8, 3, Waves(Kill(Soldiers(4)), 8)});
    // Mission 7: a first checkpoint brings a wave; the second one, "CheckPoint (1)", warns of
    // the bombers (objective 3), who also come on the second kill.
    rows.push_back({6,
                    kCityRuins,
                    2 + 4,
                    0,
                    {Secure({{Piece::Checkpoint, "CheckPoint", 20.0f, 0.0f, 0, true}}),
                     Kill(Join({kBanner}, Soldiers(2))),
                     Secure({{Piece::Checkpoint, "CheckPoint (1)", 40.0f, 0.0f, 0, true}}),
                     Kill(Soldiers(4, "Bomber"))}});
    rows.push_back({7, kForestCamp, 12, 5, Waves(Kill(Soldiers(4)), 12)});
    // Grenade missions: the first objective's object 1 marks the group to throw at.
    const auto grenadeFirst = [](int more) {
        return Kill(Join({Soldier(), {Piece::Marker, "GrenadeTarget", 22.0f, 0.0f, 0, true}},
                         Soldiers(more)));
    };
    rows.push_back({8, kForestCamp, 6, 13, Waves(grenadeFirst(3), 6)});
    rows.push_back({9, kRiverBase, 7, 7, Waves(Kill(Soldiers(3, "Heavy")), 7, "Heavy")});
    rows.push_back({10, kRiverBase, 12, 3, Waves(Kill(Soldiers(4)), 12)});
    rows.push_back(
        {11, kForestCamp, 14, 10,
         Waves(Kill(Join({Soldier(), {Piece::Post, "Rooftop", 0.0f, 6.0f}}, Soldiers(4))), 14)});
    rows.push_back({12, kHarbour, 13, 3, Waves(Kill(Soldiers(4)), 13)});
    rows.push_back({13, kRiverBase, 16, 5, Waves(grenadeFirst(4), 16)});
    rows.push_back({14,
                    kCityRuins,
                    2 + 4,
                    2,
                    {Kill(Join({kCheckpoint}, Soldiers(2))),
                     Kill(Join({kBanner}, Soldiers(4, "Bomber")))}});
    return rows;
}

constexpr int kStoryRows = 15;
/// The survival arena plays row 1 of its scene.
constexpr int kSurvivalRow = 1;
/// The arena never lowers its count; any count above 0 keeps it endless.
constexpr int kSurvivalCount = 1;
constexpr int kSurvivalSoldiers = 4;

// ---- Layout -----------------------------------------------------------------------------------

/// The player's start and spawn points: an inner and an outer ring over the ground.
constexpr std::array<Vec3, 16> kPathPoints{{
    {0.0f, 0.0f, -30.0f},
    {25.0f, 0.0f, -25.0f},
    {30.0f, 0.0f, 0.0f},
    {25.0f, 0.0f, 25.0f},
    {0.0f, 0.0f, 30.0f},
    {-25.0f, 0.0f, 25.0f},
    {-30.0f, 0.0f, 0.0f},
    {-25.0f, 0.0f, -25.0f},
    {0.0f, 0.0f, -45.0f},
    {32.0f, 0.0f, -32.0f},
    {45.0f, 0.0f, 0.0f},
    {32.0f, 0.0f, 32.0f},
    {0.0f, 0.0f, 45.0f},
    {-32.0f, 0.0f, 32.0f},
    {-45.0f, 0.0f, 0.0f},
    {-32.0f, 0.0f, -32.0f},
}};


constexpr float kTowerSide = 4.0f;
/// How far a first-aid box lies on the near side of the crate it is behind.
constexpr float kPickupBehind = 1.2f;
constexpr float kVehicleSpeed = 6.0f;
constexpr float kVehicleStart = 60.0f;
constexpr float kVehicleStop = 14.0f;
/// The ground ends 55 from the middle; nothing is placed closer to its edge than this.
constexpr float kEdge = 52.0f;

/// A row's frame on the ground: where it starts and which way its enemies are.
struct Frame {
    Vec3 anchor;
    /// Unit vector on the ground from the anchor towards the middle (the enemies' side).
    Vec3 forward;
    Vec3 right;

    Vec3 At(float along, float across = 0.0f, float up = 0.0f) const {
        Vec3 p = anchor + forward * along + right * across;
        p.x = platform::mathf::Clamp(p.x, -kEdge, kEdge);
        p.z = platform::mathf::Clamp(p.z, -kEdge, kEdge);
        p.y = up;
        return p;
    }
};

Frame FrameOf(int anchor) {
    Frame frame{Vec3::Zero(), {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}};
    if (anchor == kMiddle) return frame;
    frame.anchor = kPathPoints[static_cast<std::size_t>(anchor)];
    const float length =
        std::sqrt(frame.anchor.x * frame.anchor.x + frame.anchor.z * frame.anchor.z);
    if (length > 0.0f) {
        frame.forward = {-frame.anchor.x / length, 0.0f, -frame.anchor.z / length};
        frame.right = {frame.forward.z, 0.0f, -frame.forward.x};
    }
    return frame;
}

/// Soldier `k` of a row: a fan of five abreast ahead of the anchor, further ranks behind.
Vec3 SoldierSpot(const Frame& frame, int k) {
    const float across = static_cast<float>(k % 5 - 2) * 5.0f;
    const float along = 20.0f + static_cast<float>(k / 5) * 6.0f + static_cast<float>(k % 2) * 2.0f;
    return frame.At(along, across);
}

// ---- Building ---------------------------------------------------------------------------------

GameObject* Inactive(GameObject* object) {
    object->SetActive(false);
    return object;
}

platform::TweenAnimation* Pulse(GameObject* object) {
    auto* tween = object->AddComponent<platform::TweenAnimation>();
    tween->id = "scale";
    tween->kind = platform::TweenKind::Scale;
    tween->to = {1.5f, 1.5f, 1.5f};
    tween->duration = 0.6f;
    tween->loop = platform::LoopMode::PingPong;
    tween->playOnEnable = true;
    // The mission switches the pulse on when the marker matters.
    tween->SetEnabled(false);
    return tween;
}

/// The banner of a reached checkpoint: a punch, then a slide from above the screen.
GameObject* Banner(GameObject* canvas) {
    GameObject* banner = Node("CheckpointBanner", canvas, false);
    auto* anims = banner->AddComponent<CheckpointAnims>();
    GameObject* punch = Label("Punch", banner, "CHECKPOINT");
    punch->SetActive(false);
    anims->punchobj = punch;
    GameObject* slide = Label("Slide", banner, "Checkpoint reached");
    slide->SetActive(false);
    slide->GetTransform().SetLocalPosition({0.0f, 300.0f, 0.0f});
    anims->tweenobj = slide;
    anims->punchsound = platform::MakeClip("CheckpointPunch", 0.5f);
    anims->tweensound = platform::MakeClip("CheckpointSlide", 0.8f);
    return banner;
}

/// A square trigger on the ground at `at`, `side` wide and as tall as a soldier, switched off.
GameObject* TriggerZone(std::string_view name, GameObject* parent, Vec3 at, float side) {
    GameObject* zone = Inactive(GameObject::Create(name, parent));
    zone->GetTransform().SetPosition({at.x, 1.0f, at.z});
    auto* trigger = zone->AddComponent<platform::BoxCollider>();
    trigger->size = {side, 2.0f, side};
    trigger->isTrigger = true;
    // Seen through: a glow on the ground where the player is to go.
    Look(zone, platform::PrimitiveShape::Box, {side, 2.0f, side}, platform::Color{0.2f, 1.0f, 0.35f, 0.22f})->surface =
        platform::Surface::Zone;
    return zone;
}

/// A map marker on `object`, on or waiting for the mission to switch it on.
MapMarker* Marked(GameObject* object, std::string_view icon, platform::Color color, bool on) {
    auto* marker = object->AddComponent<MapMarker>();
    marker->icon = icon;
    marker->color = color;
    marker->SetEnabled(on);
    return marker;
}

/// Where the player is sent: on the map for as long as its objective keeps the zone on.
constexpr platform::Color kGoalColour{0.2f, 1.0f, 0.3f, 1.0f};
constexpr platform::Color kConvoyColour{1.0f, 0.6f, 0.0f, 1.0f};

GameObject* CheckpointZone(std::string_view name, GameObject* parent, Vec3 at) {
    GameObject* zone = TriggerZone(name, parent, at, 6.0f);
    Marked(zone, "checkpoint", kGoalColour, true);
    zone->AddComponent<Checkpoint>();
    return zone;
}

GameObject* DestinationZone(std::string_view name, GameObject* parent, Vec3 at) {
    GameObject* zone = TriggerZone(name, parent, at, 8.0f);
    Marked(zone, "destination", kGoalColour, true);
    // The markers of the next leg, shown once the zone is reached.
    GameObject* next = Inactive(GameObject::Create("NextPath", parent));
    Path("NextPath", next, {at, {at.x * 0.5f, 0.0f, at.z * 0.5f}, Vec3::Zero()});
    zone->AddComponent<FinalDestination>()->NextPath = next;
    return zone;
}

/// The paint of the missions' cars by their art, each its own; any other in olive.
struct CarPaint {
    std::string_view art;
    platform::Color paint;
};
constexpr std::array<CarPaint, 4> kCarPaints{{
    {"Car01", {0.36f, 0.40f, 0.26f, 1.0f}},
    {"Car03", {0.62f, 0.54f, 0.38f, 1.0f}},
    {"Car05", {0.40f, 0.42f, 0.44f, 1.0f}},
    {"Car07", {0.50f, 0.22f, 0.16f, 1.0f}},
}};
constexpr platform::Color kOtherCarPaint{0.30f, 0.34f, 0.24f, 1.0f};

/// An enemy vehicle drawn as `art`, on a route from far ahead to `stop`, its troops aboard and
/// switched off.
GameObject* Vehicle(std::string_view name, std::string_view art, GameObject* parent, Vec3 start, Vec3 stop,
                    int troops) {
    const platform::WaypointPath route =
        Path(std::string(name) + " Route", parent,
             {start, (start + stop) * 0.5f + Vec3{3.0f, 0.0f, 0.0f}, stop});
    GameObject* car = Inactive(GameObject::Create(name, parent));
    car->GetTransform().SetPosition(start);
    car->AddComponent<platform::BoxCollider>()->size = {2.2f, 1.8f, 4.5f};
    // The wider sphere is the contact the ramming mission listens for.
    auto* contact = car->AddComponent<platform::SphereCollider>();
    contact->radius = 3.0f;
    contact->isTrigger = true;
    auto* mover = car->AddComponent<platform::SplineMover>();
    mover->path = route;
    mover->speed = kVehicleSpeed;
    mover->onStart = true;
    mover->orientToPath = true;
    auto* jeep = car->AddComponent<JeepController>();
    // Its engine runs while it drives, heard from where it is.
    auto* engine = car->AddComponent<platform::AudioSource>();
    engine->loop = true;
    engine->SetSpatialBlend(1.0f);
    engine->SetClip(platform::MakeClip("VehicleEngine", 9.0f));
    jeep->engineStopSound = platform::MakeClip("VehicleStop", 3.0f);
    // Its wheels on the ground it drives on.
    platform::Color paint = kOtherCarPaint;
    for (const CarPaint& known : kCarPaints)
        if (known.art == art) paint = known.paint;
    GameObject* look = GameObject::Create("Look", car);
    CarFigure(look, paint);
    Dress(GameObject::Create("Art", car), art, look);
    car->AddComponent<platform::ImpactMaterial>();  // rounds spark off it

    GameObject* body = GameObject::Create("Body", car);
    body->AddComponent<platform::BoxCollider>()->SetEnabled(false);
    GameObject* wheel = GameObject::Create("Wheel", body);
    wheel->GetTransform().SetLocalPosition({1.0f, -0.6f, 1.5f});
    wheel->AddComponent<platform::BoxCollider>()->SetEnabled(false);
    jeep->Jeep = body;
    for (const char* partName : {"Door", "Hood"}) {
        GameObject* part = GameObject::Create(partName, car);
        part->AddComponent<platform::BoxCollider>()->SetEnabled(false);
        jeep->Colliders.emplace_back(part);
    }
    for (int i = 0; i < troops; ++i) {
        const Vec3 seat = start + Vec3{static_cast<float>(i % 2) * 1.2f - 0.6f, 0.0f,
                                       static_cast<float>(i / 2) * 1.2f - 0.6f};
        jeep->Enemies.emplace_back(
            EnemySoldier("Trooper " + std::to_string(i + 1), car, seat, PlainSoldier()));
    }
    return car;
}

/// Builds the objects of one row under `holder`, returning its mission record.
class RowBuilder {
public:
    RowBuilder(const RowPlan& plan, std::span<const EnemyKind> kinds, GameObject* holder, GameObject* canvas,
               GameObject* cover)
        : plan_(plan),
          kinds_(kinds),
          holder_(holder),
          canvas_(canvas),
          cover_(cover),
          frame_(FrameOf(plan.anchor)) {}

    Mission Build() {
        Mission mission;
        for (const ObjectivePlan& objective : plan_.objectives) {
            Objective built;
            built.ObjectiveType = objective.type;
            for (const PiecePlan& piece : objective.pieces)
                built.AssociatedObjects.push_back(
                    {piece.offAfter, Handle<GameObject>(Make(piece))});
            mission.Objectives.push_back(std::move(built));
        }
        if (cover_) Cover();
        return mission;
    }

private:
    GameObject* Make(const PiecePlan& piece) {
        switch (piece.kind) {
            case Piece::Soldier: {
                const EnemyKind* kind = FindEnemyKind(piece.soldier, kinds_);
                if (!kind) return nullptr;
                const int k = soldiers_++;
                GameObject* soldier = EnemySoldier(std::string(kind->name) + " " + std::to_string(k + 1),
                                                   holder_, SoldierSpot(frame_, k), *kind);
                if (kind->charge) BomberCharge(soldier);
                return soldier;
            }
            case Piece::Marker: {
                GameObject* marker = Inactive(GameObject::Create(piece.name, holder_));
                marker->GetTransform().SetPosition(frame_.At(piece.distance, 0.0f, 2.5f));
                Pulse(marker);
                return marker;
            }
            case Piece::Prop: {
                const Vec3 at = frame_.At(piece.distance, props_++ % 2 == 0 ? 3.0f : -3.0f, 0.5f);
                return Inactive(Block(piece.name, holder_, at, {1.0f, 1.0f, 1.0f}, piece.look));
            }
            case Piece::Post: {
                GameObject* post = Inactive(GameObject::Create(piece.name, holder_));
                post->GetTransform().SetPosition(frame_.At(piece.distance, 0.0f, piece.height));
                if (piece.height > 0.0f) towers_.push_back(post->GetTransform().Position());
                return post;
            }
            case Piece::Checkpoint:
                return CheckpointZone(piece.name, holder_, frame_.At(piece.distance));
            case Piece::Banner:
                return Banner(canvas_);
            case Piece::Vehicle:
            case Piece::Convoy: {
                const float across = static_cast<float>(vehicles_++ - 1) * 8.0f;
                GameObject* car = Vehicle(piece.name, piece.look, holder_, frame_.At(kVehicleStart, across),
                                          frame_.At(kVehicleStop, across), piece.troops);
                // Off until the mission sends the convoy on.
                if (piece.kind == Piece::Convoy) Marked(car, "convoy", kConvoyColour, false);
                return car;
            }
            case Piece::RammingVehicle:
                return Vehicle(piece.name, piece.look, holder_, frame_.At(kVehicleStart), frame_.anchor,
                               piece.troops);
            case Piece::Destination:
                return DestinationZone(piece.name, holder_, frame_.At(piece.distance));
        }
        return nullptr;
    }

    /// Crates between the start and the enemies with first aid behind two of them, and a tower
    /// under each raised post, with its edge climb and a first-aid box on its roof.
    void Cover() {
        for (int i = 0; i < 4; ++i) {
            const float across = static_cast<float>(i - 2) * 6.0f + 3.0f;
            const float along = 9.0f + static_cast<float>(i % 2) * 3.0f;
            Block("Crate " + std::to_string(i + 1), cover_, frame_.At(along, across, 0.6f),
                  {1.2f, 1.2f, 1.2f}, "Crate");
            // On the player's side of the crate, where someone taking cover finds it.
            if (i % 2 == 1)
                HealthPickupItem("HealthPickup " + std::to_string(i / 2 + 1), cover_,
                                 frame_.At(along - kPickupBehind, across));
        }
        for (std::size_t i = 0; i < towers_.size(); ++i) {
            const Vec3 top = towers_[i];
            Block("Tower " + std::to_string(i + 1), cover_, {top.x, top.y * 0.5f, top.z},
                  {kTowerSide, top.y, kTowerSide}, "Tower");
            // The climb faces the row's start, the side the player comes from.
            EdgeClimb(cover_, top, kTowerSide, -frame_.forward);
            const Vec3 corner = top + frame_.right * (kTowerSide * 0.3f);
            HealthPickupItem("RooftopHealth " + std::to_string(i + 1), cover_, corner);
        }
    }

    const RowPlan& plan_;
    std::span<const EnemyKind> kinds_;
    GameObject* holder_;
    GameObject* canvas_;
    GameObject* cover_;
    Frame frame_;
    int soldiers_ = 0;
    int props_ = 0;
    int vehicles_ = 0;
    std::vector<Vec3> towers_;
};

/// The arena: soldiers on a ring, crates around the middle, and the templates the controller
/// copies after every kill (switched on themselves, under a holder that stays off, so the
/// copies come in live).
Mission SurvivalArena(GameManager& manager, GameObject* world, std::span<const EnemyKind> kinds, bool playing) {
    GameObject* arena = Inactive(GameObject::Create("SurvivalArena"));
    manager.SurvivalSceneObj.emplace_back(arena);
    for (int i = 0; i < kSurvivalSoldiers; ++i) {
        const float angle = static_cast<float>(i) * 2.0f * platform::mathf::kPi /
                            static_cast<float>(kSurvivalSoldiers);
        EnemySoldier("Soldier " + std::to_string(i + 1), arena,
                     {25.0f * std::sin(angle), 0.0f, 25.0f * std::cos(angle)}, PlainSoldier())
            ->SetActive(true);
    }
    GameObject* templates = Inactive(GameObject::Create("Templates", arena));
    Objective spawns;
    for (const EnemyKind& kind : kinds) {
        if (!kind.survival) continue;
        GameObject* soldier = EnemySoldier(kind.name, templates, Vec3::Zero(), kind);
        soldier->SetActive(true);
        spawns.AssociatedObjects.push_back({false, Handle<GameObject>(soldier)});
    }
    if (playing) {
        GameObject* cover = GameObject::Create("Survival Cover", world);
        for (int i = 0; i < 8; ++i) {
            const float angle = (static_cast<float>(i) + 0.5f) * platform::mathf::kPi / 4.0f;
            Block("Crate " + std::to_string(i + 1), cover,
                  {10.0f * std::sin(angle), 0.6f, 10.0f * std::cos(angle)}, {1.2f, 1.2f, 1.2f}, "Crate");
            // First aid inside every other crate, for the long stand in the middle.
            if (i % 2 == 0)
                HealthPickupItem("HealthPickup " + std::to_string(i / 2 + 1), cover,
                                 {8.5f * std::sin(angle), 0.0f, 8.5f * std::cos(angle)});
        }
    }
    Mission mission;
    mission.Objectives.push_back(std::move(spawns));
    return mission;
}

/// The story levels that open with a camera flight over the level, and the scene of each.
struct Flight {
    int mission;
    std::string_view scene;
    /// The animator state the flight plays, and the trigger that selects it (none: the default).
    const char* state;
    const char* trigger;
    float seconds;
};
// (The second level's flight, "Level02", would follow its checkpoint; that mission's
// checkpoint moves it on at the start instead, so its scene has no flight.)
constexpr std::array<Flight, 3> kFlights{{
    {0, kHarbour, "Level01", nullptr, 8.0f},
    {2, kCityRuins, "Level03", "Level03", 6.0f},
    {9, kRiverBase, "Level10", "Level10", 6.0f},
}};

/// The cut-scene camera of a scene whose levels open with a flight. The first level's flight
/// plays as the level opens; the others' are switched on by their mission's intro.
void CutSceneCamera(std::string_view scene, GameManager& manager, bool story) {
    std::vector<const Flight*> flights;
    for (const Flight& flight : kFlights)
        if (flight.scene == scene) flights.push_back(&flight);
    if (flights.empty()) return;
    GameObject* camera = Inactive(GameObject::Create("CutSceneCamera"));
    camera->GetTransform().SetPosition({0.0f, 30.0f, -60.0f});
    camera->AddComponent<platform::Camera>();
    auto* animator = camera->AddComponent<platform::Animator>();
    // The resting pose comes first, so switching the camera on does not start a flight of
    // its own; the first level's flight is made the default instead.
    animator->AddState("Idle", 1.0f, true);
    for (const Flight* flight : flights) {
        animator->AddState(flight->state, flight->seconds, false);
        if (!flight->trigger) {
            animator->SetDefaultState(flight->state);
            continue;
        }
        animator->AddParameter(flight->trigger, platform::AnimatorParameterType::Trigger);
        animator->AddTransition({std::string(platform::Animator::kAnyState), flight->state,
                                 {{platform::AnimatorConditionMode::If, flight->trigger}}});
    }
    camera->AddComponent<AnimationCamera>();
    manager.AnimCamera = camera;
    if (story && LevelManegs::Levelindex == 0 && scene == kHarbour) camera->SetActive(true);
}

}  // namespace

void StoryMissions(std::string_view scene, GameManager& manager, GameObject* world,
                   std::span<const EnemyKind> kinds) {
    std::vector<RowPlan> hosted;
    for (RowPlan& plan : StoryRows())
        if (plan.scene == scene) hosted.push_back(std::move(plan));
    const bool arena = scene == kCityRuins;
    if (hosted.empty() && !arena) return;

    // The mission being played gets its cover built switched on, so the walkable surface baked
    // with the scene goes around it; the other rows' cover would only stand in the way.
    const bool story = CurrentGameMode() == GameMode::Story;
    const bool survival = CurrentGameMode() == GameMode::Survival;
    const int playedRow = ObjectivesHandler::MissionRow(LevelManegs::Levelindex);

    GameObject* root = Inactive(GameObject::Create("StoryMissions"));
    manager.StoryModeObj.emplace_back(root);
    auto* handler = root->AddComponent<ObjectivesHandler>();
    handler->Player_Path = Path("Player_Path", root, {kPathPoints.begin(), kPathPoints.end()});
    handler->AllMissions.resize(kStoryRows);
    handler->totalenemies.assign(kStoryRows, 0);

    CutSceneCamera(scene, manager, story);

    GameObject* canvas = manager.gameplay ? manager.gameplay.Get() : manager.UiCanvas.Get();
    GameObject* banners = canvas ? Node("CheckpointBanners", canvas) : nullptr;
    for (const RowPlan& plan : hosted) {
        GameObject* holder = GameObject::Create("Mission " + std::to_string(plan.row), root);
        GameObject* cover =
            story && plan.row == playedRow
                ? GameObject::Create("Mission " + std::to_string(plan.row) + " Cover", world)
                : nullptr;
        const auto row = static_cast<std::size_t>(plan.row);
        handler->AllMissions[row] = RowBuilder(plan, kinds, holder, banners, cover).Build();
        handler->totalenemies[row] = plan.events - 1;
    }

    if (arena) {
        // The same controller counts the arena's kills, so it joins the survival group too.
        manager.SurvivalSceneObj.emplace_back(root);
        handler->AllMissions[0] = SurvivalArena(manager, world, kinds, survival);
        handler->totalenemies[kSurvivalRow] = kSurvivalCount;
    }
}

}  // namespace content
