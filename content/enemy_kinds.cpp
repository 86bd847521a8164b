#include "content/enemy_kinds.h"

#include <array>

namespace content {
namespace {

using platform::ModelFit;

// Every kind has the same voice: the enemy's own, so the player tells his pain from theirs.
constexpr std::array<std::string_view, 2> kShots{"weapons/bullet-rifle-1x.ogg", "weapons/bullet-rifle.ogg"};
constexpr std::array<std::string_view, 3> kCries{"soldiers/malehurt06.ogg", "soldiers/malehurt12.ogg",
                                                 "soldiers/malehurt13.ogg"};
constexpr std::array<std::string_view, 3> kDeaths{"soldiers/maledeath03.ogg", "soldiers/maledeath05.ogg",
                                                  "soldiers/maledeath07.ogg"};
constexpr EnemyVoice kSoldierVoice{
    {"EnemyFire", 0.8f, kShots, 0.8f},
    {"EnemyHurt", 0.9f, kCries},
    {"EnemyDie", 1.2f, kDeaths},
};

// The order is the templates' order in the career (Rifleman, Scout, Heavy) and in the survival
// arena (Rifleman, Bomber, Heavy): a spawn picks a template by its place in that list.
constexpr std::array<EnemyKind, 4> kKinds{{
    // The soldiers every mode sends: olive drab.
    {.name = "Rifleman",
     .uniform = {0.33f, 0.40f, 0.24f, 1.0f},
     .gear = {0.22f, 0.25f, 0.17f, 1.0f},
     .body = {"Rifleman", "models/soldiers/male/body.md2", "models/soldiers/male/body.png",
              "models/soldiers/male/body.anm", "models/soldiers/male/body.tag", ModelFit::Height, 1.85f},
     .head = {"Rifleman Head", "models/soldiers/male/head02.md2", "models/soldiers/male/head02a.png", "", "",
              ModelFit::Scale, 1.0f},
     .gun = "AK47",
     .voice = kSoldierVoice,
     .careerFrom = 0,
     .survival = true},
    // Fast and fragile; shoots often and lightly. Desert tan.
    {.name = "Scout",
     .hitPoints = 70.0f,
     .damage = 1.5f,
     .fireRate = 0.8f,
     .attackRange = 12.0f,
     .sightRange = 45.0f,
     .runSpeed = 4.5f,
     .uniform = {0.72f, 0.62f, 0.42f, 1.0f},
     .gear = {0.45f, 0.37f, 0.24f, 1.0f},
     .body = {"Scout", "models/soldiers/malelight/body.md2", "models/soldiers/malelight/body.png",
              "models/soldiers/malelight/body.anm", "models/soldiers/malelight/body.tag", ModelFit::Height, 1.8f},
     .head = {"Scout Head", "models/soldiers/malelight/head05.md2", "models/soldiers/malelight/head05a.png", "", "",
              ModelFit::Scale, 1.0f},
     .gun = "MP5",
     .voice = kSoldierVoice,
     .careerFrom = 1},
    // Runs in fast and only strikes up close. A red charge vest.
    {.name = "Bomber",
     .hitPoints = 60.0f,
     .damage = 4.0f,
     .fireRate = 1.0f,
     .attackRange = 3.0f,
     .sightRange = 45.0f,
     .runSpeed = 5.5f,
     .uniform = {0.30f, 0.26f, 0.22f, 1.0f},
     .gear = {0.75f, 0.12f, 0.08f, 1.0f},
     .body = {"Bomber", "models/soldiers/malemedium/body.md2", "models/soldiers/malemedium/body.png",
              "models/soldiers/malemedium/body.anm", "models/soldiers/malemedium/body.tag", ModelFit::Height, 1.8f},
     .head = {"Bomber Head", "models/soldiers/malemedium/head01.md2", "models/soldiers/malemedium/helmet.png", "", "",
              ModelFit::Scale, 1.0f},
     .gun = "M1991",
     .voice = kSoldierVoice,
     .survival = true,
     .charge = true},
    // Slow, hard to put down, hits hard. Dark grey armour.
    {.name = "Heavy",
     .hitPoints = 160.0f,
     .damage = 3.0f,
     .fireRate = 1.6f,
     .attackRange = 16.0f,
     .sightRange = 35.0f,
     .runSpeed = 2.5f,
     .uniform = {0.28f, 0.29f, 0.31f, 1.0f},
     .gear = {0.14f, 0.14f, 0.15f, 1.0f},
     .body = {"Heavy", "models/soldiers/malepower/body.md2", "models/soldiers/malepower/body.png",
              "models/soldiers/malepower/body.anm", "models/soldiers/malepower/body.tag", ModelFit::Height, 1.95f},
     .head = {"Heavy Head", "models/soldiers/malepower/head01.md2", "models/soldiers/malepower/head01a.png", "", "",
              ModelFit::Scale, 1.0f},
     .gun = "MachineGun",
     .voice = kSoldierVoice,
     .careerFrom = 3,
     .survival = true},
}};

}  // namespace

std::span<const EnemyKind> EnemyKinds() { return kKinds; }

const EnemyKind* FindEnemyKind(std::string_view name, std::span<const EnemyKind> kinds) {
    for (const EnemyKind& kind : kinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

const EnemyKind& PlainSoldier() { return kKinds.front(); }

}  // namespace content
