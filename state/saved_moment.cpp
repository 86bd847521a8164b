/*
 * Checks a saved moment against the current one and replaces it with now when it lies too far
 * ahead.
 */
#include "state/saved_moment.h"

#include <string>

#include "platform/core/engine.h"

bool SavedMomentFromTheFuture(const platform::DateTime& saved, const platform::DateTime& now) {
    // The difference is signed, so a past moment gives a negative span and is kept; the comparison
    // is strict, so exactly one day ahead still passes.
    return saved - now > kSavedMomentAheadAllowed;
}

platform::DateTime SavedMomentNotAfter(const platform::DateTime& saved, const platform::DateTime& now,
                                       std::string_view owner, std::string_view key) {
    if (!SavedMomentFromTheFuture(saved, now)) return saved;
    platform::Logger().Warning(std::string(owner) + ": the saved moment " + std::string(key) + " (" +
                               saved.ToText() + ") lies more than a day after the device clock (" +
                               now.ToText() + "); it counts as now");
    return now;
}
