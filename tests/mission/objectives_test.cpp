// Story missions and the survival arena: the mission-row mapping, objectives advancing one per
// counted event, the delayed counter text, the mission texts and the arena's endless spawns.

#include <functional>
#include <string>
#include <vector>

#include "app/process_state.h"
#include "mission/game_manager.h"
#include "mission/objectives_handler.h"
#include "mission/time_controller.h"
#include "platform/view/camera.h"
#include "platform/kits/spline/spline_mover.h"
#include "platform/test_fixture.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "presentation/map_marker.h"
#include "presentation/typing.h"
#include "state/level_manegs.h"

namespace platform::test {
namespace {

// Runs the mission handler inside a small live scene and checks what the counted events do to it.
// The fixture builds a game manager, a player, a counter label and a typewriter label. A test then
// picks a story index in the static `LevelManegs` fields, fills the handler's tables through
// `Make` and calls `Progressed` once per event. Objective switches and the win show at once, while
// label texts need frames to pass, so tests step time with `Seconds` before reading them. The
// index has to be set before `Make`, because the handler wakes and starts inside it.
constexpr int kFps = 60;

class ObjectivesTest : public EngineTest {
protected:
    // The mode and index live in static fields that outlast a test, so the reset comes first and
    // story mode is switched on after it. Survival tests add their own flag on top of this one.
    ObjectivesTest() {
        ResetProcessState();
        LiveScene();
        LevelManegs::StoryMode = true;
        GameObject* gmObject = GameObject::Create("GameManager");
        gm = gmObject->AddComponent<GameManager>();
        gm->Fpsplayer = player = GameObject::Create("Player");
        gm->TotalEnemyCount = counter = GameObject::Create("Counter")->AddComponent<Text>();
        GameObject* statement = GameObject::Create("Statement");
        gm->MissionStatement = statement->AddComponent<Text>();
        statement->AddComponent<Typing>();
    }
    ~ObjectivesTest() override { ResetProcessState(); }

    // Adding 0.5 before the cast rounds to the nearest frame: 1.25 s gives 75.5, cut to 75 frames.
    // Without it, a product that lands just under a whole number would lose a frame, which matters
    // for checks close to a delay's end.
    void Seconds(double s) { engine.Frames(static_cast<int>(s * kFps + 0.5)); }

    Transform* Waypoint(Vec3 at) {
        GameObject* point = GameObject::Create("Waypoint");
        point->GetTransform().SetPosition(at);
        return &point->GetTransform();
    }

    // Objects start switched off, so finding one on later shows that the handler turned it on.
    GameObject* Inactive(std::string_view name) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        return o;
    }

    /// A handler woken and started after `wire` has filled the scene's tables.
    ObjectivesHandler* Make(const std::function<void(ObjectivesHandler&)>& wire) {
        GameObject* object = GameObject::Create("Objectives");
        // Adding the component to an inactive object holds back its wake-up. Otherwise the handler
        // would wake with empty tables, before `wire` has run.
        object->SetActive(false);
        handler = object->AddComponent<ObjectivesHandler>();
        wire(*handler);
        object->SetActive(true);
        // Activation only wakes the handler; this frame lets its start step run, so callers get a
        // mission that is already set up.
        engine.Frame();
        return handler;
    }

    std::string Statement() const { return gm->MissionStatement->text; }
    // A win is seen as the game manager's delayed call still waiting, so ask soon after the event:
    // once the call has run, it is no longer pending. The string has to match the method name
    // exactly, odd spelling included.
    bool Won() const { return gm->IsInvoking("OnSucess"); }

    GameManager* gm = nullptr;
    GameObject* player = nullptr;
    Text* counter = nullptr;
    ObjectivesHandler* handler = nullptr;
};

// Among the sampled indices, 1, 4 and 8 trade places in a ring (1 to 4, 4 to 8, 8 to 1) and the
// others map to themselves. Tests with those three indices must fill the tables at the mapped row,
// not at the index.
TEST(ObjectivesMissionRow, MapsStoryIndexToRow) {
    struct Case {
        int index;
        int row;
    };
    for (const Case c : {Case{1, 4}, Case{4, 8}, Case{8, 1}, Case{0, 0}, Case{2, 2}, Case{9, 9},
                         Case{14, 14}, Case{20, 20}}) {
        EXPECT_EQ(ObjectivesHandler::MissionRow(c.index), c.row) << "index " << c.index;
    }
}

// Row 6 starts its mission by text only, so the objectives are free to carry plain objects.
TEST_F(ObjectivesTest, StoryAdvancesOneObjectivePerEventAndWinsAfterTheLast) {
    LevelManegs::Levelindex = 6;
    GameObject* first = Inactive("First");
    GameObject* keep = Inactive("Keep");
    GameObject* second = Inactive("Second");
    GameObject* third = Inactive("Third");
    Make([&](ObjectivesHandler& h) {
        // The entry at row 6 is 2, yet the counter reads "0 / 3" and the third event wins: the
        // target is the table value plus one.
        h.totalenemies = {0, 0, 0, 0, 0, 0, 2};
        h.AllMissions.resize(7);
        // The flag beside an object says whether it goes off when its objective ends. `first` and
        // `keep` come on together, but only `first` is switched off by the event.
        h.AllMissions[6].Objectives = {
            {ObjectiveTypes::kill, {{true, first}, {false, keep}}},
            {ObjectiveTypes::rescue, {{true, second}}},
            {ObjectiveTypes::kill, {{true, third}}},
        };
    });
    EXPECT_EQ(handler->CurrentMission, 6);
    EXPECT_EQ(counter->text, "0 / 3");
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_TRUE(keep->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(handler->enemies, 2);

    handler->Progressed();
    EXPECT_EQ(handler->CurrentObjective, 1);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(keep->ActiveSelf()) << "not marked to go off with its objective";
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_EQ(handler->enemies, 2) << "a rescue objective leaves the kill count alone";
    EXPECT_FALSE(Won());

    handler->Progressed();
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_TRUE(third->ActiveSelf());
    // The count falls from 2 to 1 on the event that leads into the third objective, a kill one.
    // The event before led into the rescue and left it at 2, although it ended a kill objective.
    EXPECT_EQ(handler->enemies, 1);
    EXPECT_FALSE(Won());

    handler->Progressed();
    // The events counted now equal the target of 3, so the win is expected here and was ruled out
    // after events one and two.
    EXPECT_EQ(handler->TotalEnemies3, 3);
    EXPECT_TRUE(Won());
}

// Brackets the label's delay between 2.25 and 2.35 s. The events fall at 0 s and 1 s; at 2.35 s
// only the first one's update is due, yet it writes 2, because the count is read when the update
// runs and not when it was requested. The second update, by 3.35 s, writes the same text again.
TEST_F(ObjectivesTest, CounterTextFollowsEachEventAfterTheDelay) {
    LevelManegs::Levelindex = 6;
    Make([](ObjectivesHandler& h) { h.totalenemies = {0, 0, 0, 0, 0, 0, 5}; });
    EXPECT_EQ(counter->text, "0 / 6");

    handler->Progressed();
    Seconds(1.0);
    handler->Progressed();
    Seconds(1.25);
    EXPECT_EQ(counter->text, "0 / 6") << "2.25 s after the first event";
    Seconds(0.1);
    EXPECT_EQ(counter->text, "2 / 6") << "the first event's update shows the latest count";
    Seconds(1.0);
    EXPECT_EQ(counter->text, "2 / 6");
}

TEST_F(ObjectivesTest, NoEventsBeforeTheLastWinsAtTheFirst) {
    LevelManegs::Levelindex = 6;
    // A table value of 0 gives a target of 1, so the very first event wins and the label ends as
    // "1 / 1".
    Make([](ObjectivesHandler& h) { h.totalenemies = {0, 0, 0, 0, 0, 0, 0}; });
    handler->Progressed();
    EXPECT_TRUE(Won());
    Seconds(2.4);
    EXPECT_EQ(counter->text, "1 / 1");
}

// Story index 3 plays row 3: start at waypoint 0, text typed in after the typewriter's wait.
TEST_F(ObjectivesTest, MissionStarterPlacesPlayerAndTypesTheText) {
    LevelManegs::Levelindex = 3;
    Transform* start = Waypoint({4.0f, 0.0f, 9.0f});
    Make([&](ObjectivesHandler& h) {
        // Four entries are the fewest that make row 3 exist, and its 5 stands for six kills, the
        // number the mission text names.
        h.totalenemies = {0, 0, 0, 5};
        h.Player_Path.waypoints = {start};
    });
    EXPECT_EQ(player->GetTransform().Position(), start->Position());
    const std::string text = "Mission 4:\tKill Six Enemies..,Try Shooting HeadShot..";
    // The typewriter gets the whole text at once, while the visible label stays empty until its
    // wait is over. Checking both tells a missing message from one that is merely not typed yet.
    EXPECT_EQ(gm->MissionStatement->GetGameObject().GetComponent<Typing>()->message, text);
    EXPECT_EQ(Statement(), "");
    Seconds(3.5);
    EXPECT_EQ(Statement(), text);
}

// The sniper missions start on their objective's object 1, without the movement controls, and
// see as far as the row asks.
TEST_F(ObjectivesTest, SniperRowsStartOnTheirPerch) {
    struct Case {
        int index;
        int row;
        float farClip;
        std::string text;
    };
    // The text follows the story index and the tables follow the row: index 1 announces "Mission
    // 2" but plays row 4.
    const Case cases[] = {
        {1, 4, 160.0f, "Mission 2:\t Use Sniper..\nTarget   :\t Six Enemies.."},
        {11, 11, 190.0f,
         "Mission 12:\t Dont leave the Roof top,..Use Sniper..\nTarget   :\t 14 Enemies.."},
    };
    GameObject* camObject = GameObject::Create("Camera");
    // Neither the game manager nor the handler is given the camera by this test, so the tag is
    // what marks it as the main one.
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<Camera>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        LevelManegs::Levelindex = c.index;
        // Fresh controls on each pass, since the pass before leaves its own switched off and the
        // checks below would then prove nothing.
        gm->Joystick = GameObject::Create("Joystick");
        gm->RunBtn = GameObject::Create("RunBtn");
        GameObject* perch = Inactive("Perch");
        perch->GetTransform().SetPosition({0.0f, 30.0f, 7.0f});
        Make([&](ObjectivesHandler& h) {
            h.totalenemies.assign(12, 5);
            h.AllMissions.resize(12);
            // The perch has to be the second object in the list, index 1, because that is where
            // the player is placed. It stands 30 units up, so a player left at the origin would
            // fail the check.
            h.AllMissions[static_cast<size_t>(c.row)].Objectives = {
                {ObjectiveTypes::kill, {{false, Inactive("Target")}, {false, perch}}}};
        });
        EXPECT_EQ(player->GetTransform().Position(), perch->GetTransform().Position());
        EXPECT_FALSE(gm->Joystick->ActiveSelf());
        EXPECT_FALSE(gm->RunBtn->ActiveSelf());
        EXPECT_FLOAT_EQ(cam->farClipPlane, c.farClip);
        EXPECT_EQ(gm->MissionStatement->GetGameObject().GetComponent<Typing>()->message, c.text);
        // The old handler must be gone before the next pass builds another in the same scene; the
        // frame lets the destruction take effect. `handler` dangles from here until `Make` sets it
        // again.
        Destroy(&handler->GetGameObject());
        engine.Frame();
    }
}

// The grenade missions pulse their first target and hand out the grenade until the second
// objective starts, which puts the target back to its size.
TEST_F(ObjectivesTest, GrenadeRowPulsesItsTargetUntilTheNextObjective) {
    // Index 4 plays row 8, which is why the tables below have nine entries and the mission is
    // written to slot 8.
    LevelManegs::Levelindex = 4;
    gm->GrenadeHand = Inactive("GrenadeHand");
    gm->Grenadeimage = Inactive("Grenadeimage");
    GameObject* target = Inactive("Target");
    auto* pulse = target->AddComponent<TweenAnimation>();
    pulse->to = {2.0f, 2.0f, 2.0f};
    // The tween starts disabled, so an enabled pulse later can only come from the mission's start.
    pulse->SetEnabled(false);
    std::vector<Transform*> path;
    // This row starts the player at waypoint 13, so the path needs at least 14 points. Each has a
    // different z, which makes a wrong index visible.
    for (int i = 0; i < 14; ++i) path.push_back(Waypoint({0.0f, 0.0f, static_cast<float>(i)}));
    Make([&](ObjectivesHandler& h) {
        h.totalenemies.assign(9, 3);
        h.AllMissions.resize(9);
        h.AllMissions[8].Objectives = {
            {ObjectiveTypes::kill, {{false, Inactive("A")}, {false, target}}},
            {ObjectiveTypes::kill, {}}};
        for (Transform* t : path) h.Player_Path.waypoints.push_back(t);
    });
    EXPECT_EQ(handler->CurrentMission, 8);
    EXPECT_EQ(player->GetTransform().Position(), path[13]->Position());
    EXPECT_TRUE(pulse->Enabled());
    EXPECT_TRUE(gm->GrenadeHand->ActiveSelf());
    EXPECT_TRUE(gm->Grenadeimage->ActiveSelf());
    Seconds(0.5);
    // Makes sure the pulse really has changed the size. Otherwise the check for size 1 after the
    // event would pass even if nothing were restored.
    ASSERT_NE(target->GetTransform().LocalScale(), (Vec3{1.0f, 1.0f, 1.0f}));

    handler->Progressed();
    EXPECT_FALSE(pulse->Enabled());
    EXPECT_EQ(target->GetTransform().LocalScale(), (Vec3{1.0f, 1.0f, 1.0f}));
    // Only the hand goes off with the objective; the grenade image stays on, and the statement
    // becomes a single space rather than an empty string.
    EXPECT_FALSE(gm->GrenadeHand->ActiveSelf());
    EXPECT_TRUE(gm->Grenadeimage->ActiveSelf());
    EXPECT_EQ(Statement(), " ");
}

// Row 0 holds its escort back while the first target is hunted, then lets it drive on faster,
// marked on the map, with the last target of the first objective pulsing.
TEST_F(ObjectivesTest, FirstMissionHoldsItsConvoyUntilTheThirdObjective) {
    LevelManegs::Levelindex = 0;
    std::vector<GameObject*> first;
    // Nine targets, because the pulse belongs to the one at index 8, the last of the opening
    // objective.
    for (int k = 0; k < 9; ++k) first.push_back(Inactive("First" + std::to_string(k)));
    auto* pulse = first[8]->AddComponent<TweenAnimation>();
    pulse->SetEnabled(false);
    GameObject* convoy = Inactive("Convoy");
    auto* mover = convoy->AddComponent<SplineMover>();
    mover->points = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 100.0f}};
    mover->speed = 3.0f;
    auto* marker = convoy->AddComponent<MapMarker>();
    marker->SetEnabled(false);
    std::vector<Transform*> path;
    for (int i = 0; i < 5; ++i) path.push_back(Waypoint({static_cast<float>(i), 0.0f, 0.0f}));
    Make([&](ObjectivesHandler& h) {
        h.totalenemies.assign(1, 4);
        h.AllMissions.resize(1);
        Objective opening{ObjectiveTypes::kill, {}};
        // The flags are false, so these objects are not marked to go off. That `first[1]` still
        // goes off after the first event is a rule of row 0 itself.
        for (GameObject* o : first) opening.AssociatedObjects.push_back({false, o});
        h.AllMissions[0].Objectives = {
            opening,
            {ObjectiveTypes::kill, {}},
            {ObjectiveTypes::kill, {{false, Inactive("Escort0")}, {false, Inactive("Escort1")},
                                    {false, convoy}}}};
        for (Transform* t : path) h.Player_Path.waypoints.push_back(t);
    });
    EXPECT_TRUE(first[1]->ActiveSelf());
    // The test sets the convoy moving itself, so that the pause after the first event has a
    // running mover to hold.
    mover->StartMove();

    handler->Progressed();
    EXPECT_FALSE(first[1]->ActiveSelf());
    EXPECT_TRUE(mover->IsPaused());
    EXPECT_FALSE(pulse->Enabled());
    EXPECT_TRUE(MapMarker::Shown().empty());

    // The second event starts the third objective, index 2. It switches the convoy on, releases
    // the mover, raises its speed from 3 to 7 and shows its marker, all before a frame has run.
    handler->Progressed();
    EXPECT_TRUE(convoy->ActiveSelf());
    EXPECT_TRUE(pulse->Enabled());
    EXPECT_FALSE(mover->IsPaused());
    EXPECT_FLOAT_EQ(mover->speed, 7.0f);
    ASSERT_EQ(MapMarker::Shown().size(), 1u);
    EXPECT_EQ(MapMarker::Shown()[0], marker);
}

// Row 9 moves the player to waypoint 1 when its second objective starts, and only then: the
// events after the list has run out move the counters and nothing else.
TEST_F(ObjectivesTest, ObjectivesPastTheListSwitchNothing) {
    LevelManegs::Levelindex = 9;
    std::vector<Transform*> path;
    // Eight points cover both uses in this row: the start at waypoint 7 and the move to waypoint
    // 1.
    for (int i = 0; i < 8; ++i) path.push_back(Waypoint({static_cast<float>(i), 0.0f, 0.0f}));
    GameObject* guard = Inactive("Guard");
    Make([&](ObjectivesHandler& h) {
        h.totalenemies.assign(10, 4);
        h.AllMissions.resize(10);
        h.AllMissions[9].Objectives = {{ObjectiveTypes::kill, {}},
                                       {ObjectiveTypes::kill, {{true, guard}}}};
        for (Transform* t : path) h.Player_Path.waypoints.push_back(t);
    });
    EXPECT_EQ(player->GetTransform().Position(), path[7]->Position());
    handler->Progressed();
    EXPECT_EQ(player->GetTransform().Position(), path[1]->Position());
    EXPECT_TRUE(guard->ActiveSelf());

    // No waypoint lies at x = 50, so a repeated placement would be noticed.
    const Vec3 walked{50.0f, 0.0f, 0.0f};
    player->GetTransform().SetPosition(walked);
    // The first of these events ends the guard's objective and runs past the two-entry list, the
    // second finds nothing left to switch. The count reaches 3 of a target of 5, so there is no
    // win.
    handler->Progressed();
    handler->Progressed();
    EXPECT_FALSE(guard->ActiveSelf());
    EXPECT_EQ(player->GetTransform().Position(), walked) << "objective 1's start is not replayed";
    EXPECT_EQ(handler->TotalEnemies3, 3);
    EXPECT_FALSE(Won());
}

// A scene whose tables are shorter than its mission row (and whose path is shorter than the
// start point) plays on: the row's objectives are absent, the first event wins.
TEST_F(ObjectivesTest, RowBeyondTheScenesListsDoesNotCrash) {
    LevelManegs::Levelindex = 14;
    const Vec3 placed{1.0f, 2.0f, 3.0f};
    player->GetTransform().SetPosition(placed);
    GameObject* other = Inactive("OtherMission");
    Make([&](ObjectivesHandler& h) {
        // A single entry cannot serve row 14. The missing value acts like 0, giving a target of 1;
        // the 3 belongs to row 0 and must not be borrowed.
        h.totalenemies = {3};
        h.AllMissions = {Mission{{{ObjectiveTypes::kill, {{true, other}}}}}};
        h.Player_Path.waypoints = {Waypoint({0.0f, 0.0f, 0.0f})};
    });
    EXPECT_TRUE(Logged("mission row 14"));
    EXPECT_EQ(handler->CurrentMission, 14);
    EXPECT_FALSE(other->ActiveSelf()) << "another row's objects stay off";
    EXPECT_EQ(player->GetTransform().Position(), placed) << "waypoint 2 is not on the path";
    Seconds(4.0);
    EXPECT_EQ(Statement(), "Alert!..Bomber's wave is Coming... \nTip:- Use Grenade...");

    handler->Progressed();
    EXPECT_TRUE(Won());
    Seconds(2.4);
    EXPECT_EQ(counter->text, "1 / 1");
}

// The arena keeps counting and spawns a copy of a template at a waypoint after every kill.
TEST_F(ObjectivesTest, SurvivalCountsWithoutEndAndSpawnsAfterEachKill) {
    LevelManegs::SurvivalMode = true;
    LevelManegs::Levelindex = 8;
    auto* clock = GameObject::Create("Clock")->AddComponent<TimeController>();
    clock->timecounterText = GameObject::Create("ClockText")->AddComponent<Text>();
    // Lets the clock wake and start first, so the handler finds it running and has something to
    // stop.
    engine.Frame();
    GameObject* enemy = Inactive("Enemy");
    const std::vector<Vec3> spawns{{10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 20.0f}};
    Make([&](ObjectivesHandler& h) {
        h.GetGameObject().GetTransform().SetPosition({5.0f, 1.0f, 5.0f});
        // Index 8 maps to row 1, so the 3 is the value in use. A story mission would win on the
        // fourth event; six kills without a win show that the arena carries on past its target.
        h.totalenemies = {0, 3};
        h.AllMissions = {Mission{{{ObjectiveTypes::kill, {{false, enemy}}}}}};
        for (const Vec3& at : spawns) h.Player_Path.waypoints.push_back(Waypoint(at));
    });
    EXPECT_EQ(player->GetTransform().Position(), (Vec3{5.0f, 1.0f, 5.0f}));
    EXPECT_EQ(counter->text, " 0 ");
    EXPECT_FALSE(clock->Enabled());
    EXPECT_EQ(clock->timecounterText->text, " ");
    EXPECT_EQ(gm->MissionStatement->GetGameObject().GetComponent<Typing>()->message,
              "Welcome!....There is no time limit in this Mode...Explore the area\n"
              "Kill as many enemies as u like...Have Fun....!");
    EXPECT_FALSE(enemy->ActiveSelf()) << "survival starts no objective";

    // All six kills land in one frame, so the delayed label goes straight to 6, here without a
    // target behind it.
    for (int kill = 0; kill < 6; ++kill) handler->Progressed();
    EXPECT_FALSE(Won());
    Seconds(2.4);
    EXPECT_EQ(counter->text, "6");

    int copies = 0;
    for (const auto& root : engine.scenes.ActiveScene().Roots()) {
        GameObject* object = root.get();
        // Copies are recognised by a name that begins with the template's, and the template itself
        // is skipped by address, as its name matches too.
        if (object == enemy || object->Name().rfind("Enemy", 0) != 0) continue;
        ++copies;
        const Vec3 at = object->GetTransform().Position();
        // Either waypoint is accepted, because the test does not fix which one a copy gets.
        EXPECT_TRUE(at == spawns[0] || at == spawns[1]);
    }
    EXPECT_EQ(copies, 6);
}

// The row's entry is 0 here, and then even the arena wins at the first kill, so endless play
// depends on a value above 0.
TEST_F(ObjectivesTest, SurvivalWithoutTargetWinsAtTheFirstKill) {
    LevelManegs::SurvivalMode = true;
    LevelManegs::Levelindex = 8;
    Make([](ObjectivesHandler& h) { h.totalenemies = {0, 0}; });
    handler->Progressed();
    EXPECT_TRUE(Won());
}

}  // namespace
}  // namespace platform::test
