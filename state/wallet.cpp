/*
 * Keeps the coin balance in the preferences alone, with no copy in the wallet. Changes go through
 * Write, which saves the number and then rewrites the registered labels; Earn and Spend call the
 * changed callback only after that, so a listener finds the new balance already saved.
 */
#include "state/wallet.h"

#include <algorithm>
#include <string>

#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "state/saturating.h"
#include "state/saved_keys.h"

Wallet::Wallet(platform::Engine& engine) : engine_(engine) {}

int Wallet::Balance() const {
    return engine_.prefs->GetInt(keys::TotalEarning, 0);
}

void Wallet::Earn(int amount) {
    if (amount < 0) {
        engine_.log.Error("Wallet: cannot earn " + std::to_string(amount) + " coins");
        return;
    }
    // With 2147483600 coins held, earning 100 stops at 2147483647. An amount of 0 still saves and
    // refreshes, but the callback stays silent.
    Write(saturating::Add(Balance(), amount));
    if (changed && amount > 0) changed(CoinChange::Earned);
}

bool Wallet::Spend(int amount, std::string_view what) {
    if (amount < 0) {
        engine_.log.Error("Wallet: " + std::string(what) + " cannot cost " +
                          std::to_string(amount) + " coins");
        return false;
    }
    const int balance = Balance();
    // Compared as a difference in a wider type: a hand-edited balance may sit near either end.
    if (static_cast<long long>(balance) - amount < 0) {
        engine_.log.Info("Wallet: " + std::string(what) + " costs " + std::to_string(amount) +
                         " coins, " + std::to_string(balance) + " held; nothing spent");
        return false;
    }
    // Here 0 <= amount <= balance, so the plain int subtraction can neither overflow nor go below
    // zero.
    Write(balance - amount);
    if (changed && amount > 0) changed(CoinChange::Spent);
    return true;
}

void Wallet::OpenWith(int startingCoins) {
    // The starting coins are only the default of the read: a balance already saved, even 0, is
    // written back unchanged.
    Write(engine_.prefs->GetInt(keys::TotalEarning, startingCoins));
}

void Wallet::ShowOn(const platform::Handle<platform::Text>& label, CoinFormat format) {
    if (!label) return;
    label->text = Shown(format);
    const auto shown = std::find_if(labels_.begin(), labels_.end(),
                                    [&label](const Label& entry) { return entry.text == label; });
    if (shown == labels_.end()) {
        labels_.push_back({label, format});
    } else {
        shown->format = format;
    }
}

std::string Wallet::Shown(CoinFormat format) const {
    std::string number = std::to_string(Balance());
    switch (format) {
        case CoinFormat::Dollars:
            return "$ " + number;
        case CoinFormat::Number:
            break;
    }
    return number;
}

void Wallet::Refresh() {
    // Labels whose object is gone must be dropped first, because the loop below dereferences each
    // handle.
    std::erase_if(labels_, [](const Label& label) { return !label.text; });
    for (const Label& label : labels_) label.text->text = Shown(label.format);
}

void Wallet::Write(int balance) {
    engine_.prefs->SetInt(keys::TotalEarning, balance);
    // Must follow the save: Shown reads the balance back from the preferences, so labels refreshed
    // earlier would show the old number.
    Refresh();
}
