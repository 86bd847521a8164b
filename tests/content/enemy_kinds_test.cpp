// The table of enemy kinds as its readers see it: a kind added as one row is in the art table,
// in the sound table, sent by the career from its first chapter on and copied by the survival
// arena, built as its row says.
#include "content/enemy_kinds.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/process_state.h"
#include "content/art.h"
#include "content/career_map.h"
#include "content/scenes.h"
#include "content/sound_table.h"
#include "content/story_missions.h"
#include "mission/game_controller_map.h"
#include "mission/game_manager.h"
#include "mission/objectives_handler.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/view/keyframe_renderer.h"
#include "platform/view/mesh_renderer.h"

namespace {

using content::EnemyKind;
using platform::GameObject;

// Clip paths are written without the leading folder; the sound table test below expects the same
// clip back as "sound/weapons/bullet-sniper.ogg".
constexpr std::array<std::string_view, 1> kMarksmanShot{"weapons/bullet-sniper.ogg"};
constexpr std::array<std::string_view, 2> kMarksmanCries{"soldiers/malehurt02.ogg", "soldiers/malehurt03.ogg"};

/// The shipped kinds and one more: a marksman from the third chapter and in the survival arena,
/// with a body, a voice and a gun of its own.
std::vector<EnemyKind> WithMarksman() {
    std::vector<EnemyKind> kinds(content::EnemyKinds().begin(), content::EnemyKinds().end());
    // Starts as a copy of the first row, so whatever is not set below, such as the run speed, the
    // head's mesh and the death sound, stays that row's.
    EnemyKind marksman = kinds.front();
    marksman.name = "Marksman";
    marksman.hitPoints = 80.0f;
    marksman.attackRange = 30.0f;
    marksman.uniform = {0.1f, 0.2f, 0.3f, 1.0f};
    // Body and head need keys of their own: the art table is searched by key, and the test counts
    // exactly two entries more than the shipped table has.
    marksman.body.key = "Marksman";
    marksman.body.mesh = "models/soldiers/marksman/body.md2";
    marksman.head.key = "Marksman Head";
    // This key is already in the shipped art table, so the gun adds no entry.
    marksman.gun = "Sniper";
    // In order: the sound's name, its length in seconds, the clips it picks from and its gain. The
    // hurt sound below gives no gain and keeps the default.
    marksman.voice.fire = {"MarksmanFire", 1.5f, kMarksmanShot, 0.9f};
    marksman.voice.hurt = {"MarksmanHurt", 0.7f, kMarksmanCries};
    // Chapters count from 0, so 2 is the third chapter.
    marksman.careerFrom = 2;
    marksman.survival = true;
    // Added last, which the tests rely on when they take the marksman with back() from the rows, a
    // chapter's enemies and the arena's templates.
    kinds.push_back(marksman);
    return kinds;
}

// The result points into the table passed in, so it is good only while that table lives; a key
// that is not there gives null.
const content::ArtEntry* Find(const std::vector<content::ArtEntry>& table, std::string_view key) {
    for (const content::ArtEntry& entry : table)
        if (entry.key == key) return &entry;
    return nullptr;
}

TEST(EnemyKinds, ARowAddedIsInTheArtTableWithItsBodyAndHead) {
    const std::vector<EnemyKind> kinds = WithMarksman();
    const std::vector<content::ArtEntry> table = content::ArtTable(kinds);
    const content::ArtEntry* body = Find(table, "Marksman");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mesh, "models/soldiers/marksman/body.md2");
    EXPECT_NE(Find(table, "Marksman Head"), nullptr);
    // Everything else of the table is still there, the shipped kinds and their weapons too.
    EXPECT_EQ(table.size(), content::ArtTable().size() + 2);
    for (const char* key : {"Rifleman", "Bomber Head", "Sniper", "Crate", "Car01"})
        EXPECT_NE(Find(table, key), nullptr) << key;
    EXPECT_EQ(content::FindArt("Marksman"), nullptr) << "the shipped table is left alone";
}

TEST(EnemyKinds, ARowAddedIsInTheSoundTableWithItsOwnClipsAndSharesTheRest) {
    const platform::SoundTable sounds = content::GameSounds(WithMarksman());
    ASSERT_TRUE(sounds.contains("MarksmanFire"));
    EXPECT_EQ(sounds.at("MarksmanFire").entries, std::vector<std::string>{"sound/weapons/bullet-sniper.ogg"});
    EXPECT_FLOAT_EQ(sounds.at("MarksmanFire").gain, 0.9f);
    EXPECT_EQ(sounds.at("MarksmanHurt").entries.size(), 2u);
    // Its death is the other soldiers' clip, heard as theirs.
    EXPECT_EQ(sounds.at("EnemyDie").entries, content::GameSounds().at("EnemyDie").entries);
    // Only the fire and hurt sounds have new names. The death sound keeps the name EnemyDie, so it
    // adds no third entry.
    EXPECT_EQ(sounds.size(), content::GameSounds().size() + 2);
    EXPECT_FALSE(content::GameSounds().contains("MarksmanFire"));
}

/// The career's spawner and the survival arena built into an empty scene from a table of kinds.
class SpawnedKinds : public ::testing::Test {
protected:
    // The engine member is built before this body runs and destroyed after the destructor's body,
    // so both resets happen while an engine exists.
    SpawnedKinds() { ResetProcessState(); }
    ~SpawnedKinds() override { ResetProcessState(); }

    static GameManager& Manager() {
        GameObject* managerObject = GameObject::Create("GameManager");
        // Switched off before the component is added, so the manager is never attached to an
        // active object.
        managerObject->SetActive(false);
        return *managerObject->AddComponent<GameManager>();
    }

    // Each call makes its own manager and world in the fixture's one engine, so a test can hold
    // two careers side by side. The table may be a temporary, so the controller is read after the
    // rows are gone.
    static GameControllerMap& Build(const std::vector<EnemyKind>& kinds) {
        GameManager& manager = Manager();
        content::CareerMap(manager, GameObject::Create("World"), kinds);
        return *manager.NormalLevelObj.front()->GetComponent<GameControllerMap>();
    }

    template <typename Handles>
    static std::vector<std::string> Names(const Handles& soldiers) {
        std::vector<std::string> names;
        // A handle whose object no longer exists becomes "(gone)", so the comparison fails with a
        // readable list instead of following a null.
        for (const auto& soldier : soldiers) names.push_back(soldier ? soldier->Name() : "(gone)");
        return names;
    }
    static std::vector<std::string> Sent(const Environmented& chapter) { return Names(chapter.Enemies); }

    platform::Engine engine;
};

TEST_F(SpawnedKinds, EachChapterSendsTheKindsBroughtInByThen) {
    const GameControllerMap& shipped = Build({content::EnemyKinds().begin(), content::EnemyKinds().end()});
    const GameControllerMap& more = Build(WithMarksman());
    using Names = std::vector<std::string>;
    // Inside this test Names is the vector type and hides the fixture's function; Sent is a member
    // of the fixture and still calls the function.
    struct Case {
        std::size_t chapter;
        Names shipped;
        Names more;
    };
    const Names two{"Rifleman", "Scout"};
    const Names three{"Rifleman", "Scout", "Heavy"};
    // The lists are compared in order. With careerFrom 2 the marksman is missing at chapter 1 and
    // there at chapter 2. At chapter 3 Heavy stands before him although he came in a chapter
    // earlier, because the order is that of the rows, not of arrival. Chapter 8 shows that kinds
    // brought in earlier keep being sent.
    for (const Case& c : {Case{0, {"Rifleman"}, {"Rifleman"}}, Case{1, two, two},
                          Case{2, two, {"Rifleman", "Scout", "Marksman"}},
                          Case{3, three, {"Rifleman", "Scout", "Heavy", "Marksman"}},
                          Case{8, three, {"Rifleman", "Scout", "Heavy", "Marksman"}}}) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter));
        EXPECT_EQ(Sent(shipped.All_Environment.at(c.chapter)), c.shipped);
        EXPECT_EQ(Sent(more.All_Environment.at(c.chapter)), c.more);
    }
}

TEST_F(SpawnedKinds, ASoldierOfANewRowIsBuiltFightsDrawnAndHeardAsItsRowSays) {
    // Kept in a local because row below refers into it until the end of the test.
    const std::vector<EnemyKind> kinds = WithMarksman();
    const GameControllerMap& controller = Build(kinds);
    const EnemyKind& row = kinds.back();
    // Chapter 2 is the first to send the marksman, and as the last row he is the last of its
    // enemies.
    GameObject* soldier = controller.All_Environment.at(2).Enemies.back().Get();
    ASSERT_NE(soldier, nullptr);
    ASSERT_EQ(soldier->Name(), "Marksman");

    const auto* damage = soldier->GetComponent<platform::NpcDamage>();
    const auto* brain = soldier->GetComponent<platform::NpcBrain>();
    ASSERT_TRUE(damage && brain);
    EXPECT_FLOAT_EQ(damage->hitPoints, row.hitPoints);
    EXPECT_FLOAT_EQ(brain->attackRange, row.attackRange);
    // Never set for the marksman, so this checks that a value copied from the first row reaches
    // the brain too.
    EXPECT_FLOAT_EQ(brain->runSpeed, row.runSpeed);
    EXPECT_EQ(brain->shotSound->name, "MarksmanFire");
    EXPECT_FLOAT_EQ(brain->shotSound->length, 1.5f);
    EXPECT_EQ(damage->hurtSound->name, "MarksmanHurt");
    EXPECT_EQ(damage->deathSound->name, "EnemyDie");

    // Its art by the row's keys: body, head and the gun in hand.
    struct Part {
        // Paths are relative to the soldier; head and weapon hang under the body's object.
        const char* path;
        std::string_view art;
    };
    for (const Part& part : {Part{"Art", "Marksman"}, Part{"Art/ArtHead", "Marksman Head"},
                             Part{"Art/ArtWeapon", "Sniper"}}) {
        GameObject* object = soldier->FindChild(part.path);
        ASSERT_NE(object, nullptr) << part.path;
        const auto* look = object->GetComponent<platform::KeyframeRenderer>();
        ASSERT_NE(look, nullptr) << part.path;
        EXPECT_EQ(look->art, part.art) << part.path;
    }
    EXPECT_EQ(soldier->FindChild("Art")->GetComponent<platform::KeyframeRenderer>()->mesh,
              "models/soldiers/marksman/body.md2");
    // And in its uniform.
    const auto* chest = soldier->FindChild("Hips/Chest")->GetComponent<platform::MeshRenderer>();
    ASSERT_NE(chest, nullptr);
    // Blue is 0.3 in the marksman's row, a value set for him alone in WithMarksman.
    EXPECT_FLOAT_EQ(chest->color.b, row.uniform.b);
}

TEST_F(SpawnedKinds, TheSurvivalArenaCopiesEveryKindMarkedForIt) {
    GameManager& manager = Manager();
    content::StoryMissions(content::kCityRuins, manager, GameObject::Create("World"), WithMarksman());
    ASSERT_FALSE(manager.SurvivalSceneObj.empty());
    const auto* handler = manager.StoryModeObj.front()->GetComponent<ObjectivesHandler>();
    ASSERT_NE(handler, nullptr);
    std::vector<platform::Handle<GameObject>> templates;
    // The arena's templates are read from the first objective of the first mission, in the order
    // they were added.
    for (const AssociateObject& entry : handler->AllMissions.at(0).Objectives.at(0).AssociatedObjects)
        templates.push_back(entry.AssociatedObject);
    // The survival mark is separate from the career's chapters: Bomber is here though none of the
    // chapters checked above sends it, and Scout is sent there but not copied here.
    EXPECT_EQ(Names(templates), (std::vector<std::string>{"Rifleman", "Bomber", "Heavy", "Marksman"}));
    EXPECT_EQ(templates.back()->GetComponent<platform::NpcDamage>()->hitPoints, 80.0f);
}

}  // namespace
