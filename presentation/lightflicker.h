#pragma once

#include <string_view>

#include "platform/view/camera.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

/// Makes the light on its object flicker smoothly between two intensities, following noise over
/// game time, so it flickers only while the game runs.
class Lightflicker : public platform::Script<Lightflicker> {
public:
    static constexpr std::string_view kTypeName = "Lightflicker";

    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    /// This light's row in the noise, drawn before the first frame so that lights side by side
    /// flicker out of step.
    float randomintensity = 0.0f;
    /// The object's light, looked up again every frame.
    platform::Handle<platform::Light> mylight;

    void Start() override;
    void Update() override;
};
