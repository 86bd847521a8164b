#pragma once

// A yard with a baked floor for the dog tests: the level's dog controller, a player body under
// its rig, enemies standing still with a body part two levels down, and a dog with its agent,
// animator, audio source and closed bite.

#include <string_view>

#include "app/process_state.h"
#include "companion/damage_giver.h"
#include "companion/level_manager.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/navigation/navigation.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/test_fixture.h"
#include "platform/ui/ui.h"

namespace companion::test {

using namespace platform;
using platform::test::Near;

class DogYard : public platform::test::EngineTest {
protected:
    DogYard() { ResetProcessState(); }
    ~DogYard() override { ResetProcessState(); }

    void SetUp() override {
        LiveScene();
        GameObject* floor = GameObject::Create("Floor");
        floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider>()->size = {80.0f, 1.0f, 80.0f};
        GameObject* controller = GameObject::Create("LevelManager");
        controller->SetTag("GameManger");
        level = controller->AddComponent<LeveLManager>();
        rig = GameObject::Create("PlayerRig");
        rig->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        player = GameObject::Create("Player", rig);
        player->SetTag("Player");
        send = GameObject::Create("SendDog");
        send->AddComponent<Image>();
        sendButton = send->AddComponent<Button>();
        sendButton->interactable = false;
    }

    void Bake() { ASSERT_TRUE(engine.Get<NavMesh>().Bake()); }

    /// Moves the rig, so the body's world position is exactly `at`.
    void PlacePlayer(Vec3 at) { rig->GetTransform().SetPosition(at); }

    /// An enemy standing at `at`, listed in the level's enemies.
    GameObject* Enemy(std::string_view name, Vec3 at, float hitPoints = 100.0f) {
        GameObject* enemy = GameObject::Create(name);
        enemy->SetTag("Enemy");
        enemy->GetTransform().SetPosition(at);
        enemy->AddComponent<NpcDamage>()->hitPoints = hitPoints;
        // As the game's soldiers, it walks on the mesh rather than cutting a hole in it.
        enemy->AddComponent<NavMeshAgent>();
        GameObject* hips = GameObject::Create("Hips", enemy);
        GameObject* chest = GameObject::Create("Chest", hips);
        chest->SetTag("Flesh");
        chest->GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
        chest->AddComponent<BoxCollider>()->size = {0.6f, 0.9f, 0.4f};
        level->ThisLevelEnemies.emplace_back(enemy);
        if (hitPoints <= 0.0f) {
            // Killed the way a fight kills, so it lies there as a corpse.
            DamageInfo hit;
            hit.amount = 1.0f;
            enemy->GetComponent<NpcDamage>()->hitPoints = 1.0f;
            enemy->GetComponent<NpcDamage>()->ApplyDamage(hit);
        }
        return enemy;
    }

    /// The dog at `at` with behaviour T switched on (it starts at the next frame).
    template <typename T>
    T* Dog(Vec3 at) {
        dog = GameObject::Create("Dog");
        dog->GetTransform().SetPosition(at);
        agent = dog->AddComponent<NavMeshAgent>();
        // The dog's own turning is under test, not the agent's.
        agent->angularSpeed = 0.0f;
        animator = dog->AddComponent<Animator>();
        animator->AddState("Idle", 1.0f, true);
        audio = dog->AddComponent<AudioSource>();
        audio->playOnAwake = false;
        GameObject* mouth = GameObject::Create("Mouth", dog);
        bite = mouth->AddComponent<CapsuleCollider>();
        bite->isTrigger = true;
        bite->radius = 0.4f;
        bite->height = 2.6f;
        bite->direction = ColliderAxis::Z;
        bite->center = {0.0f, 1.1f, 1.8f};
        bite->SetEnabled(false);
        auto* pet = dog->AddComponent<T>();
        pet->tps_player = player;
        pet->fps_player = player;
        pet->FollowEnemy = send;
        pet->enemycol = bite;
        pet->punchRate = 1.0f;
        pet->barksound = MakeClip("Bark", 0.8f);
        pet->attacksound = MakeClip("Attack", 0.5f);
        return pet;
    }

    float Heading() const { return dog->GetTransform().EulerAngles().y; }
    Vec3 DogPosition() const { return dog->GetTransform().Position(); }

    /// Runs frames until `done`, at most `seconds`; whether it came.
    template <typename Done>
    bool RunUntil(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            engine.Frame();
        }
        return done();
    }

    LeveLManager* level = nullptr;
    GameObject* rig = nullptr;
    GameObject* player = nullptr;
    GameObject* send = nullptr;
    Button* sendButton = nullptr;
    GameObject* dog = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    AudioSource* audio = nullptr;
    CapsuleCollider* bite = nullptr;
};

}  // namespace companion::test
