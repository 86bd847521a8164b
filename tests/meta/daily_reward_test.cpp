/*
 * Plays the daily reward calendar through the lobby scene on a clock the tests move by hand, and
 * checks the tiles, the panel and the saved keys. The saved store and the clock belong to one
 * engine and outlive a scene load, so launching, claiming, moving the clock and launching again
 * acts out a player's days. Claimed days and the last offer's moment have to be in the store
 * before the lobby is entered, because the calendar reads them as it starts. Two tests call the
 * payment directly to look at what each day writes, and the last one builds a calendar by hand in
 * an empty scene.
 */
#include "meta/daily_reward.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/process_state.h"
#include "content/scenes.h"
#include "frontend/main_menu_script.h"
#include "platform/base/date_time.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "presentation/bubble_effect_big.h"
#include "state/saved_keys.h"

using namespace platform;

namespace {

// The moments in these tests are counted from here. The dereference relies on the six parts
// forming a real date.
const DateTime kFirstMorning = *DateTime::FromParts(2026, 3, 2, 9, 0, 0);

// Clock() casts the engine's clock to a ManualClock, so the engine has to be built with this
// configuration.
EngineConfig OnAManualClock() {
    EngineConfig config;
    config.clockStart = kFirstMorning;
    return config;
}

std::string DayKey(int day) {
    return keys::Numbered(keys::RewardCollectDay, day);
}

/// The reward calendar of the shipped lobby, on a clock the test moves.
class DailyRewardTest : public ::testing::Test {
protected:
    Engine engine{OnAManualClock()};

    // The engine is a member, so it already exists when this body runs and still exists while the
    // destructor's body runs. The process-wide state is therefore reset both times with an engine
    // alive, and nothing is carried from one test to the next.
    DailyRewardTest() {
        ResetProcessState();
        engine.scenes.SetBuildList(content::BuildList());
    }
    ~DailyRewardTest() override { ResetProcessState(); }

    // Casting to a reference throws std::bad_cast if the clock is of another kind, where a pointer
    // cast would give null.
    ManualClock& Clock() { return dynamic_cast<ManualClock&>(*engine.clock); }
    PrefsStore& Store() { return *engine.prefs; }

    /// Enters the lobby afresh, as after a launch or coming back from a level, and goes on past
    /// the privacy notice it opens on unless told not to; returns once the calendar has started.
    DailyReward& Launch(bool acceptNotice = true) {
        engine.scenes.LoadScene(content::kLobby);
        engine.Frames(2);
        if (acceptNotice) AcceptNotice();
        GameObject* controller = GameObject::Find("DailyReward");
        // ASSERT_NE needs a function returning void, so this one can only use EXPECT_NE.
        // AcceptNotice returns void and can assert, but a failure there ends AcceptNotice alone
        // and Launch goes on.
        EXPECT_NE(controller, nullptr);
        return *controller->GetComponent<DailyReward>();
    }

    void AcceptNotice() {
        GameObject* accept = MainMenuScript::instance->privacyPolicyPanel->FindChild("AcceptButton");
        ASSERT_NE(accept, nullptr);
        ASSERT_TRUE(accept->GetComponent<Button>()->Press());
        engine.Frame();
    }

    // Looked up at each call because Launch loads the lobby afresh; a panel pointer kept from
    // before would belong to the earlier scene. Entry 5 of UIMenu is the calendar, entry 0 the
    // main menu.
    static GameObject* Panel() { return MainMenuScript::instance->UIMenu[5].Get(); }
    static GameObject* Tile(int day) {
        return Panel()->FindChild("Days/Day" + std::to_string(day));
    }
    static bool Glows(int day) { return Tile(day)->FindChild("Glow")->ActiveSelf(); }
    static bool Ticked(int day) { return Tile(day)->FindChild("Tick")->ActiveSelf(); }
    // The glow and the tick are child objects switched on and off, while the pulse is a component
    // on the tile itself, so this asks whether it is enabled.
    static bool Pulses(int day) { return Tile(day)->GetComponent<bubbleEffectBig>()->Enabled(); }
    static Button& ClaimButton() {
        return *Panel()->FindChild("ClaimButton")->GetComponent<Button>();
    }
    /// The one glowing tile, or -1.
    static int Offered() {
        int lit = -1;
        for (int day = 0; day < DailyReward::kDays; ++day) {
            // The loop goes on past the first glowing tile so that a second one is reported too.
            if (!Glows(day)) continue;
            EXPECT_EQ(lit, -1) << "two tiles glow";
            lit = day;
        }
        return lit;
    }

    /// A player whose days 0 ... `last` are claimed and whose last offer was `ago`.
    void ClaimedUpTo(int last, TimeSpan ago) {
        // ClaimedUpTo(4, ten days) sets the keys of days 0 to 4 to 1 and leaves day 5 as the first
        // without one. Call it before Launch, with the clock already where the test wants it.
        for (int day = 0; day <= last; ++day) Store().SetInt(DayKey(day), 1);
        Store().SetString(keys::DayInitialized, (Clock().Now() - ago).ToText());
    }

    std::string SavedStart() { return Store().GetString(keys::DayInitialized); }

    // Counts 60 frames to a second. The added half rounds to the nearest frame, since the cast
    // cuts off the fraction: 2.9 seconds gives 174 frames even if the product falls just under
    // 174.
    void Seconds(double seconds) { engine.Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(DailyRewardTest, TheFirstLaunchOffersDayZeroWhichPaysNothingAndPutsThePanelAway) {
    // The welcome waits behind the privacy notice; until it is seen, no wait has started.
    DailyReward& reward = Launch(false);
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_FALSE(Store().HasKey(keys::DayInitialized));
    // Half a second more behind the notice shows that the missing key is not just a matter of a
    // late frame.
    engine.Frames(30);
    EXPECT_FALSE(Store().HasKey(keys::DayInitialized));
    AcceptNotice();
    EXPECT_TRUE(MainMenuScript::instance->UIMenu[0]->ActiveSelf());
    EXPECT_TRUE(Panel()->ActiveSelf());
    EXPECT_EQ(Offered(), 0);
    EXPECT_TRUE(Pulses(0));
    EXPECT_FALSE(Ticked(0));
    EXPECT_EQ(reward.TodayIndex, 0);
    EXPECT_EQ(DateTime::Parse(SavedStart()), DailyReward::startDate);
    // The offer is stamped with the clock's time at the moment it is made, a few frames after the
    // start at most, hence a bound and not an exact match.
    EXPECT_LT(*DailyReward::startDate - kFirstMorning, TimeSpan::FromSeconds(1.0));

    ASSERT_TRUE(ClaimButton().Press());
    EXPECT_EQ(Store().GetInt(DayKey(0)), 1);
    // Day 0 does not even create the balance key, which is stricter than finding a balance of 0.
    EXPECT_FALSE(Store().HasKey(keys::TotalEarning));
    EXPECT_TRUE(Ticked(0));
    EXPECT_FALSE(Glows(0));
    EXPECT_FALSE(Pulses(0));
    EXPECT_FALSE(ClaimButton().interactable);
    EXPECT_FALSE(ClaimButton().GetComponent<bubbleEffectBig>()->Enabled());
    EXPECT_TRUE(reward.AnimAtor->Enabled());
    // The claim made the button not interactable, so a second press is refused.
    EXPECT_FALSE(ClaimButton().Press());

    // The two waits bracket the three seconds the panel stays after a claim: still there after 174
    // frames, gone after 186.
    Seconds(2.9);
    EXPECT_TRUE(Panel()->ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_EQ(MainMenuScript::instance->EarningText->text, "0");
    EXPECT_EQ(MainMenuScript::instance->GunPanelEarningText->text, "$ 0");
    // The main menu the notice brought in is still there to go on from.
    EXPECT_TRUE(MainMenuScript::instance->UIMenu[0]->ActiveSelf());
}

TEST_F(DailyRewardTest, TheNextDayComesOnlyAfterAWholeDaySinceTheLastOffer) {
    struct Case {
        const char* name;
        TimeSpan moved;
        bool offered;
        /// The last offer lies more than a day after the clock: it is put right to now.
        bool fromTheFuture = false;
    };
    // The first two rows bracket the limit of one day. Three days away still offers day 1 and not
    // day 3, and a last offer one day ahead of the clock is kept as it is, while one two days
    // ahead is replaced.
    const std::vector<Case> cases = {
        {"23h59m", TimeSpan::FromMinutes(23 * 60 + 59), false},
        {"24h", TimeSpan::FromHours(24), true},
        {"three days", TimeSpan::FromDays(3), true},
        {"clock set back an hour", TimeSpan::FromHours(-1), false},
        {"clock set back a day", TimeSpan::FromHours(-24), false},
        {"clock set back two days", TimeSpan::FromDays(-2), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has to begin as a first launch. A day claimed in the case before would shift
        // the day on offer, and an old log line could satisfy the check at the end.
        Store().DeleteAll();
        engine.log.Clear();
        Clock().Set(kFirstMorning);
        Launch();
        ClaimButton().Press();
        // Taken before the clock moves, so that any later rewriting of the moment shows as a
        // different text.
        const std::string firstOffer = SavedStart();

        Clock().Advance(c.moved);
        DailyReward& reward = Launch();
        EXPECT_EQ(Panel()->ActiveSelf(), c.offered);
        EXPECT_EQ(Offered(), c.offered ? 1 : -1);
        EXPECT_EQ(reward.TodayIndex, c.offered ? 1 : 0);
        // Only an offer, or a last offer from the future, restarts the wait.
        EXPECT_EQ(SavedStart() != firstOffer, c.offered || c.fromTheFuture);
        EXPECT_EQ(engine.log.Contains("the saved moment DayInitialized"), c.fromTheFuture);
    }
}

TEST_F(DailyRewardTest, AClockSetBackLosesNoDay) {
    Launch();
    ClaimButton().Press();
    Clock().Advance(TimeSpan::FromDays(-3));
    Launch();
    // The last offer, now three days ahead, counts as made now.
    EXPECT_EQ(DailyReward::GetDaysPassed(), 0);
    EXPECT_EQ(Offered(), -1);
    // Back on the right date a day after the first launch, day 1 is there.
    Clock().Set(kFirstMorning + TimeSpan::FromHours(24) + TimeSpan::FromSeconds(1.0));
    // The wait was restarted three days before the first launch, so about four days have passed by
    // now, yet only the next unclaimed day is offered.
    Launch();
    EXPECT_EQ(Offered(), 1);
}

TEST_F(DailyRewardTest, EachDayWritesItsRewardAndNothingElse) {
    using Keys = std::map<std::string, int>;
    const Keys chaptersOneToFour = {
        {"AvailMissions1", 1}, {"AvailMissions2", 2}, {"AvailMissions3", 3}, {"AvailMissions4", 4}};
    Keys day13 = chaptersOneToFour;
    day13.insert({{"LeveliNDEX", 9},
                  {"LeveliNDEXtwo", 19},
                  {"LeveliNDEXthree", 29},
                  {"LeveliNDEXfour", 44}});
    // Each row gives the values after payment, starting from 100 coins and 2 kits: day 4 adds 900
    // to make 1000, day 7 adds 5 kits to make 7, day 14 adds 2500 to make 2600. Days -1 and 16 lie
    // outside the calendar and must write nothing.
    const std::vector<std::pair<int, Keys>> cases = {
        {-1, {}},
        {0, {}},
        {1, {{"AvailMissions1", 1}, {"AvailMissions2", 2}}},
        {2, {{"AvailMissions2", 2}, {"AvailMissions3", 3}, {"AvailMissions4", 4}}},
        {3, {{"MP5", 1}}},
        {4, {{"TotalEarning", 1000}}},
        {5, {{"HMG", 1}}},
        {6, {{"TotalEarning", 1600}}},
        {7, {{"FirstAidKit", 7}}},
        {8, {{"TotalEarning", 2100}}},
        {9, {{"TotalEarning", 2600}}},
        {10, {{"FirstAidKit", 12}}},
        {11,
         {{"machinegun", 1},
          {"ak47", 1},
          {"SNIPER", 1},
          {"SHOTGUN", 1},
          {"MP5", 1},
          {"SMG", 1},
          {"SCRIFLE", 1},
          {"HMG", 1},
          {"UZI", 1},
          {"M16", 1},
          {"UMP45", 1}}},
        {12, {{"FirstAidKit", 17}}},
        {13, day13},
        {14, {{"TotalEarning", 2600}}},
        {15, {{"TotalEarning", 2600}}},
        {16, {}},
    };
    DailyReward& reward = Launch();
    for (const auto& [day, written] : cases) {
        SCOPED_TRACE("day " + std::to_string(day));
        // This also removes the offer moment saved by Launch, which would otherwise turn up in the
        // comparison of the whole store.
        Store().DeleteAll();
        // A balance and kits held before, so the additions show.
        Keys expected = {{"TotalEarning", 100}, {"FirstAidKit", 2}};
        for (const auto& [key, value] : expected) Store().SetInt(key, value);
        for (const auto& [key, value] : written) expected[key] = value;

        reward.Rewardsperday(day);
        // Comparing every stored entry catches a key written by mistake. It also shows that
        // Rewardsperday only pays: the key marking a day as claimed is not among those expected.
        Keys stored;
        for (const PrefsStore::Entry& e : Store().Entries()) {
            EXPECT_EQ(e.type, PrefsStore::Type::Int) << e.key;
            stored[e.key] = e.intValue;
        }
        EXPECT_EQ(stored, expected);
    }
}

TEST_F(DailyRewardTest, DayThirteenNeverLowersProgressAlreadyMade) {
    DailyReward& reward = Launch();
    // Each chapter is raised on its own and only if it is behind: 15 and 30 stay above 9 and 19,
    // 20 rises to 29, and the chapter with no key gets 44.
    Store().SetInt("LeveliNDEX", 15);
    Store().SetInt("LeveliNDEXtwo", 30);
    Store().SetInt("LeveliNDEXthree", 20);
    reward.Rewardsperday(13);
    EXPECT_EQ(Store().GetInt("LeveliNDEX"), 15);
    EXPECT_EQ(Store().GetInt("LeveliNDEXtwo"), 30);
    EXPECT_EQ(Store().GetInt("LeveliNDEXthree"), 29);
    EXPECT_EQ(Store().GetInt("LeveliNDEXfour"), 44);
}

TEST_F(DailyRewardTest, AnOfferNotClaimedComesBackADayAfterTheOffer) {
    // Thirty hours is past the one-day wait, so day 3 is due at once, and making the offer
    // restarts the wait without a claim.
    ClaimedUpTo(2, TimeSpan::FromHours(30));
    Launch();
    EXPECT_EQ(Offered(), 3);
    const std::string offer = SavedStart();
    EXPECT_EQ(DateTime::Parse(offer), DailyReward::startDate);

    Clock().Advance(TimeSpan::FromHours(1));
    Launch();
    EXPECT_EQ(Offered(), -1);
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_TRUE(Ticked(1));
    EXPECT_TRUE(Ticked(2));
    EXPECT_FALSE(Ticked(3));
    EXPECT_EQ(SavedStart(), offer);

    // With the hour before, this makes 24 hours since the offer. Day 3 has no key yet, so it is
    // offered again instead of day 4.
    Clock().Advance(TimeSpan::FromHours(23));
    DailyReward& reward = Launch();
    EXPECT_EQ(Offered(), 3);
    EXPECT_EQ(reward.TodayIndex, 3);
    ClaimButton().Press();
    EXPECT_EQ(Store().GetInt(DayKey(3)), 1);
    EXPECT_EQ(Store().GetInt("MP5"), 1);
}

TEST_F(DailyRewardTest, TenDaysAwayStillGiveOneDayPerOffer) {
    ClaimedUpTo(4, TimeSpan::FromDays(10));
    Launch();
    EXPECT_EQ(Offered(), 5);
    ClaimButton().Press();
    EXPECT_EQ(Store().GetInt("HMG"), 1);
    // Lets the three seconds after the claim run out before the lobby is loaded again.
    Seconds(3.1);

    Launch();
    EXPECT_EQ(Offered(), -1);
    for (int day = 1; day <= 5; ++day) EXPECT_TRUE(Ticked(day)) << day;
    Clock().Advance(TimeSpan::FromHours(24));
    Launch();
    EXPECT_EQ(Offered(), 6);
}

TEST_F(DailyRewardTest, AfterDayFifteenTheCalendarNeverShowsAgain) {
    Store().SetInt(keys::TotalEarning, 40);
    ClaimedUpTo(14, TimeSpan::FromDays(1));
    DailyReward& reward = Launch();
    EXPECT_EQ(Offered(), 15);
    ClaimButton().Press();
    // Nothing pays a day twice, whoever asks.
    reward.CallOperation("ClaimTodaysReward");
    // 40 coins and one payment of 2500; a second payment would give 5040. The direct call matters
    // because it goes round the disabled button.
    EXPECT_EQ(Store().GetInt(keys::TotalEarning), 2540);
    Seconds(3.1);
    EXPECT_EQ(MainMenuScript::instance->EarningText->text, "2540");
    EXPECT_EQ(MainMenuScript::instance->GunPanelEarningText->text, "$ 2540");

    const std::string lastOffer = SavedStart();
    // The moves add up, so the second launch is 31 days after the last offer. The saved moment
    // staying the same shows that no offer was made unseen.
    for (int days : {1, 30}) {
        SCOPED_TRACE(days);
        Clock().Advance(TimeSpan::FromDays(days));
        Launch();
        EXPECT_FALSE(Panel()->ActiveSelf());
        EXPECT_EQ(Offered(), -1);
        EXPECT_EQ(SavedStart(), lastOffer);
    }
}

TEST_F(DailyRewardTest, AnUnreadableSavedDateIsLoggedAndTheCalendarGoesOn) {
    struct Case {
        const char* name;
        void (*store)(PrefsStore&);
        const char* why;
    };
    const std::vector<Case> cases = {
        {"another date format",
         [](PrefsStore& s) { s.SetString(keys::DayInitialized, "03/02/2026 9:00 AM"); },
         "\"03/02/2026 9:00 AM\""},
        {"empty text", [](PrefsStore& s) { s.SetString(keys::DayInitialized, ""); }, "\"\""},
        {"not text", [](PrefsStore& s) { s.SetInt(keys::DayInitialized, 20260302); },
         "not stored as text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteAll();
        Clock().Set(kFirstMorning);
        // These claimed days must survive the unreadable moment, and they make day 4 the next one
        // due.
        for (int day = 0; day <= 3; ++day) Store().SetInt(DayKey(day), 1);
        c.store(Store());
        engine.log.Clear();

        Launch();
        EXPECT_TRUE(engine.log.Contains(
            "DailyReward: the saved offer moment DayInitialized cannot be read"));
        EXPECT_TRUE(engine.log.Contains(c.why));
        EXPECT_FALSE(Panel()->ActiveSelf());
        EXPECT_EQ(Offered(), -1);
        for (int day = 0; day <= 3; ++day) EXPECT_EQ(Store().GetInt(DayKey(day)), 1) << day;
        // The unreadable moment is replaced by the present one, so the player waits a day from now
        // instead of being offered a day at once.
        EXPECT_EQ(DateTime::Parse(SavedStart()), DailyReward::startDate);

        Clock().Advance(TimeSpan::FromHours(24));
        Launch();
        EXPECT_EQ(Offered(), 4);
    }
}

TEST_F(DailyRewardTest, OpenedFromTheMainMenuTheCalendarLeadsBackToIt) {
    // Two hours since the last offer means that nothing is due, so the lobby stays on the main
    // menu.
    ClaimedUpTo(0, TimeSpan::FromHours(2));
    Launch();
    MainMenuScript& menu = *MainMenuScript::instance;
    GameObject* mainMenu = menu.UIMenu[0].Get();
    GameObject* rewardButton = mainMenu->FindChild("RewardButton");
    // The main menu's buttons come in one after another.
    Seconds(3.0);
    ASSERT_TRUE(rewardButton->GetComponent<Button>()->Press());
    EXPECT_TRUE(Panel()->ActiveSelf());
    ASSERT_TRUE(Panel()->FindChild("BackButton")->GetComponent<Button>()->Press());
    EXPECT_TRUE(mainMenu->ActiveSelf());
    EXPECT_FALSE(Panel()->ActiveSelf());

    // With no day due there is nothing to claim: day 0 is ticked, not played out again.
    ASSERT_TRUE(rewardButton->GetComponent<Button>()->Press());
    EXPECT_TRUE(Ticked(0));
    EXPECT_EQ(Offered(), -1);
    EXPECT_FALSE(ClaimButton().interactable);
    EXPECT_FALSE(ClaimButton().Press());
    // Longer than the three seconds after which a claim puts the panel away, so a claim played out
    // again would show here as a closed panel.
    Seconds(3.1);
    EXPECT_TRUE(Panel()->ActiveSelf());
    EXPECT_FALSE(Panel()->FindChild("ClaimAnimation")->GetComponent<Animator>()->Enabled());
}

TEST_F(DailyRewardTest, TooFewTilesAreLoggedNotFollowedPastTheEnd) {
    engine.scenes.CreateEmptyScene("T");
    ClaimedUpTo(4, TimeSpan::FromDays(2));
    GameObject* panel = GameObject::Create("Panel");
    GameObject* tile = GameObject::Create("Day0", panel);
    auto* reward = GameObject::Create("Calendar")->AddComponent<DailyReward>();
    // The fields are filled before the first frame, in which the calendar starts and reads them.
    reward->RewardPanel = panel;
    reward->RewardBtn.emplace_back(tile->AddComponent<Button>());
    engine.Frame();
    // The day due comes from the saved keys and not from the number of tiles, so it is 5 although
    // only tile 0 exists.
    EXPECT_EQ(reward->TodayIndex, 5);
    EXPECT_TRUE(engine.log.Contains("DailyReward: no tile for day 1 (the calendar has 1)"));
    // Claiming a day that has no tile still pays its reward.
    reward->ClaimTodaysReward();
    EXPECT_EQ(Store().GetInt("HMG"), 1);
}

}  // namespace
