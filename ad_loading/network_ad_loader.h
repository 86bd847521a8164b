#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/ads.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

/// The game's loader for the advert network: keeps one interstitial loaded from the start,
/// falling back over the three interstitial placements when a load fails, and one rewarded
/// video once the first has been asked for; reloads after every showing and hands a watched
/// video to AdsFacade.GiveReward. AdsFacade is its only caller, through the AdSource calls.
/// Lives for the whole run: its object is kept across scene loads.
class NetworkAdLoader : public platform::Script<NetworkAdLoader>, public platform::AdSource {
public:
    static constexpr std::string_view kTypeName = "NetworkAdLoader";
    /// The name under which the loader registers with AdsFacade; a later loader replaces it.
    static constexpr std::string_view kSourceName = "AdNetwork";
    static void DeclareOperations(platform::OperationTable& table);

    NetworkAdLoader() = default;
    /// A copy starts without ad objects: they belong to the loader that made them.
    NetworkAdLoader(const NetworkAdLoader& other);

    /// The latest loader made.
    inline static platform::Handle<NetworkAdLoader> instance;

    std::shared_ptr<platform::InterstitialAd> interstitialAd;
    std::shared_ptr<platform::RewardedVideoAd> rewardedVideoAd;
    /// An interstitial is loaded and has not been shown.
    bool is_Available_Interest = false;
    /// A rewarded video is loaded and has not been closed.
    bool is_Available_RewardVideo = false;
    /// With secondIDcheck, picks the placement of the next interstitial load: neither set the
    /// first, only this one the second, both the third.
    bool firstIDcheck = false;
    bool secondIDcheck = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;

    /// How long the frame-rate probe counts frames, in real seconds: the lobby's test object
    /// stays up as long.
    static constexpr float kFpsProbeSeconds = 15.0f;
    /// Counts frames over real time once, while no result is saved, and saves the rate (at
    /// least 1) as "GM_FPS_D", so the lobby shows its frame-rate test object only until then.
    platform::Routine FrameRateProbe();

    bool IsInterstitialAvailable() const override { return is_Available_Interest; }
    bool IsRewardedVideoAvailable() const override { return is_Available_RewardVideo; }

private:
    const std::string& InterstitialPlacement() const;
    /// The failure text when the load could not start.
    std::optional<std::string> StartInterstitialLoad();

    void InterstitialLoaded();
    void InterstitialFailedToLoad(const std::string& error);
    void InterstitialClosed();
    void RewardedVideoLoaded();
    void RewardedVideoFailedToLoad(const std::string& error);
    void RewardedVideoClosed();
};
