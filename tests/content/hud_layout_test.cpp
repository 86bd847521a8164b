// The in-game display of a career level as a phone player holds it, laid out at the shapes of
// screen people play on: a 16:9 phone, a modern 19.5:9 one and a 4:3 tablet. Every control a thumb
// presses is on screen, apart from every other and from the readouts, large enough for a thumb,
// and shows a picture or a word. The rule for a thumb: 9 mm across on a phone of about 400 dpi
// held at 1080 pixels high is 142 pixels; the canvas scales with the window's height, so at any
// height a control must be at least 142 x height / 1080 pixels across.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/session.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"

using platform::GameObject;
using platform::UiRect;

namespace {

constexpr float kThumbMillimetres = 9.0f;
constexpr float kPhoneDpi = 400.0f;
constexpr float kPhoneHeight = 1080.0f;
/// The move stick: an image a touch on the left half drives, its direction pad's steps inside it.
constexpr const char* kStick = "/UiCanvas/Gameplay/TouchControls/Joystick";
/// The readouts no control may cover.
constexpr const char* kReadouts[] = {
    "/PlayerCanvas/HealthHeart", "/PlayerCanvas/HealthBar",  "/PlayerCanvas/Health",
    "/PlayerCanvas/AmmoBullet",  "/PlayerCanvas/Ammo",       "/UiCanvas/Gameplay/TopPlate",
    "/UiCanvas/Gameplay/MiniMap",
};

std::string PathOf(const GameObject& object) {
    std::string path;
    for (const GameObject* at = &object; at; at = at->Parent()) path = "/" + at->Name() + path;
    return path;
}

bool IsControl(const GameObject& object) {
    const auto* button = object.GetComponent<platform::Button>();
    return (button && button->interactable && button->IsActiveAndEnabled()) ||
           object.GetComponent<platform::HoldButton>() || PathOf(object) == kStick;
}

/// Inside another control: a held control's press and release, the stick's steps, an offer
/// on its button. These are touched as the control they are in.
bool InsideAControl(const GameObject& object) {
    for (const GameObject* up = object.Parent(); up; up = up->Parent())
        if (IsControl(*up)) return true;
    return false;
}

bool ShowsSomething(const GameObject& object) {
    if (const auto* image = object.GetComponent<platform::Image>();
        image && (!image->icon.empty() || !image->sprite.empty()))
        return true;
    for (const auto& child : object.Children())
        if (const auto* text = child->GetComponent<platform::Text>(); text && text->Enabled() && !text->text.empty())
            return true;
    return false;
}

float Overlap(const UiRect& a, const UiRect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

class HudLayout : public ::testing::Test {
protected:
    HudLayout() : session_(Options()), runner_(session_, out_, err_) {}

    bool Run(std::string_view text) { return runner_.RunText(text, "hud.scn"); }
    platform::Engine& Engine() { return session_.Engine(); }

    struct Piece {
        std::string path;
        UiRect rect;
    };
    /// The controls a touch can press now, and the readouts, where a screen of that size has them.
    void Lay(float width, float height, std::vector<Piece>& controls, std::vector<Piece>& readouts) {
        layout_.Update(Engine().scenes, width, height);
        for (const platform::UiElement& element : layout_.Elements()) {
            const GameObject& object = *element.object;
            if (!object.ActiveInHierarchy() || !IsControl(object) || InsideAControl(object)) continue;
            controls.push_back({PathOf(object), element.rect});
            EXPECT_TRUE(ShowsSomething(object)) << PathOf(object) << " shows neither a picture nor a word";
        }
        for (const char* path : kReadouts) {
            const GameObject* object = Engine().scenes.ActiveScene().FindPath(path);
            const UiRect* rect = object ? layout_.RectOf(*object) : nullptr;
            ASSERT_NE(rect, nullptr) << path << " is not on the screen";
            readouts.push_back({path, *rect});
        }
    }

private:
    static app::SessionOptions Options() {
        app::SessionOptions options;
        options.manualClock = true;
        return options;
    }

    std::ostringstream out_;
    std::ostringstream err_;
    app::Session session_;
    app::ScenarioRunner runner_;
    platform::UiLayout layout_;
};

TEST_F(HudLayout, EveryThumbControlIsOnScreenLargeAndApartAtEveryShape) {
    ASSERT_TRUE(Run("mode career 0\nload DesertOutpost\nwait 3\n"));
    const struct {
        const char* shape;
        float width, height;
    } screens[] = {{"16:9", 1280, 720}, {"19.5:9", 2340, 1080}, {"4:3", 1024, 768}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.shape);
        std::vector<Piece> controls, readouts;
        Lay(screen.width, screen.height, controls, readouts);
        ASSERT_GE(controls.size(), 10u) << "the display's controls are not all there";
        const float thumb = kThumbMillimetres / 25.4f * kPhoneDpi * screen.height / kPhoneHeight;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const Piece& a = controls[i];
            EXPECT_TRUE(a.rect.x >= 0.0f && a.rect.y >= 0.0f && a.rect.x + a.rect.width <= screen.width &&
                        a.rect.y + a.rect.height <= screen.height)
                << a.path << " lies off the screen";
            EXPECT_GE(std::min(a.rect.width, a.rect.height), thumb) << a.path << " is smaller than a thumb";
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_EQ(Overlap(a.rect, controls[j].rect), 0.0f) << a.path << " overlaps " << controls[j].path;
            for (const Piece& readout : readouts)
                EXPECT_EQ(Overlap(a.rect, readout.rect), 0.0f) << a.path << " covers " << readout.path;
        }
    }
}

}  // namespace
