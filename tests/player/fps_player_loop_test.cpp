// The player's frame loop, crosshair, hit marker and automatic fire, in a small rig: a player on
// the ground with its controls, body, sights, a camera rig with one gun, and whatever a test puts
// in front of the camera.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/kits/shooter/body_mover.h"
#include "platform/view/camera.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/shooter/kit_effects.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/npc/npc_roster.h"
#include "platform/kits/shooter/pickups.h"
#include "platform/store/prefs_store.h"
#include "platform/core/scene.h"
#include "platform/input/touch_input.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/kits/shooter/weapon_inventory.h"
#include "platform/kits/shooter/weapon_unit.h"
#include "player/fps_player.h"
#include "player/input_control.h"
#include "state/saved_keys.h"

using namespace platform;

namespace {

/// Counts the messages the use ray sends to what it picks up.
class UseReceiver : public Script<UseReceiver> {
public:
    static constexpr std::string_view kTypeName = "UseReceiver";
    static void DeclareOperations(OperationTable& table) {
        table.Add("PickUpItem", &UseReceiver::PickUpItem);
        // One use sends both messages: the tap test expects one pickup and one activation from the
        // same release.
        table.Add("ActivateObject", &UseReceiver::ActivateObject);
    }
    void PickUpItem(GameObject* user) {
        ++pickups;
        lastUser = user;
    }
    void ActivateObject() { ++activations; }

    int pickups = 0;
    int activations = 0;
    GameObject* lastUser = nullptr;
};

// Counts over the whole history of the source, so the result only grows during a test. A test
// therefore checks totals, such as 1 after the first hit and 2 after the second.
int OneShots(const AudioSource& source, const std::string& clip) {
    int count = 0;
    for (const PlayRecord& record : source.History()) {
        if (record.oneShot && record.clip == clip) ++count;
    }
    return count;
}

// Shared by the camera pivot and by BoxAhead, so a box is centred on the level line of sight.
constexpr float kEye = 1.6f;

// Builds a complete scene in its constructor and runs it until the player is ready. The pointers
// refer to objects in the engine's scene and are not owned, so they are good only while this rig
// lives and the scene keeps those objects.
struct LoopRig {
    Engine engine;
    GameObject* playerObj = nullptr;
    FPSPlayer* player = nullptr;
    InputControl* input = nullptr;
    BodyMover* mover = nullptr;
    SightControl* sights = nullptr;
    OverlayMenu* menu = nullptr;
    CameraRig* rig = nullptr;
    WeaponUnit* gun = nullptr;
    Image* crosshair = nullptr;
    Image* hitmarker = nullptr;
    AudioSource* otherfx = nullptr;
    AudioSource* hitmarkfx = nullptr;

    LoopRig() {
        engine.scenes.CreateEmptyScene("T");
        GameObject* ground = GameObject::Create("Ground");
        // The ground box is 1 high and centred at -0.5, which puts its top at y = 0. The follower
        // test relies on that height for the point it hits.
        ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->size = {200.0f, 1.0f, 200.0f};

        playerObj = GameObject::Create("Player");
        playerObj->SetLayer(8);
        auto* body = playerObj->AddComponent<CharacterController>();
        // Raises the centre by half the height, so that the bottom of the body is at the object's
        // origin, level with the top of the ground.
        body->center = {0.0f, body->height * 0.5f, 0.0f};
        input = playerObj->AddComponent<InputControl>();
        mover = playerObj->AddComponent<BodyMover>();
        sights = playerObj->AddComponent<SightControl>();
        player = playerObj->AddComponent<FPSPlayer>();
        // Two sources on one object keep the sounds apart: the tests look for the bullet time
        // clips in the history of the first and for the hit tick in that of the second.
        otherfx = playerObj->AddComponent<AudioSource>();
        hitmarkfx = playerObj->AddComponent<AudioSource>();
        // Clears bit 8, the layer given to the player above, so a ray from the camera does not
        // stop at the player's own body.
        player->rayMask = Physics::kDefaultRaycastLayers & ~(1u << 8);
        player->aimingReticle = "Aim";
        player->pickupReticle = "Pickup";
        player->noPickupReticle = "NoPickup";
        player->swapReticle = "Swap";
        player->hitMarker = MakeClip("tick", 0.1f);
        player->enterBulletTimeFx = MakeClip("slowIn", 0.5f);
        player->exitBulletTimeFx = MakeClip("slowOut", 0.5f);

        GameObject* pivot = GameObject::Create("Pivot");
        pivot->GetTransform().SetPosition({0.0f, kEye, 0.0f});
        pivot->AddComponent<LookControl>()->playerObj = playerObj;
        menu = pivot->AddComponent<OverlayMenu>();
        // The menu starts closed. Whether this component is enabled is how the tests tell an open
        // menu from a closed one.
        menu->SetEnabled(false);
        GameObject* camera = GameObject::Create("MainCamera", pivot);
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        rig = camera->AddComponent<CameraRig>();
        rig->playerObj = playerObj;
        rig->eyeHeight = kEye;
        GameObject* swayPivot = GameObject::Create("WeaponPivot", camera);
        swayPivot->AddComponent<WeaponSway>();
        GameObject* weapons = GameObject::Create("Weapons", swayPivot);
        auto* inventory = weapons->AddComponent<WeaponInventory>();
        inventory->playerObj = playerObj;
        inventory->cameraObj = camera;
        rig->weaponObj = weapons;
        GameObject* gunObj = GameObject::Create("Gun", weapons);
        gun = gunObj->AddComponent<WeaponUnit>();
        gun->haveWeapon = true;
        gun->rayMask = player->rayMask;
        // The gun takes index 0 of the order, the number that the weapon item in the reticle test
        // refers to.
        inventory->weaponOrder.emplace_back(gunObj);

        GameObject* canvas = GameObject::Create("Canvas");
        GameObject* cross = GameObject::Create("Crosshair", canvas);
        crosshair = cross->AddComponent<Image>();
        cross->AddComponent<RectTransform>();
        GameObject* marker = GameObject::Create("Hitmarker", canvas);
        hitmarker = marker->AddComponent<Image>();
        marker->AddComponent<RectTransform>();
        auto* pop = marker->AddComponent<TweenAnimation>();
        pop->id = "ScaleMarker";
        pop->to = {1.3f, 1.3f, 1.0f};
        pop->duration = 0.1f;
        // The marker is enabled on each hit; with this set to true, enabling it would start the
        // animation by itself.
        pop->playOnEnable = false;
        player->crosshairUiObj = cross;
        player->hitmarkerUiObj = marker;

        GameObject::Create("NPC Manager")->AddComponent<NpcRoster>()->playerObject = playerObj;
        // The start-up, then one frame for the body to settle on the ground.
        engine.Frames(2);
        // Sprinting at start-up counts as just stopped; let the use ray come up.
        engine.Frames(30);
    }

    TouchInput& Touch() { return engine.Get<TouchInput>(); }
    // Runs 60 frames for each second and rounds to the nearest frame, so 0.15 gives 9 even if the
    // float product falls just short of it. The count is in real frames: slow or frozen game time
    // does not make it longer.
    void Seconds(float s) { engine.Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Leaves the button held down after its one frame. Call Release before the next Press if that
    // should count as a new press.
    void Press(std::string_view name) {
        Touch().SetButtonDown(name);
        engine.Frame();
    }
    void Release(std::string_view name) {
        Touch().SetButtonUp(name);
        engine.Frame();
    }

    /// A box in the player's view, `metres` ahead at eye height.
    GameObject* BoxAhead(std::string_view name, float metres, int layer = 0) {
        GameObject* box = GameObject::Create(name);
        box->SetLayer(layer);
        box->GetTransform().SetPosition({0.0f, kEye, metres});
        // The box is 0.2 deep, so its near face is 0.1 closer than the distance asked for: a box
        // at 25 is met at 24.9.
        box->AddComponent<BoxCollider>()->size = {1.0f, 1.0f, 0.2f};
        return box;
    }
};

// ---- Menus, pause and bullet time ----------------------------------------------------------

TEST(FPSPlayerLoop, PauseAndOverlayMenuFreezeAndRestoreTime) {
    LoopRig r;
    r.Press("Pause");
    EXPECT_TRUE(r.player->paused);
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 0.0f);
    r.Release("Pause");
    // Time stands still at this point, so the second press also shows that input is still handled
    // at a time scale of 0. Otherwise a paused game could not be resumed.
    r.Press("Pause");
    EXPECT_FALSE(r.player->paused);
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 1.0f);

    r.Press("Main Menu");
    EXPECT_TRUE(r.menu->Enabled());
    EXPECT_TRUE(r.player->menuDisplayed);
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 0.0f);
    r.Release("Main Menu");
    r.Press("Main Menu");
    EXPECT_FALSE(r.menu->Enabled());
    EXPECT_FALSE(r.player->menuDisplayed);
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 1.0f);

    // A menu without the main-menu option ignores the key.
    r.menu->useMainMenu = false;
    r.Release("Main Menu");
    r.Press("Main Menu");
    EXPECT_FALSE(r.menu->Enabled());
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 1.0f);
}

TEST(FPSPlayerLoop, BulletTimeEasesTimeAndAPressEndsItAtOnce) {
    LoopRig r;
    r.Press("Bullet Time");
    // The button is let go at once and bullet time stays on: it is switched by presses, not held.
    r.Release("Bullet Time");
    EXPECT_TRUE(r.player->bulletTimeActive);
    EXPECT_FLOAT_EQ(r.mover->moveSpeedMult, 2.0f);
    EXPECT_LT(GameTime().TimeScale(), 1.0f);
    r.Seconds(1.0f);
    EXPECT_NEAR(GameTime().TimeScale(), 0.35f, 1e-4f);
    // The physics step shrinks with the time scale, here to 0.02 * 0.35 = 0.007, so a real second
    // holds as many physics steps as at full speed.
    EXPECT_NEAR(GameTime().FixedDeltaTime(), 0.02f * 0.35f, 1e-5f);
    EXPECT_FLOAT_EQ(r.otherfx->Pitch(), GameTime().TimeScale());
    EXPECT_EQ(OneShots(*r.otherfx, "slowIn"), 1);

    // The state, the speed multiplier and the sound change in the frame of the press, but the time
    // scale only begins to climb. That is why it is checked to lie strictly between 0.35 and 1.
    r.Press("Bullet Time");
    EXPECT_FALSE(r.player->bulletTimeActive);
    EXPECT_FLOAT_EQ(r.mover->moveSpeedMult, 1.0f);
    EXPECT_EQ(OneShots(*r.otherfx, "slowOut"), 1);
    const float easing = GameTime().TimeScale();
    EXPECT_GT(easing, 0.35f);
    EXPECT_LT(easing, 1.0f);
    r.Release("Bullet Time");
    r.Seconds(1.0f);
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(GameTime().FixedDeltaTime(), 0.02f);
    // Still one after the easing has finished: the sound belongs to the switch and is not repeated
    // by the frames that follow.
    EXPECT_EQ(OneShots(*r.otherfx, "slowOut"), 1);
}

TEST(FPSPlayerLoop, FrozenTimeIsLeftAloneByBulletTime) {
    LoopRig r;
    // Time is stopped from outside the player, as a pause would do. The press still turns bullet
    // time on, but while the scale is 0 neither it nor the fixed step may be changed, and the
    // sound stays silent.
    GameTime().SetTimeScale(0.0f);
    r.Press("Bullet Time");
    r.Seconds(0.5f);
    EXPECT_TRUE(r.player->bulletTimeActive);
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(GameTime().FixedDeltaTime(), 0.02f);
    EXPECT_EQ(OneShots(*r.otherfx, "slowIn"), 0);
    // Let go again (the pause panel's resume): slow motion takes over from there.
    GameTime().SetTimeScale(1.0f);
    r.Seconds(1.0f);
    EXPECT_NEAR(GameTime().TimeScale(), 0.35f, 1e-4f);
}

TEST(FPSPlayerLoop, ActivateBulletTimeRunsForItsDuration) {
    LoopRig r;
    r.player->StartCoroutine("ActivateBulletTime", 1.0f);
    // True before any frame has run: the coroutine carries out its first part inside the
    // StartCoroutine call.
    EXPECT_TRUE(r.player->bulletTimeActive);
    // A second call while it runs does nothing.
    r.player->StartCoroutine("ActivateBulletTime", 30.0f);
    // One scaled second passes in more real time, since time runs slow meanwhile.
    for (int i = 0; i < 600 && r.player->bulletTimeActive; ++i) r.engine.Frame();
    EXPECT_FALSE(r.player->bulletTimeActive);
    // Game time started near 0.533, so the end must fall between about 1.52 and 1.74, roughly 1 to
    // 1.2 scaled seconds later. Had the second call with its 30 seconds taken over, bullet time
    // would still be running.
    EXPECT_NEAR(GameTime().time, 32.0 / 60.0 + 1.1, 0.11);
    r.Seconds(1.0f);
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 1.0f);
}

// ---- Sights and the vitals step --------------------------------------------------------------

TEST(FPSPlayerLoop, ZoomModes) {
    const struct {
        ZoomMode mode;
        // How long the first press lasts matters only for Both: after 0.2 s the sights stay up as
        // with Toggle, after 1 s they drop on release as with Hold. The second press is always
        // short, so under Both it flips whatever the first one left.
        float firstHold;
        bool upAfterFirst;
        bool upAfterSecond;  // a second short press
    } cases[] = {
        {ZoomMode::Hold, 0.2f, false, false},
        {ZoomMode::Toggle, 1.0f, true, false},
        {ZoomMode::Both, 0.2f, true, false},
        {ZoomMode::Both, 1.0f, false, true},
    };
    for (const auto& c : cases) {
        // Each case gets its own rig, so sights left up by one mode cannot affect the next.
        LoopRig r;
        r.sights->zoomMode = c.mode;
        SCOPED_TRACE(static_cast<int>(c.mode));
        r.Press("Zoom");
        EXPECT_TRUE(r.player->zoomed);
        EXPECT_TRUE(r.sights->zoomed);
        r.Seconds(c.firstHold);
        r.Release("Zoom");
        EXPECT_EQ(r.player->zoomed, c.upAfterFirst);
        r.Press("Zoom");
        r.Seconds(0.1f);
        r.Release("Zoom");
        EXPECT_EQ(r.player->zoomed, c.upAfterSecond);
        EXPECT_EQ(r.sights->zoomed, c.upAfterSecond);
    }
}

TEST(FPSPlayerLoop, ProneDropsTheSightsAndRecordsTheStopOnce) {
    LoopRig r;
    // With Toggle the sights stay up after the release, so when they drop below, going prone is
    // the cause and not the button.
    r.sights->zoomMode = ZoomMode::Toggle;
    r.Press("Zoom");
    r.Release("Zoom");
    ASSERT_TRUE(r.player->zoomed);
    r.Touch().SetButtonDown("Prone");
    r.Seconds(0.2f);
    EXPECT_FALSE(r.player->zoomed);
    const float stopped = r.player->zoomStopTime;
    EXPECT_GT(stopped, 0.0f);
    // Pressing zoom while prone does not raise them, and the stop stays where it was.
    r.Press("Zoom");
    r.Release("Zoom");
    r.Seconds(0.5f);
    EXPECT_FALSE(r.player->zoomed);
    EXPECT_FLOAT_EQ(r.player->zoomStopTime, stopped);
}

TEST(FPSPlayerLoop, TheVitalsStepStillRuns) {
    LoopRig r;
    r.player->usePlayerHunger = true;
    // One point per second over 3.5 s gives 3. The extra half second keeps the check clear of the
    // moments when the third and fourth points are added.
    r.player->hungerInterval = 1.0f;
    r.player->regenerateHealth = true;
    r.player->healthRegenDelay = 0.0f;
    r.player->hitPoints = 50.0f;
    r.Seconds(3.5f);
    EXPECT_FLOAT_EQ(r.player->hungerPoints, 3.0f);
    // Regeneration stops at its ceiling (within the frame that crosses it).
    EXPECT_GE(r.player->hitPoints, 100.0f);
    EXPECT_LT(r.player->hitPoints, 101.0f);
}

// ---- Fire ----------------------------------------------------------------------------------

TEST(FPSPlayerLoop, HeldFireIsReleasedAfterEveryFrame) {
    LoopRig r;
    // Turns automatic fire off, since a setting that was never saved counts as on. The shots
    // counted here can then come only from the button.
    Prefs().SetInt(keys::AutoShootingValue, 0);
    const int loaded = r.gun->bulletsLeft;
    r.Touch().SetButtonDown("Fire");
    r.Seconds(0.5f);
    // Fired while held, yet the latch is down after each frame.
    EXPECT_LT(r.gun->bulletsLeft, loaded);
    // The button is still down, yet the flag is clear between frames. Holding the button has to
    // raise it afresh in each frame.
    EXPECT_FALSE(r.input->fireHold);
    r.Touch().SetButtonUp("Fire");
    r.engine.Frame();
    // Read after the frame that handles the release, so a shot fired in that frame would not count
    // as firing on.
    const int left = r.gun->bulletsLeft;
    r.Seconds(0.5f);
    EXPECT_EQ(r.gun->bulletsLeft, left);
}

// ---- Use ray -------------------------------------------------------------------------------

struct UseCase : LoopRig {
    GameObject* item = nullptr;
    UseReceiver* receiver = nullptr;
    UseCase() {
        item = BoxAhead("Item", 1.5f);
        item->SetTag("Usable");
        receiver = item->AddComponent<UseReceiver>();
        // Gives the use ray a frame to find the item, so a test starts with the pickup crosshair
        // already showing.
        engine.Frame();
    }
};

TEST(FPSPlayerUse, ATapPicksUpOnceInTheFrameAfterTheRelease) {
    UseCase r;
    EXPECT_TRUE(r.player->crosshairTextureState);
    EXPECT_EQ(r.crosshair->sprite, "Pickup");
    EXPECT_FLOAT_EQ(r.crosshair->color.a, 0.95f);

    r.Press("Use");
    r.Seconds(0.1f);
    r.Release("Use");
    // The release frame itself picks up nothing; the pickup follows one frame later.
    EXPECT_EQ(r.receiver->pickups, 0);
    r.engine.Frame();
    EXPECT_EQ(r.receiver->pickups, 1);
    EXPECT_EQ(r.receiver->activations, 1);
    EXPECT_EQ(r.receiver->lastUser, r.playerObj);
    r.Seconds(1.0f);
    EXPECT_EQ(r.receiver->pickups, 1);

    // Held too long: nothing.
    r.Press("Use");
    r.Seconds(0.5f);
    r.Release("Use");
    r.Seconds(0.5f);
    EXPECT_EQ(r.receiver->pickups, 1);

    // Looking away brings the aiming crosshair back.
    r.item->GetTransform().SetPosition({0.0f, kEye, 10.0f});
    r.Seconds(0.1f);
    EXPECT_FALSE(r.player->crosshairTextureState);
    EXPECT_EQ(r.crosshair->sprite, "Aim");
}

TEST(FPSPlayerUse, SprintingForwardCastsNoUseRay) {
    UseCase r;
    ASSERT_TRUE(r.player->crosshairTextureState);
    r.item->GetTransform().SetPosition({0.0f, kEye, 30.0f});  // out of the way of the run
    r.Touch().SetButtonDown("Sprint");
    r.Touch().SetButtonDown("Forward");
    r.engine.Frame();
    // The player has moved since the item was put away, so the item is placed relative to the
    // present position, 1.5 ahead at eye height.
    r.item->GetTransform().SetPosition(r.playerObj->GetTransform().Position() +
                                       Vec3{0.0f, kEye, 1.5f});
    r.Seconds(0.1f);
    // Guards the checks below: if the player were not sprinting, the aiming crosshair would prove
    // nothing about the ray.
    ASSERT_TRUE(r.mover->canRun);
    EXPECT_FALSE(r.player->crosshairTextureState);
    EXPECT_EQ(r.crosshair->sprite, "Aim");
}

TEST(FPSPlayerUse, WeaponItemReticles) {
    const struct {
        bool owned;
        bool removeOnUse;
        bool full;
        // The item's own reticle wins whenever it is set. Without one, an owned weapon that stays
        // after use shows NoPickup even when the inventory is full, and a weapon not yet owned
        // shows Swap if it is full and Pickup if not.
        std::string own;
        std::string expected;
    } cases[] = {
        {false, true, false, "", "Pickup"},   {false, true, false, "Rifle", "Rifle"},
        {true, false, false, "", "NoPickup"}, {true, true, false, "", "Pickup"},
        {false, true, true, "", "Swap"},      {true, false, true, "", "NoPickup"},
        {true, true, true, "Rifle", "Rifle"},
    };
    for (const auto& c : cases) {
        UseCase r;
        auto* item = r.item->AddComponent<WeaponItem>();
        // Number 0 is the rig's only gun, so its haveWeapon flag decides whether the item counts
        // as owned.
        item->weaponNumber = 0;
        item->removeOnUse = c.removeOnUse;
        item->pickupReticle = c.own;
        r.gun->haveWeapon = c.owned;
        auto* inventory = r.player->WeaponInventoryComponent.Get();
        inventory->maxWeapons = 1;
        // With a limit of one weapon, a total of 1 makes the inventory full without adding more
        // guns.
        inventory->totalWeapons = c.full ? 1 : 0;
        r.engine.Frame();
        // On failure the flags print as digits followed by the item's own reticle, so "011" is a
        // weapon not owned, removed on use, with a full inventory.
        EXPECT_EQ(r.crosshair->sprite, c.expected) << c.owned << c.removeOnUse << c.full << c.own;
    }
}

TEST(FPSPlayerUse, FriendsAreCommandedOncePerPressAndSentWhereTheGroundIs) {
    LoopRig r;
    GameObject* friendObj = r.BoxAhead("Friend", 1.5f, 13);
    // The object is inactive while the brain is added and set up, so the faction and the follow
    // option are in place before it goes live.
    friendObj->SetActive(false);
    auto* brain = friendObj->AddComponent<NpcBrain>();
    brain->faction = NpcFaction::Friend;
    brain->followOnUse = true;
    friendObj->SetActive(true);
    r.engine.Frame();
    EXPECT_EQ(r.crosshair->sprite, "Pickup");

    r.Touch().SetButtonDown("Use");
    r.Seconds(0.5f);
    EXPECT_TRUE(brain->IsFollower());
    r.Release("Use");
    r.Press("Use");  // a second press: hold where you are
    EXPECT_TRUE(brain->IsFollower());
    EXPECT_EQ(brain->State(), NpcState::Hold);
    r.Release("Use");

    // Aim at the ground far off: the followers walk there, at most one order in half a second.
    friendObj->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    // Looking 30 degrees down from 1.6 up, the line of sight meets the ground after 1.6 / sin 30 =
    // 3.2, well beyond this reach. The press is then an order to walk there.
    r.player->reachDistance = 0.5f;
    r.playerObj->GetComponent<InputControl>();
    auto* look = r.player->LookControlComponent.Get();
    look->Turn(0.0f, 30.0f);  // look down
    // Longer than the half second required between orders, so the presses above cannot hold this
    // one back.
    r.Seconds(0.6f);
    r.Press("Use");
    const float ordered = r.player->moveCommandedTime;
    EXPECT_FLOAT_EQ(ordered, static_cast<float>(GameTime().time));
    EXPECT_EQ(brain->State(), NpcState::Move);
    EXPECT_NEAR(r.player->hit2.point.y, 0.0f, 1e-3f);
    r.Release("Use");
    // Only two frames after the order, about 0.03 s, so this press falls inside the half second
    // and the recorded time stays as it was.
    r.Press("Use");
    EXPECT_FLOAT_EQ(r.player->moveCommandedTime, ordered);
}

// ---- Crosshair and hit marker -----------------------------------------------------------

TEST(FPSPlayerCrosshair, StandingStillShrinksItOnRealTimeAlsoInSlowMotion) {
    LoopRig r;
    Transform& cross = r.crosshair->GetGameObject().GetTransform();
    // Despite its name, this flag is true while the player stands still and false while moving.
    // The crosshair scale follows it: 0.6 at rest, 1 in motion.
    EXPECT_TRUE(r.player->walk);
    EXPECT_NEAR(cross.LocalScale().x, 0.6f, 1e-4f);

    r.Touch().SetButtonDown("Forward");
    r.Seconds(0.2f);
    EXPECT_FALSE(r.player->walk);
    EXPECT_NEAR(cross.LocalScale().x, 1.0f, 1e-4f);

    GameTime().SetTimeScale(0.35f);
    r.player->allowBulletTime = false;  // hold the slow motion where the test put it
    r.Touch().SetButtonUp("Forward");
    // The body stops within a frame or two; the shrink takes 0.1 s of real time after that.
    r.Seconds(0.15f);
    EXPECT_TRUE(r.player->walk);
    EXPECT_NEAR(cross.LocalScale().x, 0.6f, 1e-4f);
    EXPECT_NEAR(cross.LocalScale().z, 0.6f, 1e-4f);
}

TEST(FPSPlayerCrosshair, HitMarkerFlashesOncePerHit) {
    LoopRig r;
    r.player->UpdateHitTime();
    r.engine.Frame();
    EXPECT_TRUE(r.hitmarker->Enabled());
    EXPECT_EQ(OneShots(*r.hitmarkfx, "tick"), 1);
    EXPECT_FLOAT_EQ(r.hitmarker->color.a, 0.7f);
    r.Seconds(0.1f);
    // A second hit while the marker still shows plays the tick again and starts the display time
    // over.
    r.player->UpdateHitTime();
    r.engine.Frame();
    EXPECT_EQ(OneShots(*r.hitmarkfx, "tick"), 2);
    r.Seconds(0.25f);
    // 16 frames after the second hit, but 23 after the first. The marker is gone 22 frames after
    // the second, so it would be off by now if the second hit had not restarted it.
    EXPECT_TRUE(r.hitmarker->Enabled());
    r.Seconds(0.1f);
    EXPECT_FALSE(r.hitmarker->Enabled());

    // A melee swing shows no marker.
    r.gun->meleeSwingDelay = 0.3f;
    r.player->UpdateHitTime();
    r.Seconds(0.1f);
    EXPECT_FALSE(r.hitmarker->Enabled());
    EXPECT_EQ(OneShots(*r.hitmarkfx, "tick"), 2);
}

TEST(FPSPlayerCrosshair, AShotThatLandsRaisesTheHitMarker) {
    LoopRig r;
    Prefs().SetInt(keys::AutoShootingValue, 0);
    GameObject* target = r.BoxAhead("Target", 5.0f);
    target->AddComponent<NpcDamage>()->hitPoints = 1000.0f;
    r.Touch().SetButtonDown("Fire");
    r.Seconds(0.1f);
    // The test never calls UpdateHitTime itself, so the marker can only come from the shot
    // reaching the target's NpcDamage.
    EXPECT_TRUE(r.hitmarker->Enabled());
}

TEST(FPSPlayerCrosshair, ZoomingOutHidesItForAFifthOfASecond) {
    LoopRig r;
    r.gun->showZoomedCrosshair = false;
    r.Touch().SetButtonDown("Zoom");
    r.Seconds(0.5f);
    EXPECT_FALSE(r.crosshair->Enabled());
    EXPECT_FALSE(r.player->crosshairVisibleState);
    // The release takes one frame, so the first check comes after 10 frames, about 0.17 s, and the
    // second after 16, about 0.27 s. The two lie on either side of the 0.2 s delay.
    r.Release("Zoom");
    r.Seconds(0.15f);
    EXPECT_FALSE(r.crosshair->Enabled());
    r.Seconds(0.1f);
    EXPECT_TRUE(r.crosshair->Enabled());
}

// ---- Automatic fire --------------------------------------------------------------------------

TEST(FPSPlayerAutoFire, FiresOnlyAtAnEnemyBodyInRangeWithTheSettingOn) {
    const struct {
        const char* what;
        std::string tag;
        float metres;
        bool companion;
        int setting;  // -1: never saved
        bool fires;
    } cases[] = {
        {"hit box at 25", "HitBox", 25.0f, false, -1, true},
        {"flesh at 25", "Flesh", 25.0f, false, 1, true},
        {"hit box at 31", "HitBox", 31.0f, false, 1, false},
        {"companion's flesh", "Flesh", 10.0f, true, 1, false},
        {"untagged box", "Untagged", 10.0f, false, 1, false},
        {"setting off", "HitBox", 10.0f, false, 0, false},
    };
    for (const auto& c : cases) {
        LoopRig r;
        SCOPED_TRACE(c.what);
        // A negative setting writes nothing, so that case runs with the key unsaved and expects
        // automatic fire to be on.
        if (c.setting >= 0) Prefs().SetInt(keys::AutoShootingValue, c.setting);
        GameObject* root = GameObject::Create("Body");
        // The companion object is a sibling of the part that gets hit, under the same root. The
        // tag on the part alone cannot rule out the shot; the player has to look at the rest of
        // the body.
        if (c.companion) GameObject::Create("companion", root);
        GameObject* part = r.BoxAhead("Part", c.metres);
        part->GetTransform().SetParent(&root->GetTransform());
        part->SetTag(c.tag);
        r.engine.Frame();
        // Automatic fire leaves the flag up when the frame ends, unlike the Fire button, whose
        // hold is clear again after every frame.
        EXPECT_EQ(r.input->fireHold, c.fires);
        const float shotAt = r.gun->shootStartTime;
        r.Seconds(0.5f);
        // Compares against a time read after the first frame, so a firing case must shoot again
        // within the half second, and a case that must not fire has to leave the time unchanged.
        EXPECT_EQ(r.gun->shootStartTime > shotAt, c.fires);
    }
}

}  // namespace
