// The shooter kit, player side: the body on its controller, the weapons firing rays from the
// camera into damage receivers, reloads, the empty state, switching, grenades and pickups.

#include <string>
#include <utility>
#include <vector>

#include "platform/kits/shooter/arrow_projectile.h"
#include "platform/kits/shooter/body_mover.h"
#include "platform/view/camera.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/physics/collider.h"
#include "platform/kits/combat/damage.h"
#include "platform/kits/shooter/kit_effects.h"
#include "platform/physics/physics.h"
#include "platform/kits/shooter/pickups.h"
#include "platform/physics/rigidbody.h"
#include "platform/test_fixture.h"
#include "platform/kits/kit_test_names.h"
#include "platform/input/touch_input.h"
#include "platform/kits/shooter/weapon_fx.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/npc/npc_hit_zone.h"
#include "platform/kits/shooter/weapon_inventory.h"
#include "platform/kits/shooter/weapon_unit.h"

namespace platform::test {
namespace {

/// An enemy-like receiver: hit points, and every hit it took.
class Dummy : public Script<Dummy>, public Damageable {
public:
    static constexpr std::string_view kTypeName = "Dummy";
    float hitPoints = 100.0f;
    std::vector<DamageInfo> hits;

    void ApplyDamage(const DamageInfo& hit) override {
        // A dead target records nothing more, so the size of `hits` is the number of shots that
        // landed while it lived, and the hit points drop below zero by one hit at most.
        if (IsDead()) return;
        hits.push_back(hit);
        hitPoints -= hit.amount;
    }
    float HitPoints() const override { return hitPoints; }
};

// The camera hangs under the pivot and the weapons under the camera, so turning the view turns the
// guns too. A test fills the order through Order or Gun while the weapons are switched off, wakes
// them with Arm, and only then fires or presses buttons.
class ShooterKitTest : public EngineTest {
protected:
    ShooterKitTest() {
        // The kits start with no control names at all, so without this the buttons pressed by the
        // tests would do nothing.
        engine.Get<KitRules>().input = GameLikeInputMap();
        LiveScene();
        Box("Floor", {0, -0.5f, 0}, {60, 1, 60});

        player = GameObject::Create("Player");
        // Raises the capsule's middle by 1 so that the player's position marks the feet; later
        // checks read y near 0 as standing on the floor.
        player->AddComponent<CharacterController>()->center = {0, 1, 0};
        mover = player->AddComponent<BodyMover>();
        player->AddComponent<SightControl>();

        pivot = GameObject::Create("CameraPivot");
        // Eye height, from which level shots leave. Targets placed at y 1.7 therefore stand right
        // in the line of fire when the view is level.
        pivot->GetTransform().SetPosition({0, 1.7f, 0});
        look = pivot->AddComponent<LookControl>();
        look->playerObj = player;
        camera = GameObject::Create("MainCamera", pivot);
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        rig = camera->AddComponent<CameraRig>();
        rig->playerObj = player;

        // Built switched off so that the inventory wakes with its order filled in.
        weapons = GameObject::Create("Weapons", camera);
        weapons->SetActive(false);
        rig->weaponObj = weapons;
        inventory = weapons->AddComponent<WeaponInventory>();
        inventory->playerObj = player;
        inventory->cameraObj = camera;
        fx = weapons->AddComponent<WeaponFx>();
    }

    BoxCollider* Box(std::string_view name, Vec3 position, Vec3 size, int layer = 0) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform().SetPosition(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }

    // The position is the middle of a box 1 wide, 2 tall and 1 deep, so its near face is half a
    // unit closer than the position says; the blast distances depend on that.
    Dummy* Target(std::string_view name, Vec3 position, float hitPoints = 100.0f, int layer = 0) {
        BoxCollider* box = Box(name, position, {1, 2, 1}, layer);
        auto* dummy = box->GetGameObject().AddComponent<Dummy>();
        dummy->hitPoints = hitPoints;
        return dummy;
    }

    /// Weapon objects for order entries 0 ... entries-1; `owned` ones are carried.
    void Order(int entries, const std::vector<int>& owned) {
        // Only the lists are emptied; weapon objects from an earlier call would stay under
        // `weapons`, so a test calls this once, before Arm.
        inventory->weaponOrder.clear();
        units.clear();
        for (int i = 0; i < entries; ++i) {
            GameObject* object = GameObject::Create("Weapon" + std::to_string(i), weapons);
            auto* unit = object->AddComponent<WeaponUnit>();
            unit->reloadTime = 1.0f;
            // The comparison binds tighter than the assignment, so the flag gathers "is any owned
            // entry equal to i" over the whole list.
            for (int o : owned) unit->haveWeapon |= o == i;
            inventory->weaponOrder.emplace_back(object);
            units.push_back(unit);
        }
    }

    /// One carried gun at entry 0, the inventory awake.
    WeaponUnit* Gun() {
        Order(1, {0});
        Arm();
        return units[0];
    }

    // Waking reads the weapon order and picks the first weapon, so the order and any hook that
    // should see that first choice must be in place by now.
    void Arm() { weapons->SetActive(true); }

    TouchInput& Touch() { return engine.Get<TouchInput>(); }

    /// Holds fire for `frames` frames and returns how many rounds went.
    int HoldFire(WeaponUnit& unit, int frames) {
        // Counts rounds by the drop in the magazine, so a reload during the hold would spoil the
        // result; callers load enough rounds beforehand. The extra frame after the release makes
        // the next call a new pull of the trigger.
        int before = unit.bulletsLeft;
        Touch().SetButtonDown("Fire");
        engine.Frames(frames);
        Touch().SetButtonUp("Fire");
        engine.Frame();
        return before - unit.bulletsLeft;
    }

    GameObject* player = nullptr;
    BodyMover* mover = nullptr;
    GameObject* pivot = nullptr;
    LookControl* look = nullptr;
    GameObject* camera = nullptr;
    CameraRig* rig = nullptr;
    GameObject* weapons = nullptr;
    WeaponInventory* inventory = nullptr;
    WeaponFx* fx = nullptr;
    std::vector<WeaponUnit*> units;
};

TEST_F(ShooterKitTest, ReloadFillsTheMagazineFromTheReserve) {
    WeaponUnit* gun = Gun();
    std::vector<float> started;
    int ended = 0;
    inventory->hooks.onReloadStarted = [&](WeaponUnit&, float seconds) { started.push_back(seconds); };
    inventory->hooks.onReloadEnded = [&](WeaponUnit&) { ++ended; };
    engine.Frame();
    // Fire refuses while the fire rate has not run out, so each frame tries once and only the
    // shots that went are counted; ten of them bring the magazine from 30 to 20.
    for (int shots = 0; shots < 10; engine.Frame()) shots += gun->Fire() ? 1 : 0;
    ASSERT_EQ(gun->bulletsLeft, 20);

    Touch().SetButtonDown("Reload");
    engine.Frames(2);
    Touch().SetButtonUp("Reload");
    EXPECT_TRUE(gun->reloading);
    EXPECT_TRUE(player->GetComponent<SightControl>()->reloading);
    EXPECT_FALSE(gun->Fire()) << "no shot while reloading";
    // The reload time is 1 s, or 60 frames, and one frame is added for the edge.
    engine.Frames(61);
    EXPECT_FALSE(gun->reloading);
    EXPECT_FALSE(player->GetComponent<SightControl>()->reloading);
    EXPECT_EQ(gun->bulletsLeft, 30);
    // Ten rounds were missing, so the reserve of 90 pays ten and not a whole magazine.
    EXPECT_EQ(gun->ammo, 80);
    EXPECT_EQ(started, std::vector<float>{1.0f});
    EXPECT_EQ(ended, 1);

    // A full magazine, or an empty reserve, starts no reload.
    gun->Reload();
    gun->bulletsLeft = 5;
    gun->ammo = 0;
    gun->Reload();
    EXPECT_FALSE(gun->reloading);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(ShooterKitTest, ReloadTakesWhatIsLeftAndLoadsOneAtATime) {
    WeaponUnit* gun = Gun();
    // Four rounds are missing from the magazine of 6, but the reserve holds three, so the reload
    // ends at 5 with nothing left.
    gun->bulletsLeft = 2;
    gun->ammo = 3;
    gun->bulletsPerClip = 6;
    gun->bulletsToReload = 1;
    gun->reloadTime = 0.25f;
    gun->reloadLastTime = 0.5f;
    float told = 0.0f;
    inventory->hooks.onReloadStarted = [&](WeaponUnit&, float seconds) { told = seconds; };
    engine.Frame();
    gun->Reload();
    // Three rounds go in singly: two at 0.25 s each and the closing one at 0.5 s. The hook is told
    // the whole 1 s at the start, not the time of one step.
    EXPECT_FLOAT_EQ(told, 2 * 0.25f + 0.5f);
    engine.Frames(32);  // two single rounds in, the closing one under way
    EXPECT_EQ(gun->bulletsLeft, 4);
    EXPECT_TRUE(gun->lastReload);
    // 63 frames in all, 1.05 s, which is just past the full second.
    engine.Frames(31);
    EXPECT_EQ(gun->bulletsLeft, 5);
    EXPECT_EQ(gun->ammo, 0);
    EXPECT_FALSE(gun->reloading);
}

TEST_F(ShooterKitTest, EmptyWeaponReportsOnceATriggerPullAndDoesNotFire) {
    WeaponUnit* gun = Gun();
    Dummy* target = Target("Enemy", {0, 1.7f, 10});
    gun->emptySound = MakeClip("empty", 0.2f);
    auto* source = weapons->FindChild("Weapon0")->AddComponent<AudioSource>();
    // The source would otherwise be free to play on waking, and the history checked below must
    // hold the empty click alone.
    source->playOnAwake = false;
    gun->bulletsLeft = 0;
    gun->ammo = 0;
    int reported = 0;
    inventory->hooks.onWeaponEmpty = [&](WeaponUnit& w) {
        EXPECT_EQ(&w, gun);
        ++reported;
    };
    HoldFire(*gun, 30);
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(target->hits.empty());
    EXPECT_EQ(source->History().size(), 1u);

    // Still dry, a later pull: reported again, so an offer turned down comes back.
    HoldFire(*gun, 30);
    EXPECT_EQ(reported, 2);
    EXPECT_TRUE(target->hits.empty());

    // Rounds again, run dry again: reported again.
    gun->bulletsLeft = 1;
    // One pull does both: the single round goes out and hits, then the trigger, still held on a
    // dry gun, brings the third report.
    HoldFire(*gun, 30);
    EXPECT_EQ(reported, 3);
    EXPECT_EQ(target->hits.size(), 1u);

    // A trigger never let go (automatic fire holds it while a soldier is in the sights) is
    // reported again each `emptyRepeat` seconds rather than once for good.
    gun->emptyRepeat = 1.0f;
    // 3.5 s of holding gives a report at once and again after 1, 2 and 3 s: four more. The half
    // second on top keeps the count clear of a frame's rounding.
    HoldFire(*gun, 60 * 3 + 30);
    EXPECT_EQ(reported, 3 + 4);
    EXPECT_EQ(target->hits.size(), 1u);
}

TEST_F(ShooterKitTest, EmptyMagazineWithReserveReloadsInsteadOfReporting) {
    WeaponUnit* gun = Gun();
    gun->bulletsLeft = 0;
    int reported = 0;
    inventory->hooks.onWeaponEmpty = [&](WeaponUnit&) { ++reported; };
    Touch().SetButtonDown("Fire");
    engine.Frames(3);
    EXPECT_TRUE(gun->reloading);
    EXPECT_EQ(reported, 0);
}

TEST_F(ShooterKitTest, FireRateLimitsShotsWhileHeld) {
    struct Case {
        float fireRate;
        bool automatic;
        // The first shot goes at once, so 0.1 s between shots gives those at 0, 0.1 and so on up
        // to 0.9: ten. A gun that is not automatic fires once however long the trigger is held.
        int expected;  // in one second of holding
    } cases[] = {{0.1f, true, 10}, {0.25f, true, 4}, {0.5f, true, 2}, {0.1f, false, 1}};
    WeaponUnit* gun = Gun();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fireRate << (c.automatic ? " auto" : " single"));
        gun->fireRate = c.fireRate;
        gun->automatic = c.automatic;
        // At most ten rounds go in a case, so a full magazine keeps a reload from cutting into the
        // count.
        gun->bulletsLeft = 30;
        // 40 frames are 0.67 s, longer than the slowest rate here, 0.5 s.
        engine.Frames(40);  // clear of the last case's shots
        EXPECT_EQ(HoldFire(*gun, 60), c.expected);
    }
}

// The pause button is a UI event, delivered before the frame's updates: the gun holds fire from
// that very frame (whose measured time still runs) and fires again in the frame play resumes.
TEST_F(ShooterKitTest, AHeldTriggerFiresNothingFromTheFrameTheGameIsPausedUntilItResumes) {
    WeaponUnit* gun = Gun();
    gun->fireRate = 0.1f;
    gun->automatic = true;
    gun->bulletsLeft = 30;
    engine.Frames(40);
    float scaleAtUiEvents = -1.0f;  // below 0: nothing pressed this frame
    // Stands in for the pause button: the scale changes at the UI stage of the next frame and not
    // between frames. It resets itself, so one press acts once.
    engine.AddFrameHook(FrameStage::UiEvents, [&] {
        if (scaleAtUiEvents >= 0.0f) engine.time.SetTimeScale(scaleAtUiEvents);
        scaleAtUiEvents = -1.0f;
    });
    Touch().SetButtonDown("Fire");
    // The pause falls in the same frame as the trigger pull, so not even a first round may leave.
    scaleAtUiEvents = 0.0f;
    engine.Frame();
    // The pausing frame still has a measured time above zero, so a gun that went by deltaTime
    // would fire here.
    EXPECT_GT(engine.time.deltaTime, 0.0f);
    engine.Frames(30);
    EXPECT_EQ(gun->bulletsLeft, 30);
    scaleAtUiEvents = 1.0f;
    engine.Frame();
    // The reverse of the pausing frame: no time is measured yet, but play has resumed and one
    // round goes, 30 to 29.
    EXPECT_EQ(engine.time.deltaTime, 0.0f);
    EXPECT_EQ(gun->bulletsLeft, 29);
}

TEST_F(ShooterKitTest, ShotFollowsTheLookDirectionAndTheRayMask) {
    constexpr int kWallLayer = 8;
    constexpr int kEnemyLayer = 13;
    // A mask has one bit for each layer, and clearing a bit makes the ray pass through that layer.
    // The wall stands at x 5 and the target at x 10, so the wall decides the first two cases; in
    // the third the ray passes through both.
    struct Case {
        const char* name;
        LayerMask mask;
        bool hits;
    } cases[] = {
        {"wall in the mask stops the shot", Physics::kAllLayers, false},
        {"wall left out lets it through", Physics::kAllLayers & ~(1u << kWallLayer), true},
        {"target's layer left out", Physics::kAllLayers & ~(1u << kWallLayer) & ~(1u << kEnemyLayer),
         false},
    };
    WeaponUnit* gun = Gun();
    // Target and wall to the right: only a turned view finds them.
    Dummy* target = Target("Enemy", {10, 1.7f, 0}, 1000.0f, kEnemyLayer);
    Box("Wall", {5, 1.7f, 0}, {0.2f, 3, 3}, kWallLayer);
    engine.Frame();
    EXPECT_FALSE(gun->Fire() && !target->hits.empty()) << "facing forward nothing is in the way";
    target->hits.clear();
    look->Turn(90.0f, 0.0f);
    // Turning the view turns the body in the same call, with no frame run in between.
    EXPECT_TRUE(Near(player->GetTransform().Forward(), Vec3::Right(), 1e-3f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gun->rayMask = c.mask;
        // Lets the fire rate run out; otherwise Fire would refuse and the case would end at the
        // assertion.
        engine.Frames(10);
        target->hits.clear();
        ASSERT_TRUE(gun->Fire());
        ASSERT_EQ(target->hits.size(), c.hits ? 1u : 0u);
        if (!c.hits) continue;
        const DamageInfo& hit = target->hits[0];
        EXPECT_TRUE(hit.fromPlayer);
        // The ray starts at the camera, but the hit names the player's body as the attacker.
        EXPECT_EQ(hit.attacker.Get(), player);
        EXPECT_FLOAT_EQ(hit.amount, gun->damage);
        EXPECT_TRUE(Near(hit.direction, Vec3::Right(), 1e-3f));
        EXPECT_TRUE(Near(gun->weaponLookDirection, Vec3::Right(), 1e-3f));
    }
}

TEST_F(ShooterKitTest, EnemyDiesAfterTheShotsItsHitPointsCallFor) {
    struct Case {
        float hitPoints;
        float damage;
        // Hit points divided by damage, rounded up: three shots of 30 leave 10 of 100, so a fourth
        // is needed, while 100 at 25 comes out even at four.
        int shots;
    } cases[] = {{100, 30, 4}, {100, 25, 4}, {60, 20, 3}, {10, 50, 1}};
    WeaponUnit* gun = Gun();
    gun->bulletsLeft = 30;
    gun->fireRate = 0.05f;
    int hitMarks = 0;
    inventory->hooks.onHit = [&] { ++hitMarks; };
    // Each case puts its enemy one unit further off: 5, 6, 7, 8. The last one must therefore be
    // gone before the next can be hit.
    int z = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hitPoints << " hp, " << c.damage << " a shot");
        Dummy* enemy = Target("Enemy", {0, 1.7f, static_cast<float>(z++)}, c.hitPoints);
        gun->damage = c.damage;
        gun->bulletsLeft = 30;
        engine.Frame();
        int fired = 0;
        // The limit of ten ends the loop if shots go out but do not kill, so a miss shows up as a
        // wrong count instead of a hang.
        while (!enemy->IsDead() && fired < 10) {
            if (gun->Fire()) ++fired;
            engine.Frame();
        }
        EXPECT_EQ(fired, c.shots);
        EXPECT_TRUE(enemy->IsDead());
        Destroy(&enemy->GetGameObject());
        // The frame after Destroy lets the removal take effect, which clears the line of fire for
        // the next enemy.
        engine.Frame();
    }
    // The hook runs once for each shot that struck a receiver, and the fixture's single gun adds
    // up over all four cases.
    EXPECT_EQ(hitMarks, 4 + 4 + 3 + 1);
}

TEST_F(ShooterKitTest, KitEnemyShotInItsHeadZoneDiesAfterTheHitsItsMultiplierCallsFor) {
    // A kit enemy: its damage component on the body, a head hit box two levels down.
    GameObject* enemy = GameObject::Create("Enemy");
    enemy->GetTransform().SetPosition({0, 0, 6});
    auto* health = enemy->AddComponent<NpcDamage>();
    health->hitPoints = 100.0f;
    GameObject* head = GameObject::Create("Head", GameObject::Create("Spine", enemy));
    // A world position, whatever the parents' places: the head ends up level with the eyes at 1.7
    // and straight ahead, so the shots need no aiming.
    head->GetTransform().SetPosition({0, 1.7f, 6});
    head->SetLayer(kGameLikeBodyLayer);
    head->SetTag("Flesh");
    head->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    head->AddComponent<NpcHitZone>()->damageMultiplier = 2.0f;

    WeaponUnit* gun = Gun();
    gun->damage = 20.0f;  // 40 a head shot: three shots for 100 hit points
    gun->fireRate = 0.05f;
    engine.Frame();
    int fired = 0;
    while (!health->IsDead() && fired < 10) {
        if (gun->Fire()) ++fired;
        engine.Frame();
    }
    // Two head shots take 80 of 100 and the third passes it; without the multiplier, five would be
    // needed.
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(health->IsDead());
    EXPECT_LE(health->HitPoints(), 0.0f);
}

TEST_F(ShooterKitTest, BlastHurtsNearMoreThanFarAndEachReceiverOnce) {
    Dummy* near = Target("Near", {1.5f, 1, 0});
    Dummy* far = Target("Far", {-4.5f, 1, 0});
    Dummy* outside = Target("Outside", {0, 1, 12});
    // A second collider of the near receiver, nearer still: one hit, from the nearest part.
    GameObject* arm = GameObject::Create("Arm", &near->GetGameObject());
    // Puts the arm's middle at x 0.7, and with its radius of 0.2 its surface is 0.5 from the
    // blast, against 1.0 for the body's own box.
    arm->GetTransform().SetLocalPosition({-0.8f, 0, 0});
    arm->AddComponent<SphereCollider>()->radius = 0.2f;
    engine.Frame();

    Blast blast;
    blast.position = {0, 1, 0};
    blast.radius = 6.0f;
    blast.damage = 100.0f;
    blast.attacker = player;
    blast.fromPlayer = true;
    // Counts receivers, not colliders: the near one has two within reach and still counts once.
    // The one at z 12 lies beyond the radius of 6.
    EXPECT_EQ(fx->Explode(blast), 2);

    ASSERT_EQ(near->hits.size(), 1u);
    ASSERT_EQ(far->hits.size(), 1u);
    EXPECT_TRUE(outside->hits.empty());
    EXPECT_GT(near->hits[0].amount, far->hits[0].amount);
    // Damage falls off in a straight line with the distance to the nearest surface. The far box,
    // centred 4.5 away and 1 wide, begins at 4, so it takes about 33.3.
    EXPECT_NEAR(far->hits[0].amount, 100.0f * (1 - 4.0f / 6.0f), 0.5f);
    // About 91.7, measured from the arm; going by the body's box at 1.0 would give 83.3 and fail.
    EXPECT_NEAR(near->hits[0].amount, 100.0f * (1 - 0.5f / 6.0f), 0.5f);
    EXPECT_TRUE(near->hits[0].explosion);
    EXPECT_TRUE(Near(far->hits[0].direction, Vec3::Left(), 1e-3f));
}

TEST_F(ShooterKitTest, GrenadeFromOrderEntryElevenIsThrownAndExplodes) {
    Order(12, {0, 11});
    WeaponUnit* grenades = units[11];
    grenades->kind = WeaponKind::Thrown;
    grenades->ammo = 2;
    grenades->fireRate = 1.0f;
    GameObject* shell = GameObject::Create("Grenade");
    // This is the pattern for thrown grenades; switched off, it does not burn its own fuse while
    // it waits in the scene.
    shell->SetActive(false);
    auto* projectile = shell->AddComponent<ArrowProjectile>();
    projectile->fuseTime = 0.5f;
    projectile->explosionRadius = 4.0f;
    projectile->explosionDamage = 80.0f;
    grenades->projectileObj = shell;
    grenades->throwSpeed = 8.0f;
    int thrown = 0;
    inventory->hooks.onGrenadeThrown = [&](WeaponUnit&) { ++thrown; };
    Arm();
    // At 8 units a second for 0.5 s a grenade travels roughly 4, which leaves the enemy at z 6
    // inside the blast radius of 4.
    Dummy* enemy = Target("Enemy", {0, 1, 6});
    EXPECT_EQ(inventory->currentWeapon, 0) << "grenades are not brought out as a weapon";

    Touch().SetButtonDown("Throw Grenade");
    engine.Frames(3);
    Touch().SetButtonUp("Throw Grenade");
    EXPECT_EQ(thrown, 1) << "held for a few frames, one throw within the fire rate";
    EXPECT_EQ(grenades->ammo, 1);
    // One second, twice the fuse, so the grenade has gone off by the time the hits are checked.
    engine.Frames(60);
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_TRUE(enemy->hits[0].explosion);
    EXPECT_TRUE(enemy->hits[0].fromPlayer);

    grenades->ammo = 0;
    inventory->ThrowGrenade();
    EXPECT_EQ(thrown, 1) << "none left, no throw";
}

TEST_F(ShooterKitTest, InventorySwitchesBetweenCarriedWeapons) {
    Order(4, {0, 1, 3});
    std::vector<WeaponUnit*> changed;
    inventory->hooks.onWeaponChanged = [&](WeaponUnit* w) { changed.push_back(w); };
    Arm();
    EXPECT_EQ(inventory->currentWeapon, 0);
    EXPECT_EQ(inventory->totalWeapons, 3);
    // True only if the weapon object at `index` is on and the other three are off; -1 matches no
    // entry and so asks for all of them to be off.
    auto activeOnly = [&](int index) {
        for (int i = 0; i < 4; ++i) {
            if (units[static_cast<std::size_t>(i)]->GetGameObject().ActiveSelf() != (i == index))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(activeOnly(0));

    inventory->SelectNextWeapon();
    EXPECT_TRUE(inventory->switching);
    EXPECT_TRUE(activeOnly(-1)) << "the old weapon goes away at once";
    // The refused call must leave no trace: the running switch still ends on entry 1.
    EXPECT_FALSE(inventory->SelectWeapon(3)) << "one switch at a time";
    engine.Frames(30);
    EXPECT_FALSE(inventory->switching);
    EXPECT_EQ(inventory->currentWeapon, 1);
    EXPECT_TRUE(activeOnly(1));

    inventory->SelectNextWeapon();  // skips entry 2, not carried
    engine.Frames(30);
    EXPECT_EQ(inventory->currentWeapon, 3);
    inventory->SelectNextWeapon();  // wraps round
    engine.Frames(30);
    EXPECT_EQ(inventory->currentWeapon, 0);
    EXPECT_FALSE(inventory->SelectWeapon(2)) << "not carried";

    Touch().SetButtonDown("Select Weapon 3");
    engine.Frames(30);
    EXPECT_EQ(inventory->currentWeapon, 3);

    // Entry 2 was not carried, and SelectWeapon refused it above. A preferred weapon is handed
    // over as well as chosen, which is why the total rises from 3 to 4.
    inventory->preferredWeapon = [](WeaponInventory&) { return 2; };
    inventory->CallOperation("SelecteWeapon");
    engine.Frames(30);
    EXPECT_EQ(inventory->currentWeapon, 2);
    EXPECT_TRUE(units[2]->haveWeapon);
    EXPECT_EQ(inventory->totalWeapons, 4);
    // The first entry comes from waking the inventory, the rest from switches that went through.
    // Neither refused selection appears.
    EXPECT_EQ(changed, (std::vector<WeaponUnit*>{units[0], units[1], units[3], units[0],
                                                 units[3], units[2]}));
}

TEST_F(ShooterKitTest, SwitchingAwayCutsAReloadShort) {
    Order(2, {0, 1});
    Arm();
    int ended = 0;
    inventory->hooks.onReloadEnded = [&](WeaponUnit&) { ++ended; };
    engine.Frame();
    units[0]->bulletsLeft = 10;
    units[0]->Reload();
    ASSERT_TRUE(units[0]->reloading);
    inventory->SelectWeapon(1);
    EXPECT_FALSE(units[0]->reloading);
    // Ended here means over, not finished: the hook also runs for a reload that was cut off, so
    // whatever onReloadStarted began can be closed.
    EXPECT_EQ(ended, 1);
    // A reload that is cut short loads nothing.
    EXPECT_EQ(units[0]->bulletsLeft, 10);
    EXPECT_FALSE(player->GetComponent<SightControl>()->reloading);
}

TEST_F(ShooterKitTest, PickupsGiveAWeaponAndAmmunition) {
    Order(3, {0});
    Arm();
    GameObject* gunItem = GameObject::Create("RifleOnTheGround");
    // Taken before the pick-up destroys the item; `gunItem` must not be used after that, while the
    // handle simply turns false.
    Handle<GameObject> itemLeft = gunItem;
    auto* weaponItem = gunItem->AddComponent<WeaponItem>();
    weaponItem->weaponNumber = 2;
    weaponItem->ammoToAdd = 30;
    GameObject* box = GameObject::Create("AmmoBox");
    auto* ammoItem = box->AddComponent<AmmoItem>();
    ammoItem->weaponNumber = 2;
    ammoItem->ammoToAdd = 50;
    // Starting from an empty reserve shows the rounds of each item by themselves: 30 from the gun,
    // then 50 more from the box, which the limit of 60 cuts to 30.
    units[2]->ammo = 0;
    units[2]->maxAmmo = 60;

    // The use ray sends the message upwards from the collider it struck.
    GameObject* handle = GameObject::Create("Handle", gunItem);
    handle->SendMessageUpwards("PickUpItem", Arg{Handle<GameObject>(player)},
                               SendMessageOptions::DontRequireReceiver);
    engine.Frames(30);
    EXPECT_TRUE(units[2]->haveWeapon);
    EXPECT_EQ(units[2]->ammo, 30);
    EXPECT_EQ(inventory->currentWeapon, 2);
    EXPECT_FALSE(itemLeft) << "taken away";

    box->SendMessage("PickUpItem", Arg{Handle<GameObject>(player)});
    // Read with no frame in between, so the box is emptied into the reserve during the message
    // itself.
    EXPECT_EQ(units[2]->ammo, 60) << "up to the most it holds";
}

TEST_F(ShooterKitTest, BodyWalksSprintsCrouchesAndJumps) {
    engine.Frames(5);  // settle on the floor
    ASSERT_TRUE(mover->capsule->isGrounded);
    Touch().SetAxis("Joystick Move Y", 1.0f);
    engine.Frames(60);
    float walked = player->GetTransform().Position().z;
    EXPECT_GT(walked, 2.5f);
    EXPECT_LT(walked, 4.2f);
    EXPECT_TRUE(mover->moving);
    EXPECT_NEAR(player->GetTransform().Position().y, 0.0f, 0.1f);

    Touch().SetButtonDown("Sprint");
    engine.Frames(30);
    EXPECT_TRUE(mover->canRun);
    float sprinted = player->GetTransform().Position().z - walked;
    // More than 3 in half a second is over 6 a second, well above the 4.2 that a full second of
    // walking may reach.
    EXPECT_GT(sprinted, 3.0f) << "half a second at sprint speed";
    mover->cancelSprint = true;  // a pick-up stops the sprint until the control is let go
    engine.Frame();
    // The button is still down, so the flag outranks it; it clears itself only once the control is
    // released, which is checked after the release below.
    EXPECT_FALSE(mover->canRun);
    EXPECT_NEAR(mover->sprintStopTime, static_cast<float>(GameTime().time), 0.02f);
    Touch().SetButtonUp("Sprint");
    Touch().SetAxis("Joystick Move Y", 0.0f);
    engine.Frames(30);
    EXPECT_FALSE(mover->moving);
    EXPECT_FALSE(mover->cancelSprint);

    Touch().SetButtonDown("Crouch");
    engine.Frames(2);
    EXPECT_TRUE(mover->crouched);
    EXPECT_LT(mover->playerHeightMod, 0.0f);
    Touch().SetButtonUp("Crouch");
    engine.Frames(2);
    // Crouching is held, not toggled: letting go brings the height change back to zero, as nothing
    // is overhead here.
    EXPECT_FLOAT_EQ(mover->playerHeightMod, 0.0f);

    engine.Frames(5);
    ASSERT_TRUE(mover->capsule->isGrounded) << player->GetTransform().Position().y;
    Touch().SetButtonDown("Jump");
    engine.Frame();
    Touch().SetButtonUp("Jump");
    float top = 0.0f;
    // 1.5 s covers the rise and the landing. The highest point is gathered along the way, since by
    // the end the body is on the floor again.
    for (int i = 0; i < 90; ++i) {
        engine.Frame();
        top = std::max(top, player->GetTransform().Position().y);
    }
    EXPECT_GT(top, 0.4f);
    EXPECT_NEAR(player->GetTransform().Position().y, 0.0f, 0.1f);
    EXPECT_TRUE(mover->capsule->isGrounded);
}

TEST_F(ShooterKitTest, CrouchedUnderALowCeilingStaysDownUnlessTheCeilingIsOnThePlayersLayer) {
    constexpr int kPlayerLayer = 8;
    engine.Get<KitRules>().layers.player = kPlayerLayer;
    // The underside is at 1.5, lower than the eyes at 1.7, so a standing body does not fit but a
    // crouched one does.
    GameObject* ceiling = &Box("Ceiling", {0, 1.6f, 0}, {4, 0.2f, 4})->GetGameObject();
    // Order matters little to the second pass: the player is still down from the first, and Crouch
    // is pressed again before the ceiling's new layer is put to the test.
    for (const auto& [layer, staysDown] : {std::pair{0, true}, std::pair{kPlayerLayer, false}}) {
        SCOPED_TRACE("ceiling on layer " + std::to_string(layer));
        ceiling->SetLayer(layer);
        Touch().SetButtonDown("Crouch");
        engine.Frames(3);
        ASSERT_TRUE(mover->crouched);
        Touch().SetButtonUp("Crouch");
        engine.Frames(3);
        EXPECT_EQ(mover->crouched, staysDown);
        EXPECT_EQ(mover->playerHeightMod < 0.0f, staysDown);
    }
}

TEST_F(ShooterKitTest, CameraRigFollowsTheEyesAndPullsBackInThirdPerson) {
    engine.Frames(3);
    EXPECT_TRUE(Near(pivot->GetTransform().Position(), {0, 1.7f, 0}, 0.1f));
    EXPECT_EQ(CameraRig::Main(), rig);
    // Despite its ending, this operation switches the third person view on, as the next check
    // shows.
    rig->CallOperation("ThrirdpersonActivefalse");
    EXPECT_TRUE(rig->thirdPersonActive);
    // Gives the camera a second to draw back; the distance grows over several frames instead of
    // jumping.
    engine.Frames(60);
    EXPECT_FLOAT_EQ(rig->currentDistance, rig->thirdPersonDistance);
    EXPECT_TRUE(Near(camera->GetTransform().Position(), {0, 1.7f, -3.0f}, 0.1f));

    Box("WallBehind", {0, 1.7f, -1.5f}, {4, 3, 0.2f});
    engine.Frames(2);
    // The wall's near face is at z -1.4, so the distance has to shrink from 3 to less than that
    // gap or so.
    EXPECT_LT(rig->currentDistance, 1.5f) << "the camera stays this side of the wall";
}

TEST_F(ShooterKitTest, DeadzoneAimMovesInsideTheZoneBeforeTheView) {
    look->dzAiming = true;
    look->Turn(6.0f, 0.0f);
    EXPECT_FLOAT_EQ(look->yaw, 0.0f);
    EXPECT_FLOAT_EQ(look->aimYaw, 6.0f);
    look->Turn(10.0f, 0.0f);
    EXPECT_FLOAT_EQ(look->aimYaw, look->deadzoneDegrees);
    // Only what the zone cannot take turns the view: the aim goes from 6 to its limit of 10, using
    // 4 of the 10 degrees, and the other 6 go to the view.
    EXPECT_FLOAT_EQ(look->yaw, 6.0f);
    WeaponUnit* gun = Gun();
    engine.Frame();
    // The gun shoots where the aim points, not along the middle of the view, so the two differ by
    // the full width of the zone.
    EXPECT_NEAR(Vec3::Angle(gun->weaponLookDirection, camera->GetTransform().Forward()),
                look->deadzoneDegrees, 0.1f);
}

TEST_F(ShooterKitTest, PoolReusesCopiesAndRecyclesTheOldest) {
    GameObject* pool = GameObject::Create("Pool");
    GameObject* decal = GameObject::Create("Decal");
    auto* fader = decal->AddComponent<DecalFader>();
    fader->lifetime = 0.5f;
    fader->fadeTime = 0.25f;
    decal->SetActive(false);
    auto* objects = pool->AddComponent<ObjectPool>();
    objects->original = decal;
    objects->maxCount = 2;
    GameObject* a = objects->Spawn({1, 0, 0}, Quat::Identity());
    GameObject* b = objects->Spawn({2, 0, 0}, Quat::Identity());
    // The pool is limited to two and neither copy has been released, so this call has to take one
    // that is still in use.
    GameObject* c = objects->Spawn({3, 0, 0}, Quat::Identity());
    EXPECT_NE(a, b);
    EXPECT_EQ(c, a) << "full: the oldest in use comes back";
    EXPECT_EQ(objects->Count(), 2);
    EXPECT_TRUE(Near(c->GetTransform().Position(), {3, 0, 0}));

    // 50 frames are 0.83 s, past the 0.5 s of life plus 0.25 s of fading after which a decal
    // switches itself off.
    engine.Frames(50);  // both decals outlive their time and fade
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    GameObject* d = objects->Spawn({4, 0, 0}, Quat::Identity());
    EXPECT_TRUE(d == a || d == b) << "a released copy is reused, not a new one";
    EXPECT_TRUE(d->ActiveSelf());
    EXPECT_EQ(objects->Count(), 2);
}

TEST_F(ShooterKitTest, ScreenFadeInClearsAndFadeOutCovers) {
    GameObject* overlay = GameObject::Create("Fade");
    auto* image = overlay->AddComponent<Image>();
    auto* fade = overlay->AddComponent<ScreenFade>();
    fade->image = image;
    fade->overlay = overlay;
    fade->FadeIn(Color::Black(), 0.5f);
    // The cover is full at once, before any frame has run, so the picture cannot flash through at
    // the start of a fade in.
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // 15 frames are 0.25 s, half of the fade, and the alpha falls evenly, so about 0.5 is left.
    engine.Frames(15);
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
    engine.Frames(20);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(overlay->ActiveSelf()) << "a faded-in overlay goes away";

    fade->FadeOut(Color::Black(), 0.5f);
    EXPECT_TRUE(overlay->ActiveSelf());
    engine.Frames(40);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // Unlike a fade in, a finished fade out leaves its overlay on, since switching it off would
    // uncover the picture again.
    EXPECT_TRUE(overlay->ActiveSelf());
}

}  // namespace
}  // namespace platform::test
