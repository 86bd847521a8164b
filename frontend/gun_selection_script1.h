#pragma once

#include <string_view>
#include <vector>

#include "frontend/weapon_offer.h"
#include "platform/audio/audio.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

namespace platform {
class AdsFacade;
struct VideoCompleteArgs;
}  // namespace platform

/// The weapon shop: pages through its weapons, buys the one on show with coins, pays 100
/// coins for a watched video and remembers the weapon on show when the player leaves. Ownership
/// and coins are read from the save at every step, so what another screen grants shows at the
/// next page turn.
class GunSelectionScript1 : public platform::Script<GunSelectionScript1> {
public:
    static constexpr std::string_view kTypeName = "GunSelectionScript1";
    static void DeclareOperations(platform::OperationTable& table);

    /// The balance after the shop's last purchase.
    static inline int TotalEarningM = 1000;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        TotalEarningM = 1000;
    }

    /// What a watched video pays.
    static constexpr int kVideoCoins = 100;
    /// Game seconds the not-enough-coins notice stays.
    static constexpr float kNoticeSeconds = 1.0f;

    /// The weapon models in shop order; exactly the one at `index` is shown.
    std::vector<platform::Handle<platform::GameObject>> Guns;
    /// The shop index on show.
    int index = 0;
    /// The shop panel.
    platform::Handle<platform::GameObject> gunselection;
    /// Its clip is the button sound.
    platform::Handle<platform::AudioSource> SoundManager;
    /// Shown for a weapon that can be bought.
    platform::Handle<platform::GameObject> Buy;
    /// Shown for an owned weapon.
    platform::Handle<platform::GameObject> select;
    platform::Handle<platform::Text> TotalEarning;

    /// The weapons by shop index with their pictures and price labels, from the weapon table.
    /// The scene writes the labels' wording; the shop only shows or hides them.
    std::vector<WeaponOffer> offers;

    /// The notice that the coins do not suffice.
    platform::Handle<platform::Image> NoEnoughCoins;

    void Start() override;

    void Btn_GunSelction();
    /// Closes the shop panel, opens the overlay's buttons of what is owned now and remembers the
    /// weapon on show, owned or not, for the next level.
    void Back_Btn_GunSelction();
    void Previous();
    void Next();
    void Buy_Weapon();
    void RewardedVideo();
    /// The coin video's reward.
    void earningtext(platform::AdsFacade& sender, const platform::VideoCompleteArgs& args);
    platform::Routine LessCoins();

private:
    void Page(int step);
    void ShowWeapon();
    void Click();
};
