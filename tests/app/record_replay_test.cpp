// A session played in a window with the mouse, keys and fingers, recorded as it goes, then
// played again headless from the recording: the two saves must agree key for key.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/session.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"
#include "platform/window/window.h"

namespace {

using platform::GameObject;

app::SessionOptions Options() {
    app::SessionOptions options;
    options.manualClock = true;
    options.clock = platform::DateTime::FromParts(2027, 1, 2, 9, 30, 0);
    options.seed = 7;
    return options;
}

std::string Dump(platform::PrefsStore& prefs) {
    std::ostringstream out;
    for (const auto& entry : prefs.Entries()) {
        out << entry.key << "=";
        switch (entry.type) {
            case platform::PrefsStore::Type::Int: out << entry.intValue; break;
            case platform::PrefsStore::Type::Float: out << entry.floatValue; break;
            default: out << '"' << entry.stringValue << '"'; break;
        }
        out << "\n";
    }
    return out.str();
}

/// Plays through the window's own input path and writes what the recorder hears, with the
/// frames between, as soldier play --record does.
class RecordedPlay {
public:
    RecordedPlay() : session(Options()) {
        platform::WindowOptions settings;
        settings.offscreen = true;
        settings.vsync = false;
        window = std::make_unique<platform::GameWindow>(session.Engine(), settings);
        if (window->Ready())
            window->Input().recorder = [this](const std::string& line) {
                if (frames > 0) script << "frames " << frames << "\n";
                frames = 0;
                script << line << "\n";
            };
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            window->Input().BeginFrame(static_cast<float>(window->Height()));
            session.Engine().Frame();
            ++frames;
        }
    }

    /// A mouse click in the middle of the object, where the last drawn frame put it.
    bool Click(const std::string& path) {
        window->Present();
        GameObject* object = session.Engine().scenes.ActiveScene().FindPath(path);
        const platform::UiRect* rect = object ? window->GetRenderer()->Layout().RectOf(*object) : nullptr;
        if (!rect) return false;
        const platform::UiLayout& layout = window->GetRenderer()->Layout();
        window->Input().MouseButton(0, true, rect->Center(), layout);
        window->Input().MouseButton(0, false, rect->Center(), layout);
        return true;
    }

    std::string Finish() {
        if (frames > 0) script << "frames " << frames << "\n";
        frames = 0;
        return script.str();
    }

    app::Session session;
    std::unique_ptr<platform::GameWindow> window;
    std::ostringstream script;
    long long frames = 0;
};

TEST(RecordReplay, ASessionPlayedInTheWindowReplaysHeadlessToTheSameSave) {
    RecordedPlay play;
    if (!play.window->Ready()) GTEST_SKIP() << "no offscreen window here: " << play.window->Error();
    const platform::UiLayout& layout = play.window->GetRenderer()->Layout();

    // The lobby: accept the notice, take the welcome reward, then into the first career level
    // by the menu, the level screen and its play button.
    play.Frames(130);
    ASSERT_TRUE(play.Click("/LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton"));
    play.Frames(5);
    ASSERT_TRUE(play.Click("/LobbyCanvas/Panels/RewardPanel/ClaimButton"));
    play.Frames(240);
    ASSERT_TRUE(play.Click("/LobbyCanvas/Panels/MainMenuPanel/PlayButton"));
    play.Frames(150);  // the play choice comes after two seconds
    ASSERT_TRUE(play.Click("/LobbyCanvas/Panels/PlayChoicePanel/CareerButton"));
    play.Frames(60 * 7);  // behind the fog
    ASSERT_TRUE(play.Click("/LobbyCanvas/Panels/LevelSelectionPanel/Chapters/Chapter0"));
    play.Frames(5);
    ASSERT_TRUE(play.Click("/LobbyCanvas/Panels/LevelSelectionPanel/Grids/Grid0/Level0"));
    play.Frames(30);
    ASSERT_TRUE(play.Click("/LobbyCanvas/Panels/LevelSelectionPanel/PlayButton"));
    play.Frames(60 * 14);
    ASSERT_EQ(play.session.Engine().scenes.ActiveScene().Name(), "DesertOutpost");

    // In the level: walk with a key, look with a finger on the right half, fire with the
    // display's own button held, pause with its button.
    play.window->Present();
    play.window->Input().Key(platform::Key::W, true);
    play.Frames(40);
    play.window->Input().Key(platform::Key::W, false);
    const float w = static_cast<float>(play.window->Width());
    const float h = static_cast<float>(play.window->Height());
    play.window->Input().FingerDown(1, {w * 0.75f, h * 0.4f}, layout);
    for (int i = 1; i <= 20; ++i) {
        play.window->Input().FingerMove(1, {w * 0.75f + i * 6.0f, h * 0.4f}, layout);
        play.Frames(1);
    }
    play.window->Input().FingerUp(1, {w * 0.75f + 120.0f, h * 0.4f}, layout);
    play.window->Present();
    GameObject* fire = play.session.Engine().scenes.ActiveScene().FindPath("/UiCanvas/Gameplay/TouchControls/FireBtn");
    ASSERT_NE(fire, nullptr);
    const platform::Vec2 at = layout.RectOf(*fire)->Center();
    play.window->Input().FingerDown(2, at, layout);
    play.Frames(30);
    play.window->Input().FingerUp(2, at, layout);
    play.Frames(30);
    ASSERT_TRUE(play.Click("/UiCanvas/PauseButton"));
    play.Frames(10);
    const std::string recorded = play.Finish();
    const std::string live = Dump(*play.session.Engine().prefs);
    ASSERT_NE(live.find("RewardCollectDay0=1"), std::string::npos) << live;

    // What was recorded holds what the player did, in the game's own words.
    EXPECT_NE(recorded.find("click \"/LobbyCanvas/Panels/RewardPanel/ClaimButton\""), std::string::npos);
    EXPECT_NE(recorded.find("press \"Forward\""), std::string::npos);
    EXPECT_NE(recorded.find("axis \"Joystick Look X\""), std::string::npos);
    EXPECT_NE(recorded.find("click \"/UiCanvas/Gameplay/TouchControls/FireBtn/PointerDown\""),
              std::string::npos);

    app::Session replay(Options());
    std::ostringstream out, err;
    app::ScenarioRunner runner(replay, out, err);
    ASSERT_TRUE(runner.RunText(recorded, "recorded")) << err.str() << "\n" << recorded;
    EXPECT_EQ(replay.Engine().time.frameCount, play.session.Engine().time.frameCount);
    EXPECT_EQ(replay.Engine().scenes.ActiveScene().Name(), "DesertOutpost");
    EXPECT_EQ(Dump(*replay.Engine().prefs), live);
    // The walk, the look and the shots happened alike too.
    const auto where = [](app::Session& s) {
        return s.Engine().scenes.ActiveScene().FindPath("/Player")->GetTransform().Position();
    };
    EXPECT_LT((where(replay) - where(play.session)).Magnitude(), 1e-4f);
}

// A panel over the menu takes a tap on its empty parts: the menu's buttons under the daily
// calendar stay out of reach until it closes, as on a phone.
TEST(WindowTouches, ATapOnAPanelsEmptyPartPressesNothingUnderIt) {
    RecordedPlay play;
    if (!play.window->Ready()) GTEST_SKIP() << "no offscreen window here: " << play.window->Error();
    const platform::UiLayout& layout = play.window->GetRenderer()->Layout();
    play.Frames(130);
    ASSERT_TRUE(play.Click("/LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton"));
    play.Frames(5);
    play.window->Present();
    // The daily reward's calendar is up over the main menu.
    platform::Scene& scene = play.session.Engine().scenes.ActiveScene();
    GameObject* calendar = scene.FindPath("/LobbyCanvas/Panels/RewardPanel");
    GameObject* menu = scene.FindPath("/LobbyCanvas/Panels/MainMenuPanel");
    ASSERT_TRUE(calendar && calendar->ActiveInHierarchy());
    ASSERT_TRUE(menu && menu->ActiveInHierarchy());
    const platform::UiRect* calendarRect = layout.RectOf(*calendar);
    ASSERT_NE(calendarRect, nullptr);
    // A point on a menu button that the calendar covers where none of its own controls lies.
    std::vector<platform::UiRect> calendarControls;
    for (const platform::UiElement& element : layout.Elements())
        if (element.object->GetComponent<platform::Button>() &&
            element.object->GetTransform().IsChildOf(calendar->GetTransform()))
            calendarControls.push_back(element.rect);
    GameObject* under = nullptr;
    platform::Vec2 at{};
    for (const platform::UiElement& element : layout.Elements()) {
        if (under || !element.object->GetComponent<platform::Button>() ||
            !element.object->GetTransform().IsChildOf(menu->GetTransform()))
            continue;
        for (float u = 0.1f; u < 1.0f && !under; u += 0.2f)
            for (float v = 0.1f; v < 1.0f && !under; v += 0.2f) {
                const platform::Vec2 p{element.rect.x + u * element.rect.width, element.rect.y + v * element.rect.height};
                bool onControl = false;
                for (const platform::UiRect& r : calendarControls) onControl = onControl || r.Contains(p);
                if (calendarRect->Contains(p) && !onControl) {
                    under = element.object;
                    at = p;
                }
            }
    }
    ASSERT_NE(under, nullptr) << "no menu button lies under the calendar's empty part";
    const std::string before = Dump(*play.session.Engine().prefs);
    play.Finish();
    play.script.str("");
    play.window->Input().FingerDown(1, at, layout);
    play.window->Input().FingerUp(1, at, layout);
    play.Frames(200);
    EXPECT_EQ(play.Finish(), "frames 200\n") << under->Name() << " was pressed through the calendar";
    EXPECT_TRUE(calendar->ActiveInHierarchy());
    EXPECT_EQ(Dump(*play.session.Engine().prefs), before);
}

}  // namespace
