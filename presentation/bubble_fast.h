#pragma once

#include <string_view>

#include "platform/core/script.h"

/// A quick, small pulse of a button's scale while it is enabled, on real time, beginning with
/// the shrink step. Disabling leaves the scale where it is, and the next pulse starts from there.
class BubbleFast : public platform::Script<BubbleFast> {
public:
    static constexpr std::string_view kTypeName = "BubbleFast";

    /// The tweens of the shrink and the grow step; 0 when none has run.
    int id1 = 0;
    int id2 = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Shrink();
    void Grow();
};
