#include <array>
#include <optional>
#include <string>
#include <utility>

#include "sound_cues/sound_manager.h"
#include "content/lobby_layout.h"
#include "content/lobby_panels.h"
#include "content/lobby_screens.h"
#include "content/lobby_theme.h"
#include "content/menu_sound.h"
#include "content/pieces.h"
#include "content/art.h"
#include "content/scenes.h"
#include "content/surfaces.h"
#include "content/sky_looks.h"
#include "presentation/hold_before_camera.h"
#include "presentation/panel_toggle.h"
#include "content/store_weapons.h"
#include "frontend/gun_selection.h"
#include "frontend/gun_selection_script.h"
#include "frontend/main_menu_script.h"
#include "meta/car_selection.h"
#include "platform/audio/audio.h"
#include "platform/view/camera.h"
#include "platform/view/particles.h"
#include "platform/view/render_settings.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "state/game_layers.h"
#include "presentation/smooth_follow_main_menu.h"

namespace content {

namespace {

// Clicks name their type and operation as text, so the compiler cannot check them: an operation
// renamed in the script must be renamed in these calls as well.
constexpr std::string_view kMenu = MainMenuScript::kTypeName;

/// What one free coin video of the main menu pays, until a shop offer names its own amount.
constexpr int kCoinVideoAmount = 250;
/// The shop's coin video.
constexpr int kShopCoinVideoAmount = 500;
/// How far before the eye a weapon on a store's stand floats, in metres: a rifle's length then
/// fills about half the stand.
constexpr float kWeaponOnShow = 1.6f;
/// How far above the middle of the screen the stands' weapons float, and how far right of it
/// the ten-weapon store's stand stands, in metres at that distance (a pixel of the 720-high
/// screen is about 2.6 mm there).
constexpr float kWeaponRaised = 0.1f;
constexpr float kGunStoreStandRight = 0.57f;
constexpr float kGunStoreStandRaised = 0.13f;
/// After the privacy notice: the ten-weapon store opened from the shop.
constexpr std::size_t kGunStorePanel = 10;

/// A button on `parent` that first shows `panel` and then runs `operation` on the menu, the way
/// most lobby buttons go: open their screen, then note it.
platform::GameObject* PanelButton(std::string_view name, platform::GameObject* parent,
                                  MainMenuScript& menu, platform::GameObject* panel,
                                  std::string_view operation = {}) {
    platform::GameObject* controller = &menu.GetGameObject();
    // The target panel becomes the click's argument while the button is being built, so its UIMenu
    // entry must already exist at this point.
    platform::GameObject* button = ButtonNode(name, parent, controller, kMenu, "EnableMenu",
                                              platform::Handle<platform::GameObject>(panel));
    // Without an operation the button is left with the EnableMenu click alone. Callers can still
    // append clicks to the returned button, as the back and exit buttons do.
    if (!operation.empty()) {
        button->GetComponent<platform::Button>()->AddClick(controller, kMenu, operation);
    }
    return button;
}

/// The main menu panel: the play choice, the lobby's page and advert buttons and the coin
/// video, each one of the buttons the lobby reveals in turn.
void MainMenuPanel(platform::GameObject* panel, MainMenuScript& menu) {
    platform::GameObject* controller = &menu.GetGameObject();
    // Registers a button in LobbyBtn and hands it back, so creation order is also list order: play
    // is entry 0 and exit is entry 10. Buttons made without it, such as the popup's CloseButton,
    // stay out of the list.
    auto Add = [&](platform::GameObject* button) {
        menu.LobbyBtn.emplace_back(button);
        return button;
    };
    // Play carries no panel argument and no EnableMenu click; whatever it shows is up to
    // PlaySelection3.
    menu.playbutton = Add(ButtonNode("PlayButton", panel, controller, kMenu, "PlaySelection3"));
    Add(PanelButton("ShopButton", panel, menu, menu.UIMenu[3].Get(), "shop"));
    Add(PanelButton("RewardButton", panel, menu, menu.UIMenu[5].Get()));
    Add(PanelButton("VehicleButton", panel, menu, menu.UIMenu[6].Get()));
    Add(PanelButton("SettingsButton", panel, menu, menu.UIMenu[4].Get(), "SettignsPanelTrue"));
    Add(ButtonNode("RateUsButton", panel, controller, kMenu, "_RateUs"));
    Add(ButtonNode("MoreAppsButton", panel, controller, kMenu, "_MoreApps"));
    Add(ButtonNode("PrivacyPolicyButton", panel, controller, kMenu, "PrivacyPolicyShowPanel"));
    Add(ButtonNode("CoinVideoButton", panel, controller, kMenu, "WatchVideoHere"));
    Add(ButtonNode("MultiplayerButton", panel, controller, kMenu, "WarningMsg"));
    platform::GameObject* exit =
        Add(PanelButton("ExitButton", panel, menu, menu.UIMenu[7].Get(), "ExitFun"));
    // Exit ends up with three clicks, added in this order: EnableMenu with the exit panel,
    // ExitFun, then ExitAdds. PanelButton takes a single operation, so the last one is appended by
    // hand.
    exit->GetComponent<platform::Button>()->AddClick(controller, kMenu, "ExitAdds");
    menu.quitbutton = exit;

    // The modes that are not out yet answer with a jolt of this popup.
    platform::GameObject* warning = Node("WarningObj", panel, false);
    Label("WarningText", warning, "Coming Soon!");
    ButtonNode("CloseButton", warning, controller, kMenu, "CloseWarning");
    auto* punch = warning->AddComponent<platform::TweenAnimation>();
    punch->id = "punch";
    punch->kind = platform::TweenKind::Scale;
    // Read together with the relative flag, these are offsets to the popup's scale and not a
    // target size: a scale of 1 is punched by 0.2 in x and y, while z stays as it is.
    punch->to = {0.2f, 0.2f, 0.0f};
    punch->relative = true;
    punch->ease = platform::Ease::Punch;
    punch->duration = 0.5f;
    punch->ignoreTimeScale = true;
    menu.WarningObj = warning;
}

/// The play choice: career levels or story missions, each behind the waiting effect.
void PlayChoicePanel(platform::GameObject* panel, MainMenuScript& menu) {
    PanelButton("CareerButton", panel, menu, menu.UIMenu[2].Get(), "PlaySelection");
    PanelButton("StoryButton", panel, menu, menu.UIMenu[MainMenuScript::kStoryPanel].Get(),
                "PlaySelection2");
    platform::GameObject* back =
        PanelButton("BackButton", panel, menu, menu.UIMenu[0].Get(), "Back_To_MainMenu");
    // A third click after EnableMenu and Back_To_MainMenu. The back button leaves the play choice
    // for the main menu panel, entry 0.
    back->GetComponent<platform::Button>()->AddClick(&menu.GetGameObject(), kMenu,
                                                     "LevelSelectionFalse");
}

// Creates a node whose name doubles as its sprite name, so renaming the node also changes the
// picture it asks for. It returns the object; callers that need the image component fetch it
// themselves.
platform::GameObject* ImageNode(std::string_view name, platform::GameObject* parent,
                                bool active = true) {
    platform::GameObject* object = Node(name, parent, active);
    object->AddComponent<platform::Image>()->sprite = std::string(name);
    return object;
}

/// The figures a player reads off a weapon on its stand, under `stand`: its name (unless the
/// stand names it already), damage and magazine. Returns `stand`.
platform::GameObject* WeaponFigures(platform::GameObject* stand, const weapons::Weapon& weapon,
                                    bool named = true, platform::Vec2 aside = {0.0f, kWeaponRaised}) {
    if (named) Label("Name", stand, weapon.title);
    // The weapon itself, turning in the middle of the screen while it is the one on show.
    if (const std::optional<ArtEntry> art = WeaponArt(weapon)) {
        platform::GameObject* model = Node("Model", stand);
        if (Dress(model, *art)) {
            auto* hold = model->AddComponent<HoldBeforeCamera>();
            hold->inSight = true;
            hold->distance = kWeaponOnShow;
            hold->turnSpeed = 45.0f;
            hold->sightRight = aside.x;
            hold->sightUp = aside.y;
        }
    }
    const weapons::Behaviour& figures = weapon.behaviour;
    Label("Damage", stand, "Damage " + std::to_string(static_cast<int>(figures.damage)));
    Label("Magazine", stand, figures.handling == weapons::Handling::Gun
                                 ? "Magazine " + std::to_string(figures.bulletsPerClip)
                                 : std::string(figures.handling == weapons::Handling::Thrown ? "Thrown" : "Melee"));
    return stand;
}

/// The lobby's weapon store: the in-game shop's weapons, paged without wrapping.
void WeaponStore(platform::GameObject* panel, MainMenuScript& menu, weapons::Table table) {
    using Store = GunSelectionScript;
    platform::GameObject* object = Node("WeaponStore", panel);
    auto* store = object->AddComponent<Store>();
    const auto press = [&](std::string_view name, std::string_view operation,
                           platform::Arg argument = {}) {
        return ButtonNode(name, object, object, Store::kTypeName, operation, std::move(argument));
    };
    platform::GameObject* models = Node("Models", object);
    platform::GameObject* images = Node("Images", object);
    for (const int entry : weapons::ShopEntries(table)) {
        const weapons::Weapon& weapon = table[static_cast<std::size_t>(entry)];
        const bool onShow = store->offers.empty();
        store->Guns.emplace_back(WeaponFigures(Node(weapon.name, models, onShow), weapon));
        store->offers.push_back(
            {weapon, ImageNode(weapon.shop.image, images, onShow)->GetComponent<platform::Image>(), {}});
    }
    theme::Text("PriceHeading", object, "Price", theme::Ink::Heading);
    store->PriceofGun = Label("PriceofGun", object, "0")->GetComponent<platform::Text>();
    theme::Text("CoinsHeading", object, "Your Coins", theme::Ink::Heading);
    store->TotalEarning = Label("TotalEarning", object, "0")->GetComponent<platform::Text>();
    store->PreviousBtn = press("PreviousButton", "ChangeWeapon", -1);
    store->NextBtn = press("NextButton", "ChangeWeapon", 1);
    store->Buy = press("BuyButton", "Buy_Weapon");
    store->select = press("SelectButton", "SelectWeapon");
    press("VideoButton", "RewardedVideo");
    store->NoEnoughCoins =
        ImageNode("NoEnoughCoins", object, false)->GetComponent<platform::Image>();
    Label("Text", &store->NoEnoughCoins->GetGameObject(), "Not enough coins!");
    store->gunselection = panel;
    store->MainLoading = menu.loadingPanel;
    store->GunsObject = models;
}

void ShopPanel(platform::GameObject* panel, MainMenuScript& menu, weapons::Table table) {
    platform::GameObject* controller = &menu.GetGameObject();
    menu.GunPanelEarningText = Label("GunPanelEarningText", panel)->GetComponent<platform::Text>();
    ButtonNode("FreeCashButton", panel, controller, kMenu, "FreeCash", kShopCoinVideoAmount);
    ButtonNode("UnlockWeaponButton", panel, controller, kMenu, "RewardedVideo");
    platform::GameObject* back = PanelButton("BackButton", panel, menu, menu.UIMenu[0].Get());
    WeaponStore(panel, menu, table);
    back->GetComponent<platform::Button>()->AddClick(
        panel->FindChild("WeaponStore"), GunSelectionScript::kTypeName, "Back_Btn_GunSelction");
    PanelButton("GunStoreButton", panel, menu, menu.UIMenu[kGunStorePanel].Get());
}

/// The ten-weapon store, a panel of its own opened from the shop. Its play and back buttons head
/// for the level screen, which is the lobby's own here; the close button returns to the shop.
/// The weapon played last goes into every level beside the weapon shop's gun (CarriedStoreEntry).
/// Its weapons are the store slots of `table`; slot 0 is the free one.
void GunStorePanel(platform::GameObject* panel, MainMenuScript& menu, weapons::Table table) {
    auto* store = panel->AddComponent<GunSelection>();
    const auto press = [&](std::string_view name, platform::GameObject* parent,
                           std::string_view operation, platform::Arg argument = {}) {
        return ButtonNode(name, parent, panel, GunSelection::kTypeName, operation, std::move(argument));
    };
    platform::GameObject* selection = Node("WeaponSelection", panel);
    platform::GameObject* models = Node("Models", selection);
    platform::GameObject* specs = Node("Specifications", selection);
    platform::GameObject* row = Node("WeaponButtons", selection);
    const std::vector<int> slots = weapons::StoreEntries(table);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A slot the table leaves empty (a table that is not well formed) holds nothing.
        const weapons::Weapon* weapon = slots[i] >= 0 ? &table[static_cast<std::size_t>(slots[i])] : nullptr;
        const std::string number = std::to_string(i + 1);
        // The model and the details carry the weapon a level hands out for it.
        platform::GameObject* model = Node("Gun" + number, models, i == 0);
        if (weapon) Node(weapon->name, model);
        store->GunsList.emplace_back(model);
        platform::GameObject* details = Node("Details" + number, specs, i == 0);
        Label("WeaponName", details, weapon ? weapon->title : "");
        if (weapon) WeaponFigures(details, *weapon, false, {kGunStoreStandRight, kGunStoreStandRaised});
        store->Specifications.emplace_back(details);
        platform::GameObject* button =
            press("GunButton" + number, row, "SelectGun", static_cast<int>(i));
        theme::Caption(button, weapon ? weapon->title : "Empty");
        store->Glow.emplace_back(ImageNode("Glow", button, i == 0));
        store->GunsPrice.push_back(weapon ? weapon->store.price : 0);
    }
    Label("StoreNote", selection, kStoreWeaponNote);
    theme::Text("PriceHeading", selection, "Price", theme::Ink::Heading);
    theme::Text("CoinsHeading", selection, "Your Coins", theme::Ink::Heading);
    store->GunPrice = Label("GunPrice", selection, "0")->GetComponent<platform::Text>();
    store->totalEarningTxt = Label("CoinText", selection, "0")->GetComponent<platform::Text>();
    store->Lock = ImageNode("Lock", selection, false);
    store->BuyButton = press("BuyButton", selection, "ShowDialogs");
    store->playButton = press("PlayButton", selection, "Play");
    press("BackButton", selection, "Back");
    press("VideoButton", selection, "Watch_Video");
    store->weaponselection = selection;
    store->MainMenu = menu.UIMenu[3];

    platform::GameObject* cash = Node("InsufficientCash", panel, false);
    Label("InsufficientCashText", cash, "Not enough coins!");
    press("NoButton", cash, "No");
    store->insuficientCash = cash;
    platform::GameObject* loading = PanelNode("LoadingPanel", panel, false);
    Label("LoadingText", loading, "Loading...");
    store->loadingpanel = loading;

    PanelButton("CloseButton", panel, menu, menu.UIMenu[3].Get());
}

/// The vehicle carousel: four vehicles on a stand, their bars and price tags.
void VehiclePanel(platform::GameObject* panel, MainMenuScript& menu) {
    struct Vehicle {
        std::string_view price;
        CarSpecs figures;
    };
    static constexpr std::array<Vehicle, 4> kVehicles = {{
        {"Free", {40, 55, 50}},
        {"1500", {60, 50, 65}},
        {"3000", {75, 70, 60}},
        {"5000", {90, 80, 85}},
    }};
    auto* cars = panel->AddComponent<CarSelection>();
    cars->Vehicle2Price = 1500;
    cars->Vehicle3Price = 3000;
    cars->Vehicle4Price = 5000;
    const auto press = [&](std::string_view name, std::string_view operation) {
        return ButtonNode(name, panel, panel, CarSelection::kTypeName, operation);
    };

    platform::GameObject* stand = Node("Stand", panel);
    platform::GameObject* prices = Node("Prices", panel);
    platform::GameObject* specs = Node("Specs", panel);
    for (std::size_t i = 0; i < kVehicles.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        platform::GameObject* vehicle = Node("Vehicle" + number, stand, i == 0);
        cars->vehicleList.emplace_back(vehicle);
        // The vehicle itself, turning before the camera while it is the one chosen.
        static constexpr std::array<std::string_view, 4> kModels{"Car01", "Car02", "Car06", "Car05"};
        platform::GameObject* model = Node("Model", vehicle);
        if (Dress(model, kModels[i])) model->AddComponent<HoldBeforeCamera>();
        platform::GameObject* tag = Label("Price" + number, prices, kVehicles[i].price);
        tag->SetActive(i == 0);
        cars->Car_Prices.emplace_back(tag);
        cars->Car_Specs.emplace_back(Node("Details" + number, specs, false));
        cars->carspec.push_back(kVehicles[i].figures);
    }
    platform::GameObject* bars = Node("Bars", panel);
    const CarSpecs& first = kVehicles[0].figures;
    for (const auto& [name, value] : std::array<std::pair<std::string_view, int>, 3>{
             {{"Acceleration", first.accel}, {"Handling", first.handling}, {"Grip", first.grip}}}) {
        platform::GameObject* bar = ImageNode(name, bars);
        bar->GetTransform().SetLocalPosition({static_cast<float>(value) / 100.0f, 0.0f, 0.0f});
        cars->tweenobjs.emplace_back(bar);
    }
    cars->totalEarningTxt = Label("CoinText", panel, "0")->GetComponent<platform::Text>();
    cars->leftButton = press("LeftButton", "LeftFun");
    cars->rightButton = press("RightButton", "RightFun");
    cars->buyBtn = press("BuyButton", "BuyFun");
    cars->buyBtn->SetActive(false);
    cars->playbtn = press("PlayButton", "NextBtnFun");
    press("FreeCashButton", "showAd");
    press("RateUsButton", "RateUs");
    press("MoreAppsButton", "MoreApps");
    PanelButton("BackButton", panel, menu, menu.UIMenu[0].Get());

    platform::GameObject* cash = Node("InsufficientCash", panel);
    cash->GetTransform().SetLocalPosition({CarSelection::kCashPanelOut, 0.0f, 0.0f});
    Label("InsufficientCashText", cash, "Not enough coins!");
    cars->insuficientCash = cash;
    platform::GameObject* loading = Node("Loading", panel, false);
    Label("LoadingText", loading, "Loading...");
    cars->loading = loading;
}

/// Who made the art, in place of the settings: their button opens it, its close button goes back.
void CreditsPanel(platform::GameObject* settings) {
    platform::GameObject* panels = settings->Parent();
    platform::GameObject* credits = Node("CreditsPanel", panels, false);
    credits->AddComponent<platform::RawImage>()->color = platform::Color{0.05f, 0.06f, 0.08f, 1.0f};
    auto* toggle = panels->AddComponent<PanelToggle>();
    toggle->panel = credits;
    toggle->instead = settings;
    ButtonNode("CreditsButton", settings, panels, PanelToggle::kTypeName, "Show");
    Label("Title", credits, "Credits");
    int line = 0;
    for (std::string_view text : ArtCredits()) Label("Line" + std::to_string(++line), credits, text);
    theme::Caption(ButtonNode("CloseButton", credits, panels, PanelToggle::kTypeName, "Hide"), "Close");
}

void SettingsPanelButtons(platform::GameObject* panel, MainMenuScript& menu) {
    ButtonNode("PrivacyPolicyLink", panel, &menu.GetGameObject(), kMenu, "visitPrivacyPolicy");
    PanelButton("BackButton", panel, menu, menu.UIMenu[0].Get(), "SettignsPanelFalse");
    CreditsPanel(panel);
}

// Only the No button switches panels from here, back to the main menu with NoQuit as its second
// click. Yes has a single click and leaves everything to YesQuit.
void ExitPanel(platform::GameObject* panel, MainMenuScript& menu) {
    Label("ExitText", panel, "Do you want to quit?");
    ButtonNode("YesButton", panel, &menu.GetGameObject(), kMenu, "YesQuit");
    PanelButton("NoButton", panel, menu, menu.UIMenu[0].Get(), "NoQuit");
}

/// The privacy notice the lobby opens on: reading the policy, or going on to the main menu.
void PrivacyPolicyPanel(platform::GameObject* panel, MainMenuScript& menu) {
    platform::GameObject* controller = &menu.GetGameObject();
    Label("PrivacyText", panel, "We care about your privacy. Read our privacy policy.");
    ButtonNode("ReadPolicyButton", panel, controller, kMenu, "PrivacyPolicy",
               menu.privacyPolicyAddress);
    // Accepting runs PrivacyPolicyHidePanel and not EnableMenu, so the step from the notice to the
    // main menu lies in that operation.
    ButtonNode("AcceptButton", panel, controller, kMenu, "PrivacyPolicyHidePanel");
}

}  // namespace

void BuildLobby(platform::Scene& scene, weapons::Table table) {
    platform::GameObject* canvas = Node("LobbyCanvas");
    canvas->SetLayer(game_layers::Ui);
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* panels = Node("Panels", canvas);
    // In the order of the lobby's menu list; the story mission list is entry 8. The privacy
    // notice comes last of these: it is the screen the lobby opens on, and showing any menu panel
    // must put it away. The ten-weapon store is appended after it.
    static constexpr std::array<std::string_view, 10> kPanels = {
        "MainMenuPanel", "PlayChoicePanel",   "LevelSelectionPanel", "ShopPanel",
        "SettingsPanel", "RewardPanel",       "VehiclePanel",        "ExitPanel",
        "StoryPanel",    "PrivacyPolicyPanel"};
    constexpr std::size_t kPrivacyPanel = kPanels.size() - 1;
    static_assert(kGunStorePanel == kPanels.size(), "the ten-weapon store follows the list");

    // The one sound player of the game: it stays from here on.
    platform::GameObject* soundObject = Node("SoundManager");
    soundObject->SetTag("Sound");
    auto* soundSource = soundObject->AddComponent<platform::AudioSource>();
    soundSource->playOnAwake = false;
    auto* sound = soundObject->AddComponent<SoundManager>();
    sound->SoundAudioSource = soundSource;
    sound->buttonClickSound = platform::MakeClip("ButtonClick", 0.2f);
    sound->levelSuccessSound = platform::MakeClip("LevelSuccess", 3.0f);
    sound->levelFailSound = platform::MakeClip("LevelFail", 3.0f);
    sound->RobotConvert = platform::MakeClip("RobotConvert", 1.5f);
    sound->Goodjob = platform::MakeClip("Goodjob", 1.0f);
    sound->great = platform::MakeClip("Great", 1.0f);
    sound->excellent = platform::MakeClip("Excellent", 1.2f);

    platform::GameObject* sun = Node("Sun");
    sun->AddComponent<platform::Light>()->type = platform::Light::Type::Directional;
    sun->GetTransform().SetRotation(platform::Quat::Euler(50.0f, -30.0f, 0.0f));
    // The look settings outlive scenes: the lobby sets its own clear desert day.
    platform::Engine::Current().Get<platform::RenderSettings>() = platform::RenderSettings(platform::Engine::Current());
    LookTheSky(kLobby);

    // Behind the menus the camera tours the show pieces: the soldier, the dog and the jeep.
    platform::GameObject* show = Node("Showroom");
    auto* camera = Node("MenuCamera")->AddComponent<SmoothFollowMainMenu>();
    camera->GetGameObject().SetTag("MainCamera");
    camera->GetGameObject().AddComponent<platform::Camera>();
    constexpr std::array<std::pair<std::string_view, float>, 3> kShowPieces{
        {{"ShowSoldier", -12.0f}, {"ShowDog", 0.0f}, {"ShowJeep", 12.0f}}};
    for (const auto& [name, x] : kShowPieces) {
        platform::GameObject* piece = Node(name, show);
        piece->GetTransform().SetPosition({x, 0.0f, 0.0f});
        camera->target.emplace_back(piece);
    }
    // What the lobby's camera shows: the soldier, the dog and the jeep on a strip of sand.
    ShowSoldierFigure(show->FindChild("ShowSoldier"), PlainSoldier());
    DogFigure(show->FindChild("ShowDog"));
    CarFigure(show->FindChild("ShowJeep"), platform::Color{0.36f, 0.40f, 0.26f, 1.0f});
    Dress(Node("Art", show->FindChild("ShowJeep")), "ShowJeep", show->FindChild("ShowJeep"));
    platform::MeshRenderer* showGround =
        Look(Node("ShowGround", show), platform::PrimitiveShape::Box, {60.0f, 0.2f, 30.0f},
             LookOf("Ground"), {0.0f, -0.1f, 0.0f});
    showGround->surface = platform::Surface::Ground;
    showGround->castShadows = false;
    PaveTheScene(kLobby);

    platform::GameObject* controller = Node("MainMenu");
    auto* menu = controller->AddComponent<MainMenuScript>();
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        menu->UIMenu.emplace_back(PanelNode(kPanels[i], panels, i == 0 || i == kPrivacyPanel));
    }
    menu->UIMenu.emplace_back(PanelNode("GunStorePanel", panels, false));
    menu->privacyPolicyPanel = menu->UIMenu[kPrivacyPanel];
    SettingsManager(menu->UIMenu[4].Get(), sun);
    menu->EarningText =
        Label("EarningText", Node("TopBar", canvas))->GetComponent<platform::Text>();
    menu->fog = Node("Fog", canvas, false);
    platform::GameObject* loading = PanelNode("LoadingPanel", canvas, false);
    menu->loadingPanel = loading;
    menu->LoadingText = Label("LoadingText", loading)->GetComponent<platform::Text>();

    platform::GameObject* fire = Node("FireParticle", nullptr, false);
    auto* flames = fire->AddComponent<platform::ParticleSystem>();
    flames->emissionRate = 40.0f;
    flames->look = platform::ParticleLook::Fire;
    menu->fireparticle = fire;
    // Heavy enough to give the advert kit's frame-rate probe something to measure.
    platform::GameObject* fpsGarbage = Node("FpsGarbage", nullptr, false);
    fpsGarbage->AddComponent<platform::ParticleSystem>()->emissionRate = 2000.0f;
    menu->FpsGarbage = fpsGarbage;
    menu->tempamount = kCoinVideoAmount;

    MainMenuPanel(menu->UIMenu[0].Get(), *menu);
    PlayChoicePanel(menu->UIMenu[1].Get(), *menu);
    ShopPanel(menu->UIMenu[3].Get(), *menu, table);
    GunStorePanel(menu->UIMenu[kGunStorePanel].Get(), *menu, table);
    VehiclePanel(menu->UIMenu[6].Get(), *menu);
    SettingsPanelButtons(menu->UIMenu[4].Get(), *menu);
    ExitPanel(menu->UIMenu[7].Get(), *menu);
    PrivacyPolicyPanel(menu->privacyPolicyPanel.Get(), *menu);

    menu->Mission1 = kDesertOutpost;
    menu->Mission2 = kMountainVillage;
    menu->Mission3 = kRiverBase;
    menu->Mission4 = kHarbour;
    menu->Mission5 = kCityRuins;
    menu->Mission6 = kForestCamp;

    LevelSelectionPanel(menu->UIMenu[2].Get(), *menu);
    StoryPanel(menu->UIMenu[MainMenuScript::kStoryPanel].Get(), *menu);
    RewardPanel(menu->UIMenu[5].Get(), *menu);
    LayOutLobby(canvas);
    LayOutLobbyScreens(canvas);
    LobbySound(scene, soundObject);
}

}  // namespace content
