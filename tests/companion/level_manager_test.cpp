// The level's dog choice: which behaviour each dog type switches on and what it shows, the
// per-frame button rule from the two saved keys, and the enemy list of a level.

#include "companion/level_manager.h"

#include <ostream>
#include <string>

#include "app/process_state.h"
#include "companion/aggrasive_dog_pet.h"
#include "companion/dog_pet.h"
#include "platform/core/engine.h"
#include "platform/test_fixture.h"
#include "platform/ui/ui.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

namespace companion::test {
namespace {

using namespace platform;

class DogChoice : public platform::test::EngineTest {
protected:
    DogChoice() { ResetProcessState(); }
    ~DogChoice() override { ResetProcessState(); }

    /// The controller with its dog and two buttons; it wakes at once.
    void Build(int levelIndex) {
        LiveScene();
        LevelManegs::Levelindex = levelIndex;
        dog = GameObject::Create("Dog");
        tracker = dog->AddComponent<DogPet>();
        tracker->SetEnabled(false);
        attacker = dog->AddComponent<AggrasiveDogPet>();
        attacker->SetEnabled(false);
        attackerButton = GameObject::Create("AgressiveDog");
        attackerImage = attackerButton->AddComponent<Image>();
        trackerButton = GameObject::Create("TrackerDog");
        trackerImage = trackerButton->AddComponent<Image>();
        GameObject* object = GameObject::Create("LevelManager");
        object->SetTag("GameManger");
        manager = object->AddComponent<LeveLManager>();
        manager->Dog = dog;
        manager->AgressiveDog = attackerButton;
        manager->TrackerDog = trackerButton;
    }

    GameObject* dog = nullptr;
    DogPet* tracker = nullptr;
    AggrasiveDogPet* attacker = nullptr;
    GameObject* attackerButton = nullptr;
    GameObject* trackerButton = nullptr;
    Image* attackerImage = nullptr;
    Image* trackerImage = nullptr;
    LeveLManager* manager = nullptr;
};

struct ChoiceCase {
    int dogtype;
    bool trackerOn, attackerOn;
    const char* log;  // empty: none
    bool dogShown, attackerShown, trackerShown, imagesOn;

    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << "dog type " << c.dogtype; }
};

class DogChoiceTable : public DogChoice, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(DogChoiceTable, EnablesAndShows) {
    const ChoiceCase& c = GetParam();
    Build(0);
    attackerButton->SetActive(false);
    attackerImage->SetEnabled(false);
    trackerImage->SetEnabled(true);
    manager->selectDog(static_cast<DogType>(c.dogtype));

    EXPECT_EQ(tracker->Enabled(), c.trackerOn);
    EXPECT_EQ(attacker->Enabled(), c.attackerOn);
    for (const char* line : {"Its Attacker Dog", "Its Tracker Dog", "Its Simple Dog"})
        EXPECT_EQ(Logged(line), std::string(line) == c.log) << line;
    EXPECT_EQ(dog->ActiveSelf(), c.dogShown);
    EXPECT_EQ(attackerButton->ActiveSelf(), c.attackerShown);
    EXPECT_EQ(trackerButton->ActiveSelf(), c.trackerShown);
    if (c.dogtype < 0 || c.dogtype > 2) {
        EXPECT_FALSE(attackerImage->Enabled());  // left as they were
        EXPECT_TRUE(trackerImage->Enabled());
    } else {
        EXPECT_EQ(attackerImage->Enabled(), c.imagesOn);
        EXPECT_EQ(trackerImage->Enabled(), c.imagesOn);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ByDogType, DogChoiceTable,
    ::testing::Values(ChoiceCase{2, false, true, "Its Attacker Dog", true, true, true, true},
                      ChoiceCase{1, true, false, "Its Tracker Dog", true, false, false, false},
                      // no dog in the level, although the tracker behaviour was switched on
                      ChoiceCase{0, true, false, "Its Simple Dog", false, false, true, false},
                      ChoiceCase{7, false, false, "", true, false, true, false}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) {
        return "DogType" + std::to_string(info.param.dogtype);
    });

TEST_F(DogChoice, StartResetsTheKeysAndTheButtonsFollowThemEveryFrame) {
    Prefs().SetInt(keys::DogBtnValue, 5);
    Prefs().SetInt(keys::DogBtnValuetwo, 0);
    Build(10);
    manager->LevelWiseAnimals.resize(11);
    manager->LevelWiseAnimals[10].SelectDog = DogType::Attacker;
    EXPECT_EQ(Prefs().GetInt(keys::DogBtnValue, -1), 0);
    EXPECT_EQ(Prefs().GetInt(keys::DogBtnValuetwo, -1), 5);
    EXPECT_EQ(manager->CurrentMission, 10);

    // The attacker showed its button before the first frame; with no enemy close it goes.
    engine.Frame();
    EXPECT_TRUE(attacker->Enabled());
    EXPECT_FALSE(attackerButton->ActiveSelf());

    struct Keys {
        int enemyClose, dogFree;
        bool shown;
    };
    for (const Keys k : {Keys{5, 5, true}, Keys{5, 0, false}, Keys{5, 5, true}, Keys{0, 5, false},
                         Keys{5, 5, true}}) {
        trackerButton->SetActive(true);
        Prefs().SetInt(keys::DogBtnValue, k.enemyClose);
        Prefs().SetInt(keys::DogBtnValuetwo, k.dogFree);
        engine.Frame();
        SCOPED_TRACE(std::to_string(k.enemyClose) + "/" + std::to_string(k.dogFree));
        EXPECT_EQ(attackerButton->ActiveSelf(), k.shown);
        // Shown or not, the tracker's button is only ever hidden by the "off" rule.
        EXPECT_EQ(trackerButton->ActiveSelf(), k.shown);
    }
}

TEST_F(DogChoice, EnemyListOfTheLevel) {
    Build(3);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    manager->Level04 = {b, a};
    manager->Level01 = {a};
    attackerButton->SetActive(true);
    trackerButton->SetActive(true);

    // The fourth level lists its enemies in order and hides both buttons while it does.
    manager->setting();
    ASSERT_EQ(manager->ThisLevelEnemies.size(), 2u);
    EXPECT_EQ(manager->ThisLevelEnemies[0].Get(), b);
    EXPECT_EQ(manager->ThisLevelEnemies[1].Get(), a);
    EXPECT_FALSE(attackerButton->ActiveSelf());
    EXPECT_FALSE(trackerButton->ActiveSelf());

    // Outside 0 ... 35 the list stays empty, and a level without a table entry gets no dog.
    for (int outside : {-1, 36}) {
        manager->ThisLevelEnemies.clear();
        manager->CurrentMission = outside;
        manager->setting();
        EXPECT_TRUE(manager->ThisLevelEnemies.empty());
        EXPECT_EQ(manager->LevelList(outside), nullptr);
    }
    EXPECT_EQ(manager->LevelList(35), &manager->Level36);
    engine.Frame();
    EXPECT_FALSE(tracker->Enabled());
    EXPECT_FALSE(attacker->Enabled());
    EXPECT_TRUE(Logged("LeveLManager: no dog entry for level 3"));
}

}  // namespace
}  // namespace companion::test
