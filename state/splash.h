#pragma once

#include "platform/core/script.h"

/// The first scene's script: after two seconds of game time it opens the lobby.
class Splash : public platform::Script<Splash> {
public:
    static constexpr std::string_view kTypeName = "Splash";
    static void DeclareOperations(platform::OperationTable& table);

    void Awake() override;
    void LoadMainMenu();
};
