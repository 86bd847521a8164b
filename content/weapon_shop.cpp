#include "content/weapon_shop.h"

#include <array>
#include <string>
#include <string_view>

#include "content/pieces.h"
#include "frontend/gun_selection_script1.h"
#include "frontend/selected_weapons.h"
#include "mission/game_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "state/game_layers.h"

namespace content {
namespace {

using platform::GameObject;
using platform::Handle;
using platform::Image;
using platform::Text;
using Shop = GunSelectionScript1;

/// Over the in-game canvas, which stays up behind the overlay.
constexpr int kOverlayOrder = 2;
/// The shop's M1991 is entry 2 of the player's weapon order, the other guns follow in shop order.
constexpr int kFirstShopEntry = 2;

/// One weapon as the shop and the overlay show it, in shop order.
struct ShopWeapon {
    std::string_view name;
    std::string_view imageName;
    Handle<Image> Shop::*image;
    std::string_view priceName;
    /// Null for the M1991, which is never for sale.
    Handle<Text> Shop::*priceText;
    int Shop::*price;
};

constexpr std::array<ShopWeapon, 9> kWeapons = {{
    {"M1991", "M1991_img", &Shop::M1991_img, {}, nullptr, nullptr},
    {"MachineGun", "Machinegun_img", &Shop::Machinegun_img, "PriceOfMachingun",
     &Shop::PriceOfMachingun, &Shop::priceofmachinegun},
    {"AK47", "Ak47_img", &Shop::Ak47_img, "PriceOfAk47", &Shop::PriceOfAk47, &Shop::priceofAk47},
    {"Sniper", "Sniper_img", &Shop::Sniper_img, "PriceOfSniper", &Shop::PriceOfSniper,
     &Shop::priceofSniper},
    {"ShotGun", "ShotGun_img", &Shop::ShotGun_img, "PriceOfShotGun", &Shop::PriceOfShotGun,
     &Shop::priceofShotGun},
    {"MP5", "MP5_img", &Shop::MP5_img, "PriceOfMP5", &Shop::PriceOfMP5, &Shop::priceofMP5},
    {"SMG", "SMG_img", &Shop::SMG_img, "PriceOfSMG", &Shop::PriceOfSMG, &Shop::priceofSmg},
    {"SCRifle", "SCRifle_img", &Shop::SCRifle_img, "PriceOfSCRifle", &Shop::PriceOfSCRifle,
     &Shop::priceofScRifle},
    {"HMG", "HMG_img", &Shop::HMG_img, "PriceOfHMG", &Shop::PriceOfHMG, &Shop::priceofHmg},
}};

GameObject* ImageNode(std::string_view name, GameObject* parent, std::string_view sprite,
                      bool active = true) {
    GameObject* object = Node(name, parent, active);
    object->AddComponent<Image>()->sprite = sprite;
    return object;
}

/// The shop panel: models, pictures, prices, coins and its buttons.
GameObject* BuildShopPanel(GameObject* overlay, GameObject* scripts, Shop& shop) {
    GameObject* panel = Node("GunSelection", overlay, false);
    const auto press = [&](std::string_view name, std::string_view operation) {
        return ButtonNode(name, panel, scripts, Shop::kTypeName, operation);
    };

    // Only the weapon on show is out; the shop starts at the M1991.
    GameObject* models = Node("Models", panel);
    GameObject* images = Node("Images", panel);
    GameObject* prices = Node("Prices", panel);
    for (std::size_t i = 0; i < kWeapons.size(); ++i) {
        const ShopWeapon& weapon = kWeapons[i];
        const bool onShow = i == 0;
        shop.Guns.emplace_back(Node(weapon.name, models, onShow));
        shop.*weapon.image =
            ImageNode(weapon.imageName, images, weapon.name, onShow)->GetComponent<Image>();
        if (!weapon.priceText) continue;
        GameObject* label = Label(weapon.priceName, prices, std::to_string(shop.*weapon.price));
        label->SetActive(false);
        shop.*weapon.priceText = label->GetComponent<Text>();
    }

    press("PreviousButton", "Previous");
    press("NextButton", "Next");
    shop.Buy = press("BuyButton", "Buy_Weapon");
    // Choosing an owned weapon leaves the shop with it in hand and the game running again.
    GameObject* select = press("SelectButton", "Back_Btn_GunSelction");
    auto* selectButton = select->GetComponent<platform::Button>();
    selectButton->AddClick(scripts, SelectedWeapons::kTypeName, "SelectinWeapons");
    selectButton->AddClick(scripts, SelectedWeapons::kTypeName, "OffGunSelection");
    shop.select = select;
    press("BackButton", "Back_Btn_GunSelction");
    press("VideoButton", "RewardedVideo");

    shop.TotalEarning = Label("TotalEarning", panel, "0")->GetComponent<Text>();
    shop.NoEnoughCoins =
        ImageNode("NoEnoughCoins", panel, "NoEnoughCoins", false)->GetComponent<Image>();
    shop.gunselection = panel;
    return panel;
}

/// The overlay's row: the M1991, always open, and the eight guns for sale, each locked until
/// owned. A press hands the gun to the player and closes the overlay.
void BuildWeaponRow(GameObject* overlay, GameObject* scripts, SelectedWeapons& row) {
    GameObject* buttons = Node("WeaponRow", overlay);
    for (std::size_t i = 0; i < kWeapons.size(); ++i) {
        const int entry = kFirstShopEntry + static_cast<int>(i);
        GameObject* button = ButtonNode(std::string(kWeapons[i].name) + "Button", buttons, scripts,
                                        SelectedWeapons::kTypeName, "SelectthisWeapon", entry);
        button->GetComponent<platform::Button>()->AddClick(scripts, SelectedWeapons::kTypeName,
                                                           "OffGunSelection");
        if (i == 0) continue;
        ImageNode("GunLock", button, "GunLock");
        row.weaponorder.emplace_back(button);
    }
}

}  // namespace

void WeaponShop(GameManager& manager, GameObject* gameplay) {
    GameObject* overlay = Node("GunsCanvas", nullptr, false);
    overlay->SetLayer(game_layers::Ui);
    overlay->AddComponent<platform::Canvas>()->sortingOrder = kOverlayOrder;

    // The scripts sit outside the overlay so that the notice's timer outlives closing it: the
    // notice then still goes away once play resumes instead of waiting on the next visit.
    GameObject* scripts = Node("WeaponShop");
    auto* sound = scripts->AddComponent<platform::AudioSource>();
    sound->playOnAwake = false;
    sound->SetClip(platform::MakeClip("ButtonClick", 0.2f));
    auto* shop = scripts->AddComponent<Shop>();
    shop->SoundManager = sound;
    auto* row = scripts->AddComponent<SelectedWeapons>();

    BuildShopPanel(overlay, scripts, *shop);
    BuildWeaponRow(overlay, scripts, *row);
    ButtonNode("ShopButton", overlay, scripts, Shop::kTypeName, "Btn_GunSelction");
    // Nothing in the row may be open (only the M1991 is owned on a fresh save) and the shop's
    // back button only returns to the row: this is the way back to the game as it was.
    ButtonNode("CloseButton", overlay, scripts, SelectedWeapons::kTypeName, "OffGunSelection");

    if (gameplay) {
        ButtonNode("GunsButton", gameplay, &manager.GetGameObject(), GameManager::kTypeName,
                   "OnGunSelection");
    }
    manager.GunsCanvas = overlay;
}

}  // namespace content
