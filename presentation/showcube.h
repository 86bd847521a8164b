#pragma once

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/core/script.h"

/// A control that reveals a hidden object.
class showcube : public platform::Script<showcube> {
public:
    static constexpr std::string_view kTypeName = "showcube";
    static void DeclareOperations(platform::OperationTable& table);

    platform::Handle<platform::GameObject> cube;

    /// Shows `cube`; bound to a button.
    void sShowcube();
};
