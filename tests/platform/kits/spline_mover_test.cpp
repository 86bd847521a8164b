// The waypoint mover: arrival times for its speed, loop types, pause, speed changes and stops,
// frozen time, and paths that are empty, too short or lose waypoints while it drives them.

#include "platform/kits/spline/spline_mover.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/test_fixture.h"

namespace platform::test {
namespace {

// Frames are a sixtieth of a second, so a speed divided by 60 is the distance per frame, and the
// number after "@" in an event is the engine frame in which it was noted.
class SplineMoverTest : public EngineTest {
protected:
    SplineMoverTest() { LiveScene(); }

    /// A waypoint object per position, and a mover that notes "reached N@frame" and
    /// "end@frame" into the test log.
    SplineMover& MakeMover(const std::vector<Vec3>& positions) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            GameObject* waypoint = GameObject::Create("Waypoint" + std::to_string(i));
            waypoint->GetTransform().SetPosition(positions[i]);
            waypointObjects.push_back(waypoint);
        }
        GameObject* vehicle = GameObject::Create("Vehicle");
        SplineMover& mover = *vehicle->AddComponent<SplineMover>();
        // Takes every waypoint in the list, not just those created by this call. A test that makes
        // several movers has to clear waypointObjects first, or the later paths would begin with
        // the older waypoints.
        for (GameObject* w : waypointObjects) mover.path.waypoints.emplace_back(&w->GetTransform());
        mover.onWaypointReached = [](int i) { NoteAtFrame("reached " + std::to_string(i)); };
        mover.onPathEnd = [] { NoteAtFrame("end"); };
        return mover;
    }

    static Vec3 At(const SplineMover& mover) { return mover.GetTransform().Position(); }

    // In path order, so a test can destroy waypoint i through entry i.
    std::vector<GameObject*> waypointObjects;
};

TEST_F(SplineMoverTest, ReachesEachWaypointWhenItsSpeedSays) {
    // Segments of 10 and 5 units at 5 units a second: 2 s and 1 s.
    SplineMover& mover = MakeMover({{0, 0, 0}, {10, 0, 0}, {10, 0, 5}});
    mover.speed = 5.0f;
    mover.GetTransform().SetPosition({3, 3, 3});
    mover.StartMove();
    EXPECT_TRUE(Near(At(mover), {0, 0, 0}));  // it appears on the start waypoint
    // The start waypoint is reported by StartMove itself, before any frame has run, hence frame 0.
    EXPECT_EQ(TakeEvents(), (Events{"reached 0@0"}));
    EXPECT_EQ(mover.TargetPoint(), 1);

    engine.Frames(60);
    EXPECT_TRUE(Near(At(mover), {5, 0, 0}));
    EXPECT_EQ(mover.CurrentPoint(), 0);
    EXPECT_EQ(FramesNoting(engine, 60), (Events{"reached 1@120"}));
    EXPECT_TRUE(Near(At(mover), {10, 0, 0}));
    // The arrival at the last waypoint comes before the path's end, both in the same frame, and
    // the 30 frames left over add nothing.
    EXPECT_EQ(FramesNoting(engine, 90), (Events{"reached 2@180", "end@180"}));
    EXPECT_TRUE(Near(At(mover), {10, 0, 5}));
    EXPECT_EQ(mover.State(), SplineMoverState::Finished);
    EXPECT_EQ(mover.TargetPoint(), -1);
    EXPECT_EQ(engine.log.Lines().size(), 0u);
}

TEST_F(SplineMoverTest, MovesToThePathFromItsStartPointWhenAskedTo) {
    SplineMover& mover = MakeMover({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    mover.speed = 10.0f;
    mover.startPoint = 1;
    // With this set the mover travels to its start waypoint instead of appearing on it, so there
    // is no event at frame 0, and waypoint 0, which lies before the start point, is not visited.
    mover.moveToPath = true;
    mover.onStart = true;
    mover.GetTransform().SetPosition({0, 0, 5});
    // Start runs in frame 1, so the 5 units to waypoint 1 end in frame 30.
    EXPECT_EQ(FramesNoting(engine, 90), (Events{"reached 1@30", "reached 2@90", "end@90"}));
    EXPECT_TRUE(Near(At(mover), {0, 0, 20}));
}

struct LoopCase {
    PathLoopType loopType;
    Events events;
    // Where the mover stands after 300 frames. Both repeating types are then at waypoint 1, having
    // come back to waypoint 0 at frame 240.
    float finalZ;
};

TEST_F(SplineMoverTest, EndOfPathFollowsTheLoopType) {
    // Waypoints 10 apart at 10 units a second: a second a segment; the loop's way home is 20.
    const LoopCase cases[] = {
        {PathLoopType::None, {"reached 0@0", "reached 1@60", "reached 2@120", "end@120"}, 20},
        {PathLoopType::Loop,
         {"reached 0@0", "reached 1@60", "reached 2@120", "end@120", "reached 0@240",
          "reached 1@300"},
         10},
        {PathLoopType::PingPong,
         {"reached 0@0", "reached 1@60", "reached 2@120", "end@120", "reached 1@180",
          "reached 0@240", "end@240", "reached 1@300"},
         10},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.loopType));
        waypointObjects.clear();
        SplineMover& mover = MakeMover({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
        mover.speed = 10.0f;
        mover.loopType = c.loopType;
        // The frame counter runs on from case to case. The second case begins at frame 301, so its
        // "reached 1@361" is turned into "reached 1@60" below.
        const long long begin = engine.time.frameCount;
        TakeEvents();
        mover.StartMove();
        engine.Frames(300);
        // Frames counted from this case's start, so the cases read alike.
        Events relative;
        for (const std::string& e : TakeEvents()) {
            const auto at = e.find('@');
            relative.push_back(e.substr(0, at + 1) +
                               std::to_string(std::stoll(e.substr(at + 1)) - begin));
        }
        EXPECT_EQ(relative, c.events);
        EXPECT_TRUE(Near(At(mover), {0, 0, c.finalZ}));
        // A looping mover would go on adding events to the next case's list, so it is destroyed
        // and given a frame to go.
        Destroy(&mover.GetGameObject());
        engine.Frame();
    }
}

TEST_F(SplineMoverTest, PausesResumesAndChangesSpeedByName) {
    SplineMover& mover = MakeMover({{0, 0, 0}, {10, 0, 0}});
    mover.speed = 5.0f;
    mover.StartMove();
    engine.Frames(60);
    ASSERT_EQ(mover.CallOperation("Pause"), CallStatus::Ok);
    TakeEvents();
    engine.Frames(60);
    EXPECT_TRUE(Near(At(mover), {5, 0, 0}));
    EXPECT_TRUE(mover.IsPaused());
    EXPECT_FALSE(mover.IsMoving());

    // The story mission's "resumes with speed 7", at 10 here: the other 5 units take 0.5 s.
    ASSERT_EQ(mover.CallOperation("ChangeSpeed", 10.0f), CallStatus::Ok);
    ASSERT_EQ(mover.CallOperation("Resume"), CallStatus::Ok);
    // Frame 120 is where the pause ended: 60 frames of driving and 60 held. The 5 units left at 10
    // a second add 30 more.
    EXPECT_EQ(FramesNoting(engine, 30), (Events{"reached 1@150", "end@150"}));

    // A negative speed is refused with a log line, and the old value stays in force.
    mover.ChangeSpeed(-1.0f);
    EXPECT_EQ(mover.speed, 10.0f);
    EXPECT_TRUE(Logged("speed -1.000000 refused"));
}

TEST_F(SplineMoverTest, PauseBeforeTheRunBeginsHoldsItAtTheStart) {
    SplineMover& mover = MakeMover({{0, 0, 0}, {10, 0, 0}});
    mover.onStart = true;
    mover.Pause();
    engine.Frames(30);
    EXPECT_TRUE(Near(At(mover), {0, 0, 0}));
    // Pausing is kept apart from the state: the run has begun and counts as Moving, but it covers
    // no ground until it is resumed.
    EXPECT_EQ(mover.State(), SplineMoverState::Moving);
}

TEST_F(SplineMoverTest, StopEndsTheRunEvenFromItsOwnCallback) {
    SplineMover& mover = MakeMover({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    mover.speed = 120.0f;  // two units a frame: waypoint 1 and beyond within frame 1
    mover.onWaypointReached = [&mover](int i) {
        NoteAtFrame("reached " + std::to_string(i));
        // Stopping here has to discard the travel left in this frame, which would otherwise carry
        // the mover on from x = 1 to x = 2.
        if (i == 1) mover.Stop();
    };
    mover.StartMove();
    EXPECT_EQ(FramesNoting(engine, 10), (Events{"reached 1@1"}));
    EXPECT_TRUE(Near(At(mover), {1, 0, 0}));
    EXPECT_EQ(mover.State(), SplineMoverState::Idle);

    mover.Resume();  // nothing to resume after a stop
    engine.Frames(5);
    EXPECT_TRUE(Near(At(mover), {1, 0, 0}));

    mover.onWaypointReached = nullptr;
    mover.StartMove();  // a new run begins at the start point again
    EXPECT_TRUE(Near(At(mover), {0, 0, 0}));
    EXPECT_EQ(mover.State(), SplineMoverState::Moving);
}

TEST_F(SplineMoverTest, PathEndCallbackMayStartTheRunAgain) {
    SplineMover& mover = MakeMover({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    mover.speed = 60.0f;
    int laps = 0;
    mover.onPathEnd = [&mover, &laps] {
        NoteAtFrame("end");
        // Only the first lap restarts, so the second can finish. The new run has to survive the
        // return from this callback: the mover must not mark it Finished on the way out.
        if (++laps == 1) mover.StartMove();
    };
    mover.StartMove();
    EXPECT_EQ(FramesNoting(engine, 2),
              (Events{"reached 1@1", "reached 2@2", "end@2", "reached 0@2"}));
    EXPECT_EQ(mover.State(), SplineMoverState::Moving);
    EXPECT_EQ(mover.TargetPoint(), 1);
    EXPECT_TRUE(Near(At(mover), {0, 0, 0}));
    EXPECT_EQ(FramesNoting(engine, 2), (Events{"reached 1@3", "reached 2@4", "end@4"}));
    EXPECT_EQ(mover.State(), SplineMoverState::Finished);

    // The same from the arrival at the last waypoint, before the path's end comes.
    bool restarted = false;
    mover.onWaypointReached = [&mover, &restarted](int i) {
        NoteAtFrame("reached " + std::to_string(i));
        // std::exchange gives back the old value while setting the flag, so the restart happens on
        // the first arrival only.
        if (i == 2 && !std::exchange(restarted, true)) mover.StartMove();
    };
    mover.StartMove();
    // No "end" at frame 6: the run that reached waypoint 2 was replaced inside its own callback,
    // so its path end is never reported.
    EXPECT_EQ(FramesNoting(engine, 2), (Events{"reached 1@5", "reached 2@6", "reached 0@6"}));
    EXPECT_EQ(mover.TargetPoint(), 1);
}

TEST_F(SplineMoverTest, FrozenTimeOrADisabledMoverHoldsStill) {
    SplineMover& mover = MakeMover({{0, 0, 0}, {10, 0, 0}});
    mover.speed = 6.0f;
    mover.StartMove();
    engine.Frames(10);  // 1 unit
    engine.time.SetTimeScale(0.0f);
    engine.Frames(60);
    EXPECT_TRUE(Near(At(mover), {1, 0, 0}));
    engine.time.SetTimeScale(0.5f);
    // 20 frames at 0.1 units, halved by the time scale, make the one unit.
    engine.Frames(20);  // 1 more unit at half speed
    EXPECT_TRUE(Near(At(mover), {2, 0, 0}));
    engine.time.SetTimeScale(1.0f);
    mover.SetEnabled(false);
    engine.Frames(20);
    EXPECT_TRUE(Near(At(mover), {2, 0, 0}));
    mover.SetEnabled(true);
    // The 20 disabled frames are not made up for: ten frames move it one unit, from 2 to 3.
    engine.Frames(10);
    EXPECT_TRUE(Near(At(mover), {3, 0, 0}));
}

TEST_F(SplineMoverTest, FacesTheWayItMovesWhenOriented) {
    SplineMover& mover = MakeMover({{0, 0, 0}, {10, 0, 0}});
    mover.orientToPath = true;
    mover.loopType = PathLoopType::PingPong;
    mover.speed = 10.0f;
    mover.StartMove();
    engine.Frames(30);
    EXPECT_TRUE(Near(mover.GetTransform().Forward(), Vec3::Right()));
    // 90 frames at 10 units a second are 15 units: 10 to the far end and 5 back, so the mover has
    // to have turned round.
    engine.Frames(60);  // turned at the end, half way back
    EXPECT_TRUE(Near(At(mover), {5, 0, 0}));
    EXPECT_TRUE(Near(mover.GetTransform().Forward(), Vec3::Left()));
}

TEST_F(SplineMoverTest, EmptyPathIsRefusedAndPointsServeWithoutWaypoints) {
    SplineMover& mover = MakeMover({});
    mover.StartMove();
    engine.Frames(5);
    EXPECT_EQ(mover.State(), SplineMoverState::Idle);
    EXPECT_TRUE(Logged("SplineMover on /Vehicle: the path has no waypoints; not moving"));

    // These plain positions are used because the path has no waypoint objects. Five frames passed
    // during the refused run, so 6 units at 6 a second end in frame 65.
    mover.points = {{0, 0, 0}, {0, 6, 0}};
    mover.speed = 6.0f;
    mover.StartMove();
    EXPECT_EQ(FramesNoting(engine, 60), (Events{"reached 1@65", "end@65"}));
    EXPECT_TRUE(Near(At(mover), {0, 6, 0}));
}

TEST_F(SplineMoverTest, SkipsAWaypointDestroyedOnTheWayAndSaysSoOnce) {
    SplineMover& mover = MakeMover({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    mover.speed = 10.0f;
    mover.loopType = PathLoopType::Loop;
    mover.StartMove();
    engine.Frames(30);  // half way to waypoint 1
    Destroy(waypointObjects[1]);
    TakeEvents();
    // From (5, 0, 0) straight on to waypoint 2: about 11.2 units, in frame 98; then round the
    // loop past the gone waypoint again.
    engine.Frames(400);
    const Events events = TakeEvents();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "reached 2@98");
    EXPECT_EQ(events[1], "reached 3@158");
    EXPECT_EQ(events[2], "end@158");
    EXPECT_EQ(events[3], "reached 0@218");
    for (const std::string& e : events) EXPECT_EQ(e.find("reached 1"), std::string::npos) << e;
    std::size_t warnings = 0;
    for (const Log::Line& line : engine.log.Lines()) {
        if (line.text == "SplineMover on /Vehicle: waypoint 1 is gone; skipped") ++warnings;
    }
    EXPECT_EQ(warnings, 1u);
}

TEST_F(SplineMoverTest, StopsWhenTooFewWaypointsAreLeftToFollow) {
    struct Case {
        const char* name;
        PathLoopType loopType;
        // Destroying from the front leaves the mover's current target, waypoint 1, in place when
        // only one goes. A loop still has to stop then, as one waypoint gives it nowhere to return
        // to.
        int destroyed;  // waypoints destroyed from the front after a second of driving
        const char* warning;
    };
    const Case cases[] = {
        {"all gone", PathLoopType::None, 2, "every waypoint is gone; stopped"},
        {"one left on a loop", PathLoopType::Loop, 1, "a looping path needs two waypoints"},
        {"one left on a ping-pong", PathLoopType::PingPong, 1,
         "a looping path needs two waypoints"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        waypointObjects.clear();
        // Emptied so that the warning looked for below belongs to this case; two of the cases
        // expect the same text.
        engine.log.Clear();
        SplineMover& mover = MakeMover({{0, 0, 0}, {100, 0, 0}});
        mover.loopType = c.loopType;
        mover.StartMove();
        engine.Frames(60);
        for (int i = 0; i < c.destroyed; ++i) Destroy(waypointObjects[static_cast<std::size_t>(i)]);
        engine.Frames(3);
        // Taken after three frames, by when the mover has noticed the loss; the 30 that follow
        // must not move it.
        const Vec3 where = At(mover);
        engine.Frames(30);
        EXPECT_EQ(mover.State(), SplineMoverState::Finished);
        EXPECT_TRUE(Near(At(mover), where));
        EXPECT_TRUE(Logged(c.warning));
        Destroy(&mover.GetGameObject());
    }
}

TEST_F(SplineMoverTest, LoopOfCoincidentWaypointsDoesNotSpin) {
    SplineMover& mover = MakeMover({{1, 1, 1}, {1, 1, 1}});
    mover.loopType = PathLoopType::Loop;
    // A lap of this path is zero units long, so the distance due in a frame is never used up by
    // driving it.
    mover.StartMove();
    engine.Frame();  // must come back: each frame covers at most about a lap
    EXPECT_TRUE(Near(At(mover), {1, 1, 1}));
    EXPECT_EQ(mover.State(), SplineMoverState::Moving);
}

TEST_F(SplineMoverTest, PathLookupPastItsEndIsNullWithAnError) {
    SplineMover& mover = MakeMover({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(mover.path.At(1), &waypointObjects[1]->GetTransform());
    EXPECT_EQ(mover.path.At(13), nullptr);
    EXPECT_EQ(mover.path.At(-1), nullptr);
    EXPECT_TRUE(Logged("Waypoint 13 is outside the path (2 waypoints)"));
    Destroy(waypointObjects[0]);
    engine.Frame();
    // Index 0 is inside the path, but its object is gone, and the lookup gives null for that as
    // well. Callers have to check the result even for a valid index.
    EXPECT_EQ(mover.path.At(0), nullptr);
}

}  // namespace
}  // namespace platform::test
