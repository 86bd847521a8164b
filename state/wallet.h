#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace platform {
class Text;
}

/// How a coin label writes the balance: the lobby's shop panel puts a dollar sign before it,
/// every other label shows the bare number.
enum class CoinFormat {
    Number,
    Dollars,
};

/// Which way a balance moved.
enum class CoinChange {
    Earned,
    Spent,
};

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

    /// `label` shows the balance in `format` from now on: written at once and after every
    /// change, until its object is gone. A label already shown keeps one entry, in the format
    /// asked last.
    void ShowOn(const platform::Handle<platform::Text>& label,
                CoinFormat format = CoinFormat::Number);

    /// The balance as a label in `format` shows it.
    std::string Shown(CoinFormat format) const;

    /// Writes the balance to every label again, for when something emptied the whole save
    /// under the wallet (the settings' delete-all).
    void Refresh();

    /// Told of every coin earned or spent, once the new balance is saved (the coins' and the
    /// purchases' sounds). Opening a save with its starting coins is not a change.
    std::function<void(CoinChange)> changed;

private:
    struct Label {
        platform::Handle<platform::Text> text;
        CoinFormat format;
    };

    void Write(int balance);

    platform::Engine& engine_;
    std::vector<Label> labels_;
};

/// The current engine's wallet.
inline Wallet& Coins() {
    return platform::Engine::Current().Get<Wallet>();
}
