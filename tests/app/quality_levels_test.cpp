// The settings' three graphics levels as a player gets them: each draws the same moment of a
// career level differently, the lower ones with less on the card.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/offscreen_screen.h"
#include "platform/render/renderer.h"

namespace {

struct Drawn {
    std::vector<std::uint8_t> picture;
    platform::RenderStats stats;
    std::size_t textureBytes;
};

class QualityLevels : public OffscreenScreen {
protected:
    Drawn Draw() {
        Drawn drawn{Capture(), {}, 0};
        drawn.stats = window_->GetRenderer()->Stats();
        drawn.textureBytes = window_->GetRenderer()->TextureBytes();
        return drawn;
    }

    /// Share of the pixels that differ between two pictures.
    static double Changed(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        std::size_t changed = 0;
        for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++changed;
        return static_cast<double>(changed) / static_cast<double>(a.size() / 4);
    }

    static constexpr const char* kToTheSettings =
        "wait 2\nframes 1\nclick /LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton\nframes 2\n"
        "call @MainMenuScript EnableMenu /LobbyCanvas/Panels/SettingsPanel\n"
        "expect active /LobbyCanvas/Panels/SettingsPanel true\n";
};

TEST_F(QualityLevels, EachLevelDrawsTheSameMomentOfACareerLevelItsOwnWay) {
    Play(std::string(kToTheSettings) + "click /LobbyCanvas/Panels/SettingsPanel/HighButton\n"
                                       "mode career 0\nload DesertOutpost\nwait 3\n");
    if (HasFatalFailure()) return;
    const Drawn high = Draw();
    // The same moment drawn twice is the same picture: what differs below is the level's.
    EXPECT_EQ(Changed(high.picture, Draw().picture), 0.0);
    Play("call @GameSettingsManager SetQualityLow\n");
    const Drawn low = Draw();
    Play("call @GameSettingsManager SetQualityVeryLow\n");
    const Drawn veryLow = Draw();

    // On a software renderer high takes no extra samples: its finer shadow map shows along the
    // shadows' edges.
    EXPECT_GT(Changed(high.picture, low.picture), 0.001) << "high and low draw the same picture";
    EXPECT_GT(Changed(low.picture, veryLow.picture), 0.05) << "low and very low draw the same picture";
    // Both upper levels cast the sun's shadows; very low has none to cast.
    EXPECT_GT(high.stats.shadowDraws, 0);
    EXPECT_GT(low.stats.shadowDraws, 0);
    EXPECT_EQ(veryLow.stats.shadowDraws, 0);
    // Smaller shadow map and no extra samples, then a smaller view: less on the card each time.
    EXPECT_GT(high.textureBytes, low.textureBytes);
    EXPECT_GT(low.textureBytes, veryLow.textureBytes);
}

TEST_F(QualityLevels, AChoiceInTheLobbyIsHowTheNextLevelIsDrawn) {
    Play(std::string(kToTheSettings) + "click /LobbyCanvas/Panels/SettingsPanel/VeryLowButton\n"
                                       "mode career 0\nload DesertOutpost\nwait 3\n");
    if (HasFatalFailure()) return;
    const Drawn veryLow = Draw();
    EXPECT_EQ(veryLow.stats.shadowDraws, 0);
    EXPECT_GT(veryLow.stats.sceneDraws, 0);
    // Back up to high: the whole view again, sharper; the sun very low put out stays out.
    Play("call @GameSettingsManager SetQualityHigh\n");
    const Drawn high = Draw();
    EXPECT_GT(Changed(veryLow.picture, high.picture), 0.05);
    EXPECT_GT(high.textureBytes, veryLow.textureBytes);
    EXPECT_EQ(high.stats.shadowDraws, 0);
}

}  // namespace
