/*
 * Plays a timed trailer in which the attacker dog runs at a soldier, and then loads the game
 * scene. Start hides the actors and queues the opening steps by delay. The ending is not on that
 * clock: it is queued when the dog enters the trigger zone, so its delays count from that moment.
 */
#include "companion/trailer_scene.h"

#include <string>

#include "companion/aggrasive_dog_pet.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/scene_flow.h"

namespace {

// Seconds from the trailer's start.
constexpr float kMainCameraOff = 22.0f;
// The sound lasts two seconds, from 26 to 28, because DogTarget switches it off.
constexpr float kAttackSoundOn = 26.0f;
// Has to come after the main camera goes off at 22, since that step also switches the dog on; the
// gap is 28 - 22 = 6 seconds.
constexpr float kDogLetLoose = 28.0f;
// Seconds from the dog reaching the zone.
constexpr float kDogTurnsToPlayer = 2.4f;
// Counted from the zone as well, so the dog falls silent 4.5 - 2.4 = 2.1 seconds after it turns to
// the player.
constexpr float kDogSilenced = 4.5f;

AggrasiveDogPet* PetOf(const platform::Handle<platform::GameObject>& dog) {
    return dog ? dog->GetComponent<AggrasiveDogPet>() : nullptr;
}

}  // namespace

void TrailerScene::DeclareOperations(platform::OperationTable& table) {
    table.Add("OffMainCamera", &TrailerScene::OffMainCamera);
    table.Add("DogTarget", &TrailerScene::DogTarget);
    table.Add("DogTargetplayer", &TrailerScene::DogTargetplayer);
    table.Add("SoundOff", &TrailerScene::SoundOff);
    table.Add("SoundOnAttack", &TrailerScene::SoundOnAttack);
    table.Add("LoadScene", &TrailerScene::LoadScene);
}

void TrailerScene::Start() {
    platform::SetActive(Camera, false);
    platform::SetActive(Dog, false);
    platform::SetActive(soliderAlive, false);
    platform::SetActive(player, false);
    Invoke("OffMainCamera", kMainCameraOff);
    Invoke("SoundOnAttack", kAttackSoundOn);
    Invoke("DogTarget", kDogLetLoose);
}

void TrailerScene::OffMainCamera() {
    platform::SetActive(MainCamera, false);
    platform::SetActive(Camera, true);
    platform::SetActive(Dog, true);
    platform::SetActive(soliderAlive, true);
    platform::SetActive(player, true);
}

void TrailerScene::SoundOnAttack() {
    platform::SetActive(AttackAudio, true);
}

void TrailerScene::DogTarget() {
    platform::SetActive(AttackAudio, false);
    AggrasiveDogPet* pet = PetOf(Dog);
    if (!pet) return;
    // The target must be set before the call below, which goes after whatever Target already holds
    // instead of choosing the nearest enemy.
    pet->Target = soliderDogObj;
    pet->FollowTargetForTrailerScene();
}

void TrailerScene::OnTriggerEnter(platform::Collider& other) {
    // The dog's body stays in the zone and may leave and come back; the ending is told once.
    if (!onetime || !other.GetGameObject().CompareTag("Dog")) return;
    // Cleared before the calls are queued, so a second entry cannot queue the ending again.
    onetime = false;
    Invoke("DogTargetplayer", kDogTurnsToPlayer);
    Invoke("SoundOff", kDogSilenced);
    Invoke("LoadScene", kLoadDelay);
}

void TrailerScene::DogTargetplayer() {
    if (AggrasiveDogPet* pet = PetOf(Dog)) pet->Target = pet->tps_player;
    // The living and the dead soldier are separate objects, swapped in one call so that they are
    // not shown together.
    platform::SetActive(soliderAlive, false);
    platform::SetActive(soliderDead, true);
}

void TrailerScene::SoundOff() {
    if (!Dog) return;
    if (auto* audio = Dog->GetComponent<platform::AudioSource>()) audio->SetEnabled(false);
}

void TrailerScene::LoadScene() {
    // The time scale is global and outlasts a scene change, so it is set to 1 for the game scene
    // to start at normal speed.
    platform::GameTime().SetTimeScale(1.0f);
    platform::SetActive(Loading, true);
    StartCoroutine(scene_flow::SceneLoading(std::string(kGameScene)));
}
