#include "mission/complete.h"

#include <string>

#include "mission/pause.h"
#include "platform/ads/ads.h"
#include "platform/base/math.h"
#include "platform/tween/easing.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "presentation/bubble_effect.h"
#include "presentation/bubble_effect_big.h"
#include "presentation/bubble_fast.h"
#include "state/saturating.h"
#include "state/saved_keys.h"
#include "state/wallet.h"

namespace {

/// Stops whichever pulse the button carries.
void StopPulse(platform::GameObject& button) {
    if (auto* pulse = button.GetComponent<bubbleEffect>()) pulse->SetEnabled(false);
    if (auto* pulse = button.GetComponent<bubbleEffectBig>()) pulse->SetEnabled(false);
    if (auto* pulse = button.GetComponent<BubbleFast>()) pulse->SetEnabled(false);
}

}  // namespace

void Complete::DeclareOperations(platform::OperationTable& table) {
    table.Add("Animatebutton", &Complete::Animatebutton);
    table.Add("EarningCoins", &Complete::EarningCoins);
    table.Add("AdVideoMoney", &Complete::AdVideoMoney);
}

void Complete::Start() {
    platform::Ads().ShowResultAd();
}

void Complete::OnEnable() {
    Earning = platform::Rng().Range(kMinReward, kMaxReward + 1);
    result_rows::SetText(killzombies, std::to_string(result_rows::KillCount(true)));
    result_rows::SetText(TimeText, result_rows::TimePlayed());

    // Paid before the count-up, so leaving the panel at once still keeps the coins.
    Coins().Earn(Earning);
    platform::PrefsStore& prefs = platform::Prefs();
    prefs.SetFloat(keys::Rewards, saturating::Add(prefs.GetFloat(keys::Rewards, 0.0f), kRewardsPerWin));

    // Each showing makes its own sound object; the one of an earlier showing has no more use.
    if (platform::GameObject* old = Coinscountingobject.Get()) platform::Destroy(old);
    platform::GameObject* coins = platform::GameObject::Create("Coinscountingobject");
    coins->SetActive(false);
    platform::AudioSource* audio = coins->AddComponent<platform::AudioSource>();
    audio->loop = false;
    audio->playOnAwake = false;
    audio->SetClip(coinsounds);
    coins->SetActive(true);
    Coinscountingobject = coins;
    sourcecoins = audio;

    StopCoroutine("Animatebutton");
    StartCoroutine("Animatebutton");
}

platform::Routine Complete::Animatebutton() {
    using platform::WaitForSecondsRealtime;
    const auto rows = result_rows::SummaryRows(*this, TimeText);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        result_rows::SlideIn(rows[i]);
        // The skull stays alone a while before the numbers follow.
        co_await WaitForSecondsRealtime{i == 0 ? 1.9f : result_rows::kRowGap};
    }
    CountEarning();
    co_await WaitForSecondsRealtime{0.1f};
    result_rows::SpringIn(DoubleCoin);
    co_await WaitForSecondsRealtime{0.5f};
    result_rows::SpringIn(Restart);
    result_rows::SpringIn(Next);
    result_rows::SpringIn(Home);
    platform::GameTime().SetTimeScale(kFrozenTimeScale);
}

void Complete::CountEarning() {
    platform::Tweens()
        .Value(*this, 0.0f, static_cast<float>(Earning), 0.5f,
               [this](float value) { EarningCoins(value); })
        .Ease(platform::Ease::EaseInOutCubic)
        .IgnoreTimeScale();
}

void Complete::EarningCoins(float NewValue) {
    // Halves go to the even neighbour, as every number the game shows does.
    result_rows::SetText(EarningText, std::to_string(platform::mathf::RoundToInt(NewValue)));
    // Restarted on every step of the count, so the coins rattle while it runs.
    if (platform::AudioSource* audio = sourcecoins.Get()) audio->Play();
}

void Complete::AdVideoMoney() {
    platform::AdsFacade& ads = platform::Ads();
    ads.ClearRewardHandlers();
    platform::Handle<Complete> self(this);
    ads.AddVideoCompleteHandler(
        [self](platform::AdsFacade& sender, const platform::VideoCompleteArgs& args) {
            if (Complete* panel = self.Get()) panel->updatePaise(sender, args);
        },
        this);
    ads.ShowRewardedVideo();
}

void Complete::updatePaise(platform::AdsFacade& sender, const platform::VideoCompleteArgs& args) {
    (void)args;
    // On top of what showing the panel paid: a watched video makes three times the first reward.
    Earning *= 2;
    Coins().Earn(Earning);
    CountEarning();
    if (platform::GameObject* button = DoubleCoin.Get()) {
        if (auto* press = button->GetComponent<platform::Button>()) press->interactable = false;
        StopPulse(*button);
    }
    sender.ClearRewardHandlers();
}
