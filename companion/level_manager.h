#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class GameObject;
}

/// Which companion a story level has.
enum class DogType {
    Simple = 0,  ///< no dog in the level
    Tracker = 1,
    Attacker = 2,
};

/// One level's row of the dog table.
struct LevelWiseAnimals {
    DogType SelectDog = DogType::Simple;
};

/// The level's dog controller, on the object tagged "GameManger": it picks this level's dog
/// from the table, gathers the enemies the dogs hunt, and every frame shows the attacker's
/// button only while an enemy is close and the attacker is free.
class LeveLManager : public platform::Script<LeveLManager> {
public:
    static constexpr std::string_view kTypeName = "LeveLManager";
    static constexpr int kLevels = 36;

    using EnemyList = std::vector<platform::Handle<platform::GameObject>>;

    /// The enemies of story levels 1 to 36.
    EnemyList Level01, Level02, Level03, Level04, Level05, Level06, Level07, Level08, Level09,
        Level10, Level11, Level12, Level13, Level14, Level15, Level16, Level17, Level18, Level19,
        Level20, Level21, Level22, Level23, Level24, Level25, Level26, Level27, Level28, Level29,
        Level30, Level31, Level32, Level33, Level34, Level35, Level36;
    /// The dog of each level, by level index.
    std::vector<::LevelWiseAnimals> LevelWiseAnimals;
    int CurrentMission = 0;
    /// The damage flash the bite scripts show.
    platform::Handle<platform::GameObject> DamageImage;
    /// Carries both dog behaviours, disabled until the choice.
    platform::Handle<platform::GameObject> Dog;
    platform::Handle<platform::GameObject> AgressiveDog;
    platform::Handle<platform::GameObject> TrackerDog;
    EnemyList ThisLevelEnemies;

    static void DeclareOperations(platform::OperationTable& table);

    void Awake() override;
    void Start() override;
    void Update() override;

    void selectDog(DogType dogtype);
    void setting();
    void SetDogBtnOff();

    /// The enemy list of level index `m` (0 for Level01), or null outside 0 ... 35.
    EnemyList* LevelList(int m);

private:
    static const std::array<EnemyList LeveLManager::*, kLevels> kLevelLists;
};
