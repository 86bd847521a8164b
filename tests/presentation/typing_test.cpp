// The typewriter label: its timeline frame by frame, a second message on a busy label, the pause
// at time scale 0 and what is left when the label goes away mid-message.

#include "presentation/typing.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/test_fixture.h"
#include "platform/ui/ui.h"

namespace platform::test {
namespace {

/// What a player sees and hears of one label after a frame.
struct Seen {
    std::string text;
    bool lit = false;       // the backing panel is shown
    bool sounding = false;  // the typing sound plays

    bool operator==(const Seen&) const = default;
    friend void PrintTo(const Seen& s, std::ostream* os) {
        *os << '"' << s.text << "\" " << (s.lit ? "lit" : "dark") << ", "
            << (s.sounding ? "sounding" : "quiet");
    }
};

// Frames of 1/60 s: the defaults' 2 s wait ends in frame 120, and the clear comes 240 frames
// after the step that finds the message done.
constexpr int kFirstStep = 120;
constexpr int kShowFrames = 240;
const std::string kTen = "0123456789";

struct Timeline {
    std::string message;  // ASCII, so characters are bytes
    bool withSound;
    /// Frame after which someone else writes "x" into the label and lights its panel; 0 for never.
    int meddle = 0;
};

/// What a label given Typer(message, 2) before frame 1 shows after `frame` frames.
Seen Expected(const Timeline& t, int frame) {
    const int length = static_cast<int>(t.message.size());
    const int lastStep = kFirstStep + length;
    const int clearFrame = lastStep + 1 + kShowFrames;
    const bool meddled = t.meddle != 0 && frame > t.meddle;
    Seen seen;
    if (frame < kFirstStep)
        seen.text = "old";
    else if (frame <= lastStep)
        seen.text = t.message.substr(0, frame - kFirstStep);
    else if (frame <= clearFrame)
        seen.text = meddled ? "x" : t.message;
    seen.lit = frame < clearFrame && (meddled || (t.withSound && frame >= kFirstStep));
    seen.sounding = t.withSound && frame >= kFirstStep && frame <= lastStep;
    return seen;
}

class TypingTest : public EngineTest {
protected:
    TypingTest() { LiveScene(); }

    /// A dark backing panel and under it a label showing "old", with a looping typing sound or
    /// without one.
    void MakeLabel(bool withSound) {
        GameObject* backing = GameObject::Create("Panel");
        panel = backing->AddComponent<Image>();
        panel->SetEnabled(false);
        label = GameObject::Create("Label", backing);
        label->SetActive(false);  // so the sound is switched off before it could play on waking
        text = label->AddComponent<Text>();
        text->text = "old";
        sound = nullptr;
        if (withSound) {
            sound = label->AddComponent<AudioSource>();
            sound->SetClip(MakeClip("typing", 0.5f));
            sound->loop = true;
            sound->SetEnabled(false);
        }
        typing = label->AddComponent<Typing>();
        label->SetActive(true);
    }

    Seen Now() const { return {text->text, panel->Enabled(), sound && sound->IsPlaying()}; }

    GameObject* label = nullptr;
    Image* panel = nullptr;
    Text* text = nullptr;
    AudioSource* sound = nullptr;
    Typing* typing = nullptr;
};

TEST_F(TypingTest, TypesOneCharacterAStepAndClearsFourSecondsAfterTheLast) {
    const Timeline cases[] = {
        {kTen, true, 200},
        // Without a sound the panel stays dark while typing, yet the clear still darkens it.
        {kTen, false, 200},
        // The empty text is written once, and the clear comes all the same.
        {"", true, 200},
    };
    for (const Timeline& t : cases) {
        SCOPED_TRACE("message \"" + t.message + "\"" + (t.withSound ? " with sound" : " silent"));
        MakeLabel(t.withSound);
        typing->Typer(t.message, 2.0f);
        for (int frame = 1; frame <= 450; ++frame) {
            engine.Frame();
            ASSERT_EQ(Now(), Expected(t, frame)) << "after frame " << frame;
            if (frame == t.meddle) {
                text->text = "x";
                panel->SetEnabled(true);
            }
        }
        if (sound) {
            EXPECT_EQ(sound->History().size(), 1u);
        }
    }
}

TEST_F(TypingTest, CountsAndCutsMultiByteCharactersWhole) {
    MakeLabel(true);
    typing->Typer("n\xC3\xA9\xE2\x82\xAC!", 2.0f);  // n, e acute, euro sign, !
    engine.Frames(kFirstStep - 1);
    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        engine.Frame();
        shown.push_back(text->text);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"", "n", "n\xC3\xA9", "n\xC3\xA9\xE2\x82\xAC",
                                        "n\xC3\xA9\xE2\x82\xAC!", "n\xC3\xA9\xE2\x82\xAC!"}));
    EXPECT_FALSE(sound->IsPlaying());  // four characters, so done in the fifth step
}

TEST_F(TypingTest, ASecondMessageSharesTheLabelAndTheFirstClearCutsItShort) {
    MakeLabel(true);
    typing->Typer(kTen, 2.0f);
    engine.Frames(kFirstStep + 5);
    ASSERT_EQ(text->text, "01234");

    std::string longer;
    for (int i = 0; i < 400; ++i) longer += static_cast<char>('a' + i % 26);
    typing->Typer(longer, 5.0f);  // its first step lands in frame 125 + 300
    engine.Frame();
    // The first routine reads the message at each step, so it goes on with the new one.
    EXPECT_EQ(text->text, longer.substr(0, 6));

    engine.Frames(298);
    EXPECT_EQ(text->text, longer.substr(0, 304));
    // Both now type: the first, far ahead, then the second, whose write is the one left. The
    // first reaches the end in frame 520, silences the sound in 521 and so clears in 761.
    for (int frame = 425; frame <= 760; ++frame) {
        engine.Frame();
        ASSERT_EQ(Now(), (Seen{longer.substr(0, frame - 425), true, frame <= 520}))
            << "after frame " << frame;
    }
    engine.Frame();
    EXPECT_EQ(Now(), (Seen{longer.substr(0, 335), false, false}));
    engine.Frame();
    EXPECT_EQ(text->text, "");
    engine.Frames(600);
    EXPECT_EQ(Now(), (Seen{"", false, false})) << "the cut message came back";
}

class TypingPause : public TypingTest, public testing::WithParamInterface<int> {};

TEST_P(TypingPause, EverythingWaitsWhileTheTimeScaleIsZero) {
    const int pauseAfter = GetParam();
    constexpr int kPauseFrames = 300;
    const Timeline t{kTen, true};
    MakeLabel(true);
    typing->Typer(kTen, 2.0f);
    for (int frame = 1; frame <= 450 + kPauseFrames; ++frame) {
        engine.Frame();
        const int gameFrame = frame <= pauseAfter                  ? frame
                              : frame <= pauseAfter + kPauseFrames ? pauseAfter
                                                                   : frame - kPauseFrames;
        ASSERT_EQ(Now(), Expected(t, gameFrame)) << "after frame " << frame;
        if (frame == pauseAfter) engine.time.SetTimeScale(0.0f);
        if (frame == pauseAfter + kPauseFrames) engine.time.SetTimeScale(1.0f);
    }
}

// In the first wait, while typing, while shown, and on the frame before the clear.
INSTANTIATE_TEST_SUITE_P(TypingPhases, TypingPause, testing::Values(60, 125, 200, 370),
                         [](const testing::TestParamInfo<int>& info) {
                             return "PausedAfterFrame" + std::to_string(info.param);
                         });

TEST_F(TypingTest, LeavingTheSceneMidMessageEndsTheTyping) {
    struct Case {
        const char* name;
        std::function<void()> leave;
        std::function<void()> comeBack;
        std::string left;  // what the label keeps
    };
    const Case cases[] = {
        {"label switched off and on", [this] { label->SetActive(false); },
         [this] { label->SetActive(true); }, "01234"},
        {"panel switched off and on", [this] { label->Parent()->SetActive(false); },
         [this] { label->Parent()->SetActive(true); }, "01234"},
        // A removal lands at the end of the next frame, which still types one character.
        {"typewriter removed", [this] { Destroy(typing); }, [] {}, "012345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeLabel(true);
        typing->Typer(kTen, 2.0f);
        engine.Frames(kFirstStep + 5);
        c.leave();
        engine.Frames(10);
        c.comeBack();
        engine.Frames(600);
        // Nothing typed on and no clear scheduled: the routine ended where it was.
        EXPECT_EQ(text->text, c.left);
        EXPECT_TRUE(panel->Enabled());
    }
}

}  // namespace
}  // namespace platform::test
