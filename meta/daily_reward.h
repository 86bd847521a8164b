#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/base/date_time.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

/// The daily reward calendar of the lobby: sixteen days, 0 ... 15. The first launch offers day
/// 0; after that the next unclaimed day is offered once a whole day has passed since the last
/// offer, and claiming it writes that day's reward straight into the saved keys, once per day.
/// An offer counts as made when it is on screen: one due under the cover waits for it to go.
class DailyReward : public platform::Script<DailyReward> {
public:
    static constexpr std::string_view kTypeName = "DailyReward";
    static void DeclareOperations(platform::OperationTable& table);

    /// First set-up moment and last check moment of the reward calendar.
    static inline std::optional<platform::DateTime> startDate;
    static inline std::optional<platform::DateTime> today;

    /// What the lobby does once a claimed reward is put away: show the new coins and, when the
    /// calendar was the only panel up, its main menu. The lobby controller sits above this
    /// folder, so it installs the hook when it wakes; unset, nothing else happens.
    static inline std::function<void()> afterClaim;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        startDate.reset();
        today.reset();
        afterClaim = nullptr;
    }

    static constexpr int kDays = 16;
    /// Once this day is claimed the calendar never shows again.
    static constexpr int kLastDay = kDays - 1;
    /// Game seconds between a claim and the panel going away with the coins refreshed.
    static constexpr float kAfterClaimDelay = 3.0f;

    platform::Handle<platform::Button> ClaimBtn;
    /// One tile per day, index = day. Each has the children "Glow" (today's highlight) and
    /// "Tick" (claimed), and a bubbleEffectBig that pulses it while enabled.
    std::vector<platform::Handle<platform::Button>> RewardBtn;
    platform::Handle<platform::GameObject> RewardPanel;
    /// The claim animation; enabling it plays it.
    platform::Handle<platform::Animator> AnimAtor;
    /// The day a claim takes now; a day already claimed locks the claim button.
    int TodayIndex = 0;
    /// RewardBtn must hold this many tiles.
    int TotalDays = kDays;
    /// A screen that, while up, hides the calendar (the lobby's privacy notice). An offer that
    /// falls due under it waits until it is put away, and only then counts as made.
    platform::Handle<platform::GameObject> Cover;

    void Start() override;
    /// Shows an offer that waited for the cover, once the cover is gone.
    void Update() override;

    /// Bound to the claim button.
    void ClaimTodaysReward();
    /// Ticks the claimed days and offers the first open one when a whole day has passed.
    void CheckifAvailableReward();
    /// Writes the reward of `Day` (1 ... 15; day 0 and anything else grant nothing).
    void Rewardsperday(int Day);
    /// Whole days from the last offer to now, truncated toward zero (a clock set back gives 0
    /// or less); also stamps `today`. 0 while the calendar has no start.
    static int GetDaysPassed();
    /// The end of a claim: the lobby's coin texts refreshed and the panel put away.
    void AfterClaimedRewrd();

private:
    /// An offer is waiting for the cover to go.
    bool offerWaiting = false;

    void SetStartDate();
    /// Restarts the waiting time at now, in memory and in the save.
    void StampOffer();
    /// Makes `day` today's; shown at once, or as soon as the cover is gone.
    void Offer(int day);
    /// Puts the offer of TodayIndex in front of the player and starts the wait for the next one.
    void ShowOffer();
    bool Covered() const;
    /// The tile of `day`, or null (with an error line) when the scene has none for it.
    platform::Button* Tile(int day) const;
    void ShowTileChild(int day, std::string_view child, bool active) const;
    void SetTilePulse(int day, bool on) const;
};
