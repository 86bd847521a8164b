#include "presentation/sky_box_rotation.h"

#include "platform/core/engine.h"
#include "platform/view/render_settings.h"

void SkyBoxRotation::Update() {
    // From the clock, not summed per frame, so the sky never drifts; the product is taken in
    // double for the same reason.
    const double degrees = platform::GameTime().time * static_cast<double>(Speed);
    platform::Engine::Current().Get<platform::RenderSettings>().skybox.SetFloat(
        "_Rotation", static_cast<float>(degrees));
}
