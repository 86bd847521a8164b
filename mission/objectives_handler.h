#pragma once

#include <string_view>
#include <vector>

#include "mission/mission.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"
#include "platform/kits/spline/spline_mover.h"
#include "platform/ui/ui.h"

/// Counts the objectives of a story mission and the kills of the survival arena.
class ObjectivesHandler : public platform::Script<ObjectivesHandler> {
public:
    static constexpr std::string_view kTypeName = "ObjectivesHandler";
    static void DeclareOperations(platform::OperationTable& table);

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<ObjectivesHandler> instance;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() { instance.Reset(); }

    /// The mission row a story mission index plays.
    static int MissionRow(int levelIndex);
    /// What the start of mission row `row` shows on the heads-up display; empty for a row that
    /// shows nothing, or one past the table.
    static std::string_view StartText(int row);
    /// What the survival arena shows when it starts.
    static std::string_view SurvivalWelcome();

    // Scene references, in the order the scene declares them. Every one may be unset.
    /// When unset, the mission controller's Fpsplayer.
    platform::Handle<platform::GameObject> Player;
    platform::Handle<platform::GameObject> EnemyAnimation;
    /// Its object carries the typewriter; when unset, the mission controller's MissionStatement.
    platform::Handle<platform::Text> missiontext;
    /// When unset, the mission controller's TotalEnemyCount.
    platform::Handle<platform::Text> enemycount;
    std::vector<platform::Handle<platform::GameObject>> Env;
    /// Per mission row: the counted events before the winning one.
    std::vector<int> totalenemies;
    /// Start points of the player and spawn points of the arena.
    platform::WaypointPath Player_Path;
    std::vector<Mission> AllMissions;

    int CurrentMission = 0;
    int CurrentObjective = 0;
    /// Objects of the active objective when it is a kill objective.
    int enemies = 0;
    /// Counted events still required before the winning one.
    int TotalEnemies = 0;
    /// The displayed target of the story counter, and the events counted so far.
    int TotalEnemies2 = 0;
    int TotalEnemies3 = 0;

    void Awake() override { instance = this; }
    void Start() override;

    /// One counted event of the mission (a kill, a destroyed vehicle, a parked car).
    void Progressed();

    void InitMission(int index);
    void InitObjective(int index);
    void ClearObjective(int index);
    void mission_starter();
    void level_starter();
    /// The player turns to face the first objective (its soldiers first) once put at the start.
    void FaceFirstObjective();
    void InstantiateEnemy();
    void setplayer_postion(int level);

    // Delayed-call targets.
    void doenemycount();
    void startenemyanimation() {}

private:
    void MovePlayerTo(const platform::Transform* point);
    void TypeMission(const std::string& text);
    void SetMissionText(const std::string& text);
    /// Object k of objective `objective` of the current mission, or null.
    platform::GameObject* ObjectiveObject(int objective, int k) const;
};
