#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/core/script.h"

namespace platform {
class GameObject;
}

/// Opens one panel in place of another and back, for buttons to call by name: the lobby's
/// credits in place of its settings.
class PanelToggle : public platform::Script<PanelToggle> {
public:
    static constexpr std::string_view kTypeName = "PanelToggle";

    platform::Handle<platform::GameObject> panel;
    /// Put away while the panel shows, and back when it closes.
    platform::Handle<platform::GameObject> instead;

    void Show();
    void Hide();
    static void DeclareOperations(platform::OperationTable& table);
};
