#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

/// The summary rows the three in-game panels share, and how a row is brought on screen.
namespace result_rows {

/// The kill row of the running mode: the story counter in story and survival, the career
/// counter otherwise. `storyTarget` shows the story mission's target instead of its count.
/// 0 while the scene has no counter for the mode.
int KillCount(bool storyTarget);
/// Minutes and seconds played on the mission clock, each at least two digits: "01:05".
std::string TimePlayed();

/// Rows start off their place in the scene and move to the origin, on real time so they come in
/// while the game is frozen.
void SlideIn(const platform::Handle<platform::GameObject>& row);
void SpringIn(const platform::Handle<platform::GameObject>& row);

/// The row a label sits on; empty when the label is gone.
platform::Handle<platform::GameObject> RowOf(const platform::Handle<platform::Text>& label);

void SetText(const platform::Handle<platform::Text>& label, std::string_view text);

/// Real seconds between one summary row and the next.
inline constexpr float kRowGap = 0.3f;

/// A panel's summary rows in the order they come in: skull, kills title, kills, time title,
/// time, coins title, coins. The pause panel brings in only the first five.
template <typename Panel>
std::array<platform::Handle<platform::GameObject>, 7> SummaryRows(
    const Panel& panel, const platform::Handle<platform::Text>& time) {
    return {panel.Skull,     panel.killzombiesTitle,      RowOf(panel.killzombies),
            panel.TimeTitle, RowOf(time), panel.EarningTextTitle, RowOf(panel.EarningText)};
}

}  // namespace result_rows

/// The pause panel: shows the running mission's summary and brings its rows in one by one each
/// time it is shown.
class Pause : public platform::Script<Pause> {
public:
    static constexpr std::string_view kTypeName = "Pause";
    static void DeclareOperations(platform::OperationTable& table);

    platform::Handle<platform::GameObject> Skull;
    platform::Handle<platform::GameObject> killzombiesTitle;
    platform::Handle<platform::Text> killzombies;
    platform::Handle<platform::GameObject> TimeTitle;
    platform::Handle<platform::Text> Timetext;
    platform::Handle<platform::GameObject> EarningTextTitle;
    platform::Handle<platform::Text> EarningText;
    platform::Handle<platform::GameObject> Restart;
    platform::Handle<platform::GameObject> Resume;
    platform::Handle<platform::GameObject> Home;
    platform::ClipRef coinsounds;
    platform::Handle<platform::AudioSource> source;

    void OnEnable() override;

    platform::Routine Animatebutton();
    /// The count-up's update; the pause panel shows nothing of it.
    void EarningCoins(float NewValue);
};
