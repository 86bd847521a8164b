#pragma once

// The ads module: the simulated advert network and its interstitials and rewarded videos. It owns
// each advert's loading, showing and closing, and delivers their events between frames, only
// while the object they were registered with lives. It never reaches a real network and never
// decides what a watched video earns: the game does that in its handlers. While one of its
// adverts is on screen it holds the game still, and it keeps the adverts' own clock meanwhile.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace platform {

class AdNetwork;
class GameObject;
/// The queue and records the network shares with its ads; an ad that outlives its network
/// finds it gone and does nothing.
struct AdNetworkCore;

/// Both kinds cover the whole screen: while one is up the engine holds play still (see
/// `Engine::HoldPlayWhile`), and the game goes on where it was when it closes.
enum class AdKind { Interstitial, RewardedVideo };

/// What the player does with a rewarded video once it shows.
enum class VideoOutcome { WatchedToEnd, Skipped };

/// How the simulated advert network answers; tests and the scenario `ads` command set it.
struct AdNetworkSettings {
    /// Whether a load finds an advert, unless `placementFill` says otherwise for its placement.
    bool fill = true;
    std::unordered_map<std::string, bool> placementFill;
    VideoOutcome videoOutcome = VideoOutcome::WatchedToEnd;
    /// False as when the network's kit failed to start: every load fails at once.
    bool started = true;
    /// Frames from Load() to its result.
    int loadFrames = 1;
    /// Frames an advert stays on screen after its impression before the player closes it.
    int showFrames = 2;
    /// The player taps the advert while it shows.
    bool clickThrough = false;
    /// The player closes adverts (a window): a shown advert stays on screen until CloseShowing,
    /// instead of closing by itself after `showFrames`; a video closed after `videoSeconds` of
    /// real time was watched to the end, one closed sooner was skipped.
    bool playerCloses = false;
    float videoSeconds = 5.0f;
    /// Real seconds before an interstitial offers its close control.
    float interstitialSeconds = 2.0f;
    std::string noFillError = "No fill";
    std::string notStartedError = "Advert network is not started";
};

/// An advert object of the network: made with a placement identifier, registered with a scene
/// object, given handlers, then loaded, shown and disposed. Handlers run on the main thread,
/// between frames (at `FrameStage::AdDelivery`), and only while the registered object lives; an ad
/// that is disposed, or was never registered, delivers nothing. A handler may dispose its own ad or
/// drop the last reference to it.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdKind Kind() const { return kind_; }
    const std::string& PlacementId() const { return placementId_; }

    void RegisterWith(GameObject* object);
    /// Starts a load whose result arrives as onLoaded or onLoadFailed a frame or so later.
    /// Returns the failure text when the load could not even start (the network is not started,
    /// the placement identifier is empty, the ad is disposed); then no event follows. A load
    /// asked while one is under way, while loaded or while showing changes nothing.
    [[nodiscard]] std::optional<std::string> Load();
    /// Shows a loaded advert; does nothing unless it is loaded and not yet shown.
    void Show();
    /// Drops every queued event and handler; the ad is spent.
    void Dispose();

    bool IsLoaded() const { return state_ == State::Loaded; }
    bool IsShowing() const { return state_ == State::Showing; }
    bool IsDisposed() const { return disposed_; }

    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onLoadFailed;
    std::function<void()> onImpressionLogged;
    std::function<void()> onClicked;
    std::function<void()> onClosed;

protected:
    Ad(AdKind kind, std::string placementId, std::weak_ptr<AdNetworkCore> network);

private:
    friend class AdNetwork;
    friend struct AdNetworkCore;
    enum class State { Idle, Loading, Loaded, Failed, Showing, Closed };

    AdKind kind_;
    std::string placementId_;
    std::weak_ptr<AdNetworkCore> network_;
    Handle<GameObject> registeredWith_;
    State state_ = State::Idle;
    bool disposed_ = false;
};

class InterstitialAd : public Ad {
private:
    friend class AdNetwork;
    InterstitialAd(std::string placementId, std::weak_ptr<AdNetworkCore> network)
        : Ad(AdKind::Interstitial, std::move(placementId), std::move(network)) {}
};

/// A rewarded video: an interstitial's five events, plus completed and reward validated by the
/// server (both when watched to the end, before closed; neither when skipped).
class RewardedVideoAd : public Ad {
public:
    std::function<void()> onCompleted;
    std::function<void()> onRewardValidated;

private:
    friend class AdNetwork;
    RewardedVideoAd(std::string placementId, std::weak_ptr<AdNetworkCore> network)
        : Ad(AdKind::RewardedVideo, std::move(placementId), std::move(network)) {}
};

/// The simulated advert network. It keeps no advert alive itself: the caller owns what it made.
class AdNetwork : public EngineService {
public:
    explicit AdNetwork(Engine& engine);
    ~AdNetwork() override;

    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view placementId);
    std::shared_ptr<RewardedVideoAd> CreateRewardedVideo(std::string_view placementId);

    AdNetworkSettings& Settings();
    const AdNetworkSettings& Settings() const;
    /// The scenario `ads` command: "fill", "nofill", "watch", "skip", "player" (the player
    /// closes adverts from now on) or "close" (the player closes the one on screen); false for
    /// anything else.
    bool ApplyCommand(std::string_view word);

    /// The advert on screen while the player is the one to close it.
    struct Showing {
        AdKind kind = AdKind::Interstitial;
        std::string placementId;
        /// Real seconds since it came on (the game stands still meanwhile, the advert does not).
        double seconds = 0.0;
        /// Whether the player may close it yet (an interstitial's first seconds hold it).
        bool closable = false;
        /// A video closed now would count as watched to the end.
        bool rewardEarned = false;
    };
    std::optional<Showing> OnScreen() const;
    /// The player closes the advert on screen (a video's outcome by how long it was watched);
    /// its events follow at the next delivery. False when none is on screen or it may not be
    /// closed yet.
    bool CloseShowing();

    /// Placement identifiers of every load that started, in order.
    const std::vector<std::string>& LoadRequests() const;
    /// Placement identifiers of every advert that went on screen, in order.
    const std::vector<std::string>& ShownAdverts() const;

private:
    void Deliver();

    std::shared_ptr<AdNetworkCore> core_;
};

/// The empty event-argument record a reward handler receives.
struct VideoCompleteArgs {};

class AdsFacade;

/// A reward handler: the sender and the event arguments, which the game's handlers ignore.
using VideoCompleteHandler = std::function<void(AdsFacade& sender, const VideoCompleteArgs& args)>;

/// A network loader the facade can ask for adverts. Implemented by a behaviour of the game, so
/// that the facade holds it weakly and skips it once it is gone.
class AdSource {
public:
    virtual ~AdSource() = default;
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void LoadRewardedVideo() = 0;
};

/// The addresses and placement identifiers the adverts use.
struct AdsSettings {
    /// Interstitial placements, tried first to third when a load fails.
    std::array<std::string, 3> interstitialIds{"soldier-interstitial-1", "soldier-interstitial-2",
                                               "soldier-interstitial-3"};
    std::string rewardedVideoId = "soldier-rewarded-video";
    /// The developer's page in the store.
    std::string moreAppsAddress = "market://search?q=pub:Soldier+Studio";
    /// The game's own page for rating; empty means `storePagePrefix` + the application
    /// identifier, so a renamed build rates itself.
    std::string rateUsAddress;
    std::string storePagePrefix = "market://details?id=";
};

/// The advert component, reachable from anywhere through Ads(). Interstitial moments and
/// rewarded videos go to the registered sources in order: the first that has one ready shows
/// it and serves the request; each source that has none is asked to load one. None of the
/// game's callers reads a result.
class AdsFacade : public EngineService {
public:
    explicit AdsFacade(Engine& engine);

    AdsSettings settings;

    void ShowPauseAd();
    void ShowResultAd();
    void ShowLevelSelectionAd();
    void ShowExitAd();
    void OpenMoreApps();
    void OpenRateUs();

    void ClearRewardHandlers();
    /// Adds a handler run by the next GiveReward. With an owner, the handler is skipped once the
    /// owner is gone (a video can outlive the screen that asked for it).
    void AddVideoCompleteHandler(VideoCompleteHandler handler, Behaviour* owner = nullptr);
    void ShowRewardedVideo();
    /// Runs every handler registered when it is called, once each, in registration order. A
    /// handler may clear or add handlers; that changes the next call, not this one.
    void GiveReward();
    std::size_t RewardHandlerCount() const { return handlers_.size(); }

    /// Registers (or, under a name already used, replaces in its place) a network loader.
    template <typename T>
        requires(std::is_base_of_v<Behaviour, T> && std::is_base_of_v<AdSource, T>)
    void SetSource(std::string_view name, T& source) {
        SetSourceEntry(name, Handle<Behaviour>(static_cast<Behaviour*>(&source)));
    }
    void RemoveSource(std::string_view name);
    /// The live sources, in the order they are tried.
    std::vector<AdSource*> Sources() const;

private:
    struct SourceEntry {
        std::string name;
        Handle<Behaviour> behaviour;
    };
    struct HandlerEntry {
        VideoCompleteHandler handler;
        bool owned = false;
        Handle<Behaviour> owner;
    };

    void SetSourceEntry(std::string_view name, Handle<Behaviour> behaviour);
    void ShowInterstitialFor(std::string_view moment);

    Engine& engine_;
    std::vector<SourceEntry> sources_;
    std::vector<HandlerEntry> handlers_;
};

inline AdsFacade& Ads() { return Engine::Current().Get<AdsFacade>(); }

}  // namespace platform
