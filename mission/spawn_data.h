#pragma once

#include "platform/core/game_object.h"
#include "platform/core/object.h"

/// One of the career spawner's two memories of a recent spawn point.
struct SpawnData {
    bool Have = false;
    platform::Handle<platform::Transform> Datapoint;

    SpawnData() = default;
    SpawnData(int setHave, platform::Transform* setDatapoint);
};
