/*
 * Gives the lobby's screens their places, frames and words. LayOutLobbyScreens finds the Panels
 * node and hands it to one function per screen, which looks up its own panel there and returns
 * early when that is missing. Buttons come mostly as tables of Control, which Apply walks to pin,
 * frame and caption each one, while texts go through Place, which pins and inks them. Objects are
 * reached by name, so a renamed node drops out of the layout. Nothing is remembered between calls:
 * the object tree holds the result.
 */
#include "content/lobby_screens.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/lobby_theme.h"
#include "content/pieces.h"
#include "platform/ui/ui.h"

namespace content {
namespace {

using platform::GameObject;
using platform::Vec2;
using Frame = platform::UiFrame;
using theme::Ink;

using namespace anchor;

// Where the screens keep their common pieces, in canvas units of the 1280 x 720 screen.
/// A button of the bottom row, and the screen's action button at its right end.
constexpr Vec2 kRowButton{200.0f, 64.0f};
// Taller than a row button, so along the bottom the tables set it at y 56 where the row has 50: 56
// - 38 and 50 - 32 both put the lower edge at 18.
constexpr Vec2 kActionButton{260.0f, 76.0f};
// Height of a row button's middle above the bottom edge. Across, the 220 step of RowX under 200
// wide buttons leaves 20 between neighbours; the fourth ends at 880, short of the action button,
// which starts at 1280 - 150 - 130 = 1000.
constexpr float kRowY = 50.0f;
/// The x of the bottom row's n-th button from the left.
constexpr float RowX(int n) { return 120.0f + 220.0f * static_cast<float>(n); }

/// A button's caption, look and place in one line of a screen's table.
struct Control {
    // Path from the object the table is applied to. It is a view, so the name behind it has to
    // live until Apply returns.
    std::string_view path;
    // Empty means that the button's own words stay, or that it shows a picture and needs none.
    std::string_view caption;
    Frame frame;
    Vec2 anchor;
    // Measured from the anchor to the middle of the button with y pointing up, so offsets from a
    // top anchor are negative.
    Vec2 offset;
    Vec2 size;
};

/// The children of `parent`, none when there is no parent.
std::vector<GameObject*> ChildrenOf(GameObject* parent) {
    // A list of its own, so a loop over it is not disturbed when its body adds children to the
    // parent. The pointers do not own the objects; the parent does.
    std::vector<GameObject*> children;
    if (parent)
        for (const auto& child : parent->Children()) children.push_back(child.get());
    return children;
}

// Lays out one button: Pin finds its place, then the theme gives it frame and words. A button that
// Pin does not return is skipped, so a table may name one that a screen was built without. The
// caption is a fallback, since theme::Caption leaves a button that already has a text alone.
void Apply(GameObject* screen, const Control& control) {
    GameObject* button = Pin(screen, control.path, control.anchor, control.offset, control.size);
    if (!button) return;
    theme::Framed(button, control.frame);
    if (!control.caption.empty()) theme::Caption(button, control.caption);
}

// Takes the rows in table order, each independent of the others, so one missing button does not
// hold back the rest.
template <std::size_t N>
void Apply(GameObject* screen, const std::array<Control, N>& controls) {
    for (const Control& control : controls) Apply(screen, control);
}

/// A screen of its own over the whole canvas, drawn as one framed window that hides what lies
/// under it.
GameObject* Window(GameObject* panels, std::string_view name) {
    // Null when the panel is not there. Both theme calls accept that, so the caller makes the one
    // check on what is returned.
    GameObject* screen = Cover(panels, name);
    theme::FramedWindow(screen, Frame::Window);
    theme::OpensWithAJolt(screen);
    return screen;
}

/// A small window in the middle of its parent: a question, a notice.
GameObject* Popup(GameObject* parent, std::string_view path, Vec2 size) {
    // Framed by an Image on the popup itself, where Window sets the frame of a Panel component.
    GameObject* popup = Pin(parent, path, kCentre, {0.0f, 0.0f}, size);
    theme::Framed(popup, Frame::Window);
    theme::OpensWithAJolt(popup);
    return popup;
}

/// A text of a screen in the look of `ink`, with its place.
GameObject* Place(GameObject* screen, std::string_view path, Ink ink, Vec2 anchor, Vec2 offset, Vec2 size) {
    // Style sets the colour and the font size anew, so a size that departs from the ink must be
    // written after this call, as RewardDay does. An object without a Text is placed all the same
    // and just gets no ink.
    GameObject* label = Pin(screen, path, anchor, offset, size);
    theme::Style(label, ink);
    return label;
}

/// The screen's title along its top.
void Titled(GameObject* screen, std::string_view text) {
    if (!screen) return;
    // An existing title keeps its words, such as the one StoryPanel makes; `text` is used when
    // there is none. Looking first also keeps a second layout from stacking another title on the
    // first.
    GameObject* title = screen->FindChild("Title");
    if (!title) title = theme::Text("Title", screen, text, Ink::Title);
    Place(screen, "Title", Ink::Title, kTop, {0.0f, -50.0f}, {700.0f, 64.0f});
}

/// A loading cover inside a screen: a window with its line in the middle.
void Loading(GameObject* screen, std::string_view path) {
    // Covers differ in how they are built: one with a Panel is framed through it, and any other
    // gets its frame on an Image, which Framed adds if needed. Framing both ways would draw a
    // second picture over a Panel's window.
    GameObject* loading = Cover(screen, path);
    if (!loading) return;
    if (loading->GetComponent<platform::Panel>())
        theme::FramedWindow(loading, Frame::Window);
    else
        theme::Framed(loading, Frame::Window);
    Place(loading, "LoadingText", Ink::Title, kCentre, {0.0f, 0.0f}, {800.0f, 80.0f});
}

// Frames and captions the menu's buttons but does not move them: the table holds no places, so
// they stay where they were put before. The warning popup is the part that is placed here.
void MainMenu(GameObject* panels) {
    GameObject* menu = panels->FindChild("MainMenuPanel");
    if (!menu) return;
    // Paths under the menu, each with the words to show if the button has no text yet.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kCaptions{{
        {"PlayButton", "PLAY"},
        {"ShopButton", "Weapons"},
        {"RewardButton", "Daily Reward"},
        {"VehicleButton", "Vehicles"},
        {"SettingsButton", "Settings"},
        {"CoinVideoButton", "Free Coins"},
        {"MultiplayerButton", "Multiplayer"},
        {"RateUsButton", "Rate Us"},
        {"MoreAppsButton", "More Games"},
        {"PrivacyPolicyButton", "Privacy"},
        {"ExitButton", "Exit"},
    }};
    for (const auto& [path, caption] : kCaptions) {
        GameObject* button = menu->FindChild(path);
        // PLAY alone gets the action look. A button missing from the menu comes through as null,
        // which both theme calls ignore.
        theme::Framed(button, path == "PlayButton" ? Frame::Action : Frame::Button);
        theme::Caption(button, caption);
    }
    // Has to follow the loop, because theme::Caption creates this child there, in body ink. If the
    // button came with a text under another name, the path finds nothing and that text keeps its
    // look.
    theme::Style(menu->FindChild("PlayButton/Caption"), Ink::Title);
    GameObject* warning = Popup(menu, "WarningObj", {600.0f, 260.0f});
    Place(warning, "WarningText", Ink::Title, kTop, {0.0f, -80.0f}, {520.0f, 70.0f});
    Apply(warning, Control{"CloseButton", "OK", Frame::Button, kBottom, {0.0f, 56.0f}, kRowButton});
}

// Two large tiles for the ways to play, with Back below. At 220 either side of the centre and 380
// wide, their inner edges stand at -30 and 30, a gap of 60.
void PlayChoice(GameObject* panels) {
    GameObject* screen = panels->FindChild("PlayChoicePanel");
    if (!screen) return;
    Titled(screen, "Choose Your War");
    Apply(screen, std::array<Control, 3>{{
                      {"CareerButton", "Career", Frame::Tile, kCentre, {-220.0f, 10.0f}, {380.0f, 260.0f}},
                      {"StoryButton", "Story Missions", Frame::Tile, kCentre, {220.0f, 10.0f}, {380.0f, 260.0f}},
                      {"BackButton", "Back", Frame::Button, kBottomLeft, {RowX(0), kRowY}, kRowButton},
                  }});
    // Captions made by Apply are in body ink, so they are raised to title ink afterwards to suit
    // the large tiles.
    for (std::string_view button : {"CareerButton/Caption", "StoryButton/Caption"})
        theme::Style(screen->FindChild(button), Ink::Title);
}

/// A day of the calendar: the day above, the prize's picture and words, its tick once claimed
/// and the lit ring while it is today's.
void RewardDay(GameObject* tile) {
    // The tile must not be null, as its children are looked up directly; RewardCalendar passes
    // existing children of Days. Claimed and current days are not told apart here: tick and ring
    // are placed on each tile alike.
    theme::Framed(tile, Frame::Tile);
    Place(tile, "DayText", Ink::Heading, kTopLeft, {70.0f, -20.0f}, {120.0f, 30.0f});
    // Picture and words share the tile's middle line. The picture spans 12 to 64 from the left
    // edge and the words 70 to 230, which fits the 236 wide tile of a four-column calendar.
    Pin(tile, "Prize", {0.0f, 0.5f}, {38.0f, -12.0f}, {52.0f, 52.0f});
    GameObject* reward = Place(tile, "RewardText", Ink::Body, {0.0f, 0.5f}, {150.0f, -12.0f}, {160.0f, 60.0f});
    // Smaller than body ink so that longer prizes fit. Placing the text has just set the ink's own
    // size, so this must come after it.
    if (auto* text = reward ? reward->GetComponent<platform::Text>() : nullptr) text->fontSize = 22.0f;
    Pin(tile, "Tick", {1.0f, 1.0f}, {-22.0f, -20.0f}, {32.0f, 32.0f});
    Cover(tile, "Glow");
    theme::Framed(tile->FindChild("Glow"), Frame::Highlight);
}

// Spreads the days over four columns, with as many rows as their number needs, then adds the claim
// and back buttons. The day tiles must exist already: they are counted, not created.
void RewardCalendar(GameObject* panels) {
    GameObject* screen = Window(panels, "RewardPanel");
    if (!screen) return;
    Titled(screen, "Daily Rewards");
    constexpr int kColumns = 4;
    constexpr Vec2 kGrid{1000.0f, 480.0f};
    GameObject* days = Pin(screen, "Days", kCentre, {0.0f, 10.0f}, kGrid);
    const int count = days ? static_cast<int>(days->Children().size()) : 0;
    // Rounds up so that a part-filled last row counts: seven days give (7 + 3) / 4 = 2 rows, and
    // cells of 250 by 240.
    const int rows = (count + kColumns - 1) / kColumns;
    // The test for zero rows avoids dividing by zero when the calendar is empty or missing; the
    // loop below then does not run.
    const Vec2 cell{kGrid.x / kColumns, rows > 0 ? kGrid.y / static_cast<float>(rows) : kGrid.y};
    for (int day = 0; day < count; ++day) {
        GameObject* tile = days->Children()[static_cast<std::size_t>(day)].get();
        const int column = day % kColumns;
        const int row = day / kColumns;
        // Pin takes a path from the parent, hence the tile's name, and sibling names have to
        // differ for each to get its own place. With seven days, day 5 falls in column 1, row 1,
        // so its middle is at 250 * 1.5 = 375 and -240 * 1.5 = -360. The amounts taken off the
        // cell size are the gaps between tiles.
        Pin(days, tile->Name(), kTopLeft, {cell.x * (column + 0.5f), -cell.y * (row + 0.5f)},
            {cell.x - 14.0f, cell.y - 12.0f});
        RewardDay(tile);
    }
    Apply(screen, std::array<Control, 2>{{
                      {"ClaimButton", "Claim", Frame::Action, kBottomRight, {-150.0f, 56.0f}, kActionButton},
                      {"BackButton", "Back", Frame::Button, kBottomLeft, {RowX(0), kRowY}, kRowButton},
                  }});
    // The button's own text is called ClaimText here, not Caption, the name theme::Caption gives
    // to a text it adds.
    theme::Style(screen->FindChild("ClaimButton/ClaimText"), Ink::Title);
}

/// The in-lobby shop: the weapon on its stand in the middle with its name, damage and magazine,
/// the arrows either side, its price and the balance under it, the ways to pay along the bottom.
void Shop(GameObject* panels) {
    // Open over the 3D view: the weapon on show turns in it, behind the stand.
    GameObject* screen = Cover(panels, "ShopPanel");
    if (!screen) return;
    Titled(screen, "Weapon Shop");
    Place(screen, "GunPanelEarningText", Ink::Figure, kTopLeft, {160.0f, -44.0f}, {260.0f, 48.0f});
    // Slot 2 of the bottom row is left free on purpose of the layout: the store's VideoButton,
    // placed from the same bottom left corner further down, fills it.
    Apply(screen, std::array<Control, 4>{{
                      {"GunStoreButton", "Weapon Store", Frame::Button, kTopLeft, {160.0f, -110.0f}, {260.0f, 60.0f}},
                      {"BackButton", "Back", Frame::Button, kBottomLeft, {RowX(0), kRowY}, kRowButton},
                      {"FreeCashButton", "+500 Coins", Frame::Button, kBottomLeft, {RowX(1), kRowY}, kRowButton},
                      {"UnlockWeaponButton", "Watch Video", Frame::Button, kBottomLeft, {RowX(3), kRowY}, kRowButton},
                  }});
    // The rest hangs from this node, so without it the shop keeps just its title, balance and
    // outer buttons.
    GameObject* store = Cover(screen, "WeaponStore");
    if (!store) return;
    // Shared by pictures and models so that they lie exactly on each other. The stand reaches 280
    // to either side and down to -100, which the arrows at 350 and the headings at -136 are set to
    // clear.
    constexpr Vec2 kStand{560.0f, 320.0f};
    constexpr Vec2 kStandAt{0.0f, 60.0f};
    // The stand is drawn under the figures: on the models, which come first. The weapons'
    // pictures have no art of their own and keep out of sight on it.
    GameObject* stand = Pin(store, "Images", kCentre, kStandAt, kStand);
    // Transparent rather than switched off, so whatever shows and hides these objects can go on
    // doing so without a picture appearing.
    for (GameObject* image : ChildrenOf(stand)) {
        Cover(stand, image->Name());
        if (auto* picture = image->GetComponent<platform::Image>()) picture->color.a = 0.0f;
    }
    GameObject* models = Pin(store, "Models", kCentre, kStandAt, kStand);
    theme::Framed(models, Frame::Stand);
    // Each weapon covers the whole stand and carries its own name and figures, so showing one
    // weapon brings its texts with it. The figures are 240 wide at 130 either side, which leaves
    // 20 between them.
    for (GameObject* model : ChildrenOf(models)) {
        Cover(models, model->Name());
        Place(model, "Name", Ink::Title, kTop, {0.0f, -40.0f}, {500.0f, 56.0f});
        Place(model, "Damage", Ink::Body, kBottom, {-130.0f, 34.0f}, {240.0f, 36.0f});
        Place(model, "Magazine", Ink::Body, kBottom, {130.0f, 34.0f}, {240.0f, 36.0f});
    }
    Place(store, "PriceHeading", Ink::Heading, kCentre, {-150.0f, -136.0f}, {220.0f, 32.0f});
    Place(store, "PriceofGun", Ink::Figure, kCentre, {-150.0f, -172.0f}, {220.0f, 40.0f});
    Place(store, "CoinsHeading", Ink::Heading, kCentre, {150.0f, -136.0f}, {220.0f, 32.0f});
    Place(store, "TotalEarning", Ink::Figure, kCentre, {150.0f, -172.0f}, {220.0f, 40.0f});
    // BuyButton and SelectButton share one place, so whatever shows one has to hide the other. The
    // arrows have no caption because they get a picture below.
    Apply(store, std::array<Control, 5>{{
                     {"PreviousButton", "", Frame::Button, kCentre, {-350.0f, 60.0f}, {96.0f, 128.0f}},
                     {"NextButton", "", Frame::Button, kCentre, {350.0f, 60.0f}, {96.0f, 128.0f}},
                     {"VideoButton", "+100 Coins", Frame::Button, kBottomLeft, {RowX(2), kRowY}, kRowButton},
                     {"BuyButton", "Buy", Frame::Action, kBottomRight, {-150.0f, 56.0f}, kActionButton},
                     {"SelectButton", "Equip", Frame::Action, kBottomRight, {-150.0f, 56.0f}, kActionButton},
                 }});
    // Must follow Apply: framing the arrow gives it an Image if it had none, and the sprite is set
    // on that Image without a check.
    if (auto* previous = store->FindChild("PreviousButton")) previous->GetComponent<platform::Image>()->sprite = "Left";
    if (auto* next = store->FindChild("NextButton")) next->GetComponent<platform::Image>()->sprite = "Right";
    GameObject* notice = Popup(store, "NoEnoughCoins", {520.0f, 120.0f});
    Place(notice, "Text", Ink::Title, kCentre, {0.0f, 0.0f}, {480.0f, 60.0f});
}

/// The ten-weapon store: the weapons as a grid of named buttons on the left, the chosen one's
/// stand on the right with its figures, the price and balance under it.
void GunStore(GameObject* panels) {
    GameObject* screen = Cover(panels, "GunStorePanel");
    if (!screen) return;
    Titled(screen, "Weapon Store");
    Apply(screen, Control{"CloseButton", "Close", Frame::Button, kTopLeft, {100.0f, -50.0f}, {160.0f, 60.0f}});
    // Grid, stand, prices and the bottom row all hang from this node; the popup and loading cover
    // hang from the screen instead, outside the selection.
    GameObject* selection = Cover(screen, "WeaponSelection");
    if (!selection) return;
    constexpr int kColumns = 2;
    constexpr Vec2 kGrid{400.0f, 440.0f};
    GameObject* row = Pin(selection, "WeaponButtons", {0.0f, 0.5f}, {240.0f, 40.0f}, kGrid);
    const int count = row ? static_cast<int>(row->Children().size()) : 0;
    // Rounded up, so ten weapons in two columns make five rows with cells of 200 by 88. An odd
    // count leaves the last cell empty.
    const int rows = (count + kColumns - 1) / kColumns;
    const Vec2 cell{kGrid.x / kColumns, rows > 0 ? kGrid.y / static_cast<float>(rows) : kGrid.y};
    for (int i = 0; i < count; ++i) {
        GameObject* button = row->Children()[static_cast<std::size_t>(i)].get();
        // The caption is empty so that each button keeps the weapon name it was built with.
        // Weapons run left to right and then down: with ten of them, button 3 is in column 1, row
        // 1, at x 300 and y -132.
        Apply(row, Control{button->Name(), "", Frame::Button, kTopLeft,
                           {cell.x * (i % kColumns + 0.5f), -cell.y * (i / kColumns + 0.5f)},
                           {cell.x - 12.0f, cell.y - 12.0f}});
        Cover(button, "Glow");
        theme::Framed(button->FindChild("Glow"), Frame::Highlight);
    }
    // Moved right of centre to make room for the grid: on a 1280 wide canvas the stand starts at
    // 640 + 220 - 310 = 550, while the grid ends at 440.
    constexpr Vec2 kStand{620.0f, 300.0f};
    constexpr Vec2 kStandAt{220.0f, 80.0f};
    GameObject* specs = Pin(selection, "Specifications", kCentre, kStandAt, kStand);
    theme::Framed(specs, Frame::Stand);
    for (GameObject* details : ChildrenOf(specs)) {
        Cover(specs, details->Name());
        Place(details, "WeaponName", Ink::Title, kTop, {0.0f, -44.0f}, {560.0f, 56.0f});
        Place(details, "Damage", Ink::Body, kBottom, {-150.0f, 40.0f}, {260.0f, 36.0f});
        Place(details, "Magazine", Ink::Body, kBottom, {150.0f, 40.0f}, {260.0f, 36.0f});
    }
    // Same place and size as the stand, but without a frame of its own, which would draw a second
    // one.
    Pin(selection, "Models", kCentre, kStandAt, kStand);
    // Sits in the stand's top right corner, 40 in from both edges: 220 + 310 - 40 = 490 and 80 +
    // 150 - 40 = 190. The 220 and 80 repeat kStandAt, so moving the stand means changing them too.
    GameObject* lock = Pin(selection, "Lock", kCentre, {220.0f + kStand.x * 0.5f - 40.0f, 80.0f + kStand.y * 0.5f - 40.0f},
                           {56.0f, 56.0f});
    if (lock) lock->GetComponent<platform::Image>()->sprite = "GunLock";
    // Price and balance stand 150 to either side of the stand's middle at 220, hence 70 and 370.
    Place(selection, "PriceHeading", Ink::Heading, kCentre, {70.0f, -110.0f}, {220.0f, 32.0f});
    Place(selection, "GunPrice", Ink::Figure, kCentre, {70.0f, -146.0f}, {220.0f, 40.0f});
    Place(selection, "CoinsHeading", Ink::Heading, kCentre, {370.0f, -110.0f}, {220.0f, 32.0f});
    Place(selection, "CoinText", Ink::Figure, kCentre, {370.0f, -146.0f}, {220.0f, 40.0f});
    // Spans 106 to 138 above the bottom edge, just over the action button, whose top is at 94.
    Place(selection, "StoreNote", Ink::Muted, kBottom, {0.0f, 122.0f}, {1120.0f, 32.0f});
    // Buy and Play occupy the same place, so one of them is meant to be hidden while the other
    // shows.
    Apply(selection, std::array<Control, 4>{{
                         {"BackButton", "Back", Frame::Button, kBottomLeft, {RowX(0), kRowY}, kRowButton},
                         {"VideoButton", "Free by Video", Frame::Button, kBottomLeft, {RowX(2), kRowY}, kRowButton},
                         {"BuyButton", "Buy", Frame::Action, kBottomRight, {-150.0f, 56.0f}, kActionButton},
                         {"PlayButton", "Play", Frame::Action, kBottomRight, {-150.0f, 56.0f}, kActionButton},
                     }});
    GameObject* cash = Popup(screen, "InsufficientCash", {560.0f, 240.0f});
    Place(cash, "InsufficientCashText", Ink::Title, kTop, {0.0f, -70.0f}, {500.0f, 60.0f});
    Apply(cash, Control{"NoButton", "OK", Frame::Button, kBottom, {0.0f, 56.0f}, kRowButton});
    Loading(screen, "LoadingPanel");
}

/// The vehicle screen leaves its middle to the vehicle turning there: the figures stand on the
/// left, the price tag under the vehicle, the arrows either side, the buttons along the bottom.
void Vehicles(GameObject* panels) {
    // Looked up instead of covered or framed, so the panel keeps its own place and no window is
    // drawn over the vehicle.
    GameObject* screen = panels->FindChild("VehiclePanel");
    if (!screen) return;
    Titled(screen, "Vehicles");
    Place(screen, "CoinText", Ink::Figure, kTopLeft, {160.0f, -44.0f}, {260.0f, 48.0f});
    GameObject* prices = Pin(screen, "Prices", kBottom, {0.0f, 140.0f}, {320.0f, 56.0f});
    // The price tags lie on top of one another, each filling Prices, so one should show at a time.
    // A tag is its own text, so frame and ink go on the same object.
    for (GameObject* price : ChildrenOf(prices)) {
        Cover(prices, price->Name());
        theme::Framed(price, Frame::Tile);
        theme::Style(price, Ink::Figure);
    }
    // The bars slide by their local position as a vehicle is chosen; they hang from anchors down
    // the left so that the slide stays theirs.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kBars{
        {{"Acceleration", "Speed"}, {"Handling", "Handling"}, {"Grip", "Grip"}}};
    GameObject* bars = Pin(screen, "Bars", {0.0f, 0.5f}, {150.0f, 40.0f}, {230.0f, 220.0f});
    // The test of `bars` in the condition skips the loop when the group is missing; a single
    // missing bar is passed over.
    for (std::size_t n = 0; bars && n < kBars.size(); ++n) {
        GameObject* bar = bars->FindChild(kBars[n].first);
        if (!bar) continue;
        auto* rect = bar->GetComponent<platform::RectTransform>();
        if (!rect) rect = bar->AddComponent<platform::RectTransform>();
        // Anchors at 0.8, 0.5 and 0.2 of the 220 high group put the bars 66 apart, leaving 18
        // between bars 48 high. The position is deliberately not written here.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.8f - 0.3f * static_cast<float>(n)};
        rect->sizeDelta = {220.0f, 48.0f};
        theme::Framed(bar, Frame::Tile);
        if (!bar->FindChild("Name")) theme::Text("Name", bar, kBars[n].second, Ink::Body);
    }
    // All four slots of the bottom row are taken, and Buy and Play share the action place at the
    // right end.
    Apply(screen, std::array<Control, 8>{{
                      {"LeftButton", "", Frame::Button, kCentre, {-320.0f, 40.0f}, {96.0f, 128.0f}},
                      {"RightButton", "", Frame::Button, kCentre, {320.0f, 40.0f}, {96.0f, 128.0f}},
                      {"BackButton", "Back", Frame::Button, kBottomLeft, {RowX(0), kRowY}, kRowButton},
                      {"FreeCashButton", "Free Coins", Frame::Button, kBottomLeft, {RowX(1), kRowY}, kRowButton},
                      {"RateUsButton", "Rate Us", Frame::Button, kBottomLeft, {RowX(2), kRowY}, kRowButton},
                      {"MoreAppsButton", "More Games", Frame::Button, kBottomLeft, {RowX(3), kRowY}, kRowButton},
                      {"BuyButton", "Buy", Frame::Action, kBottomRight, {-150.0f, 56.0f}, kActionButton},
                      {"PlayButton", "Play", Frame::Action, kBottomRight, {-150.0f, 56.0f}, kActionButton},
                  }});
    // Safe after Apply, which has framed the arrows and so given them an Image.
    if (auto* left = screen->FindChild("LeftButton")) left->GetComponent<platform::Image>()->sprite = "Left";
    if (auto* right = screen->FindChild("RightButton")) right->GetComponent<platform::Image>()->sprite = "Right";
    GameObject* cash = Popup(screen, "InsufficientCash", {520.0f, 120.0f});
    Place(cash, "InsufficientCashText", Ink::Title, kCentre, {0.0f, 0.0f}, {480.0f, 60.0f});
    Loading(screen, "Loading");
}

/// The story missions as three columns of five rows, first mission top left.
void StoryList(GameObject* panels) {
    GameObject* screen = Window(panels, "StoryPanel");
    if (!screen) return;
    Titled(screen, "Story Missions");
    constexpr Vec2 kList{1160.0f, 480.0f};
    constexpr int kRows = 5;
    Pin(screen, "MissionScroller", kCentre, {0.0f, 10.0f}, kList);
    // Covers the scroller, so the cells below can be reckoned from the scroller's own size.
    GameObject* missions = Cover(screen, "MissionScroller/Missions");
    const int count = missions ? static_cast<int>(missions->Children().size()) : 0;
    // The rows are fixed and the columns follow the count: fifteen missions give (15 + 4) / 5 = 3
    // columns, about 387 wide. A sixteenth would narrow all columns to 290 rather than lengthen
    // the list.
    const int columns = (count + kRows - 1) / kRows;
    const Vec2 cell{columns > 0 ? kList.x / static_cast<float>(columns) : kList.x, kList.y / kRows};
    for (int i = 0; i < count; ++i) {
        GameObject* button = missions->Children()[static_cast<std::size_t>(i)].get();
        // Fills each column downwards before starting the next, the other way round from the
        // reward calendar. Of fifteen missions, index 7 lands in column 1, row 2, with its middle
        // at x 580 and y -240.
        Pin(missions, button->Name(), kTopLeft, {cell.x * (i / kRows + 0.5f), -cell.y * (i % kRows + 0.5f)},
            {cell.x - 16.0f, cell.y - 12.0f});
        theme::Framed(button, Frame::Tile);
        Place(button, "Number", Ink::Figure, {0.0f, 0.5f}, {40.0f, 0.0f}, {56.0f, 44.0f});
        // Fitted to three columns: the number ends at 68, the title runs from 70 to 290, and the
        // lock starts near 315 on a button about 371 wide.
        Place(button, "MissionTitle", Ink::Body, {0.0f, 0.5f}, {180.0f, 0.0f}, {220.0f, 40.0f});
        Pin(button, "lock", {1.0f, 0.5f}, {-34.0f, 0.0f}, {44.0f, 44.0f});
        Cover(button, "ImagMissionsHover");
        theme::Framed(button->FindChild("ImagMissionsHover"), Frame::Highlight);
    }
    // The captions are empty because StoryPanel has already labelled these buttons. BackBtn may be
    // absent, as it is built when the menu has a first entry.
    Apply(screen, std::array<Control, 3>{{
                      {"BackBtn", "", Frame::Button, kBottomLeft, {RowX(0), kRowY}, kRowButton},
                      {"SurvivalPlayBtn", "", Frame::Button, kBottomRight, {-420.0f, kRowY}, kRowButton},
                      {"CampaignPlayBtn", "", Frame::Action, kBottomRight, {-150.0f, 56.0f}, kActionButton},
                  }});
    Loading(screen, "Loading");
}

void Settings(GameObject* panels) {
    GameObject* screen = Window(panels, "SettingsPanel");
    if (!screen) return;
    Titled(screen, "Settings");
    // Both headings are made if missing and then placed by name, so a repeated layout moves them
    // instead of adding more.
    if (!screen->FindChild("QualityHeading")) theme::Text("QualityHeading", screen, "Graphics", Ink::Heading);
    if (!screen->FindChild("VolumeHeading")) theme::Text("VolumeHeading", screen, "Volume", Ink::Heading);
    Place(screen, "QualityHeading", Ink::Heading, kCentre, {0.0f, 170.0f}, {400.0f, 36.0f});
    Place(screen, "VolumeHeading", Ink::Heading, kCentre, {0.0f, 10.0f}, {400.0f, 36.0f});
    Pin(screen, "VolumeSlider", kCentre, {0.0f, -50.0f}, {640.0f, 48.0f});
    // The three quality buttons are 210 wide and 230 apart, which leaves 20 between them.
    Apply(screen, std::array<Control, 6>{{
                      {"VeryLowButton", "Very Low", Frame::Button, kCentre, {-230.0f, 100.0f}, {210.0f, 64.0f}},
                      {"LowButton", "Low", Frame::Button, kCentre, {0.0f, 100.0f}, {210.0f, 64.0f}},
                      {"HighButton", "High", Frame::Button, kCentre, {230.0f, 100.0f}, {210.0f, 64.0f}},
                      {"BackButton", "Back", Frame::Button, kBottomLeft, {RowX(0), kRowY}, kRowButton},
                      {"PrivacyPolicyLink", "Privacy Policy", Frame::Button, kBottom, {0.0f, kRowY}, {240.0f, 64.0f}},
                      {"CreditsButton", "Credits", Frame::Button, kBottomRight, {-130.0f, kRowY}, kRowButton},
                  }});
}

// Asks whether to leave. Stay has the action look and Quit the plain one, so the eye is led to
// staying.
void Exit(GameObject* panels) {
    GameObject* screen = Window(panels, "ExitPanel");
    if (!screen) return;
    Place(screen, "ExitText", Ink::Title, kCentre, {0.0f, 80.0f}, {700.0f, 70.0f});
    Apply(screen, std::array<Control, 2>{{
                      {"YesButton", "Quit", Frame::Button, kCentre, {-150.0f, -40.0f}, kActionButton},
                      {"NoButton", "Stay", Frame::Action, kCentre, {150.0f, -40.0f}, kActionButton},
                  }});
}

// One line of text over two equal buttons, 300 wide and 170 either side of the centre, so 40
// apart. It has no Back button in its table.
void Privacy(GameObject* panels) {
    GameObject* screen = Window(panels, "PrivacyPolicyPanel");
    if (!screen) return;
    Titled(screen, "Your Privacy");
    Place(screen, "PrivacyText", Ink::Body, kCentre, {0.0f, 60.0f}, {1000.0f, 60.0f});
    Apply(screen, std::array<Control, 2>{{
                      {"ReadPolicyButton", "Read the Policy", Frame::Button, kCentre, {-170.0f, -90.0f}, {300.0f, 76.0f}},
                      {"AcceptButton", "Accept", Frame::Action, kCentre, {170.0f, -90.0f}, {300.0f, 76.0f}},
                  }});
}

/// The level screen's pieces that read their name: its buttons' words and the locks' pictures.
void LevelScreen(GameObject* panels) {
    GameObject* screen = panels->FindChild("LevelSelectionPanel");
    if (!screen) return;
    // Four buttons share this row with widths of their own, so their places are written out
    // instead of taken from RowX. On a 1280 wide canvas Open Chapter ends at 1050 and Play begins
    // at 1080.
    Apply(screen, std::array<Control, 4>{{
                      {"BackButton", "Back", Frame::Button, kBottomLeft, {110.0f, 50.0f}, {180.0f, 64.0f}},
                      {"FreeCashButton", "Free Coins", Frame::Button, kBottom, {-120.0f, 50.0f}, {200.0f, 64.0f}},
                      {"ChapterPlayButton", "Open Chapter", Frame::Action, kBottomRight, {-330.0f, 50.0f}, {200.0f, 64.0f}},
                      {"PlayButton", "Play", Frame::Action, kBottomRight, {-110.0f, 50.0f}, {180.0f, 64.0f}},
                  }});
    if (GameObject* warning = Popup(screen, "Warning", {640.0f, 300.0f})) {
        Place(warning, "WarningText", Ink::Body, kTop, {0.0f, -70.0f}, {580.0f, 70.0f});
        Place(warning, "Countdown", Ink::Figure, kCentre, {0.0f, 0.0f}, {400.0f, 44.0f});
        Apply(warning, Control{"CloseButton", "OK", Frame::Button, kBottom, {0.0f, 50.0f}, kRowButton});
    }
    // Counts up from Chapter0 until a name is not found, so chapters must be numbered without a
    // gap: any after a missing number would stay unframed.
    for (int chapter = 0; GameObject* button = screen->FindChild("Chapters/Chapter" + std::to_string(chapter));
         ++chapter) {
        theme::Framed(button, Frame::Button);
        GameObject* lock = button->FindChild("LLock");
        // Framed returns the Image it found or added, or null without a lock, so the sprite is set
        // in the same step.
        if (auto* image = theme::Framed(lock, Frame::Tile)) image->sprite = "GunLock";
        // The video that opens the chapter sits at the lock's right end, clear of its picture.
        GameObject* video = Pin(lock, "VideoUnlock", {1.0f, 0.5f}, {-16.0f, 0.0f}, {32.0f, 32.0f});
        if (auto* image = theme::Framed(video, Frame::Action)) image->sprite = "VideoBadge";
    }
    // Frames the level buttons without moving them. Grid children without a Button are left alone,
    // and a missing Grids node gives an empty list.
    for (GameObject* grid : ChildrenOf(screen->FindChild("Grids")))
        for (GameObject* level : ChildrenOf(grid))
            if (level->GetComponent<platform::Button>()) theme::Framed(level, Frame::Tile);
    Loading(screen, "Loading");
}

}  // namespace

// Entry point for the whole layout; without a canvas or its Panels node nothing is changed. Each
// function works under its own panel, so a new screen needs its own function and a call here.
void LayOutLobbyScreens(GameObject* canvas) {
    GameObject* panels = canvas ? canvas->FindChild("Panels") : nullptr;
    if (!panels) return;
    // The top bar hangs from the canvas beside Panels, so no screen function reaches it.
    if (GameObject* coins = canvas->FindChild("TopBar/EarningText")) theme::Style(coins, Ink::Figure);
    MainMenu(panels);
    PlayChoice(panels);
    LevelScreen(panels);
    RewardCalendar(panels);
    Shop(panels);
    GunStore(panels);
    Vehicles(panels);
    StoryList(panels);
    Settings(panels);
    Exit(panels);
    Privacy(panels);
    // The canvas has a loading cover of its own, apart from the node of the same name inside the
    // gun store.
    Loading(canvas, "LoadingPanel");
}

}  // namespace content
