/*
 * Simulates an advert network and offers the game one front door to whichever advert sources are
 * registered. Load, Show and CloseShowing run no handlers themselves; they put events stamped with
 * a frame number into a queue in the shared core, and Deliver, run once per frame stage, advances
 * the adverts' clock, moves each ad's state on and calls its handlers. Ads reach the core through
 * weak pointers, and the queue holds ads weakly in turn, so neither keeps the other alive. The
 * facade is separate: it walks its sources in order and keeps the reward handlers until GiveReward
 * is called.
 */
#include "platform/ads/ads.h"

#include <algorithm>
#include <utility>

#include "platform/core/game_object.h"

namespace platform {

struct AdNetworkCore {
    enum class What { LoadResult, Impression, Finish };
    struct Pending {
        std::weak_ptr<Ad> ad;
        What what;
        // The first frame on which Deliver may hand the event over; a later frame will do as well.
        long long due;
        /// A finish the player chose: how the video went; unset follows the settings.
        std::optional<VideoOutcome> outcome = std::nullopt;
    };

    explicit AdNetworkCore(Engine& e) : engine(e) {}
    long long Frame() const { return engine.time.frameCount; }
    /// Whether a full-screen advert is on screen: shown, not yet closed, and still able to
    /// close (its ad alive, not disposed, its registered object live).
    bool FullScreenUp() {
        // The list is pruned whenever the question is asked, so closing or disposing an ad needs
        // no removal of its own. An ad whose registered object has gone is dropped too, because
        // its finish would not be delivered and play would be held for good.
        std::erase_if(up, [](const std::weak_ptr<Ad>& ad) {
            const std::shared_ptr<Ad> live = ad.lock();
            return !live || !live->IsShowing() || !live->registeredWith_;
        });
        return !up.empty();
    }

    Engine& engine;
    AdNetworkSettings settings;
    std::vector<Pending> queue;
    std::vector<std::string> loadRequests;
    std::vector<std::string> shown;
    /// The adverts on screen, which hold the game still.
    std::vector<std::weak_ptr<Ad>> up;
    /// The adverts' own clock: real seconds of every frame, those the game stands still in too.
    double seconds = 0.0;
    /// The advert on screen waiting for the player, and the time on the adverts' clock it came on.
    std::weak_ptr<Ad> onScreen;
    // Compared with `seconds`, not with engine time, to tell how long the advert has been up.
    double shownAt = 0.0;
};

// ---------------------------------------------------------------- ad objects

Ad::Ad(AdKind kind, std::string placementId, std::weak_ptr<AdNetworkCore> network)
    : kind_(kind), placementId_(std::move(placementId)), network_(std::move(network)) {}

// Belongs before Load: Deliver drops the events of an ad that has no live object.
void Ad::RegisterWith(GameObject* object) { registeredWith_ = object; }

std::optional<std::string> Ad::Load() {
    if (disposed_) return std::string("The advert was disposed");
    const auto core = network_.lock();
    if (!core) return std::string("The advert network is gone");
    if (!core->settings.started) return core->settings.notStartedError;
    if (placementId_.empty()) return std::string("The placement identifier is empty");
    // Idle, failed and closed ads pass this test, so the same object can be loaded again after a
    // failure or after it was shown.
    if (state_ == State::Loading || state_ == State::Loaded || state_ == State::Showing) {
        return std::nullopt;
    }
    if (!registeredWith_) {
        core->engine.log.Warning("AdNetwork: advert \"" + placementId_ +
                                 "\" is not registered with a live scene object; its events "
                                 "will not be delivered");
    }
    state_ = State::Loading;
    core->loadRequests.push_back(placementId_);
    // With loadFrames at 1, a load asked on frame 10 is answered on frame 11. A negative setting
    // counts as 0.
    core->queue.push_back({weak_from_this(), AdNetworkCore::What::LoadResult,
                           core->Frame() + std::max(0, core->settings.loadFrames)});
    return std::nullopt;
}

void Ad::Show() {
    if (disposed_ || state_ != State::Loaded) return;
    const auto core = network_.lock();
    if (!core) return;
    state_ = State::Showing;
    core->shown.push_back(placementId_);
    core->up.push_back(weak_from_this());
    // With showFrames at 2, an advert shown on frame 20 logs its impression on 21 and finishes on
    // 23. With showFrames at 0 both fall on the same frame, and queue order still puts the
    // impression first.
    const long long impression = core->Frame() + 1;
    core->queue.push_back({weak_from_this(), AdNetworkCore::What::Impression, impression});
    // No finish is queued in this mode; CloseShowing queues it when the player acts. The mode is
    // read at this moment, so an advert shown before it was switched on still closes by itself.
    if (core->settings.playerCloses) {
        core->onScreen = weak_from_this();
        core->shownAt = core->seconds;
        return;
    }
    core->queue.push_back({weak_from_this(), AdNetworkCore::What::Finish,
                           impression + std::max(0, core->settings.showFrames)});
}

void Ad::Dispose() {
    // The queue is not searched here: entries of this ad stay until they fall due, and Deliver
    // discards them on seeing this flag.
    disposed_ = true;
    // Leaving Showing also releases the hold on play the next time FullScreenUp is asked.
    state_ = State::Closed;
    // Handlers capture their owners; a disposed ad that someone still holds keeps none alive.
    onLoaded = nullptr;
    onLoadFailed = nullptr;
    onImpressionLogged = nullptr;
    onClicked = nullptr;
    onClosed = nullptr;
    if (kind_ == AdKind::RewardedVideo) {
        // The cast holds because RewardedVideoAd's constructor is the one that passes this kind.
        auto& video = static_cast<RewardedVideoAd&>(*this);
        video.onCompleted = nullptr;
        video.onRewardValidated = nullptr;
    }
}

// ---------------------------------------------------------------- network

AdNetwork::AdNetwork(Engine& engine) : core_(std::make_shared<AdNetworkCore>(engine)) {
    // The hook captures the bare `this`, so the network has to exist whenever the engine runs this
    // stage. The hold below shares ownership of the core instead and does not depend on this
    // object.
    engine.AddFrameHook(FrameStage::AdDelivery, [this] { Deliver(); });
    engine.HoldPlayWhile([core = core_] { return core->FullScreenUp(); });
}

AdNetwork::~AdNetwork() = default;

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitial(std::string_view placementId) {
    // The constructor is private and open to AdNetwork as a friend, which std::make_shared is not.
    // The shared pointer is required: Load and Show queue weak_from_this().
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::string(placementId), core_));
}

std::shared_ptr<RewardedVideoAd> AdNetwork::CreateRewardedVideo(std::string_view placementId) {
    return std::shared_ptr<RewardedVideoAd>(new RewardedVideoAd(std::string(placementId), core_));
}

AdNetworkSettings& AdNetwork::Settings() { return core_->settings; }
const AdNetworkSettings& AdNetwork::Settings() const { return core_->settings; }

bool AdNetwork::ApplyCommand(std::string_view word) {
    AdNetworkSettings& s = core_->settings;
    if (word == "fill") {
        s.fill = true;
    } else if (word == "nofill") {
        s.fill = false;
    } else if (word == "watch") {
        s.videoOutcome = VideoOutcome::WatchedToEnd;
    } else if (word == "skip") {
        s.videoOutcome = VideoOutcome::Skipped;
    } else if (word == "player") {
        // No command word turns this off again; that takes a change through Settings().
        s.playerCloses = true;
    } else if (word == "close") {
        // Here false means that nothing could be closed, not that the word is unknown.
        return CloseShowing();
    } else {
        return false;
    }
    return true;
}

std::optional<AdNetwork::Showing> AdNetwork::OnScreen() const {
    const std::shared_ptr<Ad> ad = core_->onScreen.lock();
    // onScreen is not cleared when its ad is disposed or closes, so the ad's own state decides.
    if (!ad || ad->disposed_ || ad->state_ != Ad::State::Showing) return std::nullopt;
    Showing showing;
    showing.kind = ad->kind_;
    showing.placementId = ad->placementId_;
    showing.seconds = core_->seconds - core_->shownAt;
    // A video may be closed at once, at the cost of its reward. With the default settings an
    // interstitial can be closed from 2 s on, while a video closed at 3 s earns nothing and one
    // closed at 5 s counts as watched.
    const double hold = ad->kind_ == AdKind::RewardedVideo ? 0.0 : core_->settings.interstitialSeconds;
    // The clock is a sum of frame times, so the epsilon keeps rounding from delaying the limit by
    // a frame.
    showing.closable = showing.seconds + kTimeEpsilon >= hold;
    showing.rewardEarned = ad->kind_ == AdKind::RewardedVideo &&
                           showing.seconds + kTimeEpsilon >= core_->settings.videoSeconds;
    return showing;
}

bool AdNetwork::CloseShowing() {
    const std::optional<Showing> showing = OnScreen();
    if (!showing || !showing->closable) return false;
    // The outcome is fixed now and overrides the videoOutcome setting at delivery. An interstitial
    // is marked Skipped as well, which Deliver does not look at for that kind.
    core_->queue.push_back({core_->onScreen, AdNetworkCore::What::Finish, core_->Frame(),
                            showing->rewardEarned ? VideoOutcome::WatchedToEnd : VideoOutcome::Skipped});
    // A second close finds nothing on screen and returns false, so one advert cannot queue two
    // finishes. The ad itself stays in Showing, and play stays held, until the finish is
    // delivered.
    core_->onScreen.reset();
    return true;
}

const std::vector<std::string>& AdNetwork::LoadRequests() const { return core_->loadRequests; }

const std::vector<std::string>& AdNetwork::ShownAdverts() const { return core_->shown; }

void AdNetwork::Deliver() {
    // Unscaled time, because the game stands still while an advert is up and the advert must still
    // age.
    core_->seconds += core_->engine.time.unscaledDeltaTime;
    const long long now = core_->Frame();
    // Handlers queue new events (a closed advert loads the next one); those go into the live
    // queue, never into the list being delivered.
    std::vector<AdNetworkCore::Pending> due;
    std::vector<AdNetworkCore::Pending> later;
    // Splitting in queue order keeps events that fall due together in the order they were queued.
    for (auto& pending : core_->queue) {
        (pending.due <= now ? due : later).push_back(std::move(pending));
    }
    // Done before any handler runs, so an event queued by a handler waits for the next delivery
    // even if it is already due.
    core_->queue = std::move(later);

    // A reference, so a handler that changes the settings affects the events still to come in this
    // pass.
    const AdNetworkSettings& settings = core_->settings;
    for (const auto& pending : due) {
        // Held for the whole delivery: a handler may drop the caller's last reference.
        const std::shared_ptr<Ad> ad = pending.ad.lock();
        if (!ad) continue;
        // Asked again before each call, since one handler may dispose the ad or destroy its object
        // and the next must then stay silent.
        const auto live = [&ad] { return !ad->disposed_ && ad->registeredWith_; };
        // Run a copy: a handler that disposes its ad clears the original under itself.
        const auto call = [&live](const std::function<void()>& handler) {
            if (!live() || !handler) return;
            const std::function<void()> copy = handler;
            copy();
        };
        // A dropped event is not queued again and leaves the ad's state untouched.
        if (!live()) continue;
        switch (pending.what) {
            case AdNetworkCore::What::LoadResult: {
                // An entry for the placement wins in both directions: false fails that placement
                // even while the general fill is on.
                const auto placement = settings.placementFill.find(ad->placementId_);
                const bool fill =
                    placement != settings.placementFill.end() ? placement->second : settings.fill;
                if (fill) {
                    ad->state_ = Ad::State::Loaded;
                    call(ad->onLoaded);
                } else {
                    ad->state_ = Ad::State::Failed;
                    // Handler and text are both copied, since the handler may dispose its ad or
                    // change the settings while it runs. The live test above already covers this
                    // first call.
                    const auto failed = ad->onLoadFailed;
                    const std::string error = settings.noFillError;
                    if (failed) failed(error);
                }
                break;
            }
            case AdNetworkCore::What::Impression:
                call(ad->onImpressionLogged);
                if (settings.clickThrough) call(ad->onClicked);
                break;
            case AdNetworkCore::What::Finish:
                // A player's close carries its own outcome; an automatic finish has none and takes
                // the setting as it is at delivery.
                if (ad->kind_ == AdKind::RewardedVideo &&
                    pending.outcome.value_or(settings.videoOutcome) == VideoOutcome::WatchedToEnd) {
                    auto& video = static_cast<RewardedVideoAd&>(*ad);
                    call(video.onCompleted);
                    call(video.onRewardValidated);
                }
                // Set before onClosed so that the handler sees a closed ad and can load the same
                // one again; while Showing, Load would do nothing. If a reward handler disposed
                // the ad, the state is Closed already.
                if (live()) ad->state_ = Ad::State::Closed;
                call(ad->onClosed);
                break;
        }
    }
}

// ---------------------------------------------------------------- facade

AdsFacade::AdsFacade(Engine& engine) : engine_(engine) {}

// The word given by each of these moments goes into the log alone; the sources and their order are
// the same for all.
void AdsFacade::ShowPauseAd() { ShowInterstitialFor("pause"); }
void AdsFacade::ShowResultAd() { ShowInterstitialFor("result"); }
void AdsFacade::ShowLevelSelectionAd() { ShowInterstitialFor("level selection"); }
void AdsFacade::ShowExitAd() { ShowInterstitialFor("exit"); }

void AdsFacade::OpenMoreApps() { engine_.application.OpenURL(settings.moreAppsAddress); }

void AdsFacade::OpenRateUs() {
    engine_.application.OpenURL(settings.rateUsAddress.empty()
                                    ? settings.storePagePrefix + engine_.application.identifier
                                    : settings.rateUsAddress);
}

void AdsFacade::ClearRewardHandlers() { handlers_.clear(); }

void AdsFacade::AddVideoCompleteHandler(VideoCompleteHandler handler, Behaviour* owner) {
    // Calling an empty std::function throws, so one is refused here rather than met in GiveReward.
    if (!handler) return;
    // Whether there was an owner is stored apart from the handle, because an empty handle alone
    // could not tell a handler without an owner from one whose owner has gone.
    handlers_.push_back({std::move(handler), owner != nullptr, Handle<Behaviour>(owner)});
}

void AdsFacade::ShowRewardedVideo() {
    // Walks a copy, since a source asked to load may change the registered list.
    const std::vector<SourceEntry> entries = sources_;
    for (const auto& entry : entries) {
        // Gives null both for a behaviour that is gone and for one that is not an AdSource, and
        // the entry is then passed over.
        auto* source = dynamic_cast<AdSource*>(entry.behaviour.Get());
        if (!source) continue;
        if (source->IsRewardedVideoAvailable()) {
            source->ShowRewardedVideo();
            engine_.log.Info("AdsFacade: rewarded video from " + entry.name);
            return;
        }
        // This load serves a later request; the source is not asked again in this walk. If the
        // first source has nothing and the second is ready, the first starts loading, the second
        // shows and a third is left alone.
        source->LoadRewardedVideo();
    }
    engine_.log.Info("AdsFacade: no rewarded video ready");
}

void AdsFacade::GiveReward() {
    // Handlers clear the list as they finish; walking a snapshot keeps that safe.
    const std::vector<HandlerEntry> snapshot = handlers_;
    // The handlers stay registered afterwards: unless ClearRewardHandlers is called, the next
    // reward runs them again.
    for (const auto& entry : snapshot) {
        if (entry.owned && !entry.owner) continue;
        entry.handler(*this, VideoCompleteArgs{});
    }
}

void AdsFacade::RemoveSource(std::string_view name) {
    // An unknown name removes nothing. A walk already under way still sees the entry in its copy.
    std::erase_if(sources_, [name](const SourceEntry& e) { return e.name == name; });
}

std::vector<AdSource*> AdsFacade::Sources() const {
    // These are plain pointers that do not keep the behaviours alive, so use them at once rather
    // than storing them.
    std::vector<AdSource*> live;
    for (const auto& entry : sources_) {
        if (auto* source = dynamic_cast<AdSource*>(entry.behaviour.Get())) live.push_back(source);
    }
    return live;
}

void AdsFacade::SetSourceEntry(std::string_view name, Handle<Behaviour> behaviour) {
    // Replacing in place keeps the source's turn in the order. An entry whose behaviour has gone
    // also keeps its slot, so a loader that registers again under the same name gets its old turn
    // back.
    for (auto& entry : sources_) {
        if (entry.name == name) {
            entry.behaviour = std::move(behaviour);
            return;
        }
    }
    sources_.push_back({std::string(name), std::move(behaviour)});
}

void AdsFacade::ShowInterstitialFor(std::string_view moment) {
    // A copy, and each source looked up afresh: a source's load may register another one.
    const std::vector<SourceEntry> entries = sources_;
    for (const auto& entry : entries) {
        auto* source = dynamic_cast<AdSource*>(entry.behaviour.Get());
        if (!source) continue;
        // The first ready source ends the walk, so at most one advert is shown per request, and
        // sources after it are not asked to load.
        if (source->IsInterstitialAvailable()) {
            source->ShowInterstitial();
            engine_.log.Info("AdsFacade: " + std::string(moment) + " advert from " + entry.name);
            return;
        }
        source->LoadInterstitial();
    }
    engine_.log.Info("AdsFacade: no advert ready for the " + std::string(moment) + " moment");
}

}  // namespace platform
