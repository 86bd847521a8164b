/*
 * Fills the failure panel's texts each time it is enabled, then lets a routine bring in the rows
 * and buttons before all but stopping game time.
 */
#include "mission/level_failed.h"

#include <string>

#include "mission/pause.h"
#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

void LevelFailed::DeclareOperations(platform::OperationTable& table) {
    table.Add("Animatebutton", &LevelFailed::Animatebutton);
}

void LevelFailed::Start() {
    platform::Ads().ShowResultAd();
}

void LevelFailed::OnEnable() {
    result_rows::SetText(killzombies, std::to_string(result_rows::KillCount(false)));
    result_rows::SetText(TimeText, result_rows::TimePlayed());
    result_rows::SetText(EarningText, "0");
    // Ends a run left from an earlier showing, so that two never move the same rows at once.
    StopCoroutine("Animatebutton");
    StartCoroutine("Animatebutton");
}

platform::Routine LevelFailed::Animatebutton() {
    using platform::WaitForSecondsRealtime;
    const auto rows = result_rows::SummaryRows(*this, TimeText);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        result_rows::SlideIn(rows[i]);
        // Real-time waits keep the rows' pace the same whatever the time scale is.
        co_await WaitForSecondsRealtime{result_rows::kRowGap};
    }
    result_rows::SpringIn(Restart);
    result_rows::SpringIn(Home);
    platform::GameTime().SetTimeScale(kFrozenTimeScale);
}
