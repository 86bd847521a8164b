// The advert's own sound: heard, soft, and running on from call to call without a break.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/mixer/advert_sound.h"
#include "platform/mixer/mixer.h"
#include "platform/mixer/synth.h"

namespace {

using platform::AdvertSound;

TEST(AdvertSoundTest, EveryFrameIsHeardSoftlyAndTheLoopRunsOnWithoutABreak) {
    AdvertSound advert;
    std::vector<float> left;
    // Frames of uneven length past one whole pass of the loop, as a window's frames come.
    double played = 0.0;
    for (int i = 0; played < AdvertSound::kLoopSeconds + 1.0; ++i) {
        const double seconds = i % 3 == 0 ? 1.0 / 30.0 : 1.0 / 60.0;
        played += seconds;
        const auto chunk = advert.Next(seconds);
        ASSERT_EQ(chunk.size() % 2, 0u);
        float peak = 0.0f;
        for (std::size_t s = 0; s < chunk.size(); s += 2) {
            EXPECT_EQ(chunk[s], chunk[s + 1]);
            peak = std::max(peak, std::abs(chunk[s]));
            left.push_back(chunk[s]);
        }
        EXPECT_GT(peak, 0.0f) << "frame " << i << " was exact silence";
        EXPECT_LT(peak, 0.5f);
    }
    EXPECT_NEAR(static_cast<double>(left.size()), played * platform::kSoundRate, 1.0);
    // No step anywhere, the pass coming round included.
    float step = 0.0f;
    for (std::size_t s = 1; s < left.size(); ++s) step = std::max(step, std::abs(left[s] - left[s - 1]));
    EXPECT_LT(step, 0.01f);
}

TEST(AdvertSoundTest, AStallIsNotMadeUpForAndNoTimeGivesNothing) {
    AdvertSound advert;
    EXPECT_EQ(advert.Next(5.0).size(),
              static_cast<std::size_t>(platform::AudioMixer::kLongestChunk * platform::kSoundRate) * 2);
    EXPECT_TRUE(advert.Next(0.0).empty());
    EXPECT_TRUE(advert.Next(-1.0).empty());
    EXPECT_TRUE(advert.Next(std::nan("")).empty());
}

}  // namespace
