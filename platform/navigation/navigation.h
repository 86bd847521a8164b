#pragma once

// The navigation module: the walkable surface of the active scene, baked from its static
// colliders with Recast, paths over it with Detour, and the agents (NavMeshAgent) that walk them
// once a frame. It owns the nav mesh and the agents' movement. It never chooses where an agent
// goes, which is the scripts' part, and no header of it shows the navigation library.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/base/math.h"
#include "platform/core/script.h"

namespace platform {

class Scene;
class NavMeshAgent;

/// How the nav mesh is baked. The agent sizes shape the mesh itself: floors shrink by the radius
/// away from walls, spaces lower than the height are dropped, steps up to the climb and ramps up
/// to the slope connect.
struct NavMeshSettings {
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    /// Degrees from the horizontal.
    float agentMaxSlope = 45.0f;
    /// Horizontal and vertical size of the cells geometry is sampled into: smaller follows
    /// obstacles more closely and bakes slower.
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    /// Side of a baked tile in cells; a large level is baked as a grid of tiles.
    int tileCells = 128;
    /// Walkable patches smaller than this (square units) are dropped as noise, such as the tops
    /// of small crates.
    float minRegionArea = 1.0f;
};

/// Whether a path reaches the point it was asked for.
enum class NavMeshPathStatus {
    Complete,  ///< ends at the requested point
    Partial,   ///< the point cannot be reached; ends where the mesh comes closest to it
    Invalid,   ///< no path: the start or the end is not near the mesh
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    /// From the start to the end on the mesh, both included, with a point at each turn.
    std::vector<Vec3> corners;

    /// Length of the corner line.
    float Length() const;
};

/// The result of a walkability ray along the mesh.
struct NavMeshHit {
    /// True when the way is blocked (a mesh edge, or a start off the mesh) before the end.
    bool hit = false;
    /// Where the ray stopped: the blocking edge, or the end.
    Vec3 position;
    /// Horizontal normal of the blocking edge; zero when not blocked.
    Vec3 normal;
    /// Distance from the start to `position`, on the horizontal plane.
    float distance = 0.0f;
};

/// The walkable surface of the active scene, as the agents and AI see it. Baked from the scene's
/// static colliders when a scene is built (before anything in it wakes), and on demand with
/// Bake(). Static means an enabled, non-trigger box, sphere or capsule collider on an object that
/// is active in the hierarchy and that neither it nor a parent carries a Rigidbody, a
/// CharacterController or a NavMeshAgent: those move, and an agent must not cut itself out of
/// the floor it stands on.
///
/// Agents are moved once per frame at `FrameStage::Navigation`: after every script's Update,
/// delayed call and step routine (so a destination set there is walked the same frame) and before
/// LateUpdate (so a camera following an agent sees where it is now).
class NavMesh : public EngineService {
public:
    explicit NavMesh(Engine& engine);
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Used by the next bake.
    NavMeshSettings settings;

    /// Rebuilds the mesh from the active scene (or from `scene`). A scene without geometry gives
    /// an empty mesh. False only when the build itself failed; the mesh is then empty.
    bool Bake();
    bool Bake(const Scene& scene);

    /// Polygons in the current mesh; 0 when it is empty.
    int PolygonCount() const;
    /// Counts bakes; agents compare it to notice a new mesh.
    unsigned Generation() const { return generation_; }

    /// The shortest way over the mesh between the mesh points nearest to `from` and `to`.
    NavMeshPath FindPath(Vec3 from, Vec3 to) const;
    /// The mesh point nearest to `point`, when one lies within `maxDistance`.
    std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const;
    /// Walks a straight line over the mesh from the mesh point nearest to `from` towards `to`
    /// (on the horizontal plane) and reports where it leaves the walkable surface.
    NavMeshHit Raycast(Vec3 from, Vec3 to) const;

private:
    friend class NavMeshAgent;
    struct Impl;
    void Register(NavMeshAgent& agent);
    void StepAgents();

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    unsigned generation_ = 0;
    std::vector<Handle<NavMeshAgent>> agents_;
};

/// Moves its object over the nav mesh to a destination, turning it to face where it goes.
/// Each frame it speeds up (at `acceleration`) to `speed`, follows the path's corners, brakes so
/// as to halt at `stoppingDistance` from the destination and stands there while the destination
/// stays that close. It places itself on the mesh at its object's position on first use and
/// again whenever something else moved the object or the mesh was rebaked; an object too far
/// from the mesh stays where it is with one warning in the log.
class NavMeshAgent : public Script<NavMeshAgent> {
public:
    static constexpr std::string_view kTypeName = "NavMeshAgent";

    /// Top speed, units per second of scaled time.
    float speed = 3.5f;
    /// Units per second squared, for speeding up and for braking.
    float acceleration = 8.0f;
    /// Degrees per second the object turns towards its motion.
    float angularSpeed = 120.0f;
    /// How far short of the destination the agent halts.
    float stoppingDistance = 0.0f;
    /// Halts at once and keeps the path; clearing it walks on along the same path.
    bool isStopped = false;

    /// Plans a path to the mesh point nearest `target` and walks it. False when there is no
    /// complete path: an unreachable target still gets the partial path towards the nearest
    /// reachable point; a target off the mesh, or an agent disabled or off the mesh, keeps
    /// the path it had.
    bool SetDestination(Vec3 target);
    /// The point last given to a SetDestination that found a path.
    Vec3 Destination() const;
    /// Forgets the path; the agent halts where it is.
    void ResetPath();
    /// Moves the object to the mesh point nearest `position` and forgets the path. False (and
    /// nothing moves) when no mesh is near.
    bool Warp(Vec3 position);

    /// Along the path from the agent to its end; 0 without a path.
    float RemainingDistance() const;
    /// World velocity this frame.
    Vec3 Velocity() const;
    bool HasPath() const;
    NavMeshPathStatus PathStatus() const;
    /// Paths are planned at once, so none is ever waiting.
    bool PathPending() const { return false; }
    /// Placed on the current mesh.
    bool IsOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;
    struct Track;

    /// Puts the agent on the mesh at its object's position unless it is already there on the
    /// current mesh; false when no mesh is near (warned once per time off the mesh).
    bool EnsurePlaced(NavMesh& mesh);
    NavMeshPathStatus Plan(NavMesh& mesh, Vec3 target);
    void Step(NavMesh& mesh, float deltaTime);
    void Halt();

    /// Owns the agent's place on the mesh; a copied agent (Instantiate) starts unplaced.
    class TrackSlot {
    public:
        TrackSlot();
        ~TrackSlot();
        TrackSlot(const TrackSlot&);
        TrackSlot& operator=(const TrackSlot&) = delete;
        Track& operator*() const { return *track_; }
        Track* operator->() const { return track_.get(); }

    private:
        std::unique_ptr<Track> track_;
    };

    TrackSlot track_;
};

}  // namespace platform
