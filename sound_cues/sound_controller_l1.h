#pragma once

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"

/// A level's praise voice-overs: each button plays its voice-over through the sound player one
/// real second after it is pressed, paused game or not.
class SOundControllerL1 : public platform::Script<SOundControllerL1> {
public:
    static constexpr std::string_view kTypeName = "SOundControllerL1";
    static void DeclareOperations(platform::OperationTable& table);

    /// The object tagged "Sound", looked up before the first frame.
    platform::Handle<platform::GameObject> SoundManager;

    /// Real seconds between a request and its voice-over.
    static constexpr float kVoiceDelay = 1.0f;

    void Start() override;

    void GreatSound();
    void goodJobSound();
    void ExcellentSound();

    /// Waits kVoiceDelay real seconds, then asks the sound player for sound `pSoundID`. Each
    /// request runs its own, so requests close together each play.
    platform::Routine PlayVoiceAfterDelay(int pSoundID);
};
