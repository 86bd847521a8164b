#pragma once

#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"

namespace platform {
class AdsFacade;
class GameObject;
class Text;
struct VideoCompleteArgs;
}  // namespace platform

/// The success panel: pays the level's coin reward each time it is shown, brings its rows in one
/// by one and offers a rewarded video that doubles the reward.
class Complete : public platform::Script<Complete> {
public:
    static constexpr std::string_view kTypeName = "Complete";
    static void DeclareOperations(platform::OperationTable& table);

    /// The reward is a whole number of coins in [kMinReward, kMaxReward].
    static constexpr int kMinReward = 100;
    static constexpr int kMaxReward = 249;
    static constexpr float kRewardsPerWin = 0.02f;
    /// Left running after the panel is in, so the game behind it stays all but frozen.
    static constexpr float kFrozenTimeScale = 0.001f;

    platform::Handle<platform::GameObject> Skull;
    platform::Handle<platform::GameObject> killzombiesTitle;
    platform::Handle<platform::Text> killzombies;
    platform::Handle<platform::GameObject> TimeTitle;
    platform::Handle<platform::Text> TimeText;
    platform::Handle<platform::GameObject> EarningTextTitle;
    platform::Handle<platform::Text> EarningText;
    platform::ClipRef completesound;
    platform::ClipRef coinsounds;
    platform::Handle<platform::GameObject> Restart;
    platform::Handle<platform::GameObject> Next;
    platform::Handle<platform::GameObject> Home;
    /// The reward-video button; it carries a pulse effect.
    platform::Handle<platform::GameObject> DoubleCoin;
    platform::Handle<platform::GameObject> Coinscountingobject;
    platform::Handle<platform::AudioSource> sourcecoins;
    int Earning = 0;

    void OnEnable() override;
    void Start() override;

    platform::Routine Animatebutton();
    void EarningCoins(float NewValue);
    /// Bound to `DoubleCoin`.
    void AdVideoMoney();
    /// The rewarded video was watched to its end.
    void updatePaise(platform::AdsFacade& sender, const platform::VideoCompleteArgs& args);

private:
    void CountEarning();
};
