// The typewriter label: its timeline frame by frame, a later message or a direct write on a busy
// label, the pause at time scale 0 and a label hidden and shown again mid-message.

#include "presentation/typing.h"

#include <algorithm>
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
    /// Frame after which someone else writes "x" into the label and lights its panel, after the
    /// typing; 0 for never. The clear darkens the panel but leaves their text.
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
    else if (frame <= clearFrame || meddled)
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

TEST_F(TypingTest, TypesOneCharacterAStepAndClearsItsOwnTextFourSecondsAfterTheLast) {
    const Timeline cases[] = {
        {kTen, true, 200},
        {kTen, true},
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

TEST_F(TypingTest, ALaterMessageOrADirectWriteTakesTheLabelOverMidMessage) {
    struct Case {
        const char* name;
        /// Run after frame 125, with "01234" typed.
        std::function<void()> takeOver;
        /// What the label shows after `frame`, from frame 126 on.
        std::function<Seen(int frame)> expected;
    };
    const std::string six = "abcdef";
    const Case cases[] = {
        // The later message waits its own second, types, and keeps its own four seconds: the
        // first message's clear (due in frame 371) is called off.
        {"a later message", [&] { typing->Typer(six, 1.0f); },
         [&](int frame) {
             Seen seen{"01234", true, false};
             if (frame >= 185) seen.text = six.substr(0, std::min(frame - 185, 6));
             seen.sounding = frame >= 185 && frame <= 191;
             seen.lit = frame < 432;
             if (frame > 432) seen.text = "";
             return seen;
         }},
        // A direct write ends the typing at its next step; the clear darkens the panel four
        // seconds later and leaves the text to whoever wrote it.
        {"a direct write", [&] { text->text = "x"; },
         [&](int frame) { return Seen{"x", frame < 366, false}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeLabel(true);
        typing->Typer(kTen, 2.0f);
        engine.Frames(kFirstStep + 5);
        ASSERT_EQ(text->text, "01234");
        c.takeOver();
        for (int frame = 126; frame <= 700; ++frame) {
            engine.Frame();
            ASSERT_EQ(Now(), c.expected(frame)) << "after frame " << frame;
        }
    }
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

TEST_F(TypingTest, AHiddenLabelGoesOnWithItsMessageWhenShownAgain) {
    struct Case {
        const char* name;
        int hideAfter;
        std::function<void()> leave;
        std::function<void()> comeBack;
        bool resumes;
    };
    const Case cases[] = {
        {"label hidden while typing", kFirstStep + 5, [this] { label->SetActive(false); },
         [this] { label->SetActive(true); }, true},
        {"panel hidden while typing", kFirstStep + 5, [this] { label->Parent()->SetActive(false); },
         [this] { label->Parent()->SetActive(true); }, true},
        {"label hidden in the first wait", 60, [this] { label->SetActive(false); },
         [this] { label->SetActive(true); }, true},
        // Gone for good, the typewriter leaves the label as it was: a removal lands at the end
        // of the next frame, which still types one character.
        {"typewriter removed", kFirstStep + 5, [this] { Destroy(typing); }, [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeLabel(true);
        typing->Typer(kTen, 2.0f);
        engine.Frames(c.hideAfter);
        c.leave();
        engine.Frames(10);
        c.comeBack();
        int fullFrames = 0;
        std::string last = text->text;
        for (int frame = 0; frame < 600; ++frame) {
            engine.Frame();
            if (c.resumes && text->text != "old" && !text->text.empty()) {
                EXPECT_EQ(kTen.substr(0, text->text.size()), text->text) << "a prefix, typed on";
                EXPECT_GE(text->text.size(), last.size()) << "never typed back";
            }
            last = text->text;
            fullFrames += text->text == kTen;
        }
        if (!c.resumes) {
            EXPECT_EQ(text->text, "012345");
            EXPECT_TRUE(panel->Enabled());
        } else {
            // The whole message for its four seconds, then its clear.
            EXPECT_GE(fullFrames, kShowFrames);
            EXPECT_EQ(Now(), (Seen{"", false, false}));
        }
    }
}

}  // namespace
}  // namespace platform::test
