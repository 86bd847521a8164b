/*
 * Turns three named requests into delayed voice-overs. Each starts a PlayVoiceAfterDelay routine
 * with its sound number, which the routine passes to the player object that Start found by tag.
 * Start looks only once, so without that object a request waits and then ends silently.
 */
#include "sound_cues/sound_controller_l1.h"

#include "sound_cues/sound_manager.h"
#include "platform/core/engine.h"

namespace {

// Sound numbers of the sound player's voice-overs.
constexpr int kGreat = 6;
constexpr int kGoodJob = 5;
constexpr int kExcellent = 7;

}  // namespace

void SOundControllerL1::DeclareOperations(platform::OperationTable& table) {
    table.Add("GreatSound", &SOundControllerL1::GreatSound);
    table.Add("goodJobSound", &SOundControllerL1::goodJobSound);
    table.Add("ExcellentSound", &SOundControllerL1::ExcellentSound);
    table.Add("PlayVoiceAfterDelay", &SOundControllerL1::PlayVoiceAfterDelay);
}

void SOundControllerL1::Start() {
    SoundManager = platform::GameObject::FindWithTag("Sound");
    if (!SoundManager) {
        platform::Logger().Warning(
            "SOundControllerL1 on " + GetGameObject().Path() +
            " found no object tagged \"Sound\"; its voice-overs stay silent");
    }
}

void SOundControllerL1::GreatSound() {
    StartCoroutine("PlayVoiceAfterDelay", kGreat);
}

void SOundControllerL1::goodJobSound() {
    StartCoroutine("PlayVoiceAfterDelay", kGoodJob);
}

void SOundControllerL1::ExcellentSound() {
    StartCoroutine("PlayVoiceAfterDelay", kExcellent);
}

platform::Routine SOundControllerL1::PlayVoiceAfterDelay(int pSoundID) {
    co_await platform::WaitForSecondsRealtime{kVoiceDelay};
    // Tested after the wait rather than before, because the object may go away during that second.
    if (!SoundManager) co_return;
    // The leading :: is needed because the field SoundManager hides the class of the same name
    // here.
    if (auto* player = SoundManager->GetComponent<::SoundManager>()) player->PlaySound(pSoundID);
}
