#pragma once

#include <string_view>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

namespace platform {
class AdsFacade;
struct VideoCompleteArgs;
}  // namespace platform

/// The lobby's weapon store: the nine weapons of the in-game shop with the same keys and prices,
/// paged without wrapping (the arrows hide at the ends), one price label, the coin count mirrored
/// to the lobby's top bar, and the weapon remembered only when the player presses select.
class GunSelectionScript : public platform::Script<GunSelectionScript> {
public:
    static constexpr std::string_view kTypeName = "GunSelectionScript";
    static void DeclareOperations(platform::OperationTable& table);

    /// The balance after the store's last purchase.
    static inline int TotalEarningM = 1000;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() { TotalEarningM = 1000; }

    /// What a watched video pays.
    static constexpr int kVideoCoins = 100;
    /// Game seconds the not-enough-coins notice stays.
    static constexpr float kNoticeSeconds = 1.0f;

    /// The weapon models by shop index; exactly the one at `index` is shown.
    std::vector<platform::Handle<platform::GameObject>> Guns;
    /// The shop index on show.
    int index = 0;
    /// The store panel.
    platform::Handle<platform::GameObject> gunselection;
    platform::Handle<platform::GameObject> Buy;
    platform::Handle<platform::GameObject> NextBtn;
    platform::Handle<platform::GameObject> PreviousBtn;
    platform::Handle<platform::GameObject> select;
    platform::Handle<platform::Text> TotalEarning;
    /// The price of the weapon on show; "0" for one already owned.
    platform::Handle<platform::Text> PriceofGun;
    /// The notice that the coins do not suffice.
    platform::Handle<platform::Image> NoEnoughCoins;
    platform::Handle<platform::GameObject> MainLoading;
    platform::Handle<platform::GameObject> GunsObject;

    // The weapon pictures, in shop order.
    platform::Handle<platform::Image> M1991_img;
    platform::Handle<platform::Image> Machinegun_img;
    platform::Handle<platform::Image> Ak47_img;
    platform::Handle<platform::Image> Sniper_img;
    platform::Handle<platform::Image> ShotGun_img;
    platform::Handle<platform::Image> MP5_img;
    platform::Handle<platform::Image> SMG_img;
    platform::Handle<platform::Image> SCRifle_img;
    platform::Handle<platform::Image> HMG_img;

    // Prices, in shop order from the machine gun on; the same as the in-game shop's.
    int priceofmachinegun = 1099;
    int priceofAk47 = 1200;
    int priceofSniper = 1500;
    int priceofShotGun = 1800;
    int priceofMP5 = 2100;
    int priceofSmg = 1900;
    int priceofScRifle = 1099;
    int priceofHmg = 2500;

    void Start() override;

    /// Pages by `Index` (1 next, -1 previous, 0 to refresh); a step past either end is refused.
    void ChangeWeapon(int Index);
    void Buy_Weapon();
    /// The bought weapon's buttons: select shown, buy hidden.
    void SetMetSet();
    /// Remembers the weapon on show for the next level.
    void SelectWeapon();
    void Back_Btn_GunSelction();
    void OnLoading();
    void RewardedVideo();
    /// The coin video's reward.
    void earningtext(platform::AdsFacade& sender, const platform::VideoCompleteArgs& args);
    platform::Routine LessCoins();
};
