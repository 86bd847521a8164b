// The story route pieces: checkpoints and their banner, enemy vehicles, parking bays, the
// destination zone, and the mission clock.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/process_state.h"
#include "mission/checkpoint.h"
#include "mission/checkpoint_anims.h"
#include "mission/final_destination.h"
#include "mission/game_manager.h"
#include "mission/jeep_controller.h"
#include "mission/mission.h"
#include "mission/objectives_handler.h"
#include "mission/parks_detector.h"
#include "mission/time_controller.h"
#include "platform/audio/audio.h"
#include "platform/view/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/kits/spline/spline_mover.h"
#include "platform/kits/combat/damage.h"
#include "platform/test_fixture.h"
#include "platform/kits/shooter/weapon_fx.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "presentation/typing.h"
#include "state/level_manegs.h"

namespace platform::test {
namespace {

// Exercises the pieces of a story route on a stepped engine at 60 frames per second and checks
// what they do to shared mission state. Components with fields to fill are added to inactive
// objects, wired, then activated, so that they wake complete. Frames or direct trigger calls then
// drive them, and the results are read from the enemy count and objective in ObjectivesHandler,
// the panels and text in GameManager, or the static flags of TimeController.
// LevelManegs::Levelindex selects much of the behaviour, so tests set it before the piece that
// reads it runs.
constexpr int kFps = 60;

// Common base of the route fixtures. It supplies the helpers that build a manager, a story
// controller and a player body; a test calls just the ones its piece needs.
class MissionRouteTest : public EngineTest {
protected:
    // Statics such as Levelindex, StoryMode and isGamePaused outlive a fixture object, so the
    // reset runs on both sides of each test and comes before the scene is brought up.
    MissionRouteTest() {
        ResetProcessState();
        LiveScene();
    }
    ~MissionRouteTest() override { ResetProcessState(); }

    // Adding 0.5 rounds to the nearest whole frame, so a product that lands just under an integer
    // does not lose one: 8.9 s becomes 534 frames.
    void Seconds(double s) { engine.Frames(static_cast<int>(s * kFps + 0.5)); }

    // Pass active = false when components still need their fields set; the caller then activates
    // the object once it is wired.
    GameObject* Obj(std::string_view name, GameObject* parent = nullptr, bool active = true) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetActive(active);
        return o;
    }

    /// A mission controller with the pieces these scripts touch.
    GameManager* MakeManager() {
        GameObject* object = Obj("GameManager", nullptr, false);
        auto* gm = object->AddComponent<GameManager>();
        // Starts hidden, so a test can take an active panel as the sign that the mission was
        // failed.
        gm->Failedpanel = Obj("Failedpanel", nullptr, false);
        gm->Fpsplayer = Obj("Fpsplayer");
        GameObject* statement = Obj("MissionStatement");
        gm->MissionStatement = statement->AddComponent<Text>();
        // The typewriter shares its object with the statement text. Tests read its message to tell
        // a typed statement from one written straight into the text.
        typing = statement->AddComponent<Typing>();
        object->SetActive(true);
        return gm;
    }

    /// A story controller that has many events and objectives to go, so nothing wins here.
    ObjectivesHandler* MakeStory() {
        // Set before the controller wakes, because the mode is a process-wide flag rather than a
        // field of the controller.
        LevelManegs::StoryMode = true;
        GameObject* object = Obj("ObjectivesHandler", nullptr, false);
        auto* story = object->AddComponent<ObjectivesHandler>();
        // Fifteen entries keep the highest mission index used with this story, 14, in range. Five
        // objectives leave room for the largest jump tested, from 0 to 3.
        story->AllMissions.assign(15, Mission{std::vector<Objective>(5)});
        story->totalenemies.assign(15, 100);
        object->SetActive(true);
        return story;
    }

    /// The trigger the player's body carries.
    Collider& PlayerBody(std::string_view tag = "Player") {
        // The object is named Player whatever the tag is, so a test that passes "Enemy" changes
        // nothing but the tag. The collider is returned for handing straight to a trigger method,
        // with no physics overlap needed.
        GameObject* body = Obj("Player");
        body->SetTag(tag);
        return *body->AddComponent<BoxCollider>();
    }

    // Null until MakeManager runs; a test that reads it must call that first.
    Typing* typing = nullptr;
};

// ---- Mission clock ------------------------------------------------------------------------

class MissionClockTest : public MissionRouteTest {
protected:
    // Sets the level index before the clock exists, since Start derives the limit from it. The
    // returned clock has already run one frame. With remainder 0 running out fails the mission;
    // the quiet case below passes 7.
    TimeController* MakeClock(int levelIndex, int remainder = 0) {
        LevelManegs::Levelindex = levelIndex;
        GameObject* object = Obj("TimeController", nullptr, false);
        auto* clock = object->AddComponent<TimeController>();
        clock->remainder = remainder;
        GameObject* counter = Obj("TimeCounter");
        clock->timecounterText = counter->AddComponent<Text>();
        pulse = counter->AddComponent<TweenAnimation>();
        // Switched off here so that finding it enabled later proves that the clock turned it on.
        pulse->SetEnabled(false);
        timeUpPanel = Obj("TimeUpPanel", nullptr, false);
        GameObject* timeUp = Obj("TimeUpText", timeUpPanel);
        clock->TimeUptext = timeUp->AddComponent<Text>();
        timeUpTyping = timeUp->AddComponent<Typing>();
        object->SetActive(true);
        engine.Frame();  // Start sets the limit
        return clock;
    }

    // These three point at the parts of the clock built last; each MakeClock call replaces them.
    TweenAnimation* pulse = nullptr;
    GameObject* timeUpPanel = nullptr;
    Typing* timeUpTyping = nullptr;
};

// The rows fit 100 s plus 25 s for each place in a chapter of 24 levels. Index 14 gives 100 + 350
// = 450, index 24 is back at 100, and index 47 is place 23 with 675. The out-of-range index -1
// gets the same 675 as the last place.
TEST_F(MissionClockTest, LimitFollowsThePlaceOfTheLevelInItsChapter) {
    struct Row {
        int levelIndex;
        float limit;
    };
    for (const Row& row : {Row{0, 100.0f}, Row{14, 450.0f}, Row{23, 675.0f}, Row{24, 100.0f},
                           Row{47, 675.0f}, Row{-1, 675.0f}}) {
        SCOPED_TRACE(row.levelIndex);
        TimeController* clock = MakeClock(row.levelIndex);
        EXPECT_FLOAT_EQ(clock->TotalTime, row.limit);
        // Start and the first countdown step share the single frame that MakeClock ran, so 1/60 s
        // is already gone.
        EXPECT_NEAR(clock->timeToCompleteLevel, row.limit - 1.0f / kFps, 1e-3f);
        Destroy(&clock->GetGameObject());
    }
}

// One frame takes 65.5 s to about 65.48 s left: one minute, padded to two digits, and five
// seconds, left unpadded. minutes() and seconds() report the opposite quantity, the time already
// played.
TEST_F(MissionClockTest, ShowsMinutesAndUnpaddedSecondsAndReportsTimePlayed) {
    TimeController* clock = MakeClock(0);
    clock->timeToCompleteLevel = 65.5f;
    engine.Frame();
    EXPECT_EQ(clock->timecounterText->text, "01:5");
    // 100 s limit, 34.5 s played.
    EXPECT_EQ(clock->minutes(), 0);
    EXPECT_EQ(clock->seconds(), 34);
    // 65 s played splits into one minute and five seconds. No frame runs after this assignment, so
    // the methods must work from the current field and not from a value cached at the last update.
    clock->timeToCompleteLevel = 100.0f - 65.0f;
    EXPECT_EQ(clock->minutes(), 1);
    EXPECT_EQ(clock->seconds(), 5);
}

// 11 s less 0.5 s leaves 10.5 s, displayed as 10 with the fraction dropped, and the warning colour
// is already on at that point.
TEST_F(MissionClockTest, QuietLevelTurnsGreenAtTenSecondsAndEndsWithoutFailing) {
    GameManager* gm = MakeManager();
    TimeController* clock = MakeClock(0, 7);
    clock->timeToCompleteLevel = 11.0f;
    Seconds(0.5);
    EXPECT_EQ(clock->timecounterText->text, "00:10");
    EXPECT_EQ(clock->timecounterText->color, Color::Green());
    EXPECT_TRUE(pulse->Enabled());

    // Takes the 10.5 s left below zero. The static flag is still raised on a quiet level, while
    // the panel and the player stay as they were.
    Seconds(11.0);
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_FALSE(timeUpPanel->ActiveSelf());
    EXPECT_TRUE(gm->Fpsplayer->ActiveSelf());
    // Longer than the eight seconds the failing sequence takes on other levels, so a late failure
    // would show up here.
    Seconds(10.0);
    EXPECT_FALSE(gm->Failedpanel->ActiveSelf());
}

TEST_F(MissionClockTest, RunningOutFailsThreeSecondsAfterTheTextThenFiveMore) {
    GameManager* gm = MakeManager();
    TimeController* clock = MakeClock(0);
    clock->timeToCompleteLevel = 11.0f;
    // Leaves 9.9 s, inside the last ten seconds, where a level that can fail warns in red instead
    // of green.
    Seconds(1.1);
    EXPECT_EQ(clock->timecounterText->color, Color::Red());
    EXPECT_TRUE(pulse->Enabled());

    // Less than one frame's 0.0167 s, so the first of the two frames runs the clock out.
    clock->timeToCompleteLevel = 0.01f;
    engine.Frames(2);
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_FALSE(gm->Fpsplayer->ActiveSelf());
    EXPECT_TRUE(timeUpPanel->ActiveSelf());
    EXPECT_EQ(timeUpTyping->message, "Time's up,GameOver...!");

    // The panel is due 3 + 5 = 8 s after the clock runs out. These 7.9 s stop just short of that,
    // and the next 0.2 s pass it.
    Seconds(7.9);
    EXPECT_FALSE(gm->Failedpanel->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(gm->Failedpanel->ActiveSelf());
}

// Covers two separate ways of holding the clock, the static pause flag and a zero time scale, then
// the end flag, which lets the clock run on but blocks the failure.
TEST_F(MissionClockTest, ClockHoldsWhilePausedAndAWonMissionNeverTimesOut) {
    GameManager* gm = MakeManager();
    TimeController* clock = MakeClock(0);
    const float left = clock->timeToCompleteLevel;

    TimeController::isGamePaused = true;
    Seconds(1.0);
    EXPECT_FLOAT_EQ(clock->timeToCompleteLevel, left);
    TimeController::isGamePaused = false;

    GameTime().SetTimeScale(0.0f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(clock->timeToCompleteLevel, left);
    GameTime().SetTimeScale(1.0f);

    // The success sequence marks the end; the clock runs on but must not fail the mission.
    TimeController::isTimeOver = true;
    clock->timeToCompleteLevel = 0.5f;
    Seconds(10.0);
    // About 9.5 s past zero, which is also longer than the eight-second failing sequence, so the
    // checks below would catch a delayed failure too.
    EXPECT_LT(clock->timeToCompleteLevel, 0.0f);
    EXPECT_FALSE(timeUpPanel->ActiveSelf());
    EXPECT_TRUE(gm->Fpsplayer->ActiveSelf());
    EXPECT_FALSE(gm->Failedpanel->ActiveSelf());
}

// ---- Enemy vehicle ------------------------------------------------------------------------

class VehicleTest : public MissionRouteTest {
protected:
    // The name matters: the delay before the troops get off is looked up from it. The vehicle is
    // wired while inactive and wakes at the end, and box, sphere and mover are left pointing at
    // its parts.
    JeepController* MakeVehicle(std::string_view name) {
        GameObject* car = Obj(name, nullptr, false);
        box = car->AddComponent<BoxCollider>();
        sphere = car->AddComponent<SphereCollider>();
        mover = car->AddComponent<SplineMover>();
        auto* jeep = car->AddComponent<JeepController>();
        // Troopers ride as hidden children. Getting off is visible as two changes, becoming active
        // and losing the parent.
        for (int i = 0; i < 3; ++i) {
            GameObject* trooper = Obj("Trooper" + std::to_string(i), car, false);
            jeep->Enemies.emplace_back(trooper);
        }
        GameObject* part = Obj("Door", car);
        // Disabled on purpose, so the break-up test can see that a loose part gets its collider
        // switched on.
        part->AddComponent<BoxCollider>()->SetEnabled(false);
        jeep->Colliders.emplace_back(part);
        GameObject* body = Obj("Body", car);
        body->AddComponent<BoxCollider>();
        // A child of the body that is not listed in Colliders; the break-up test uses it to check
        // that children of the body come loose as pieces of their own.
        Obj("Wheel", body);
        jeep->Jeep = body;
        car->SetActive(true);
        return jeep;
    }

    // Parts of the vehicle built last. In a test that builds several, an earlier vehicle is no
    // longer reachable through them.
    BoxCollider* box = nullptr;
    SphereCollider* sphere = nullptr;
    SplineMover* mover = nullptr;
};

// A name outside the table, such as Truck, yields -1 rather than a delay. The second half plays
// one row through: Car05 has the shortest delay, 9 s, so its troops are still aboard at 8.9 s and
// off by 9.1 s.
TEST_F(VehicleTest, TroopsGetOffAfterTheDelayOfTheVehicleName) {
    struct Row {
        std::string_view name;
        float delay;
    };
    for (const Row& row :
         {Row{"Car01", 23}, Row{"Car02", 25}, Row{"Car03", 14}, Row{"Car04", 19}, Row{"Car05", 9},
          Row{"Car06", 15}, Row{"Car07", 120}, Row{"Truck", -1}}) {
        EXPECT_FLOAT_EQ(JeepController::DropDelayFor(row.name), row.delay) << row.name;
    }

    JeepController* jeep = MakeVehicle("Car05");
    Seconds(8.9);
    EXPECT_FALSE(jeep->Enemies[0]->ActiveSelf());
    EXPECT_TRUE(box->Enabled());
    Seconds(0.2);
    // Without a parent the troopers no longer follow the vehicle, and they stay visible when its
    // body is hidden.
    for (const auto& trooper : jeep->Enemies) {
        EXPECT_TRUE(trooper->ActiveSelf());
        EXPECT_EQ(trooper->Parent(), nullptr);
    }
    EXPECT_FALSE(box->Enabled());
    EXPECT_FALSE(sphere->Enabled());
    EXPECT_FALSE(jeep->Jeep->ActiveSelf());
    EXPECT_FALSE(mover->IsMoving());
}

// Car07 waits 120 s by its name, so a drop seen after 1.1 s can come from the contact alone. Index
// 7 receives the same two contacts and must keep its troops aboard.
TEST_F(VehicleTest, PlayerContactDropsTroopsOnlyOnMissionEight) {
    for (int levelIndex : {8, 7}) {
        SCOPED_TRACE(levelIndex);
        LevelManegs::Levelindex = levelIndex;
        JeepController* jeep = MakeVehicle("Car07");
        engine.Frame();
        jeep->OnTriggerEnter(PlayerBody());
        jeep->OnTriggerEnter(PlayerBody("Enemy"));
        Seconds(1.1);
        EXPECT_EQ(jeep->Enemies[2]->ActiveSelf(), levelIndex == 8);
        EXPECT_EQ(box->Enabled(), levelIndex != 8);
    }
}

// The count goes up by the length of the trooper list, not by the number still alive or aboard, so
// the mission total still adds up after some have left.
TEST_F(VehicleTest, BlownUpVehicleCountsEveryTrooperAndFallsApart) {
    ObjectivesHandler* story = MakeStory();
    JeepController* jeep = MakeVehicle("Car07");
    engine.Frame();
    // One trooper already got off and another is already dead: all three still count.
    jeep->Enemies[0]->GetTransform().SetParent(nullptr);
    jeep->Enemies[0]->SetActive(true);
    // Destruction is deferred, so a frame has to pass before the handle in the list reads as
    // empty.
    Destroy(jeep->Enemies[1].Get());
    engine.Frame();
    // Handles are taken while everything is still attached, because the jeep pointer must not be
    // used once the vehicle is destroyed. A handle turns false when its object goes, which is what
    // the later checks rely on.
    Handle<GameObject> car = &jeep->GetGameObject();
    const std::vector<Handle<GameObject>> troops = jeep->Enemies;
    const Handle<GameObject> door = jeep->Colliders[0];
    const Handle<GameObject> body = jeep->Jeep;
    const Handle<GameObject> wheel = body->FindChild("Wheel");
    const int counted = story->TotalEnemies3;

    jeep->Progressed();
    EXPECT_EQ(story->TotalEnemies3, counted + 3);
    // The vehicle still exists until the frame ends, so without a guard this call would add three
    // more.
    jeep->Progressed();  // a second blast in the same frame
    EXPECT_EQ(story->TotalEnemies3, counted + 3);
    engine.Frame();
    EXPECT_FALSE(car);
    for (const auto& trooper : troops) EXPECT_FALSE(trooper);
    // These pieces hung under the destroyed vehicle; they survive because they were detached from
    // it first. Each also gains a rigidbody so that it can fall.
    for (const Handle<GameObject>& piece : {door, body, wheel}) {
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->Parent(), nullptr);
        const Rigidbody* rb = piece->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FLOAT_EQ(rb->mass, 250.0f);
        EXPECT_FLOAT_EQ(rb->drag, 1.0f);
    }
    EXPECT_TRUE(door->GetComponent<BoxCollider>()->Enabled());
    // The wreckage clears itself up; it is gone within 2.1 s.
    Seconds(2.1);
    EXPECT_FALSE(door);
    EXPECT_FALSE(body);
    EXPECT_FALSE(wheel);
}

// A grenade's blast reaches the vehicle through its colliders and blows it up; gunfire does not.
TEST_F(VehicleTest, OnlyABlastBlowsTheVehicleUp) {
    ObjectivesHandler* story = MakeStory();
    JeepController* jeep = MakeVehicle("Car07");
    // Places the vehicle 1.5 units from the blast centre used below, well inside its radius of 4.
    jeep->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    engine.Frame();
    const int counted = story->TotalEnemies3;

    DamageInfo shot;
    shot.amount = 500.0f;
    shot.fromPlayer = true;
    // 500 points from the player change neither the count nor the collider, so the vehicle reacts
    // to the kind of hit and not to its size.
    FindDamageable(jeep->GetGameObject())->ApplyDamage(shot);
    EXPECT_EQ(story->TotalEnemies3, counted);
    EXPECT_TRUE(box->Enabled());

    Blast blast;
    blast.position = {0.0f, 0.0f, 8.5f};
    blast.radius = 4.0f;
    blast.damage = 200.0f;
    blast.fromPlayer = true;
    // No frame runs between the blast and the checks below: the count and the collider change
    // within this call.
    EXPECT_GE(ApplyBlast(blast), 1);
    EXPECT_EQ(story->TotalEnemies3, counted + 3);
    EXPECT_FALSE(box->Enabled());
}

// ---- Parking bay --------------------------------------------------------------------------

class ParkingTest : public MissionRouteTest {
protected:
    // The story controller is built before the bay that reports to it. The frame lets both start,
    // and the enemy count is sampled after it so that tests compare against a settled baseline.
    ParkingTest() {
        story = MakeStory();
        GameObject* zone = Obj("ParkingBay", nullptr, false);
        bay = zone->AddComponent<ParksDetector>();
        bay->Background = Obj("RingBack", nullptr, false);
        bay->Foreground = Obj("RingFront", nullptr, false);
        ring = bay->Foreground->AddComponent<Image>();
        bay->audioSource = zone->AddComponent<AudioSource>();
        bay->carParkedAudio = MakeClip("parked", 1.0f);
        zone->SetActive(true);
        // The bay recognises a parked car by this object name, not by a tag.
        car = Obj(ParksDetector::kParkCollider)->AddComponent<BoxCollider>();
        engine.Frame();
        counted = story->TotalEnemies3;
    }

    // Stands in for physics steps by calling the stay handler directly. No time passes, so the
    // ring's progress depends on the number of calls alone.
    void Stand(int steps) {
        for (int i = 0; i < steps; ++i) bay->OnTriggerStay(*car);
    }

    ObjectivesHandler* story = nullptr;
    ParksDetector* bay = nullptr;
    Image* ring = nullptr;
    BoxCollider* car = nullptr;
    int counted = 0;
};

// Each step adds 1/500 of the ring, so 499 steps give 0.998 and the next one completes it. The bay
// then switches itself off, which keeps it from counting the same car again.
TEST_F(ParkingTest, RingFillsOverFiveHundredStepsThenCountsOnce) {
    bay->OnTriggerEnter(*car);
    EXPECT_TRUE(Logged("Parkedparkcollider"));
    EXPECT_TRUE(bay->Foreground->ActiveSelf());
    EXPECT_TRUE(bay->Background->ActiveSelf());
    EXPECT_FLOAT_EQ(ring->FillAmount(), 0.0f);

    Stand(499);
    EXPECT_NEAR(ring->FillAmount(), 0.998f, 1e-4f);
    EXPECT_TRUE(bay->GetGameObject().ActiveSelf());
    EXPECT_EQ(story->TotalEnemies3, counted);

    Stand(1);
    EXPECT_EQ(story->TotalEnemies3, counted + 1);
    EXPECT_FALSE(bay->GetGameObject().ActiveSelf());
    EXPECT_FALSE(bay->Foreground->ActiveSelf());
    EXPECT_FALSE(bay->Background->ActiveSelf());
    const PlayRecord* played = bay->audioSource->LastPlayed();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->clip, "parked");
    EXPECT_FLOAT_EQ(played->volume, 0.9f);
}

// 300 steps fill 300/500 = 0.6, and the wheel's stay and exit must not move that figure in either
// direction.
TEST_F(ParkingTest, LeavingResetsTheRingAndOtherCollidersAreIgnored) {
    Collider& wheel = *Obj("wheel")->AddComponent<BoxCollider>();
    bay->OnTriggerEnter(wheel);
    EXPECT_FALSE(bay->Foreground->ActiveSelf());

    bay->OnTriggerEnter(*car);
    Stand(300);
    bay->OnTriggerStay(wheel);
    bay->OnTriggerExit(wheel);
    EXPECT_NEAR(ring->FillAmount(), 0.6f, 1e-4f);
    bay->OnTriggerExit(*car);
    EXPECT_FLOAT_EQ(ring->FillAmount(), 0.0f);
    EXPECT_FALSE(bay->Foreground->ActiveSelf());

    // The time stood before leaving does not carry over.
    bay->OnTriggerEnter(*car);
    // Had the earlier 300 steps carried over, the bay would have completed after 200 of these.
    Stand(499);
    EXPECT_EQ(story->TotalEnemies3, counted);
    Stand(1);
    EXPECT_EQ(story->TotalEnemies3, counted + 1);
}

// ---- Destination zone ---------------------------------------------------------------------

TEST_F(MissionRouteTest, DestinationRevealsTheNextPathToThePlayerOnly) {
    GameObject* zone = Obj("Destination", nullptr, false);
    auto* destination = zone->AddComponent<FinalDestination>();
    // Left active here, so the first check shows that the zone hides the path itself when it
    // starts.
    destination->NextPath = Obj("NextPath");
    zone->SetActive(true);
    engine.Frame();
    EXPECT_FALSE(destination->NextPath->ActiveSelf());

    destination->OnTriggerEnter(PlayerBody("Enemy"));
    EXPECT_FALSE(destination->NextPath->ActiveSelf());
    destination->OnTriggerEnter(PlayerBody());
    EXPECT_TRUE(destination->NextPath->ActiveSelf());
    EXPECT_FALSE(zone->ActiveSelf());
}

// ---- Checkpoint ---------------------------------------------------------------------------

TEST_F(MissionRouteTest, CheckpointAdvancesObjectivesAndWarnsByMission) {
    // One row is one contact. The same mission can react differently by checkpoint name: in
    // mission 6, "(1)" moves the objective from 0 to 3 while "(2)" moves it to 1.
    struct Row {
        int levelIndex;
        std::string_view checkpoint;
        std::string_view tag;
        int objective;           // after the player reaches it, from objective 0
        std::string_view shown;  // the statement set at once
        std::string_view typed;  // the statement handed to the typewriter
    };
    const std::string_view bombers = "Alert! : Suicide Bombers wave coming your way";
    const Row rows[] = {
        {1, "CheckPoint", "Player", 1, "", ""},
        {2, "CheckPoint", "Player", 1, "", ""},
        {2, "CheckPoint", "Enemy", 0, "", ""},
        {6, "CheckPoint (1)", "Player", 3, bombers, ""},
        {6, "CheckPoint (2)", "Player", 1, "Alert! : Enemy wave is coming..", ""},
        {14, "CheckPoint", "Player", 1, "", bombers},
        {5, "CheckPoint", "Player", 0, "", ""},
    };
    GameManager* gm = MakeManager();
    ObjectivesHandler* story = MakeStory();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.levelIndex) + " " + std::string(row.checkpoint) + " " +
                     std::string(row.tag));
        LevelManegs::Levelindex = row.levelIndex;
        auto* checkpoint = Obj(row.checkpoint)->AddComponent<Checkpoint>();
        engine.Frame();
        // Cleared after the frame and not before, because starting a checkpoint can itself advance
        // the objective or type a statement.
        story->CurrentObjective = 0;
        gm->MissionStatement->text.clear();
        typing->message.clear();

        checkpoint->OnTriggerEnter(PlayerBody(row.tag));
        EXPECT_EQ(story->CurrentObjective, row.objective);
        EXPECT_EQ(gm->MissionStatement->text, row.shown);
        EXPECT_EQ(typing->message, row.typed);
        Seconds(3.6);
        // A warning is wiped after three and a half seconds.
        if (!row.shown.empty()) {
            // The wipe writes a single space, not an empty string.
            EXPECT_EQ(gm->MissionStatement->text, " ");
        }
        Destroy(&checkpoint->GetGameObject());
        engine.Frame();
    }
}

TEST_F(MissionRouteTest, CheckpointAtStartOpensMissionsOneAndTwo) {
    MakeManager();
    ObjectivesHandler* story = MakeStory();
    // Lets the manager and the story controller start before a checkpoint looks for them.
    engine.Frame();

    LevelManegs::Levelindex = 2;
    Obj("CheckPoint")->AddComponent<Checkpoint>();
    engine.Frame();
    EXPECT_EQ(typing->message, "Now...Move towards Checkpoint...");

    LevelManegs::Levelindex = 1;
    // Back to 0, so the 1 read below can come just from the second checkpoint starting; no player
    // touches it.
    story->CurrentObjective = 0;
    Obj("CheckPoint")->AddComponent<Checkpoint>();
    engine.Frame();
    EXPECT_EQ(story->CurrentObjective, 1);
}

// ---- Checkpoint banner --------------------------------------------------------------------

TEST_F(MissionRouteTest, BannerPunchesSlidesInAndRemovesItselfOnRealTime) {
    // The banner carries no audio source of its own; its sounds are expected on the one beside the
    // tagged main camera.
    GameObject* cameraObject = Obj("MainCamera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    auto* audio = cameraObject->AddComponent<AudioSource>();

    GameObject* banner = Obj("Banner", nullptr, false);
    auto* anims = banner->AddComponent<CheckpointAnims>();
    anims->punchobj = Obj("Punch", nullptr, false);
    anims->tweenobj = Obj("Slide", nullptr, false);
    // Starts 300 units off its resting place, so the later check near zero proves that it slid in.
    anims->tweenobj->GetTransform().SetLocalPosition({0.0f, 300.0f, 0.0f});
    anims->punchsound = MakeClip("punch", 0.5f);
    anims->tweensound = MakeClip("whoosh", 0.5f);
    // The banner destroys itself at the end and its component goes with it, so the objects are
    // kept through handles taken now.
    const Handle<GameObject> punch = anims->punchobj;
    const Handle<GameObject> slide = anims->tweenobj;
    const Handle<GameObject> self = banner;
    GameTime().SetTimeScale(0.0f);  // a paused game still plays it
    banner->SetActive(true);

    ASSERT_NE(audio->LastPlayed(), nullptr);
    EXPECT_EQ(audio->LastPlayed()->clip, "punch");
    // Checked as a range from 0.1 to 0.9, since no exact volume is promised.
    EXPECT_GE(audio->LastPlayed()->volume, 0.1f);
    EXPECT_LE(audio->LastPlayed()->volume, 0.9f);
    EXPECT_TRUE(punch->ActiveSelf());

    // The punch is over by 1.05 s, the slide has arrived by 1.95 s, and by 2.15 s both the slide
    // and the banner are gone.
    Seconds(1.05);
    EXPECT_FALSE(punch->ActiveSelf());
    EXPECT_TRUE(slide->ActiveSelf());
    EXPECT_EQ(audio->LastPlayed()->clip, "whoosh");
    Seconds(0.9);
    EXPECT_TRUE(Near(slide->GetTransform().LocalPosition(), Vec3::Zero(), 1.0f));
    Seconds(0.2);
    EXPECT_FALSE(slide->ActiveSelf());
    EXPECT_FALSE(self);
}

}  // namespace
}  // namespace platform::test
