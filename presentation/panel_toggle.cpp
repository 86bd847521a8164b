/*
 * Both calls set the two objects outright, so repeating one lands in the same state, and an empty
 * handle does not stop the other.
 */
#include "presentation/panel_toggle.h"

#include "platform/core/game_object.h"

void PanelToggle::Show() {
    if (platform::GameObject* target = panel.Get()) target->SetActive(true);
    if (platform::GameObject* other = instead.Get()) other->SetActive(false);
}

void PanelToggle::Hide() {
    if (platform::GameObject* target = panel.Get()) target->SetActive(false);
    if (platform::GameObject* other = instead.Get()) other->SetActive(true);
}

void PanelToggle::DeclareOperations(platform::OperationTable& table) {
    // Buttons call by these strings, so they must match.
    table.Add("Show", &PanelToggle::Show);
    table.Add("Hide", &PanelToggle::Hide);
}
