// The dog in the shipped story scenes: the attacker's level sends it at a soldier of its own
// mission, which it bites down; other levels have the tracker or no dog, and career levels none.

#include <gtest/gtest.h>

#include "app/process_state.h"
#include "companion/aggrasive_dog_pet.h"
#include "companion/dog_pet.h"
#include "companion/level_manager.h"
#include "content/companions.h"
#include "content/scenes.h"
#include "mission/kit_rules.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "state/level_manegs.h"

using namespace platform;

namespace {

// Both ends reset the process state because Play writes the static StoryMode and Levelindex, which
// would otherwise carry over into the next test.
class CompanionsScene : public ::testing::Test {
protected:
    Engine engine;

    CompanionsScene() {
        ResetProcessState();
        kit_rules::Install(engine);
        engine.scenes.SetBuildList(content::BuildList());
    }
    ~CompanionsScene() override {
        ResetProcessState();
    }

    // The mode and index are set before the load so that the scene comes up for that level: the
    // harbour has an active dog at index 3 and a switched-off one at 0. The two frames let its
    // components start before anything is checked.
    void Play(std::string_view scene, int index, bool story = true) {
        LevelManegs::StoryMode = story;
        LevelManegs::Levelindex = index;
        ASSERT_TRUE(engine.scenes.LoadScene(scene));
        engine.scenes.ApplyPendingSwitch();
        engine.Frames(2);
    }

    // Finds inactive objects too, such as the hidden send button; a path that does not exist gives
    // nullptr.
    GameObject* At(std::string_view path) const {
        return engine.scenes.ActiveScene().FindPath(path);
    }
};

TEST_F(CompanionsScene, AttackerLevelSendsTheDogAtASoldierOfItsMission) {
    Play(content::kRiverBase, 10);
    GameObject* dog = At("/Companions/Dog");
    ASSERT_NE(dog, nullptr);
    auto* manager = GameObject::FindWithTag("GameManger")->GetComponent<LeveLManager>();
    EXPECT_TRUE(dog->GetComponent<AggrasiveDogPet>()->Enabled());
    EXPECT_FALSE(dog->GetComponent<DogPet>()->Enabled());
    ASSERT_FALSE(manager->ThisLevelEnemies.empty());
    // rfind with start 0 can only match at the front, so this is a prefix test; the closing slash
    // keeps a name like "Mission 100" from passing.
    for (const auto& enemy : manager->ThisLevelEnemies)
        EXPECT_EQ(enemy->Path().rfind("/StoryMissions/Mission 10/", 0), 0u) << enemy->Path();

    // An enemy closing in on the player shows the send button; pressing it sends the dog.
    GameObject* button = At("/UiCanvas/Gameplay/AgressiveDog");
    ASSERT_NE(button, nullptr);
    // Waits at most 3600 frames, a minute at 60 per second; on a timeout the loop just ends and
    // the assert after it fails.
    int frames = 0;
    while (!button->ActiveSelf() && frames++ < 60 * 60) engine.Frame();
    ASSERT_TRUE(button->ActiveSelf());
    ASSERT_TRUE(button->GetComponent<Button>()->Press());
    auto* pet = dog->GetComponent<AggrasiveDogPet>();
    // Read before the next frame and kept, since the dog swaps its target for the player body once
    // the enemy is dead.
    GameObject* victim = pet->Target.Get();
    ASSERT_NE(victim, nullptr);
    ASSERT_TRUE(victim->CompareTag("Enemy"));
    EXPECT_FALSE(button->ActiveSelf());

    auto* body = victim->GetComponent<NpcDamage>();
    frames = 0;
    while (body->HitPoints() > 0.0f && frames++ < 60 * 40) engine.Frame();
    EXPECT_LE(body->HitPoints(), 0.0f);
    // The dog turns back two seconds after the killing bite, so 180 frames leave a second to
    // spare.
    engine.Frames(3 * 60);
    EXPECT_TRUE(engine.log.Contains("Move to Player Call"));
    EXPECT_FALSE(pet->isEnemyMood);
}

TEST_F(CompanionsScene, OtherLevelsHaveTheTrackerOrNoDog) {
    Play(content::kHarbour, 3);
    EXPECT_TRUE(At("/Companions/Dog")->GetComponent<DogPet>()->Enabled());
    EXPECT_TRUE(engine.log.Contains("Its Tracker Dog"));
    EXPECT_NE(At("/UiCanvas/Gameplay/SendDog"), nullptr);

    Play(content::kHarbour, 0);
    EXPECT_FALSE(At("/Companions/Dog")->ActiveSelf());
    EXPECT_EQ(At("/UiCanvas/Gameplay/AgressiveDog"), nullptr);

    // With story mode off the whole root is absent, not merely inactive like the dog at index 0.
    Play(content::kRiverBase, 2 * 24, false);
    EXPECT_EQ(At("/Companions"), nullptr);
}

}  // namespace
