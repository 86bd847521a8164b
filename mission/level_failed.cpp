#include "mission/level_failed.h"

#include <string>

#include "mission/pause.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui.h"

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
    StopCoroutine("Animatebutton");
    StartCoroutine("Animatebutton");
}

platform::Routine LevelFailed::Animatebutton() {
    using platform::WaitForSecondsRealtime;
    result_rows::SlideIn(Skull);
    co_await WaitForSecondsRealtime{0.3f};
    result_rows::SlideIn(killzombiesTitle);
    co_await WaitForSecondsRealtime{0.3f};
    result_rows::SlideIn(result_rows::RowOf(killzombies));
    co_await WaitForSecondsRealtime{0.3f};
    result_rows::SlideIn(TimeTitle);
    co_await WaitForSecondsRealtime{0.3f};
    result_rows::SlideIn(result_rows::RowOf(TimeText));
    co_await WaitForSecondsRealtime{0.3f};
    result_rows::SlideIn(EarningTextTitle);
    co_await WaitForSecondsRealtime{0.3f};
    result_rows::SlideIn(result_rows::RowOf(EarningText));
    co_await WaitForSecondsRealtime{0.3f};
    result_rows::SpringIn(Restart);
    result_rows::SpringIn(Home);
    platform::GameTime().SetTimeScale(kFrozenTimeScale);
}
