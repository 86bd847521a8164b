// Every lobby screen as a player opens it, drawn offscreen at 1280 x 720 and read for the rules
// each screen keeps: no two controls a player can reach overlap, every button reads a word or
// shows a picture (never its object's name) and no text comes out under 14 px.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/offscreen_screen.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"

namespace {

using platform::GameObject;
using platform::UiElement;
using platform::UiRect;

/// The smallest text a player must read on a screen 720 pixels high.
constexpr float kSmallestText = 14.0f;

// Climbs from the object to its root, putting each name in front, so the result has the form
// "/LobbyCanvas/Panels/ShopPanel" that Find takes.
std::string PathOf(const GameObject& object) {
    std::string path;
    for (const GameObject* up = &object; up; up = up->Parent()) path = "/" + up->Name() + path;
    return path;
}

// The climb starts at the object itself, so an object counts as inside itself as well as inside
// its ancestors.
bool Inside(const GameObject& object, const GameObject& outer) {
    for (const GameObject* up = &object; up; up = up->Parent())
        if (up == &outer) return true;
    return false;
}

// The shared area in square pixels. Both extents must be positive before they are multiplied:
// rectangles apart in both directions have two negative ones, whose product would look like an
// overlap. Two 100 x 40 rectangles side by side at x 0 and x 90 share 10 x 40 = 400; ones that
// merely touch share 0.
float Overlap(const UiRect& a, const UiRect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

// A failed ASSERT in Check returns from Check alone, so the test goes on to its next step;
// SCOPED_TRACE is what ties a failure to its screen.
class LobbyScreens : public OffscreenScreen {
protected:
    /// Draws the screen as it stands and checks its rules; `screen` names it in the failures.
    void Check(const std::string& screen) {
        SCOPED_TRACE(screen);
        // The pixels are thrown away. The call is here for its drawing, which brings the layout
        // and the list of printed texts up to the present screen.
        Capture();
        const platform::Renderer& renderer = *window_->GetRenderer();
        const std::vector<UiElement>& elements = renderer.Layout().Elements();
        ASSERT_EQ(window_->Height(), 720);
        // What a window drawn later covers is out of the player's reach and sight.
        const auto covered = [&](std::size_t index) {
            // Only the centre decides: a control with an edge under a window but its middle free
            // still counts as reachable. A window never covers what it holds itself.
            const GameObject& object = *elements[index].object;
            const platform::Vec2 centre = elements[index].rect.Center();
            for (std::size_t later = index + 1; later < elements.size(); ++later) {
                const GameObject& window = *elements[later].object;
                if (platform::BlocksTouches(window) && !Inside(object, window) &&
                    elements[later].rect.Contains(centre))
                    return true;
            }
            return false;
        };
        // Indices rather than pointers, because covered() needs each element's place in the
        // drawing order.
        std::vector<std::size_t> controls;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const GameObject& object = *elements[i].object;
            const auto* button = object.GetComponent<platform::Button>();
            const auto* slider = object.GetComponent<platform::Slider>();
            if (((button && button->Enabled()) || (slider && slider->Enabled())) && !covered(i))
                controls.push_back(i);
        }
        ASSERT_FALSE(controls.empty()) << "nothing to press";
        // Starting b after a takes each pair once and never sets a control against itself.
        for (std::size_t a = 0; a < controls.size(); ++a) {
            for (std::size_t b = a + 1; b < controls.size(); ++b) {
                const UiElement& one = elements[controls[a]];
                const UiElement& other = elements[controls[b]];
                // A control built inside another lies over it by design.
                if (Inside(*one.object, *other.object) || Inside(*other.object, *one.object)) continue;
                // Under one square pixel is let through, so edges that meet with a rounding error
                // do not fail.
                EXPECT_LT(Overlap(one.rect, other.rect), 1.0f)
                    << PathOf(*one.object) << " overlaps " << PathOf(*other.object);
            }
        }
        for (const std::size_t i : controls) {
            const GameObject& object = *elements[i].object;
            // Sliders take part in the overlap check above but need no caption.
            if (!object.GetComponent<platform::Button>()) continue;
            // Words are sought on the button and its direct children only; a text nested deeper
            // does not count as its caption.
            std::vector<const platform::Text*> words;
            if (const auto* text = object.GetComponent<platform::Text>()) words.push_back(text);
            for (const auto& child : object.Children())
                if (const auto* text = child->GetComponent<platform::Text>(); text && child->ActiveSelf())
                    words.push_back(text);
            bool worded = false;
            for (const platform::Text* text : words) {
                worded = worded || !text->text.empty();
                // Every text found is compared, so a second label that repeats the object's name
                // fails even beside a proper one.
                EXPECT_NE(text->text, object.Name()) << PathOf(object) << " reads its own name";
            }
            // Without a word, its picture says what it does (the renderer prints the name of a
            // button that has neither, which the check of the printed texts below refuses).
            const auto* image = object.GetComponent<platform::Image>();
            EXPECT_TRUE(worded || (image && !image->sprite.empty())) << PathOf(object) << " has no caption";
        }
        for (const platform::PrintedText& printed : renderer.Printed()) {
            // A printed text knows its object but not its index, so the element is looked up
            // first. Texts with no element in the layout are passed over.
            const auto at = std::find_if(elements.begin(), elements.end(),
                                         [&](const UiElement& e) { return e.object == printed.object; });
            if (at == elements.end() || covered(static_cast<std::size_t>(at - elements.begin()))) continue;
            EXPECT_FALSE(printed.fromName) << PathOf(*printed.object) << " shows its object's name as its caption";
            const auto* text = printed.object->GetComponent<platform::Text>();
            // This holds for every uncovered text in the layout, not just those on controls.
            EXPECT_GE(printed.pixels, kSmallestText)
                << PathOf(*printed.object) << " \"" << (text ? text->text : std::string()) << "\" is too small to read";
        }
    }

    // Active here includes all the ancestors. A missing object gives false after Find has already
    // recorded its own failure.
    bool On(const std::string& path) {
        GameObject* object = Find(path);
        return object && object->ActiveInHierarchy();
    }
};

constexpr const char* kPanels = "/LobbyCanvas/Panels/";

// One session runs through the whole tour, so each step starts from the screen the last one left.
// The ASSERTs between stop the tour where a screen did not open, since a failed click inside Play
// does not end the test by itself.
TEST_F(LobbyScreens, EveryLobbyScreenKeepsItsControlsApartNamedAndReadable) {
    const std::string panels = kPanels;
    // The frames after the click let the screen change before it is read.
    const auto click = [&](const std::string& button) { Play("click " + panels + button + "\nframes 3\n"); };
    Play("wait 2\nframes 1\n");
    ASSERT_TRUE(On(panels + "PrivacyPolicyPanel"));
    Check("the privacy notice");

    click("PrivacyPolicyPanel/AcceptButton");
    // A first visit opens the calendar over the main menu.
    ASSERT_TRUE(On(panels + "RewardPanel"));
    Check("the reward calendar");
    click("RewardPanel/ClaimButton");
    Check("the reward calendar as today's prize is claimed");
    // The calendar puts itself away once the claim has played.
    Play("until 5 active " + panels + "RewardPanel false\n");
    ASSERT_TRUE(On(panels + "MainMenuPanel/ShopButton"));
    Check("the main menu");

    // The notice sits inside the main menu's own panel and is closed before the menu is used
    // again.
    click("MainMenuPanel/MultiplayerButton");
    ASSERT_TRUE(On(panels + "MainMenuPanel/WarningObj"));
    Check("the coming-soon notice");
    click("MainMenuPanel/WarningObj/CloseButton");

    click("MainMenuPanel/VehicleButton");
    ASSERT_TRUE(On(panels + "VehiclePanel"));
    Check("the vehicle screen");
    click("VehiclePanel/RightButton");
    Check("the vehicle screen on a vehicle for sale");
    click("VehiclePanel/BackButton");

    click("MainMenuPanel/ShopButton");
    ASSERT_TRUE(On(panels + "ShopPanel"));
    Check("the shop");
    click("ShopPanel/WeaponStore/NextButton");
    Check("the shop on a weapon for sale");
    click("ShopPanel/GunStoreButton");
    ASSERT_TRUE(On(panels + "GunStorePanel"));
    Check("the weapon store");
    click("GunStorePanel/WeaponSelection/WeaponButtons/GunButton3");
    Check("the weapon store on a weapon for sale");
    // Two steps back: the weapon store was opened from the shop, which has to be left in its turn.
    click("GunStorePanel/CloseButton");
    click("ShopPanel/BackButton");

    click("MainMenuPanel/SettingsButton");
    ASSERT_TRUE(On(panels + "SettingsPanel"));
    Check("the settings");
    click("SettingsPanel/CreditsButton");
    ASSERT_TRUE(On(panels + "CreditsPanel"));
    Check("the credits");
    click("CreditsPanel/CloseButton");
    click("SettingsPanel/BackButton");

    // Today's prize was claimed above, so this time the calendar is left by its back button.
    click("MainMenuPanel/RewardButton");
    Check("the reward calendar opened from the menu");
    click("RewardPanel/BackButton");

    click("MainMenuPanel/ExitButton");
    ASSERT_TRUE(On(panels + "ExitPanel"));
    Check("the question before quitting");
    // Answering no keeps the game running for the screens still to come.
    click("ExitPanel/NoButton");

    click("MainMenuPanel/PlayButton");
    // The choice appears after a delay longer than the click's three frames, so its panel is
    // waited for.
    Play("until 3 active " + panels + "PlayChoicePanel true\n");
    Check("the play choice");
    click("PlayChoicePanel/StoryButton");
    Play("until 7 active " + panels + "StoryPanel/Fog false\n");
    Check("the story missions");
    click("StoryPanel/MissionScroller/Missions/MissionBtn0");
    Check("the story missions with one chosen");
    click("StoryPanel/BackBtn");

    click("MainMenuPanel/PlayButton");
    Play("until 3 active " + panels + "PlayChoicePanel true\n");
    click("PlayChoicePanel/CareerButton");
    // This fog hangs directly under the canvas, not under the panels as the story's does, so its
    // path is written in full.
    Play("until 7 active /LobbyCanvas/Fog false\n");
    click("LevelSelectionPanel/Chapters/Chapter0");
    ASSERT_TRUE(On(panels + "LevelSelectionPanel"));
    Check("the level screen");
}

}  // namespace
