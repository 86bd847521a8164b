// Where the interface puts every widget on the screen: rectangles hung from their anchors, the
// automatic column for widgets without one, what is left out, the canvases' draw order and what
// a touch at a point hits.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/test_fixture.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"

namespace platform::test {
namespace {

// Takes a pointer because RectOf returns null for an object the layout left out; that case fails
// with "not laid out" instead of dereferencing null. The four numbers are compared one by one,
// each within the tolerance, and a mismatch prints both rectangles whole.
testing::AssertionResult SameRect(const UiRect* actual, UiRect expected, float tolerance = 0.01f) {
    if (!actual) return testing::AssertionFailure() << "not laid out";
    const bool same = std::fabs(actual->x - expected.x) <= tolerance &&
                      std::fabs(actual->y - expected.y) <= tolerance &&
                      std::fabs(actual->width - expected.width) <= tolerance &&
                      std::fabs(actual->height - expected.height) <= tolerance;
    if (same) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "{" << actual->x << ", " << actual->y << ", " << actual->width
                                       << ", " << actual->height << "} is not {" << expected.x << ", "
                                       << expected.y << ", " << expected.width << ", " << expected.height
                                       << "}";
}

// Turns an expectation for 1280 x 720 into one for a screen k times as large. Position and size
// grow together because the layout's scale is also k there: {590, 310, 100, 100} becomes {1180,
// 620, 200, 200} at k = 2.
UiRect Times(UiRect r, float k) { return {r.x * k, r.y * k, r.width * k, r.height * k}; }

// One rectangle with its inputs and its outcome. Anchors, pivot and position count y upwards from
// the bottom, while the expected rectangle counts y downwards from the top, so a positive
// position.y gives a smaller expected y.
struct RectCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta;
    Vec2 position;
    Vec2 scale;
    /// On the reference screen, 1280 x 720, y from the top.
    UiRect expected;
};

// Position row: the anchor is at (640, 360) on screen, {10, 20} moves the pivot to (650, 340), and
// 100 x 50 centred there starts at (600, 315). Where the anchors differ, sizeDelta is added to the
// span between them: along the top, 1280 - 40 = 1240 wide, and the centred pivot leaves 20 on each
// side. Scale grows the size about the pivot, so a corner pivot keeps its corner in place.
const RectCase kRectCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {1, 1}, {590, 310, 100, 100}},
    {"position moves it right and up", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {1, 1},
     {600, 315, 100, 50}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {200, 80}, {16, 16}, {1, 1}, {16, 624, 200, 80}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {120, 60}, {-20, -10}, {1, 1}, {1140, 10, 120, 60}},
    {"pivot at its top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 40}, {0, 0}, {1, 1}, {640, 360, 100, 40}},
    {"scaled about a centred pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {2, 2},
     {540, 310, 200, 100}},
    {"scaled about a corner pivot", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {0, 0}, {2, 2}, {0, 620, 200, 100}},
    {"stretched along the top", {0, 1}, {1, 1}, {0.5f, 1}, {-40, 60}, {0, 0}, {1, 1}, {20, 0, 1240, 60}},
    {"stretched over all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1, 1}, {0, 0, 1280, 720}},
    {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {0, 0}, {1, 1}, {50, 50, 1180, 620}},
    {"stretched over part", {0.25f, 0}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1, 1}, {320, 360, 640, 360}},
};

// Tests build objects in a live scene, call Lay, then ask the layout for rectangles, draw order or
// the button at a point. The layout works from the objects as they stood at the last Lay, so a
// test that moves, hides or shows something must lay out again before checking it.
class LayoutTest : public EngineTest {
protected:
    // The scene must exist before a test body creates its first object, since the helpers below
    // name no scene.
    LayoutTest() { LiveScene(); }

    // Makes a canvas at the root of the scene. Canvases of equal order are drawn in scene order,
    // so the order in which a test calls this matters.
    static GameObject* MakeCanvas(std::string_view name, int order = 0) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<Canvas>()->sortingOrder = order;
        return object;
    }

    // Anchors, pivot and size belong to the RectTransform, but position and scale go through the
    // object's ordinary transform, where the layout reads them. Position is in reference units
    // with y up, so it too is multiplied on a larger screen.
    static GameObject* MakeRect(std::string_view name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                                Vec2 pivot, Vec2 sizeDelta, Vec2 position = {}, Vec2 scale = {1, 1}) {
        GameObject* object = GameObject::Create(name, parent);
        RectTransform* rt = object->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = sizeDelta;
        object->GetTransform().SetLocalPosition({position.x, position.y, 0.0f});
        object->GetTransform().SetLocalScale({scale.x, scale.y, 1.0f});
        return object;
    }

    // The button gets no RectTransform, so its place comes from the automatic layout of whatever
    // it is put under.
    static Button* MakeButton(std::string_view name, GameObject* parent) {
        return GameObject::Create(name, parent)->AddComponent<Button>();
    }

    // The default size is the reference screen, where the scale is 1 and expected numbers need no
    // conversion.
    void Lay(float width = 1280, float height = 720) { layout.Update(engine.scenes, width, height); }

    /// The laid-out objects' names in draw order, and the canvas each belongs to.
    std::pair<std::vector<std::string>, std::vector<int>> Drawn() const {
        std::pair<std::vector<std::string>, std::vector<int>> drawn;
        for (const UiElement& element : layout.Elements()) {
            drawn.first.push_back(element.object->Name());
            // This is the canvas's place in the draw order, counted from 0, not its sortingOrder:
            // a canvas sorted at -1 can have index 0.
            drawn.second.push_back(element.canvas);
        }
        return drawn;
    }

    UiLayout layout;
};

TEST_F(LayoutTest, RectTransformsHangFromTheirAnchorsAtEveryScreenScale) {
    GameObject* canvas = MakeCanvas("Canvas");
    // Kept in the same order as kRectCases, so index i below names both an object and its
    // expectation.
    std::vector<GameObject*> objects;
    for (const RectCase& c : kRectCases)
        objects.push_back(MakeRect(c.what, canvas, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.position, c.scale));
    // The same objects are laid out twice, which also shows that a second Lay replaces the first
    // result rather than adding to it.
    for (const float k : {1.0f, 2.0f}) {
        Lay(1280 * k, 720 * k);
        EXPECT_FLOAT_EQ(layout.Scale(), k);
        // The canvas has an entry of its own and covers the whole screen, though it was given no
        // RectTransform.
        EXPECT_TRUE(SameRect(layout.RectOf(*canvas), {0, 0, 1280 * k, 720 * k}));
        for (std::size_t i = 0; i < objects.size(); ++i)
            EXPECT_TRUE(SameRect(layout.RectOf(*objects[i]), Times(kRectCases[i].expected, k)))
                << kRectCases[i].what << " at scale " << k;
    }
}

// At 1600 x 720 the height ratio is 1 and the width ratio 1.25; the scale must stay 1. The extra
// 320 units go to the anchors: the bar is 1600 - 40 = 1560 wide, and the corner's pivot, at (1590,
// 710) on screen, puts its left edge at 1490 and its top at 610.
TEST_F(LayoutTest, WiderScreenKeepsTheHeightScaleAndStretchesAnchorsAcrossTheWidth) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* bar = MakeRect("Bar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {-40, 60});
    GameObject* corner = MakeRect("Corner", canvas, {1, 0}, {1, 0}, {1, 0}, {100, 100}, {-10, 10});
    Lay(1600, 720);
    EXPECT_FLOAT_EQ(layout.Scale(), 1.0f);
    EXPECT_TRUE(SameRect(layout.RectOf(*bar), {20, 0, 1560, 60}));
    EXPECT_TRUE(SameRect(layout.RectOf(*corner), {1490, 610, 100, 100}));
}

// The box hangs from the bottom left, so its top is 720 - 100 - 200 = 420. Its top-right corner is
// then (500, 420); Close moves 10 in and 10 down and extends 50 left, to (440, 430). Inset loses
// 20 in each direction, 10 per side, and Deeper stands on Inset's bottom edge at 610, so its top
// is 600.
TEST_F(LayoutTest, NestedRectsHangFromTheirParentsRectangle) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect("Box", canvas, {0, 0}, {0, 0}, {0, 0}, {400, 200}, {100, 100});
    GameObject* close = MakeRect("Close", panel, {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10});
    GameObject* inset = MakeRect("Inset", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20});
    GameObject* deeper = MakeRect("Deeper", inset, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    for (const float k : {1.0f, 2.0f}) {
        Lay(1280 * k, 720 * k);
        EXPECT_TRUE(SameRect(layout.RectOf(*panel), Times({100, 420, 400, 200}, k)));
        EXPECT_TRUE(SameRect(layout.RectOf(*close), Times({440, 430, 50, 50}, k)));
        EXPECT_TRUE(SameRect(layout.RectOf(*inset), Times({110, 430, 380, 180}, k)));
        EXPECT_TRUE(SameRect(layout.RectOf(*deeper), Times({110, 600, 10, 10}, k)));
    }
}

TEST_F(LayoutTest, WidgetsWithoutRectsStandInACentredColumn) {
    GameObject* canvas = MakeCanvas("Canvas");
    std::vector<Button*> buttons;
    for (const char* name : {"Play", "Hidden", "Shop", "Settings"}) buttons.push_back(MakeButton(name, canvas));
    buttons[1]->GetGameObject().SetActive(false);  // takes no row
    for (const float k : {1.0f, 2.0f}) {
        Lay(1280 * k, 720 * k);
        // Three rows of 56 with gaps of 8, centred: 184 high from y = 268; 360 wide at 90%.
        const float tops[] = {268, 0, 332, 396};
        // Index 1 is the hidden button. Its entry in tops is a filler that is never compared, kept
        // so that the other indexes match the buttons.
        for (const std::size_t i : {0u, 2u, 3u})
            EXPECT_TRUE(SameRect(layout.RectOf(buttons[i]->GetGameObject()), Times({478, tops[i], 324, 56}, k)))
                << buttons[i]->GetGameObject().Name() << " at scale " << k;
        EXPECT_EQ(layout.RectOf(buttons[1]->GetGameObject()), nullptr);
    }
    // A local position nudges a row (y up) and a local scale grows it about its centre.
    buttons[0]->GetGameObject().GetTransform().SetLocalPosition({10, 20, 0});
    // Shop's row runs from 332 to 388, centred on (640, 360). Half the width is 162 and twice the
    // height 112, so it starts at (559, 304). Play's nudge leaves that centre where it was: these
    // adjustments do not push the other rows.
    buttons[2]->GetGameObject().GetTransform().SetLocalScale({0.5f, 2.0f, 1.0f});
    Lay();
    EXPECT_TRUE(SameRect(layout.RectOf(buttons[0]->GetGameObject()), {488, 248, 324, 56}));
    EXPECT_TRUE(SameRect(layout.RectOf(buttons[2]->GetGameObject()), {559, 304, 162, 112}));
}

// Eleven rows need 11 x 56 + 10 x 8 = 696, leaving 12 above and below; a twelfth would need 760.
// The two columns take 720 of 1280, so the first starts at 280, and a 324-wide button sits 18
// inside its column.
TEST_F(LayoutTest, ALongColumnWrapsIntoMoreColumns) {
    GameObject* canvas = MakeCanvas("Canvas");
    std::vector<Button*> buttons;
    for (int i = 0; i < 13; ++i) buttons.push_back(MakeButton("Level" + std::to_string(i), canvas));
    Lay();
    // Eleven rows fit in 720; the two columns of 360 are centred together.
    for (int i = 0; i < 13; ++i) {
        // Row numbers restart in the second column, and so does the top: button 12 is column 1,
        // row 1, at (658, 76). The short column is not centred by itself.
        const float column = static_cast<float>(i / 11), row = static_cast<float>(i % 11);
        EXPECT_TRUE(SameRect(layout.RectOf(buttons[i]->GetGameObject()),
                             {280 + 360 * column + 18, 12 + 64 * row, 324, 56}))
            << i;
    }
}

TEST_F(LayoutTest, WidgetPartsFillItAndItsTextsShareItInBands) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* card = MakeRect("Card", canvas, {0, 0}, {0, 0}, {0, 0}, {300, 90});
    // The image makes the card a widget, so its children are treated as its parts and not as rows
    // of a column.
    card->AddComponent<Image>();
    GameObject* glow = GameObject::Create("Glow", card);
    glow->AddComponent<Image>();
    GameObject* title = GameObject::Create("Title", card);
    title->AddComponent<Text>();
    GameObject* value = GameObject::Create("Value", card);
    value->AddComponent<Text>();
    GameObject* note = GameObject::Create("Note", card);
    note->AddComponent<Text>();
    Lay();
    // Glow is an image, so it fills the card and takes no band. The three texts then divide the
    // height of 90 into bands of 30, in child order from the top.
    EXPECT_TRUE(SameRect(layout.RectOf(*glow), {0, 630, 300, 90}));
    EXPECT_TRUE(SameRect(layout.RectOf(*title), {0, 630, 300, 30}));
    EXPECT_TRUE(SameRect(layout.RectOf(*value), {0, 660, 300, 30}));
    EXPECT_TRUE(SameRect(layout.RectOf(*note), {0, 690, 300, 30}));

    // One text alone has the whole widget.
    value->SetActive(false);
    // Bands are counted over active texts, so with two of three switched off the title gets the
    // full 90.
    note->SetActive(false);
    Lay();
    EXPECT_TRUE(SameRect(layout.RectOf(*title), {0, 630, 300, 90}));
}

TEST_F(LayoutTest, GroupsBesideWidgetsPutTheWidgetsInARowAlongTheBottom) {
    GameObject* canvas = MakeCanvas("Canvas");
    // Grid has no widget component of its own, which makes it a group: it gets an area to lay its
    // children out in, and the buttons beside it are moved out of that area.
    GameObject* grid = GameObject::Create("Grid", canvas);
    Button* first = MakeButton("Level1", grid);
    MakeButton("Level2", grid);
    Button* back = MakeButton("Back", canvas);
    Button* next = MakeButton("Next", canvas);
    Lay();
    // A band of 56 + 2 x 8 along the bottom; two cells of 270 centred, each 90% wide.
    EXPECT_TRUE(SameRect(layout.RectOf(back->GetGameObject()), {383.5f, 656, 243, 56}));
    // The two cells span 370 to 910. Each button is 243 wide in a cell of 270, 13.5 in from its
    // side, so Next starts at 640 + 13.5. The band of 72 leaves 648 for the grid, and the 8 of
    // padding puts the buttons at 656.
    EXPECT_TRUE(SameRect(layout.RectOf(next->GetGameObject()), {653.5f, 656, 243, 56}));
    EXPECT_TRUE(SameRect(layout.RectOf(*grid), {0, 0, 1280, 648}));
    // The group's own widgets stand in its column, above the row.
    const UiRect* inGrid = layout.RectOf(first->GetGameObject());
    // Stops the test here if the button was not placed, because the next lines read through the
    // pointer.
    ASSERT_NE(inGrid, nullptr);
    EXPECT_LE(inGrid->y + inGrid->height, 648.0f);
    EXPECT_NEAR(inGrid->Center().x, 640.0f, 0.01f);
}

// Covers four ways to be left out: an inactive canvas object, a disabled Canvas component, an
// inactive parent, and no canvas above at all. In each case the buttons themselves stay active, so
// it is their surroundings that exclude them.
TEST_F(LayoutTest, InactiveObjectsAndCanvasesAreLeftOut) {
    GameObject* shown = MakeCanvas("Shown");
    GameObject* off = MakeCanvas("Off");
    GameObject* disabled = MakeCanvas("Disabled");
    disabled->GetComponent<Canvas>()->SetEnabled(false);
    MakeButton("InOff", off);
    MakeButton("InDisabled", disabled);
    GameObject* hiddenPanel = GameObject::Create("HiddenPanel", shown);
    Button* underHidden = MakeButton("UnderHidden", hiddenPanel);
    Button* visible = MakeButton("Visible", shown);
    GameObject* notUi = GameObject::Create("World");
    MakeButton("NotOnACanvas", notUi);
    off->SetActive(false);
    hiddenPanel->SetActive(false);
    Lay();
    std::vector<std::string> placed;
    for (const UiElement& element : layout.Elements()) placed.push_back(element.object->Name());
    EXPECT_EQ(placed, (std::vector<std::string>{"Shown", "Visible"}));
    EXPECT_EQ(layout.RectOf(underHidden->GetGameObject()), nullptr);
    EXPECT_EQ(layout.ButtonAt(layout.RectOf(visible->GetGameObject())->Center()), visible);

    off->SetActive(true);
    Lay();
    // Off and InOff join Shown and Visible. The disabled canvas, the hidden panel and the object
    // outside any canvas still add nothing.
    EXPECT_EQ(layout.Elements().size(), 4u);
}

// Hud and Popup share order 5, so the earlier one in the scene comes first, while Backdrop moves
// ahead of both with -1. Within a canvas, a parent comes before its children.
TEST_F(LayoutTest, CanvasesAreDrawnBySortingOrderThenSceneOrderEachParentsFirst) {
    GameObject* hud = MakeCanvas("Hud", 5);
    GameObject* back = MakeCanvas("Backdrop", -1);
    GameObject* popup = MakeCanvas("Popup", 5);
    GameObject* panel = GameObject::Create("Panel", back);
    MakeButton("Inner", panel);
    GameObject* nested = GameObject::Create("Nested", hud);
    nested->AddComponent<Canvas>()->sortingOrder = -100;  // drawn with its canvas, not before it
    MakeButton("Fire", nested);
    Lay();
    const auto [order, canvases] = Drawn();
    EXPECT_EQ(order, (std::vector<std::string>{"Backdrop", "Panel", "Inner", "Hud", "Nested", "Fire", "Popup"}));
    // Nested shares index 1 with Hud: a nested canvas that does not override the sorting forms no
    // drawing group of its own.
    EXPECT_EQ(canvases, (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
    (void)popup;
}

TEST_F(LayoutTest, ACanvasThatOverridesTheSortingIsDrawnAndTouchedAtItsOwnOrder) {
    GameObject* hud = MakeCanvas("Hud", 0);
    GameObject* display = MakeCanvas("Display", 1);
    GameObject* windows = MakeCanvas("Windows", 3);
    GameObject* offer = MakeRect("Offer", hud, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0});
    auto* own = offer->AddComponent<Canvas>();
    own->sortingOrder = 3;
    // Without this flag the order of a nested canvas is ignored, as the previous test shows. With
    // it, Offer and its children leave Hud's group and are sorted among the root canvases.
    own->overrideSorting = true;
    Button* take = MakeButton("Take", offer);
    MakeButton("Fire", hud);
    // The display's button lies over the offer's place, as the player's readouts do.
    GameObject* cover = MakeRect("Cover", display, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Cover stretches over the whole screen, so the centre of Offer lies under it unless Offer is
    // drawn later.
    cover->AddComponent<Button>();
    MakeButton("Resume", windows);
    Lay();
    const auto [order, canvases] = Drawn();
    // Over the display, after the windows canvas of the same order that the scenes hold first,
    // and laid out in its parent's place.
    EXPECT_EQ(order, (std::vector<std::string>{"Hud", "Fire", "Display", "Cover", "Windows", "Resume",
                                               "Offer", "Take"}));
    EXPECT_EQ(canvases, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3}));
    const UiRect* place = layout.RectOf(*offer);
    ASSERT_NE(place, nullptr);
    EXPECT_FLOAT_EQ(place->width, 400.0f * layout.Scale());
    // Resume, alone in its canvas's column, is centred on this same point, as is Cover. Getting
    // Take shows that touches follow the draw order past both.
    EXPECT_EQ(layout.ButtonAt(place->Center()), take);

    // Without the override it is drawn, and touched, with its canvas again: under the display.
    own->overrideSorting = false;
    Lay();
    EXPECT_NE(layout.ButtonAt(place->Center()), take);
}

// Below spans x 540 to 740 and Above 590 to 790, both y 310 to 410. So x = 665 is inside both and
// x = 550 in Below alone. Label spans 480 to 680, which puts it over both points.
TEST_F(LayoutTest, ButtonAtPicksTheTopmostPressableButtonAndReportsSliders) {
    GameObject* canvas = MakeCanvas("Canvas");
    const auto at = [&](std::string_view name, Vec2 position) {
        return MakeRect(name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, position);
    };
    Button* below = at("Below", {0, 0})->AddComponent<Button>();
    Button* above = at("Above", {50, 0})->AddComponent<Button>();
    Slider* slider = at("Volume", {0, 200})->AddComponent<Slider>();
    Button* underSlider = at("UnderSlider", {0, 200})->AddComponent<Button>();
    // The slider comes after, so it is drawn over the button it shares a place with.
    slider->GetGameObject().GetTransform().SetSiblingIndex(canvas->ChildCount() - 1);
    at("Label", {-60, 0})->AddComponent<Text>();  // drawn on top but takes no touch
    Lay();
    const Vec2 overlap{640 + 25, 360};
    const Vec2 onlyBelow{640 - 90, 360};
    const Vec2 onSlider{640, 160};
    const Vec2 nothing{20, 20};

    Slider* hit = nullptr;
    EXPECT_EQ(layout.ButtonAt(overlap, &hit), above);
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(layout.ButtonAt(onlyBelow), below);
    EXPECT_EQ(layout.ButtonAt(nothing, &hit), nullptr);
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(layout.ButtonAt(onSlider, &hit), nullptr);
    // The slider comes back through the second argument while the button result is null, so a
    // caller can tell a slider from empty space.
    EXPECT_EQ(hit, slider);
    // Asked without room for a slider, the slider still hides what lies under it.
    EXPECT_EQ(layout.ButtonAt(onSlider), nullptr);

    // No Lay follows these changes: interactable and enabled are read when the point is tested,
    // unlike positions and active state, which wait for the next layout. A button that cannot be
    // pressed lets the touch through to the one below.
    above->interactable = false;
    EXPECT_EQ(layout.ButtonAt(overlap), below);
    above->interactable = true;
    above->SetEnabled(false);
    EXPECT_EQ(layout.ButtonAt(overlap), below);
    slider->interactable = false;
    EXPECT_EQ(layout.ButtonAt(onSlider, &hit), underSlider);
    // hit still held the slider from the earlier call, so this shows that ButtonAt clears it when
    // no slider takes the touch.
    EXPECT_EQ(hit, nullptr);
}

// A window over a button: a touch on the window's empty part, over the button, reaches the
// button only when the window lets touches through. Its name says nothing either way.
TEST_F(LayoutTest, APanelThatBlocksTouchesHidesWhatLiesUnderIt) {
    struct Case {
        const char* what;
        bool panel;
        bool enabled;
        bool blocks;
        bool reached;
    };
    // Blocking needs all three: a Panel component, that component enabled, and blocksTouches set.
    // Each row after the first takes away one of them, and the touch then reaches the button
    // below.
    const Case cases[] = {
        {"a panel", true, true, true, false},
        {"a panel letting touches through", true, true, false, true},
        {"a panel whose flag is switched off", true, false, true, true},
        {"a container only named like a panel", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* canvas = MakeCanvas("Canvas");
        const Vec2 centre{0.5f, 0.5f};
        Button* under =
            MakeRect("Under", canvas, centre, centre, centre, {200, 100})->AddComponent<Button>();
        // Every case uses the same name and covers the full screen, so only the Panel and its
        // settings can change the result.
        GameObject* window = MakeRect("PausePanel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        if (c.panel) {
            Panel* panel = window->AddComponent<Panel>();
            panel->blocksTouches = c.blocks;
            panel->SetEnabled(c.enabled);
        }
        Button* onIt =
            MakeRect("Resume", window, {0, 0}, {0, 0}, {0, 0}, {100, 50})->AddComponent<Button>();
        Lay();
        EXPECT_EQ(BlocksTouches(*window), !c.reached);
        bool covered = false;
        EXPECT_EQ(layout.ButtonAt({640, 360}, nullptr, &covered), c.reached ? under : nullptr);
        // True in every row: either the window stops the touch or the button under it takes it.
        EXPECT_TRUE(covered);
        EXPECT_EQ(layout.ButtonAt({50, 690}), onIt) << "its own controls still take touches";
        EXPECT_EQ(layout.ButtonAt({1200, 40}, nullptr, &covered), nullptr);
        // At (1200, 40) there is nothing but the window, so covered follows its blocking alone.
        // covered was true before the call, so a false here was written by ButtonAt.
        EXPECT_EQ(covered, !c.reached) << "an empty part of the window is no view of the game";
        canvas->SetActive(false);  // out of the next case's way
    }
}

// A held control is found from either of its buttons through its own handles; a button merely
// named like a part is an ordinary button. Its face, where no part lies, presses it too.
TEST_F(LayoutTest, AHeldControlIsFoundFromItsPressAndReleaseButtons) {
    GameObject* canvas = MakeCanvas("Canvas");
    const Vec2 centre{0.5f, 0.5f};
    GameObject* zoom = MakeRect("ZoomBtn", canvas, centre, centre, centre, {200, 100});
    zoom->AddComponent<Image>();
    HoldButton* hold = zoom->AddComponent<HoldButton>();
    Button* down =
        MakeRect("Down", zoom, {0, 0}, {0.5f, 1}, centre, {0, 0})->AddComponent<Button>();
    Button* up = MakeButton("Up", MakeRect("Inner", zoom, {0.5f, 0}, {1, 1}, centre, {0, 0}));
    // The control knows its parts by these two handles. HoldOf goes by them, which is why the
    // buttons in Other get null despite their names.
    hold->press = down;
    hold->release = up;
    GameObject* other = MakeRect("Other", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    Button* namedLikeAPart = MakeButton("PointerDown", other);
    MakeButton("PointerUp", other);

    EXPECT_EQ(HoldOf(*down), hold);
    EXPECT_EQ(HoldOf(*up), hold) << "found however deep the part sits";
    EXPECT_EQ(HoldOf(*namedLikeAPart), nullptr);
    EXPECT_TRUE(IsWidget(*zoom));

    // The parts cover the face's left half and, through a group, its right half; moving the
    // press part away leaves the face to press it.
    Lay();
    EXPECT_EQ(layout.ButtonAt({600, 360}), down);
    // Closing the anchors to one point with a zero sizeDelta leaves Down with no area. Up is
    // hidden as well, since it would otherwise lie in the right half, where the next touch lands.
    down->GetGameObject().GetComponent<RectTransform>()->anchorMax = {0, 0};
    up->GetGameObject().SetActive(false);
    Lay();
    // The touch at x = 700 now meets the bare face, which runs from 540 to 740, and the answer is
    // still the press button, though it has no area there.
    EXPECT_EQ(layout.ButtonAt({700, 360}), down);
    down->interactable = false;
    // The face presses on behalf of the press button, so when that button is not interactable the
    // face takes no press either.
    EXPECT_EQ(layout.ButtonAt({700, 360}), nullptr);
}

}  // namespace
}  // namespace platform::test
