// The coin wallet: the one writer of the saved balance, and what every coin label shows.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "state/saved_keys.h"
#include "state/wallet.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();

// Each test gets its own engine with an empty scene, so balances, log lines and labels don't carry
// over from one test to the next.
class WalletTest : public ::testing::Test {
protected:
    WalletTest() { engine.scenes.CreateEmptyScene("Test"); }

    platform::Engine engine;
    // Must stay declared after engine: members initialize in declaration order, and this reference
    // is obtained from it.
    Wallet& wallet = engine.Get<Wallet>();

    void Save(int coins) { engine.prefs->SetInt(keys::TotalEarning, coins); }
    // Reads the store directly instead of asking the wallet; -1 marks a missing balance, which a
    // default of 0 would hide.
    int Saved() const { return engine.prefs->GetInt(keys::TotalEarning, -1); }
    static platform::Text* MakeLabel(std::string_view name) {
        return platform::GameObject::Create(name)->AddComponent<platform::Text>();
    }
};

TEST_F(WalletTest, EarningAddsAndStopsAtTheLargestInt) {
    const struct {
        const char* what;
        int saved;  // -1: no balance saved yet
        int amount;
        int after;
    } cases[] = {
        {"a fresh save", -1, 100, 100},
        {"onto a balance", 250, 40, 290},
        {"nothing", 250, 0, 250},
        {"past the largest int", kMax - 10, 100, kMax},
        {"at the largest int", kMax, kMax, kMax},
        {"a negative amount is refused", 250, -40, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the store makes "a fresh save" start with no key, and clearing the log keeps
        // the error count per case.
        engine.prefs->DeleteAll();
        engine.log.Clear();
        if (c.saved >= 0) Save(c.saved);
        wallet.Earn(c.amount);
        EXPECT_EQ(Saved(), c.after);
        EXPECT_EQ(wallet.Balance(), c.after);
        EXPECT_EQ(engine.log.ErrorCount(), c.amount < 0 ? 1u : 0u);
    }
}

// A cost above the balance is an ordinary refusal, logged but not as an error, while a negative
// cost is an error. With -5 held even a cost of 0 is refused, since 0 exceeds -5.
TEST_F(WalletTest, SpendingMoreThanTheBalanceIsRefusedLoggedAndChangesNothing) {
    const struct {
        const char* what;
        int saved;
        int amount;
        bool spent;
        int after;
    } cases[] = {
        {"less than the balance", 500, 200, true, 300},
        {"all of it", 500, 500, true, 0},
        {"one more than the balance", 500, 501, false, 500},
        {"from nothing", 0, 1, false, 0},
        {"the largest int from a small balance", 10, kMax, false, 10},
        {"from a hand-edited debt", -5, 0, false, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.log.Clear();
        Save(c.saved);
        EXPECT_EQ(wallet.Spend(c.amount, "HMG"), c.spent);
        EXPECT_EQ(Saved(), c.after);
        // Pins the whole message, for example "Wallet: HMG costs 501 coins, 500 held", so
        // rewording it in the wallet breaks this test.
        const bool logged = engine.log.Contains("Wallet: HMG costs " + std::to_string(c.amount) +
                                                " coins, " + std::to_string(c.saved) + " held");
        EXPECT_EQ(logged, !c.spent);
        EXPECT_EQ(engine.log.Lines().size(), c.spent ? 0u : 1u);
        EXPECT_EQ(engine.log.ErrorCount(), 0u);
    }
    // The last case left -5 saved and its refusal in the log, but no errors, so the single error
    // counted below comes from the negative cost.
    Save(500);
    EXPECT_FALSE(wallet.Spend(-100, "HMG"));
    EXPECT_EQ(Saved(), 500);
    EXPECT_EQ(engine.log.ErrorCount(), 1u);
}

TEST_F(WalletTest, OpeningWritesTheStartingCoinsOnlyIntoASaveWithoutABalance) {
    wallet.OpenWith(1000);
    EXPECT_EQ(Saved(), 1000);
    // 40 differs from the starting 1000, so an overwrite by the second opening would show.
    Save(40);
    wallet.OpenWith(1000);
    EXPECT_EQ(Saved(), 40);
}

TEST_F(WalletTest, LabelsFollowEveryChangeUntilTheirObjectIsGone) {
    Save(700);
    platform::Text* top = MakeLabel("TopBar");
    platform::Text* shop = MakeLabel("ShopCoins");
    wallet.ShowOn(top);
    // Registering a label twice or passing null must be harmless, and a label shows the current
    // balance as soon as it is registered.
    wallet.ShowOn(top);
    wallet.ShowOn(shop, CoinFormat::Dollars);
    wallet.ShowOn(nullptr);
    EXPECT_EQ(top->text, "700");
    EXPECT_EQ(shop->text, "$ 700");
    wallet.Earn(300);
    EXPECT_EQ(top->text, "1000");
    EXPECT_EQ(shop->text, "$ 1000");
    // 700 + 300 - 999 leaves 1, so the cost of 2 below can't be met.
    ASSERT_TRUE(wallet.Spend(999, "Vehicle2"));
    EXPECT_EQ(top->text, "1");
    EXPECT_EQ(shop->text, "$ 1");

    // A refusal leaves the labels alone; a label its screen destroyed is dropped, not written.
    top->text = "stale";
    EXPECT_FALSE(wallet.Spend(2, "Vehicle3"));
    EXPECT_EQ(top->text, "stale");
    platform::Destroy(&shop->GetGameObject());
    // Lets a frame pass after the destroy, so the next change meets a label whose object is gone;
    // 1 + 9 then reaches the remaining label as 10.
    engine.Frame();
    wallet.Earn(9);
    EXPECT_EQ(top->text, "10");

    // The save emptied under the wallet: labels show it once told.
    engine.prefs->DeleteAll();
    // Clearing the store directly bypasses the wallet, so labels need this call; a missing balance
    // shows as 0.
    wallet.Refresh();
    EXPECT_EQ(top->text, "0");
}

}  // namespace
