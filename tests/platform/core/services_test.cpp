// The small engine services: random source, application services, analytics.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/engine.h"

namespace {

// Generators a and b share seed 42 and must agree on every draw. Generator c has another seed and
// may match now and then, so a single difference in 100 draws is enough.
TEST(RandomSource, SameSeedSameNumbersAndRangesHoldTheirEnds) {
    platform::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);

    std::set<int> seen;
    // With four possible values, 2000 draws make missing one practically impossible, so the set
    // compared below shows that 3 is drawn and 7 is not.
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Range(3, 7);
        ASSERT_GE(x, 3);
        ASSERT_LT(x, 7);  // the upper end is never drawn
        seen.insert(x);
        const float f = a.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(a.Range(5, 5), 5);  // an empty range gives its start
    EXPECT_EQ(a.Range(5, 2), 5);
    // The width of this range, 4294967295, does not fit a signed 32-bit int, so a plain high minus
    // low would overflow.
    EXPECT_EQ(a.Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

TEST(ApplicationServices, OnlyWebAndStoreAddressesReachTheSystem) {
    platform::Engine engine;
    std::vector<std::string> opened;
    engine.application.SetSystemOpener([&](const std::string& a) { opened.push_back(a); });
    const std::string addresses[] = {
        "https://example.org/privacy", "http://example.org", "market://details?id=com.x",
        "file:///etc/passwd",          "javascript:alert(1)", "intent://x", "https:", "nonsense"};
    for (const auto& address : addresses) engine.application.OpenURL(address);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy", "http://example.org",
                                                "market://details?id=com.x"}));
    // Every request is recorded, refused or not.
    EXPECT_EQ(engine.application.OpenedAddresses().size(), std::size(addresses));
    EXPECT_TRUE(engine.log.Contains("Refused to open address \"file:///etc/passwd\""));
}

TEST(ApplicationServices, QualityLevelsAndQuit) {
    platform::Engine engine;
    engine.application.SetQualityLevel(1);
    EXPECT_EQ(engine.application.QualityLevel(), 1);
    engine.application.SetQualityLevel(99);
    // Neither 99 nor -1 is a level: each logs one error and leaves level 1 in force.
    engine.application.SetQualityLevel(-1);
    EXPECT_EQ(engine.application.QualityLevel(), 1);
    EXPECT_EQ(engine.log.ErrorCount(), 2u);
    EXPECT_FALSE(engine.application.QuitRequested());
    // Quit only raises a flag here, so the test process goes on.
    engine.application.Quit();
    EXPECT_TRUE(engine.application.QuitRequested());
}

}  // namespace
