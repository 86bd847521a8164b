#include "sound_cues/sound_manager.h"

#include <array>
#include <cstddef>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "state/saved_keys.h"

namespace {

/// What a sound number plays: a clip field at a volume, or (no clip) a stop of the source.
struct NumberedSound {
    platform::ClipRef SoundManager::*clip;
    float volume;
};

constexpr std::array<NumberedSound, 8> kSounds{{
    {&SoundManager::buttonClickSound, 1.0f},
    {&SoundManager::levelSuccessSound, 1.0f},
    {&SoundManager::levelFailSound, 1.0f},
    {nullptr, 0.0f},  // kStopSound
    {&SoundManager::RobotConvert, 0.5f},
    {&SoundManager::Goodjob, 1.0f},
    {&SoundManager::great, 1.0f},
    {&SoundManager::excellent, 1.0f},
}};
static_assert(kSounds[SoundManager::kStopSound].clip == nullptr);

/// The int the effect player reads under "Sound" to mute every numbered sound. The volume slider
/// stores a float there, which an int read never sees.
constexpr int kSoundsMuted = 1;

}  // namespace

void SoundManager::DeclareOperations(platform::OperationTable& table) {
    table.Add("PlaySound", &SoundManager::PlaySound);
    table.Add("StopMusic", &SoundManager::StopMusic);
    table.Add("StopSound", &SoundManager::StopSound);
    table.Add("StartSound", &SoundManager::StartSound);
}

SoundManager* SoundManager::KeptElsewhere() const {
    for (const auto& root : platform::Scenes().PersistentScene().Roots()) {
        if (auto* kept = root->GetComponent<SoundManager>(); kept && kept != this) return kept;
    }
    return nullptr;
}

void SoundManager::Awake() {
    // A scene holding a sound manager can load many times (the lobby after every level). The one
    // kept from the first load stays the game's sound player; a later copy removes itself rather
    // than piling up one more kept object per load, switched off first so that no lookup by tag
    // finds it this frame.
    if (KeptElsewhere()) {
        GetGameObject().SetActive(false);
        platform::Destroy(&GetGameObject());
    }
}

void SoundManager::Start() {
    platform::DontDestroyOnLoad(&GetGameObject());
    platform::Prefs().Save();
}

void SoundManager::PlaySound(int pSoundID) {
    if (platform::Prefs().GetInt(keys::Sound, 0) == kSoundsMuted) return;
    if (pSoundID < 0 || static_cast<std::size_t>(pSoundID) >= kSounds.size()) return;
    const NumberedSound& sound = kSounds[static_cast<std::size_t>(pSoundID)];
    if (!sound.clip) {
        if (SoundAudioSource) SoundAudioSource->Stop();
        return;
    }
    StartCoroutine(
        PlaySoundWithDelay(SoundAudioSource, this->*sound.clip, 0.0f, false, sound.volume));
}

platform::Routine SoundManager::PlaySoundWithDelay(platform::Handle<platform::AudioSource> Sound,
                                                   platform::ClipRef pSound, float pDelay,
                                                   bool pLooped, float pPitch) {
    co_await platform::WaitForSecondsRealtime{pDelay};
    if (!Sound) {
        platform::Logger().Warning("SoundManager on " + GetGameObject().Path() +
                                   " has no audio source to play on");
        co_return;
    }
    // The source the caller named may share its object with others; the object's first one plays.
    auto* source = Sound->GetGameObject().GetComponent<platform::AudioSource>();
    source->SetClip(std::move(pSound));
    source->loop = pLooped;
    source->SetVolume(pPitch);
    source->Play();
}

void SoundManager::StopMusic() {
    platform::Prefs().SetInt(keys::MusicStatus, 1);
    platform::Prefs().Save();
}

void SoundManager::StopSound() {
    platform::Prefs().SetInt(keys::SoundStatus, 1);
    platform::Prefs().Save();
}

void SoundManager::StartSound() {
    platform::Prefs().SetInt(keys::SoundStatus, 0);
    platform::Prefs().Save();
}
