#include <array>
#include <string>
#include <string_view>

#include "content/lobby_panels.h"
#include "content/lobby_theme.h"
#include "content/pieces.h"
#include "frontend/main_menu_script.h"
#include "meta/daily_reward.h"
#include "platform/animation/animation.h"
#include "platform/ui/ui.h"
#include "presentation/bubble_effect_big.h"
#include "state/saved_keys.h"

namespace content {

namespace {

/// What each day's tile promises, in the words of the screens that show the reward, and the
/// picture of the prize beside them. Chapters are named as the level screen names them,
/// counting from 1.
struct DayPrize {
    std::string_view words;
    std::string_view picture;
    theme::Ink tint = theme::Ink::Body;
};
constexpr std::array<DayPrize, DailyReward::kDays> kDayRewards = {{
    {"Welcome!", "LevelStar", theme::Ink::Heading},
    {"Chapters\n2 & 3", "LevelStar", theme::Ink::Heading},
    {"Chapters\n3 - 5", "LevelStar", theme::Ink::Heading},
    {"MP5", "GunLock", theme::Ink::Muted},
    {"900 Coins", "Coin", theme::Ink::Figure},
    {"HMG", "GunLock", theme::Ink::Muted},
    {"1500 Coins", "Coin", theme::Ink::Figure},
    {"5 First\nAid Kits", "FirstAid"},
    {"2000 Coins", "Coin", theme::Ink::Figure},
    {"2500 Coins", "Coin", theme::Ink::Figure},
    {"10 First\nAid Kits", "FirstAid"},
    {"All\nWeapons", "GunLock", theme::Ink::Muted},
    {"15 First\nAid Kits", "FirstAid"},
    {"Chapters 2 - 5\nLevels 1 - 10", "LevelStar", theme::Ink::Heading},
    {"2500 Coins", "Coin", theme::Ink::Figure},
    {"2500 Coins", "Coin", theme::Ink::Figure},
}};

/// Seconds the claim animation lasts.
constexpr float kClaimAnimationLength = 1.0f;

/// A switched-off image under `tile`: its highlight or its claimed mark.
void Mark(std::string_view name, platform::GameObject* tile) {
    Node(name, tile, false)->AddComponent<platform::Image>();
}

}  // namespace

void RewardPanel(platform::GameObject* panel, MainMenuScript& menu) {
    // The calendar's controller sits outside the panel: the panel is hidden most of the time,
    // and the controller must start in every lobby to decide whether to show it.
    platform::GameObject* controller = Node("DailyReward");
    auto* reward = controller->AddComponent<DailyReward>();
    reward->RewardPanel = panel;
    reward->TotalDays = DailyReward::kDays;
    // The lobby opens on the privacy notice, in front of every panel; accepting it brings the
    // main menu in and puts the other panels away, so an offer waits until it is gone.
    reward->Cover = menu.privacyPolicyPanel;

    Label("Title", panel, "Daily Rewards");
    platform::GameObject* days = Node("Days", panel);
    for (int day = 0; day < DailyReward::kDays; ++day) {
        platform::GameObject* tile = Node(keys::Numbered("Day", day), days);
        tile->AddComponent<platform::Image>();
        auto* button = tile->AddComponent<platform::Button>();
        auto* pulse = tile->AddComponent<bubbleEffectBig>();
        pulse->EffectOne = true;
        pulse->SetEnabled(false);
        Label("DayText", tile, "Day " + std::to_string(day + 1));
        const DayPrize& prize = kDayRewards[static_cast<std::size_t>(day)];
        Label("RewardText", tile, prize.words);
        auto* picture = Node("Prize", tile)->AddComponent<platform::Image>();
        picture->sprite = prize.picture;
        picture->color = theme::LookOf(prize.tint).color;
        Mark("Glow", tile);
        Mark("Tick", tile);
        tile->FindChild("Tick")->GetComponent<platform::Image>()->sprite = "Tick";
        reward->RewardBtn.emplace_back(button);
    }

    platform::GameObject* claim =
        ButtonNode("ClaimButton", panel, controller, DailyReward::kTypeName, "ClaimTodaysReward");
    claim->AddComponent<bubbleEffectBig>()->EffectOne = true;
    Label("ClaimText", claim, "Claim");
    reward->ClaimBtn = claim->GetComponent<platform::Button>();

    auto* animator = Node("ClaimAnimation", panel)->AddComponent<platform::Animator>();
    animator->AddState("Claimed", kClaimAnimationLength, false);
    animator->SetDefaultState("Claimed");
    animator->SetEnabled(false);
    reward->AnimAtor = animator;

    // The main menu's reward button opens the calendar on any day; this takes the player back.
    ButtonNode("BackButton", panel, &menu.GetGameObject(), MainMenuScript::kTypeName, "EnableMenu",
               platform::Handle<platform::GameObject>(menu.UIMenu[0].Get()));
}

}  // namespace content
