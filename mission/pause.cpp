/*
 * Fills the pause panel with the running mission's figures and brings its rows in on real time,
 * and supplies the result_rows helpers for summary panels. OnEnable writes the kill count and time
 * before it starts Animatebutton, so the rows arrive with their text already set. The routine then
 * moves the rows in one after another, runs the balance count-up and brings in the three buttons
 * last.
 */
#include "mission/pause.h"

#include <cstdio>
#include <string>
#include <utility>

#include "mission/game_controller_map.h"
#include "mission/objectives_handler.h"
#include "mission/time_controller.h"
#include "platform/tween/easing.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "state/level_manegs.h"
#include "state/wallet.h"

namespace result_rows {
namespace {

constexpr float kRowSeconds = 0.5f;

// The target is the local origin, so a row comes to rest wherever its parent sits. A missing row
// is skipped without disturbing the others.
void MoveIn(const platform::Handle<platform::GameObject>& row, platform::Ease ease) {
    platform::GameObject* object = row.Get();
    if (!object) return;
    platform::Tweens()
        .MoveLocal(*object, platform::Vec3::Zero(), kRowSeconds)
        .Ease(ease)
        .IgnoreTimeScale();
}

}  // namespace

// storyTarget matters only outside career mode, where it selects the target, which includes the
// winning event. Career has a single counter and ignores the flag.
int KillCount(bool storyTarget) {
    if (CurrentGameMode() != GameMode::Career) {
        const ObjectivesHandler* handler = ObjectivesHandler::instance.Get();
        if (!handler) return 0;
        return storyTarget ? handler->TotalEnemies2 : handler->TotalEnemies3;
    }
    const GameControllerMap* map = GameControllerMap::instance.Get();
    return map ? map->kill_enemies : 0;
}

std::string TimePlayed() {
    const TimeController* clock = TimeController::Instance.Get();
    const int minutes = clock ? clock->minutes() : 0;
    const int seconds = clock ? clock->seconds() : 0;
    char buffer[32];
    // Two ints of at most 11 characters, the colon and the terminator need 24 bytes, so the buffer
    // cannot cut the text short. With no clock the result is "00:00".
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
    return buffer;
}

void SlideIn(const platform::Handle<platform::GameObject>& row) {
    MoveIn(row, platform::Ease::EaseInOutCubic);
}

void SpringIn(const platform::Handle<platform::GameObject>& row) {
    MoveIn(row, platform::Ease::Spring);
}

platform::Handle<platform::GameObject> RowOf(const platform::Handle<platform::Text>& label) {
    platform::Text* t = label.Get();
    return t ? platform::Handle<platform::GameObject>(&t->GetGameObject()) : nullptr;
}

void SetText(const platform::Handle<platform::Text>& label, std::string_view text) {
    if (platform::Text* t = label.Get()) t->text = std::string(text);
}

}  // namespace result_rows

void Pause::DeclareOperations(platform::OperationTable& table) {
    table.Add("Animatebutton", &Pause::Animatebutton);
    table.Add("EarningCoins", &Pause::EarningCoins);
}

void Pause::OnEnable() {
    result_rows::SetText(killzombies, std::to_string(result_rows::KillCount(false)));
    result_rows::SetText(Timetext, result_rows::TimePlayed());
    source = GetGameObject().GetComponent<platform::AudioSource>();
    // Showing the panel again starts its rows over from the first one.
    StopCoroutine("Animatebutton");
    StartCoroutine("Animatebutton");
}

platform::Routine Pause::Animatebutton() {
    using platform::WaitForSecondsRealtime;
    // The time label is passed separately because the panels do not share one name for that
    // member.
    const auto rows = result_rows::SummaryRows(*this, Timetext);
    // Skull to time played: the pause panel counts the balance up instead of a coin row.
    constexpr std::size_t kPauseRows = 5;
    // A row moves for 0.5 seconds but the next starts after 0.3, so neighbours overlap. The fifth
    // starts at about 1.2 seconds, and the count-up follows at 1.5.
    for (std::size_t i = 0; i < kPauseRows; ++i) {
        result_rows::SlideIn(rows[i]);
        co_await WaitForSecondsRealtime{result_rows::kRowGap};
    }
    const float balance = static_cast<float>(Coins().Balance());
    platform::Tweens()
        .Value(*this, 0.0f, balance, 0.5f, [this](float value) { EarningCoins(value); })
        .Ease(platform::Ease::EaseInOutCubic)
        .IgnoreTimeScale();
    // Matches the length of the count-up, so the buttons come in as it ends.
    co_await WaitForSecondsRealtime{0.5f};
    result_rows::SpringIn(Restart);
    result_rows::SpringIn(Resume);
    result_rows::SpringIn(Home);
}

void Pause::EarningCoins(float NewValue) {
    (void)NewValue;
}
