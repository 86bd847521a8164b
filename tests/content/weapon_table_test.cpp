// A weapon added as one row of the weapon table, in a table this test hands the build list: the
// shipped scenes then sell it in the in-game shop and both lobby stores, put it in the player's
// hands with its art and its sounds, and the art and sound tables hold its entries.
#include "state/weapon_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/process_state.h"
#include "content/art.h"
#include "content/scenes.h"
#include "content/sound_table.h"
#include "content/store_weapons.h"
#include "frontend/main_menu_script.h"
#include "mission/game_manager.h"
#include "mission/kit_rules.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/shooter/weapon_inventory.h"
#include "platform/kits/shooter/weapon_unit.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/view/keyframe_renderer.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

using platform::GameObject;

namespace {

constexpr weapons::Weapon kCarbine = {
    .name = "Carbine",
    .title = "Carbine",
    .behaviour = {weapons::Handling::Gun, 28.0f, 0.12f, true, 25, 125, 1.9f, 220.0f, 40.0f, true},
    .shop = {true, "CARBINE", 1300, "Carbine_img", "PriceOfCarbine", "priceofCarbine"},
    .store = {.slot = 10, .price = 3200},
    .art = {"models/weapons/assault/assault.md2", "models/weapons/assault/assault.jpg", 0.7f},
    .fire = {"CarbineFire", {"weapons/bullet-rifle.ogg", "weapons/bullet-rifle-1x.ogg"}, 0.9f, 0.8f},
    .reload = {"CarbineReload", {"weapons/reload-rifle.ogg"}},
};

/// The game's weapons with the carbine among the guns, before the grenades.
std::vector<weapons::Weapon> WithCarbine() {
    std::vector<weapons::Weapon> table(weapons::kWeapons.begin(), weapons::kWeapons.end());
    table.insert(table.end() - 1, kCarbine);
    return table;
}

/// Its entry of the weapon order and its shop index: after the game's guns.
constexpr int kEntry = 11;
constexpr int kShopIndex = 9;
constexpr int kStoreSlot = 10;

bool Press(GameObject* button) {
    EXPECT_NE(button, nullptr);
    return button && button->GetComponent<platform::Button>()->Press();
}

bool Shown(GameObject* root, std::string_view path) {
    GameObject* object = root->FindChild(path);
    EXPECT_NE(object, nullptr) << path;
    return object && object->ActiveInHierarchy();
}

std::string TextOf(GameObject* root, std::string_view path) {
    GameObject* object = root->FindChild(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->GetComponent<platform::Text>()->text : std::string();
}

class AddedWeapon : public ::testing::Test {
protected:
    AddedWeapon() {
        ResetProcessState();
        kit_rules::Install(engine);
        engine.scenes.SetBuildList(content::BuildList(table));
    }
    ~AddedWeapon() override { ResetProcessState(); }

    /// The first career level of the desert chapter, past the player's start-up.
    void LoadLevel() {
        LevelManegs::StoryMode = false;
        LevelManegs::SurvivalMode = false;
        LevelManegs::Levelindex = 0;
        engine.scenes.LoadScene(content::kDesertOutpost);
        engine.scenes.ApplyPendingSwitch();
        engine.Frames(2);
    }
    void LoadLobby() {
        engine.scenes.LoadScene(content::kLobby);
        engine.Frames(2);
    }
    int Coins() const { return engine.prefs->GetInt(keys::TotalEarning, 0); }

    // Before the engine: the scenes built from the table go before it does.
    const std::vector<weapons::Weapon> table = WithCarbine();
    platform::Engine engine;
};

TEST(WeaponTable, ARowThatClashesWithAnotherIsRefused) {
    struct Case {
        const char* what;
        weapons::Weapon row;
        bool wellFormed;
    };
    const auto with = [](auto change) {
        weapons::Weapon row = kCarbine;
        change(row);
        return row;
    };
    const Case cases[] = {
        {"the carbine as it is", kCarbine, true},
        {"a name taken", with([](weapons::Weapon& w) { w.name = "AK47"; }), false},
        {"the HMG's store slot", with([](weapons::Weapon& w) { w.store.slot = 9; }), false},
        {"a store slot past a gap", with([](weapons::Weapon& w) { w.store.slot = 11; }), false},
        {"no store slot at all", with([](weapons::Weapon& w) { w.store.slot = -1; }), true},
        {"the HMG's flag", with([](weapons::Weapon& w) { w.shop.key = "HMG"; }), false},
        {"no price label", with([](weapons::Weapon& w) { w.shop.priceLabel = {}; }), false},
        {"no picture", with([](weapons::Weapon& w) { w.shop.image = {}; }), false},
        {"a second thrown weapon", with([](weapons::Weapon& w) { w.behaviour.handling = weapons::Handling::Thrown; }),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<weapons::Weapon> table(weapons::kWeapons.begin(), weapons::kWeapons.end());
        table.insert(table.end() - 1, c.row);
        EXPECT_EQ(weapons::WellFormed(table), c.wellFormed);
    }
}

TEST_F(AddedWeapon, TheInGameShopSellsItAndThePlayerTakesItWithItsArtAndSounds) {
    engine.prefs->SetInt(keys::TotalEarning, 1300);
    LoadLevel();
    GameManager* manager = GameManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    GameObject* overlay = manager->GunsCanvas.Get();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(Press(manager->gameplay->FindChild("GunsButton")));
    ASSERT_TRUE(Press(overlay->FindChild("ShopButton")));
    // Paging back from the free weapon wraps round to the last one, the carbine.
    ASSERT_TRUE(Press(overlay->FindChild("GunSelection/PreviousButton")));
    EXPECT_TRUE(Shown(overlay, "GunSelection/Models/Carbine"));
    EXPECT_TRUE(Shown(overlay, "GunSelection/Images/Carbine_img"));
    EXPECT_TRUE(Shown(overlay, "GunSelection/Prices/PriceOfCarbine"));
    EXPECT_EQ(TextOf(overlay, "GunSelection/Prices/PriceOfCarbine"), "1300");
    EXPECT_FALSE(Press(overlay->FindChild("WeaponRow/CarbineButton")));

    ASSERT_TRUE(Press(overlay->FindChild("GunSelection/BuyButton")));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(engine.prefs->GetInt("CARBINE"), 1);
    EXPECT_TRUE(engine.log.Contains("TotalEarning >= priceofCarbine"));
    ASSERT_TRUE(Press(overlay->FindChild("GunSelection/SelectButton")));
    EXPECT_EQ(engine.prefs->GetInt(keys::GunIndex, -1), kShopIndex);
    engine.Frames(30);

    auto* inventory = manager->Fpsweapon->GetComponent<platform::WeaponInventory>();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->currentWeapon, kEntry);
    // The grenades follow it in the order, and their button still finds them.
    EXPECT_EQ(inventory->grenadeOrderIndex, kEntry + 1);
    EXPECT_EQ(inventory->WeaponAt(kEntry + 1)->GetGameObject().Name(), "Grenades");
    platform::WeaponUnit* unit = inventory->CurrentWeaponUnit();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetGameObject().Name(), "Carbine");
    EXPECT_TRUE(unit->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(unit->bulletsPerClip, 25);
    EXPECT_EQ(unit->ammo, 125);
    EXPECT_EQ(unit->fireSound->name, "CarbineFire");
    EXPECT_EQ(unit->reloadSound->name, "CarbineReload");
    EXPECT_FLOAT_EQ(unit->reloadSound->length, 1.9f);
    // Held in both hands, dressed in its own mesh at its own length.
    GameObject* model = unit->GetGameObject().FindChild("Model");
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->FindChild("LeftHand"), nullptr);
    auto* art = model->FindChild("Art")->GetComponent<platform::KeyframeRenderer>();
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->mesh, kCarbine.art.mesh);
    EXPECT_FLOAT_EQ(art->fitSize, 0.7f);

    // Back in the overlay its button of the row is open now.
    ASSERT_TRUE(Press(manager->gameplay->FindChild("GunsButton")));
    EXPECT_TRUE(Press(overlay->FindChild("WeaponRow/CarbineButton")));
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
}

TEST_F(AddedWeapon, BothLobbyStoresSellItAndALevelCarriesTheStoresOne) {
    engine.prefs->SetInt(keys::TotalEarning, 1300 + 3200);
    LoadLobby();
    MainMenuScript& menu = *MainMenuScript::instance;
    GameObject* shop = menu.UIMenu[3].Get();
    menu.EnableMenu(shop);
    engine.Frame();

    // The lobby's weapon store pages to it last, at the in-game shop's price.
    GameObject* store = shop->FindChild("WeaponStore");
    ASSERT_NE(store, nullptr);
    for (int step = 0; step < kShopIndex; ++step) ASSERT_TRUE(Press(store->FindChild("NextButton")));
    EXPECT_TRUE(Shown(store, "Models/Carbine"));
    EXPECT_TRUE(Shown(store, "Images/Carbine_img"));
    EXPECT_FALSE(Shown(store, "NextButton"));
    EXPECT_EQ(TextOf(store, "PriceofGun"), "1300");
    ASSERT_TRUE(Press(store->FindChild("BuyButton")));
    EXPECT_EQ(engine.prefs->GetInt("CARBINE"), 1);
    EXPECT_EQ(Coins(), 3200);

    // The ten-weapon store has an eleventh, under "Gun11" at its own price.
    ASSERT_TRUE(Press(shop->FindChild("GunStoreButton")));
    GameObject* panel = menu.UIMenu[10].Get();
    ASSERT_TRUE(Press(panel->FindChild("WeaponSelection/WeaponButtons/GunButton11")));
    EXPECT_TRUE(Shown(panel, "WeaponSelection/Models/Gun11/Carbine"));
    EXPECT_EQ(TextOf(panel, "WeaponSelection/Specifications/Details11/WeaponName"), "Carbine");
    EXPECT_EQ(TextOf(panel, "WeaponSelection/GunPrice"), "3200");
    engine.Frames(2);
    ASSERT_TRUE(Press(panel->FindChild("WeaponSelection/BuyButton")));
    EXPECT_EQ(engine.prefs->GetInt("Gun11"), 1);
    EXPECT_EQ(Coins(), 0);
    engine.Frames(2);
    ASSERT_TRUE(Press(panel->FindChild("WeaponSelection/PlayButton")));
    EXPECT_EQ(engine.prefs->GetInt(keys::Gun, -1), kStoreSlot);
    EXPECT_EQ(content::CarriedStoreEntry(table), kEntry);
    EXPECT_EQ(content::CarriedStoreEntry(), -1);
}

TEST_F(AddedWeapon, TheArtAndTheSoundTablesHoldItsEntries) {
    const std::vector<content::ArtEntry> art = content::ArtTable(table);
    const content::ArtEntry* entry = content::FindArt("Carbine", art);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->mesh, kCarbine.art.mesh);
    EXPECT_EQ(entry->skin, kCarbine.art.skin);
    EXPECT_EQ(entry->fit, platform::ModelFit::Length);
    EXPECT_FLOAT_EQ(entry->size, 0.7f);
    EXPECT_EQ(art.size(), content::ArtTable().size() + 1);
    EXPECT_EQ(content::FindArt("Carbine"), nullptr);

    const platform::SoundTable sounds = content::GameSounds(table);
    struct Case {
        std::string_view clip;
        std::vector<std::string> entries;
        float gain;
    };
    for (const Case& c : {
             Case{"CarbineFire", {"sound/weapons/bullet-rifle.ogg", "sound/weapons/bullet-rifle-1x.ogg"}, 0.9f},
             Case{"CarbineReload", {"sound/weapons/reload-rifle.ogg"}, 1.0f},
             // The rows of the game's own weapons, a swing and a throw among them, stay as they were.
             Case{"KnifeSwing", {"sound/weapons/melee-swoosh.ogg"}, 1.0f},
             Case{"GrenadePin", {"sound/weapons/grenade-pin.ogg"}, 1.0f},
             Case{"MP5Fire", {"sound/weapons/bullet-smg-1x.ogg"}, 0.8f},
         }) {
        SCOPED_TRACE(c.clip);
        const auto found = sounds.find(c.clip);
        ASSERT_NE(found, sounds.end());
        EXPECT_EQ(found->second.entries, c.entries);
        EXPECT_FLOAT_EQ(found->second.gain, c.gain);
    }
    EXPECT_EQ(sounds.size(), content::GameSounds().size() + 2);
    EXPECT_EQ(content::GameSounds().count("CarbineFire"), 0u);
}

}  // namespace
