// The settings panel: the saved quality applied at start, each quality choice, and the volume
// slider.

#include "meta/game_settings_manager.h"

#include <string>

#include "platform/audio/audio.h"
#include "platform/view/camera.h"
#include "platform/view/render_quality.h"
#include "platform/test_fixture.h"
#include "platform/ui/ui.h"
#include "state/saved_keys.h"

namespace platform::test {
namespace {

class GameSettings : public EngineTest {
protected:
    GameSettings() {
        LiveScene();
        sun = GameObject::Create("Directional Light");
        sun->AddComponent<Light>()->type = Light::Type::Directional;
        // Somewhere no choice of the panel lands, so an applied level always shows.
        engine.application.SetQualityLevel(kUntouchedLevel);
    }

    /// A settings manager woken the way a scene wakes it: its sun light (or none) wired first.
    GameSettingsManager* Settings(bool withSun = true) {
        GameObject* object = GameObject::Create("GameSettings");
        object->SetActive(false);
        auto* settings = object->AddComponent<GameSettingsManager>();
        if (withSun) settings->DirectionalLight = sun;
        object->SetActive(true);
        return settings;
    }

    int Level() const { return engine.application.QualityLevel(); }

    static constexpr int kUntouchedLevel = 5;
    GameObject* sun = nullptr;
};

TEST_F(GameSettings, FirstStartStoresHighAndAppliesIt) {
    GameSettingsManager* settings = Settings();
    EXPECT_EQ(GameSettingsManager::instance.Get(), settings);
    EXPECT_EQ(engine.prefs->GetInt(keys::Quality, -1), 2);
    EXPECT_EQ(Level(), 3);
    EXPECT_TRUE(settings->CallLevelProps);
    EXPECT_TRUE(sun->ActiveSelf());
}

TEST_F(GameSettings, SavedQualityIsAppliedAtStartAndAnUnknownOneAppliesNothing) {
    struct Case {
        int saved;
        int level;
        bool levelProps;
        bool sunOn;
        GraphicsQuality drawn;
    };
    const Case cases[] = {
        {0, 0, false, false, GraphicsQuality::VeryLow},
        {1, 2, false, true, GraphicsQuality::Low},
        {2, 3, true, true, GraphicsQuality::High},
        {5, kUntouchedLevel, false, true, GraphicsQuality::Low},  // written by something else
        {-1, kUntouchedLevel, false, true, GraphicsQuality::Low},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved " + std::to_string(c.saved));
        engine.prefs->SetInt(keys::Quality, c.saved);
        sun->SetActive(true);
        engine.application.SetQualityLevel(kUntouchedLevel);
        engine.Get<RenderQuality>().Choose(GraphicsQuality::Low);

        GameSettingsManager* settings = Settings();
        EXPECT_EQ(Level(), c.level);
        EXPECT_EQ(settings->CallLevelProps, c.levelProps);
        EXPECT_EQ(sun->ActiveSelf(), c.sunOn);
        EXPECT_EQ(engine.Get<RenderQuality>().level, c.drawn);
        EXPECT_EQ(engine.prefs->GetInt(keys::Quality, -100), c.saved);  // written back as read
        Destroy(&settings->GetGameObject());
        engine.Frame();
    }
}

TEST_F(GameSettings, EachChoiceSavesItselfAndSetsItsLevelProps) {
    GameSettingsManager* settings = Settings();
    struct Case {
        const char* operation;
        int saved;
        int level;
        bool levelProps;
        GraphicsQuality drawn;
    };
    const Case cases[] = {
        {"SetQualityLow", 1, 2, false, GraphicsQuality::Low},
        {"SetQualityHigh", 2, 3, true, GraphicsQuality::High},
        {"SetQualityVeryLow", 0, 0, false, GraphicsQuality::VeryLow},
        {"SetQualityHigh", 2, 3, true, GraphicsQuality::High},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        ASSERT_EQ(settings->CallOperation(c.operation), CallStatus::Ok);
        EXPECT_EQ(engine.prefs->GetInt(keys::Quality, -1), c.saved);
        EXPECT_EQ(Level(), c.level);
        EXPECT_EQ(settings->CallLevelProps, c.levelProps);
        EXPECT_EQ(engine.Get<RenderQuality>().level, c.drawn);
    }
    // Very low switched the sun off, and nothing switches it back on.
    EXPECT_FALSE(sun->ActiveSelf());
}

TEST_F(GameSettings, VeryLowWithoutASunLightStillAppliesItsLevel) {
    GameSettingsManager* settings = Settings(/*withSun=*/false);
    settings->SetQualityVeryLow();
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(engine.prefs->GetInt(keys::Quality, -1), 0);
    EXPECT_TRUE(sun->ActiveSelf());

    // The same at start, and with a sun light that was wired but has since gone.
    Destroy(&settings->GetGameObject());
    engine.Frame();
    engine.application.SetQualityLevel(kUntouchedLevel);
    EXPECT_EQ(Settings(false)->CallLevelProps, false);
    EXPECT_EQ(Level(), 0);

    GameSettingsManager* wired = Settings();
    Destroy(sun);
    engine.Frame();
    engine.application.SetQualityLevel(kUntouchedLevel);
    wired->SetQualityVeryLow();
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
}

TEST_F(GameSettings, SliderSetsTheOverallVolumeAtOnceAndSavesAFloat) {
    GameSettingsManager* settings = Settings();
    auto* slider = GameObject::Create("VolumeSlider")->AddComponent<Slider>();
    slider->SetValueWithoutNotify(1.0f);
    slider->AddChange(&settings->GetGameObject(), "GameSettingsManager", "OnSliderValueChanged");

    for (float value : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE("slider at " + std::to_string(value));
        slider->SetValue(value);
        EXPECT_FLOAT_EQ(Audio().Volume(), value);  // no frame needed
        EXPECT_FLOAT_EQ(engine.prefs->GetFloat(keys::Sound, -1.0f), value);
        // A float, which the sound player's int read of the same key never takes for its flag.
        EXPECT_EQ(engine.prefs->GetInt(keys::Sound, -1), -1);
    }
}

TEST_F(GameSettings, SavedVolumeIsNotAppliedAtStart) {
    engine.prefs->SetFloat(keys::Sound, 0.2f);
    Settings();
    engine.Frame();
    EXPECT_FLOAT_EQ(Audio().Volume(), 1.0f);
}

}  // namespace
}  // namespace platform::test
