#include <array>
#include <cmath>
#include <string>

#include "content/art.h"
#include "content/career_map.h"
#include "content/companions.h"
#include "content/desktop_keys.h"
#include "content/hud_layout.h"
#include "content/mini_map_piece.h"
#include "content/pieces.h"
#include "content/player_rig.h"
#include "content/scenery.h"
#include "content/scenes.h"
#include "content/sky_looks.h"
#include "content/story_missions.h"
#include "content/surfaces.h"
#include "content/weapon_shop.h"
#include "mission/complete.h"
#include "mission/game_manager.h"
#include "mission/level_failed.h"
#include "mission/pause.h"
#include "mission/time_controller.h"
#include "platform/audio/audio.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/render_settings.h"
#include "platform/view/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "player/fps_player.h"
#include "state/game_layers.h"
#include "presentation/bubble_effect_big.h"
#include "presentation/destroy_itt.h"
#include "presentation/typing.h"

namespace content {
namespace {

using platform::GameObject;
using platform::Text;

/// The rows a result panel slides in: a skull, kills, time played and coins. They wait off
/// screen; the panel brings them to their places.
struct ResultRows {
    // Titles and skull are kept as objects, the three values as Text components, matching the
    // panel fields they are assigned to.
    GameObject* skull;
    GameObject* killTitle;
    Text* kills;
    GameObject* timeTitle;
    Text* time;
    GameObject* coinTitle;
    Text* coins;
};

// A local x within the panel. Every row gets y 0 as well, so all seven wait on the same spot.
constexpr float kOffScreen = -1000.0f;

// Hands the row back so that creating, parking and fetching its Text can be written as one
// expression.
GameObject* OffScreen(GameObject* row) {
    row->GetTransform().SetLocalPosition({kOffScreen, 0.0f, 0.0f});
    return row;
}

ResultRows Rows(GameObject* panel) {
    ResultRows rows{};
    rows.skull = OffScreen(Node("Skull", panel));
    rows.killTitle = OffScreen(Label("KillsTitle", panel, "Kills"));
    rows.kills = OffScreen(Label("Kills", panel, "0"))->GetComponent<Text>();
    rows.timeTitle = OffScreen(Label("TimeTitle", panel, "Time"));
    rows.time = OffScreen(Label("Time", panel, "00:00"))->GetComponent<Text>();
    rows.coinTitle = OffScreen(Label("CoinsTitle", panel, "Coins"));
    rows.coins = OffScreen(Label("Coins", panel, "0"))->GetComponent<Text>();
    return rows;
}

// A template, so a panel class needs only these six field names and no common base. The time value
// is left out because Pause calls it Timetext and the other two TimeText; each caller must set it
// by hand, or the panel gets no time label.
template <typename Panel>
void WireRows(Panel& panel, const ResultRows& rows) {
    panel.Skull = rows.skull;
    panel.killzombiesTitle = rows.killTitle;
    panel.killzombies = rows.kills;
    panel.TimeTitle = rows.timeTitle;
    panel.EarningTextTitle = rows.coinTitle;
    panel.EarningText = rows.coins;
}

/// A label whose texts are typed letter by letter.
Text* TypedLabel(std::string_view name, GameObject* parent) {
    GameObject* object = Label(name, parent);
    // Drops whatever message the component starts with, so nothing from its defaults is left to be
    // typed.
    object->AddComponent<Typing>()->message.clear();
    return object->GetComponent<Text>();
}

// The id tells apart several tweens on one object, as on the kill counter. The tween does not
// start by itself when enabled unless the caller sets playOnEnable again; the caller also fills in
// target, duration and looping.
platform::TweenAnimation* AddTween(GameObject* object, std::string_view id,
                                   platform::TweenKind kind) {
    auto* tween = object->AddComponent<platform::TweenAnimation>();
    tween->id = id;
    tween->kind = kind;
    tween->playOnEnable = false;
    return tween;
}

/// The voice-overs and praise pictures: the first three praises count the first kills, the
/// rest are picked at random.
void Voices(GameManager& manager) {
    struct Praise {
        const char* sprite;
        const char* voice;
        float seconds;
    };
    // Order matters: the first three rows belong to the first, second and third kill, so new
    // praises go after TripleKill.
    constexpr Praise kPraises[] = {
        {"FirstBlood", "FirstBlood", 1.2f}, {"DoubleKill", "DoubleKill", 1.2f},
        {"TripleKill", "TripleKill", 1.3f}, {"Headshot", "Headshot", 1.0f},
        {"Awesome", "Awesome", 1.0f},       {"Unstoppable", "Unstoppable", 1.4f},
        {"Rampage", "Rampage", 1.2f},
    };
    // Picture and voice are appended together, which keeps both lists equally long and index i the
    // same praise in each: index 3 is Headshot in both.
    for (const Praise& praise : kPraises) {
        manager.MockingSprite.emplace_back(praise.sprite);
        manager.MockingSound.push_back(platform::MakeClip(praise.voice, praise.seconds));
    }
    // All clips of one call share a length, so the ready list gets three clips of 1.5 seconds
    // each.
    const auto clips = [](std::initializer_list<const char*> names, float seconds) {
        std::vector<platform::ClipRef> list;
        for (const char* name : names) list.push_back(platform::MakeClip(name, seconds));
        return list;
    };
    manager.ReadySound = clips({"GetReady", "LetsGo", "MoveOut"}, 1.5f);
    manager.MissionCompleteSound = clips({"MissionAccomplished", "WellDone"}, 2.0f);
    manager.MissionFailSound = clips({"MissionFailed", "TryAgain"}, 2.0f);
    manager.DieSound = clips({"SoldierDown"}, 1.5f);
}

/// Each place in its own light: the ground it is fought on, the sky over it and how far one
/// sees through its air.
void LookTheScene(std::string_view scene, platform::MeshRenderer& ground) {
    struct Look {
        std::string_view scene;
        platform::Color ground, sky;
        float fogEnd;
    };
    static constexpr Look kLooks[] = {
        {kDesertOutpost, {0.76f, 0.68f, 0.50f, 1.0f}, {0.56f, 0.70f, 0.86f, 1.0f}, 200.0f},
        {kMountainVillage, {0.42f, 0.50f, 0.30f, 1.0f}, {0.62f, 0.72f, 0.82f, 1.0f}, 160.0f},
        {kRiverBase, {0.36f, 0.44f, 0.28f, 1.0f}, {0.58f, 0.68f, 0.74f, 1.0f}, 140.0f},
        {kCityRuins, {0.48f, 0.47f, 0.45f, 1.0f}, {0.66f, 0.66f, 0.66f, 1.0f}, 120.0f},
        {kHarbour, {0.34f, 0.35f, 0.37f, 1.0f}, {0.52f, 0.62f, 0.72f, 1.0f}, 150.0f},
        {kForestCamp, {0.24f, 0.34f, 0.20f, 1.0f}, {0.46f, 0.56f, 0.52f, 1.0f}, 90.0f},
    };
    platform::RenderSettings& settings = platform::Engine::Current().Get<platform::RenderSettings>();
    for (const Look& look : kLooks) {
        if (look.scene != scene) continue;
        ground.color = look.ground;
        settings.skyColor = look.sky;
        settings.fogColor = look.sky;
        settings.fogEndDistance = look.fogEnd;
        settings.fogStartDistance = look.fogEnd * 0.3f;
    }
}

/// Trees and plants of the place on a ring round the field, past where anyone fights: drawn
/// only, with nothing to hit or walk round. The art's plants where the package is there, a trunk
/// and a crown otherwise.
void Scenery(std::string_view scene, GameObject* world) {
    struct Plants {
        std::string_view scene;
        std::array<std::string_view, 3> kinds;
    };
    static constexpr Plants kPlants[] = {
        {kDesertOutpost, {"Palm", "Cactus", "Palm"}},  {kMountainVillage, {"Fir", "Tree", "Fir"}},
        {kRiverBase, {"Palm", "Bush", "Tree"}},         {kCityRuins, {"Tree", "Bush", "Tree"}},
        {kHarbour, {"Palm", "Bush", "Palm"}},           {kForestCamp, {"Fir", "Tree", "Bush"}},
    };
    const Plants* plants = nullptr;
    for (const Plants& candidate : kPlants)
        if (candidate.scene == scene) plants = &candidate;
    if (!plants) return;
    GameObject* holder = Node("Scenery", world);
    constexpr int kCount = 18;
    constexpr platform::Color kBark{0.36f, 0.26f, 0.16f, 1.0f};
    constexpr platform::Color kLeaves{0.22f, 0.38f, 0.16f, 1.0f};
    for (int i = 0; i < kCount; ++i) {
        const float angle = (static_cast<float>(i) + 0.3f * static_cast<float>(i % 3)) * 2.0f * platform::mathf::kPi / kCount;
        const float radius = 47.0f + 3.0f * static_cast<float>(i % 3);
        const std::string_view kind = plants->kinds[static_cast<std::size_t>(i) % plants->kinds.size()];
        GameObject* plant = Node(std::string(kind) + " " + std::to_string(i + 1), holder);
        plant->GetTransform().SetPosition({radius * std::sin(angle), 0.0f, radius * std::cos(angle)});
        plant->GetTransform().SetRotation(platform::Quat::Euler(0.0f, 47.0f * static_cast<float>(i), 0.0f));
        const float height = FindArt(kind) ? FindArt(kind)->size : 4.0f;
        Look(plant, platform::PrimitiveShape::Cylinder, {0.3f, height * 0.6f, 0.3f}, kBark, {0.0f, height * 0.3f, 0.0f});
        Look(Node("Crown", plant), platform::PrimitiveShape::Sphere, {height * 0.4f, height * 0.45f, height * 0.4f},
             kLeaves, {0.0f, height * 0.75f, 0.0f});
        Dress(Node("Art", plant), kind, plant);
    }
    CampScenery(scene, world);
}

/// The sound of the place under everything else, from the moment the level starts: wind over
/// the desert and the mountain, water by the river and the harbour, fire in the ruined city,
/// crickets in the forest.
void Ambience(std::string_view scene, GameObject* parent) {
    struct Place {
        std::string_view scene;
        const char* clip;
    };
    constexpr Place kPlaces[] = {
        {kDesertOutpost, "AmbienceDesert"}, {kMountainVillage, "AmbienceMountain"},
        {kRiverBase, "AmbienceRiver"},      {kCityRuins, "AmbienceCity"},
        {kHarbour, "AmbienceHarbour"},      {kForestCamp, "AmbienceForest"},
    };
    for (const Place& place : kPlaces) {
        if (place.scene != scene) continue;
        auto* source = GameObject::Create("Ambience", parent)->AddComponent<platform::AudioSource>();
        source->loop = true;
        source->SetVolume(0.6f);
        source->SetClip(platform::MakeClip(place.clip, 12.0f));
        source->playOnAwake = true;
    }
}

}  // namespace

void BuildGameScene(platform::Scene& scene, weapons::Table table) {
    GameObject* managerObject = Node("GameManager");
    auto* manager = managerObject->AddComponent<GameManager>();
    managerObject->AddComponent<platform::AudioSource>()->playOnAwake = false;
    manager->btsound = platform::MakeClip("ButtonClick", 0.2f);
    const auto press = [&](std::string_view name, GameObject* parent, std::string_view operation) {
        return ButtonNode(name, parent, managerObject, GameManager::kTypeName, operation);
    };

    GameObject* canvas = Node("UiCanvas");
    canvas->SetLayer(game_layers::Ui);
    CanvasAt(*canvas, CanvasLayer::Display);
    GameObject* pauseButton = press("PauseButton", canvas, "OnPause");
    GameObject* gameplay = Node("Gameplay", canvas);
    GameObject* controls = Node("GameControl", canvas);
    manager->GrenadeCount = Label("GrenadeCount", gameplay, "2")->GetComponent<Text>();
    manager->MissionStatement = TypedLabel("MissionStatement", gameplay);
    // A small button by the counters opens the briefing again at any time of play.
    Label("Text", press("BriefingButton", gameplay, "showMissionDescription"), "Briefing");

    // The kill counter grows and turns green for a moment at every counted kill.
    GameObject* counter = Label("EnemyCounter", gameplay, "0 / 0");
    platform::TweenAnimation* grow = AddTween(counter, "scale", platform::TweenKind::Scale);
    grow->to = {1.3f, 1.3f, 1.0f};
    grow->duration = 0.25f;
    grow->loop = platform::LoopMode::PingPong;
    grow->loopLegs = 2;
    platform::TweenAnimation* green = AddTween(counter, "togreen", platform::TweenKind::Color);
    green->toColor = {0.0f, 1.0f, 0.0f, 1.0f};
    green->duration = 0.25f;
    green->loop = platform::LoopMode::PingPong;
    green->loopLegs = 2;
    manager->TotalEnemyCount = counter->GetComponent<Text>();

    GameObject* panels = Node("Panels");
    panels->SetLayer(game_layers::Ui);
    CanvasAt(*panels, CanvasLayer::Windows);

    // Pause: its rows, the three buttons and the look-sensitivity slider.
    GameObject* paused = PanelNode("PausedPanel", panels, false);
    paused->AddComponent<platform::AudioSource>()->playOnAwake = false;
    auto* pause = paused->AddComponent<Pause>();
    const ResultRows pauseRows = Rows(paused);
    WireRows(*pause, pauseRows);
    pause->Timetext = pauseRows.time;
    pause->Resume = press("ResumeButton", paused, "OnResume");
    pause->Restart = press("RestartButton", paused, "OnRestart");
    pause->Home = press("MainMenuButton", paused, "OnMainMenu");
    pause->coinsounds = platform::MakeClip("Coins", 0.3f);
    auto* sensitivity = Node("SensitivitySlider", paused)->AddComponent<platform::Slider>();
    sensitivity->minValue = 0.0f;
    sensitivity->maxValue = 10.0f;
    sensitivity->AddChange(managerObject, GameManager::kTypeName, "SliderValueFunction");
    manager->Slidder = sensitivity;
    manager->Slidervalue = Label("SensitivityValue", paused)->GetComponent<Text>();

    // Success: rows, coin reward and its doubling video, next / restart / home.
    GameObject* success = PanelNode("SuccessPanel", panels, false);
    auto* complete = success->AddComponent<Complete>();
    const ResultRows successRows = Rows(success);
    WireRows(*complete, successRows);
    complete->TimeText = successRows.time;
    complete->completesound = platform::MakeClip("MissionComplete", 2.0f);
    complete->coinsounds = platform::MakeClip("Coins", 0.3f);
    complete->Next = press("NextButton", success, "OnNext");
    complete->Restart = press("RestartButton", success, "OnRestart");
    complete->Home = press("HomeButton", success, "OnMainMenu");
    GameObject* doubleCoin =
        ButtonNode("DoubleCoinButton", success, success, Complete::kTypeName, "AdVideoMoney");
    doubleCoin->AddComponent<bubbleEffectBig>()->EffectOne = true;
    complete->DoubleCoin = doubleCoin;

    // Failure: rows, restart / home.
    GameObject* failed = PanelNode("FailedPanel", panels, false);
    auto* levelFailed = failed->AddComponent<LevelFailed>();
    const ResultRows failedRows = Rows(failed);
    WireRows(*levelFailed, failedRows);
    levelFailed->TimeText = failedRows.time;
    levelFailed->Restart = press("RestartButton", failed, "OnRestart");
    levelFailed->Home = press("HomeButton", failed, "OnMainMenu");

    GameObject* timeUp = PanelNode("TimeUpPanel", panels, false);
    Text* timeUpText = TypedLabel("TimeUpText", timeUp);
    // The briefing: which level this is and what it asks, written when the panel opens.
    GameObject* mission = PanelNode("MissionPanel", panels, false);
    manager->BriefingTitle = Label("Title", mission)->GetComponent<Text>();
    manager->BriefingText = Label("Goal", mission)->GetComponent<Text>();
    Label("Text", press("StartButton", mission, "OnMissionStart"), "Start");
    GameObject* loading = PanelNode("LoadingPanel", panels, false);
    Label("LoadingText", loading, "Loading...");

    // The banners wait above the screen and slide down at the end of a mission, over the fade
    // to black that follows a death.
    GameObject* victory = Label("VictorySign", canvas, "Mission Complete");
    victory->GetTransform().SetLocalPosition({0.0f, 1000.0f, 0.0f});
    CanvasAt(*victory, CanvasLayer::Windows);
    GameObject* defeat = Label("DefeatSign", canvas, "Mission Failed");
    defeat->GetTransform().SetLocalPosition({0.0f, 1000.0f, 0.0f});
    CanvasAt(*defeat, CanvasLayer::Windows);

    GameObject* music = Node("Music");
    auto* musicSource = music->AddComponent<platform::AudioSource>();
    musicSource->playOnAwake = false;
    Ambience(scene.Name(), music);

    // The mission clock; its label pulses once the last ten seconds come.
    GameObject* clockObject = Node("TimeController");
    auto* clock = clockObject->AddComponent<TimeController>();
    GameObject* clockLabel = Label("Clock", gameplay, "00:00");
    platform::TweenAnimation* pulse = AddTween(clockLabel, "clock", platform::TweenKind::Scale);
    pulse->to = {1.2f, 1.2f, 1.0f};
    pulse->duration = 0.5f;
    pulse->loop = platform::LoopMode::PingPong;
    pulse->playOnEnable = true;
    pulse->SetEnabled(false);
    clock->timecounterText = clockLabel->GetComponent<Text>();
    clock->TimeUptext = timeUpText;

    GameObject* sun = Node("Sun");
    sun->AddComponent<platform::Light>()->type = platform::Light::Type::Directional;
    // High and from one side, so the ground is lit and walls show their faces apart.
    sun->GetTransform().SetRotation(platform::Quat::Euler(55.0f, -35.0f, 0.0f));
    SettingsManager(nullptr, sun);

    manager->UiCanvas = canvas;
    manager->pausedbt = pauseButton;
    manager->gameplay = gameplay;
    manager->gamecontrol = controls;
    manager->Pausedpanel = paused;
    manager->Sucesspanel = success;
    manager->Failedpanel = failed;
    manager->Timeuppanel = timeUp;
    manager->Missionpanel = mission;
    manager->LoadingPanel = loading;
    manager->VictorySign = victory;
    manager->DefeatSign = defeat;
    manager->Source = musicSource;
    manager->Victory = platform::MakeClip("Victory", 4.0f);
    manager->Defeat = platform::MakeClip("Defeat", 4.0f);
    manager->onsucess = platform::MakeClip("OnSuccess", 1.5f);
    manager->onfail = platform::MakeClip("OnFail", 1.5f);
    manager->Explosion = platform::MakeClip("Explosion", 1.8f);
    Voices(*manager);

    // A puff of smoke where an enemy falls; each copy clears itself away.
    GameObject* deadFx = Node("DeadFX", nullptr, false);
    auto* smoke = deadFx->AddComponent<platform::ParticleSystem>();
    smoke->emissionRate = 40.0f;
    smoke->look = platform::ParticleLook::Smoke;
    deadFx->AddComponent<DestroyItt>()->time = 2.0f;
    manager->DeadFX = deadFx;

    // The ground every mode plays on; the modes add their own cover and routes.
    GameObject* world = Node("World");
    GameObject* ground = Block("Ground", world, {0.0f, -0.5f, 0.0f}, {110.0f, 1.0f, 110.0f}, "Ground");
    LookTheScene(scene.Name(), *ground->GetComponent<platform::MeshRenderer>());
    PaveTheScene(scene.Name());
    ground->GetComponent<platform::MeshRenderer>()->castShadows = false;
    LookTheSky(scene.Name());
    Scenery(scene.Name(), world);

    PlayerRig(*manager, gameplay, table);
    MiniMapPanel(*manager, gameplay);
    WeaponShop(*manager, gameplay, table);
    CareerMap(*manager, world);
    StoryMissions(scene.Name(), *manager, world);
    Companions(scene.Name(), *manager, world);
    LayOutHud(canvas, manager->FpsCanvas.Get());
    // The use button waits, hidden, for the pick-up reticle to find something.
    if (FPSPlayer* fps = manager->Fpsplayer ? manager->Fpsplayer->GetComponent<FPSPlayer>() : nullptr) {
        fps->useButton = canvas->FindChild("Gameplay/TouchControls/UseBtn");
        platform::SetActive(fps->useButton, false);
    }
    GiveDesktopKeys(scene);
}

}  // namespace content
