#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"

/// What an objective of a story mission asks of the player.
enum class ObjectiveTypes {
    kill = 0,
    rescue = 1,
    secure = 2,
};

/// A scene object that belongs to an objective: switched on when the objective starts.
struct AssociateObject {
    /// Switch the object off when its objective is cleared.
    bool DeActivateAfterCompletion = false;
    platform::Handle<platform::GameObject> AssociatedObject;
};

struct Objective {
    ObjectiveTypes ObjectiveType = ObjectiveTypes::kill;
    std::vector<AssociateObject> AssociatedObjects;
};

/// One mission row of a scene: its objectives, run one per counted event.
struct Mission {
    std::vector<Objective> Objectives;
};
