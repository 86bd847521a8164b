/*
 * Registers sShowcube by name as an operation; it activates the cube, or only logs a warning when
 * none is set.
 */
#include "presentation/showcube.h"

#include "platform/core/engine.h"

void showcube::DeclareOperations(platform::OperationTable& table) {
    table.Add("sShowcube", &showcube::sShowcube);
}

void showcube::sShowcube() {
    if (!cube) {
        platform::Logger().Warning("showcube on " + GetGameObject().Path() +
                                   " has no cube to show");
        return;
    }
    cube->SetActive(true);
}
