// The in-game panels: the pause panel, the success panel with its coin reward and double-coin
// video, the failure panel, and the older panel manager with its fades and delayed loads.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/process_state.h"
#include "mission/complete.h"
#include "mission/game_controller_map.h"
#include "mission/game_manager.h"
#include "mission/level_failed.h"
#include "mission/objectives_handler.h"
#include "mission/pause.h"
#include "mission/time_controller.h"
#include "mission/ui_manager.h"
#include "platform/ads/ads.h"
#include "platform/core/application.h"
#include "platform/audio/audio.h"
#include "platform/store/prefs_store.h"
#include "platform/test_fixture.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "presentation/bubble_effect_big.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

namespace platform::test {
namespace {

/// Where every row waits off screen before it comes in.
constexpr Vec3 kOffScreen{0.0f, -400.0f, 0.0f};

/// A network loader that always has an advert ready and counts what it showed.
class ReadyAdSource : public Script<ReadyAdSource>, public AdSource {
public:
    static constexpr std::string_view kTypeName = "ReadyAdSource";
    int interstitials = 0;
    int videos = 0;

    // Adverts are reported ready at all times, so the counters below depend only on how often the
    // panels ask.
    bool IsInterstitialAvailable() const override { return true; }
    void ShowInterstitial() override { ++interstitials; }
    void LoadInterstitial() override {}
    bool IsRewardedVideoAvailable() const override { return true; }
    void ShowRewardedVideo() override { ++videos; }
    void LoadRewardedVideo() override {}
};

class ResultPanelsTest : public EngineTest {
protected:
    ResultPanelsTest() {
        ResetProcessState();
        LiveScene();
        ads = GameObject::Create("Ads")->AddComponent<ReadyAdSource>();
        // The source is passed by reference to a component that belongs to the scene. `ads` is
        // kept so the tests can read its counters.
        Ads().SetSource("test", *ads);
    }

    /// A row of the panel, waiting off screen.
    static Handle<GameObject> Row(GameObject& panel, std::string_view name) {
        GameObject* row = GameObject::Create(name, &panel);
        row->GetTransform().SetLocalPosition(kOffScreen);
        return row;
    }

    // The dash marks a label nobody has written to, which tells it apart from one set to "0".
    static Handle<Text> Label(GameObject& panel, std::string_view name) {
        Text* text = Row(panel, name)->AddComponent<Text>();
        text->text = "-";
        return text;
    }

    /// The panel's script on a hidden panel object, wired by `wire` as the scene would.
    template <typename T>
    T& Panel(std::string_view name, const std::function<void(T&, GameObject&)>& wire) {
        GameObject* panel = GameObject::Create(name);
        // The panel is off before the script is added, so the script first wakes in `Show`, when
        // its fields are already wired. Without this, the reward and the row timings would start
        // during setup.
        panel->SetActive(false);
        T& script = *panel->AddComponent<T>();
        wire(script, *panel);
        return script;
    }

    Pause& MakePause() {
        // Row objects carry the same names as the fields that hold them, because `Child` later
        // looks the rows up by name. Renaming one means changing the timing tables as well.
        return Panel<Pause>("Pausedpanel", [](Pause& p, GameObject& o) {
            p.Skull = Row(o, "Skull");
            p.killzombiesTitle = Row(o, "killzombiesTitle");
            p.killzombies = Label(o, "killzombies");
            p.TimeTitle = Row(o, "TimeTitle");
            p.Timetext = Label(o, "Timetext");
            p.EarningTextTitle = Row(o, "EarningTextTitle");
            p.EarningText = Label(o, "EarningText");
            p.Restart = Row(o, "Restart");
            p.Resume = Row(o, "Resume");
            p.Home = Row(o, "Home");
        });
    }

    Complete& MakeComplete() {
        return Panel<Complete>("Sucesspanel", [](Complete& c, GameObject& o) {
            c.Skull = Row(o, "Skull");
            c.killzombiesTitle = Row(o, "killzombiesTitle");
            c.killzombies = Label(o, "killzombies");
            c.TimeTitle = Row(o, "TimeTitle");
            c.TimeText = Label(o, "TimeText");
            c.EarningTextTitle = Row(o, "EarningTextTitle");
            c.EarningText = Label(o, "EarningText");
            c.Restart = Row(o, "Restart");
            c.Next = Row(o, "Next");
            c.Home = Row(o, "Home");
            c.DoubleCoin = Row(o, "DoubleCoin");
            // The button and the bubble effect are there for the video reward, which has to switch
            // both of them off.
            c.DoubleCoin->AddComponent<Button>();
            c.DoubleCoin->AddComponent<bubbleEffectBig>();
            c.coinsounds = MakeClip("coins", 0.4f);
        });
    }

    LevelFailed& MakeFailed() {
        return Panel<LevelFailed>("Failedpanel", [](LevelFailed& f, GameObject& o) {
            f.Skull = Row(o, "Skull");
            f.killzombiesTitle = Row(o, "killzombiesTitle");
            f.killzombies = Label(o, "killzombies");
            f.TimeTitle = Row(o, "TimeTitle");
            f.TimeText = Label(o, "TimeText");
            f.EarningTextTitle = Row(o, "EarningTextTitle");
            f.EarningText = Label(o, "EarningText");
            f.Restart = Row(o, "Restart");
            f.Home = Row(o, "Home");
        });
    }

    // Switching the object on counts as one showing. Tests go through this to repeat a showing,
    // since the panels restart their rows and pay their reward on it.
    static void Show(Behaviour& panel, bool shown = true) {
        panel.GetGameObject().SetActive(shown);
    }

    /// Runs frames until `seconds` of real time have passed since the test's start.
    void RunUntil(double seconds) {
        while (GameTime().realtimeSinceStartup + 1e-6 < seconds) engine.Frame();
    }

    // Rows slide to their parent's origin, so a local position of zero means the row has arrived.
    static bool AtRest(const GameObject& row) {
        return Near(row.GetTransform().LocalPosition(), Vec3::Zero());
    }
    // The small tolerance lets a row count as moving as soon as it has left its waiting place by
    // more than a thousandth of a unit, long before it arrives.
    static bool Waiting(const GameObject& row) {
        return Near(row.GetTransform().LocalPosition(), kOffScreen, 1e-3f);
    }

    static GameObject& Child(const Behaviour& panel, std::string_view name) {
        GameObject* row = panel.GetGameObject().FindChild(name);
        if (!row) {
            // A missing row is recorded as a failure, and the panel itself is returned so that the
            // caller still has a valid reference and the test can go on to its other rows.
            ADD_FAILURE() << "no row " << name;
            return panel.GetGameObject();
        }
        return *row;
    }

    ~ResultPanelsTest() override { ResetProcessState(); }

    ReadyAdSource* ads = nullptr;
};

// ---------------------------------------------------------------- rows

struct RowTiming {
    // Entries must be sorted by start time, with equal times next to each other, since the test
    // groups neighbours and runs the clock only forwards.
    std::string_view row;
    double startsAt;  // real seconds after the panel is shown
};

enum class PanelKind { Pause, Complete, LevelFailed };

struct PanelCase {
    PanelKind kind;
    std::string_view name;
    std::vector<RowTiming> rows;
    /// Rows the panel never brings in.
    std::vector<std::string_view> untouched;
    /// The time scale from the moment the last rows start; the game was frozen at 0 when the
    /// panel was shown.
    float finalTimeScale;

    friend void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }
};

class PanelRowsTest : public ResultPanelsTest, public ::testing::WithParamInterface<PanelCase> {
protected:
    // The failure panel's case leaves the switch and shares the final return, so the function
    // returns a panel on every path.
    Behaviour& Make(PanelKind kind) {
        switch (kind) {
            case PanelKind::Pause:
                return MakePause();
            case PanelKind::Complete:
                return MakeComplete();
            case PanelKind::LevelFailed:
                break;
        }
        return MakeFailed();
    }
};

// Every row comes in at its own moment, on real time, while the game behind is frozen at time
// scale 0; the result panels leave it at 0.001 and the pause panel leaves it alone.
TEST_P(PanelRowsTest, RowsComeInOneAfterAnotherOnRealTime) {
    const PanelCase& c = GetParam();
    Behaviour& panel = Make(c.kind);
    // The freeze comes before the panel is shown. A row timed on game time would then never move,
    // so its arrival proves that it runs on real time.
    GameTime().SetTimeScale(0.0f);
    const double shownAt = GameTime().realtimeSinceStartup;
    Show(panel);

    // Rows that start together are checked together: all still waiting just before, all moving
    // just after.
    for (std::size_t i = 0; i < c.rows.size();) {
        const double at = c.rows[i].startsAt;
        // Finds the end of a group that starts together. In the pause case Restart, Resume and
        // Home all start at 2.0, so `i` is 5 and `end` stops at 8.
        std::size_t end = i;
        while (end < c.rows.size() && c.rows[end].startsAt == at) ++end;
        // For a row at 0.0 this moment is already past, so no frame runs and the row is checked as
        // it stands right after `Show`. Later groups are checked 0.05 s before their start.
        RunUntil(shownAt + at - 0.05);
        // The scale must still be 0 before the last group too, which pins the change to the moment
        // when the last rows start.
        EXPECT_FLOAT_EQ(GameTime().TimeScale(), 0.0f) << "before " << c.rows[i].row;
        for (std::size_t k = i; k < end; ++k)
            EXPECT_TRUE(Waiting(Child(panel, c.rows[k].row))) << c.rows[k].row << " came in early";
        RunUntil(shownAt + at + 0.05);
        for (std::size_t k = i; k < end; ++k)
            EXPECT_FALSE(Waiting(Child(panel, c.rows[k].row)))
                << c.rows[k].row << " did not come in";
        i = end;
    }
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), c.finalTimeScale) << "as the last rows start";
    // Gives the last rows 0.6 s to finish their slide before the resting places are checked; the
    // earlier ones have had longer.
    RunUntil(shownAt + c.rows.back().startsAt + 0.6);
    for (const RowTiming& row : c.rows) EXPECT_TRUE(AtRest(Child(panel, row.row))) << row.row;
    for (std::string_view row : c.untouched) EXPECT_TRUE(Waiting(Child(panel, row))) << row;
}

// The three panels keep different rhythms. The pause rows follow at 0.3 s steps and its buttons
// come together at 2.0; the success panel waits 1.9 s after the skull and brings its buttons in at
// 4.3; the failure panel runs in 0.3 s steps to 2.1. The pause panel has earning rows wired as
// well, but they stay off screen, hence its `untouched` list.
INSTANTIATE_TEST_SUITE_P(Panels, PanelRowsTest,
                         ::testing::Values(PanelCase{PanelKind::Pause,
                                                     "Pause",
                                                     {{"Skull", 0.0},
                                                      {"killzombiesTitle", 0.3},
                                                      {"killzombies", 0.6},
                                                      {"TimeTitle", 0.9},
                                                      {"Timetext", 1.2},
                                                      {"Restart", 2.0},
                                                      {"Resume", 2.0},
                                                      {"Home", 2.0}},
                                                     {"EarningTextTitle", "EarningText"},
                                                     0.0f},
                                           PanelCase{PanelKind::Complete,
                                                     "Complete",
                                                     {{"Skull", 0.0},
                                                      {"killzombiesTitle", 1.9},
                                                      {"killzombies", 2.2},
                                                      {"TimeTitle", 2.5},
                                                      {"TimeText", 2.8},
                                                      {"EarningTextTitle", 3.1},
                                                      {"EarningText", 3.4},
                                                      {"DoubleCoin", 3.8},
                                                      {"Restart", 4.3},
                                                      {"Next", 4.3},
                                                      {"Home", 4.3}},
                                                     {},
                                                     Complete::kFrozenTimeScale},
                                           PanelCase{PanelKind::LevelFailed,
                                                     "LevelFailed",
                                                     {{"Skull", 0.0},
                                                      {"killzombiesTitle", 0.3},
                                                      {"killzombies", 0.6},
                                                      {"TimeTitle", 0.9},
                                                      {"TimeText", 1.2},
                                                      {"EarningTextTitle", 1.5},
                                                      {"EarningText", 1.8},
                                                      {"Restart", 2.1},
                                                      {"Home", 2.1}},
                                                     {},
                                                     LevelFailed::kFrozenTimeScale}),
                         [](const ::testing::TestParamInfo<PanelCase>& info) {
                             // The name becomes part of the test's name, so it has to be unique
                             // within the suite and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(ResultPanelsTest, CoinRowCountsUpOnTheSuccessPanelOnlyAndTheFailurePanelShowsZero) {
    Prefs().SetInt(keys::TotalEarning, 500);
    Pause& pause = MakePause();
    Complete& complete = MakeComplete();
    LevelFailed& failed = MakeFailed();
    Show(pause);
    Show(complete);
    Show(failed);
    // The two panels differ right after showing: the failure panel writes its zero at once, while
    // the success panel leaves the dash until its count begins.
    EXPECT_EQ(failed.EarningText->text, "0");
    EXPECT_EQ(complete.EarningText->text, "-");

    RunUntil(3.85);  // the count is under way
    // The label must hold a number by now. If the count had not begun, the text would still be the
    // dash and `std::stoi` would throw.
    const int partway = std::stoi(complete.EarningText->text);
    EXPECT_GT(partway, 0);
    EXPECT_LT(partway, complete.Earning);
    RunUntil(6.0);
    EXPECT_EQ(complete.EarningText->text, std::to_string(complete.Earning));
    // The pause panel counts its balance up for nothing to show.
    EXPECT_EQ(pause.EarningText->text, "-");
    // The coin sound starts over on every step of the count.
    ASSERT_TRUE(complete.sourcecoins);
    const auto& played = complete.sourcecoins->History();
    // The clip is 0.4 s long, but the count takes many steps, so more than ten starts show that
    // the sound is restarted and not left to play out.
    EXPECT_GT(played.size(), 10u);
    for (const PlayRecord& start : played) {
        EXPECT_EQ(start.clip, "coins");
        EXPECT_FALSE(start.loop);
    }
}

TEST_F(ResultPanelsTest, TheCoinCountRoundsHalvesToTheEvenNeighbour) {
    Complete& complete = MakeComplete();
    struct Case {
        float counted;
        const char* shown;
    };
    // A plain round-half-up would show 1 for 0.5 and 3 for 2.5; here they become 0 and 2, while
    // 1.5 and 3.5 go up to 2 and 4. Both 899.5 and 900.5 end at 900. These halves are exact in a
    // float, so they are true ties, and 2.49 and 2.51 check that other values round as usual.
    for (const Case& c : {Case{0.5f, "0"}, Case{1.5f, "2"}, Case{2.5f, "2"}, Case{3.5f, "4"},
                          Case{2.49f, "2"}, Case{2.51f, "3"}, Case{899.5f, "900"},
                          Case{900.5f, "900"}}) {
        SCOPED_TRACE(c.counted);
        // One step of the count-up, as the tween hands it over.
        complete.EarningCoins(c.counted);
        EXPECT_EQ(complete.EarningText->text, c.shown);
    }
}

// The counters and the clock belong to the mission controllers; these set them when the
// controllers carry them, and tell the test to skip otherwise.
struct KillRowCase {
    std::string_view name;
    bool storyMode;
    // Expected label texts, one per panel, in the order in which the test shows the panels.
    std::string_view pause, complete, failed;

    friend void PrintTo(const KillRowCase& c, std::ostream* os) { *os << c.name; }
};

class KillRowTest : public ResultPanelsTest, public ::testing::WithParamInterface<KillRowCase> {};

// Story and survival show the story counter (the success panel its target), the career shows its
// own kill count on all three.
TEST_P(KillRowTest, KillRowReadsTheCounterOfTheRunningMode) {
    const KillRowCase& c = GetParam();
    LevelManegs::StoryMode = c.storyMode;
    auto* story = GameObject::Create("ObjectivesHandler")->AddComponent<ObjectivesHandler>();
    auto* career = GameObject::Create("GameControllerMap")->AddComponent<GameControllerMap>();
    // The three counters get different values so that a panel reading the wrong one is caught.
    // They are set after the components are added and no frame runs before the panels read them,
    // so the controllers' start steps cannot change them in between.
    story->TotalEnemies2 = 5;
    story->TotalEnemies3 = 3;
    career->kill_enemies = 7;
    Pause& pause = MakePause();
    Complete& complete = MakeComplete();
    LevelFailed& failed = MakeFailed();
    Show(pause);
    Show(complete);
    Show(failed);
    EXPECT_EQ(pause.killzombies->text, c.pause);
    EXPECT_EQ(complete.killzombies->text, c.complete);
    EXPECT_EQ(failed.killzombies->text, c.failed);
}

INSTANTIATE_TEST_SUITE_P(Modes, KillRowTest,
                         ::testing::Values(KillRowCase{"Story", true, "3", "5", "3"},
                                           KillRowCase{"Career", false, "7", "7", "7"}),
                         [](const ::testing::TestParamInfo<KillRowCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ResultPanelsTest, TimeRowShowsMinutesAndSecondsPlayedAsTwoDigits) {
    auto* clock = GameObject::Create("TimeController")->AddComponent<TimeController>();
    // The clock holds the time left, so the time played is the difference: 300 - 235 = 65 s, shown
    // as "01:05". Both parts are padded to two digits.
    clock->TotalTime = 300.0f;
    clock->timeToCompleteLevel = 235.0f;
    Pause& pause = MakePause();
    Complete& complete = MakeComplete();
    Show(pause);
    Show(complete);
    EXPECT_EQ(pause.Timetext->text, "01:05");
    EXPECT_EQ(complete.TimeText->text, "01:05");
}

// With no clock and no counter in the scene the labels must still be written: they start as a
// dash, so the zeros prove that the panels filled them in.
TEST_F(ResultPanelsTest, RowsReadZeroWithoutTheirControllers) {
    Pause& pause = MakePause();
    LevelFailed& failed = MakeFailed();
    Show(pause);
    Show(failed);
    EXPECT_EQ(pause.Timetext->text, "00:00");
    EXPECT_EQ(failed.TimeText->text, "00:00");
    EXPECT_EQ(pause.killzombies->text, "0");
}

// ---------------------------------------------------------------- pause panel

TEST_F(ResultPanelsTest, PauseShownAgainStartsItsRowsOverAndTakesItsPanelsSource) {
    Pause& pause = MakePause();
    // The source is added after the script but before the first showing, so the panel has to look
    // it up when it is shown and not when it is created.
    AudioSource* panelSource = pause.GetGameObject().AddComponent<AudioSource>();
    Show(pause);
    EXPECT_EQ(pause.source.Get(), panelSource);

    RunUntil(1.0);
    Show(pause, false);
    RunUntil(1.2);
    Show(pause);  // the buttons now come in 2.0 s from here, not from the first showing
    // At 2.3 s the first showing's 2.0 s mark is past, so a timer left over from it would already
    // have moved the button. The second showing's mark is 3.2 s, which the check at 3.3 s lies
    // just behind.
    RunUntil(2.3);
    EXPECT_TRUE(Waiting(Child(pause, "Restart")));
    RunUntil(3.3);
    EXPECT_FALSE(Waiting(Child(pause, "Restart")));
}

// ---------------------------------------------------------------- success panel reward

TEST_F(ResultPanelsTest, RewardIsPaidWhenShownAndAgainOnEveryShowing) {
    Prefs().SetInt(keys::TotalEarning, 40);
    // Each showing adds 0.02 to this value: 0.5 becomes 0.52 after the first and 0.54 after the
    // second.
    Prefs().SetFloat(keys::Rewards, 0.5f);
    Complete& complete = MakeComplete();

    Show(complete);  // paid at once, before any row or count has run
    const int first = complete.Earning;
    EXPECT_GE(first, Complete::kMinReward);
    EXPECT_LE(first, Complete::kMaxReward);
    EXPECT_EQ(Prefs().GetInt(keys::TotalEarning), 40 + first);
    EXPECT_NEAR(Prefs().GetFloat(keys::Rewards), 0.52f, 1e-5f);

    RunUntil(1.0);
    // Hiding and showing again with no frame between still counts as a new showing, with a fresh
    // draw. The total keeps the first reward and adds the second, so `Earning` holds only the
    // latest one.
    Show(complete, false);
    Show(complete);
    const int second = complete.Earning;
    EXPECT_GE(second, Complete::kMinReward);
    EXPECT_LE(second, Complete::kMaxReward);
    EXPECT_EQ(Prefs().GetInt(keys::TotalEarning), 40 + first + second);
    EXPECT_NEAR(Prefs().GetFloat(keys::Rewards), 0.54f, 1e-5f);
}

TEST_F(ResultPanelsTest, RewardDrawsCoverTheWholeRangeAndNothingOutside) {
    Complete& complete = MakeComplete();
    // Both starting values lie outside the range on the far side, so the first draw replaces them.
    int lowest = 1000;
    int highest = 0;
    // The range 100 to 249 has 150 values. If they are equally likely, 2000 draws miss a given one
    // with a chance of about (149/150)^2000, roughly 1.5 in a million, so both ends can be
    // demanded exactly.
    for (int i = 0; i < 2000; ++i) {
        Show(complete);
        lowest = std::min(lowest, complete.Earning);
        highest = std::max(highest, complete.Earning);
        Show(complete, false);
    }
    EXPECT_EQ(lowest, 100);
    EXPECT_EQ(highest, 249);
}

TEST_F(ResultPanelsTest, EachShowingMakesOneQuietCoinSoundObject) {
    Complete& complete = MakeComplete();
    Show(complete);
    ASSERT_TRUE(complete.Coinscountingobject);
    ASSERT_TRUE(complete.sourcecoins);
    EXPECT_EQ(&complete.sourcecoins->GetGameObject(), complete.Coinscountingobject.Get());
    EXPECT_FALSE(complete.sourcecoins->loop);
    EXPECT_FALSE(complete.sourcecoins->playOnAwake);
    // The source is ready but silent after showing; sound begins only with the count.
    EXPECT_FALSE(complete.sourcecoins->IsPlaying());
    EXPECT_EQ(complete.sourcecoins->Clip(), complete.coinsounds);

    // The handle follows the object without keeping it alive, so it turns false once the object is
    // destroyed. The frame below is what lets that destruction happen.
    Handle<GameObject> first = complete.Coinscountingobject;
    Show(complete, false);
    Show(complete);
    engine.Frame();
    EXPECT_FALSE(first) << "the earlier showing's sound object is dropped";
    EXPECT_TRUE(complete.Coinscountingobject);
}

TEST_F(ResultPanelsTest, ResultAdvertShowsOnceBeforeThePanelsFirstFrame) {
    Complete& complete = MakeComplete();
    LevelFailed& failed = MakeFailed();
    Show(complete);
    Show(failed);
    // Showing alone asks for no advert; the request is made during the first frame, one from each
    // panel.
    EXPECT_EQ(ads->interstitials, 0);
    engine.Frame();
    EXPECT_EQ(ads->interstitials, 2);
    // Two more rounds of hiding and showing, each with a full frame, leave the total at 2. The
    // advert is tied to the life of the script, while the reward is tied to the showing.
    for (int i = 0; i < 2; ++i) {
        Show(complete, false);
        Show(failed, false);
        engine.Frame();
        Show(complete);
        Show(failed);
        engine.Frame();
    }
    EXPECT_EQ(ads->interstitials, 2);
}

// ---------------------------------------------------------------- double-coin video

TEST_F(ResultPanelsTest, WatchedVideoDoublesTheRewardOnTopAndLocksItsButton) {
    Complete& complete = MakeComplete();
    Show(complete);
    // The drawn reward is replaced by a known one, and the balance with it. The video doubles 150
    // to 300 and pays the full 300 on top of the 1000, giving 1300.
    complete.Earning = 150;
    Prefs().SetInt(keys::TotalEarning, 1000);
    // By 5.0 s the rows are in and the first count has ended, so the label text checked later can
    // only come from the count that the video starts.
    RunUntil(5.0);

    complete.AdVideoMoney();
    EXPECT_EQ(ads->videos, 1);
    EXPECT_EQ(Ads().RewardHandlerCount(), 1u);
    Ads().GiveReward();

    EXPECT_EQ(complete.Earning, 300);
    EXPECT_EQ(Prefs().GetInt(keys::TotalEarning), 1300);
    EXPECT_FALSE(complete.DoubleCoin->GetComponent<Button>()->interactable);
    EXPECT_FALSE(complete.DoubleCoin->GetComponent<bubbleEffectBig>()->Enabled());
    // The handler takes itself off after paying, which is why the repeated reward below changes
    // nothing.
    EXPECT_EQ(Ads().RewardHandlerCount(), 0u);
    // The label counts up to the new amount over time, so it gets 0.6 s before it is read. The
    // balance above is paid at once.
    RunUntil(5.6);
    EXPECT_EQ(complete.EarningText->text, "300");

    // A second reward of the network finds no handler: nothing more is paid.
    Ads().GiveReward();
    EXPECT_EQ(Prefs().GetInt(keys::TotalEarning), 1300);
    // A button that is not interactable refuses the press and returns false.
    EXPECT_FALSE(complete.DoubleCoin->GetComponent<Button>()->Press());
}

TEST_F(ResultPanelsTest, VideoFinishingAfterThePanelIsGonePaysNothing) {
    Complete& complete = MakeComplete();
    Show(complete);
    // Read after showing, because the showing itself pays. What remains to be checked is the video
    // alone.
    const int paid = Prefs().GetInt(keys::TotalEarning);
    complete.AdVideoMoney();
    // The panel goes away while its reward handler is still registered. The frame completes the
    // destruction, so the reward arrives when there is no panel left to pay for.
    Destroy(&complete.GetGameObject());
    engine.Frame();
    Ads().GiveReward();
    EXPECT_EQ(Prefs().GetInt(keys::TotalEarning), paid);
}

TEST_F(ResultPanelsTest, AskingForTheVideoTwiceLeavesOneHandler) {
    Complete& complete = MakeComplete();
    Show(complete);
    complete.Earning = 120;
    const int paid = Prefs().GetInt(keys::TotalEarning);
    complete.AdVideoMoney();
    complete.AdVideoMoney();
    Ads().GiveReward();
    // One handler pays 2 x 120 = 240. With two registered, the second would double again and add
    // 480, for 720 in all.
    EXPECT_EQ(Prefs().GetInt(keys::TotalEarning), paid + 240);
}

// The success panel leaves the game at 0.001, yet its buttons still lead on: the mission
// controller's waits count real time.
TEST_F(ResultPanelsTest, ButtonsStillLeadOnAfterTheSuccessPanelAlmostFreezesTheGame) {
    // The level's builder creates its own game manager, so reloading the scene gives a new one and
    // the restart can be recognised by that.
    engine.scenes.SetBuildList({{"Level", [](Scene&) {
                                     GameObject::Create("GameManager")->AddComponent<GameManager>();
                                 }}});
    engine.scenes.LoadScene("Level");
    // Loading only requests the switch; this carries it out, so the manager exists before the
    // panel is wired to it.
    engine.scenes.ApplyPendingSwitch();
    // A handle, not an address: the rebuilt controller may well land where the old one was.
    const Handle<GameManager> before = GameManager::instance;
    ASSERT_TRUE(before);
    Complete& complete = MakeComplete();
    // The click is bound by type and method name as text, so both strings have to match the
    // controller exactly.
    complete.Restart->AddComponent<Button>()->AddClick(&before->GetGameObject(), "GameManager",
                                                       "OnRestart");

    const double shownAt = GameTime().realtimeSinceStartup;
    Show(complete);
    // The last rows start at 4.3 s, and only then does the scale drop. At 5.0 s the button is in
    // place and the game is almost frozen.
    RunUntil(shownAt + 5.0);
    ASSERT_FLOAT_EQ(GameTime().TimeScale(), Complete::kFrozenTimeScale);
    ASSERT_TRUE(complete.Restart->GetComponent<Button>()->Press());
    // The press falls at 5.0 s and the restart between 10.9 and 11.2 s, so the wait is about 6 s
    // of real time. Counted in game time at a scale of 0.001 it would take around 6000 s.
    RunUntil(shownAt + 10.9);
    ASSERT_TRUE(before) << "restarted too early";
    EXPECT_EQ(GameManager::instance, before);
    RunUntil(shownAt + 11.2);
    // The old handle must be empty and the shared instance filled again: together they show a
    // rebuilt level and not a surviving controller.
    EXPECT_FALSE(before) << "the level was not restarted";
    EXPECT_TRUE(GameManager::instance);
    EXPECT_EQ(Scenes().ActiveScene().Name(), "Level");
}

// ---------------------------------------------------------------- older panel manager

class UIManagerTest : public EngineTest {
protected:
    // The interface is built by a scene in the build list and not directly, so that the restart
    // button can load "Arena" again. The empty "Lobby" is never entered by these tests.
    UIManagerTest() {
        ResetProcessState();
        engine.scenes.SetBuildList(
            {{"Lobby", [](Scene&) {}}, {"Arena", [this](Scene&) { Build(); }}});
        engine.scenes.LoadScene("Arena");
        engine.scenes.ApplyPendingSwitch();
    }

    // Runs on every load of "Arena" and points `manager` at the newest copy. A test that reloads
    // the level keeps a handle to the old one, as the raw pointer moves on to its successor.
    void Build() {
        GameObject* root = GameObject::Create("UI");
        // The root stays off until its parts are wired, and is switched on as the last step. The
        // manager would otherwise wake with empty fields.
        root->SetActive(false);
        manager = root->AddComponent<UIManager>();
        auto part = [root](std::string_view name, bool active) {
            GameObject* object = GameObject::Create(name, root);
            object->SetActive(active);
            return Handle<GameObject>(object);
        };
        // The play interface starts on and the panels start off, as in a running level, so a
        // switch in either direction can be seen.
        manager->Map = part("Map", true);
        manager->ZoombieCountingBar = part("ZoombieCountingBar", true);
        manager->Healthbar = part("Healthbar", true);
        manager->TimeBar = part("TimeBar", true);
        manager->PauseButton = part("PauseButton", true);
        manager->controls = part("controls", true);
        manager->pauseMenu = part("pauseMenu", false);
        manager->gameFailed = part("gameFailed", false);
        manager->gameComplete = part("gameComplete", false);
        manager->loading = part("loading", false);
        manager->Tutorial = part("Tutorial", true);
        manager->TutorialText = part("TutorialText", true)->AddComponent<Text>();
        manager->FadeImage = part("FadeImage", false);
        Image* fade = manager->FadeImage->AddComponent<Image>();
        // The fade starts fully transparent; its alpha is what the tests read as the progress of
        // the fade.
        fade->color.a = 0.0f;
        manager->VictorySign = part("VictorySign", true);
        manager->VictorySign->GetTransform().SetLocalPosition(kOffScreen);
        manager->DefeatSign = part("DefeatSign", true);
        manager->DefeatSign->GetTransform().SetLocalPosition(kOffScreen);
        manager->Source = root->AddComponent<AudioSource>();
        manager->Victory = MakeClip("victory", 2.0f);
        manager->Defeat = MakeClip("defeat", 2.0f);
        root->SetActive(true);
    }

    ~UIManagerTest() override { ResetProcessState(); }

    float FadeAlpha() const { return manager->FadeImage->GetComponent<Image>()->color.a; }
    bool Active(const Handle<GameObject>& object) const { return object->ActiveSelf(); }

    UIManager* manager = nullptr;
};

TEST_F(UIManagerTest, PublishesItselfAndKeepsTheGameRunningAwake) {
    EXPECT_EQ(UIManager::instance.Get(), manager);
    EXPECT_EQ(App().targetFrameRate, 60);
    // The manager puts the game back to full speed within one frame, so a slower scale set from
    // outside does not last.
    GameTime().SetTimeScale(0.3f);
    engine.Frame();
    EXPECT_EQ(App().sleepTimeout, -1);
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 1.0f);
}

TEST_F(UIManagerTest, PlayInterfaceAndPanelsSwitchTogether) {
    const std::vector<Handle<GameObject>> play = {manager->Map,         manager->ZoombieCountingBar,
                                                  manager->Healthbar,   manager->TimeBar,
                                                  manager->PauseButton, manager->controls};
    manager->ClearUI();
    for (const auto& part : play) EXPECT_FALSE(Active(part)) << part->Name();
    manager->showUI();
    for (const auto& part : play) EXPECT_TRUE(Active(part)) << part->Name();

    // Opening a panel does not close the others, so all three can be up together, and `ClearPanel`
    // has to close them in one go.
    manager->pauseFunction();
    manager->FailedFunction();
    manager->LevelComplete();
    EXPECT_TRUE(Active(manager->pauseMenu) && Active(manager->gameFailed) &&
                Active(manager->gameComplete));
    manager->ClearPanel();
    EXPECT_FALSE(Active(manager->pauseMenu) || Active(manager->gameFailed) ||
                 Active(manager->gameComplete));

    manager->SkipTutorial();
    EXPECT_FALSE(Active(manager->Tutorial));
    EXPECT_FALSE(manager->TutorialText->GetGameObject().ActiveSelf());
    manager->Wait();
    // The flag is already set when the call returns; no frame is needed.
    EXPECT_TRUE(manager->gameOver);
}

struct FadeCase {
    // Both the method called by name and the name of the test case, so it has to match the method
    // exactly.
    std::string_view button;
    /// What a second after the press looks like.
    std::function<void(UIManagerTest&, const Handle<UIManager>& before)> check;

    friend void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.button; }
};

// The checks are free lambdas, which cannot reach the fixture's protected members. These public
// forwarders open just what they need, and the lambdas cast their `UIManagerTest&` to this type;
// the cast holds because this suite's test passes itself.
class UIManagerFadeTest : public UIManagerTest, public ::testing::WithParamInterface<FadeCase> {
public:
    float Alpha() const { return FadeAlpha(); }
    Engine& TheEngine() { return engine; }
    bool Said(std::string_view part) const { return Logged(part); }
};

// Each fading button runs even from a frozen game: time goes back to 1, the screen fades to
// black over a second, and only then does the button's delayed call run.
TEST_P(UIManagerFadeTest, FadesOutForASecondThenRunsItsDelayedCall) {
    const Handle<UIManager> before = manager;
    // Opens the pause menu first, so the test can see that it stays up during the fade, and the
    // resume case has something to close.
    manager->pauseFunction();
    GameTime().SetTimeScale(0.0f);
    // Calling by name returns a status, so a misspelt button fails here and not later as a missing
    // effect.
    ASSERT_EQ(manager->CallOperation(GetParam().button), CallStatus::Ok);
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 1.0f);
    EXPECT_TRUE(Active(manager->FadeImage));

    // At 60 frames a second, 54 frames are 0.9 s: nearly black, but not done. The 8 frames after
    // it bring the total to 62, just past the full second, when the delayed call must have run.
    engine.Frames(54);
    EXPECT_GT(FadeAlpha(), 0.7f);
    EXPECT_TRUE(Active(manager->pauseMenu)) << "nothing happens before the fade is done";
    EXPECT_FALSE(engine.scenes.HasPendingSwitch());
    engine.Frames(8);
    GetParam().check(*this, before);
}

INSTANTIATE_TEST_SUITE_P(Buttons, UIManagerFadeTest,
                         ::testing::Values(
                             // Neither the menu nor the next button names a scene of our build
                             // list: the load is refused with an error line and the level stays.
                             FadeCase{"MenuFun",
                                      [](UIManagerTest& t, const Handle<UIManager>& before) {
                                          auto& f = static_cast<UIManagerFadeTest&>(t);
                                          EXPECT_TRUE(f.Said("\"MainMenu\""));
                                          // A requested switch would take effect in this frame, so
                                          // a level still standing after it shows that the load
                                          // was really refused.
                                          f.TheEngine().Frame();
                                          EXPECT_TRUE(before);
                                          EXPECT_EQ(UIManager::instance, before);
                                          EXPECT_EQ(Scenes().ActiveScene().Name(), "Arena");
                                      }},
                             FadeCase{"NextFunction",
                                      [](UIManagerTest& t, const Handle<UIManager>& before) {
                                          auto& f = static_cast<UIManagerFadeTest&>(t);
                                          EXPECT_TRUE(f.Said("\"MainMenu\""));
                                          f.TheEngine().Frame();
                                          EXPECT_TRUE(before);
                                          EXPECT_EQ(UIManager::instance, before);
                                      }},
                             FadeCase{"RestartFun",
                                      [](UIManagerTest& t, const Handle<UIManager>& before) {
                                          auto& f = static_cast<UIManagerFadeTest&>(t);
                                          f.TheEngine().Frame();
                                          EXPECT_EQ(Scenes().ActiveScene().Name(), "Arena");
                                          // The old manager has to be gone although the scene's
                                          // name is unchanged; the name alone could not tell a
                                          // reload from no reload.
                                          EXPECT_FALSE(before) << "the level is built anew";
                                          EXPECT_TRUE(UIManager::instance);
                                      }},
                             FadeCase{"ResumeFun",
                                      [](UIManagerTest& t, const Handle<UIManager>& before) {
                                          auto& f = static_cast<UIManagerFadeTest&>(t);
                                          EXPECT_FALSE(before->pauseMenu->ActiveSelf());
                                          EXPECT_FALSE(before->FadeImage->ActiveSelf());
                                          // Resuming clears the fade about when its tween ends, so
                                          // a few more frames are run to catch a late step that
                                          // would write the alpha again.
                                          f.TheEngine().Frames(3);
                                          EXPECT_FLOAT_EQ(f.Alpha(), 0.0f)
                                              << "the fade's last step must not darken it again";
                                          EXPECT_FALSE(f.TheEngine().scenes.HasPendingSwitch());
                                      }}),
                         [](const ::testing::TestParamInfo<FadeCase>& info) {
                             return std::string(info.param.button);
                         });

TEST_F(UIManagerTest, ExitButtonsAskForASceneWeDoNotHaveAndStay) {
    const Handle<UIManager> before = manager;
    manager->BackButton();
    EXPECT_TRUE(Active(manager->loading));
    manager->Yes();
    // The scene name here contains a space, unlike the "MainMenu" of the fading buttons. It is not
    // in the build list either, so the load is refused and the level stays.
    EXPECT_TRUE(Logged("\"Main Menu\""));
    engine.Frame();
    EXPECT_TRUE(before) << "the level was left";
    EXPECT_EQ(UIManager::instance, before);
}

struct ResultSignCase {
    std::string_view call;
    std::string_view sign;
    std::string_view clip;
    std::string_view panel;

    friend void PrintTo(const ResultSignCase& c, std::ostream* os) { *os << c.call; }
};

class UIManagerResultTest : public UIManagerTest,
                            public ::testing::WithParamInterface<ResultSignCase> {};

TEST_P(UIManagerResultTest, SignSpringsInWithItsSoundAndItsPanelFollowsThreeSecondsLater) {
    const ResultSignCase& c = GetParam();
    // Looping and a low volume are set on purpose. The sound has to be played once at full volume
    // all the same, so the call must override both settings.
    manager->Source->loop = true;
    manager->Source->SetVolume(0.2f);
    ASSERT_EQ(manager->CallOperation(c.call), CallStatus::Ok);

    EXPECT_FALSE(Active(manager->Healthbar)) << "the play interface is cleared";
    const PlayRecord* played = manager->Source->LastPlayed();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->clip, c.clip);
    EXPECT_FALSE(played->loop);
    EXPECT_FLOAT_EQ(played->volume, 1.0f);

    GameObject& sign = *manager->GetGameObject().FindChild(c.sign);
    // After 40 frames, about 0.67 s, the sign must have settled at the centre; the tolerance of
    // 0.01 leaves room for the last of the spring.
    engine.Frames(40);
    EXPECT_TRUE(Near(sign.GetTransform().LocalPosition(), Vec3::Zero(), 1e-2f));
    GameObject& panel = *manager->GetGameObject().FindChild(c.panel);
    // Brackets the three seconds: 40 + 135 = 175 frames are about 2.92 s, with the panel still
    // off, and 10 more make 185, about 3.08 s, with it on.
    engine.Frames(135);
    EXPECT_FALSE(panel.ActiveSelf());
    engine.Frames(10);
    EXPECT_TRUE(panel.ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Results, UIManagerResultTest,
    ::testing::Values(ResultSignCase{"Complete_On_Delay", "VictorySign", "victory", "gameComplete"},
                      ResultSignCase{"Failed_On_Delay", "DefeatSign", "defeat", "gameFailed"}),
    [](const ::testing::TestParamInfo<ResultSignCase>& info) {
        return std::string(info.param.call);
    });

}  // namespace
}  // namespace platform::test
