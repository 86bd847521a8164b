// The player rig of the shipped game scenes, driven the way a career level is played: the
// scene loaded from the build list, the touch layer's buttons held, enemies of the scene's own
// template in front of the camera.
#include "content/player_rig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/process_state.h"
#include "content/pieces.h"
#include "content/scenes.h"
#include "mission/game_manager.h"
#include "mission/kit_rules.h"
#include "platform/view/camera.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/physics/character_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/shooter/kit_effects.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/npc/npc_roster.h"
#include "platform/input/touch_input.h"
#include "platform/ui/ui.h"
#include "platform/kits/shooter/weapon_inventory.h"
#include "platform/kits/shooter/weapon_unit.h"
#include "player/fps_player.h"
#include "player/input_control.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

using platform::GameObject;
using platform::Vec3;

namespace {

// Loads the first desert career level and checks the player rig in it: its start-up links and
// display, walking, firing, taking hits, automatic fire and which guns are carried.
// LoadCareerLevel needs the kit rules installed first, and stored preferences that affect the
// starting guns must be written before it runs. The fixture does this once with a fresh save,
// while the weapon tests build a new engine for each case so that they can store other choices.
// Input goes through the touch layer, and its effect shows only after frames have run. ErrorLines
// gathers the logged errors so that a failed check can print them.
std::string ErrorLines(const platform::Log& log) {
    std::string lines;
    for (const platform::Log::Line& line : log.Lines()) {
        if (line.level == platform::LogLevel::Error) lines += line.text + "\n";
    }
    return lines;
}

/// The first career level of the desert chapter, loaded and past the player's start-up.
void LoadCareerLevel(platform::Engine& engine) {
    // With both flags false the level runs in career mode. They are process-wide and are set
    // before the load because the scene reads them as it starts.
    LevelManegs::StoryMode = false;
    LevelManegs::SurvivalMode = false;
    LevelManegs::Levelindex = 0;
    engine.scenes.SetBuildList(content::BuildList());
    engine.scenes.LoadScene(content::kDesertOutpost);
    engine.scenes.ApplyPendingSwitch();
    // The start-up, then the frame whose end removes the dissolved parent.
    engine.Frames(2);
}

/// The game's process-wide values at their start values, for one test.
struct FreshProcess {
    // Resets on both ends of its scope. Declare it before the engine: locals and members are
    // destroyed in reverse order, so the last reset then comes after the engine and its objects
    // are gone.
    FreshProcess() { ResetProcessState(); }
    ~FreshProcess() { ResetProcessState(); }
};

class PlayerRigLevel : public ::testing::Test {
protected:
    // GoogleTest's fatal assertions cannot be used in a constructor, so a failed step is carried
    // on as a null pointer instead of a crash. Tests that use the player can then check fps first.
    PlayerRigLevel() {
        kit_rules::Install(engine);
        LoadCareerLevel(engine);
        manager = GameManager::instance.Get();
        player = manager ? manager->Fpsplayer.Get() : nullptr;
        fps = player ? player->GetComponent<FPSPlayer>() : nullptr;
    }

    platform::TouchInput& Touch() { return engine.Get<platform::TouchInput>(); }

    // Looks the main camera up on each call, so it gives the present view and not the one at
    // start-up.
    platform::Transform& Eye() { return platform::Camera::Main()->GetTransform(); }

    /// A soldier of the scene's enemy template `metres` ahead of the camera on the player's
    /// ground, switched on and facing the player.
    GameObject* EnemyAhead(float metres) {
        // The height is replaced by the player's, since the eyes are about 1.6 above the ground
        // and the soldier would otherwise float. The look target takes the same height, so the
        // soldier turns without tilting.
        Vec3 ahead = Eye().Position() + Eye().Forward() * metres;
        ahead.y = player->GetTransform().Position().y;
        GameObject* enemy = content::EnemySoldier("TestEnemy", nullptr, ahead);
        enemy->GetTransform().LookAt(
            {player->GetTransform().Position().x, ahead.y, player->GetTransform().Position().z});
        // The soldier is switched on last, once its place and facing are set, so that it does not
        // act from a wrong position.
        enemy->SetActive(true);
        return enemy;
    }

    // Stands before the engine on purpose, so that it is built first and destroyed last.
    FreshProcess process;
    platform::Engine engine;
    GameManager* manager = nullptr;
    GameObject* player = nullptr;
    FPSPlayer* fps = nullptr;
};

TEST_F(PlayerRigLevel, StartsUpCleanlyWithTheDisplayInItsStartState) {
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(engine.log.ErrorCount(), 0u) << ErrorLines(engine.log);

    // The player starts under a parent that dissolves itself; that parent must be gone and the
    // player left at the top of the scene.
    EXPECT_EQ(GameObject::Find("PlayerRoot"), nullptr);
    EXPECT_EQ(player->Parent(), nullptr);
    EXPECT_TRUE(player->CompareTag("Player"));
    ASSERT_NE(platform::CameraRig::Main(), nullptr);
    // The rig and the player point at each other, and both directions are checked because each is
    // set up separately from the other.
    EXPECT_EQ(platform::CameraRig::Main()->playerObj.Get(), player);
    EXPECT_EQ(fps->CameraRigComponent.Get(), platform::CameraRig::Main());
    EXPECT_NE(fps->LookControlComponent.Get(), nullptr);
    EXPECT_NE(fps->OverlayMenuComponent.Get(), nullptr);
    EXPECT_NE(fps->NpcRosterComponent.Get(), nullptr);
    EXPECT_NE(fps->hitmarkfx.Get(), nullptr);
    ASSERT_NE(fps->WeaponInventoryComponent.Get(), nullptr);
    // The player and the game manager each hold a way to the weapons; both must lead to the same
    // inventory, or a switch made through one would not be seen through the other.
    EXPECT_EQ(fps->WeaponInventoryComponent.Get(),
              manager->Fpsweapon->GetComponent<platform::WeaponInventory>());
    // A fresh save starts with the M1991, and the grenades wait at their own entry.
    EXPECT_EQ(fps->WeaponInventoryComponent->currentWeapon, 2);
    EXPECT_EQ(fps->WeaponUnitComponent.Get(), fps->WeaponInventoryComponent->WeaponAt(2));
    ASSERT_NE(fps->WeaponInventoryComponent->WeaponAt(11), nullptr);
    EXPECT_EQ(fps->WeaponInventoryComponent->WeaponAt(11)->kind, platform::WeaponKind::Thrown);
    EXPECT_TRUE(fps->WeaponInventoryComponent->WeaponAt(5)->canZoom);

    platform::Image* crosshair = fps->crosshairUiImage.Get();
    platform::Image* hitmarker = fps->hitmarkerUiImage.Get();
    ASSERT_NE(crosshair, nullptr);
    ASSERT_NE(hitmarker, nullptr);
    EXPECT_NE(fps->crosshairUiRect.Get(), nullptr);
    EXPECT_TRUE(crosshair->Enabled());
    EXPECT_TRUE(crosshair->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(crosshair->sprite, fps->aimingReticle);
    EXPECT_FALSE(hitmarker->Enabled());
    EXPECT_EQ(hitmarker->sprite, fps->hitmarkerReticle);

    ASSERT_NE(fps->HealthText.Get(), nullptr);
    ASSERT_NE(fps->HealthText2.Get(), nullptr);
    // These start values, 50 on the readouts and 1.0 on the bar, are what the test of an enemy
    // shooting the player compares against.
    EXPECT_FLOAT_EQ(fps->HealthText->shownValue, 50.0f);
    EXPECT_FLOAT_EQ(fps->HealthText2->shownValue, 50.0f);
    EXPECT_FLOAT_EQ(fps->HealthIMG->GetComponent<platform::Image>()->FillAmount(), 1.0f);
    EXPECT_FALSE(fps->painFadeObj->ActiveSelf());
    EXPECT_FALSE(fps->RevivalObj->ActiveSelf());
    EXPECT_TRUE(fps->levelLoadFadeRef->fading);
    // A fresh save has no first-aid kits: the health button offers a video instead.
    EXPECT_TRUE(manager->HealthBtn->FindChild("VideoAdHealth")->ActiveSelf());
    EXPECT_FALSE(fps->TotalKits->GetGameObject().ActiveSelf());
}

TEST_F(PlayerRigLevel, ForwardWalksThePlayerOverTheGround) {
    ASSERT_NE(fps, nullptr);
    auto* body = player->GetComponent<platform::CharacterController>();
    const Vec3 start = player->GetTransform().Position();
    const Vec3 forward = player->GetTransform().Forward();

    Touch().SetButtonDown("Forward");
    engine.Frames(60);
    Touch().SetButtonUp("Forward");
    engine.Frames(60);

    const Vec3 end = player->GetTransform().Position();
    // The dot product with the starting direction counts only progress straight ahead, so sliding
    // sideways cannot pass for walking.
    EXPECT_GT(Vec3::Dot(end - start, forward), 2.5f);
    EXPECT_NEAR(end.y, start.y, 0.15f);
    EXPECT_TRUE(body->isGrounded);
    // The eyes came along.
    EXPECT_NEAR(Vec3::Distance(Eye().Position(), end), 1.6f, 0.05f);
}

// The button stays down for the whole fight. The first two frames prove that a single shot hurts
// the enemy; after that up to 600 frames are given for the kill, and the loop ends as soon as it
// happens.
TEST_F(PlayerRigLevel, HoldingFireKillsTheEnemyInFront) {
    ASSERT_NE(fps, nullptr);
    GameObject* enemy = EnemyAhead(6.0f);
    auto* damage = enemy->GetComponent<platform::NpcDamage>();
    const float full = damage->hitPoints;

    Touch().SetButtonDown("Fire");
    engine.Frame();
    engine.Frame();
    EXPECT_LT(damage->hitPoints, full) << "the first shot lands";
    for (int i = 0; i < 600 && !damage->IsDead(); ++i) engine.Frame();
    Touch().SetButtonUp("Fire");

    EXPECT_TRUE(damage->IsDead());
    // Damage and behaviour are separate components, so the brain must have learned of the death as
    // well.
    EXPECT_EQ(enemy->GetComponent<platform::NpcBrain>()->State(), platform::NpcState::Dead);
    EXPECT_EQ(engine.log.ErrorCount(), 0u) << ErrorLines(engine.log);
}

TEST_F(PlayerRigLevel, AnEnemyShootingThePlayerLowersItsHealth) {
    ASSERT_NE(fps, nullptr);
    const float before = fps->hitPoints;
    EnemyAhead(8.0f);

    // Stops at the first hit or after 600 frames. The time of the hit is left open, and the check
    // after the loop tells which of the two ended it.
    for (int i = 0; i < 600 && fps->hitPoints >= before; ++i) engine.Frame();

    EXPECT_LT(fps->hitPoints, before);
    // The readouts and the bar follow the hit.
    EXPECT_LT(fps->HealthText->shownValue, 50.0f);
    EXPECT_LT(fps->HealthIMG->GetComponent<platform::Image>()->FillAmount(), 1.0f);
}

TEST_F(PlayerRigLevel, TheOnScreenControlsDriveThePlayer) {
    ASSERT_NE(fps, nullptr);
    // Automatic fire is switched off so that only the fire button can use up bullets.
    engine.prefs->SetInt(keys::AutoShootingValue, 0);
    auto* input = player->GetComponent<InputControl>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(fps->InputComponent.Get(), input);
    ASSERT_TRUE(manager->TouchControlsPanel);
    EXPECT_TRUE(manager->TouchControlsPanel->ActiveInHierarchy());
    EXPECT_TRUE(manager->Joystick);
    EXPECT_TRUE(manager->RunBtn);
    // Looks a button up below the touch panel and presses it. Pressing and letting go are two
    // separate child buttons, so a hold is PointerDown, some frames, then PointerUp. A failed
    // ASSERT leaves only this lambda, and the test goes on.
    const auto click = [&](std::string_view path) {
        GameObject* object = manager->TouchControlsPanel->FindChild(path);
        ASSERT_NE(object, nullptr) << path;
        EXPECT_TRUE(object->GetComponent<platform::Button>()->Press()) << path;
    };

    const Vec3 start = player->GetTransform().Position();
    const Vec3 forward = player->GetTransform().Forward();
    click("Joystick/DirectionPad/Forward/PointerDown");
    engine.Frames(60);
    click("Joystick/DirectionPad/Forward/PointerUp");
    engine.Frames(30);
    // Read 30 frames after letting go, when the player should have come to rest; 30 more frames
    // may then move it no further than 0.05.
    const Vec3 walked = player->GetTransform().Position();
    EXPECT_GT(Vec3::Dot(walked - start, forward), 2.5f);
    engine.Frames(30);
    EXPECT_NEAR(Vec3::Distance(player->GetTransform().Position(), walked), 0.0f, 0.05f);

    platform::WeaponUnit* gun = fps->WeaponUnitComponent.Get();
    ASSERT_NE(gun, nullptr);
    const int loaded = gun->bulletsLeft;
    click("FireBtn/PointerDown");
    engine.Frames(30);
    EXPECT_LT(gun->bulletsLeft, loaded);
    click("FireBtn/PointerUp");
    // One frame lets the release take effect before the count is read, so a shot still fired in it
    // is not mistaken for continued fire.
    engine.Frame();
    const int left = gun->bulletsLeft;
    engine.Frames(30);
    EXPECT_EQ(gun->bulletsLeft, left);
    EXPECT_EQ(engine.log.ErrorCount(), 0u) << ErrorLines(engine.log);
}

TEST_F(PlayerRigLevel, AutomaticFireShootsTheEnemyUnderTheAimOnlyWithTheSettingOn) {
    for (int setting : {0, 1}) {
        SCOPED_TRACE("AutoShootingValue " + std::to_string(setting));
        // Changed after the level has started, so the setting must be read during play and not
        // just once at the start.
        engine.prefs->SetInt(keys::AutoShootingValue, setting);
        GameObject* enemy = EnemyAhead(6.0f);
        auto* damage = enemy->GetComponent<platform::NpcDamage>();
        const float full = damage->hitPoints;
        engine.Frames(60);
        // One comparison covers both runs: with 0 the enemy must keep its full health, with 1 it
        // must lose some. No fire button is pressed in either.
        EXPECT_EQ(damage->hitPoints < full, setting == 1);
        platform::Destroy(enemy);
        // Lets the destruction finish, so the first soldier is not in the line of fire when the
        // next one is placed.
        engine.Frame();
    }
}

TEST_F(PlayerRigLevel, ThePauseSettingsToggleAutomaticFireAndSaveIt) {
    GameObject* toggle = manager->Pausedpanel->FindChild("AutoShooting");
    ASSERT_NE(toggle, nullptr);
    GameObject* green = toggle->FindChild("GreenButton");
    GameObject* red = toggle->FindChild("RedButton");
    ASSERT_TRUE(green && red);
    // Not shown yet, so nothing written.
    EXPECT_FALSE(engine.prefs->HasKey(keys::AutoShootingValue));

    manager->OnPause();
    engine.Frame();
    // The fallback of -1 is neither setting, so an absent key cannot pass for on or off.
    EXPECT_EQ(engine.prefs->GetInt(keys::AutoShootingValue, -1), 1) << "written on first show";
    EXPECT_TRUE(green->ActiveSelf());
    EXPECT_FALSE(red->ActiveSelf());

    // The button on show tells the present state and pressing it switches to the other: green
    // means 1 and its press stores 0, red the reverse.
    ASSERT_TRUE(green->GetComponent<platform::Button>()->Press());
    EXPECT_EQ(engine.prefs->GetInt(keys::AutoShootingValue, -1), 0);
    EXPECT_FALSE(green->ActiveSelf());
    EXPECT_TRUE(red->ActiveSelf());

    // Shown again later, it keeps the saved choice.
    manager->Pausedpanel->SetActive(false);
    manager->Pausedpanel->SetActive(true);
    // Showing the panel writes 1 only while nothing is stored; writing it every time would undo
    // the player's choice here.
    EXPECT_EQ(engine.prefs->GetInt(keys::AutoShootingValue, -1), 0);
    EXPECT_TRUE(red->ActiveSelf());
    ASSERT_TRUE(red->GetComponent<platform::Button>()->Press());
    EXPECT_EQ(engine.prefs->GetInt(keys::AutoShootingValue, -1), 1);
    EXPECT_TRUE(green->ActiveSelf());
    EXPECT_FALSE(red->ActiveSelf());
}

// The weapon entry is the shop index plus 2, so 3 gives entry 5 and 8 gives entry 10. Index 9
// would give 11, the grenades, and therefore falls back to entry 2.
TEST(PlayerRigWeapons, StartsWithTheGunLastChosenInTheShop) {
    struct Case {
        int gunIndex;  // -100: never stored
        bool owned;
        int entry;
    };
    // The shop's index 3 is the sniper; an index the shop never writes falls back to the M1991
    // instead of reaching past the guns (9 would be the grenades), and so does a gun that was on
    // show when the shop was left but never bought.
    const Case cases[] = {{-100, false, 2}, {0, false, 2}, {3, true, 5}, {3, false, 2},
                          {8, true, 10},    {9, true, 2},  {-1, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("GunIndex " + std::to_string(c.gunIndex) + (c.owned ? " owned" : ""));
        FreshProcess process;
        platform::Engine engine;
        kit_rules::Install(engine);
        if (c.gunIndex != -100) engine.prefs->SetInt(keys::GunIndex, c.gunIndex);
        // Only indexes 1 to 8 have an ownership key, at index minus one. For 9 and -1 the
        // subscript would lie outside that range, so those cases store the bad index alone,
        // although they are marked owned.
        if (c.owned && c.gunIndex >= 1 && c.gunIndex <= 8) {
            engine.prefs->SetInt(keys::ShopWeapons[static_cast<std::size_t>(c.gunIndex - 1)], 1);
        }
        LoadCareerLevel(engine);
        auto* inventory =
            GameManager::instance->Fpsweapon->GetComponent<platform::WeaponInventory>();
        EXPECT_EQ(inventory->currentWeapon, c.entry);
        EXPECT_TRUE(inventory->CurrentWeaponUnit()->haveWeapon);
        EXPECT_TRUE(inventory->CurrentWeaponUnit()->GetGameObject().ActiveSelf());
        // A weapon bought in the shop during play is the one the selection brings out.
        inventory->switchTime = 0.0f;
        // Stored after the level has loaded, as a purchase during play would be: index 4 with its
        // key set must bring out entry 6, whatever the case began with.
        engine.prefs->SetInt(keys::GunIndex, 4);
        engine.prefs->SetInt("SHOTGUN", 1);
        inventory->CallOperation("SelecteWeapon");
        EXPECT_EQ(inventory->currentWeapon, 6);
    }
}

// Two stores feed one inventory. The shop's choice decides what is in hand, and the lobby store's
// weapon is only added to what is carried, provided that it is within the store's range and its
// own key says it is owned.
TEST(PlayerRigWeapons, CarriesTheLobbyStoresWeaponLastPlayedBesideTheShopGunWhileItIsOwned) {
    struct Case {
        const char* what;
        int gun;  // "Gun"; -100 leaves it unset
        int owned;  // the store weapon whose "Gun" + (k + 1) reads 1; -1 none
        int gunIndex;  // the weapon shop's choice, owned
        int inHand;
        std::vector<int> carried;  // entries 0 ... 10, the grenades aside
    };
    // Store weapon 0 is the M1991 (entry 2), 1 the knife (entry 1), 3 the AK47 (entry 4).
    const Case cases[] = {
        {"never played from the store", -100, 0, 0, 2, {2}},
        {"the AK47, owned", 3, 3, 0, 2, {2, 4}},
        {"the knife, owned", 1, 1, 0, 2, {1, 2}},
        {"the free M1991 beside the shop's AK47", 0, 0, 2, 4, {2, 4}},
        {"the store's AK47 and the shop's AK47 are one gun", 3, 3, 2, 4, {4}},
        {"the AK47, not owned", 3, -1, 0, 2, {2}},
        {"another weapon owned than the one named", 5, 3, 0, 2, {2}},
        {"past the store's ten", 10, 9, 0, 2, {2}},
        {"below the store's first", -1, 0, 0, 2, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProcess process;
        platform::Engine engine;
        kit_rules::Install(engine);
        if (c.gun != -100) engine.prefs->SetInt(keys::Gun, c.gun);
        // The key numbers are one higher than the weapon numbers: owning weapon 3 sets "Gun4".
        // When "Gun" names 5 while only "Gun4" is set, the weapon named is not the one owned and
        // nothing is added.
        if (c.owned >= 0) engine.prefs->SetInt(keys::Numbered(keys::Gun, c.owned + 1), 1);
        // A shop choice of 0 stays unstored, which gives the M1991. A choice of 2 is stored with
        // its ownership key at subscript 1 and leads to entry 4, the same entry as the store's
        // AK47, so that case carries one gun and not two.
        if (c.gunIndex > 0) {
            engine.prefs->SetInt(keys::GunIndex, c.gunIndex);
            engine.prefs->SetInt(keys::ShopWeapons[static_cast<std::size_t>(c.gunIndex - 1)], 1);
        }
        LoadCareerLevel(engine);
        auto* inventory =
            GameManager::instance->Fpsweapon->GetComponent<platform::WeaponInventory>();
        EXPECT_EQ(inventory->currentWeapon, c.inHand);
        std::vector<int> carried;
        // Entries are gathered in rising order, so the expected lists must be sorted too. The loop
        // stops at 10 because entry 11 holds the grenades.
        for (int entry = 0; entry <= 10; ++entry) {
            if (inventory->WeaponAt(entry)->haveWeapon) carried.push_back(entry);
        }
        EXPECT_EQ(carried, c.carried);
    }
}

}  // namespace
