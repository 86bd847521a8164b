#pragma once

#include <string>
#include <string_view>

#include "platform/core/script.h"

namespace platform {
class Collider;
}

/// A zone on a story mission's route: reaching it moves the mission to its next objective and,
/// on some missions, warns of the wave that follows.
class Checkpoint : public platform::Script<Checkpoint> {
public:
    static constexpr std::string_view kTypeName = "Checkpoint";
    static void DeclareOperations(platform::OperationTable& table);

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    /// Clears the warning of the mission statement, unless a later message has replaced it.
    void LoadingDelayFunction();

private:
    /// The current objective is done and the next one begins, without counting a kill.
    static void NextObjective();
    /// Shows a warning at once; LoadingDelayFunction clears it later.
    void Warn(std::string_view text);
    static void TypeStatement(std::string_view text);

    /// The warning this checkpoint put on the mission statement.
    std::string warning_;
};
