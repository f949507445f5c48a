/*
 * Pins down how the shared theme settings are read from stored text, written back, and announced.
 * The current and previous settings, the applier and the listeners are static state, so the
 * fixture resets them around each test. A change made through the setters reaches the applier
 * first and then the listeners in the order they were added, while a bare notification goes to the
 * listeners alone. Listeners are ended by id or by the death of their owner object, also in the
 * middle of a round.
 */
#include "core/storage/theme_customizer.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

// The reset before a test gives the light, listener-free start that the expected texts and the
// listener count rely on. The one after it matters because the callbacks capture locals of the
// test body by reference, and those are gone once the body returns.
class ThemeCustomizerTest : public ::testing::Test {
protected:
    void SetUp() override { ThemeCustomizer::resetForTesting(); }
    void TearDown() override { ThemeCustomizer::resetForTesting(); }
};

} // namespace

TEST_F(ThemeCustomizerTest, StoredTextReadingRules)
{
    // Only an object with an exact, known mode name under "theme" changes the mode; other input
    // falls back to light, and extra keys are ignored.
    const struct {
        const char* stored;
        ThemeMode mode;
    } cases[] = {
        {"", ThemeMode::light},
        {"   ", ThemeMode::light},
        {"not json", ThemeMode::light},
        {"[\"dark\"]", ThemeMode::light},
        {"{}", ThemeMode::light},
        {"{\"theme\": null}", ThemeMode::light},
        {"{\"theme\": \"NULL\"}", ThemeMode::light},
        {"{\"theme\": \"Dark\"}", ThemeMode::light}, // letter case counts
        {"{\"theme\": \"purple\"}", ThemeMode::light},
        {"{\"theme\": \"dark\"}", ThemeMode::dark},
        {"{\"theme\": \"system\", \"extra\": 1}", ThemeMode::system},
    };
    for (const auto& c : cases) {
        // Both fields are first moved away from their start values, so light and not condensed can
        // only come from the reading itself.
        ThemeCustomizer::instance().theme = ThemeMode::dark;
        ThemeCustomizer::instance().leftBarCondensed = true;
        ThemeCustomizer::fromJSON(QString::fromUtf8(c.stored));
        EXPECT_EQ(ThemeCustomizer::instance().theme, c.mode) << c.stored;
        EXPECT_FALSE(ThemeCustomizer::instance().leftBarCondensed) << "start values: " << c.stored;
    }

    // A separate object, not the shared instance: fromJSON further down has to carry its mode over
    // to the instance.
    ThemeCustomizer settings;
    settings.theme = ThemeMode::dark;
    settings.leftBarCondensed = true; // kept in memory only
    EXPECT_EQ(settings.toJSON(), QStringLiteral("{\"theme\":\"dark\"}"));
    ThemeCustomizer::fromJSON(settings.toJSON());
    EXPECT_EQ(ThemeCustomizer::instance().theme, ThemeMode::dark);
    EXPECT_EQ(settings.toString(), QStringLiteral("ThemeCustomizer{theme: dark}"));
}

TEST_F(ThemeCustomizerTest, ListenersGetPreviousAndCurrentInOrder)
{
    QStringList calls;
    // Writes one call as name:previous>current, with +c when the current copy is condensed, as in
    // "c:dark>dark+c". The returned lambda copies the name, since the parameter ends with this
    // call, but refers to the shared list.
    auto record = [&](const char* name) {
        return [&calls, name](const ThemeCustomizer& prev, const ThemeCustomizer& cur) {
            calls << QStringLiteral("%1:%2>%3%4")
                         .arg(QString::fromUtf8(name), themeModeName(prev.theme), themeModeName(cur.theme),
                             cur.leftBarCondensed ? QStringLiteral("+c") : QString());
        };
    };
    QStringList applied;
    ThemeCustomizer::setThemeApplier([&](const ThemeCustomizer& cur) {
        applied << themeModeName(cur.theme);
        calls << QStringLiteral("applier");
    });
    const auto a = ThemeCustomizer::addListener(record("a"));
    auto* owner = new QObject;
    ThemeCustomizer::addListener(owner, record("b"));
    ThemeCustomizer::addListener(record("c"));

    ThemeCustomizer::setTheme(ThemeMode::dark);
    EXPECT_EQ(calls, (QStringList{"applier", "a:light>dark", "b:light>dark", "c:light>dark"}));

    // Same mode again still tells everybody; the previous copy is refreshed.
    calls.clear();
    ThemeCustomizer::setTheme(ThemeMode::dark);
    EXPECT_EQ(calls, (QStringList{"applier", "a:dark>dark", "b:dark>dark", "c:dark>dark"}));

    // Condensing keeps the previous copy and notifies through the applier.
    calls.clear();
    // Listener a leaves by its id and b through the deletion of its owner, so only c is left to
    // answer.
    ThemeCustomizer::removeListener(a);
    delete owner;
    ThemeCustomizer::toggleLeftBarCondensed();
    EXPECT_EQ(calls, (QStringList{"applier", "c:dark>dark+c"}));
    EXPECT_FALSE(ThemeCustomizer::oldInstance().leftBarCondensed);

    // notify tells the listeners only.
    calls.clear();
    ThemeCustomizer::notify();
    EXPECT_EQ(calls, (QStringList{"c:dark>dark+c"}));
    EXPECT_EQ(ThemeCustomizer::listenerCount(), 1);
}

TEST_F(ThemeCustomizerTest, ListenerRemovedDuringNotificationIsSkipped)
{
    int second = 0;
    // Filled in only after the first listener is registered; that listener captures it by
    // reference and so sees the real id when notify runs.
    ThemeCustomizer::ListenerId secondId = 0;
    ThemeCustomizer::addListener([&](const ThemeCustomizer&, const ThemeCustomizer&) {
        ThemeCustomizer::removeListener(secondId);
        throw std::runtime_error("a failing listener does not stop the others");
    });
    secondId = ThemeCustomizer::addListener([&](const ThemeCustomizer&, const ThemeCustomizer&) { ++second; });
    int third = 0;
    ThemeCustomizer::addListener([&](const ThemeCustomizer&, const ThemeCustomizer&) { ++third; });
    ThemeCustomizer::notify();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 1);
}
