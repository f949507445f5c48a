// The rows of a list and their index by id: after every kind of change each
// loaded id finds its own row, a gone id finds none, and an id is loaded
// once.
#include "app/list/list_rows.h"

#include <QString>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace {

struct Row
{
    QString id;
    QString name;
};

ListRows<Row, QString> rowsOf(const QStringList& ids)
{
    ListRows<Row, QString> rows([](const Row& r) { return r.id; });
    for (const QString& id : ids) {
        // The name keeps the first id ("row c"), so a later check can tell which row survived once
        // two of them claim one id.
        rows.append(Row{id, QStringLiteral("row ") + id});
    }
    return rows;
}

QStringList idsOf(const ListRows<Row, QString>& rows)
{
    QStringList ids;
    for (const Row& r : rows.rows()) {
        ids << r.id;
    }
    return ids;
}

// Every loaded row is found by its id, at its place.
void expectIndexed(const ListRows<Row, QString>& rows)
{
    // Compares addresses, not just ids: a copy would fail, and so would two rows sharing an id,
    // since find returns only one of them. A failed ASSERT_NE leaves this helper only; the
    // caller's checks still run.
    for (const Row& r : rows.rows()) {
        const Row* found = rows.find(r.id);
        ASSERT_NE(found, nullptr) << r.id.toStdString();
        EXPECT_EQ(found, &r) << r.id.toStdString();
    }
}

} // namespace

TEST(ListRows, TheIndexFollowsEveryChange)
{
    // Each change runs on fresh rows a, b, c. `ids` is the exact order expected afterwards, `gone`
    // the ids that must no longer be found.
    const struct Case {
        const char* what;
        std::function<void(ListRows<Row, QString>&)> change;
        QStringList ids;
        QStringList gone;
    } cases[] = {
        {"a page appended, with a row already loaded left out",
         [](auto& r) {
             r.append(Row{QStringLiteral("d"), {}});
             EXPECT_FALSE(r.append(Row{QStringLiteral("b"), QStringLiteral("again")}));
         },
         {"a", "b", "c", "d"}, {}},
        {"a first page in place of the rows, its repeated id once",
         [](auto& r) {
             r.assign({Row{QStringLiteral("x"), {}}, Row{QStringLiteral("y"), {}}, Row{QStringLiteral("x"), {}}});
         },
         {"x", "y"}, {"a", "b", "c"}},
        {"a created row first", [](auto& r) { EXPECT_TRUE(r.prepend(Row{QStringLiteral("n"), {}})); },
         {"n", "a", "b", "c"}, {}},
        {"a loaded row again first", [](auto& r) { EXPECT_FALSE(r.prepend(Row{QStringLiteral("c"), {}})); },
         {"c", "a", "b"}, {}},
        {"a row in the middle removed", [](auto& r) { EXPECT_EQ(r.remove(QStringLiteral("b")), 1); },
         {"a", "c"}, {"b"}},
        {"an unknown id removed", [](auto& r) { EXPECT_EQ(r.remove(QStringLiteral("z")), 0); },
         {"a", "b", "c"}, {"z"}},
        {"a row changed in place",
         [](auto& r) {
             EXPECT_TRUE(r.change(QStringLiteral("b"), [](const Row& row) { return Row{row.id, QStringLiteral("new")}; }));
             EXPECT_EQ(r.find(QStringLiteral("b"))->name, QStringLiteral("new"));
         },
         {"a", "b", "c"}, {}},
        {"a row given a new id",
         [](auto& r) {
             // The row keeps its place, but the index has to drop b as well as learn q.
             r.change(QStringLiteral("b"), [](const Row& row) { return Row{QStringLiteral("q"), row.name}; });
         },
         {"a", "q", "c"}, {"b"}},
        {"a row given the id of a row before it",
         [](auto& r) {
             // The changed row wins and the old holder of the id goes. Removing a from place 0
             // moves the changed row from place 2 to 1, so its index entry must follow that shift.
             r.change(QStringLiteral("c"), [](const Row& row) { return Row{QStringLiteral("a"), row.name}; });
             EXPECT_EQ(r.find(QStringLiteral("a"))->name, QStringLiteral("row c"));
         },
         {"b", "a"}, {"c"}},
        {"a row given the id of a row after it",
         [](auto& r) {
             // Here the row removed, the old c, lies behind the changed one, which stays at place
             // 0. The index entry for c must now lead there and not go away with the old row.
             r.change(QStringLiteral("a"), [](const Row& row) { return Row{QStringLiteral("c"), row.name}; });
             EXPECT_EQ(r.find(QStringLiteral("c"))->name, QStringLiteral("row a"));
         },
         {"c", "b"}, {"a"}},
        {"all cleared", [](auto& r) { r.clear(); }, {}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListRows<Row, QString> rows = rowsOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        c.change(rows);
        // Checks the order first: expectIndexed only compares the rows with their own index and
        // would pass on a wrong but consistent list.
        EXPECT_EQ(idsOf(rows), c.ids);
        expectIndexed(rows);
        // The loop over loaded rows cannot notice a stale index entry, so the removed ids are
        // looked up separately, through both find and contains.
        for (const QString& id : c.gone) {
            EXPECT_EQ(rows.find(id), nullptr) << id.toStdString();
            EXPECT_FALSE(rows.contains(id));
        }
    }
}
