#include "meta/game_settings_manager.h"

#include <array>
#include <cstddef>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/view/render_quality.h"
#include "state/saved_keys.h"

namespace {

struct QualitySetting {
    GameSettingsManager::Quality quality;
    /// Index into the engine's quality list.
    int engineLevel;
    bool callLevelProps;
    bool sunOff;
    /// What the renderer draws at this choice.
    platform::GraphicsQuality graphics;
};

constexpr std::array<QualitySetting, 3> kSettings{{
    {GameSettingsManager::Quality::VeryLow, 0, false, true, platform::GraphicsQuality::VeryLow},
    {GameSettingsManager::Quality::Low, 2, false, false, platform::GraphicsQuality::Low},
    {GameSettingsManager::Quality::High, 3, true, false, platform::GraphicsQuality::High},
}};
// Apply looks a choice up by its saved number.
static_assert(kSettings[0].quality == GameSettingsManager::Quality::VeryLow &&
              kSettings[1].quality == GameSettingsManager::Quality::Low &&
              kSettings[2].quality == GameSettingsManager::Quality::High);

}  // namespace

void GameSettingsManager::DeclareOperations(platform::OperationTable& table) {
    table.Add("SetQualityVeryLow", &GameSettingsManager::SetQualityVeryLow);
    table.Add("SetQualityLow", &GameSettingsManager::SetQualityLow);
    table.Add("SetQualityHigh", &GameSettingsManager::SetQualityHigh);
    table.Add("OnSliderValueChanged", &GameSettingsManager::OnSliderValueChanged);
}

void GameSettingsManager::Awake() {
    instance = this;
    platform::PrefsStore& prefs = platform::Prefs();
    const int saved = prefs.GetInt(keys::Quality, static_cast<int>(kDefaultQuality));
    prefs.SetInt(keys::Quality, saved);
    // A value no choice of ours writes leaves the engine's level as it is.
    for (const QualitySetting& setting : kSettings) {
        if (static_cast<int>(setting.quality) == saved) Apply(setting.quality);
    }
    // The saved "Sound" is deliberately not applied here: the volume stays at the listener's
    // until the slider is moved.
}

void GameSettingsManager::SetQualityVeryLow() {
    Apply(Quality::VeryLow);
}

void GameSettingsManager::SetQualityLow() {
    Apply(Quality::Low);
}

void GameSettingsManager::SetQualityHigh() {
    Apply(Quality::High);
}

void GameSettingsManager::Apply(Quality quality) {
    const QualitySetting& setting = kSettings[static_cast<std::size_t>(quality)];
    CallLevelProps = setting.callLevelProps;
    platform::Prefs().SetInt(keys::Quality, static_cast<int>(quality));
    if (setting.sunOff) platform::SetActive(DirectionalLight, false);
    platform::App().SetQualityLevel(setting.engineLevel);
    platform::Engine::Current().Get<platform::RenderQuality>().Choose(setting.graphics);
}

void GameSettingsManager::OnSliderValueChanged(float _index) {
    platform::Prefs().SetFloat(keys::Sound, _index);
    platform::Audio().SetVolume(_index);
}
