#include "meta/daily_reward.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/prefs_store.h"
#include "presentation/bubble_effect_big.h"
#include "sound_cues/screen_sounds.h"
#include "state/saturating.h"
#include "state/saved_moment.h"
#include "state/saved_keys.h"
#include "state/wallet.h"

using platform::GameObject;
using platform::Prefs;
using platform::SetActive;

namespace {

enum class GrantKind {
    /// The key := value.
    Set,
    /// The saved value (read with 0) + value, held at the largest int rather than wrapping.
    Add,
    /// A chapter's progress: raised to value, never lowered, so a reward cannot lock levels
    /// the player has already opened.
    Raise,
    /// Coins, earned through the wallet (the key is unused).
    Coins,
};

struct Grant {
    GrantKind kind;
    std::string_view key;
    /// Appended to the key in decimal when not negative ("AvailMissions" + 3).
    int number;
    int value;
};

constexpr Grant Set(std::string_view key, int value) {
    return {GrantKind::Set, key, -1, value};
}
constexpr Grant Add(std::string_view key, int value) {
    return {GrantKind::Add, key, -1, value};
}
/// Chapter `chapter` open on the level screen.
constexpr Grant OpenChapter(int chapter) {
    return {GrantKind::Set, keys::AvailMissions, chapter, chapter};
}
constexpr Grant RaiseProgress(int chapter, int level) {
    return {GrantKind::Raise, kChapterProgress[static_cast<std::size_t>(chapter)].key, -1, level};
}
constexpr Grant Own(std::string_view weapon) {
    return Set(weapon, 1);
}
constexpr Grant Pay(int coins) {
    return {GrantKind::Coins, {}, -1, coins};
}

constexpr Grant kDay1[] = {OpenChapter(1), OpenChapter(2)};
constexpr Grant kDay2[] = {OpenChapter(2), OpenChapter(3), OpenChapter(4)};
constexpr Grant kDay3[] = {Own("MP5")};
constexpr Grant kDay4[] = {Pay(900)};
constexpr Grant kDay5[] = {Own("HMG")};
constexpr Grant kDay6[] = {Pay(1500)};
constexpr Grant kDay7[] = {Add(keys::FirstAidKit, 5)};
constexpr Grant kDay8[] = {Pay(2000)};
constexpr Grant kDay9[] = {Pay(2500)};
constexpr Grant kDay10[] = {Add(keys::FirstAidKit, 10)};
constexpr Grant kDay11[] = {
    Own(keys::ShopWeapons[0]),  Own(keys::ShopWeapons[1]), Own(keys::ShopWeapons[2]),
    Own(keys::ShopWeapons[3]),  Own(keys::ShopWeapons[4]), Own(keys::ShopWeapons[5]),
    Own(keys::ShopWeapons[6]),  Own(keys::ShopWeapons[7]), Own(keys::ExtraWeapons[0]),
    Own(keys::ExtraWeapons[1]), Own(keys::ExtraWeapons[2])};
constexpr Grant kDay12[] = {Add(keys::FirstAidKit, 15)};
constexpr Grant kDay13[] = {OpenChapter(1),       OpenChapter(2),      OpenChapter(3),
                            OpenChapter(4),       RaiseProgress(0, 9), RaiseProgress(1, 19),
                            RaiseProgress(2, 29), RaiseProgress(3, 44)};
constexpr Grant kDay14[] = {Pay(2500)};
constexpr Grant kDay15[] = {Pay(2500)};

/// What each day pays; day 0 is the welcome and pays nothing.
constexpr std::array<std::span<const Grant>, DailyReward::kDays> kRewardDays = {
    std::span<const Grant>{},
    kDay1,
    kDay2,
    kDay3,
    kDay4,
    kDay5,
    kDay6,
    kDay7,
    kDay8,
    kDay9,
    kDay10,
    kDay11,
    kDay12,
    kDay13,
    kDay14,
    kDay15};

void Apply(const Grant& grant) {
    platform::PrefsStore& prefs = Prefs();
    const std::string key =
        grant.number < 0 ? std::string(grant.key) : keys::Numbered(grant.key, grant.number);
    switch (grant.kind) {
        case GrantKind::Set:
            prefs.SetInt(key, grant.value);
            break;
        case GrantKind::Add:
            prefs.SetInt(key, saturating::Add(prefs.GetInt(key), grant.value));
            break;
        case GrantKind::Raise:
            if (prefs.GetInt(key) < grant.value) prefs.SetInt(key, grant.value);
            break;
        case GrantKind::Coins:
            Coins().Earn(grant.value);
            break;
    }
}

std::string DayKey(int day) {
    return keys::Numbered(keys::RewardCollectDay, day);
}

bool Claimed(int day) {
    return Prefs().GetInt(DayKey(day)) == 1;
}

/// The claim button pressable and pulsing, or locked and still.
void SetClaimable(const platform::Handle<platform::Button>& claim, bool open) {
    if (!claim) return;
    claim->interactable = open;
    if (auto* pulse = claim->GetComponent<bubbleEffectBig>()) pulse->SetEnabled(open);
}

/// How the key reads, for the log line of a start date that cannot be read.
std::string DescribeSaved(const platform::PrefsStore& prefs, std::string_view key) {
    // A value of another type reads as whichever default is asked for.
    const bool isText = prefs.GetString(key, "?") != "?" || prefs.GetString(key, "!") != "!";
    if (!isText) return "it is not stored as text";
    const std::string saved = prefs.GetString(key);
    return "\"" + saved + "\": " + platform::DateTime::ParseError(saved);
}

}  // namespace

void DailyReward::DeclareOperations(platform::OperationTable& table) {
    table.Add("ClaimTodaysReward", &DailyReward::ClaimTodaysReward);
    table.Add("CheckifAvailableReward", &DailyReward::CheckifAvailableReward);
    table.Add("Rewardsperday", &DailyReward::Rewardsperday);
    table.Add("AfterClaimedRewrd", &DailyReward::AfterClaimedRewrd);
}

// ---- Start and offers -------------------------------------------------------------------------

void DailyReward::Start() {
    SetStartDate();
    if (Claimed(kLastDay)) {
        SetActive(RewardPanel, false);
        return;
    }
    CheckifAvailableReward();
    // With nothing due, the main menu's reward button still opens the calendar on today's index;
    // a day already claimed is shown ticked, not offered again.
    if (Claimed(TodayIndex)) {
        ShowTileChild(TodayIndex, "Tick", true);
        SetClaimable(ClaimBtn, false);
    }
}

void DailyReward::Update() {
    if (offerWaiting && !Covered()) ShowOffer();
}

bool DailyReward::Covered() const {
    return Cover && Cover->ActiveInHierarchy();
}

void DailyReward::SetStartDate() {
    platform::PrefsStore& prefs = Prefs();
    if (!prefs.HasKey(keys::DayInitialized)) {
        Offer(0);
        return;
    }
    startDate = platform::DateTime::Parse(prefs.GetString(keys::DayInitialized));
    if (startDate) {
        const platform::DateTime believed = SavedMomentNotAfter(
            *startDate, platform::DeviceClock().Now(), "DailyReward", keys::DayInitialized);
        if (believed != *startDate) {
            startDate = believed;
            prefs.SetString(keys::DayInitialized, believed.ToText());
        }
        return;
    }
    // Left unreadable, the calendar would wait for ever. Starting the wait again loses at most
    // one day's wait; every claimed day is kept, and the old value stays in the log.
    platform::Logger().Error("DailyReward: the saved offer moment " +
                             std::string(keys::DayInitialized) + " cannot be read (" +
                             DescribeSaved(prefs, keys::DayInitialized) +
                             "); the wait for the next day starts again from now");
    StampOffer();
}

void DailyReward::StampOffer() {
    startDate = platform::DeviceClock().Now();
    Prefs().SetString(keys::DayInitialized, startDate->ToText());
}

int DailyReward::GetDaysPassed() {
    today = platform::DeviceClock().Now();
    if (!startDate) return 0;
    return (*today - *startDate).Days();
}

void DailyReward::CheckifAvailableReward() {
    if (TotalDays < 2) return;
    for (int day = 1; day < TotalDays; ++day) {
        if (Claimed(day)) {
            ShowTileChild(day, "Tick", true);
            continue;
        }
        if (GetDaysPassed() >= 1) {
            Offer(day);
            return;
        }
        if (Claimed(0)) SetActive(RewardPanel, false);
    }
}

void DailyReward::Offer(int day) {
    TodayIndex = day;
    offerWaiting = true;
    // Shown under the cover, the offer would be put away with it unseen, and its day's wait
    // would have started all the same.
    if (!Covered()) ShowOffer();
}

void DailyReward::ShowOffer() {
    offerWaiting = false;
    const int day = TodayIndex;
    SetActive(RewardPanel, true);
    SetTilePulse(day, true);
    ShowTileChild(day, "Glow", true);
    ShowTileChild(day, "Tick", false);
    SetClaimable(ClaimBtn, true);
    StampOffer();
    // Day 0 is the welcome of a first launch, not a day's offer.
    if (day > 0) platform::Logger().Info("DailyReward: day " + std::to_string(day) + " offered");
}

// ---- Claiming ---------------------------------------------------------------------------------

void DailyReward::ClaimTodaysReward() {
    const int day = TodayIndex;
    // The claim button locks after a press and on a claimed day; this keeps any other caller
    // from paying twice or playing the claim of a day that was paid long ago.
    if (Claimed(day)) {
        platform::Logger().Info("DailyReward: day " + std::to_string(day) +
                                " was claimed before; nothing more is granted");
        SetClaimable(ClaimBtn, false);
        return;
    }
    Prefs().SetInt(DayKey(day), 1);
    PlayScreenCue(ScreenCue::Claim);
    Rewardsperday(day);
    SetTilePulse(day, false);
    ShowTileChild(day, "Glow", false);
    ShowTileChild(day, "Tick", true);
    SetClaimable(ClaimBtn, false);
    if (AnimAtor) AnimAtor->SetEnabled(true);
    Invoke("AfterClaimedRewrd", kAfterClaimDelay);
}

void DailyReward::Rewardsperday(int Day) {
    if (Day < 1 || Day > kLastDay) return;
    for (const Grant& grant : kRewardDays[static_cast<std::size_t>(Day)]) Apply(grant);
    platform::Logger().Info("DailyReward: day " + std::to_string(Day) + " granted");
}

void DailyReward::AfterClaimedRewrd() {
    SetActive(RewardPanel, false);
    if (afterClaim) afterClaim();
}

// ---- Tiles ------------------------------------------------------------------------------------

platform::Button* DailyReward::Tile(int day) const {
    if (day >= 0 && day < static_cast<int>(RewardBtn.size()) && RewardBtn[day]) {
        return RewardBtn[day].Get();
    }
    platform::Logger().Error("DailyReward: no tile for day " + std::to_string(day) +
                             " (the calendar has " + std::to_string(RewardBtn.size()) + ")");
    return nullptr;
}

void DailyReward::ShowTileChild(int day, std::string_view child, bool active) const {
    platform::Button* tile = Tile(day);
    if (!tile) return;
    if (GameObject* part = tile->GetGameObject().FindChild(child)) part->SetActive(active);
}

void DailyReward::SetTilePulse(int day, bool on) const {
    platform::Button* tile = Tile(day);
    if (!tile) return;
    if (auto* pulse = tile->GetComponent<bubbleEffectBig>()) pulse->SetEnabled(on);
}
