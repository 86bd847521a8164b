/*
 * Each Update turns speed and scaled frame time into a distance budget and spends it from waypoint
 * to waypoint, so one frame can pass several. Arrival goes through Reach, which reports the
 * waypoint, then Advance picks the next target and SkipGone moves it past waypoints that no longer
 * exist. Callbacks run in the middle of this and may restart, stop or pause the mover or change
 * the path. StartMove and Stop therefore change run_, and the code around a callback compares run_
 * and state_ before it goes on.
 */
#include "platform/kits/spline/spline_mover.h"

#include <cmath>

#include "platform/core/engine.h"

namespace platform {
namespace {

// Frame steps are float sums: 120 steps of 1/60 s at speed 5 must arrive on a 10-unit segment
// in frame 120, not creep the last hair in frame 121.
constexpr float kArrival = 1e-4f;

}  // namespace

Transform* WaypointPath::At(int n) const {
    if (n < 0 || n >= Count()) {
        Logger().Error("Waypoint " + std::to_string(n) + " is outside the path (" +
                       std::to_string(Count()) + " waypoints)");
        return nullptr;
    }
    return waypoints[static_cast<std::size_t>(n)].Get();
}

void SplineMover::DeclareOperations(OperationTable& table) {
    table.Add("StartMove", &SplineMover::StartMove);
    table.Add("Pause", &SplineMover::Pause);
    table.Add("Resume", &SplineMover::Resume);
    table.Add("Stop", &SplineMover::Stop);
    table.Add("ChangeSpeed", &SplineMover::ChangeSpeed);
}

// Run state is left out of the list and takes its in-class defaults. A new setting has to be added
// here by hand, or copies lose it.
SplineMover::SplineMover(const SplineMover& other)
    : Script(other),
      path(other.path),
      points(other.points),
      speed(other.speed),
      loopType(other.loopType),
      startPoint(other.startPoint),
      onStart(other.onStart),
      moveToPath(other.moveToPath),
      orientToPath(other.orientToPath),
      onWaypointReached(other.onWaypointReached),
      onPathEnd(other.onPathEnd) {}

void SplineMover::Start() {
    if (onStart) StartMove();
}

void SplineMover::StartMove() {
    // A step already in progress, as when a callback calls this, sees the new id and gives up.
    ++run_;
    const int n = PointCount();
    reportedGone_.assign(static_cast<std::size_t>(n), false);
    current_ = -1;
    direction_ = 1;
    if (n == 0) {
        Logger().Warning("SplineMover on " + Where() + ": the path has no waypoints; not moving");
        state_ = SplineMoverState::Idle;
        target_ = -1;
        return;
    }
    target_ = startPoint;
    if (startPoint < 0 || startPoint >= n) {
        // With 4 waypoints, 7 becomes 3 and -2 becomes 0; n is at least 1 here.
        target_ = mathf::Clamp(startPoint, 0, n - 1);
        Logger().Warning("SplineMover on " + Where() + ": start point " +
                         std::to_string(startPoint) + " is outside the path (" + std::to_string(n) +
                         " waypoints); starting at " + std::to_string(target_));
    }
    // Set before the checks, since SkipGone only works while Moving and a Finish in either must
    // have the last word.
    state_ = SplineMoverState::Moving;
    if (!Followable()) return;
    SkipGone();
    if (state_ != SplineMoverState::Moving || moveToPath) return;
    // The jump onto the route is not travel, so it does not turn the object. Reach then reports
    // the start waypoint from inside StartMove.
    MoveObjectTo(*PointAt(target_), false);
    Reach();
}

void SplineMover::Pause() {
    paused_ = true;
}

void SplineMover::Resume() {
    paused_ = false;
}

void SplineMover::Stop() {
    ++run_;
    state_ = SplineMoverState::Idle;
    paused_ = false;
    target_ = -1;
}

void SplineMover::ChangeSpeed(float value) {
    // NaN fails every comparison, so the sign test alone would let it through.
    if (!std::isfinite(value) || value < 0.0f) {
        Logger().Warning("SplineMover on " + Where() + ": speed " + std::to_string(value) +
                         " refused");
        return;
    }
    speed = value;
}

void SplineMover::Update() {
    if (state_ != SplineMoverState::Moving || paused_ || !Followable()) return;
    float budget = speed * GameTime().deltaTime;
    const unsigned run = run_;
    // Waypoints on top of each other cost no distance; a frame covers at most about a lap, so
    // a looping path of coincident points cannot spin forever.
    const int maxSteps = 2 * PointCount() + 2;
    for (int step = 0; step < maxSteps && budget > 0.0f && run == run_ && !paused_ &&
                       state_ == SplineMoverState::Moving;
         ++step) {
        const std::optional<Vec3> target = PointAt(target_);
        if (!target) {
            // Costs no budget, but counts as a step. It leaves a target that exists or ends the
            // run.
            SkipGone();
            continue;
        }
        const Vec3 position = GetTransform().Position();
        const float distance = Vec3::Distance(position, *target);
        if (distance <= budget + kArrival) {
            MoveObjectTo(*target, true);
            // What is left carries into the next segment: a budget of 0.5 with 0.3 to go leaves
            // 0.2. The arrival tolerance can push it just below 0, which ends the loop.
            budget -= distance;
            Reach();
        } else {
            MoveObjectTo(Vec3::MoveTowards(position, *target, budget), true);
            budget = 0.0f;
        }
    }
}

// One entry in path is enough to ignore points, even if that waypoint is gone.
int SplineMover::PointCount() const {
    return path.Count() > 0 ? path.Count() : static_cast<int>(points.size());
}

std::optional<Vec3> SplineMover::PointAt(int i) const {
    if (i < 0 || i >= PointCount()) return std::nullopt;
    const auto index = static_cast<std::size_t>(i);
    if (path.Count() == 0) return points[index];
    if (const Transform* waypoint = path.waypoints[index].Get()) return waypoint->Position();
    return std::nullopt;
}

int SplineMover::LivePointCount() const {
    int live = 0;
    for (int i = 0; i < PointCount(); ++i) {
        if (PointAt(i)) ++live;
    }
    return live;
}

// Checked at the start and on each moving frame, because waypoints can disappear during a run. One
// live waypoint is enough for a path that does not loop.
bool SplineMover::Followable() {
    if (PointCount() == 0) {
        Finish("the path has no waypoints");
        return false;
    }
    const int live = LivePointCount();
    if (live == 0) {
        Finish("every waypoint is gone");
        return false;
    }
    if (loopType != PathLoopType::None && live < 2) {
        Finish("a looping path needs two waypoints");
        return false;
    }
    return true;
}

void SplineMover::MoveObjectTo(Vec3 position, bool turn) {
    Transform& transform = GetTransform();
    const Vec3 step = position - transform.Position();
    transform.SetPosition(position);
    // A step shorter than about 0.00001 units gives no usable direction to face.
    if (turn && orientToPath && step.SqrMagnitude() > 1e-10f) {
        transform.SetRotation(Quat::LookRotation(step));
    }
}

void SplineMover::Reach() {
    // Set before the callback, so CurrentPoint already names this waypoint inside it.
    current_ = target_;
    const unsigned run = run_;
    if (onWaypointReached) onWaypointReached(current_);
    if (run != run_ || state_ != SplineMoverState::Moving) return;
    if (Advance()) SkipGone();
}

bool SplineMover::Advance() {
    const int n = PointCount();
    if (n == 0) {
        Finish("the path has no waypoints");
        return false;
    }
    // A callback may have shortened the path under the mover.
    const int from = mathf::Clamp(target_, 0, n - 1);
    int next = from + direction_;
    if (next >= 0 && next < n) {
        target_ = next;
        return true;
    }
    // onPathEnd may start a new run, whose target must not be overwritten below.
    const unsigned run = run_;
    if (onPathEnd) onPathEnd();
    if (run != run_ || state_ != SplineMoverState::Moving) return false;
    switch (loopType) {
        case PathLoopType::None:
            Finish({});
            return false;
        case PathLoopType::Loop:
            // direction_ is still -1 if loopType was switched from PingPong on the way back; the
            // lap then wraps from 0 to n - 1.
            next = direction_ > 0 ? 0 : n - 1;
            break;
        case PathLoopType::PingPong:
            // With 4 waypoints, running past 3 flips the direction and aims at 2.
            direction_ = -direction_;
            next = from + direction_;
            break;
    }
    // PingPong over a single point lands here with -1 or 1.
    if (next < 0 || next >= n) {
        Finish("a looping path needs two waypoints");
        return false;
    }
    target_ = next;
    return true;
}

void SplineMover::SkipGone() {
    const unsigned run = run_;
    while (run == run_ && state_ == SplineMoverState::Moving && !PointAt(target_)) {
        // Without this check a looping path with nothing left would circle here forever.
        if (LivePointCount() == 0) {
            Finish("every waypoint is gone");
            return;
        }
        ReportGone(target_);
        if (!Advance()) return;
    }
}

void SplineMover::ReportGone(int i) {
    if (i < 0) return;
    const auto index = static_cast<std::size_t>(i);
    // The path may have grown since StartMove sized the flags.
    if (index >= reportedGone_.size()) reportedGone_.resize(index + 1, false);
    if (reportedGone_[index]) return;
    reportedGone_[index] = true;
    Logger().Warning("SplineMover on " + Where() + ": waypoint " + std::to_string(i) +
                     " is gone; skipped");
}

void SplineMover::Finish(std::string_view why) {
    // An empty reason is the ordinary end of a path and logs nothing.
    if (!why.empty()) {
        Logger().Warning("SplineMover on " + Where() + ": " + std::string(why) + "; stopped");
    }
    state_ = SplineMoverState::Finished;
}

std::string SplineMover::Where() const {
    return GetGameObject().Path();
}

}  // namespace platform
