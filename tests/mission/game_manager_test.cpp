// The mission controller: the mode groups and start of a game scene, the end of a mission and
// the progress it saves, the panel buttons, look sensitivity, and the heads-up feedback with the
// grenade and ammunition videos.

#include "mission/game_manager.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/process_state.h"
#include "meta/game_settings_manager.h"
#include "mission/time_controller.h"
#include "platform/ads/ads.h"
#include "platform/kits/combat/ai_target.h"
#include "platform/audio/audio.h"
#include "platform/view/camera.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/test_fixture.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/kits/shooter/weapon_inventory.h"
#include "platform/kits/shooter/weapon_unit.h"
#include "player/fps_player.h"
#include "presentation/typing.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

namespace platform::test {
namespace {

constexpr int kFps = 60;

enum class Mode { Career, Story, Survival };

// Survival sets both flags, so it also counts as story mode wherever only StoryMode is looked at.
// Career clears both.
void SetMode(Mode mode) {
    LevelManegs::StoryMode = mode != Mode::Career;
    LevelManegs::SurvivalMode = mode == Mode::Survival;
}

class GameManagerTest : public EngineTest {
protected:
    // The tests write static members such as LevelManegs::Levelindex, so the process state is
    // reset here and again in the destructor.
    GameManagerTest() {
        ResetProcessState();
        LiveScene();
    }
    ~GameManagerTest() override { ResetProcessState(); }

    // Adding 0.5 rounds to the nearest frame. Without it a product such as 2.9 * 60 that comes out
    // just under 174 would be cut to 173.
    void Seconds(double s) { engine.Frames(static_cast<int>(s * kFps + 0.5)); }

    GameObject* Obj(std::string_view name, GameObject* parent = nullptr, bool active = true) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetActive(active);
        return o;
    }

    /// A manager wired like a game scene's, woken after `wire` has set what the test needs.
    GameManager* Make(const std::function<void(GameManager&)>& wire = {}) {
        GameObject* object = Obj("GameManager", nullptr, false);
        auto* gm = object->AddComponent<GameManager>();
        // This source on the manager's own object plays the clicks and feedback sounds that
        // OneShots counts. The banners' victory and defeat clips go to the separate gm->Source.
        source = object->AddComponent<AudioSource>();
        gm->btsound = MakeClip("click", 0.1f);
        gm->UiCanvas = canvas = Obj("UiCanvas");
        gm->pausedbt = Obj("PauseButton", canvas);
        gm->gameplay = Obj("Gameplay", canvas);
        gm->gamecontrol = Obj("GameControl", canvas);
        gm->Sucesspanel = Obj("Sucesspanel", nullptr, false);
        gm->Failedpanel = Obj("Failedpanel", nullptr, false);
        gm->Fpsplayer = Obj("Fpsplayer");
        gm->VictorySign = Obj("VictorySign");
        // The signs are parked 500 units up so that a banner sliding to the centre can be told
        // from one that never moved.
        gm->VictorySign->GetTransform().SetLocalPosition({0.0f, 500.0f, 0.0f});
        gm->DefeatSign = Obj("DefeatSign");
        gm->DefeatSign->GetTransform().SetLocalPosition({0.0f, 500.0f, 0.0f});
        gm->Source = Obj("Music")->AddComponent<AudioSource>();
        gm->Victory = MakeClip("victory", 4.0f);
        gm->Defeat = MakeClip("defeat", 4.0f);
        // An empty function must not be called, so a test that needs no extra wiring can leave the
        // argument out.
        if (wire) wire(*gm);
        object->SetActive(true);
        return gm;
    }

    // Counts one-shot plays by clip name over the source's whole history, so callers compare
    // against an earlier count or use a source that is still unused.
    int OneShots(std::string_view clip) const {
        int n = 0;
        for (const PlayRecord& r : source->History()) n += r.oneShot && r.clip == clip;
        return n;
    }

    /// Marks where the analytics events stand; EventsSince gives those logged after the mark.
    void MarkEvents() { eventMark = engine.analytics.Events().size(); }
    std::vector<std::string> EventsSince() const {
        const auto& all = engine.analytics.Events();
        return {all.begin() + static_cast<std::ptrdiff_t>(eventMark), all.end()};
    }
    // An index into the event log, which keeps growing over the whole test.
    std::size_t eventMark = 0;

    // Both point at the parts of the manager made last; a second call to Make replaces them.
    AudioSource* source = nullptr;
    GameObject* canvas = nullptr;
};

// ---- Progress a success saves ---------------------------------------------------------------

TEST_F(GameManagerTest, CareerSuccessRaisesTheChapterKeyOfTheWonLevel) {
    using Keys = std::vector<std::pair<std::string, std::optional<int>>>;  // nullopt: absent
    struct Case {
        int level;
        Keys before;
        Keys after;
    };
    // Winning level n stores n + 1 under its chapter's key, unless that key already holds more.
    // The cases sit at the edges: 22 still uses "LeveliNDEX", 23 moves to "LeveliNDEXtwo", and 216
    // stores under neither key checked. At 35 and 58 the next AvailMissions key is written only if
    // the one before holds its own number, and a level key that is not raised, such as 40 at level
    // 35, leaves it absent too.
    const Case cases[] = {
        {0, {}, {{"LeveliNDEX", 1}, {"AvailMissions1", 1}}},
        {0, {{"LeveliNDEX", 5}}, {{"LeveliNDEX", 5}, {"AvailMissions1", std::nullopt}}},
        {22, {}, {{"LeveliNDEX", 23}, {"LeveliNDEXtwo", std::nullopt}}},
        {23, {}, {{"LeveliNDEXtwo", 24}, {"LeveliNDEX", std::nullopt}}},
        {35, {{"AvailMissions1", 0}}, {{"LeveliNDEXtwo", 36}, {"AvailMissions2", std::nullopt}}},
        {35, {{"AvailMissions1", 1}}, {{"LeveliNDEXtwo", 36}, {"AvailMissions2", 2}}},
        {35,
         {{"AvailMissions1", 1}, {"LeveliNDEXtwo", 40}},
         {{"LeveliNDEXtwo", 40}, {"AvailMissions2", std::nullopt}}},
        {47, {}, {{"LeveliNDEXtwo", 48}, {"LeveliNDEXthree", std::nullopt}}},
        {58, {{"AvailMissions2", 2}}, {{"LeveliNDEXthree", 59}, {"AvailMissions3", 3}}},
        {58, {}, {{"LeveliNDEXthree", 59}, {"AvailMissions3", std::nullopt}}},
        {83, {{"AvailMissions3", 3}}, {{"LeveliNDEXfour", 84}, {"AvailMissions4", 4}}},
        {200, {}, {{"LeveliNDEXnine", 201}}},
        {216, {}, {{"LeveliNDEXnine", std::nullopt}, {"LeveliNDEXeight", std::nullopt}}},
    };
    SetMode(Mode::Career);
    GameManager* gm = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Keys left by the previous case would break both the "absent" checks and the comparison
        // with a stored value.
        engine.prefs->DeleteAll();
        // Each entry of "before" must hold a number, because the optional is dereferenced
        // unchecked. Only "after" may use nullopt.
        for (const auto& [key, value] : c.before) engine.prefs->SetInt(key, *value);
        LevelManegs::Levelindex = c.level;
        // Called directly, so the progress is saved at once, with no banner or delay to wait for.
        // One manager serves all cases because the level index is read at the time of the call.
        gm->OnSucess();
        for (const auto& [key, value] : c.after) {
            SCOPED_TRACE(key);
            if (value) {
                EXPECT_EQ(engine.prefs->GetInt(key, -1), *value);
            } else {
                EXPECT_FALSE(engine.prefs->HasKey(key));
            }
        }
        // A career win must leave the story's progress key alone.
        EXPECT_FALSE(engine.prefs->HasKey(keys::ObjectiveHandler));
    }
}

TEST_F(GameManagerTest, StoryAndSurvivalSuccessRaiseTheStoryKeyButNeverLowerIt) {
    struct Case {
        Mode mode;
        int level;
        std::optional<int> before;
        int after;
    };
    // Both modes share one key, which ends as the larger of the stored value and level + 1:
    // mission 3 gives 4, so a stored 15 stays, and survival mission 8 raises an absent key to 9.
    const Case cases[] = {
        {Mode::Story, 14, std::nullopt, 15},
        {Mode::Story, 3, 15, 15},
        {Mode::Story, 3, 4, 4},  // replaying the open mission keeps it
        {Mode::Survival, 8, std::nullopt, 9},
        {Mode::Survival, 8, 9, 9},
        {Mode::Survival, 8, 12, 12},
    };
    // Made before the loop sets any mode: the choice between story and career progress is taken in
    // OnSucess, not when the manager wakes.
    GameManager* gm = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine.prefs->DeleteAll();
        if (c.before) engine.prefs->SetInt(keys::ObjectiveHandler, *c.before);
        SetMode(c.mode);
        LevelManegs::Levelindex = c.level;
        gm->OnSucess();
        EXPECT_EQ(engine.prefs->GetInt(keys::ObjectiveHandler, -1), c.after);
        EXPECT_FALSE(engine.prefs->HasKey("LeveliNDEX"));
    }
}

// ---- Creation and start ---------------------------------------------------------------------

TEST_F(GameManagerTest, EachModeSwitchesOnOnlyItsOwnGroup) {
    struct Case {
        Mode mode;
        bool testSwitch;
        bool career, story, survival, aiTarget;
    };
    const Case cases[] = {
        {Mode::Career, false, true, false, false, true},
        {Mode::Story, false, false, true, false, false},
        {Mode::Survival, false, false, false, true, false},
        // The scene test switch plays the scene as a story mission at its own index.
        {Mode::Career, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        // Packs mode and switch into one number for the trace: 0, 10 and 20 for the three modes,
        // and 1 for career with the test switch on.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.testSwitch);
        // A new scene for each case, so the last case's "MainCamera" object cannot be found in
        // place of this one.
        engine.scenes.CreateEmptyScene("Fresh");
        SetMode(c.mode);
        LevelManegs::Levelindex = 5;
        GameObject* cam = Obj("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        auto* target = cam->AddComponent<AiTarget>();
        target->SetEnabled(false);
        GameObject* normal = Obj("Normal", nullptr, false);
        GameObject* story = Obj("Story", nullptr, false);
        GameObject* survival = Obj("Survival", nullptr, false);
        Make([&](GameManager& gm) {
            gm.NormalLevelObj = {normal};
            gm.StoryModeObj = {story};
            gm.SurvivalSceneObj = {survival};
            gm.TestingCarrerMode = c.testSwitch;
            gm.TestingCarrerIndex = 11;
        });
        // The groups are checked before any frame has run: they are switched while the manager
        // wakes, and only the camera's target waits for its start.
        EXPECT_EQ(normal->ActiveSelf(), c.career);
        EXPECT_EQ(story->ActiveSelf(), c.story);
        EXPECT_EQ(survival->ActiveSelf(), c.survival);
        // The target waits for the start, when every camera of the scene is set up.
        EXPECT_FALSE(target->Enabled());
        engine.Frame();
        EXPECT_EQ(target->Enabled(), c.aiTarget);
        // The test switch replaces the index 5 set above with the scene's own 11; without it the
        // index is left alone.
        EXPECT_EQ(LevelManegs::Levelindex, c.testSwitch ? 11 : 5);
    }
}

TEST_F(GameManagerTest, StartLogsItsEventOnlyWhileAnalyticsAreOn) {
    struct Case {
        Mode mode;
        bool analytics;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {Mode::Career, true, {"GPL_Start_7"}},
        {Mode::Story, true, {"GPL_StartST_7"}},
        {Mode::Survival, true, {"GPL_StartST_7"}},
        {Mode::Career, false, {}},
    };
    for (const Case& c : cases) {
        MarkEvents();
        SetMode(c.mode);
        LevelManegs::Levelindex = 7;
        LevelManegs::analyticsOn = c.analytics;
        // Starting from a frozen game shows that the manager's start puts the time scale back to
        // 1, with analytics on or off.
        engine.time.SetTimeScale(0.0f);
        Make();
        engine.Frame();
        EXPECT_EQ(EventsSince(), c.events);
        EXPECT_EQ(engine.time.TimeScale(), 1.0f);
    }
}

TEST_F(GameManagerTest, LevelPropsSwitchOnOneEffectAndAnEmptyListIsFine) {
    Obj("Settings")->AddComponent<GameSettingsManager>()->CallLevelProps = true;
    std::vector<Handle<GameObject>> effects = {Obj("A", nullptr, false), Obj("B", nullptr, false),
                                               Obj("C", nullptr, false)};
    // Exactly one of the three effects must come on. The test sums them because it does not matter
    // which one it is.
    Make([&](GameManager& gm) { gm.Effect = effects; });
    Make();  // no props at all
    engine.Frame();
    int on = 0;
    for (const auto& e : effects) on += e->ActiveSelf();
    EXPECT_EQ(on, 1);
}

TEST_F(GameManagerTest, StoryIntroRunsByMissionIndex) {
    struct Case {
        // "wait" is how long the first-person camera group stays on before the mission's intro
        // takes over; with 0 the end state is checked after two frames.
        int mission;
        double wait;
        bool fpsAfter;
        bool animCameraAfter;
        std::string statement;
    };
    const Case cases[] = {
        {0, 0.1, false, false, "Mission 01"},
        {1, 0.0, true, false, ""},
        {2, 0.5, false, true, "Mission 03 : Suicide Bomber"},
        {5, 0.0, false, false, ""},  // no intro: nothing is touched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        engine.scenes.CreateEmptyScene("Fresh");
        SetMode(Mode::Story);
        LevelManegs::Levelindex = c.mission;
        // On beforehand only for mission 1, whose intro has to switch it off. For the others an
        // active camera at the end means the intro turned it on.
        GameObject* anim = Obj("AnimCamera", nullptr, c.mission == 1);
        GameObject* fpsCamera = Obj("FpsCamera", nullptr, false);
        Text* statement = Obj("Statement")->AddComponent<Text>();
        statement->color.a = 0.0f;
        GameManager* gm = Make([&](GameManager& g) {
            g.AnimCamera = anim;
            g.FpsCamera = fpsCamera;
            g.MissionStatement = statement;
        });
        gm->Fpsplayer->SetActive(false);
        if (c.wait > 0.0) {
            EXPECT_TRUE(fpsCamera->ActiveSelf());  // the group is on for the first moment
            // Stops one frame short of the change: 5 frames for 0.1 s and 29 for 0.5 s. The two
            // frames run afterwards carry the test past it.
            Seconds(c.wait - 1.0 / kFps);
            EXPECT_TRUE(fpsCamera->ActiveSelf());
            EXPECT_EQ(statement->text, "");
        }
        engine.Frames(2);
        EXPECT_EQ(fpsCamera->ActiveSelf(), c.fpsAfter);
        EXPECT_EQ(anim->ActiveSelf(), c.animCameraAfter);
        EXPECT_EQ(statement->text, c.statement);
        // The text starts fully transparent, so an intro has to make it visible as well as fill it
        // in.
        EXPECT_FLOAT_EQ(statement->color.a, c.statement.empty() ? 0.0f : 1.0f);
    }
}

TEST_F(GameManagerTest, StoryMissionTenTurnsOffAutomaticFireAndShowsItsCameraAfterEightSeconds) {
    SetMode(Mode::Story);
    LevelManegs::Levelindex = 9;
    // Stored as on beforehand, so the 0 read below must have been written by the mission.
    engine.prefs->SetInt(keys::AutoShootingValue, 1);
    GameObject* anim = Obj("AnimCamera", nullptr, false);
    GameObject* touch = Obj("Touch");
    // The crosshair is found through the main camera's rig and its player.
    GameObject* cam = Obj("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* player = Obj("Player", nullptr, false);
    GameObject* crosshair = Obj("Crosshair");
    // The manager has no field for the crosshair: the path runs from the tagged main camera to its
    // CameraRig, on to playerObj, and to the crosshair object of its FPSPlayer. That player may be
    // inactive.
    player->AddComponent<FPSPlayer>()->crosshairUiObj = crosshair;
    cam->AddComponent<CameraRig>()->playerObj = player;
    GameObject* statementObj = Obj("Statement");
    statementObj->AddComponent<Text>();
    auto* typing = statementObj->AddComponent<Typing>();
    GameManager* gm = Make([&](GameManager& g) {
        g.AnimCamera = anim;
        g.TouchControlsPanel = touch;
        g.MissionStatement = statementObj->GetComponent<Text>();
    });
    // No frame has run yet, so the touch panel, the crosshair and automatic fire are all switched
    // off while the manager wakes.
    EXPECT_FALSE(touch->ActiveSelf());
    EXPECT_FALSE(crosshair->ActiveSelf());
    EXPECT_EQ(engine.prefs->GetInt(keys::AutoShootingValue, -1), 0);
    // 7.9 s is just before the eight-second change and the next 0.2 s go just past it. At that
    // moment the cut-scene camera replaces the first-person player and the mission text is handed
    // to the typing component.
    Seconds(7.9);
    EXPECT_FALSE(anim->ActiveSelf());
    EXPECT_TRUE(gm->Fpsplayer->ActiveSelf());
    EXPECT_EQ(typing->message, "Hello World");  // nothing typed before the camera shows
    Seconds(0.2);
    EXPECT_TRUE(anim->ActiveSelf());
    EXPECT_FALSE(gm->Fpsplayer->ActiveSelf());
    EXPECT_EQ(typing->message,
              "Mission 10:\t Danger!..Be careful, these enemies can throw Grenades on you!..");
    EXPECT_FLOAT_EQ(typing->startdelay, 2.0f);
}

// ---- Success and failure sequences ----------------------------------------------------------

TEST_F(GameManagerTest, SuccessShowsTheBannerAfterThreeSecondsAndThePanelAfterSettime) {
    SetMode(Mode::Career);
    LevelManegs::Levelindex = 3;
    LevelManegs::analyticsOn = true;
    GameManager* gm = Make();
    // The start event is logged in this frame, so the mark has to come after it for the success
    // event to stand alone.
    engine.Frame();
    MarkEvents();
    gm->OnSucessAfter(5.0f);
    // Set by the call itself, well before the banner or the panel appears.
    EXPECT_TRUE(TimeController::isTimeOver);

    // Two delays run from the same call: the banner at 3 s, checked at 2.9 and 3.1, and the panel
    // at the 5 s passed in, checked at 4.9 and 5.1.
    Seconds(2.9);
    EXPECT_FALSE(gm->Source->IsPlaying());
    Seconds(0.2);
    EXPECT_TRUE(gm->Source->IsPlaying());
    EXPECT_EQ(gm->Source->Clip()->name, "victory");
    EXPECT_FALSE(gm->Source->loop);
    // The banner slides on real time: it arrives even if the game is frozen meanwhile.
    engine.time.SetTimeScale(0.0f);
    // These frames pass at time scale 0, so they move the banner but not the panel's delay. Game
    // time is still 3.1 s afterwards, and the next 1.8 s bring it to 4.9.
    Seconds(0.5);
    EXPECT_TRUE(Near(gm->VictorySign->GetTransform().LocalPosition(), Vec3{}));
    engine.time.SetTimeScale(1.0f);

    Seconds(1.8);  // 4.9 s of game time
    EXPECT_FALSE(gm->Sucesspanel->ActiveSelf());
    EXPECT_TRUE(canvas->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(gm->Sucesspanel->ActiveSelf());
    // Once the panel is up, the banner, the game's canvas and the player are all off.
    EXPECT_FALSE(gm->VictorySign->ActiveSelf());
    EXPECT_FALSE(canvas->ActiveSelf());
    EXPECT_FALSE(gm->gameplay->ActiveSelf());
    EXPECT_FALSE(gm->Fpsplayer->ActiveSelf());
    EXPECT_TRUE(Logged("sucess"));
    // The event carries the level index as it is, 3, while the progress saved below is the next
    // one, 4.
    EXPECT_EQ(EventsSince(), std::vector<std::string>{"GPL_Sucess_3"});
    EXPECT_EQ(engine.prefs->GetInt("LeveliNDEX"), 4);
}

TEST_F(GameManagerTest, FailureHidesThePlayerAtOnceAndFreezesOnThePanelAfterSettime) {
    SetMode(Mode::Story);
    LevelManegs::Levelindex = 6;
    LevelManegs::analyticsOn = true;
    GameManager* gm = Make();
    engine.Frame();
    MarkEvents();
    gm->OnFailedAfter(5.0f);
    // A failure hides the player before any frame runs, whereas a success keeps the player until
    // its panel opens.
    EXPECT_FALSE(gm->Fpsplayer->ActiveSelf());

    // The defeat banner comes after 1 s, checked at 0.9 and 1.1. Another 3.8 s reach 4.9, just
    // short of the panel at 5 s.
    Seconds(0.9);
    EXPECT_FALSE(gm->Source->IsPlaying());
    Seconds(0.2);
    EXPECT_EQ(gm->Source->Clip()->name, "defeat");
    Seconds(3.8);
    EXPECT_FALSE(gm->Failedpanel->ActiveSelf());
    EXPECT_EQ(engine.time.TimeScale(), 1.0f);
    Seconds(0.2);
    EXPECT_TRUE(gm->Failedpanel->ActiveSelf());
    EXPECT_FALSE(gm->DefeatSign->ActiveSelf());
    // The game freezes only when the panel opens; until then it runs at normal speed so that the
    // delays can pass.
    EXPECT_EQ(engine.time.TimeScale(), 0.0f);
    EXPECT_FALSE(canvas->ActiveSelf());
    EXPECT_TRUE(Logged("fail"));
    EXPECT_EQ(EventsSince(), std::vector<std::string>{"GPL_FailST_6"});
    // A failed mission stores no story progress.
    EXPECT_FALSE(engine.prefs->HasKey(keys::ObjectiveHandler));
}

// ---- Buttons --------------------------------------------------------------------------------

TEST_F(GameManagerTest, EveryButtonClicksOnceAndTheDirectPanelsDoNot) {
    GameManager* gm = Make([](GameManager& g) { g.Missionpanel = GameObject::Create("Mission"); });
    struct Case {
        std::string_view operation;
        int clicks;
    };
    // The briefing first: it opens only over a running game, and its Start clicks only with
    // the panel up.
    const Case cases[] = {{"showMissionDescription", 0},
                          {"OnMissionStart", 1},
                          {"OnPause", 1},
                          {"OnResume", 1},
                          {"OnRestart", 1},
                          {"OnMainMenu", 1},
                          {"OnNext", 1},
                          {"OnGunSelection", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation));
        // The history keeps the clicks of earlier buttons, so only the difference belongs to this
        // one. No frame runs in between: the click has to sound within the call itself.
        const int before = OneShots("click");
        EXPECT_EQ(gm->CallOperation(c.operation), CallStatus::Ok);
        EXPECT_EQ(OneShots("click") - before, c.clicks);
        // Ends what a button started as a coroutine, so that it cannot run into the next case.
        gm->StopAllCoroutines();
    }
}

TEST_F(GameManagerTest, MissionBriefingFreezesAndItsStartButtonResumes) {
    GameManager* gm = Make([](GameManager& g) { g.Missionpanel = GameObject::Create("Mission"); });
    gm->ClearGamePlayUI();
    gm->showMissionDescription();
    // The briefing stops time while it is open, and its Start button undoes both: time runs again
    // and the panel closes.
    EXPECT_EQ(engine.time.TimeScale(), 0.0f);
    EXPECT_TRUE(gm->Missionpanel->ActiveSelf());
    gm->OnMissionStart();
    EXPECT_EQ(engine.time.TimeScale(), 1.0f);
    EXPECT_FALSE(gm->Missionpanel->ActiveSelf());
    EXPECT_TRUE(gm->pausedbt->ActiveSelf());
}

// ---- Look sensitivity -----------------------------------------------------------------------

TEST_F(GameManagerTest, SensitivitySliderShowsTheStoredValueAndStoresChanges) {
    Slider* slider = nullptr;
    Text* label = nullptr;
    GameManager* gm = Make([&](GameManager& g) {
        slider = Obj("Slider")->AddComponent<Slider>();
        slider->maxValue = 5.0f;
        label = Obj("Label")->AddComponent<Text>();
        g.Slidder = slider;
        g.Slidervalue = label;
    });
    engine.Frame();
    // The stored value is a fraction of the slider's range: 0.8 of a maximum of 5 puts it at 4.
    // The label shows five times the slider's value, here 20.
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);  // "slidervalue" absent reads 0.8
    EXPECT_EQ(label->text, "20");
    EXPECT_FALSE(engine.prefs->HasKey(keys::slidervalue));  // showing it stores nothing

    // Connected by type and method name, the way a scene connects a slider. From here on a change
    // is stored: 3 of 5 gives 0.6 and the label shows 15.
    slider->AddChange(&gm->GetGameObject(), GameManager::kTypeName, "SliderValueFunction");
    slider->SetValue(3.0f);
    EXPECT_FLOAT_EQ(engine.prefs->GetFloat(keys::slidervalue), 0.6f);
    EXPECT_EQ(label->text, "15");
    // The manager also keeps the new fraction in its own field, next to the stored copy.
    EXPECT_FLOAT_EQ(gm->Temp, 0.6f);
}

// ---- Feedback -------------------------------------------------------------------------------

TEST_F(GameManagerTest, FeedbackSpriteWaitsHalfASecondThenFadesOut) {
    Image* image = nullptr;
    GameManager* gm = Make([&](GameManager& g) {
        image = Obj("Mocking")->AddComponent<Image>();
        // Starts transparent, so full opacity after the call shows that the call made the image
        // visible.
        image->color.a = 0.0f;
        g.MockingImage = image;
        g.Health = "health";
    });
    gm->PlayHealthSprite();
    EXPECT_EQ(image->sprite, "health");
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // The checks fall at 0.45, 0.85 and 1.25 s: still opaque before the half second is over,
    // partly faded in between, and gone at the end.
    Seconds(0.45);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    Seconds(0.4);
    EXPECT_GT(image->color.a, 0.0f);
    EXPECT_LT(image->color.a, 1.0f);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(GameManagerTest, ReloadRingFillsOverTheReloadAndCanBeCutShort) {
    Image* back = nullptr;
    Image* ring = nullptr;
    GameManager* gm = Make([&](GameManager& g) {
        back = Obj("Back", nullptr, false)->AddComponent<Image>();
        ring = Obj("Ring", nullptr, false)->AddComponent<Image>();
        g.ReloadBackgroud = back;
        g.Reloadforeground = ring;
        // The clip lasts 1 s and the reload 2 s, so a ring that is half full after one second
        // follows the reload time passed in, not the sound.
        g.ReloadingSound = {MakeClip("reload", 1.0f)};
    });
    gm->PlayReloadingSounds(2.0f);
    EXPECT_TRUE(back->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(ring->FillAmount(), 0.0f);
    EXPECT_EQ(OneShots("reload"), 1);
    Seconds(1.0);
    // The tolerance of 0.02 is a little over two frames of a 2 s fill, as one frame adds about
    // 0.008.
    EXPECT_NEAR(ring->FillAmount(), 0.5f, 0.02f);
    gm->offReloading();
    EXPECT_FALSE(back->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ring->GetGameObject().ActiveSelf());
    // Brings the total to 2.1 s, just past the end of the reload.
    Seconds(1.1);
    EXPECT_FLOAT_EQ(ring->FillAmount(), 1.0f);  // the hidden ring still finishes
}

TEST_F(GameManagerTest, RandomPraiseNeverPicksANumberedOneAndShortListsAreQuiet) {
    GameManager* gm = Make([](GameManager& g) {
        g.MockingImage = GameObject::Create("Mocking")->AddComponent<Image>();
        // The first three entries are the numbered praises, which the random pick leaves out, so a
        // list of three offers nothing to choose from.
        g.MockingSprite = {"first", "second", "third"};
        g.MockingSound = {MakeClip("m0", 1), MakeClip("m1", 1), MakeClip("m2", 1)};
    });
    gm->PlayMockingSounds();
    Seconds(0.5);  // only numbered praises: nothing random to pick from
    EXPECT_EQ(source->History().size(), 0u);

    // A fourth entry is the only one open to the random pick, so the result is certain although
    // the choice is random.
    gm->MockingSprite.push_back("random");
    gm->MockingSound.push_back(MakeClip("m3", 1));
    for (int i = 0; i < 5; ++i) {
        gm->PlayMockingSounds();
        Seconds(0.35);
        // Each sound comes between 0.35 and 0.45 s after its call. In round i only the i earlier
        // sounds are there at 0.35 s, and the new one is counted in the next round.
        EXPECT_EQ(source->History().size(), static_cast<std::size_t>(i));
        Seconds(0.1);
    }
    EXPECT_EQ(OneShots("m3"), 5);
    EXPECT_EQ(gm->MockingImage->sprite, "random");
}

// ---- Grenades and ammunition ----------------------------------------------------------------

class WeaponsTest : public GameManagerTest {
protected:
    /// A weapon object with an inventory of twelve weapons, the grenades at entry 11.
    GameManager* MakeArmed() {
        // Inactive while the weapons are added, so the inventory wakes with its full order and
        // with entry 11 already marked as thrown.
        GameObject* weapons = Obj("Fpsweapon", nullptr, false);
        inventory = weapons->AddComponent<WeaponInventory>();
        for (int i = 0; i < 12; ++i) {
            GameObject* w = Obj("W" + std::to_string(i), weapons, false);
            units.push_back(w->AddComponent<WeaponUnit>());
            inventory->weaponOrder.push_back(w);
        }
        units[11]->kind = WeaponKind::Thrown;
        weapons->SetActive(true);
        return Make([&](GameManager& g) {
            g.Fpsweapon = weapons;
            g.BuyMoreBulets = Obj("BuyMoreBulets", nullptr, false);
            g.GrenadeCount = Obj("GrenadeCount")->AddComponent<Text>();
            g.GrenadeBtn = Obj("GrenadeBtn");
            offer = Obj("VideoAdNade", g.GrenadeBtn.Get(), false);
            GameObject* first = Obj("Icon", g.GrenadeBtn.Get());
            GameObject* count = Obj("Count", first);
            badge = Obj("Badge", count);
            // The icon was created after the offer and is moved to the front here. Neither the
            // badge nor the offer is given to the manager as a field, so it has to reach them
            // through the children of GrenadeBtn.
            first->GetTransform().SetAsFirstSibling();
        });
    }

    WeaponInventory* inventory = nullptr;
    // Runs parallel to the inventory's weaponOrder: units[i] is the weapon at entry i.
    std::vector<WeaponUnit*> units;
    GameObject* offer = nullptr;
    GameObject* badge = nullptr;
};

TEST_F(WeaponsTest, GrenadesRunOutToTheVideoOfferWhichRefillsToThree) {
    GameManager* gm = MakeArmed();
    engine.Frame();
    EXPECT_EQ(gm->GrenadeCount->text, "2");

    // Calls the inventory's hook directly, so no real throw takes place. What is tested is the
    // manager's own count, which starts at 2.
    inventory->hooks.onGrenadeThrown(*units[11]);  // what a throw reports
    EXPECT_EQ(gm->GrenadeCount->text, "1");
    EXPECT_TRUE(badge->ActiveSelf());
    inventory->hooks.onGrenadeThrown(*units[11]);
    EXPECT_EQ(gm->TotalGrenades, 0);
    EXPECT_EQ(gm->GrenadeCount->text, "1");  // the label is left as it was
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_TRUE(offer->ActiveSelf());

    // Starting from 1 tells setting from adding: the reward must leave 3, not 4.
    units[11]->ammo = 1;
    engine.time.SetTimeScale(0.0f);
    gm->AdVideoNades();
    // The handler is registered only once the video is asked for and is gone after the reward, so
    // a later reward for something else cannot refill the grenades.
    EXPECT_EQ(Ads().RewardHandlerCount(), 1u);
    Ads().GiveReward();
    EXPECT_EQ(units[11]->ammo, 3);
    EXPECT_EQ(gm->TotalGrenades, 3);
    EXPECT_EQ(gm->GrenadeCount->text, "3");
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_FALSE(offer->ActiveSelf());
    EXPECT_EQ(engine.time.TimeScale(), 1.0f);
    EXPECT_EQ(Ads().RewardHandlerCount(), 0u);
}

TEST_F(WeaponsTest, AmmunitionOfferFreezesAndItsVideoSetsTheCurrentReserveToNinety) {
    GameManager* gm = MakeArmed();
    // The close button of the offer pulses each time the offer comes up.
    GameObject* buttons = Obj("Buttons", Obj("Window", gm->BuyMoreBulets.Get()));
    auto* cross = Obj("CrossButton", buttons)->AddComponent<TweenAnimation>();
    cross->id = "CrossAnim";
    cross->to = {1.2f, 1.2f, 1.0f};
    // The offer freezes the game, so the pulse has to run on real time. Automatic play is off, so
    // the tween plays only when the offer starts it.
    cross->ignoreTimeScale = true;
    cross->playOnEnable = false;
    inventory->currentWeapon = 3;
    // Less than, more than and none of the refill: the reserve is set to 90 each time, so 7 rises
    // to 90 and 400 falls to it.
    for (const int held : {0, 7, 400}) {
        SCOPED_TRACE(held);
        units[3]->ammo = held;
        // A second weapon with the same reserve, which must keep it, because the video refills
        // only the current weapon, entry 3.
        units[5]->ammo = held;
        inventory->hooks.onWeaponEmpty(*units[3]);
        EXPECT_TRUE(gm->BuyMoreBulets->ActiveSelf());
        EXPECT_TRUE(cross->IsPlaying());
        EXPECT_EQ(engine.time.TimeScale(), 0.0f);
        inventory->AdVideoAmmo();
        // The reward also closes the offer, restarts time and removes its handler, so the next
        // round starts from the same state.
        Ads().GiveReward();
        EXPECT_EQ(units[3]->ammo, 90);
        EXPECT_EQ(units[5]->ammo, held);
        EXPECT_FALSE(gm->BuyMoreBulets->ActiveSelf());
        EXPECT_EQ(engine.time.TimeScale(), 1.0f);
        EXPECT_EQ(Ads().RewardHandlerCount(), 0u);
    }

    // Declining only unfreezes.
    units[3]->ammo = 0;
    // The same empty-weapon report opens the offer again, this time to be declined: the reserve
    // stays at 0 while the panel closes and time runs.
    inventory->hooks.onWeaponEmpty(*units[3]);
    inventory->NoThanks();
    EXPECT_EQ(units[3]->ammo, 0);
    EXPECT_FALSE(gm->BuyMoreBulets->ActiveSelf());
    EXPECT_EQ(engine.time.TimeScale(), 1.0f);
}

// ---- A bare scene ---------------------------------------------------------------------------

TEST_F(GameManagerTest, AManagerWithNothingWiredSurvivesEveryOperation) {
    GameObject* object = Obj("Bare", nullptr, false);
    auto* gm = object->AddComponent<GameManager>();
    object->SetActive(true);
    engine.Frame();
    for (const std::string_view op :
         {"OnPause",          "OnResume",      "OnMissionStart",     "showMissionDescription",
          "OnGunSelection",   "OffFpsObjects", "OnFpsObjects",       "fpsweapon_disable",
          "PlayHealthSprite", "PlayGunSprite", "PlayMockingSounds",  "playmks",
          "playmksfirst",     "offReloading",  "PlayExplosionSound", "GrenadeThrown",
          "AdVideoNades",     "NoThanks",      "AdVideoAmmo",        "play_victory",
          "play_defeat"}) {
        EXPECT_EQ(gm->CallOperation(op), CallStatus::Ok) << op;
    }
    gm->PlayReloadingSounds(1.0f);
    gm->OnSucessAfter(0.5f);
    // The win decided the mission; the failure panel is still reached by its own name.
    gm->OnFailedAfter(0.5f);
    // The video operations called in the loop may have left reward handlers behind; the reward
    // must also get through with nothing to refill.
    Ads().GiveReward();
    // Long enough for the 0.5 s panel delays and for the victory banner at 3 s to come due with
    // nothing wired.
    Seconds(4.0);
    EXPECT_TRUE(Logged("sucess"));
    // OnSucessAfter came first, so the later OnFailedAfter starts nothing. Calling OnFailed
    // directly skips that decision and does log the failure.
    EXPECT_FALSE(Logged("fail"));
    EXPECT_EQ(gm->CallOperation("OnFailed"), CallStatus::Ok);
    EXPECT_TRUE(Logged("fail"));
}

}  // namespace
}  // namespace platform::test
