// A recording's bytes as the sound archive hands them to the game: the decoder either gives a
// playable sound (mono floats, finite, within full scale, no longer than asked) or says why,
// and a damaged stream never reaches memory outside what it was given.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/mixer/library.h"
#include "platform/mixer/synth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    // The first byte picks how much is asked for, as a short loop's clip or a whole shot does.
    const double seconds = size > 0 ? static_cast<double>(data[0] % 8) * 0.25 : 60.0;
    std::vector<float> samples{1.0f};
    std::string error;
    if (!platform::SoundLibrary::DecodeVorbis(bytes, samples, error, seconds)) {
        FUZZ_CHECK(!error.empty(), "a refused sound with no reason");
        FUZZ_CHECK(samples.empty(), "a refused sound left samples");
        return 0;
    }
    FUZZ_CHECK(!samples.empty(), "a sound decoded to nothing");
    // At most the asked length at the lowest rate accepted, resampled to the mix rate.
    const double most = (seconds + 1.0) * platform::kSoundRate + 4096.0 * platform::kSoundRate / 8000.0;
    FUZZ_CHECK(static_cast<double>(samples.size()) <= most, "longer than asked: " + std::to_string(samples.size()));
    for (float s : samples) FUZZ_CHECK(std::isfinite(s) && std::abs(s) <= 1.0f, "a sample out of range");
    return 0;
}
