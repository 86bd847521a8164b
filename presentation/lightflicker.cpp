#include "presentation/lightflicker.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/base/math.h"

namespace {

constexpr float kNoiseRows = 6.0f;
// The noise repeats every 256 units; wrapping the clock by that keeps float precision late in a
// long session without changing a single value.
constexpr double kNoisePeriod = 256.0;

}  // namespace

void Lightflicker::Start() {
    randomintensity = platform::Rng().Range(0.0f, kNoiseRows);
    if (!GetComponent<platform::Light>()) {
        platform::Logger().Warning("Lightflicker on " + GetGameObject().Path() +
                                   " has no light to flicker");
    }
}

void Lightflicker::Update() {
    mylight = GetComponent<platform::Light>();
    if (!mylight) return;
    const auto sample = static_cast<float>(std::fmod(platform::GameTime().time, kNoisePeriod));
    const float n = platform::mathf::Clamp01(platform::mathf::PerlinNoise(randomintensity, sample));
    mylight->intensity = minFlickerIntensity + (maxFlickerIntensity - minFlickerIntensity) * n;
}
