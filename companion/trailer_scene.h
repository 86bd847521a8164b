#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

/// The scripted trailer: after the opening shot the attacker dog is let loose on a standing
/// soldier, brings him down when it reaches the trailer's trigger zone, and the game scene
/// loads. Every step is a delayed call on scaled time; the trailer runs once per load.
class TrailerScene : public platform::Script<TrailerScene> {
public:
    static constexpr std::string_view kTypeName = "TrailerScene";
    static void DeclareOperations(platform::OperationTable& table);

    /// The scene is loaded this long after the dog first reaches the zone.
    static constexpr float kLoadDelay = 11.0f;
    static constexpr std::string_view kGameScene = "GameScene";

    /// The opening shot's camera, and the trailer camera that takes over from it.
    platform::Handle<platform::GameObject> MainCamera;
    platform::Handle<platform::GameObject> Camera;
    /// The attacker dog.
    platform::Handle<platform::GameObject> Dog;
    /// The soldier standing, and lying once the dog has him.
    platform::Handle<platform::GameObject> soliderAlive;
    platform::Handle<platform::GameObject> soliderDead;
    platform::Handle<platform::GameObject> player;
    /// What the dog chases.
    platform::Handle<platform::GameObject> soliderDogObj;
    platform::Handle<platform::GameObject> AttackAudio;
    platform::Handle<platform::GameObject> Loading;
    /// The dog has not reached the zone yet.
    bool onetime = true;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void OffMainCamera();
    void SoundOnAttack();
    void DogTarget();
    void DogTargetplayer();
    void SoundOff();
    void LoadScene();
};
