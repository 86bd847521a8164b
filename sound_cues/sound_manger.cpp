/*
 * Starts the audio source on its own object when a collider tagged Player enters the trigger and
 * stops it when one leaves; without an AudioSource both events do nothing.
 */
#include "sound_cues/sound_manger.h"

#include "platform/audio/audio.h"
#include "platform/core/game_object.h"

namespace {

bool IsPlayer(const platform::Collider& other) {
    return other.GetGameObject().CompareTag("Player");
}

}  // namespace

void SoundManger::OnTriggerEnter(platform::Collider& other) {
    if (!IsPlayer(other)) return;
    if (auto* source = GetComponent<platform::AudioSource>()) source->Play();
}

void SoundManger::OnTriggerExit(platform::Collider& other) {
    if (!IsPlayer(other)) return;
    if (auto* source = GetComponent<platform::AudioSource>()) source->Stop();
}
