/*
 * Builds a spawn point record, turning any non-zero setHave into true.
 */
#include "mission/spawn_data.h"

SpawnData::SpawnData(int setHave, platform::Transform* setDatapoint)
    : Have(setHave != 0), Datapoint(setDatapoint) {}
