#include "content/weapon_shop.h"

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
using platform::Image;
using platform::Text;
using Shop = GunSelectionScript1;

GameObject* ImageNode(std::string_view name, GameObject* parent, std::string_view sprite,
                      bool active = true) {
    GameObject* object = Node(name, parent, active);
    object->AddComponent<Image>()->sprite = sprite;
    return object;
}

/// The shop panel: models, pictures, prices, coins and its buttons.
GameObject* BuildShopPanel(GameObject* overlay, GameObject* scripts, Shop& shop, weapons::Table table) {
    GameObject* panel = Node("GunSelection", overlay, false);
    const auto press = [&](std::string_view name, std::string_view operation) {
        return ButtonNode(name, panel, scripts, Shop::kTypeName, operation);
    };

    // Only the weapon on show is out; the shop starts at its first weapon.
    GameObject* models = Node("Models", panel);
    GameObject* images = Node("Images", panel);
    GameObject* prices = Node("Prices", panel);
    for (const int entry : weapons::ShopEntries(table)) {
        const weapons::Weapon& weapon = table[static_cast<std::size_t>(entry)];
        const bool onShow = shop.offers.empty();
        WeaponOffer& offer = shop.offers.emplace_back(WeaponOffer{weapon, {}, {}});
        shop.Guns.emplace_back(Node(weapon.name, models, onShow));
        offer.image = ImageNode(weapon.shop.image, images, weapon.name, onShow)->GetComponent<Image>();
        if (offer.Free()) continue;
        GameObject* label = Label(weapon.shop.priceLabel, prices, std::to_string(weapon.shop.price));
        label->SetActive(false);
        offer.price = label->GetComponent<Text>();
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

/// The overlay's row in shop order: the free weapon, always open, and the guns for sale, each
/// locked until owned. A press hands the gun to the player and closes the overlay.
void BuildWeaponRow(GameObject* overlay, GameObject* scripts, SelectedWeapons& row, weapons::Table table) {
    GameObject* buttons = Node("WeaponRow", overlay);
    for (const int entry : weapons::ShopEntries(table)) {
        const weapons::Weapon& weapon = table[static_cast<std::size_t>(entry)];
        GameObject* button = ButtonNode(std::string(weapon.name) + "Button", buttons, scripts,
                                        SelectedWeapons::kTypeName, "SelectthisWeapon", entry);
        button->GetComponent<platform::Button>()->AddClick(scripts, SelectedWeapons::kTypeName,
                                                           "OffGunSelection");
        if (weapon.shop.key.empty()) continue;
        ImageNode("GunLock", button, "GunLock");
        row.weaponorder.push_back({button, weapon.shop.key});
    }
}

}  // namespace

void WeaponShop(GameManager& manager, GameObject* gameplay, weapons::Table table) {
    GameObject* overlay = Node("GunsCanvas", nullptr, false);
    overlay->SetLayer(game_layers::Ui);
    CanvasAt(*overlay, CanvasLayer::Shop);
    // A window of its own over play (the pointer goes free for it), though touches pass round it.
    overlay->AddComponent<platform::Panel>()->blocksTouches = false;

    // The scripts sit outside the overlay so that the notice's timer outlives closing it: the
    // notice then still goes away once play resumes instead of waiting on the next visit.
    GameObject* scripts = Node("WeaponShop");
    auto* sound = scripts->AddComponent<platform::AudioSource>();
    sound->playOnAwake = false;
    sound->SetClip(platform::MakeClip("ButtonClick", 0.2f));
    auto* shop = scripts->AddComponent<Shop>();
    shop->SoundManager = sound;
    auto* row = scripts->AddComponent<SelectedWeapons>();

    BuildShopPanel(overlay, scripts, *shop, table);
    BuildWeaponRow(overlay, scripts, *row, table);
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
