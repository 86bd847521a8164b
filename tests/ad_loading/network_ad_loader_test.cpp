// The game's advert loader, driven the way AdsFacade drives it, against the simulated network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_loading/network_ad_loader.h"
#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {

using platform::AdsFacade;
using platform::GameObject;
using Ids = std::vector<std::string>;

// Drives the loader through the advert facade over a simulated network, with time advanced by hand
// one engine frame at a time. The fixture builds an engine, a scene and a loader but runs no
// frame, so a test can still change the network's settings before the first load is answered. A
// request through the facade shows an advert that is ready or sets off a load; the tests then read
// the network's request and shown lists, the loader's flags and the log. Tests that need a
// different start build a second engine beside the fixture's.
class NetworkAdLoaderTest : public ::testing::Test {
protected:
    NetworkAdLoaderTest() {
        engine.scenes.CreateEmptyScene("T");
        settings = ads.settings;
        loader = GameObject::Create("AdLoader")->AddComponent<NetworkAdLoader>();
    }

    // Placements count from 1, so Id(1) is interstitialIds[0]; n must be at least 1 and within the
    // list, as nothing checks it.
    const std::string& Id(int n) const { return settings.interstitialIds[n - 1]; }
    const std::string& VideoId() const { return settings.rewardedVideoId; }
    void NoFill(int n) { network.Settings().placementFill[Id(n)] = false; }

    /// The reward callers' pattern; counts the grants into `granted`.
    void AskForVideo() {
        // An unserved request leaves its handler registered, so without this a later video would
        // be counted once for each earlier attempt.
        ads.ClearRewardHandlers();
        ads.AddVideoCompleteHandler([this](AdsFacade& sender, const platform::VideoCompleteArgs&) {
            ++granted;
            sender.ClearRewardHandlers();
        });
        ads.ShowRewardedVideo();
    }

    /// Frames enough for any load result or showing to finish.
    void Settle() { engine.Frames(2 + network.Settings().showFrames); }

    bool Logged(std::string_view line) const { return engine.log.Contains(line); }

    // Must stay declared before `network` and `ads`: members are initialised in declaration order,
    // and `network` is taken from this engine.
    platform::Engine engine;
    platform::AdNetwork& network = engine.Get<platform::AdNetwork>();
    AdsFacade& ads = platform::Ads();
    platform::AdsSettings settings;
    NetworkAdLoader* loader = nullptr;
    int granted = 0;
};

TEST_F(NetworkAdLoaderTest, LoadsAnInterstitialAtStartOnlyOnThePhone) {
    struct Case {
        platform::RuntimePlatform platform;
        bool loads;
    };
    const Case cases[] = {{platform::RuntimePlatform::Android, true},
                          {platform::RuntimePlatform::IPhonePlayer, true},
                          {platform::RuntimePlatform::LinuxPlayer, false}};
    for (const Case& c : cases) {
        platform::Engine other;
        // Set before the loader is added, so that its start already sees the platform under test.
        other.application.platform = c.platform;
        other.scenes.CreateEmptyScene("T");
        GameObject::Create("AdLoader")->AddComponent<NetworkAdLoader>();
        other.Frames(3);
        auto& requests = other.Get<platform::AdNetwork>().LoadRequests();
        EXPECT_EQ(requests, c.loads ? Ids{Id(1)} : Ids{}) << static_cast<int>(c.platform);
        EXPECT_EQ(NetworkAdLoader::instance->is_Available_Interest, c.loads);
    }
}

TEST_F(NetworkAdLoaderTest, IsTheInstanceAndOutlivesSceneChanges) {
    EXPECT_EQ(NetworkAdLoader::instance, loader);
    // The handle tells whether the loader still exists, which the raw `loader` pointer cannot; it
    // is asserted before `loader` is dereferenced below.
    const platform::Handle<NetworkAdLoader> kept = loader;
    engine.Frames(2);
    engine.scenes.CreateEmptyScene("Next");
    engine.Frame();
    ASSERT_TRUE(kept) << "the loader died with its scene";
    EXPECT_EQ(NetworkAdLoader::instance, kept);
    EXPECT_TRUE(loader->is_Available_Interest);
    EXPECT_EQ(ads.Sources(), std::vector<platform::AdSource*>{loader});

    // A later loader takes over as the instance and as the facade's network.
    auto* second = GameObject::Create("AdLoader2")->AddComponent<NetworkAdLoader>();
    EXPECT_EQ(NetworkAdLoader::instance, second);
    // The list holds the second loader alone: it replaces the first as a source instead of joining
    // it.
    EXPECT_EQ(ads.Sources(), std::vector<platform::AdSource*>{second});
}

TEST_F(NetworkAdLoaderTest, FallsBackOverThePlacementsAndStartsAgainAtTheFirst) {
    NoFill(1);
    Settle();
    EXPECT_EQ(network.LoadRequests(), (Ids{Id(1), Id(2)}));
    EXPECT_TRUE(Logged("Interstitial ad failed to load with error: No fill"));
    ASSERT_TRUE(loader->is_Available_Interest);
    // Both flags read false although the first placement failed, because the second one's success
    // has reset them.
    EXPECT_FALSE(loader->firstIDcheck);
    EXPECT_FALSE(loader->secondIDcheck);

    ads.ShowPauseAd();
    // Checked before any frame runs: the advert stops being available as soon as it is shown, not
    // when it closes.
    EXPECT_FALSE(loader->is_Available_Interest);
    Settle();
    EXPECT_EQ(network.ShownAdverts(), Ids{Id(2)});
    EXPECT_TRUE(Logged("Interstitial ad did close."));
    // Closing loads the next one, from the first placement again (which fails over again).
    EXPECT_EQ(network.LoadRequests(), (Ids{Id(1), Id(2), Id(1), Id(2)}));
}

TEST_F(NetworkAdLoaderTest, AllThreePlacementsFailingStopsUntilTheNextRequest) {
    for (int n = 1; n <= 3; ++n) NoFill(n);
    engine.Frames(10);
    // Ten frames leave room for more requests, so exactly three shows that the loader does not
    // keep retrying by itself.
    EXPECT_EQ(network.LoadRequests(), (Ids{Id(1), Id(2), Id(3)}));
    // With both flags left set, the next load goes straight to the third placement.
    EXPECT_TRUE(loader->firstIDcheck);
    EXPECT_TRUE(loader->secondIDcheck);

    // Not served; the request starts a load with the third placement.
    network.Settings().placementFill.clear();
    ads.ShowResultAd();
    EXPECT_TRUE(Logged("no advert ready for the result moment"));
    EXPECT_EQ(network.LoadRequests().back(), Id(3));
    Settle();
    EXPECT_TRUE(network.ShownAdverts().empty());
    EXPECT_TRUE(loader->is_Available_Interest);
    EXPECT_FALSE(loader->firstIDcheck);  // a success resets the selection
    ads.ShowResultAd();
    EXPECT_EQ(network.ShownAdverts(), Ids{Id(3)});
}

TEST_F(NetworkAdLoaderTest, ShowingTwiceInARowShowsOneAdvert) {
    Settle();
    loader->ShowInterstitial();
    loader->ShowInterstitial();
    ads.ShowExitAd();  // finds none ready: loads instead of showing
    // The frames also cover loads that finish later, which must not be shown without a new
    // request.
    Settle();
    EXPECT_EQ(network.ShownAdverts(), Ids{Id(1)});
}

TEST_F(NetworkAdLoaderTest, FirstVideoRequestIsNeverServedAndAWatchedVideoGrantsOnce) {
    Settle();
    AskForVideo();
    EXPECT_TRUE(Logged("no rewarded video ready"));
    // Videos are not loaded at the start: the first request for one is what sends the load.
    EXPECT_EQ(network.LoadRequests().back(), VideoId());
    Settle();
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(Logged("RewardedVideo ad loaded."));

    AskForVideo();
    EXPECT_TRUE(loader->is_Available_RewardVideo);  // set until the video closes
    Settle();
    EXPECT_EQ(network.ShownAdverts(), Ids{VideoId()});
    EXPECT_TRUE(Logged("Rewarded video ad Completed by server"));
    EXPECT_TRUE(Logged("Rewarded video ad validated by server"));
    // Two requests were made but one video watched; the first request's handler was cleared by the
    // second AskForVideo, so the count is 1 and not 2.
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(Logged("Rewarded video ad did close."));
    EXPECT_EQ(network.LoadRequests().back(), VideoId());  // the next one is on its way
    EXPECT_TRUE(loader->is_Available_RewardVideo);
}

TEST_F(NetworkAdLoaderTest, SkippedVideoGrantsNothing) {
    // Makes the showing end early: the video counts as shown and closes, but never reports
    // completion, so the reward handler does not run.
    network.ApplyCommand("skip");
    AskForVideo();
    Settle();
    AskForVideo();
    Settle();
    EXPECT_EQ(network.ShownAdverts(), Ids{VideoId()});
    EXPECT_TRUE(Logged("Rewarded video ad did close."));
    EXPECT_FALSE(Logged("Completed by server"));
    EXPECT_EQ(granted, 0);
}

TEST_F(NetworkAdLoaderTest, VideoThatFailsToLoadLeavesNothingToShow) {
    network.Settings().placementFill[VideoId()] = false;
    AskForVideo();
    Settle();
    EXPECT_TRUE(Logged("RewardedVideo ad failed to load with error: No fill"));
    EXPECT_FALSE(loader->is_Available_RewardVideo);
    AskForVideo();  // not served again; it only starts another load
    Settle();
    EXPECT_TRUE(network.ShownAdverts().empty());
    EXPECT_EQ(granted, 0);
}

TEST_F(NetworkAdLoaderTest, FailureOfTheFirstLoadIsLoggedAndTheGameGoesOn) {
    platform::Engine other;
    other.scenes.CreateEmptyScene("T");
    auto& net = other.Get<platform::AdNetwork>();
    // Must come before the loader is added, so that its first load meets a network that is not
    // running.
    net.Settings().started = false;
    auto* early = GameObject::Create("AdLoader")->AddComponent<NetworkAdLoader>();
    other.Frames(3);
    EXPECT_TRUE(other.log.Contains("ex-Advert network is not started"));
    EXPECT_FALSE(early->is_Available_Interest);

    net.Settings().started = true;
    // Asks for the facade afresh, since the fixture's `ads` was obtained for the first engine.
    platform::Ads().ShowPauseAd();
    other.Frames(3);
    EXPECT_TRUE(early->is_Available_Interest);
}

TEST_F(NetworkAdLoaderTest, DestroyedLoaderDisposesItsAdsAndHearsNothingMore) {
    struct Case {
        const char* what;
        int framesBefore;
        bool showFirst;
    };
    // With loads taking 2 frames, the first case runs 0 + 1 = 1 frame and destroys the loader
    // mid-load; the second runs 2 + 1 = 3, so the advert is loaded and can be shown first.
    const Case cases[] = {{"while loading", 0, false}, {"while showing", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Engine other;
        other.scenes.CreateEmptyScene("T");
        auto& net = other.Get<platform::AdNetwork>();
        net.Settings().loadFrames = 2;
        auto* doomed = GameObject::Create("AdLoader")->AddComponent<NetworkAdLoader>();
        other.Frames(c.framesBefore + 1);
        if (c.showFirst) platform::Ads().ShowPauseAd();
        // Taken while the loader is alive, because `doomed` must not be used once the frame below
        // has destroyed it.
        auto ad = doomed->interstitialAd;
        platform::Destroy(&doomed->GetGameObject());
        other.Frame();  // destruction comes at the end of the frame
        EXPECT_TRUE(other.log.Contains("InterstitialAdTest was destroyed!"));
        EXPECT_TRUE(ad->IsDisposed());
        // Drops the lines logged so far, so that any "Interstitial ad" line found later can only
        // come from a callback after destruction.
        other.log.Clear();
        other.Frames(10);
        EXPECT_FALSE(other.log.Contains("Interstitial ad"));
        EXPECT_FALSE(NetworkAdLoader::instance);
        EXPECT_TRUE(platform::Ads().Sources().empty());
    }
}

}  // namespace
