#pragma once

#include <string_view>
#include <vector>

#include "content/enemy_kinds.h"
#include "platform/core/game_object.h"
#include "platform/base/math.h"
#include "platform/core/operations.h"
#include "platform/kits/spline/spline_mover.h"
#include "platform/view/mesh_renderer.h"

namespace platform {
class Canvas;
}

/// Small reusable pieces the scene builders are made of.
namespace content {

/// An empty object under `parent` (or at the root), switched on or off.
platform::GameObject* Node(std::string_view name, platform::GameObject* parent = nullptr,
                           bool active = true);

/// A window of the interface (a pause, result or menu screen) under `parent`: a container that
/// dims what lies under it and takes the touches on its empty parts while it shows.
platform::GameObject* PanelNode(std::string_view name, platform::GameObject* parent,
                                bool active = true);

/// The game scene's canvases from the bottom up. The fades lie on the player's display, so they
/// cover the world and both displays and nothing more: every window that asks something of the
/// player (pause, results, revival, time up, briefing, offers) and the banners that end a
/// mission stand over them.
enum class CanvasLayer { Display, PlayerDisplay, Shop, Windows };

/// Makes `object` a canvas drawn at `layer`. Inside another canvas it keeps its place in that
/// canvas's layout but is drawn, and touched, at its own layer.
platform::Canvas* CanvasAt(platform::GameObject& object, CanvasLayer layer);

/// A button that runs `operation` of the `typeName` component on `target` when pressed.
platform::GameObject* ButtonNode(std::string_view name, platform::GameObject* parent,
                                 platform::GameObject* target, std::string_view typeName,
                                 std::string_view operation, platform::Arg argument = {});

/// The scene's settings manager, with its three quality buttons and the volume slider under
/// `panel` when one is given. Wired before it wakes, so its start applies the saved quality.
platform::GameObject* SettingsManager(platform::GameObject* panel, platform::GameObject* sun);

/// The anchor points `Pin` hangs pieces from: x from the left, y from the bottom of the parent.
namespace anchor {
inline constexpr platform::Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr platform::Vec2 kTop{0.5f, 1.0f};
inline constexpr platform::Vec2 kTopRight{1.0f, 1.0f};
inline constexpr platform::Vec2 kLeft{0.0f, 0.5f};
inline constexpr platform::Vec2 kCentre{0.5f, 0.5f};
inline constexpr platform::Vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr platform::Vec2 kBottom{0.5f, 0.0f};
inline constexpr platform::Vec2 kBottomRight{1.0f, 0.0f};
}  // namespace anchor

/// Hangs the object at `path` under `root` (when there is one) from one anchor point of its
/// parent, its centre `offset` away in canvas units (y up), `size` big; the object's own local
/// position wins when it has one (a piece that slides in from off screen keeps its start).
platform::GameObject* Pin(platform::GameObject* root, std::string_view path, platform::Vec2 anchor,
                          platform::Vec2 offset, platform::Vec2 size);
/// Stretches the object at `path` under `root` over the whole of its parent.
platform::GameObject* Cover(platform::GameObject* root, std::string_view path);

/// A text label.
platform::GameObject* Label(std::string_view name, platform::GameObject* parent,
                            std::string_view text = {});

/// A static box of the world (ground, wall, crate) with its collider, so the physics and the
/// nav mesh both see it, drawn as `look`: its colour (see `LookOf`) and, where the art table
/// has a prop by that key, the prop stretched over the box. `center` and `size` are in world
/// units.
platform::GameObject* Block(std::string_view name, platform::GameObject* parent,
                            platform::Vec3 center, platform::Vec3 size, std::string_view look);

/// The colour a piece of the world drawn as `look` is painted: "Ground", "Road", "Crate", "Wall",
/// "Tower", "Sandbag", "Barrel"; anything else ("Prop") is painted as a prop.
platform::Color LookOf(std::string_view look);
/// The kind of surface a piece drawn as `look` is (its picture comes from the scene's surface
/// table): ground, road, crate, wall, tower; `None` for the rest.
platform::Surface SurfaceOf(std::string_view look);

/// Draws `object` as `shape` stretched to `size` around `offset`, in `color`.
platform::MeshRenderer* Look(platform::GameObject* object, platform::PrimitiveShape shape,
                             platform::Vec3 size, platform::Color color,
                             platform::Vec3 offset = {});

/// A waypoint path: an object `name` under `parent` with one child per point, named
/// "<name> 0", "<name> 1", ... (spawn rules tell points apart by name).
platform::WaypointPath Path(std::string_view name, platform::GameObject* parent,
                            const std::vector<platform::Vec3>& points);

/// A dog's figure under `dog` (its feet at the object's origin, facing forward): body, head
/// with ears and muzzle, four legs and a tail, in a brown coat.
void DogFigure(platform::GameObject* dog);

/// A four-wheeled military car under `car` (its wheels on the object's ground, facing
/// forward) painted `paint`: body, cab, wheels, and a gun ring on the back.
void CarFigure(platform::GameObject* car, platform::Color paint);

/// A shooter-kit enemy soldier of `kind` standing at `position`: brain, damage, nav agent, a
/// chest and a head hit box on the kit's body layer, patrolling `patrol` when given. Built
/// switched off: templates are copied by spawners, mission enemies switched on by their
/// objective.
platform::GameObject* EnemySoldier(std::string_view name, platform::GameObject* parent,
                                   platform::Vec3 position, const EnemyKind& kind = PlainSoldier(),
                                   const platform::WaypointPath& patrol = {});

/// A soldier's figure alone, for a show piece: legs, torso, arms with a rifle and a helmeted
/// head under `soldier`, its feet at the object's origin.
void ShowSoldierFigure(platform::GameObject* soldier, const EnemyKind& kind);

}  // namespace content
