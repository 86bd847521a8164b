/*
 * Takes two ad objects, an interstitial and a rewarded video, through one cycle: create, attach
 * handlers, load, show, dispose, load again. Awake registers the loader as an ad source; Start
 * then begins the first interstitial load on a phone, while the rewarded video waits for a
 * LoadRewardedVideo call. Results come back through the handlers, which set the two availability
 * flags that the Show methods check. For interstitials, two more flags carry the choice of
 * placement from one failed load to the next.
 */
#include "ad_loading/network_ad_loader.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/saved_keys.h"

namespace {

/// A handler that runs `fn` on the loader while it lives. The ad objects are the loader's own,
/// but a handler must never reach through to a loader that is gone.
template <typename... A>
auto OnLoader(NetworkAdLoader& loader, void (NetworkAdLoader::*fn)(A...)) {
    return [self = platform::Handle<NetworkAdLoader>(&loader), fn](A... args) {
        if (NetworkAdLoader* live = self.Get()) (live->*fn)(args...);
    };
}

// The closure keeps the bare pointer, so text must outlive the ad; the callers pass string
// literals.
auto LogLine(const char* text) {
    return [text] { platform::Logger().Info(text); };
}

bool OnPhone() {
    const platform::RuntimePlatform running = platform::App().platform;
    return running == platform::RuntimePlatform::Android ||
           running == platform::RuntimePlatform::IPhonePlayer;
}

}  // namespace

void NetworkAdLoader::DeclareOperations(platform::OperationTable& table) {
    table.Add("LoadInterstitial", &NetworkAdLoader::LoadInterstitial);
    table.Add("ShowInterstitial", &NetworkAdLoader::ShowInterstitial);
    table.Add("LoadRewardedVideo", &NetworkAdLoader::LoadRewardedVideo);
    table.Add("ShowRewardedVideo", &NetworkAdLoader::ShowRewardedVideo);
    table.Add("FrameRateProbe", &NetworkAdLoader::FrameRateProbe);
}

// Members left out here take their defaults, so the availability flags and the placement choice
// start over too. Copying the shared pointers would leave two loaders disposing the same ad.
NetworkAdLoader::NetworkAdLoader(const NetworkAdLoader& other)
    : Script(other), AdSource(other) {}

void NetworkAdLoader::Awake() {
    instance = this;
    platform::DontDestroyOnLoad(&GetGameObject());
    platform::Ads().SetSource(kSourceName, *this);
}

void NetworkAdLoader::Start() {
    is_Available_Interest = false;
    is_Available_RewardVideo = false;
    // A missing key reads as 0, and the probe never saves 0, so 0 means not yet measured. This
    // stands before the phone check, so the probe runs on other platforms as well.
    if (platform::Prefs().GetInt(keys::GM_FPS_D, 0) == 0) StartCoroutine("FrameRateProbe");
    // Off the phone there is no advert kit to talk to.
    if (!OnPhone()) return;
    // The game goes on without an advert; the next interstitial request starts a new load.
    if (auto error = StartInterstitialLoad()) platform::Logger().Warning("ex-" + *error);
}

platform::Routine NetworkAdLoader::FrameRateProbe() {
    const platform::Time& time = platform::GameTime();
    const long long firstFrame = time.frameCount;
    const double since = time.realtimeSinceStartup;
    // Real time: a pause in the lobby must not stretch the count.
    co_await platform::WaitForSecondsRealtime{kFpsProbeSeconds};
    // The wait can end a little late, so the rate uses the measured span, not kFpsProbeSeconds:
    // 904 frames in 15.07 s give 59.99, saved as 60.
    const double seconds = time.realtimeSinceStartup - since;
    // Without a positive span there is no rate to compute; nothing is saved, so a later Start
    // measures again.
    if (seconds <= 0.0) co_return;
    const double rate = static_cast<double>(time.frameCount - firstFrame) / seconds;
    // A rate under 0.5 rounds to 0, which Start would take for no result, hence the floor of 1.
    platform::Prefs().SetInt(keys::GM_FPS_D, std::max(1, static_cast<int>(std::lround(rate))));
}

void NetworkAdLoader::OnDestroy() {
    // reset gives up just this loader's share of an ad, so Dispose is called first and not left to
    // the last owner.
    if (interstitialAd) interstitialAd->Dispose();
    if (rewardedVideoAd) rewardedVideoAd->Dispose();
    interstitialAd.reset();
    rewardedVideoAd.reset();
    platform::Logger().Info("InterstitialAdTest was destroyed!");
}

// Needs at least three entries in interstitialIds. secondIDcheck counts only once firstIDcheck is
// set.
const std::string& NetworkAdLoader::InterstitialPlacement() const {
    const auto& ids = platform::Ads().settings.interstitialIds;
    if (!firstIDcheck) return ids[0];
    return secondIDcheck ? ids[2] : ids[1];
}

std::optional<std::string> NetworkAdLoader::StartInterstitialLoad() {
    if (interstitialAd) interstitialAd->Dispose();
    auto& network = platform::Engine::Current().Get<platform::AdNetwork>();
    interstitialAd = network.CreateInterstitial(InterstitialPlacement());
    interstitialAd->RegisterWith(&GetGameObject());
    // Handlers go on before Load, so a result that arrives at once still finds them.
    interstitialAd->onLoaded = OnLoader(*this, &NetworkAdLoader::InterstitialLoaded);
    interstitialAd->onLoadFailed = OnLoader(*this, &NetworkAdLoader::InterstitialFailedToLoad);
    interstitialAd->onImpressionLogged = LogLine("Interstitial ad logged impression.");
    interstitialAd->onClicked = LogLine("Interstitial ad clicked.");
    interstitialAd->onClosed = OnLoader(*this, &NetworkAdLoader::InterstitialClosed);
    // An empty return means only that loading began; whether an ad came is told later by onLoaded
    // or onLoadFailed.
    return interstitialAd->Load();
}

void NetworkAdLoader::LoadInterstitial() {
    if (auto error = StartInterstitialLoad()) {
        platform::Logger().Warning("Interstitial ad could not start loading: " + *error);
    }
}

void NetworkAdLoader::ShowInterstitial() {
    if (!is_Available_Interest || !interstitialAd) return;
    interstitialAd->Show();
    // Cleared at once, so a second request finds nothing to show until another load succeeds.
    is_Available_Interest = false;
}

void NetworkAdLoader::InterstitialLoaded() {
    platform::Logger().Info("Interstitial ad loaded.");
    is_Available_Interest = true;
    // The next load begins again at the first placement, whichever one filled this time.
    firstIDcheck = false;
    secondIDcheck = false;
}

// Moves one placement on with each failure: ids[0] fails, firstIDcheck is set and ids[1] loads;
// that fails, secondIDcheck is set and ids[2] loads. If that fails too, both flags stay set, so
// later requests keep asking for ids[2] until a load succeeds.
void NetworkAdLoader::InterstitialFailedToLoad(const std::string& error) {
    platform::Logger().Info("Interstitial ad failed to load with error: " + error);
    is_Available_Interest = false;
    if (!firstIDcheck) {
        firstIDcheck = true;
        LoadInterstitial();
    } else if (!secondIDcheck) {
        secondIDcheck = true;
        LoadInterstitial();
    }
    // After the third placement fails, the next request from AdsFacade tries again.
}

void NetworkAdLoader::InterstitialClosed() {
    platform::Logger().Info("Interstitial ad did close.");
    // OnDestroy empties the pointer, so a close reported after it must not start a new load.
    if (!interstitialAd) return;
    interstitialAd->Dispose();
    LoadInterstitial();
}

void NetworkAdLoader::LoadRewardedVideo() {
    if (rewardedVideoAd) rewardedVideoAd->Dispose();
    auto& network = platform::Engine::Current().Get<platform::AdNetwork>();
    rewardedVideoAd = network.CreateRewardedVideo(platform::Ads().settings.rewardedVideoId);
    rewardedVideoAd->RegisterWith(&GetGameObject());
    rewardedVideoAd->onLoaded = OnLoader(*this, &NetworkAdLoader::RewardedVideoLoaded);
    rewardedVideoAd->onLoadFailed = OnLoader(*this, &NetworkAdLoader::RewardedVideoFailedToLoad);
    rewardedVideoAd->onImpressionLogged = LogLine("RewardedVideo ad logged impression.");
    rewardedVideoAd->onClicked = LogLine("RewardedVideo ad clicked.");
    rewardedVideoAd->onRewardValidated = [] {
        platform::Logger().Info("Rewarded video ad validated by server");
        platform::Ads().GiveReward();
    };
    rewardedVideoAd->onCompleted = [] {
        platform::Logger().Info("Rewarded video ad Completed by server");
        platform::Ads().GiveReward();
    };
    rewardedVideoAd->onClosed = OnLoader(*this, &NetworkAdLoader::RewardedVideoClosed);
    if (auto error = rewardedVideoAd->Load()) {
        platform::Logger().Warning("RewardedVideo ad could not start loading: " + *error);
    }
}

void NetworkAdLoader::ShowRewardedVideo() {
    // The flag stays set until the video closes.
    if (is_Available_RewardVideo && rewardedVideoAd) rewardedVideoAd->Show();
}

void NetworkAdLoader::RewardedVideoLoaded() {
    platform::Logger().Info("RewardedVideo ad loaded.");
    is_Available_RewardVideo = true;
}

// There is a single rewarded placement and no retry here: the video stays unavailable until
// LoadRewardedVideo is called again.
void NetworkAdLoader::RewardedVideoFailedToLoad(const std::string& error) {
    platform::Logger().Info("RewardedVideo ad failed to load with error: " + error);
    is_Available_RewardVideo = false;
}

void NetworkAdLoader::RewardedVideoClosed() {
    platform::Logger().Info("Rewarded video ad did close.");
    if (!rewardedVideoAd) return;
    rewardedVideoAd->Dispose();
    // Cleared before the reload: RewardedVideoLoaded sets it again, and clearing it afterwards
    // could wipe out a load that had already finished.
    is_Available_RewardVideo = false;
    LoadRewardedVideo();
}
