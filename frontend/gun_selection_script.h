#pragma once

#include <string_view>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/script.h"
#include "frontend/weapon_offer.h"
#include "platform/ui/ui.h"

namespace platform {
class AdsFacade;
struct VideoCompleteArgs;
}  // namespace platform

/// The lobby's weapon store: the weapons of the in-game shop with the same keys and prices,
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

    /// The weapons by shop index with their pictures, from the weapon table; the price label
    /// above is shared.
    std::vector<WeaponOffer> offers;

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
