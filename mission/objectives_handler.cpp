/*
 * Runs one mission of the loaded scene, a story mission or the survival arena. Start picks the
 * mission row, sets the counters and, in the story, opens the first objective through InitMission,
 * InitObjective and level_starter, which for many rows calls mission_starter to place the player
 * and show the opening text. From then on Progressed drives everything: a story event closes the
 * active objective and opens the next, a survival event spawns another enemy, and an event that
 * finds TotalEnemies at zero asks GameManager for the win. CurrentMission and CurrentObjective are
 * the shared cursor, so they must be set before level_starter reads them.
 */
#include "mission/objectives_handler.h"

#include <array>
#include <string>
#include <vector>

#include "mission/game_manager.h"
#include "mission/player_facing.h"
#include "mission/time_controller.h"
#include "platform/view/camera.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/shooter/weapon_inventory.h"
#include "presentation/map_marker.h"
#include "presentation/typing.h"
#include "state/level_manegs.h"
#include "state/weapon_table.h"

namespace {

// Seconds from a counted event to the redraw of the counter. doenemycount reads the total when it
// runs, so with two events one second apart the first redraw already shows both.
constexpr float kCounterDelay = 2.3f;
constexpr float kAnimationDelay = 0.5f;
constexpr float kTypeDelay = 2.0f;

constexpr std::string_view kSurvivalWelcome =
    "Welcome!....There is no time limit in this Mode...Explore the area\n"
    "Kill as many enemies as u like...Have Fun....!";

// Where the player starts, by mission row.
enum class StartPoint { Waypoint, ObjectiveObject1, RandomWaypoint };

// The opening of one mission row, found by position: CurrentMission is the array index, so
// inserting or reordering entries changes the opening of every row that shifts. The waypoint
// number counts only for StartPoint::Waypoint; the other two kinds ignore it.
struct StartRow {
    StartPoint point;
    int waypoint;
    std::string_view text;  // empty: no text
    bool typed;
    int weapon;  // the entry of the weapon order handed out; -1: keep the weapon
};

/// The rooftop missions' weapon.
constexpr int kSniper = weapons::EntryOf("Sniper").value();

// Rows 15 and above belong to scenes with a longer mission list than the fifteen story missions.
constexpr std::array<StartRow, 23> kStartRows{{
    {StartPoint::Waypoint, 4, "Target: Kill Three Enemies, Use Grenade to Destroy Vehicles...",
     true, -1},
    {StartPoint::Waypoint, 0, "Mission 9:\tMove towards Checkpoint...", true, -1},
    {StartPoint::Waypoint, 2, "Alert!..Bomber's wave is Coming... Tip:- Use Grenade...", true, -1},
    {StartPoint::Waypoint, 0, "Mission 4:\tKill Six Enemies..,Try Shooting HeadShot..", true, -1},
    {StartPoint::ObjectiveObject1, 0, "Mission 2:\t Use Sniper..\nTarget   :\t Six Enemies..", true,
     kSniper},
    {StartPoint::Waypoint, 3, "Mission 6:\tNo Escape now..\nTarget   :\tEight Enemies..", true, -1},
    {StartPoint::Waypoint, 0, "Mission 7:\t Welcome back Solider!", true, -1},
    {StartPoint::Waypoint, 5,
     "Mission 8:\tSolider..!Show No mercy,Kill them All..\nTarget    :\t12 Enemies..", true, -1},
    {StartPoint::Waypoint, 13, "Mission 5:\t Use Grenade to kill Enemies...", true, -1},
    {StartPoint::Waypoint, 7, "", true, -1},
    {StartPoint::Waypoint, 3,
     "Mission 11:\tSolider..!Show No mercy,Kill them All..\nTarget    :\t12 Enemies..", true, -1},
    {StartPoint::ObjectiveObject1, 0,
     "Mission 12:\t Dont leave the Roof top,..Use Sniper..\nTarget   :\t 14 Enemies..", true, kSniper},
    {StartPoint::Waypoint, 3, "Mission 13:\tWelcome back Solider!..\nTarget    :\t13 Enemies..",
     true, -1},
    {StartPoint::Waypoint, 5,
     "Mission 14:\t Use Grenade to kill Enemies...\nTarget    :\t  16 Enemies..", true, -1},
    {StartPoint::Waypoint, 2, "Alert!..Bomber's wave is Coming... \nTip:- Use Grenade...", true,
     -1},
    {StartPoint::RandomWaypoint, 0, "-->Mission 4<--\t Tip! Use Map to Find your enemies easily",
     false, -1},
    {StartPoint::RandomWaypoint, 0, "-->Mission 5<--\t Shoot Explosive Drums...Use Sniper Scope",
     false, -1},
    {StartPoint::RandomWaypoint, 0,
     "-->Mission 6<--\t Kill more Enemies with Sniper,Use Sniper Scope", false, -1},
    {StartPoint::RandomWaypoint, 0,
     "-->Mission 7<--\t Careful with Explosive Drums, They can Destroy Everything", false, -1},
    {StartPoint::RandomWaypoint, 0,
     "-->Mission 8<--\t This Mission Is a little tough,Try to Shoot them in head", false, -1},
    {StartPoint::RandomWaypoint, 0, "-->Mission 9<--\t Send Dog to kill Enemies in Range", false,
     -1},
    {StartPoint::RandomWaypoint, 0, "-->Mission 10<--\t Welcome Again!Shoot Explosive Drums..",
     false, -1},
    {StartPoint::RandomWaypoint, 0,
     "-->Mission 11<--\t Lets Finish Send Dog to kill Enemies in Range ", false, -1},
}};

// The weapon object of the main camera's rig carries the inventory. A mission hands its weapon
// out for the mission, owned or not; what the player owns is the shop's saved keys, untouched.
void HandOutWeapon(int index) {
    // A scene without an inventory simply skips the hand-out, and the mission carries on with
    // whatever the player holds.
    if (platform::WeaponInventory* inventory = platform::FindPlayerInventory(nullptr))
        inventory->ChangeSelectedWeapon(index);
}

void SetFarClip(float distance) {
    if (platform::Camera* camera = platform::Camera::Main()) camera->farClipPlane = distance;
}

// Accepts null so that level_starter can pass the result of ObjectiveObject straight in. An object
// without a tween is left as it is.
void EnableScaleTween(platform::GameObject* object, bool enabled) {
    if (!object) return;
    if (auto* tween = object->GetComponent<platform::TweenAnimation>()) tween->SetEnabled(enabled);
}

}  // namespace

// Progressed schedules its delayed calls by these strings, so a renamed method needs its entry
// here and the matching Invoke changed together.
void ObjectivesHandler::DeclareOperations(platform::OperationTable& table) {
    table.Add("Progressed", &ObjectivesHandler::Progressed);
    table.Add("InitMission", &ObjectivesHandler::InitMission);
    table.Add("InitObjective", &ObjectivesHandler::InitObjective);
    table.Add("ClearObjective", &ObjectivesHandler::ClearObjective);
    table.Add("mission_starter", &ObjectivesHandler::mission_starter);
    table.Add("level_starter", &ObjectivesHandler::level_starter);
    table.Add("InstantiateEnemy", &ObjectivesHandler::InstantiateEnemy);
    table.Add("setplayer_postion", &ObjectivesHandler::setplayer_postion);
    table.Add("doenemycount", &ObjectivesHandler::doenemycount);
    table.Add("startenemyanimation", &ObjectivesHandler::startenemyanimation);
}

// Three story indices trade rows in a cycle, 1 to 4, 4 to 8 and 8 to 1, so each row is still
// played by exactly one index. Index 1, for example, plays row 4, whose text announces Mission 2.
// Anything else passes through unchanged, negative or too large values included, so callers check
// the range themselves.
int ObjectivesHandler::MissionRow(int levelIndex) {
    switch (levelIndex) {
        case 1:
            return 4;
        case 4:
            return 8;
        case 8:
            return 1;
        default:
            return levelIndex;
    }
}

// The view points into the constant table, so it stays valid for the whole run and needs no copy.
std::string_view ObjectivesHandler::StartText(int row) {
    if (row < 0 || row >= static_cast<int>(kStartRows.size())) return {};
    return kStartRows[static_cast<size_t>(row)].text;
}

std::string_view ObjectivesHandler::SurvivalWelcome() {
    return kSurvivalWelcome;
}

void ObjectivesHandler::Start() {
    instance = this;
    // Only references the scene left unset are filled from the manager. If there is no manager
    // either they stay empty, which is why later uses test them first.
    if (GameManager* manager = GameManager::instance.Get()) {
        if (!Player) Player = manager->Fpsplayer;
        if (!enemycount) enemycount = manager->TotalEnemyCount;
        if (!missiontext) missiontext = manager->MissionStatement;
    }

    const int row = MissionRow(LevelManegs::Levelindex);
    CurrentMission = row;
    CurrentObjective = 0;
    // A scene whose count list is shorter than its mission rows gets a mission won by its first
    // event rather than a read past the list.
    const int target = row >= 0 && row < static_cast<int>(totalenemies.size())
                           ? totalenemies[static_cast<size_t>(row)]
                           : 0;
    if (row < 0 || row >= static_cast<int>(totalenemies.size()))
        platform::Logger().Error("ObjectivesHandler: no enemy count for mission row " +
                                 std::to_string(row));
    // TotalEnemies counts down the events before the winning one, while TotalEnemies2 is the
    // figure on display and includes it. With a list entry of 5 the counter starts at "0 / 6":
    // five events bring TotalEnemies to 0, and the sixth finds it there and wins.
    TotalEnemies = target;
    TotalEnemies2 = target + 1;

    // Survival branches off only after the counters are set, because Progressed tests TotalEnemies
    // in this mode too. It returns before InitMission, so Start opens no objective for the arena.
    if (CurrentGameMode() == GameMode::Survival) {
        if (Player) {
            Player->GetTransform().SetPosition(GetGameObject().GetTransform().Position());
            // The arena's first soldiers are already about: the player starts facing the nearest.
            if (platform::GameObject* first = StartFacingTarget(
                    platform::GameObject::FindGameObjectsWithTag("Enemy"), Player->GetTransform().Position()))
                FacePlayerTowards(first->GetTransform().Position());
        }
        if (enemycount) enemycount->text = " 0 ";
        // The arena has no time limit, so the clock's label is blanked and the clock is disabled.
        if (TimeController* clock = TimeController::Instance.Get()) {
            if (clock->timecounterText) clock->timecounterText->text = " ";
            clock->SetEnabled(false);
        }
        TypeMission(std::string(kSurvivalWelcome));
        return;
    }
    InitMission(row);
    if (enemycount) enemycount->text = "0 / " + std::to_string(TotalEnemies2);
    // Must follow InitMission, which may move the player to the start point; a direction taken
    // earlier would be measured from the wrong place.
    FaceFirstObjective();
}

// Gathers the objects of the current objective, lets StartFacingTarget choose one as seen from the
// player's position, and turns the player to it. With no player, no such objective or no target,
// the facing stays as it was.
void ObjectivesHandler::FaceFirstObjective() {
    if (!Player || CurrentMission < 0 || CurrentMission >= static_cast<int>(AllMissions.size()))
        return;
    const auto& objectives = AllMissions[static_cast<size_t>(CurrentMission)].Objectives;
    if (CurrentObjective < 0 || CurrentObjective >= static_cast<int>(objectives.size())) return;
    // An object that is gone enters this list as null, so StartFacingTarget has to cope with null
    // entries.
    std::vector<platform::GameObject*> objects;
    for (const AssociateObject& entry : objectives[static_cast<size_t>(CurrentObjective)].AssociatedObjects)
        objects.push_back(entry.AssociatedObject.Get());
    if (platform::GameObject* first = StartFacingTarget(objects, Player->GetTransform().Position()))
        FacePlayerTowards(first->GetTransform().Position());
}

// Takes one of three paths. Survival with a non-zero TotalEnemies spawns and never lowers that
// number, so the arena does not run down to a win. A story event with events still to go steps to
// the next objective. An event that finds TotalEnemies at zero schedules the win instead. All
// three raise TotalEnemies3 and queue the same delayed counter update.
void ObjectivesHandler::Progressed() {
    const bool survival = CurrentGameMode() == GameMode::Survival;
    if (TotalEnemies != 0 && survival) {
        ++TotalEnemies3;
        Invoke("doenemycount", kCounterDelay);
        Invoke("startenemyanimation", kAnimationDelay);
        InstantiateEnemy();
    } else if (TotalEnemies != 0) {
        --TotalEnemies;
        // Clearing comes first because InitObjective moves CurrentObjective on. The order also
        // matters for an object listed in both objectives: it is switched off and then on again,
        // so it ends up active.
        ClearObjective(CurrentObjective);
        InitObjective(CurrentObjective + 1);
        ++TotalEnemies3;
        Invoke("doenemycount", kCounterDelay);
        Invoke("startenemyanimation", kAnimationDelay);
    } else {
        ++TotalEnemies3;
        Invoke("doenemycount", kCounterDelay);
        Invoke("startenemyanimation", kAnimationDelay);
        // The five seconds outlast the counter delay of 2.3, so the final count is drawn before
        // the win is due.
        if (GameManager* manager = GameManager::instance.Get()) manager->OnSucessAfter(5.0f);
    }
}

// A bad index is logged and leaves CurrentMission alone. The call to InitObjective still happens,
// so the start steps of the row already in CurrentMission run even when AllMissions has no entry
// for it.
void ObjectivesHandler::InitMission(int index) {
    if (index >= 0 && index < static_cast<int>(AllMissions.size())) {
        CurrentMission = index;
    } else {
        platform::Logger().Error("ObjectivesHandler: mission row " + std::to_string(index) +
                                 " is not in AllMissions");
    }
    InitObjective(CurrentObjective);
}

// Switches on the objects of the objective, moves the cursor to it and then runs the steps
// scripted for that mission and objective. An index outside the list switches nothing on but still
// reaches level_starter.
void ObjectivesHandler::InitObjective(int index) {
    if (CurrentMission >= 0 && CurrentMission < static_cast<int>(AllMissions.size())) {
        auto& objectives = AllMissions[static_cast<size_t>(CurrentMission)].Objectives;
        if (index >= 0 && index < static_cast<int>(objectives.size())) {
            CurrentObjective = index;
            const Objective& objective = objectives[static_cast<size_t>(index)];
            for (const AssociateObject& entry : objective.AssociatedObjects)
                platform::SetActive(entry.AssociatedObject, true);
            // Counts all the objects of the objective, whatever they are. Objectives of another
            // type leave the previous number standing.
            if (objective.ObjectiveType == ObjectiveTypes::kill)
                enemies = static_cast<int>(objective.AssociatedObjects.size());
        }
    }
    // The objective index may run past the list; the counters go on moving regardless.
    if (index > CurrentObjective) CurrentObjective = index;
    // Runs last because the scripted steps depend on the new CurrentObjective and on objects that
    // were switched on just above.
    level_starter();
}

// Switches off only the objects marked for it; the rest stay in the scene for later objectives. An
// index past the list is normal here, since the counted events can outnumber the objectives, and
// does nothing.
void ObjectivesHandler::ClearObjective(int index) {
    if (CurrentMission < 0 || CurrentMission >= static_cast<int>(AllMissions.size())) return;
    auto& objectives = AllMissions[static_cast<size_t>(CurrentMission)].Objectives;
    if (index < 0 || index >= static_cast<int>(objectives.size())) return;
    for (const AssociateObject& entry : objectives[static_cast<size_t>(index)].AssociatedObjects)
        if (entry.DeActivateAfterCompletion) platform::SetActive(entry.AssociatedObject, false);
}

// Both numbers count from 0, so ObjectiveObject(0, 1) is the second object of the first objective.
// Every index is checked and the handle itself may be empty, so callers must test for null.
platform::GameObject* ObjectivesHandler::ObjectiveObject(int objective, int k) const {
    if (CurrentMission < 0 || CurrentMission >= static_cast<int>(AllMissions.size()))
        return nullptr;
    const auto& objectives = AllMissions[static_cast<size_t>(CurrentMission)].Objectives;
    if (objective < 0 || objective >= static_cast<int>(objectives.size())) return nullptr;
    const auto& objects = objectives[static_cast<size_t>(objective)].AssociatedObjects;
    if (k < 0 || k >= static_cast<int>(objects.size())) return nullptr;
    return objects[static_cast<size_t>(k)].AssociatedObject.Get();
}

// The scripted steps that belong to one mission row and one objective of it. The object numbers
// below are positions in the scene's lists, so reordering a mission's objects in the scene
// redirects these steps to other objects.
void ObjectivesHandler::level_starter() {
    GameManager* manager = GameManager::instance.Get();
    const int objective = CurrentObjective;
    switch (CurrentMission) {
        case 0:
            if (objective == 1) {
                if (platform::GameObject* first = ObjectiveObject(0, 1)) first->SetActive(false);
                // The carrier belongs to objective 2 but is held still during objective 1, so it
                // is looked up by fixed numbers and not through CurrentObjective.
                if (platform::GameObject* carrier = ObjectiveObject(2, 2))
                    if (auto* mover = carrier->GetComponent<platform::SplineMover>())
                        mover->Pause();
            } else if (objective == 2) {
                EnableScaleTween(ObjectiveObject(0, 8), true);
                // InitObjective has just switched on this objective's objects, the carrier among
                // them, so it can now get its map marker, a new speed and the release from its
                // pause.
                if (platform::GameObject* carrier = ObjectiveObject(2, 2)) {
                    if (auto* marker = carrier->GetComponent<MapMarker>()) marker->SetEnabled(true);
                    if (auto* mover = carrier->GetComponent<platform::SplineMover>()) {
                        mover->ChangeSpeed(7.0f);
                        mover->Resume();
                    }
                }
            }
            break;
        case 2:
            if (objective == 1) EnableScaleTween(ObjectiveObject(1, 1), true);
            break;
        case 4:
        case 11:
            if (objective == 0) {
                // Both rows start on a rooftop with the sniper weapon, so the joystick and run
                // button are hidden and the far clip distance is set to suit each row.
                mission_starter();
                if (manager) {
                    platform::SetActive(manager->Joystick, false);
                    platform::SetActive(manager->RunBtn, false);
                }
                SetFarClip(CurrentMission == 4 ? 160.0f : 190.0f);
            }
            break;
        case 8:
        case 13:
            if (objective == 0) {
                mission_starter();
                EnableScaleTween(ObjectiveObject(0, 1), true);
                if (manager) {
                    platform::SetActive(manager->GrenadeHand, true);
                    platform::SetActive(manager->Grenadeimage, true);
                }
            } else if (objective == 1) {
                SetMissionText(" ");
                // Undoes the hint from objective 0. The tween may stop at any size, so the scale
                // is put back to 1 by hand after it is disabled.
                if (platform::GameObject* first = ObjectiveObject(0, 1)) {
                    EnableScaleTween(first, false);
                    first->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
                }
                if (manager) platform::SetActive(manager->GrenadeHand, false);
            }
            break;
        case 9:
            if (objective == 0) {
                mission_starter();
            } else if (objective == 1) {
                // The second objective of this row is played from another place: the player is
                // moved to waypoint 1 and given entry 2 of the weapon order.
                MovePlayerTo(Player_Path.At(1));
                HandOutWeapon(2);
            }
            break;
        case 3:
        case 5:
        case 6:
        case 7:
        case 10:
        case 12:
        case 14:
            if (objective == 0) mission_starter();
            break;
        default:
            break;
    }
}

// Applies the table entry of the current row: position first, then text, then weapon. It checks
// only the table's own range, so it works for a row that AllMissions lacks, as long as its start
// point does not depend on an objective object.
void ObjectivesHandler::mission_starter() {
    if (CurrentMission < 0 || CurrentMission >= static_cast<int>(kStartRows.size())) return;
    const StartRow& row = kStartRows[static_cast<size_t>(CurrentMission)];
    switch (row.point) {
        case StartPoint::Waypoint:
            MovePlayerTo(Player_Path.At(row.waypoint));
            break;
        case StartPoint::ObjectiveObject1:
            // The start point is the second object of the active objective. If it is missing, the
            // player stays put but still gets the text and weapon.
            if (platform::GameObject* point = ObjectiveObject(CurrentObjective, 1))
                MovePlayerTo(&point->GetTransform());
            break;
        case StartPoint::RandomWaypoint:
            setplayer_postion(CurrentMission);
            break;
    }
    // An empty text leaves the label as it is instead of blanking it; row 9 is such a row.
    if (!row.text.empty()) {
        if (row.typed)
            TypeMission(std::string(row.text));
        else
            SetMissionText(std::string(row.text));
    }
    if (row.weapon >= 0) HandOutWeapon(row.weapon);
}

// Copies a random soldier to a random waypoint. The templates come from the first objective of
// mission 0 whatever row is current, so that list must hold objects fit to be spawned as enemies.
void ObjectivesHandler::InstantiateEnemy() {
    if (Player_Path.Count() == 0 || AllMissions.empty() || AllMissions[0].Objectives.empty())
        return;
    const auto& templates = AllMissions[0].Objectives[0].AssociatedObjects;
    if (templates.empty()) return;
    platform::Transform* point = Player_Path.At(platform::Rng().Range(0, Player_Path.Count()));
    const platform::GameObject* original =
        templates[static_cast<size_t>(platform::Rng().Range(0, static_cast<int>(templates.size())))]
            .AssociatedObject.Get();
    // A gone waypoint or template skips this spawn; the next kill tries again.
    if (!point || !original) return;
    // A wave comes for the player: each soldier spawns facing them and hunts them from where
    // they were, rather than standing about until it happens to look their way.
    platform::GameObject* player = Player.Get();
    const platform::Vec3 at = point->Position();
    platform::Vec3 toPlayer = player ? player->GetTransform().Position() - at : platform::Vec3::Zero();
    // Dropping the height keeps the soldier upright when the player stands higher or lower. From a
    // spawn at (0, 0, 0) and a player at (3, 2, 4) the direction becomes (3, 0, 4), squared length
    // 25. Directly above or below the player almost nothing is left to look along, so the identity
    // rotation is used.
    toPlayer.y = 0.0f;
    const platform::Quat facing = toPlayer.SqrMagnitude() > 1e-6f
                                      ? platform::Quat::LookRotation(toPlayer)
                                      : platform::Quat::Identity();
    platform::GameObject* copy = platform::Instantiate(*original, at, facing);
    if (auto* brain = copy ? copy->GetComponent<platform::NpcBrain>() : nullptr; brain && player)
        brain->Alert(player);
}

// The empty path is turned away before the draw, because a range from 0 to 0 holds no valid
// waypoint.
void ObjectivesHandler::setplayer_postion(int /*level*/) {
    if (Player_Path.Count() == 0) return;
    MovePlayerTo(Player_Path.At(platform::Rng().Range(0, Player_Path.Count())));
}

// Survival shows the bare count, since it has no target; a story mission shows count and target,
// such as "3 / 6".
void ObjectivesHandler::doenemycount() {
    if (!enemycount) return;
    if (CurrentGameMode() == GameMode::Survival)
        enemycount->text = std::to_string(TotalEnemies3);
    else
        enemycount->text = std::to_string(TotalEnemies3) + " / " + std::to_string(TotalEnemies2);
}

// Changes the position only, so the player keeps the old facing until something turns them.
void ObjectivesHandler::MovePlayerTo(const platform::Transform* point) {
    // A start point beyond the scene's path leaves the player where the scene put them.
    if (Player && point) Player->GetTransform().SetPosition(point->Position());
}

// The typewriter is looked for on the label's own object. Without one the whole text appears at
// once, so the message is not lost.
void ObjectivesHandler::TypeMission(const std::string& text) {
    if (!missiontext) return;
    if (auto* typer = missiontext->GetGameObject().GetComponent<Typing>())
        typer->Typer(text, kTypeDelay);
    else
        missiontext->text = text;
}

void ObjectivesHandler::SetMissionText(const std::string& text) {
    if (missiontext) missiontext->text = text;
}
