/*
 * Exercises the player component inside a small but running game scene, checking it through what
 * it leaves behind: display state, saved keys, sound history, time scale and reward handlers. Each
 * test builds a Rig, which wires the scene and the player's fields, then calls Begin to run the
 * first frame, where start-up reads those fields and keys. Anything start-up should see must
 * therefore be set between the two. After that a test calls the player directly or advances
 * frames, and reads the results from the objects the Rig points to. The engine belongs to the Rig,
 * so scenes built one after another in a loop do not overlap.
 */
#include "player/fps_player.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "mission/game_manager.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/kits/shooter/body_mover.h"
#include "platform/view/camera.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/shooter/kit_effects.h"
#include "platform/base/math.h"
#include "platform/kits/npc/npc_roster.h"
#include "platform/physics/physics.h"
#include "platform/store/prefs_store.h"
#include "platform/base/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "platform/kits/shooter/weapon_unit.h"
#include "player/health_pickup.h"
#include "state/saved_keys.h"

using namespace platform;

namespace {

// Health and hunger warnings share these two shades. They are written out here instead of being
// read from the player, so a changed shade fails the band tests.
const Color kYellow{1.0f, 0.922f, 0.016f, 1.0f};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Compares channel by channel, so a failure names the channel that differs, and allows only the
// few-ulp rounding of EXPECT_FLOAT_EQ.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// Counts the source's whole history, so results are running totals: a test that expects 1 after a
// later hit also proves the earlier hit added nothing. Plays of the same clip that were not
// one-shots are left out.
int OneShots(const AudioSource& source, const std::string& clip) {
    int count = 0;
    for (const PlayRecord& record : source.History()) {
        if (record.oneShot && record.clip == clip) ++count;
    }
    return count;
}

/// A game scene's player rig, cut down to what the player's start-up and vitals touch. Saved
/// keys and tunables may be set before `Begin` runs the first frame (the player's start-up).
struct Rig {
    // Declared first, so it exists before the constructor body creates any object and is destroyed
    // after the destructor body has run. The pointers below are borrowed from its scene and are
    // not deleted here.
    Engine engine;
    GameObject* root = nullptr;
    GameObject* playerObj = nullptr;
    GameObject* sibling = nullptr;
    GameObject* cameraObj = nullptr;
    GameObject* weapon = nullptr;
    GameObject* healthBtn = nullptr;
    // Expected to be active exactly when the saved kit count is zero; the kit counter is shown in
    // the opposite case.
    GameObject* badge = nullptr;
    GameObject* painFade = nullptr;
    GameObject* levelFade = nullptr;
    GameObject* revival = nullptr;
    GameObject* hungerUi = nullptr;
    GameObject* hungerShadow = nullptr;
    // Order matters: wave, wave shadow, warm-up, warm-up shadow. The constructor hands these to
    // the player by index.
    std::vector<GameObject*> waveObjs;
    FPSPlayer* player = nullptr;
    GameManager* manager = nullptr;
    // The first of the player's two audio sources; the start-up test requires the player to pick
    // this one, and the sound checks read its history.
    AudioSource* otherfx = nullptr;
    CameraRig* rig = nullptr;
    BodyMover* mover = nullptr;
    HealthReadout* health = nullptr;
    HealthReadout* healthShadow = nullptr;
    Text* healthText = nullptr;
    Image* healthBar = nullptr;
    Image* crosshair = nullptr;
    Image* hitmarker = nullptr;
    Image* ring = nullptr;
    Text* kits = nullptr;

    // Only builds and wires. The player component is added before its fields are filled in, which
    // works because its start-up waits for the first frame.
    Rig() {
        engine.scenes.CreateEmptyScene("T");

        GameObject* gm = GameObject::Create("GameManager");
        healthBtn = GameObject::Create("HealthBtn", gm);
        healthBtn->AddComponent<Button>();
        badge = GameObject::Create("VideoAdHealth", healthBtn);
        weapon = GameObject::Create("Fpsweapon");
        manager = gm->AddComponent<GameManager>();
        manager->HealthBtn = healthBtn;
        manager->PickupHealth = MakeClip("PickupHealth", 0.5f);
        manager->Pickupbeep = MakeClip("Pickupbeep", 0.2f);
        manager->Fpsweapon = weapon;

        GameObject::Create("NPC Manager")->AddComponent<NpcRoster>();

        GameObject* pivot = GameObject::Create("Pivot");
        pivot->AddComponent<LookControl>();
        cameraObj = GameObject::Create("MainCamera", pivot);
        cameraObj->SetTag("MainCamera");
        cameraObj->AddComponent<Camera>();
        rig = cameraObj->AddComponent<CameraRig>();

        GameObject* canvas = GameObject::Create("Canvas");
        // Puts a Text and a HealthReadout on one object, for health and hunger alike, so tests can
        // read both the drawn colour and the number last shown.
        auto readout = [&](std::string_view name) {
            GameObject* o = GameObject::Create(name, canvas);
            o->AddComponent<Text>();
            o->AddComponent<HealthReadout>();
            return o;
        };
        GameObject* healthUi = readout("Health");
        GameObject* healthUiShadow = readout("HealthShadow");
        hungerUi = readout("Hunger");
        hungerShadow = readout("HungerShadow");
        GameObject* bar = GameObject::Create("HealthBar", canvas);
        healthBar = bar->AddComponent<Image>();
        for (const char* name : {"Wave", "WaveShadow", "Warmup", "WarmupShadow"}) {
            waveObjs.push_back(GameObject::Create(name, canvas));
        }
        GameObject* cross = GameObject::Create("Crosshair", canvas);
        crosshair = cross->AddComponent<Image>();
        cross->AddComponent<RectTransform>();
        GameObject* marker = GameObject::Create("Hitmarker", canvas);
        hitmarker = marker->AddComponent<Image>();
        marker->AddComponent<RectTransform>();
        painFade = GameObject::Create("PainFade", canvas);
        // A distinctive colour, so the start-up test can tell that PainColor was taken from this
        // image and is not a default.
        painFade->AddComponent<Image>()->color = Color{0.6f, 0.0f, 0.0f, 0.5f};
        painFade->AddComponent<ScreenFade>();
        levelFade = GameObject::Create("LevelFade", canvas);
        levelFade->AddComponent<Image>();
        levelFade->AddComponent<ScreenFade>();
        revival = GameObject::Create("Revival", canvas);
        ring = GameObject::Create("Ring", revival)->AddComponent<Image>();
        // Hidden last, once the ring hangs below it. Tests take this panel becoming active as the
        // sign that a revival is on offer.
        revival->SetActive(false);
        kits = GameObject::Create("Kits", canvas)->AddComponent<Text>();

        // The player shares this parent with a sibling so that the start-up test can watch the
        // parent being dissolved and both children ending up without one.
        root = GameObject::Create("PlayerRoot");
        playerObj = GameObject::Create("Player", root);
        sibling = GameObject::Create("Sibling", root);
        // Must be added before the second source on the next line: the start-up test expects the
        // player's otherfx to be this one.
        otherfx = playerObj->AddComponent<AudioSource>();
        playerObj->AddComponent<AudioSource>();
        mover = playerObj->AddComponent<BodyMover>();
        player = playerObj->AddComponent<FPSPlayer>();
        rig->playerObj = playerObj;
        manager->Fpsplayer = playerObj;

        player->canvasObj = canvas;
        player->painFadeObj = painFade;
        player->levelLoadFadeObj = levelFade;
        player->healthUiObj = healthUi;
        player->healthUiObjShadow = healthUiShadow;
        player->HealthIMG = bar;
        player->hungerUiObj = hungerUi;
        player->hungerUiObjShadow = hungerShadow;
        player->waveUiObj = waveObjs[0];
        player->waveUiObjShadow = waveObjs[1];
        player->warmupUiObj = waveObjs[2];
        player->warmupUiObjShadow = waveObjs[3];
        player->crosshairUiObj = cross;
        player->hitmarkerUiObj = marker;
        player->RevivalObj = revival;
        player->TotalKits = kits;
        player->painLittle = MakeClip("painLittle", 0.3f);
        player->painBig = MakeClip("painBig", 0.3f);
        player->die = MakeClip("die", 1.0f);
        player->dieDrown = MakeClip("dieDrown", 1.0f);

        health = healthUi->GetComponent<HealthReadout>();
        healthShadow = healthUiShadow->GetComponent<HealthReadout>();
        healthText = healthUi->GetComponent<Text>();
    }

    // Clears the manager's static state, which would otherwise outlive this scene and reach the
    // next Rig. The engine is still alive here, since members are destroyed after this body.
    ~Rig() { GameManager::ResetStatics(); }

    /// The first frame: the player's start-up.
    void Begin() { engine.Frame(); }

    // Turns seconds into frames at 60 a second, adding 0.5 so that truncation rounds to the
    // nearest frame: 0.15 s gives 9 even if the float product falls just short. Because it counts
    // frames, it also advances while the time scale is 0, which the revival tests depend on.
    void RunRealSeconds(float seconds) { engine.Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

}  // namespace

TEST(FPSPlayerStartUp, WiresTheHeadsUpDisplay) {
    Rig r;
    r.Begin();
    r.engine.Frame();  // the dissolved parent goes at the end of its frame

    EXPECT_EQ(r.playerObj->Parent(), nullptr);
    EXPECT_EQ(r.sibling->Parent(), nullptr);
    EXPECT_EQ(GameObject::Find("PlayerRoot"), nullptr);

    EXPECT_FLOAT_EQ(r.player->TotalPts, 100.0f);
    // The readout shows half the health, so the starting 100 reads 50, while the bar is already
    // full at 100.
    EXPECT_FLOAT_EQ(r.health->shownValue, 50.0f);
    EXPECT_FLOAT_EQ(r.healthShadow->shownValue, 50.0f);
    EXPECT_FLOAT_EQ(r.healthBar->FillAmount(), 1.0f);
    ExpectColor(r.player->PainColor, Color{0.6f, 0.0f, 0.0f, 0.5f});
    EXPECT_FALSE(r.painFade->ActiveSelf());
    EXPECT_FALSE(r.hungerUi->ActiveSelf());
    EXPECT_FALSE(r.hungerShadow->ActiveSelf());
    EXPECT_FALSE(r.hitmarker->Enabled());
    EXPECT_FLOAT_EQ(r.player->pickupReticleColor.a, 0.95f);
    EXPECT_EQ(r.player->otherfx.Get(), r.otherfx);
    EXPECT_TRUE(PhysicsWorld().GetIgnoreLayerCollision(8, 13));
    EXPECT_TRUE(PhysicsWorld().GetIgnoreLayerCollision(12, 12));
    // Guards against start-up switching off too much: layer 13 ignores layer 8 but must still
    // collide with itself.
    EXPECT_FALSE(PhysicsWorld().GetIgnoreLayerCollision(13, 13));
}

TEST(FPSPlayerStartUp, WaveDisplaysFollowGameType) {
    const struct {
        // Empty means the key is not written at all, which must behave like a type without waves;
        // it prints as -1 in a failure message.
        std::optional<int> gameType;
        bool shown;
    } cases[] = {{std::nullopt, false}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        Rig r;
        // Written before Begin, because the displays are set up from the saved type during
        // start-up.
        if (c.gameType) Prefs().SetInt(keys::GameType, *c.gameType);
        r.Begin();
        for (GameObject* o : r.waveObjs) {
            EXPECT_EQ(o->ActiveSelf(), c.shown)
                << o->Name() << " with Game Type " << c.gameType.value_or(-1);
        }
    }
}

TEST(FPSPlayerStartUp, KitDisplayFollowsSavedCount) {
    {
        Rig r;
        r.Begin();
        EXPECT_TRUE(Prefs().HasKey(keys::FirstAidKit));
        // The fallback of -1 tells a stored 0 from a missing key, so this proves start-up wrote
        // the zero itself.
        EXPECT_EQ(Prefs().GetInt(keys::FirstAidKit, -1), 0);
        EXPECT_TRUE(r.badge->ActiveSelf());
        EXPECT_FALSE(r.kits->GetGameObject().ActiveSelf());
    }
    {
        Rig r;
        Prefs().SetInt(keys::FirstAidKit, 2);
        // Switched off beforehand, so finding it on after Begin shows that start-up enabled the
        // button.
        r.healthBtn->GetComponent<Button>()->interactable = false;
        r.Begin();
        EXPECT_TRUE(r.healthBtn->GetComponent<Button>()->interactable);
        EXPECT_FALSE(r.badge->ActiveSelf());
        EXPECT_TRUE(r.kits->GetGameObject().ActiveSelf());
        EXPECT_EQ(r.kits->text, "2");
    }
}

TEST(FPSPlayerStartUp, DisabledCrosshairIsTransparentFromTheFirstFrame) {
    Rig r;
    r.crosshair->color = Color{1.0f, 1.0f, 1.0f, 0.8f};
    r.player->crosshairEnabled = false;
    r.Begin();
    EXPECT_FLOAT_EQ(r.crosshair->color.a, 0.0f);
    EXPECT_FLOAT_EQ(r.hitmarker->color.a, 0.0f);
    // The crosshair's own alpha is still remembered although the drawn one is now 0, so start-up
    // has to record the colour before it blanks the image.
    EXPECT_FLOAT_EQ(r.player->initialReticleColor.a, 0.8f);
}

// Walks the view switch through its stored values: a missing key gives third person and stores 1,
// a stored 1 gives first person and stores 0, and another number changes neither the view nor the
// key.
TEST(FPSPlayerStartUp, CameraViewControlFollowsSavedValue) {
    Rig r;
    r.Begin();
    EXPECT_FALSE(Prefs().HasKey(keys::Value));
    r.rig->thirdPersonActive = true;  // the stored value decides, not the view shown now

    // Called by name here and directly below; both routes must reach the same operation.
    r.rig->CallOperation("ThrirdpersonActivefalse");
    EXPECT_TRUE(r.rig->thirdPersonActive);
    EXPECT_EQ(Prefs().GetInt(keys::Value, -1), 1);

    r.rig->ThrirdpersonActivefalse();
    EXPECT_FALSE(r.rig->thirdPersonActive);
    EXPECT_EQ(Prefs().GetInt(keys::Value, -1), 0);

    // 7 is neither of the two stored states. The rig still loads it into its value field, but the
    // view stays as it was.
    Prefs().SetInt(keys::Value, 7);
    r.rig->ThrirdpersonActivefalse();
    EXPECT_FALSE(r.rig->thirdPersonActive);
    EXPECT_EQ(Prefs().GetInt(keys::Value, -1), 7);
    EXPECT_EQ(r.rig->value, 7);
}

// Health goes from 100 to 90, then 59, then 28, so the player survives all three hits and no
// revival offer disturbs the checks.
TEST(FPSPlayerDamage, HitUpdatesReadoutsBarFlashAndPain) {
    Rig r;
    r.Begin();
    r.player->ApplyDamage(10.0f, nullptr, false);

    EXPECT_FLOAT_EQ(r.player->hitPoints, 90.0f);
    EXPECT_FLOAT_EQ(r.health->shownValue, 45.0f);
    EXPECT_FLOAT_EQ(r.healthShadow->shownValue, 45.0f);
    ExpectColor(r.healthText->color, r.health->textColor);
    EXPECT_FLOAT_EQ(r.healthBar->FillAmount(), 0.9f);
    EXPECT_TRUE(r.painFade->ActiveSelf());
    EXPECT_TRUE(r.painFade->GetComponent<ScreenFade>()->fading);
    EXPECT_FLOAT_EQ(r.player->painFadeColor.a, 180.5f);
    EXPECT_EQ(OneShots(*r.otherfx, "painLittle"), 1);
    // gotHitTimer holds a moment still ahead, while timeLastDamaged holds the time of the hit
    // itself.
    EXPECT_GT(r.player->gotHitTimer, GameTime().time);
    EXPECT_FLOAT_EQ(r.player->timeLastDamaged, GameTime().time);

    // Within the pain sound's pause a second hit is silent; a big one picks the big clip later.
    r.player->ApplyDamage(31.0f, nullptr, false);
    EXPECT_EQ(OneShots(*r.otherfx, "painBig"), 0);
    r.RunRealSeconds(0.8f);
    // The count of 1 afterwards belongs to this hit alone, since the silent second hit was checked
    // to have played nothing.
    r.player->ApplyDamage(31.0f, nullptr, false);
    EXPECT_EQ(OneShots(*r.otherfx, "painBig"), 1);
}

TEST(FPSPlayerDamage, HealthColourBandsUseAbsoluteHealth) {
    const struct {
        float damage;
        Color expected;
        // Marks the row that expects the readout's own text colour, which is known only once a Rig
        // exists; the empty colour in that row is not used.
        bool normal;
    } cases[] = {
        {59.0f, {}, true}, {60.0f, kYellow, false}, {74.0f, kYellow, false}, {75.0f, kRed, false}};
    for (const auto& c : cases) {
        Rig r;
        r.Begin();
        r.player->ApplyDamage(c.damage, nullptr, false);
        SCOPED_TRACE("health " + std::to_string(r.player->hitPoints));
        ExpectColor(r.healthText->color, c.normal ? r.health->textColor : c.expected);
    }
}

// Health under 1 counts as dead, so 0.5 is enough to make damage, healing and hunger all leave
// without effect, with no flash and no second revival offer.
TEST(FPSPlayerDamage, HitsBelowOneHealthChangeNothing) {
    for (bool showHpUnderZero : {true, false}) {
        Rig r;
        r.Begin();
        r.player->showHpUnderZero = showHpUnderZero;
        r.player->hitPoints = 0.5f;
        r.player->ApplyDamage(10.0f, nullptr, false);
        r.player->HealPlayer(50.0f, false);
        r.player->UpdateHunger(5.0f);
        // With showHpUnderZero off, the leftover fraction is replaced by 0; with it on, the 0.5
        // stays as it was.
        EXPECT_FLOAT_EQ(r.player->hitPoints, showHpUnderZero ? 0.5f : 0.0f);
        EXPECT_FLOAT_EQ(r.player->hungerPoints, 0.0f);
        EXPECT_FALSE(r.painFade->ActiveSelf());
        EXPECT_FALSE(r.revival->ActiveSelf());
    }
}

TEST(FPSPlayerDamage, InvulnerableTakesEffectsButKeepsHealth) {
    Rig r;
    r.Begin();
    r.player->invulnerable = true;
    // Five times the starting health, so any of it getting through would open the revival offer
    // and stop time.
    r.player->ApplyDamage(500.0f, nullptr, false);
    EXPECT_FLOAT_EQ(r.player->hitPoints, 100.0f);
    EXPECT_TRUE(r.painFade->ActiveSelf());
    EXPECT_EQ(OneShots(*r.otherfx, "painBig"), 1);
    EXPECT_FALSE(r.revival->ActiveSelf());
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 1.0f);
}

/// A kick from the view's earlier turn away from the aim, `from`, towards `target` by `strength`:
/// the look on the pivot keeps the pitch and yaw of that spherical step, the aim stays where it
/// was, and the camera shows the aim plus the kick with a level horizon.
void ExpectKicked(Rig& r, Vec3 from, Quat target, float strength) {
    // Rebuilds the expected turn separately from the player: a spherical step from the present
    // kick towards the target, read back as angles.
    const Vec3 to = Quat::Slerp(Quat::Euler(from), target, strength).EulerAngles();
    const LookControl& look = *r.cameraObj->Parent()->GetComponent<LookControl>();
    // The step's angles may come back a full turn away from the starting ones. Going through
    // DeltaAngle keeps the result near the start: from 5 to 359 is a change of -6, so the expected
    // kick is -1 and not 359.
    EXPECT_NEAR(look.kickPitch, from.x + mathf::DeltaAngle(from.x, to.x), 1e-3f);
    EXPECT_NEAR(look.kickYaw, from.y + mathf::DeltaAngle(from.y, to.y), 1e-3f);
    // The aim is stored apart from the kick and must stay at zero, or a hit would move where the
    // player is pointing.
    EXPECT_FLOAT_EQ(look.pitch, 0.0f);
    EXPECT_FLOAT_EQ(look.yaw, 0.0f);
    const Transform& cam = r.cameraObj->GetTransform();
    // A right vector without a vertical part means the horizon is level.
    EXPECT_NEAR(cam.Right().y, 0.0f, 1e-6f) << "the view rolls";
    const Vec3 seen = cam.EulerAngles();
    // Compared as an angular difference, so 359 and -1 count as the same direction.
    EXPECT_NEAR(mathf::DeltaAngle(look.kickPitch, seen.x), 0.0f, 1e-3f);
    EXPECT_NEAR(mathf::DeltaAngle(look.kickYaw, seen.y), 0.0f, 1e-3f);
}

TEST(FPSPlayerDamage, BlockedMeleeHitTakesAQuarterAndKicksAtTheCap) {
    Rig r;
    GameObject* blade = GameObject::Create("Blade");
    auto* weapon = blade->AddComponent<WeaponUnit>();
    // With this set, being zoomed means holding the block up, which is why the test only needs to
    // set zoomed on the player.
    weapon->zoomIsBlock = true;
    // The share of damage the block absorbs: a hit of 20 leaves 20 * 0.25 = 5, taking health from
    // 100 to 95.
    weapon->blockDefenseAmt = 0.75f;
    weapon->blockCoverage = 0.5f;
    // Keeps the block raised after the first hit, so the second one gets through only because of
    // where the enemy stands.
    weapon->hitCancelsBlock = false;
    weapon->blockSound = MakeClip("block", 0.2f);
    GameObject* enemy = GameObject::Create("Enemy");
    r.Begin();
    r.player->WeaponUnitComponent = weapon;
    r.player->zoomed = true;
    enemy->GetTransform().SetPosition(r.playerObj->GetTransform().Position() +
                                      r.playerObj->GetTransform().Forward() * 3.0f);

    // A copy, so drawing from it leaves the engine's generator where it was and the player then
    // draws the same numbers. It has to be taken right before the hit, as any draw in between
    // would shift the sequence.
    Random draws = r.engine.random;  // the kick's two draws, seen in advance
    // Mirrors the player's minimum kick: small draws are pushed out to 50 on their own side and
    // zero stays zero. So 30 becomes 50, -7 becomes -50 and 80 stays 80.
    const auto kick = [](int v) {
        if (v >= 1 && v <= 49) return 50.0f;
        if (v >= -50 && v <= -1) return -50.0f;
        return static_cast<float>(v);
    };
    // Pitch must be drawn before yaw to match the player's order; swapping them would exchange the
    // two angles.
    const float pitch = kick(draws.Range(-100, 101));
    const float yaw = kick(draws.Range(-100, 101));
    const Quat target = Quat::Euler(-pitch, -yaw, 0.0f);

    r.player->ApplyDamage(20.0f, &enemy->GetTransform(), true);

    EXPECT_FLOAT_EQ(r.player->hitPoints, 95.0f);
    EXPECT_EQ(OneShots(*r.otherfx, "block"), 1);
    EXPECT_EQ(OneShots(*r.otherfx, "painLittle") + OneShots(*r.otherfx, "painBig"), 0);
    EXPECT_FALSE(r.painFade->ActiveSelf());
    // The enemy is straight ahead, so the facing value is close to 1, well above the coverage of
    // 0.5.
    EXPECT_GT(r.player->blockAngle, 0.99f);
    EXPECT_FALSE(r.player->blockState);  // cleared after the hit: the block holds for the next
    EXPECT_TRUE(r.player->zoomed);
    ExpectKicked(r, Vec3::Zero(), target, 0.02f);

    // From behind nothing is blocked.
    enemy->GetTransform().SetPosition(r.playerObj->GetTransform().Position() -
                                      r.playerObj->GetTransform().Forward() * 3.0f);
    r.player->ApplyDamage(20.0f, &enemy->GetTransform(), true);
    // The full 20 comes off this time, 95 to 75, and the pain flash that the blocked hit
    // suppressed appears.
    EXPECT_FLOAT_EQ(r.player->hitPoints, 75.0f);
    EXPECT_TRUE(r.painFade->ActiveSelf());
}

TEST(FPSPlayerDamage, CameraKickStrength) {
    const struct {
        float damage;
        bool zoomed;
        bool thirdPerson;
        // Fraction of the way the view turns towards the random target. A tiny hit gives 0.0125,
        // zooming divides that by three, a hit of 40 gives 0.02, and third person does not turn
        // the view at all.
        float strength;
    } cases[] = {{0.002f, false, false, 0.0125f},
                 {0.002f, true, false, 0.0125f / 3.0f},
                 {40.0f, false, false, 0.02f},
                 {40.0f, false, true, 0.0f}};
    for (const auto& c : cases) {
        Rig r;
        r.player->painBig = nullptr;  // no pain sound, so the kick makes the only draws
        r.Begin();
        // Earlier hits have already turned the view from the aim.
        const Vec3 from{5.0f, 20.0f, 0.0f};
        auto& look = *r.cameraObj->Parent()->GetComponent<LookControl>();
        // Kick takes yaw first and pitch second, while the vector keeps pitch in x and yaw in y.
        look.Kick(from.y, from.x);
        r.player->zoomed = c.zoomed;
        r.rig->thirdPersonActive = c.thirdPerson;
        Random draws = r.engine.random;
        const auto kick = [](int v) {
            if (v >= 1 && v <= 49) return 50.0f;
            if (v >= -50 && v <= -1) return -50.0f;
            return static_cast<float>(v);
        };
        const float pitch = kick(draws.Range(-100, 101));
        const float yaw = kick(draws.Range(-100, 101));
        // The draws are subtracted from the kick already present, not from zero. With draws of 50
        // and -50 the target is pitch 5 - 50 = -45 and yaw 20 + 50 = 70, and a strength of 0.02
        // covers a fiftieth of the way there.
        const Quat target = Quat::Euler(from - Vec3{pitch, yaw, 0.0f});

        r.player->ApplyDamage(c.damage, nullptr, false);
        SCOPED_TRACE("damage " + std::to_string(c.damage));
        ExpectKicked(r, from, target, c.strength);
        // Keeps the comparison above from passing on a view that hardly moved. Even the weakest
        // case, a draw of 50 at 0.0125 / 3, turns it by about 0.2 degrees, twice the limit.
        if (c.strength > 0.0f) {
            EXPECT_GT(std::fabs(look.kickYaw - from.y) + std::fabs(look.kickPitch - from.x), 0.1f)
                << "no jolt";
        }
    }
}

// A negative amount hurts, and flashes the screen unless it comes from hunger or thirst. Healing
// may go past the starting 100 but stops at 200, so 500 ends there and 30 gives 130.
TEST(FPSPlayerDamage, HealPlayerCases) {
    const struct {
        float amount;
        bool hungryThirsty;
        float health;
        bool flash;
    } cases[] = {{-10.0f, false, 90.0f, true},
                 {-10.0f, true, 90.0f, false},
                 {500.0f, false, 200.0f, false},
                 {30.0f, false, 130.0f, false}};
    for (const auto& c : cases) {
        Rig r;
        r.Begin();
        r.player->HealPlayer(c.amount, c.hungryThirsty);
        SCOPED_TRACE(std::to_string(c.amount) + (c.hungryThirsty ? " hungry" : ""));
        EXPECT_FLOAT_EQ(r.player->hitPoints, c.health);
        EXPECT_FLOAT_EQ(r.health->shownValue,
                        static_cast<float>(mathf::RoundToInt(c.health / 2.0f)));
        EXPECT_EQ(r.painFade->ActiveSelf(), c.flash);
        // The bar moves together with the flash: it drops to 0.9 only for the ordinary loss. At
        // 130 and 200 it is simply full.
        EXPECT_FLOAT_EQ(r.healthBar->FillAmount(), c.flash ? 0.9f : 1.0f);
    }
}

TEST(FPSPlayerDamage, ReachesThePlayerAsADamageable) {
    Rig r;
    r.Begin();
    // Carries no receiver of its own, so the search has to climb to the parent to find the player.
    GameObject* limb = GameObject::Create("Limb", r.playerObj);
    Damageable* receiver = FindDamageable(*limb);
    // Compared as Damageable pointers, because converting from the player's type may adjust the
    // address. The assertion ends the test here on a mismatch, before the pointer is used.
    ASSERT_EQ(receiver, static_cast<Damageable*>(r.player));
    DamageInfo hit;
    hit.amount = 10.0f;
    receiver->ApplyDamage(hit);
    EXPECT_FLOAT_EQ(receiver->HitPoints(), 90.0f);

    // The values travel untyped, so each must hold the exact type expected: float, Transform
    // pointer, bool. The cast on nullptr matters, since a bare one would be stored as its own type
    // and not as a pointer to Transform.
    r.player->ApplyDamageEmerald(
        {std::any(5.0f), std::any(static_cast<Transform*>(nullptr)), std::any(false)});
    EXPECT_FLOAT_EQ(r.player->hitPoints, 85.0f);
    // A malformed hit (an int damage, no attacker) is reported and changes nothing.
    r.player->ApplyDamageEmerald({std::any(5), std::any(), std::any(false)});
    // Too few values, unlike the call before it, which has the right number but the wrong types.
    r.player->ApplyDamageEmerald({std::any(5.0f)});
    EXPECT_FLOAT_EQ(r.player->hitPoints, 85.0f);
    EXPECT_TRUE(r.engine.log.Contains("ApplyDamageEmerald needs"));
}

TEST(FPSPlayerVitals, HungerColourBands) {
    const struct {
        float hunger;
        // Empty stands for the readout's own text colour. Hunger is normal at 65, yellow from 66
        // to 85 and red at 86.
        std::optional<Color> warning;
    } cases[] = {{65.0f, std::nullopt}, {66.0f, kYellow}, {85.0f, kYellow}, {86.0f, kRed}};
    for (const auto& c : cases) {
        Rig r;
        r.Begin();
        r.player->UpdateHunger(c.hunger);
        Text* text = r.hungerUi->GetComponent<Text>();
        SCOPED_TRACE("hunger " + std::to_string(c.hunger));
        ExpectColor(text->color, c.warning.value_or(r.player->HungerText->textColor));
    }
    Rig r;
    r.Begin();
    // The argument is added to the present hunger and the sum is held between 0 and 100: 0 + 250
    // stops at 100, and 100 - 300 stops at 0.
    r.player->UpdateHunger(250.0f);
    EXPECT_FLOAT_EQ(r.player->hungerPoints, 100.0f);
    r.player->UpdateHunger(-300.0f);
    EXPECT_FLOAT_EQ(r.player->hungerPoints, 0.0f);
}

TEST(FPSPlayerVitals, StarvationKillsWithoutARevivalOffer) {
    Rig r;
    r.player->usePlayerHunger = true;
    r.Begin();
    EXPECT_TRUE(r.hungerUi->ActiveSelf());

    // Stops just short of full hunger, when no health may have been lost yet; the next ten seconds
    // take hunger to 100.
    r.RunRealSeconds(695.0f);
    EXPECT_LT(r.player->hungerPoints, 100.0f);
    EXPECT_FLOAT_EQ(r.player->hitPoints, 100.0f);
    r.RunRealSeconds(10.0f);
    EXPECT_FLOAT_EQ(r.player->hungerPoints, 100.0f);
    EXPECT_EQ(r.player->HungerText->shownValue, 100.0f);

    // 5 every 3 s from 100: the twentieth tick, about a minute on, is the last.
    r.RunRealSeconds(50.0f);
    // Roughly 55 s after hunger filled up, most of the health is gone but a tick or two remain.
    // The following 12 s carry it past the full minute.
    EXPECT_GT(r.player->hitPoints, 0.0f);
    EXPECT_LT(r.player->hitPoints, 100.0f);
    r.RunRealSeconds(12.0f);
    EXPECT_FLOAT_EQ(r.player->hitPoints, 0.0f);
    EXPECT_FALSE(r.revival->ActiveSelf());
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 1.0f);
    EXPECT_EQ(OneShots(*r.otherfx, "die"), 1);
    EXPECT_TRUE(r.levelFade->ActiveSelf());  // faded out to black and left there
    ExpectColor(r.levelFade->GetComponent<Image>()->color, Color::Black());
    EXPECT_TRUE(r.weapon->ActiveSelf());  // no failure hand-over
    r.RunRealSeconds(10.0f);
    // Checks that death happens once: time keeps running with hunger still full, yet no second
    // death sound may follow. The player also stays active, unlike after a lapsed revival offer.
    EXPECT_EQ(OneShots(*r.otherfx, "die"), 1);
    EXPECT_TRUE(r.playerObj->ActiveSelf());
}

TEST(FPSPlayerVitals, ThirstKillsLikeHungerWithoutARevivalOffer) {
    Rig r;
    r.player->usePlayerThirst = true;
    // One point each half second fills the 100 points in about 50 s, which keeps this run far
    // shorter than the hunger one.
    r.player->thirstInterval = 0.5f;
    r.player->thirstDmgAmt = -40.0f;
    r.Begin();
    // 100 thirst after about 50 s, then 40 off every 3 s: 100, 60, 20, dead.
    r.RunRealSeconds(52.0f);
    EXPECT_FLOAT_EQ(r.player->thirstPoints, 100.0f);
    r.RunRealSeconds(10.0f);
    // Health is not cut off at zero: the third loss of 40 takes it from 20 to -20. Hunger ends on
    // exactly 0 only because its steps of 5 divide 100.
    EXPECT_FLOAT_EQ(r.player->hitPoints, -20.0f);
    EXPECT_FALSE(r.revival->ActiveSelf());
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 1.0f);
    EXPECT_EQ(OneShots(*r.otherfx, "die"), 1);
    EXPECT_TRUE(r.weapon->ActiveSelf());  // no failure hand-over
}

// Regeneration waits its delay after the last hit, then heals at its rate up to its ceiling.
TEST(FPSPlayerVitals, RegenerationStartsAfterTheDelayAndStopsAtItsCeiling) {
    Rig r;
    r.player->regenerateHealth = true;
    // Raised so that the hit of 150 leaves 50; from the usual 100 it would kill and no
    // regeneration could be seen.
    r.player->hitPoints = 200.0f;
    r.Begin();
    r.player->ApplyDamage(150.0f, nullptr, false);  // 50 left
    ASSERT_FLOAT_EQ(r.player->hitPoints, 50.0f);
    // Just inside the delay of about 7 s, so not a single point may have come back.
    r.RunRealSeconds(6.9f);
    EXPECT_FLOAT_EQ(r.player->hitPoints, 50.0f);
    r.RunRealSeconds(1.1f);  // about 1 s of healing at 25 a second
    EXPECT_NEAR(r.player->hitPoints, 50.0f + 25.0f, 2.0f);
    // Ten seconds at 25 a second could add 250, so staying near 100 shows the ceiling at work. One
    // frame adds 25 / 60, about 0.42, which is why 101 is a sufficient upper limit.
    r.RunRealSeconds(10.0f);
    // It stops on the first frame at or above 100, a frame's worth over at most.
    EXPECT_GE(r.player->hitPoints, 100.0f);
    EXPECT_LT(r.player->hitPoints, 101.0f);
}

// A health box walked over goes into the kits: one more kit shown, the box gone, no healing.
TEST(FPSPlayerKits, AHealthBoxWalkedOverBecomesAKit) {
    Rig r;
    r.engine.prefs->SetInt(keys::FirstAidKit, 1);
    r.Begin();
    GameObject* box = GameObject::Create("HealthBox");
    box->SetTag("Usable");
    auto* trigger = box->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    box->AddComponent<HealthPickup>();
    GameObject* crate = GameObject::Create("Crate");
    auto* plain = crate->AddComponent<BoxCollider>();
    plain->isTrigger = true;
    crate->AddComponent<HealthPickup>();  // not tagged "Usable": not a pickup

    const float health = r.player->hitPoints;
    // Both boxes are entered by direct call, with no physics step. The untagged crate comes first,
    // so the final count of 2 can only come from the tagged box.
    r.player->OnTriggerEnter(*plain);
    r.player->OnTriggerEnter(*trigger);
    // A destroyed object leaves the scene with the frame, so the lookups by name below need this
    // one to pass.
    r.engine.Frame();
    EXPECT_EQ(r.engine.prefs->GetInt(keys::FirstAidKit, 0), 2);
    EXPECT_EQ(r.kits->text, "2");
    EXPECT_TRUE(r.kits->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(r.player->hitPoints, health);
    EXPECT_EQ(GameObject::Find("HealthBox"), nullptr);
    EXPECT_NE(GameObject::Find("Crate"), nullptr);
}

// A save already at the largest count keeps it: the box is taken, the count does not wrap.
TEST(FPSPlayerKits, AHealthBoxOnAFullCountKeepsTheLargestCount) {
    Rig r;
    // One more than this does not fit in an int, so a plain increment on pickup would overflow.
    r.engine.prefs->SetInt(keys::FirstAidKit, std::numeric_limits<int>::max());
    r.Begin();
    GameObject* box = GameObject::Create("HealthBox");
    box->SetTag("Usable");
    auto* trigger = box->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    box->AddComponent<HealthPickup>();
    r.player->OnTriggerEnter(*trigger);
    r.engine.Frame();
    EXPECT_EQ(r.engine.prefs->GetInt(keys::FirstAidKit, 0), std::numeric_limits<int>::max());
    EXPECT_EQ(r.kits->text, "2147483647");
}

// At 200 health the press only beeps and keeps the kit. At 100 a kit restores 90 and is used up,
// and spending the last one swaps the counter for the badge.
TEST(FPSPlayerKits, HealthButton) {
    const struct {
        int kits;
        float health;
        float healthAfter;
        int kitsAfter;
        const char* clip;
        bool badge;
    } cases[] = {{2, 200.0f, 200.0f, 2, "Pickupbeep", false},
                 {2, 100.0f, 190.0f, 1, "PickupHealth", false},
                 {1, 100.0f, 190.0f, 0, "PickupHealth", true}};
    for (const auto& c : cases) {
        Rig r;
        Prefs().SetInt(keys::FirstAidKit, c.kits);
        r.player->hitPoints = c.health;
        r.Begin();
        r.player->CallOperation("AddHealthToPlayer");
        SCOPED_TRACE(std::to_string(c.kits) + " kits at " + std::to_string(c.health));
        EXPECT_FLOAT_EQ(r.player->hitPoints, c.healthAfter);
        EXPECT_EQ(Prefs().GetInt(keys::FirstAidKit, -1), c.kitsAfter);
        // This sound plays on an object of its own, not on the player's sources, so it is looked
        // up by name and absent from the otherfx history.
        GameObject* sound = GameObject::Find("OneShotAudio");
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->GetComponent<AudioSource>()->Clip()->name, c.clip);
        EXPECT_EQ(r.badge->ActiveSelf(), c.badge);
        EXPECT_EQ(r.kits->GetGameObject().ActiveSelf(), !c.badge);
        // With no kits left the counter is hidden, so its text is not checked.
        if (!c.badge) {
            EXPECT_EQ(r.kits->text, std::to_string(c.kitsAfter));
        }
    }
}

TEST(FPSPlayerKits, NoKitsOffersAVideoForThree) {
    Rig r;
    r.Begin();
    r.player->hitPoints = 100.0f;
    r.player->AddHealthToPlayer();
    // The press only registers for the reward. Kits arrive when the video is finished, and the
    // handler must be gone afterwards or a later reward would pay out again.
    EXPECT_EQ(Ads().RewardHandlerCount(), 1u);
    EXPECT_EQ(Prefs().GetInt(keys::FirstAidKit, -1), 0);

    Ads().GiveReward();
    EXPECT_EQ(Prefs().GetInt(keys::FirstAidKit, -1), 3);
    EXPECT_FLOAT_EQ(r.player->hitPoints, 100.0f);
    EXPECT_FALSE(r.badge->ActiveSelf());
    EXPECT_TRUE(r.kits->GetGameObject().ActiveSelf());
    EXPECT_EQ(r.kits->text, "3");
    EXPECT_EQ(Ads().RewardHandlerCount(), 0u);
}

TEST(FPSPlayerKits, HealthButtonDoesNothingWhileDead) {
    // Covers both branches of the button: with 0 kits it would ask for a video, with 2 it would
    // spend one. While the revival offer is open it must do neither, and time stays stopped.
    for (int kits : {0, 2}) {
        Rig r;
        Prefs().SetInt(keys::FirstAidKit, kits);
        r.Begin();
        r.player->ApplyDamage(150.0f, nullptr, false);
        r.player->AddHealthToPlayer();
        EXPECT_EQ(Prefs().GetInt(keys::FirstAidKit, -1), kits);
        EXPECT_EQ(Ads().RewardHandlerCount(), 0u);
        EXPECT_FLOAT_EQ(GameTime().TimeScale(), 0.0f);
    }
}

TEST(FPSPlayerRevival, UnansweredOfferFailsTheMission) {
    Rig r;
    r.Begin();
    // Takes health from 100 to -50. A death by damage stops time, mutes the sound and opens the
    // offer, all within this call.
    r.player->ApplyDamage(150.0f, nullptr, false);
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(Audio().Volume(), 0.0f);
    EXPECT_TRUE(r.revival->ActiveSelf());

    r.engine.Frame();
    // The ring moves although the time scale is 0, so the countdown must not depend on scaled
    // time.
    EXPECT_FLOAT_EQ(r.ring->FillAmount(), 0.2f);
    r.RunRealSeconds(2.2f);
    EXPECT_FLOAT_EQ(r.ring->FillAmount(), 0.98f);
    EXPECT_TRUE(r.revival->ActiveSelf());
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 0.0f);
    // The death sound waits until the offer has lapsed, since the player may still be revived.
    EXPECT_EQ(OneShots(*r.otherfx, "die"), 0);

    r.RunRealSeconds(0.15f);
    EXPECT_FALSE(r.revival->ActiveSelf());
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Audio().Volume(), 1.0f);
    EXPECT_EQ(OneShots(*r.otherfx, "die"), 1);
    // The hidden weapon marks the start of the failure hand-over; the hunger and thirst tests use
    // the same sign to show that none took place.
    EXPECT_FALSE(r.weapon->ActiveSelf());

    // Brackets the pause of about two seconds between the end of the offer and the moment the
    // mission takes over.
    r.RunRealSeconds(1.9f);
    EXPECT_TRUE(r.playerObj->ActiveSelf());
    r.RunRealSeconds(0.2f);
    EXPECT_FALSE(r.playerObj->ActiveSelf());  // handed over: the mission hides the player
    EXPECT_TRUE(r.manager->IsInvoking("OnFailed"));
}

TEST(FPSPlayerRevival, AVideoFinishingAfterTheOfferRanOutRevivesNothing) {
    Rig r;
    r.Begin();
    r.player->ApplyDamage(150.0f, nullptr, false);
    r.RunRealSeconds(1.0f);
    r.player->CallOperation("Do_revival");  // the video starts, but the countdown runs out first
    // Together with the second before it this makes 2.5 s, longer than the countdown of a little
    // over 2.3 s.
    r.RunRealSeconds(1.5f);
    EXPECT_FALSE(r.revival->ActiveSelf());
    // The reward arrives after the failure has begun. It must neither restore health nor bring the
    // weapon back.
    Ads().GiveReward();
    EXPECT_LT(r.player->hitPoints, 1.0f);
    EXPECT_FALSE(r.weapon->ActiveSelf());
}

TEST(FPSPlayerRevival, WatchedVideoRevivesAndTheNextDeathOffersAgain) {
    Rig r;
    r.Begin();
    r.player->ApplyDamage(150.0f, nullptr, false);
    r.RunRealSeconds(1.0f);
    r.player->CallOperation("Do_revival");
    EXPECT_TRUE(r.revival->ActiveSelf());  // the countdown runs until the video is watched
    Ads().GiveReward();

    // No frame runs after the reward, so health, readout, ring, panel, time and volume must all be
    // restored inside that call. Health returns at 200, twice the starting amount.
    EXPECT_FLOAT_EQ(r.player->hitPoints, 200.0f);
    EXPECT_FLOAT_EQ(r.health->shownValue, 100.0f);
    EXPECT_FLOAT_EQ(r.ring->FillAmount(), 0.0f);
    EXPECT_FALSE(r.revival->ActiveSelf());
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Audio().Volume(), 1.0f);

    // Longer than the rest of the countdown plus the two-second hand-over, so a failure left
    // pending by the first death would show up here.
    r.RunRealSeconds(5.0f);
    EXPECT_TRUE(r.weapon->ActiveSelf());
    EXPECT_TRUE(r.playerObj->ActiveSelf());
    EXPECT_EQ(OneShots(*r.otherfx, "die"), 0);

    // Enough to kill from 200. The ring reading 0.2 one frame later shows that the second
    // countdown starts afresh.
    r.player->ApplyDamage(250.0f, nullptr, false);
    EXPECT_TRUE(r.revival->ActiveSelf());
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 0.0f);
    r.engine.Frame();
    EXPECT_FLOAT_EQ(r.ring->FillAmount(), 0.2f);
}

TEST(FPSPlayerLifecycle, RestartAndCompanion) {
    Rig r;
    GameObject* soldier = GameObject::Create("TeamPlayer");
    // Left inactive as a template; the companion made from it must be switched on.
    soldier->SetActive(false);
    r.player->TeamPlayer = soldier;
    r.Begin();
    r.playerObj->GetTransform().SetPosition(Vec3{10.0f, 0.0f, 10.0f});

    // The argument is a delay in seconds: nothing exists after 0.9 s, and the companion is there
    // by 1.1 s.
    r.player->CloneFriendly(1.0f);
    r.RunRealSeconds(0.9f);
    EXPECT_FALSE(r.player->Loader);
    r.RunRealSeconds(0.2f);
    ASSERT_TRUE(r.player->Loader);
    EXPECT_TRUE(r.player->Loader->ActiveSelf());
    const Vec3 at = r.player->Loader->GetTransform().Position();
    // The companion stands 3 less in x and 4 more in z than the player at (10, 0, 10), hence 7 and
    // 14.
    EXPECT_FLOAT_EQ(at.x, 7.0f);
    EXPECT_FLOAT_EQ(at.z, 14.0f);

    // Slowed time and held forward input are set up so that the restart has something to undo. The
    // checks follow without a frame, so RestartMap has to reset both at once and start the fade
    // itself.
    GameTime().SetTimeScale(0.3f);
    r.mover->inputY = 1.0f;
    r.player->RestartMap();
    EXPECT_TRUE(r.player->restarting);
    EXPECT_FLOAT_EQ(GameTime().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(r.mover->inputY, 0.0f);
    EXPECT_TRUE(r.mover->cancelSprint);
    EXPECT_TRUE(r.levelFade->GetComponent<ScreenFade>()->fading);
}
