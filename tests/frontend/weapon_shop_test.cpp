// The weapon shop and the weapon-selection overlay of the shipped game scenes, played by touch
// the way a career level offers them: the overlay opened from the in-game button, the shop's
// buttons pressed, the save and the player's weapons checked.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "app/process_state.h"
#include "content/scenes.h"
#include "frontend/gun_selection_script1.h"
#include "frontend/selected_weapons.h"
#include "mission/game_manager.h"
#include "mission/kit_rules.h"
#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/kits/shooter/weapon_inventory.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

using platform::GameObject;

namespace {

constexpr int kM1991 = 0;
constexpr int kMachineGun = 1;
constexpr int kAk47 = 2;
constexpr int kMp5 = 5;
constexpr int kSmg = 6;
constexpr int kHmg = 8;
constexpr int kShopWeapons = 9;
/// The shop's guns start at this entry of the player's weapon order.
constexpr int kFirstShopEntry = 2;

/// By shop index: the ownership key, the price label and the overlay button.
constexpr std::array<std::string_view, kShopWeapons> kKeys = {
    "", "machinegun", "ak47", "SNIPER", "SHOTGUN", "MP5", "SMG", "SCRIFLE", "HMG"};
constexpr std::array<std::string_view, kShopWeapons> kPriceLabels = {
    "",           "PriceOfMachingun", "PriceOfAk47",    "PriceOfSniper", "PriceOfShotGun",
    "PriceOfMP5", "PriceOfSMG",       "PriceOfSCRifle", "PriceOfHMG"};
constexpr std::array<std::string_view, kShopWeapons> kRowButtons = {
    "M1991Button", "MachineGunButton", "AK47Button",    "SniperButton", "ShotGunButton",
    "MP5Button",   "SMGButton",        "SCRifleButton", "HMGButton"};

std::string Path(std::string_view folder, std::string_view name) {
    return std::string(folder) + "/" + std::string(name);
}

/// The first career level of the desert chapter on a fresh process, past the player's start-up,
/// with the save as `prepare` leaves it before the scene loads.
class ShopLevel {
public:
    explicit ShopLevel(const std::function<void(platform::PrefsStore&)>& prepare = {}) {
        ResetProcessState();
        kit_rules::Install(engine);
        if (prepare) prepare(*engine.prefs);
        LevelManegs::StoryMode = false;
        LevelManegs::SurvivalMode = false;
        LevelManegs::Levelindex = 0;
        engine.scenes.SetBuildList(content::BuildList());
        engine.scenes.LoadScene(content::kDesertOutpost);
        engine.scenes.ApplyPendingSwitch();
        engine.Frames(2);
        manager = GameManager::instance.Get();
        overlay = manager ? manager->GunsCanvas.Get() : nullptr;
        if (GameObject* scripts = GameObject::Find("WeaponShop")) {
            shop = scripts->GetComponent<GunSelectionScript1>();
        }
        if (manager && manager->Fpsweapon) {
            inventory = manager->Fpsweapon->GetComponent<platform::WeaponInventory>();
        }
    }
    ~ShopLevel() {
        ResetProcessState();
    }

    bool Ready() const { return manager && overlay && shop && inventory; }

    GameObject* At(std::string_view path) const {
        GameObject* object = overlay->FindChild(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
    bool Shown(std::string_view path) const {
        GameObject* object = At(path);
        return object && object->ActiveInHierarchy();
    }
    /// A touch on a button of the overlay; false when it could not be pressed.
    bool Press(std::string_view path) const {
        GameObject* object = At(path);
        return object && object->GetComponent<platform::Button>()->Press();
    }
    bool Open() const {
        GameObject* button = manager->gameplay->FindChild("GunsButton");
        return button && button->GetComponent<platform::Button>()->Press();
    }
    bool OpenShop() const { return Open() && Press("ShopButton"); }
    /// Pages forward until `index` is on show.
    void ShowIndex(int index) const {
        for (int n = 0; n < kShopWeapons && shop->index != index; ++n) {
            Press("GunSelection/NextButton");
        }
        EXPECT_EQ(shop->index, index);
    }
    int Coins() const { return engine.prefs->GetInt(keys::TotalEarning, 0); }
    std::string CoinText() const {
        return At("GunSelection/TotalEarning")->GetComponent<platform::Text>()->text;
    }
    bool RowOpen(int index) const {
        GameObject* button = At(Path("WeaponRow", kRowButtons[static_cast<std::size_t>(index)]));
        return button->GetComponent<platform::Button>()->interactable &&
               !button->FindChild("GunLock")->ActiveSelf();
    }

    platform::Engine engine;
    GameManager* manager = nullptr;
    GameObject* overlay = nullptr;
    GunSelectionScript1* shop = nullptr;
    platform::WeaponInventory* inventory = nullptr;
};

// ---- Opening and closing ----------------------------------------------------------------------

TEST(WeaponShop, TheInGameButtonFreezesThePlayAndCloseGivesItBack) {
    ShopLevel level;
    ASSERT_TRUE(level.Ready());
    EXPECT_FALSE(level.overlay->ActiveSelf());
    ASSERT_TRUE(level.OpenShop());
    EXPECT_TRUE(level.Shown("GunSelection"));
    EXPECT_FALSE(level.manager->FpsCamera->ActiveSelf());
    EXPECT_EQ(level.engine.time.TimeScale(), 0.0f);

    // The shop's back button only returns to the row, where nothing is open on a fresh save:
    // the close button is the way back to the game.
    ASSERT_TRUE(level.Press("GunSelection/BackButton"));
    EXPECT_FALSE(level.Shown("GunSelection"));
    EXPECT_TRUE(level.overlay->ActiveInHierarchy());
    EXPECT_EQ(level.engine.time.TimeScale(), 0.0f);
    ASSERT_TRUE(level.Press("CloseButton"));
    EXPECT_FALSE(level.overlay->ActiveSelf());
    EXPECT_TRUE(level.manager->FpsCamera->ActiveInHierarchy());
    EXPECT_EQ(level.engine.time.TimeScale(), 1.0f);
    EXPECT_EQ(level.inventory->currentWeapon, kFirstShopEntry);
    EXPECT_EQ(level.engine.log.ErrorCount(), 0u);
}

// ---- Paging and what each weapon offers --------------------------------------------------------

TEST(WeaponShop, PagingWrapsBothWaysAndShowsExactlyTheWeaponOnShow) {
    ShopLevel level;
    ASSERT_TRUE(level.Ready());
    ASSERT_TRUE(level.OpenShop());
    EXPECT_FALSE(level.Shown("GunSelection/BuyButton"));
    EXPECT_TRUE(level.Shown("GunSelection/SelectButton"));
    EXPECT_EQ(level.CoinText(), "0");

    ASSERT_TRUE(level.Press("GunSelection/PreviousButton"));
    EXPECT_EQ(level.shop->index, kHmg);
    EXPECT_TRUE(level.Shown("GunSelection/Images/HMG_img"));
    EXPECT_TRUE(level.Shown("GunSelection/Prices/PriceOfHMG"));
    EXPECT_TRUE(level.Shown("GunSelection/BuyButton"));
    EXPECT_FALSE(level.Shown("GunSelection/SelectButton"));

    ASSERT_TRUE(level.Press("GunSelection/NextButton"));
    EXPECT_EQ(level.shop->index, kM1991);
    EXPECT_TRUE(level.Shown("GunSelection/Images/M1991_img"));
    EXPECT_FALSE(level.Shown("GunSelection/BuyButton"));
    EXPECT_TRUE(level.Shown("GunSelection/SelectButton"));

    // A whole round forward: one model, one picture and one price (none for the M1991) at each
    // step, and always the weapon on show's.
    for (int step = 1; step <= kShopWeapons; ++step) {
        ASSERT_TRUE(level.Press("GunSelection/NextButton"));
        const int index = step % kShopWeapons;
        SCOPED_TRACE("index " + std::to_string(index));
        EXPECT_EQ(level.shop->index, index);
        for (int i = 0; i < kShopWeapons; ++i) {
            EXPECT_EQ(level.shop->Guns[static_cast<std::size_t>(i)]->ActiveSelf(), i == index);
        }
        int pictures = 0;
        for (const auto& image : level.At("GunSelection/Images")->Children()) {
            pictures += image->ActiveSelf() ? 1 : 0;
        }
        EXPECT_EQ(pictures, 1);
        for (int i = 1; i < kShopWeapons; ++i) {
            const std::string label = Path("GunSelection/Prices", kPriceLabels[i]);
            EXPECT_EQ(level.Shown(label), i == index) << label;
        }
    }
}

TEST(WeaponShop, OnlyAKeyOfExactlyOneShowsAsOwned) {
    ShopLevel level;
    ASSERT_TRUE(level.Ready());
    ASSERT_TRUE(level.OpenShop());
    struct Case {
        int stored;  // -1: never stored
        bool owned;
    };
    // 2 is what some other writer might leave: shown for sale (and not sold, further down).
    const Case cases[] = {{-1, false}, {0, false}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("ak47 = " + std::to_string(c.stored));
        if (c.stored >= 0) level.engine.prefs->SetInt("ak47", c.stored);
        // Ownership is read at the page turn, so a grant made elsewhere shows at once.
        level.ShowIndex(kAk47 + 1);
        level.ShowIndex(kAk47);
        EXPECT_EQ(level.Shown("GunSelection/Prices/PriceOfAk47"), !c.owned);
        EXPECT_EQ(level.Shown("GunSelection/BuyButton"), !c.owned);
        EXPECT_EQ(level.Shown("GunSelection/SelectButton"), c.owned);
    }
}

// ---- Buying ------------------------------------------------------------------------------------

TEST(WeaponShop, BuysTheWeaponOnShowOnlyWhenAffordableAndNotOwned) {
    struct Case {
        const char* what;
        int index;
        int coins;   // -1: never stored
        int stored;  // the key before; -1: never stored
        bool sold;
        int coinsAfter;
        const char* line;
    };
    const Case cases[] = {
        {"AK47 with exactly its price", kAk47, 1200, -1, true, 0, "TotalEarning >= priceofAk47"},
        {"machine gun with change", kMachineGun, 1500, 0, true, 401,
         "TotalEarning >= priceofmachinegun"},
        {"machine gun one coin short", kMachineGun, 1098, -1, false, 1098, nullptr},
        {"HMG beyond the coins", kHmg, 1099, -1, false, 1099, nullptr},
        {"AK47 owned already", kAk47, 5000, 1, false, 5000, nullptr},
        {"AK47 under a key of 2", kAk47, 5000, 2, false, 5000, nullptr},
        {"the M1991", kM1991, 5000, -1, false, 5000, nullptr},
        {"no coins saved at all", kSmg, -1, -1, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string_view key = kKeys[static_cast<std::size_t>(c.index)];
        ShopLevel level([&](platform::PrefsStore& prefs) {
            if (c.coins >= 0) prefs.SetInt(keys::TotalEarning, c.coins);
            if (c.stored >= 0) prefs.SetInt(key, c.stored);
        });
        ASSERT_TRUE(level.Ready());
        ASSERT_TRUE(level.OpenShop());
        level.ShowIndex(c.index);
        // An owned weapon hides the buy button; its binding is run as a stray call would.
        if (level.Shown("GunSelection/BuyButton")) {
            ASSERT_TRUE(level.Press("GunSelection/BuyButton"));
        } else {
            level.shop->CallOperation("Buy_Weapon");
        }

        EXPECT_EQ(level.Coins(), c.coinsAfter);
        EXPECT_EQ(level.CoinText(), std::to_string(c.coinsAfter));
        EXPECT_EQ(level.Shown("GunSelection/NoEnoughCoins"), !c.sold);
        if (!key.empty()) {
            EXPECT_EQ(level.engine.prefs->GetInt(key, -1), c.sold ? 1 : c.stored);
        }
        EXPECT_EQ(level.engine.log.Contains("TotalEarning >= "), c.sold);
        if (!c.sold) continue;
        EXPECT_TRUE(level.engine.log.Contains(c.line));
        EXPECT_EQ(GunSelectionScript1::TotalEarningM, c.coinsAfter);
        EXPECT_FALSE(level.Shown("GunSelection/BuyButton"));
        EXPECT_TRUE(level.Shown("GunSelection/SelectButton"));
        EXPECT_FALSE(level.Shown(
            Path("GunSelection/Prices", kPriceLabels[static_cast<std::size_t>(c.index)])));
    }
}

TEST(WeaponShop, TheNoticeWaitsForGameTimeAndGoesASecondAfterPlayResumes) {
    ShopLevel level([](platform::PrefsStore& prefs) { prefs.SetInt(keys::TotalEarning, 1099); });
    ASSERT_TRUE(level.Ready());
    ASSERT_TRUE(level.OpenShop());
    level.ShowIndex(kHmg);
    ASSERT_TRUE(level.Press("GunSelection/BuyButton"));
    EXPECT_TRUE(level.Shown("GunSelection/NoEnoughCoins"));
    // The overlay holds the game still, and the notice with it.
    level.engine.Frames(180);
    EXPECT_TRUE(level.At("GunSelection/NoEnoughCoins")->ActiveSelf());
    EXPECT_EQ(level.Coins(), 1099);

    ASSERT_TRUE(level.Press("GunSelection/BackButton"));
    ASSERT_TRUE(level.Press("CloseButton"));
    level.engine.Frames(54);
    EXPECT_TRUE(level.At("GunSelection/NoEnoughCoins")->ActiveSelf());
    level.engine.Frames(8);
    EXPECT_FALSE(level.At("GunSelection/NoEnoughCoins")->ActiveSelf());
}

// ---- The coin video ----------------------------------------------------------------------------

TEST(WeaponShop, AWatchedVideoPaysAHundredOnce) {
    ShopLevel level([](platform::PrefsStore& prefs) { prefs.SetInt(keys::TotalEarning, 50); });
    ASSERT_TRUE(level.Ready());
    ASSERT_TRUE(level.OpenShop());
    platform::AdsFacade& ads = level.engine.Get<platform::AdsFacade>();

    // Asking twice leaves one handler: the second request replaces the first.
    ASSERT_TRUE(level.Press("GunSelection/VideoButton"));
    ASSERT_TRUE(level.Press("GunSelection/VideoButton"));
    EXPECT_EQ(ads.RewardHandlerCount(), 1u);
    EXPECT_EQ(level.Coins(), 50);  // nothing before the video is watched

    // Completion and the server's validation both report the same video.
    ads.GiveReward();
    ads.GiveReward();
    EXPECT_EQ(level.Coins(), 150);
    EXPECT_EQ(level.CoinText(), "150");
    EXPECT_EQ(ads.RewardHandlerCount(), 0u);

    // Another screen clearing the handlers cancels a pending video's reward.
    ASSERT_TRUE(level.Press("GunSelection/VideoButton"));
    ads.ClearRewardHandlers();
    ads.GiveReward();
    EXPECT_EQ(level.Coins(), 150);
}

// ---- Leaving with a weapon ---------------------------------------------------------------------

TEST(WeaponShop, ChoosingAnOwnedWeaponRemembersItAndPutsItInHand) {
    ShopLevel level([](platform::PrefsStore& prefs) { prefs.SetInt("MP5", 1); });
    ASSERT_TRUE(level.Ready());
    ASSERT_TRUE(level.OpenShop());
    level.ShowIndex(kMp5);
    ASSERT_TRUE(level.Press("GunSelection/SelectButton"));

    EXPECT_EQ(level.engine.prefs->GetInt(keys::GunIndex, -1), kMp5);
    EXPECT_FALSE(level.overlay->ActiveSelf());
    EXPECT_EQ(level.engine.time.TimeScale(), 1.0f);
    EXPECT_TRUE(level.manager->FpsCamera->ActiveInHierarchy());
    level.engine.Frames(30);
    EXPECT_EQ(level.inventory->currentWeapon, kFirstShopEntry + kMp5);
    EXPECT_TRUE(level.inventory->CurrentWeaponUnit()->haveWeapon);
    EXPECT_TRUE(level.inventory->CurrentWeaponUnit()->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(level.inventory->switching);
}

TEST(WeaponShop, BackWithAWeaponNotOwnedOnShowStillStoresItsIndex) {
    ShopLevel level;
    ASSERT_TRUE(level.Ready());
    ASSERT_TRUE(level.OpenShop());
    level.ShowIndex(kSmg);
    ASSERT_TRUE(level.Press("GunSelection/BackButton"));
    EXPECT_EQ(level.engine.prefs->GetInt(keys::GunIndex, -1), kSmg);
    // Back only leaves the shop panel: the weapon in hand is the same, the game still held.
    EXPECT_EQ(level.inventory->currentWeapon, kFirstShopEntry);
    EXPECT_FALSE(level.inventory->WeaponAt(kFirstShopEntry + kSmg)->haveWeapon);
    EXPECT_EQ(level.engine.time.TimeScale(), 0.0f);
}

// ---- The overlay's row -------------------------------------------------------------------------

TEST(WeaponShop, TheRowOpensWhatIsOwnedAndHandsThatGunToThePlayer) {
    ShopLevel level([](platform::PrefsStore& prefs) {
        prefs.SetInt(keys::TotalEarning, 1200);
        prefs.SetInt("MP5", 1);
        prefs.SetInt("SMG", 2);
    });
    ASSERT_TRUE(level.Ready());
    ASSERT_TRUE(level.Open());
    for (int i = 1; i < kShopWeapons; ++i) {
        EXPECT_EQ(level.RowOpen(i), i == kMp5) << kRowButtons[static_cast<std::size_t>(i)];
    }
    // A locked button cannot be pressed.
    EXPECT_FALSE(level.Press("WeaponRow/HMGButton"));
    EXPECT_TRUE(level.overlay->ActiveSelf());

    // A purchase opens its button on the way back from the shop; so does a weapon granted
    // elsewhere meanwhile (the daily reward). Nothing already open is locked again.
    ASSERT_TRUE(level.Press("ShopButton"));
    level.ShowIndex(kAk47);
    ASSERT_TRUE(level.Press("GunSelection/BuyButton"));
    level.engine.prefs->SetInt("HMG", 1);
    level.engine.prefs->SetInt("MP5", 0);
    EXPECT_FALSE(level.RowOpen(kAk47));
    ASSERT_TRUE(level.Press("GunSelection/BackButton"));
    for (int i = 1; i < kShopWeapons; ++i) {
        const bool open = i == kAk47 || i == kMp5 || i == kHmg;
        EXPECT_EQ(level.RowOpen(i), open) << kRowButtons[static_cast<std::size_t>(i)];
    }

    ASSERT_TRUE(level.Press("WeaponRow/AK47Button"));
    EXPECT_FALSE(level.overlay->ActiveSelf());
    EXPECT_EQ(level.engine.time.TimeScale(), 1.0f);
    EXPECT_EQ(level.inventory->currentWeapon, kFirstShopEntry + kAk47);
    EXPECT_TRUE(level.inventory->CurrentWeaponUnit()->GetGameObject().ActiveInHierarchy());

    // The M1991 needs no key and is always there to go back to.
    ASSERT_TRUE(level.Open());
    ASSERT_TRUE(level.Press("WeaponRow/M1991Button"));
    level.engine.Frames(30);
    EXPECT_EQ(level.inventory->currentWeapon, kFirstShopEntry + kM1991);
    EXPECT_EQ(level.engine.log.ErrorCount(), 0u);
}

}  // namespace
