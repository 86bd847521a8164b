// The simulated advert network (when events arrive, and that dead or disposed ads get none)
// and the advert facade (the order sources are asked in, reward handlers, store pages).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/script.h"

namespace {

using platform::Ad;
using platform::AdNetwork;
using platform::AdsFacade;
using platform::GameObject;
using Events = std::vector<std::string>;

// Gives each test its own engine with an empty scene, the advert network taken from that engine,
// and one live object that adverts can be tied to. Callbacks append words to a shared list, which
// the tests empty and compare between frames.
class AdNetworkTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the engine already exists when the scene and
    // the holder are created in it.
    AdNetworkTest() {
        engine.scenes.CreateEmptyScene("T");
        holder = GameObject::Create("Holder");
    }

    /// Records every event of `ad` into `events`.
    void Watch(Ad& ad) {
        ad.onLoaded = [this] { events.push_back("loaded"); };
        ad.onLoadFailed = [this](const std::string& e) { events.push_back("failed: " + e); };
        ad.onImpressionLogged = [this] { events.push_back("impression"); };
        ad.onClicked = [this] { events.push_back("clicked"); };
        ad.onClosed = [this] { events.push_back("closed"); };
        // The two reward callbacks exist on rewarded videos alone. The cast looks at the real
        // type, so a video passed in as a plain Ad still gets them.
        if (auto* video = dynamic_cast<platform::RewardedVideoAd*>(&ad)) {
            video->onCompleted = [this] { events.push_back("completed"); };
            video->onRewardValidated = [this] { events.push_back("validated"); };
        }
    }

    // Registers, watches and starts loading an advert. Both setup steps come before Load: an
    // unregistered advert gets no events, and the callbacks must be in place before the result
    // comes. Despite the name, the advert is still loading on return, and the caller has to run a
    // frame before showing it.
    template <typename T>
    std::shared_ptr<T> Ready(std::shared_ptr<T> ad) {
        ad->RegisterWith(holder);
        Watch(*ad);
        EXPECT_EQ(ad->Load(), std::nullopt);
        return ad;
    }

    // Returns what was recorded and leaves the list empty, so each check sees just the events
    // since the previous Take.
    Events Take() { return std::exchange(events, {}); }

    // Declared before the network reference, which is initialised from it.
    platform::Engine engine;
    AdNetwork& network = engine.Get<AdNetwork>();
    GameObject* holder = nullptr;
    Events events;
};

TEST_F(AdNetworkTest, LoadResultArrivesTheNextFrameNotBefore) {
    auto ad = Ready(network.CreateInterstitial("p1"));
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(ad->IsLoaded());
    engine.Frame();
    EXPECT_EQ(Take(), Events{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(network.LoadRequests(), Events{"p1"});
    // A repeated Load on a loaded advert reports no error either, so the empty list after three
    // more frames is what shows that no second result was sent.
    EXPECT_EQ(ad->Load(), std::nullopt);  // already loaded: no second result
    engine.Frames(3);
    EXPECT_TRUE(Take().empty());
}

// Follows an advert that closes by itself. The impression, and the click if there is one, come in
// the first frame after Show. The closing events come showFrames frames later, with the reward
// events before the close.
TEST_F(AdNetworkTest, ShowingGivesTheEventsOfItsKindAndOutcome) {
    struct Case {
        const char* what;
        bool video;
        const char* command;
        bool clickThrough;
        Events afterShowing;
    };
    const Case cases[] = {
        {"interstitial", false, "watch", false, {"closed"}},
        {"interstitial tapped", false, "watch", true, {"closed"}},
        {"video watched", true, "watch", false, {"completed", "validated", "closed"}},
        {"video skipped", true, "skip", false, {"closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The command changes the network's settings and stays in force, so each row sets its own
        // outcome instead of inheriting the previous one.
        ASSERT_TRUE(network.ApplyCommand(c.command));
        network.Settings().clickThrough = c.clickThrough;
        // Both branches are converted to the base pointer so that one variable can hold either
        // kind.
        std::shared_ptr<Ad> ad = c.video ? std::shared_ptr<Ad>(network.CreateRewardedVideo("v"))
                                         : std::shared_ptr<Ad>(network.CreateInterstitial("i"));
        Ready(ad);
        engine.Frame();
        // Drops the "loaded" event so that the next check starts from an empty list.
        Take();
        ad->Show();
        EXPECT_TRUE(ad->IsShowing());
        engine.Frame();
        const Events shown =
            c.clickThrough ? Events{"impression", "clicked"} : Events{"impression"};
        EXPECT_EQ(Take(), shown);
        // With showFrames at 2, frame 1 after Show brings the impression, frame 2 is silent and
        // frame 3 closes. This call covers the silent frames and the next one the close.
        engine.Frames(network.Settings().showFrames - 1);
        EXPECT_TRUE(Take().empty()) << "closed too early";
        engine.Frame();
        EXPECT_EQ(Take(), c.afterShowing);
        EXPECT_FALSE(ad->IsShowing());
    }
    // An unknown command word is reported as false, not ignored silently.
    EXPECT_FALSE(network.ApplyCommand("fil"));
}

TEST_F(AdNetworkTest, WhenThePlayerClosesAdvertsTheyStayUntilClosedAndAVideoPaysOnlyWhenWatched) {
    struct Case {
        const char* what;
        bool video;
        double closeAfter;  // real seconds on screen before the close is tried
        bool closes;
        Events afterClose;
    };
    // An interstitial refuses to close at 1 second and accepts at 2. A video can be closed at 1
    // second but pays nothing, while at 5 seconds the reward is earned and its two events come
    // before "closed".
    const Case cases[] = {
        {"interstitial held at first", false, 1.0, false, {}},
        {"interstitial after its hold", false, 2.0, true, {"closed"}},
        {"video closed early is skipped", true, 1.0, true, {"closed"}},
        {"video watched through", true, 5.0, true, {"completed", "validated", "closed"}},
    };
    // Switches the network to waiting for the player. The setting holds for all the rows below.
    ASSERT_TRUE(network.ApplyCommand("player"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Ad> ad = c.video ? std::shared_ptr<Ad>(network.CreateRewardedVideo("v"))
                                         : std::shared_ptr<Ad>(network.CreateInterstitial("i"));
        Ready(ad);
        engine.Frame();
        Take();
        // A loaded advert is not on screen until it is shown, so there is nothing to describe or
        // to close.
        EXPECT_FALSE(network.OnScreen().has_value());
        EXPECT_FALSE(network.CloseShowing()) << "nothing to close yet";
        ad->Show();
        engine.Frame();
        EXPECT_EQ(Take(), Events{"impression"});
        // Far longer than it would show by itself: it waits for the player.
        while (network.OnScreen() && network.OnScreen()->seconds + 1e-6 < c.closeAfter) engine.Frame();
        ASSERT_TRUE(network.OnScreen().has_value());
        EXPECT_EQ(network.OnScreen()->kind, ad->Kind());
        // The reward counts as earned while the video is still up, before any close is tried. The
        // events for it wait for the close, as the empty list checked next shows.
        EXPECT_EQ(network.OnScreen()->rewardEarned, c.video && c.closeAfter >= 5.0);
        EXPECT_TRUE(Take().empty());
        // The command's result tells whether the close was accepted. A refused close leaves the
        // advert up and sends no event.
        EXPECT_EQ(network.ApplyCommand("close"), c.closes);
        engine.Frame();
        EXPECT_EQ(Take(), c.afterClose);
        EXPECT_EQ(ad->IsShowing(), !c.closes);
        if (!c.closes) {
            // Sixty frames are another second. The advert refused at 1 second is now past the 2
            // seconds at which the second row was allowed to close.
            engine.Frames(60);
            EXPECT_TRUE(network.CloseShowing());
            engine.Frame();
            EXPECT_EQ(Take(), Events{"closed"});
        }
        EXPECT_FALSE(network.OnScreen().has_value());
    }
}

/// Play a full-screen advert must hold: its updates, and a real-time wait like the revival's.
class Player : public platform::Script<Player> {
public:
    static constexpr std::string_view kTypeName = "Player";
    void Update() override { ++updates; }
    platform::Routine Countdown(float seconds) {
        // This wait follows the engine's real-time clock. That clock also stops while an advert is
        // up, so the countdown cannot run out behind it.
        co_await platform::WaitForSecondsRealtime{seconds};
        counted = true;
    }
    int updates = 0;
    bool counted = false;
};

// Checks that updates, both clocks and a running coroutine freeze from Show until the advert
// closes, and then continue without a jump. The frame counter alone keeps going.
TEST_F(AdNetworkTest, TheGameStandsStillWhileAnAdvertIsUpAndGoesOnWhereItWas) {
    struct Case {
        const char* what;
        bool video;
        /// The player closes it after this many frames; none: it closes by itself.
        std::optional<int> playerClosesAfter;
        /// Frames it is up, the one it closes in too.
        int framesUp;
    };
    // An advert closing by itself is up for 1 + showFrames = 3 frames. One closed by the player is
    // up for the frames before the close plus the one that carries it out, so 3600 gives 3601. The
    // watched video's 360 frames are 6 seconds, past the 5 needed for the reward.
    const Case cases[] = {
        {"interstitial closing by itself", false, std::nullopt, 3},
        {"video closing by itself", true, std::nullopt, 3},
        {"interstitial left up for a minute", false, 3600, 3601},
        {"video watched through", true, 360, 361},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate engine per row keeps clocks, frame count and settings from carrying over.
        platform::Engine fresh;
        fresh.scenes.CreateEmptyScene("T");
        AdNetwork& net = fresh.Get<AdNetwork>();
        net.Settings().playerCloses = c.playerClosesAfter.has_value();
        GameObject* object = GameObject::Create("Player");
        Player* player = object->AddComponent<Player>();
        std::shared_ptr<Ad> ad = c.video ? std::shared_ptr<Ad>(net.CreateRewardedVideo("v"))
                                         : std::shared_ptr<Ad>(net.CreateInterstitial("i"));
        ad->RegisterWith(object);
        ASSERT_EQ(ad->Load(), std::nullopt);
        fresh.Frames(2);
        player->StartCoroutine(player->Countdown(0.5f));
        fresh.Frames(6);  // a tenth of a second of the countdown gone
        ad->Show();
        // Taken after Show but before another frame runs. The hold has to begin with Show itself,
        // so these values must still be the same when the advert has closed.
        const int updates = player->updates;
        const double time = fresh.time.time;
        const double real = fresh.time.realtimeSinceStartup;
        const long long frame = fresh.time.frameCount;
        EXPECT_TRUE(fresh.PlayHeld());

        // Frames to run before the player's close. Without such a close it is the whole time on
        // screen, and the block below is skipped.
        const int held = c.playerClosesAfter.value_or(c.framesUp);
        fresh.Frames(held);
        if (c.playerClosesAfter) {
            ASSERT_TRUE(net.OnScreen().has_value());
            // The tolerance covers rounding from adding up to 3600 frame lengths.
            EXPECT_NEAR(net.OnScreen()->seconds, held * fresh.Config().frameDelta, 1e-4)
                << "the advert's own clock runs while the game stands still";
            EXPECT_TRUE(net.CloseShowing());
            // One frame in the player's cases: the close is accepted at once but carried out in
            // the next frame.
            fresh.Frames(c.framesUp - held);
        }
        EXPECT_EQ(player->updates, updates);
        // Exact comparison is right here: a held clock is not advanced at all, so no rounding can
        // creep in.
        EXPECT_EQ(fresh.time.time, time);
        EXPECT_EQ(fresh.time.realtimeSinceStartup, real);
        EXPECT_EQ(fresh.time.frameCount, frame + c.framesUp);
        EXPECT_FALSE(player->counted);
        // The hold has ended by the close of the advert's last frame, so the very next frame
        // updates the game again.
        EXPECT_FALSE(fresh.PlayHeld());

        fresh.Frame();
        EXPECT_EQ(player->updates, updates + 1);
        // The countdown of 0.5 seconds needs 30 played frames. Six ran before the advert, one just
        // above and 22 here make 29, so it must still be waiting. The next frame is the thirtieth.
        fresh.Frames(22);  // 0.4 s of play left on the countdown, less a frame
        EXPECT_FALSE(player->counted);
        fresh.Frame();
        EXPECT_TRUE(player->counted);
    }
}

// A placement's own entry wins over the global setting, and a placement without one follows the
// global. In the last row fill is off globally but on for "p", so "p" loads while "q" fails.
TEST_F(AdNetworkTest, FillIsDecidedPerPlacementWhenTheResultArrives) {
    struct Case {
        bool global;
        std::optional<bool> forP;
        Events p, q;
    };
    const Events loaded{"loaded"}, noFill{"failed: No fill"};
    const Case cases[] = {
        {true, std::nullopt, loaded, loaded},
        {false, std::nullopt, noFill, noFill},
        {true, false, noFill, loaded},
        {false, true, loaded, noFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "global " << c.global << ", p " << c.forP.has_value());
        // Removes the entry left by the previous row, which would otherwise still override the
        // global setting for "p".
        network.Settings().placementFill.clear();
        auto p = Ready(network.CreateInterstitial("p"));
        auto q = Ready(network.CreateInterstitial("q"));
        // Set after the loads started: what counts is the network's answer when it comes.
        network.ApplyCommand(c.global ? "fill" : "nofill");
        if (c.forP) network.Settings().placementFill["p"] = *c.forP;
        engine.Frame();
        // Results arrive in the order the loads were started, so the events of "p" are expected
        // before those of "q".
        Events expected = c.p;
        expected.insert(expected.end(), c.q.begin(), c.q.end());
        EXPECT_EQ(Take(), expected);
    }
}

// A refused load gives its reason as the return value. No failure event follows, and the placement
// is not added to the list of load requests.
TEST_F(AdNetworkTest, LoadThatCannotStartSaysWhyAndSendsNothing) {
    auto disposed = network.CreateInterstitial("p");
    disposed->RegisterWith(holder);
    disposed->Dispose();
    EXPECT_EQ(disposed->Load(), "The advert was disposed");
    auto unnamed = network.CreateInterstitial("");
    unnamed->RegisterWith(holder);
    EXPECT_EQ(unnamed->Load(), "The placement identifier is empty");
    // Stopped only after the first two checks, so their reasons cannot come from this setting.
    network.Settings().started = false;
    auto early = network.CreateRewardedVideo("v");
    early->RegisterWith(holder);
    Watch(*early);
    EXPECT_EQ(early->Load(), "Advert network is not started");
    engine.Frames(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(network.LoadRequests().empty());
}

// Cuts an advert off at two stages and in two ways, then runs past the time when its next event
// was due. A destroyed owner must silence the advert just as Dispose does.
TEST_F(AdNetworkTest, DisposedOrOrphanedAdsDeliverNothing) {
    struct Case {
        const char* what;
        bool showFirst;
        std::function<void(Ad&, GameObject*)> cut;
    };
    const Case cases[] = {
        {"disposed while loading", false, [](Ad& ad, GameObject*) { ad.Dispose(); }},
        {"disposed while showing", true, [](Ad& ad, GameObject*) { ad.Dispose(); }},
        {"its object destroyed while loading", false,
         [](Ad&, GameObject* o) { platform::Destroy(o); }},
        {"its object destroyed while showing", true,
         [](Ad&, GameObject* o) { platform::Destroy(o); }},
    };
    // Long enough for a destruction, which waits for the end of the frame, to come first.
    network.Settings().loadFrames = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* owner = GameObject::Create("Owner");
        auto ad = network.CreateRewardedVideo("v");
        ad->RegisterWith(owner);
        Watch(*ad);
        ASSERT_EQ(ad->Load(), std::nullopt);
        if (c.showFirst) {
            // Matches the loadFrames of 3 set above, so the advert is loaded and can be shown.
            engine.Frames(3);
            ad->Show();
            engine.Frame();
            EXPECT_EQ(Take(), (Events{"loaded", "impression"}));
        }
        c.cut(*ad, owner);
        // Five frames outlast both the 3 frames of loading and what remains of the showing, so a
        // late event would be caught here.
        engine.Frames(5);
        EXPECT_TRUE(Take().empty());
    }
}

// Load still reports success for an advert tied to no object. The log warning is the one sign of
// why nothing arrives.
TEST_F(AdNetworkTest, UnregisteredAdIsWarnedAboutAndHearsNothing) {
    auto ad = network.CreateInterstitial("p");
    Watch(*ad);
    EXPECT_EQ(ad->Load(), std::nullopt);
    engine.Frames(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(engine.log.Contains("\"p\" is not registered with a live scene object"));
}

// The handler being run is stored in the advert it releases, so the network has to keep that
// advert alive until the call returns, and then check that it was not disposed before sending the
// remaining events.
TEST_F(AdNetworkTest, HandlerMayDisposeAndDropItsOwnAdAndStartTheNext) {
    std::shared_ptr<platform::RewardedVideoAd> current = Ready(network.CreateRewardedVideo("v"));
    engine.Frame();
    // Replaces the callback set by Watch, so "completed" is not recorded for the first video.
    current->onCompleted = [&] {
        // The last reference goes while the network is delivering this very ad.
        current->Dispose();
        // Assigning here drops the test's reference to the old advert. The lambda captures the
        // variable itself, so the lines after the handler see the new advert.
        current = network.CreateRewardedVideo("v2");
        Ready(current);
    };
    current->Show();
    Take();
    // Runs up to the frame in which the first video finishes, which is also when the handler
    // starts loading the second.
    engine.Frames(1 + network.Settings().showFrames);
    // The old ad's validated and closed events died with it; the new one loads next frame.
    EXPECT_EQ(Take(), Events{"impression"});
    engine.Frame();
    EXPECT_EQ(Take(), Events{"loaded"});
    EXPECT_EQ(network.LoadRequests(), (Events{"v", "v2"}));
}

// Show is ignored while the advert is loading, while it is already up and after it has closed.
// Four calls therefore give one entry in the shown list and one set of events.
TEST_F(AdNetworkTest, OnlyALoadedAdShowsAndOnlyOnce) {
    auto ad = Ready(network.CreateInterstitial("p"));
    ad->Show();  // still loading
    engine.Frame();
    ad->Show();
    ad->Show();
    engine.Frames(1 + network.Settings().showFrames);
    ad->Show();  // closed: spent
    engine.Frames(5);
    EXPECT_EQ(network.ShownAdverts(), Events{"p"});
    EXPECT_EQ(Take(), (Events{"loaded", "impression", "closed"}));
}

// ---------------------------------------------------------------- facade

/// A network loader that notes what the facade asked of it.
class FakeSource : public platform::Script<FakeSource>, public platform::AdSource {
public:
    // Readiness is set by the tests and never changes by itself: a load request is noted but makes
    // nothing available.
    static constexpr std::string_view kTypeName = "FakeSource";
    std::string label;
    Events* journal = nullptr;
    bool interstitialReady = false;
    bool videoReady = false;

    bool IsInterstitialAvailable() const override { return interstitialReady; }
    void ShowInterstitial() override { Note("show interstitial"); }
    void LoadInterstitial() override { Note("load interstitial"); }
    bool IsRewardedVideoAvailable() const override { return videoReady; }
    void ShowRewardedVideo() override { Note("show video"); }
    void LoadRewardedVideo() override { Note("load video"); }

private:
    // Uses the journal without a check, so it must be set before the facade can reach this source.
    void Note(const std::string& what) { journal->push_back(label + " " + what); }
};

class AdsFacadeTest : public ::testing::Test {
protected:
    AdsFacadeTest() { engine.scenes.CreateEmptyScene("T"); }

    // Creates a source on an object of its own and enters it in the facade under the label. The
    // scene object owns it, so the returned reference lasts until that object is destroyed. Using
    // a label again replaces the earlier entry.
    FakeSource& Source(const std::string& label) {
        auto* s = GameObject::Create(label)->AddComponent<FakeSource>();
        s->label = label;
        s->journal = &journal;
        facade.SetSource(label, *s);
        return *s;
    }

    platform::Engine engine;
    // Fetched without naming an engine, so the engine member has to be declared, and so built,
    // first.
    AdsFacade& facade = platform::Ads();
    Events journal;
};

// The facade walks the sources in the order they were added. One with nothing ready is asked to
// load, and the first that is ready shows its advert and ends the walk. With A empty and B ready,
// A loads and B shows; with both ready, B is not asked at all.
TEST(AdsFacade, SourcesAreAskedInOrderUntilOneServes) {
    struct Case {
        bool aReady, bReady;
        Events interstitial, video;
        const char* log;
    };
    const Case cases[] = {
        {false, false,
         {"A load interstitial", "B load interstitial"},
         {"A load video", "B load video"},
         "no advert ready for the pause moment"},
        {false, true,
         {"A load interstitial", "B show interstitial"},
         {"A load video", "B show video"},
         "pause advert from B"},
        {true, true, {"A show interstitial"}, {"A show video"}, "pause advert from A"},
    };
    for (const Case& c : cases) {
        platform::Engine engine;  // a fresh facade each time
        engine.scenes.CreateEmptyScene("T");
        Events seen;
        AdsFacade& ads = platform::Ads();
        for (const char* label : {"A", "B"}) {
            auto* s = GameObject::Create(label)->AddComponent<FakeSource>();
            s->label = label;
            s->journal = &seen;
            // Sets both flags from the row's value for this source, so the interstitial and video
            // walks should take the same path.
            s->interstitialReady = s->videoReady = label[0] == 'A' ? c.aReady : c.bReady;
            ads.SetSource(label, *s);
        }
        ads.ShowPauseAd();
        EXPECT_EQ(seen, c.interstitial);
        EXPECT_TRUE(engine.log.Contains(c.log)) << c.log;
        // Separates the two walks, so that the video check does not see the interstitial calls.
        seen.clear();
        ads.ShowRewardedVideo();
        EXPECT_EQ(seen, c.video);
    }
}

TEST_F(AdsFacadeTest, EveryInterstitialMomentAsksTheSources) {
    Source("A").interstitialReady = true;
    const std::function<void()> moments[] = {
        [&] { facade.ShowPauseAd(); }, [&] { facade.ShowResultAd(); },
        [&] { facade.ShowLevelSelectionAd(); }, [&] { facade.ShowExitAd(); }};
    for (const auto& moment : moments) moment();
    // The parentheses build a list of four equal entries, one for each moment.
    EXPECT_EQ(journal, Events(4, "A show interstitial"));
}

TEST_F(AdsFacadeTest, GoneSourceIsSkippedAndANameIsReplacedInPlace) {
    FakeSource& a = Source("A");
    Source("B");
    platform::Destroy(&a.GetGameObject());
    // Destruction waits for the end of the frame, so one has to pass before the source counts as
    // gone.
    engine.Frame();
    facade.ShowExitAd();
    EXPECT_EQ(journal, Events{"B load interstitial"});
    journal.clear();
    // The destroyed source's name kept its place in the order. Without that, B would be asked
    // before the new A.
    Source("A");  // a new loader under the old name goes back to first place
    facade.ShowExitAd();
    EXPECT_EQ(journal, (Events{"A load interstitial", "B load interstitial"}));
    facade.RemoveSource("B");
    EXPECT_EQ(facade.Sources().size(), 1u);
}

// Each GiveReward walks a copy of the handler list taken at its start. "second" still runs
// although the first handler cleared the list, and "added" waits for the next call.
TEST_F(AdsFacadeTest, RewardHandlersRunOnceEachInOrderOverASnapshot) {
    Events ran;
    facade.AddVideoCompleteHandler([&](AdsFacade& sender, const platform::VideoCompleteArgs&) {
        ran.push_back("first");
        // What every game handler does at its end; the walk must survive it.
        sender.ClearRewardHandlers();
        sender.AddVideoCompleteHandler(
            [&](AdsFacade&, const platform::VideoCompleteArgs&) { ran.push_back("added"); });
    });
    facade.AddVideoCompleteHandler(
        [&](AdsFacade&, const platform::VideoCompleteArgs&) { ran.push_back("second"); });
    facade.GiveReward();
    EXPECT_EQ(ran, (Events{"first", "second"}));
    ran.clear();
    facade.GiveReward();
    EXPECT_EQ(ran, Events{"added"});
    facade.ClearRewardHandlers();
    facade.GiveReward();
    // The list was not emptied before this last call, so a single "added" means that no handler
    // ran after the clear.
    EXPECT_EQ(ran, Events{"added"});
    EXPECT_EQ(facade.RewardHandlerCount(), 0u);
}

// A handler may name an owner and is skipped once that owner is destroyed. One without an owner
// still runs.
TEST_F(AdsFacadeTest, HandlerOfAGoneOwnerIsSkipped) {
    FakeSource& screen = Source("Screen");
    int granted = 0;
    facade.AddVideoCompleteHandler(
        [&](AdsFacade&, const platform::VideoCompleteArgs&) { ++granted; }, &screen);
    // Adds 10 where the owned handler adds 1, so the total tells which ran: 10 means this one
    // alone, 11 would mean both.
    facade.AddVideoCompleteHandler([&](AdsFacade&, const platform::VideoCompleteArgs&) {
        granted += 10;
    });
    platform::Destroy(&screen.GetGameObject());
    engine.Frame();
    facade.GiveReward();
    EXPECT_EQ(granted, 10);
}

// The rating page is worked out at each call: a changed application identifier shows up in the
// next address opened, and an address set in the settings takes the place of the one built from
// the identifier.
TEST_F(AdsFacadeTest, StorePagesComeFromTheSettings) {
    facade.OpenMoreApps();
    facade.OpenRateUs();
    engine.application.identifier = "com.example.renamed";
    facade.OpenRateUs();
    facade.settings.rateUsAddress = "https://example.org/rate";
    facade.OpenRateUs();
    EXPECT_EQ(engine.application.OpenedAddresses(),
              (Events{facade.settings.moreAppsAddress, "market://details?id=com.soldier.warshooter",
                      "market://details?id=com.example.renamed", "https://example.org/rate"}));
}

}  // namespace
