#pragma once

// The spline kit: ordered waypoint paths and the mover that follows one, once, round or back and
// forth. It owns the route and the progress along it, holding waypoints weakly since levels
// destroy them. It includes only the engine and never decides where a path goes: the scene does.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {

/// An ordered list of waypoint objects: a mover's route, or a level's set of start and spawn
/// points. Waypoints are weak, since level scripts destroy markers and vehicles they sit on.
struct WaypointPath {
    std::vector<Handle<Transform>> waypoints;

    int Count() const { return static_cast<int>(waypoints.size()); }
    /// Waypoint n, or null when it is gone; an index outside the list is also null, with an
    /// error line, because level tables name waypoints by number and can outrun a short path.
    Transform* At(int n) const;
};

/// What a mover does when it reaches the last waypoint.
enum class PathLoopType {
    /// Stops there.
    None,
    /// Goes on to the first waypoint and round again.
    Loop,
    /// Turns back along the path, and again at the first waypoint.
    PingPong,
};

enum class SplineMoverState {
    /// Never started, or stopped.
    Idle,
    Moving,
    /// Reached the end of a path that does not loop, or ran out of waypoints.
    Finished,
};

/// Moves its object along a path of waypoints at a steady speed, in straight lines from one
/// waypoint to the next, in each frame's Update on scaled time: a time scale of 0 or a disabled
/// mover holds it where it is. The route is `path`'s waypoints, or `points` (world positions)
/// when the path is empty. A waypoint that is gone is skipped with a warning, once per run.
class SplineMover : public Script<SplineMover> {
public:
    static constexpr std::string_view kTypeName = "SplineMover";
    static void DeclareOperations(OperationTable& table);

    SplineMover() = default;
    /// A copy takes the settings and the callbacks as they are, idle and not paused. A callback
    /// that captured something of the original still reaches the original's.
    SplineMover(const SplineMover& other);

    WaypointPath path;
    /// The route when `path` has no waypoints.
    std::vector<Vec3> points;
    /// World units per second of scaled time.
    float speed = 5.0f;
    PathLoopType loopType = PathLoopType::None;
    /// The waypoint a run starts from.
    int startPoint = 0;
    /// Start moving in Start.
    bool onStart = false;
    /// Travel from where the object stands to the start waypoint instead of appearing on it.
    bool moveToPath = false;
    /// Turn the object to face the way it moves.
    bool orientToPath = false;

    /// Called with the waypoint's index each time one is reached (the start waypoint too).
    std::function<void(int waypoint)> onWaypointReached;
    /// Called each time the last waypoint in the direction of travel is left behind: once at the
    /// end of a path that does not loop, at every lap or turn of one that does.
    std::function<void()> onPathEnd;

    /// Starts a run from `startPoint`; a mover already on its way starts over. A path with no
    /// waypoints is refused with a warning. A pause set before stays in force.
    void StartMove();
    /// Holds the mover where it is until Resume, whether or not it has started yet.
    void Pause();
    void Resume();
    /// Ends the run: the mover is idle and not paused, and only StartMove sets it going again.
    void Stop();
    /// Takes effect from the next frame; negative or non-finite speeds are refused with a
    /// warning (0 is allowed and holds the mover still).
    void ChangeSpeed(float value);

    SplineMoverState State() const { return state_; }
    bool IsMoving() const { return state_ == SplineMoverState::Moving && !paused_; }
    bool IsPaused() const { return paused_; }
    /// The waypoint reached last, kept after the run ends until the next StartMove; -1 before.
    int CurrentPoint() const { return current_; }
    /// The waypoint the mover is heading for, or -1 when it is not on its way.
    int TargetPoint() const { return state_ == SplineMoverState::Moving ? target_ : -1; }

    void Start() override;
    void Update() override;

private:
    int PointCount() const;
    /// Where waypoint i is now, or nothing when it is gone (or past the end of the list).
    std::optional<Vec3> PointAt(int i) const;
    int LivePointCount() const;
    /// False (and the run finished) when what is left of the path cannot be followed.
    bool Followable();
    void MoveObjectTo(Vec3 position, bool turn);
    /// Arrival at the target: the callback, then on to the next waypoint.
    void Reach();
    /// Aims at the waypoint after the target; false once the run is over.
    bool Advance();
    /// Moves the target past waypoints that are gone.
    void SkipGone();
    void ReportGone(int i);
    void Finish(std::string_view why);
    std::string Where() const;

    SplineMoverState state_ = SplineMoverState::Idle;
    bool paused_ = false;
    int current_ = -1;
    int target_ = -1;
    int direction_ = 1;
    // A run id, so a callback that restarts or stops the mover ends the step that called it.
    unsigned run_ = 0;
    std::vector<bool> reportedGone_;
};

}  // namespace platform
