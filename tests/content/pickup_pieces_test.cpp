// The pickups and hazards of the shipped game scenes: the suicide bombers of the bomber
// missions, the first-aid boxes behind the story cover, and the edge climbs of the sniper
// towers.
#include "content/pickup_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/process_state.h"
#include "content/scenes.h"
#include "content/shipped_scene.h"
#include "mission/game_manager.h"
#include "mission/kit_rules.h"
#include "mission/objectives_handler.h"
#include "platform/animation/animation.h"
#include "platform/kits/shooter/arrow_projectile.h"
#include "platform/audio/audio.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/shooter/kit_effects.h"
#include "platform/navigation/navigation.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene.h"
#include "platform/kits/shooter/weapon_fx.h"
#include "player/bomber.h"
#include "player/fps_player.h"
#include "player/health_pickup.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

using namespace platform;

namespace {

// Plays shipped story missions and checks what their bombers, first-aid boxes and tower triggers
// do to the player, the enemy counter and the sounds. Play picks a mission through the
// process-wide state, loads its scene and refreshes the player pointers that the other helpers
// use, so it or BomberWave has to run first. BomberWave goes on to set off the wave and freeze it,
// which lets a test place the player at exact distances. Time is advanced by running engine
// frames, so delays are checked as frame counts.
constexpr int kFps = 60;

class PickupsScene : public ::testing::Test {
protected:
    PickupsScene() {
        // The mission choice and the game manager live in process-wide state, so it is reset both
        // before and after each test; otherwise one test's mission would leak into the next.
        ResetProcessState();
        kit_rules::Install(engine);
        engine.scenes.SetBuildList(content::BuildList());
        // The player's own shots would take kills these tests count.
        engine.prefs->SetInt(keys::AutoShootingValue, 0);
    }
    ~PickupsScene() override {
        ResetProcessState();
    }

    // The mode flags and the index are set before the load so that the scene starts up on the
    // wanted mission. The ASSERT lines leave only this helper, not the test that called it. Tests
    // with several cases call it once per case, and player and fps are looked up again because the
    // earlier scene's objects are gone.
    void Play(int index, std::string_view scene) {
        LevelManegs::StoryMode = true;
        LevelManegs::SurvivalMode = false;
        LevelManegs::Levelindex = index;
        ASSERT_TRUE(engine.scenes.LoadScene(scene));
        engine.scenes.ApplyPendingSwitch();
        engine.Frames(2);
        ASSERT_NE(GameManager::instance.Get(), nullptr);
        player = GameManager::instance->Fpsplayer.Get();
        ASSERT_NE(player, nullptr);
        fps = player->GetComponent<FPSPlayer>();
    }

    // Adding 0.5 rounds to the nearest frame: 2.1 seconds is 126 frames even if the product comes
    // out a hair below 126, where plain truncation would give 125.
    void Seconds(double s) { engine.Frames(static_cast<int>(s * kFps + 0.5)); }

    GameObject* At(const std::string& path) const {
        return engine.scenes.ActiveScene().FindPath(path);
    }

    // Sets the position directly instead of walking, then runs three frames so that triggers at
    // the new place have reacted before the caller checks anything.
    void PutPlayer(Vec3 at) {
        player->GetTransform().SetPosition(at);
        engine.Frames(3);
    }

    static std::string Counter() { return GameManager::instance->TotalEnemyCount->text; }

    /// Mission 3's bomber wave out and standing still, the player far from all of them.
    void BomberWave() {
        // The index counts from zero, so 2 is the third mission and matches the name "Mission 2"
        // in the object paths.
        Play(2, content::kCityRuins);
        // The mission opens with a flight over the ruins; the soldier's camera comes after it.
        Seconds(1.0);
        // Waits for the rig instead of a fixed time, for at most 900 frames; the assertion after
        // it tells a timeout from success.
        for (int frame = 0; frame < 15 * kFps && !CameraRig::Main(); ++frame) engine.Frame();
        ASSERT_NE(CameraRig::Main(), nullptr);
        // Standing on the checkpoint moves the mission on to objective 1, and with that the five
        // bombers are active.
        PutPlayer(At("/StoryMissions/Mission 2/CheckPoint")->GetTransform().Position());
        ASSERT_EQ(ObjectivesHandler::instance->CurrentObjective, 1);
        for (int k = 1; k <= 5; ++k) {
            GameObject* bomber = Bomber(k);
            ASSERT_NE(bomber, nullptr);
            ASSERT_TRUE(bomber->ActiveInHierarchy());
            // Both the brain and the agent are switched off, since either could still move or turn
            // a bomber and spoil the distances the test relies on.
            bomber->GetComponent<NpcBrain>()->SetEnabled(false);
            bomber->GetComponent<NavMeshAgent>()->SetEnabled(false);
        }
        PutPlayer({-40.0f, 0.0f, -40.0f});
    }

    GameObject* Bomber(int k) const {
        return At("/StoryMissions/Mission 2/Bomber " + std::to_string(k));
    }

    // Counts in the play history of the game manager's own audio source. The bomber test expects 1
    // in its first case and 0 in the next, so the count has to start over with each loaded scene.
    int ExplosionSounds() const {
        int count = 0;
        for (const PlayRecord& record :
             GameManager::instance->GetComponent<AudioSource>()->History()) {
            if (record.clip == "Explosion") ++count;
        }
        return count;
    }

    Engine engine;
    GameObject* player = nullptr;
    FPSPlayer* fps = nullptr;
};

TEST_F(PickupsScene, TheBomberMissionsSendBombersAndTheSniperTowersHaveAnEdgeClimb) {
    struct Case {
        int index;
        std::string_view scene;
        int row;
        int bombers;
        bool tower;
    };
    // The row is the number in the object names and mostly equals the index; index 1 is the
    // exception, with its soldiers and cover under "Mission 4".
    const Case cases[] = {
        {2, content::kCityRuins, 2, 5, false},   {6, content::kCityRuins, 6, 4, false},
        {14, content::kCityRuins, 14, 4, false}, {1, content::kForestCamp, 4, 0, true},
        {11, content::kForestCamp, 11, 0, true}, {3, content::kHarbour, 3, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.index));
        Play(c.index, c.scene);
        GameObject* row = At("/StoryMissions/Mission " + std::to_string(c.row));
        ASSERT_NE(row, nullptr);
        int bombers = 0;
        for (const auto& child : row->Children()) {
            // The leading :: is needed because the fixture's Bomber(int) helper hides the class of
            // the same name inside the tests.
            const auto* charge = child->GetComponentInChildren<::Bomber>(true);
            const bool named = child->Name().rfind("Bomber ", 0) == 0;
            // Checks both directions: a child named as a bomber without a charge fails, and so
            // does a charge on any other child. The rfind from position 0 is a prefix test.
            EXPECT_EQ(charge != nullptr, named) << child->Name();
            if (!charge) continue;
            ++bombers;
            EXPECT_EQ(charge->mainObject.Get(), child.get());
            const Animator* animator = child->GetComponent<NpcBrain>()->animator.Get();
            ASSERT_NE(animator, nullptr);
            EXPECT_TRUE(animator->HasParameter("SuicidePlay"));
        }
        EXPECT_EQ(bombers, c.bombers);

        const std::string cover = "/World/Mission " + std::to_string(c.row) + " Cover/";
        EXPECT_NE(At(cover + "HealthPickup 1"), nullptr);
        EXPECT_NE(At(cover + "HealthPickup 2"), nullptr);
        GameObject* climb = At(cover + "EdgeClimbTrigger");
        GameObject* foot = At(cover + "EdgeClimbActivate");
        ASSERT_EQ(climb != nullptr, c.tower);
        if (c.tower) {
            ASSERT_NE(foot, nullptr);
            EXPECT_NE(At(cover + "RooftopHealth 1"), nullptr);
            auto* edge = climb->GetComponent<BoxCollider>();
            EXPECT_FALSE(edge->Enabled()) << "nothing has come to the tower's foot yet";
            // The edge collider starts disabled and is switched on by the player's arrival at the
            // foot trigger, so the order of the two checks around this move matters.
            PutPlayer(foot->GetTransform().Position() - Vec3{0.0f, 1.05f, 0.0f});
            EXPECT_TRUE(edge->Enabled());
        }
        // The message is evaluated only when the check fails, so back() is not reached while
        // nothing has been logged.
        EXPECT_EQ(engine.log.ErrorCount(), 0u) << engine.log.Lines().back().text;
    }
}

// All three fates count as one enemy down, "1 / 5", but only the bomber that reaches the player
// explodes, taking 10 of the 100 health. A kill during the fuse stops the blast yet still removes
// the bomber, while one killed earlier leaves its body.
TEST_F(PickupsScene, ABomberThatReachesThePlayerExplodesUnlessItDiesFirst) {
    enum class Fate { Reaches, KilledBefore, KilledDuringFuse };
    struct Case {
        const char* name;
        Fate fate;
        float health;
        std::string counter;
        int explosions;
        bool removed;
    };
    const Case cases[] = {
        {"reaches the player", Fate::Reaches, 90.0f, "1 / 5", 1, true},
        {"killed before it gets there", Fate::KilledBefore, 100.0f, "1 / 5", 0, false},
        {"killed while the fuse burns", Fate::KilledDuringFuse, 100.0f, "1 / 5", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BomberWave();
        ASSERT_FLOAT_EQ(fps->hitPoints, 100.0f);
        GameObject* bomber = Bomber(1);
        // The handle turns false once the bomber is destroyed, whereas the raw pointer would
        // dangle, so later checks go through the handle.
        const Handle<GameObject> alive(bomber);
        GameObject* chargeObject = bomber->FindChild("BomberCharge");
        auto* charge = chargeObject->GetComponent<::Bomber>();
        auto* trigger = chargeObject->GetComponent<BoxCollider>();
        auto* fuse = chargeObject->GetComponent<AudioSource>();
        const Animator* animator = bomber->GetComponent<NpcBrain>()->animator.Get();
        EXPECT_FALSE(fuse->Enabled());

        if (c.fate == Fate::KilledBefore) {
            content::test::Kill(*bomber);
            engine.Frame();
            EXPECT_FALSE(chargeObject->ActiveSelf()) << "a dead bomber's charge goes dark";
        }
        // Up to the bomber from the wave's open flank, a step inside its reach and out of the
        // next one's.
        PutPlayer(bomber->GetTransform().Position() - Vec3{2.0f, 0.0f, 0.0f});
        const bool armed = c.fate != Fate::KilledBefore;
        // An armed charge switches its own trigger off, which keeps a second touch from starting
        // another fuse.
        EXPECT_EQ(!trigger->Enabled(), armed);
        EXPECT_EQ(fuse->Enabled(), armed);
        if (armed) {
            EXPECT_EQ(animator->GetCurrentState().name, "Suicide");
            EXPECT_TRUE(charge->IsInvoking("waitforseconds"));
        }
        if (c.fate == Fate::KilledDuringFuse) {
            Seconds(1.0);
            content::test::Kill(*bomber);
        }
        // The first case allows 129 frames from the move to the checks, 3 in PutPlayer and 126
        // here. The third case kills 60 frames after the move, before the fuse has run out.
        Seconds(2.1);
        EXPECT_FLOAT_EQ(fps->hitPoints, c.health);
        EXPECT_EQ(ExplosionSounds(), c.explosions);
        EXPECT_EQ(!alive, c.removed);
        // Walking into it again sets off nothing more.
        if (alive) PutPlayer(alive->GetTransform().Position() - Vec3{1.0f, 0.0f, 0.0f});
        // These 150 frames are more than the first blast needed, so a second one would show in the
        // health.
        Seconds(2.5);
        EXPECT_FLOAT_EQ(fps->hitPoints, c.health);
        EXPECT_EQ(Counter(), c.counter);
        EXPECT_EQ(engine.log.ErrorCount(), 0u) << engine.log.Lines().back().text;
    }
}

TEST_F(PickupsScene, AFirstAidBoxHealsUpToFullAndGoesOrStaysAtFullHealth) {
    struct Case {
        float before;
        float after;
        bool removed;
        const char* sound;
    };
    // A box gives 25 up to a limit of 200: 180 ends at 200, not 205, and 100 ends at 125, which
    // would be 150 if the second message healed too. At 200 the box is kept.
    for (const Case& c :
         {Case{180.0f, 200.0f, true, "HealthPickup"}, Case{200.0f, 200.0f, false, "HealthFull"},
          Case{100.0f, 125.0f, true, "HealthPickup"}}) {
        SCOPED_TRACE("at " + std::to_string(c.before));
        Play(2, content::kCityRuins);
        GameObject* box = At("/World/Mission 2 Cover/HealthPickup 1");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->CompareTag("Usable"));
        EXPECT_TRUE(PhysicsWorld().GetIgnoreCollision(*box->GetComponent<BoxCollider>(),
                                                      *player->GetComponent<CharacterController>()))
            << "the player walks through it";
        const Handle<GameObject> item(box);
        fps->hitPoints = c.before;
        // As the use ray hands it over; twice in one frame heals only once.
        box->SendMessageUpwards("PickUpItem", Arg{Handle<GameObject>(player)});
        box->SendMessageUpwards("PickUpItem", Arg{Handle<GameObject>(player)});
        EXPECT_FLOAT_EQ(fps->hitPoints, c.after);
        GameObject* sound = GameObject::Find("OneShotAudio");
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->GetComponent<AudioSource>()->LastPlayed()->clip, c.sound);
        // Removal takes effect by the end of a frame, so the handle is checked after one has run.
        engine.Frame();
        EXPECT_EQ(!item, c.removed);
    }
}

TEST_F(PickupsScene, ARemovedFirstAidBoxLetsGoOfWhatIsStuckInIt) {
    Play(2, content::kCityRuins);
    GameObject* box = At("/World/Mission 2 Cover/HealthPickup 2");
    ASSERT_NE(box, nullptr);
    const Handle<GameObject> item(box);

    GameObject* pool = fps->WeaponFxComponent->decalPool.Get();
    GameObject* hole =
        pool->GetComponent<ObjectPool>()->Spawn(box->GetTransform().Position(), Quat::Identity());
    // Hangs a pooled bullet hole and a stuck arrow on the box, the two kinds of children that must
    // outlive it.
    hole->GetTransform().SetParent(&box->GetTransform());
    GameObject* arrow = GameObject::Create("Arrow", box);
    arrow->AddComponent<Rigidbody>()->isKinematic = true;
    arrow->AddComponent<BoxCollider>()->isTrigger = true;
    auto* projectile = arrow->AddComponent<ArrowProjectile>();
    projectile->stuck = true;

    // The delay is one second: the box still stands after 54 frames and is gone after 66.
    box->GetComponent<HealthPickup>()->StartCoroutine("DestroyWeapon", 1.0f);
    Seconds(0.9);
    EXPECT_TRUE(item);
    Seconds(0.2);
    EXPECT_FALSE(item);
    // The hole goes back to its pool, inactive and ready for reuse. Had it stayed a child, it
    // would have been destroyed with the box and these pointers would dangle.
    EXPECT_EQ(hole->Parent(), pool);
    EXPECT_FALSE(hole->ActiveSelf());
    // The arrow is cut loose with every stuck setting reversed: it falls as a solid body and can
    // be picked up.
    EXPECT_EQ(arrow->Parent(), nullptr);
    EXPECT_TRUE(arrow->CompareTag("Usable"));
    EXPECT_TRUE(projectile->falling);
    EXPECT_FALSE(arrow->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(arrow->GetComponent<BoxCollider>()->isTrigger);
}

}  // namespace
