// The rules every journal view shares: status, movement sign, quantity
// text (hostile quantities included) and the counted quantities of
// inventories walked back from a balance.
#include "screens/shared/journal/journal_rules.h"

#include <gtest/gtest.h>

namespace {

// The entry() helper takes C strings, so the tables spell this id as "S" again. The two must stay
// equal, because an entry's side is matched to the viewed stock by id text.
const QString S = QStringLiteral("S");

// Keeps absent and empty apart: nullptr becomes nullopt, while "" becomes a present but empty
// text. The tables below rely on that to try both forms of a missing id or count.
std::optional<QString> opt(const char* text)
{
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

// A null dt or kt leaves that side of the entry unset. The dt side is where goods arrive and the
// kt side where they leave, as the walk-back test's +3 and -2 entries show.
StockJournal entry(const char* id, const char* qty, const char* dt, const char* kt, bool active, bool inventory,
                   std::optional<qint64> seconds = std::nullopt, bool cancelled = false)
{
    StockJournal e;
    e.id = QString::fromLatin1(id);
    e.quantity = QString::fromUtf8(qty);
    e.stockDtId = opt(dt);
    e.stockKtId = opt(kt);
    e.isActive = active;
    e.isInventory = inventory;
    e.isCancelled = cancelled;
    // Without seconds createdAt stays an invalid QDateTime, which is how a test makes an entry
    // that has no time.
    if (seconds) {
        e.createdAt = QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
    }
    return e;
}

} // namespace

TEST(JournalRules, StatusFirstRuleThatHolds)
{
    // Each of the first four rows drops the condition that won the row before, which pins the
    // precedence: cancelled, storno, inventory, active. The third row also shows that an empty
    // storno id counts as none.
    const struct {
        bool cancelled, inventory;
        const char* storno;
        const char* key;
    } cases[] = {
        {true, true, "x", "cancelled"}, {false, true, "x", "storno"}, {false, true, "", "inventory"},
        {false, false, nullptr, "active"}, {false, false, "e-1", "storno"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(journalEntryStatusKey(c.cancelled, c.inventory, opt(c.storno)), QLatin1String(c.key));
    }
    // An empty status key falls back to the text of an active entry.
    EXPECT_EQ(journalEntryStatusTextKey(QString()), QLatin1String("admin_journal_status_active"));
    EXPECT_EQ(journalEntryStatusTextKey(QStringLiteral("storno")), QLatin1String("admin_journal_status_storno"));
}

TEST(JournalRules, SignAndDisplayForEveryKindOfEntry)
{
    // Sign and display are expected separately because neither follows from the other. A reversed
    // move has sign "-" but displays a bare "7.1", and an inventory naming both stocks has sign
    // "+" but displays "-2".
    const struct {
        const char* what;
        StockJournal e;
        const char* viewed;
        const char* counted;
        const char* sign;
        const char* display;
    } cases[] = {
        {"receipt in force", entry("1", "5.000", "S", nullptr, true, false), nullptr, nullptr, "+", "5"},
        {"receipt on the viewed stock", entry("1", "5.000", "S", nullptr, true, false), "S", nullptr, "+", "5"},
        {"reversed move", entry("1", "7.10", "S", "T", false, false), "T", nullptr, "-", "7.1"},
        {"inventory naming both stocks, no viewed stock", entry("1", "2", "S", "T", true, true), nullptr, nullptr,
         "+", "-2"},
        {"inventory with empty stock ids", entry("1", "2", "", "", true, true), nullptr, nullptr, "+", "2"},
        {"inactive inventory with empty stock ids", entry("1", "2", "", "", false, true), nullptr, nullptr, "-", "2"},
        {"inventory on another stock", entry("1", "2", "S", nullptr, false, true), "V", nullptr, "-", "2"},
        {"inventory lowering the viewed stock", entry("1", "2", nullptr, "S", true, true), "S", nullptr, "-", "-2"},
        {"inventory raising the viewed stock", entry("1", "2", "S", nullptr, true, true), "S", nullptr, "+", "+2"},
        {"inventory with a counted quantity", entry("1", "2", "S", nullptr, true, true), "S", "7.000", "+", "7"},
        {"inventory with an empty counted text", entry("1", "2", nullptr, "S", true, true), "S", "", "-", "-2"},
        {"ordinary entry ignores a counted text", entry("1", "3", "S", nullptr, true, false), "S", "9", "+", "3"},
        {"hostile quantity", entry("1", "1e400", nullptr, "S", true, true), nullptr, nullptr, "-", "-1e400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(journalMovementSign(c.e, opt(c.viewed)), QLatin1String(c.sign));
        // The counted quantity comes before the viewed stock. Both are optional strings, so
        // swapping them would still compile. A non-empty count replaces an inventory's movement:
        // "7.000" gives "7" where the movement alone would give "+2".
        EXPECT_EQ(journalQuantityDisplay(c.e, opt(c.counted), opt(c.viewed)), QString::fromUtf8(c.display));
    }

    // The workspace table's form: no viewed stock, no counted quantity.
    StockJournalFull full;
    full.quantity = QStringLiteral("2.50");
    full.stockDtId = S;
    full.stockKtId = QStringLiteral("T");
    full.isInventory = true;
    EXPECT_EQ(journalMovementSignFull(full), QLatin1String("+"));
    // The minus comes with the text itself, although the sign function has just returned "+" for
    // the same entry.
    EXPECT_EQ(journalQuantityDisplayFull(full), QLatin1String("-2.5"));
}

TEST(JournalRules, QuantityTextsIncludingHostileOnes)
{
    // Text that is no number comes back unchanged, as "1,5" does, and so does one too large, such
    // as "1e400". Ordinary numbers are trimmed, lose trailing zeros and may change notation: "1e3"
    // becomes "1000" and "0.0000001" becomes "1e-7".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {" 7 ", "7"},       {"7.10", "7.1"},   {"5.000", "5"},      {"-3.0", "-3"},   {"2.50", "2.5"},
        {"0.125", "0.125"}, {"0.0000001", "1e-7"}, {"1,5", "1,5"},  {"", ""},         {"abc", "abc"},
        {"1e400", "1e400"}, {"-1e400", "-1e400"}, {"1e20", "1e20"}, {"1e3", "1000"},  {"2.5e-1", "0.25"},
        {"0.1", "0.1"},     {"123456789012.000001", "123456789012.000001"}, // exact, no double rounding
        {"99999999999999999999", "99999999999999999999"},                   // beyond 64 bits: as received
        {"nan", "nan"},     {"inf", "inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(formatJournalQuantity(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
    // A missing quantity stays missing, whereas the empty text in the table above stays an empty
    // text.
    EXPECT_EQ(formatJournalQuantity(std::nullopt), std::nullopt);

    EXPECT_EQ(parseJournalQuantity(QStringLiteral(" 7 ")), 7.0);
    EXPECT_EQ(parseJournalQuantity(QStringLiteral("1e3")), 1000.0);
    // The whole text has to be a number: "1.2.3" is refused rather than read as 1.2. Blank text is
    // refused too, not taken as zero.
    for (const char* bad : {"1,5", "abc", "", "  ", "1.2.3", "e5", "nan"}) {
        EXPECT_EQ(parseJournalQuantity(QString::fromUtf8(bad)), std::nullopt) << bad;
    }
    EXPECT_EQ(parseJournalQuantity(std::nullopt), std::nullopt);
    // Overflow is not a parse failure. The result holds infinity, so a caller doing arithmetic has
    // to test for a finite value as well as for a present one.
    EXPECT_TRUE(std::isinf(*parseJournalQuantity(QStringLiteral("1e400"))));
}

TEST(JournalRules, CountedQuantitiesWalkBackFromTheBalance)
{
    // Newest first: +3, an inventory of +2, +5.
    const QList<StockJournal> base{
        entry("a", "3", "S", nullptr, true, false, 300),
        entry("b", "2", "S", nullptr, true, true, 200),
        entry("c", "5", "S", nullptr, true, false, 100),
    };
    // The walk starts at the current balance and undoes entries from the newest. Undoing "a" gives
    // 10 - 3 = 7, which is recorded for "b" before its own +2 is undone. Comparing the whole hash
    // also proves that the ordinary entries get no count.
    QHash<QString, QString> counted = buildInventoryCountedQuantities(QStringLiteral("10"), base, S);
    EXPECT_EQ(counted, (QHash<QString, QString>{{QStringLiteral("b"), QStringLiteral("7")}}));
    // For an id without a count, value() would return an empty string, which the display treats as
    // no count, so it would show the movement "+2" here.
    EXPECT_EQ(journalQuantityDisplay(base[1], counted.value(QStringLiteral("b")), S), QLatin1String("7"));

    // The order of the list does not matter; times do.
    QList<StockJournal> shuffled{base[2], base[0], base[1]};
    // The function has to order the entries by createdAt itself; callers need not sort them.
    EXPECT_EQ(buildInventoryCountedQuantities(QStringLiteral("10"), shuffled, S), counted);

    // No usable balance: no counted quantities at all.
    for (const std::optional<QString>& balance :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("  ")),
          std::optional<QString>(QStringLiteral("abc")), std::optional<QString>(QStringLiteral("1,5"))}) {
        EXPECT_TRUE(buildInventoryCountedQuantities(balance, base, S).isEmpty());
    }

    // A cancelled inventory gets no count but still moves the running value;
    // an entry on both sides of S counts as an arrival; an entry without a
    // time is the oldest; one on other stocks changes nothing.
    const QList<StockJournal> mixed{
        entry("old", "4", nullptr, "S", true, true),                  // no time: oldest
        entry("x", "100", "T", "U", true, false, 500),                 // elsewhere
        entry("both", "1", "S", "S", true, false, 400),                // +1
        entry("gone", "2", nullptr, "S", false, true, 300, true),      // cancelled inventory, -2
        entry("inv", "6", "S", nullptr, true, true, 200),              // +6
    };
    // By time the walk visits x, both, gone, inv and old, although old is listed first. The
    // running value goes 10, 10, 9, 11, 5: undoing the cancelled departure of 2 adds it back.
    counted = buildInventoryCountedQuantities(QStringLiteral("10"), mixed, S);
    EXPECT_EQ(counted.value(QStringLiteral("inv")), QLatin1String("11")); // 10 - 1 + 2
    EXPECT_EQ(counted.value(QStringLiteral("old")), QLatin1String("5"));  // 11 - 6
    EXPECT_FALSE(counted.contains(QStringLiteral("gone")));
    EXPECT_FALSE(counted.contains(QStringLiteral("x")));

    // Exact decimals: 0.3 - 0.1 is 0.2, not 0.19999999999999998.
    counted = buildInventoryCountedQuantities(
        QStringLiteral("0.3"),
        {entry("a", "0.1", "S", nullptr, true, false, 2), entry("b", "0.2", "S", nullptr, true, true, 1)}, S);
    // This 0.2 is the balance less "a", not the quantity of "b", which happens to be equal.
    EXPECT_EQ(counted.value(QStringLiteral("b")), QLatin1String("0.2"));

    // Equal times: the greater id is taken as the newer, whatever the order.
    const QList<StockJournal> tied{entry("e-1", "1", "S", nullptr, true, true, 50),
                                   entry("e-2", "2", "S", nullptr, true, true, 50)};
    // With e-2 taken as newer it gets the full 10, and e-1 gets 10 - 2 = 8. The other order would
    // give e-1 10 and e-2 9, so a tie without a fixed rule would make the counts depend on the
    // list's order.
    const QHash<QString, QString> one = buildInventoryCountedQuantities(QStringLiteral("10"), tied, S);
    EXPECT_EQ(one, buildInventoryCountedQuantities(QStringLiteral("10"), {tied[1], tied[0]}, S));
    EXPECT_EQ(one.value(QStringLiteral("e-2")), QLatin1String("10"));
    EXPECT_EQ(one.value(QStringLiteral("e-1")), QLatin1String("8"));

    // A hostile quantity counts as nothing; an overflow stops the walk.
    counted = buildInventoryCountedQuantities(
        QStringLiteral("9223372036854775807"),
        {entry("h", "1e400", "S", nullptr, true, false, 3), entry("n", "-1", "S", nullptr, true, false, 2),
         entry("i", "1", "S", nullptr, true, true, 1)},
        S);
    // The balance is the largest signed 64-bit integer. Skipping "h" leaves it alone, but undoing
    // the -1 of "n" would add 1 and overflow, so the walk ends before it reaches the inventory "i"
    // and no wrapped number is reported.
    EXPECT_TRUE(counted.isEmpty());
}
