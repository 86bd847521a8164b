#pragma once

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

/// Graphics quality, overall volume and the level-props switch: applies the saved quality when it
/// is created, applies and saves a new choice from the settings panel, and sets the overall
/// volume from the panel's slider.
class GameSettingsManager : public platform::Script<GameSettingsManager> {
public:
    static constexpr std::string_view kTypeName = "GameSettingsManager";
    static void DeclareOperations(platform::OperationTable& table);

    /// The choices of the settings panel, as saved under "Quality".
    enum class Quality { VeryLow = 0, Low = 1, High = 2 };
    /// What a first start saves and applies.
    static constexpr Quality kDefaultQuality = Quality::High;

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<GameSettingsManager> instance;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() { instance.Reset(); }

    /// The scene's sun light, switched off at very low quality; may be unset.
    platform::Handle<platform::GameObject> DirectionalLight;
    /// The mission controller switches on extra level decoration when this is set: high only.
    bool CallLevelProps = false;

    void Awake() override;

    void SetQualityVeryLow();
    void SetQualityLow();
    void SetQualityHigh();
    /// The slider's value (0 ... 1) becomes the overall volume at once and is saved.
    void OnSliderValueChanged(float _index);

private:
    void Apply(Quality quality);
};
