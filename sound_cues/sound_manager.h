#pragma once

#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"

/// The one persistent player of the game's numbered interface sounds and voice-overs, reached
/// through its object tagged "Sound". Every numbered sound plays on `SoundAudioSource`, so a new
/// one cuts off the one before. Also records the player's music and sound switches.
class SoundManager : public platform::Script<SoundManager> {
public:
    static constexpr std::string_view kTypeName = "SoundManager";
    static void DeclareOperations(platform::OperationTable& table);

    /// Sound 1.
    platform::ClipRef levelSuccessSound;
    /// Sound 2.
    platform::ClipRef levelFailSound;
    /// Sound 4, played at half volume.
    platform::ClipRef RobotConvert;
    /// Sound 5.
    platform::ClipRef Goodjob;
    /// Sound 7.
    platform::ClipRef excellent;
    /// Sound 6.
    platform::ClipRef great;
    /// Sound 0.
    platform::ClipRef buttonClickSound;
    /// Where every numbered sound plays.
    platform::Handle<platform::AudioSource> SoundAudioSource;

    /// The number that stops `SoundAudioSource` instead of playing.
    static constexpr int kStopSound = 3;

    void Awake() override;
    void Start() override;

    /// Plays numbered sound 0 ... 7 (3 stops the source); any other number does nothing, and
    /// nothing plays while an int 1 is saved under "Sound".
    void PlaySound(int pSoundID);
    /// After `pDelay` real seconds (at least until the next frame), puts `pSound` on the audio
    /// source of `Sound`'s object and plays it; `pPitch` is the volume it plays at.
    platform::Routine PlaySoundWithDelay(platform::Handle<platform::AudioSource> Sound,
                                         platform::ClipRef pSound, float pDelay, bool pLooped,
                                         float pPitch);

    void StopMusic();
    void StopSound();
    void StartSound();

private:
    /// Another sound manager already kept across loads, if any.
    SoundManager* KeptElsewhere() const;
};
