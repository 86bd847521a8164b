#pragma once

#include <string_view>

#include "platform/core/script.h"

/// A strong pulse of a button's scale while it is enabled, on real time: switching the
/// component on and off is how other screens start and stop a button's pulse. Disabling leaves
/// the scale where it is, and the next pulse starts from there.
class bubbleEffectBig : public platform::Script<bubbleEffectBig> {
public:
    static constexpr std::string_view kTypeName = "bubbleEffectBig";

    /// Begin with the shrink step.
    bool EffectOne = false;
    /// Begin with the grow step (when EffectOne is off). With neither there is no pulse.
    bool EffectTwo = false;
    /// The tweens of the shrink and the grow step; 0 when none has run.
    int id1 = 0;
    int id2 = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Shrink();
    void Grow();
};
