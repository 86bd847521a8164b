#include "content/companions.h"

#include <array>
#include <string>

#include "companion/aggrasive_dog_pet.h"
#include "companion/damage_giver.h"
#include "companion/dog_pet.h"
#include "companion/level_manager.h"
#include "content/pieces.h"
#include "mission/game_manager.h"
#include "mission/objectives_handler.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/view/camera.h"
#include "platform/physics/collider.h"
#include "platform/navigation/navigation.h"
#include "platform/ui/ui.h"
#include "state/level_manegs.h"

namespace content {
namespace {

using platform::GameObject;

// The dog of each story level, by level index. The missions that tell the player to send the
// dog at enemies in range ("Mission 9", "Mission 11") have the attacker; "Mission 4", whose
// tip is to find the enemies, has the tracker; the others go without.
constexpr std::array<DogType, 15> kDogs{{
    DogType::Simple,    // 0
    DogType::Simple,    // 1, Mission 2
    DogType::Simple,    // 2
    DogType::Tracker,   // 3, Mission 4
    DogType::Simple,    // 4, Mission 5
    DogType::Simple,    // 5, Mission 6
    DogType::Simple,    // 6, Mission 7
    DogType::Simple,    // 7, Mission 8
    DogType::Attacker,  // 8, Mission 9
    DogType::Simple,    // 9
    DogType::Attacker,  // 10, Mission 11
    DogType::Simple,    // 11, Mission 12
    DogType::Simple,    // 12, Mission 13
    DogType::Simple,    // 13, Mission 14
    DogType::Simple,    // 14
}};

// The story rows are spread over a ground 110 across. A player put somewhere else at once takes
// the dog along, but one moved while the dog is off after an enemy leaves it to run back from
// anywhere on that ground.
constexpr float kFollowAnywhere = 160.0f;
constexpr float kPunchRate = 1.0f;
// Two bites put a rifleman down, three a heavy.
constexpr int kBiteDamage = 55;

DogType DogOf(int level) {
    if (level < 0 || level >= static_cast<int>(kDogs.size())) return DogType::Simple;
    return kDogs[static_cast<std::size_t>(level)];
}

GameObject* StoryRoot(const GameManager& manager) {
    for (const auto& group : manager.StoryModeObj)
        if (group && group->Name() == "StoryMissions") return group.Get();
    return nullptr;
}

void CollectEnemies(const GameObject& object, LeveLManager::EnemyList& into) {
    for (const auto& child : object.Children()) {
        if (child->CompareTag("Enemy")) into.emplace_back(child.get());
        CollectEnemies(*child, into);
    }
}

/// The dog's animator: standing with idle variations, walking, running, sniffing and biting.
void DogAnimator(GameObject* dog) {
    using platform::AnimatorConditionMode;
    using platform::AnimatorParameterType;
    auto* animator = dog->AddComponent<platform::Animator>();
    animator->AddState("Idle", 2.0f, true);
    animator->AddState("Walk", 1.0f, true);
    animator->AddState("Run", 0.6f, true);
    animator->AddState("Sniff", 2.0f, true);
    animator->AddState("Attack", 1.0f, false);
    animator->AddParameter("speed", AnimatorParameterType::Float);
    animator->AddParameter("Idles", AnimatorParameterType::Float);
    animator->AddParameter("Snif", AnimatorParameterType::Bool);
    animator->AddParameter("Attack", AnimatorParameterType::Trigger);
    animator->AddParameter("canPunch", AnimatorParameterType::Bool);
    animator->AddParameter("yaw", AnimatorParameterType::Float);
    const std::string any(platform::Animator::kAnyState);
    animator->AddTransition({any, "Attack", {{AnimatorConditionMode::If, "Attack"}}});
    animator->AddTransition({"Attack", "Idle", {}, 1.0f});
    animator->AddTransition({any, "Sniff", {{AnimatorConditionMode::If, "Snif"}}});
    animator->AddTransition({"Sniff", "Run", {{AnimatorConditionMode::IfNot, "Snif"}}});
    animator->AddTransition({"Idle", "Walk", {{AnimatorConditionMode::Greater, "speed", 0.1f}}});
    animator->AddTransition({"Walk", "Run", {{AnimatorConditionMode::Greater, "speed", 0.75f}}});
    animator->AddTransition({"Run", "Walk", {{AnimatorConditionMode::Less, "speed", 0.75f}}});
    animator->AddTransition({"Walk", "Idle", {{AnimatorConditionMode::Less, "speed", 0.1f}}});
    animator->AddTransition({"Run", "Idle", {{AnimatorConditionMode::Less, "speed", 0.1f}}});
}

template <typename Dog>
Dog* DogBehaviour(GameObject* dog, GameObject* player, GameObject* sendButton,
                  platform::CapsuleCollider* bite) {
    auto* behaviour = dog->AddComponent<Dog>();
    // The soldier has one body: both player bodies are the first-person one.
    behaviour->tps_player = player;
    behaviour->fps_player = player;
    behaviour->FollowEnemy = sendButton;
    behaviour->enemycol = bite;
    behaviour->punchRate = kPunchRate;
    behaviour->max_followdistance = kFollowAnywhere;
    behaviour->barksound = platform::MakeClip("DogBark", 0.8f);
    behaviour->attacksound = platform::MakeClip("DogAttack", 0.6f);
    behaviour->SetEnabled(false);
    return behaviour;
}

}  // namespace

void Companions(std::string_view, GameManager& manager, GameObject*) {
    // Only story missions have dogs; the arena and the career levels play without.
    if (CurrentGameMode() != GameMode::Story) return;
    GameObject* missions = StoryRoot(manager);
    if (!missions) return;
    const DogType played = DogOf(LevelManegs::Levelindex);

    GameObject* holder = Node("Companions");
    GameObject* controller = Node("LevelManager", holder);
    controller->SetTag("GameManger");
    auto* level = controller->AddComponent<LeveLManager>();
    for (DogType dog : kDogs) level->LevelWiseAnimals.push_back({dog});
    for (int m = 0; m < static_cast<int>(kDogs.size()); ++m) {
        const std::string row = "Mission " + std::to_string(ObjectivesHandler::MissionRow(m));
        if (const GameObject* mission = missions->FindChild(row))
            CollectEnemies(*mission, *level->LevelList(m));
    }

    GameObject* canvas = manager.gameplay ? manager.gameplay.Get() : manager.UiCanvas.Get();
    GameObject* dog = Node("Dog", holder);
    dog->SetTag("Dog");
    GameObject* player = manager.Fpsplayer.Get();
    if (player)
        dog->GetTransform().SetPosition(player->GetTransform().Position() +
                                        platform::Vec3{1.5f, 0.0f, -1.5f});
    dog->AddComponent<platform::NavMeshAgent>()->speed = 5.0f;
    DogFigure(dog);
    DogAnimator(dog);
    dog->AddComponent<platform::AudioSource>()->playOnAwake = false;

    // The bite reaches as far as the dog stops short of its enemy.
    GameObject* mouth = Node("Mouth", dog);
    auto* bite = mouth->AddComponent<platform::CapsuleCollider>();
    bite->isTrigger = true;
    bite->radius = 0.4f;
    bite->height = 2.6f;
    bite->direction = platform::ColliderAxis::Z;
    bite->center = {0.0f, 1.1f, 1.8f};
    bite->SetEnabled(false);
    mouth->AddComponent<damageGiver>()->DamageToGive = kBiteDamage;

    // Buttons only for the dog this level has: the controller shows the attacker's whenever an
    // enemy is close, which in a level without that dog would send nothing.
    GameObject* attackerButton = nullptr;
    GameObject* trackerIcon = nullptr;
    GameObject* sendButton = nullptr;
    if (canvas && played == DogType::Attacker)
        attackerButton =
            ButtonNode("AgressiveDog", canvas, dog, AggrasiveDogPet::kTypeName, "FollowTarget");
    if (canvas && played == DogType::Tracker) {
        trackerIcon = Node("TrackerDog", canvas);
        trackerIcon->AddComponent<platform::Image>()->sprite = "TrackerDog";
        sendButton = ButtonNode("SendDog", canvas, dog, DogPet::kTypeName, "FollowTarget");
    }
    if (canvas) {
        GameObject* flash = Node("DogBiteFlash", canvas, false);
        flash->AddComponent<platform::Image>()->sprite = "Blood";
        level->DamageImage = flash;
    }

    DogBehaviour<DogPet>(dog, player, sendButton, bite);
    auto* attacker = DogBehaviour<AggrasiveDogPet>(dog, player, attackerButton, bite);
    // The view from behind the dog, on only while it goes for an enemy: the screen shows it
    // over the player's own view; untagged, so the player's camera still aims and hears.
    GameObject* view = Node("DogCamera", dog, false);
    view->GetTransform().SetLocalPosition({0.0f, 1.5f, -2.0f});
    view->AddComponent<platform::Camera>();
    attacker->DogCamera = view;

    level->Dog = dog;
    level->AgressiveDog = attackerButton;
    level->TrackerDog = trackerIcon;
}

}  // namespace content
