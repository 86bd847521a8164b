#pragma once

#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace platform {
class Text;
}

/// The player's coins: the balance saved under keys::TotalEarning, and the one place that
/// changes it. Every screen earns and spends through here, so a purchase cannot forget the
/// saturating sum or let a balance go below zero, and every label that shows the coins hears
/// of each change however the coins moved (a shop's buy button, a video, a reward day).
class Wallet : public platform::EngineService {
public:
    explicit Wallet(platform::Engine& engine);

    /// The saved balance; 0 when the save holds none (a hand-edited save may hold any int).
    int Balance() const;

    /// Adds `amount`, held at the largest int rather than wrapping. A negative amount is a
    /// binding's mistake, not a price: it is refused with an error line.
    void Earn(int amount);

    /// Takes `amount` when the balance holds it and returns true. Otherwise nothing changes,
    /// one line naming `what` goes to the log, and the answer is false. A negative amount is
    /// refused with an error line.
    bool Spend(int amount, std::string_view what);

    /// A save without a balance gets `startingCoins`, written at once so that every later
    /// screen reads the same coins as saved.
    void OpenWith(int startingCoins);

    /// `label` shows the balance from now on: written at once and after every change, until
    /// its object is gone. A label already shown is not added twice.
    void ShowOn(const platform::Handle<platform::Text>& label);

    /// Writes the balance to every label again, for when something emptied the whole save
    /// under the wallet (the settings' delete-all).
    void Refresh();

private:
    void Write(int balance);

    platform::Engine& engine_;
    std::vector<platform::Handle<platform::Text>> labels_;
};

/// The current engine's wallet.
inline Wallet& Coins() {
    return platform::Engine::Current().Get<Wallet>();
}
