// The stock pickers over in-memory loaders (the pickers never call the
// service themselves), and the supply-plan edit dialog.
#include "support/coro.h"

#include "screens/shared/stocks/edit_supply_plan_dialog.h"
#include "screens/shared/stocks/stock_dialog_parts.h"
#include "screens/shared/stocks/stock_picker_dialog.h"
#include "screens/shared/stocks/stock_tree_row.h"
#include "core/i18n/text_keys.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using morlan::test::runSync;

namespace {

// Builds one record for the fake tree. The dotted path places it in the hierarchy, and the two
// flags default to a leaf that is not blocked. The inn is the same for all, so no test here can
// tell stocks apart by it.
Stock stock(const char* id, const char* name, const char* path, bool children = false, bool blocked = false)
{
    Stock s;
    s.id = QString::fromLatin1(id);
    s.name = QString::fromLatin1(name);
    s.path = QString::fromLatin1(path);
    s.inn = QStringLiteral("7700000001");
    s.hasChildren = children;
    s.isBlocked = blocked;
    return s;
}

// Central(1) > Hall(1.1) > Shelf(1.1.1); Central > Dock(1.2, blocked); Shop(2).
struct FakeTree {
    // The list is in tree order, parent before children. The loaders copy matches in this order,
    // so the expected name lists below depend on it. The hasChildren flags are set by hand and
    // must agree with the paths.
    QList<Stock> all{stock("c", "Central", "1", true), stock("h", "Hall", "1.1", true), stock("s", "Shelf", "1.1.1"),
                     stock("d", "Dock", "1.2", false, true), stock("p", "Shop", "2")};
    // The keys differ by loader: "top" for the top level, a bare id for a children load,
    // "subtree:" plus the id for a subtree load. Failing "c" therefore leaves the subtree load of
    // Central working.
    QStringList failing; // ids whose loads fail
    // Each loader logs its call before it checks for failure, so failed loads are counted too and
    // a retry shows up as one more entry.
    QStringList calls;

    QList<Stock> childrenOf(const QString& id) const
    {
        // An unknown id leaves the path empty. The prefix then becomes "." and matches no stock,
        // so the result is an empty list.
        QString path;
        for (const Stock& s : all)
            if (s.id == id)
                path = s.path;
        QList<Stock> out;
        // The added dot keeps the stock itself out, and would keep "10" from passing as a child of
        // "1". The depth test then keeps direct children: for "1" there are no dots, so depth must
        // be 2, which takes 1.1 and 1.2 but not 1.1.1.
        for (const Stock& s : all)
            if (s.path.startsWith(path + QLatin1Char('.')) && s.depth() == path.count(u'.') + 2)
                out << s;
        return out;
    }

    StockLevelLoader top()
    {
        // The lambda holds a pointer to this FakeTree, so the fake must stay in place and outlive
        // the picker that uses its loaders. Changes to failing between two loads take effect on
        // the next one.
        return [this]() -> QCoro::Task<QList<Stock>> {
            calls << QStringLiteral("top");
            if (failing.contains(QStringLiteral("top")))
                throw std::runtime_error("down");
            QList<Stock> out;
            for (const Stock& s : all)
                if (s.depth() == 1)
                    out << s;
            co_return out;
        };
    }
    StockChildrenLoader children()
    {
        return [this](QString id) -> QCoro::Task<QList<Stock>> {
            calls << QStringLiteral("next:") + id;
            if (failing.contains(id))
                throw std::runtime_error("down");
            co_return childrenOf(id);
        };
    }
    StockSubtreeLoader subtree()
    {
        return [this](QString id) -> QCoro::Task<QList<Stock>> {
            calls << QStringLiteral("subtree:") + id;
            if (failing.contains(QStringLiteral("subtree:") + id))
                throw std::runtime_error("down");
            QString path;
            for (const Stock& s : all)
                if (s.id == id)
                    path = s.path;
            QList<Stock> out;
            // Same prefix rule as childrenOf but with no depth limit, so the whole branch comes
            // back as a flat list without its root. For "c" that is Hall, Shelf and Dock.
            for (const Stock& s : all)
                if (s.path.startsWith(path + QLatin1Char('.')))
                    out << s;
            co_return out;
        };
    }
};

QStringList names(const QList<StockTreeNodePtr>& nodes)
{
    QStringList out;
    for (const auto& n : nodes)
        out << n->stock.name;
    return out;
}

// Searches the visible rows alone, so a stock under a folded or unread parent gives a null
// pointer. Tests that dereference the result have to expand the way down to it first.
StockTreeNodePtr byName(StockPickerTree& t, const char* name)
{
    for (const auto& n : t.flatVisible())
        if (n->stock.name == QLatin1String(name))
            return n;
    return {};
}

TEST(StockPickerTreeTest, SinglePickerFiltersEveryLevelAndFollowsCanSelect)
{
    FakeTree fake;
    StockPickerTree::Options o;
    o.loadTopLevel = fake.top();
    o.loadChildren = fake.children();
    o.autoExpandTopLevel = true;
    o.filter = [](const Stock& s) { return s.id != QLatin1String("h"); }; // hides Hall with its branch
    o.canSelect = [](const Stock& s) { return !s.isBlocked; };
    StockPickerTree t(o);
    runSync(t.load());
    EXPECT_FALSE(t.loading());
    // Central is open without a toggle because of autoExpandTopLevel. Shelf passes the filter
    // itself, yet it is missing because its parent Hall was filtered out.
    EXPECT_EQ(names(t.flatVisible()), (QStringList{"Central", "Dock", "Shop"}));

    t.select(byName(t, "Dock"));
    EXPECT_FALSE(t.canConfirmSingle()) << "a blocked stock is refused by canSelect";
    t.select(byName(t, "Shop"));
    EXPECT_TRUE(t.canConfirmSingle());

    // Path names are the branch's names joined by "/".
    FakeTree plain;
    StockPickerTree::Options p;
    p.loadTopLevel = plain.top();
    p.loadChildren = plain.children();
    StockPickerTree t2(p);
    runSync(t2.load());
    // The order matters: Hall becomes findable once Central is open, and Shelf once Hall is.
    runSync(t2.toggleNode(byName(t2, "Central")));
    runSync(t2.toggleNode(byName(t2, "Hall")));
    EXPECT_EQ(t2.pathName(byName(t2, "Shelf")->stock), QStringLiteral("Central/Hall/Shelf"));
    EXPECT_EQ(t2.pathName(byName(t2, "Shop")->stock), QStringLiteral("Shop"));
}

TEST(StockPickerTreeTest, FailedLevelsAreReadAgainAndTopLevelOnlyDoesNotExpand)
{
    FakeTree fake;
    fake.failing << QStringLiteral("c");
    StockPickerTree::Options o;
    o.loadTopLevel = fake.top();
    o.loadChildren = fake.children();
    StockPickerTree t(o);
    runSync(t.load());
    // The node is held across the failure and the retry, and its fields are read after each.
    // Reloading a level must therefore update this same node and not replace it.
    StockTreeNodePtr c = byName(t, "Central");
    runSync(t.toggleNode(c));
    // No level is no empty level: unread, marked, folded, the chevron kept.
    EXPECT_FALSE(c->children.has_value());
    EXPECT_TRUE(c->childrenFailed);
    EXPECT_FALSE(c->expanded);
    EXPECT_TRUE(c->hasChildren());
    // Expanding again reads it again, and so does the retry.
    runSync(t.toggleNode(c));
    EXPECT_EQ(fake.calls.count(QStringLiteral("next:c")), 2);
    fake.failing.clear();
    runSync(t.loadChildrenAgain(c));
    EXPECT_EQ(fake.calls.count(QStringLiteral("next:c")), 3);
    EXPECT_FALSE(c->childrenFailed);
    // No toggle follows the retry, so a successful retry also unfolds the row.
    EXPECT_EQ(names(t.flatVisible()), (QStringList{"Central", "Hall", "Dock", "Shop"}));

    // Expanded on opening: a level that fails stays unread too.
    FakeTree opening;
    opening.failing << QStringLiteral("c");
    // The copy brings along loaders bound to the first fake. Both are replaced, or failures set on
    // opening would have no effect.
    StockPickerTree::Options a = o;
    a.loadTopLevel = opening.top();
    a.loadChildren = opening.children();
    a.autoExpandTopLevel = true;
    StockPickerTree expanded(a);
    runSync(expanded.load());
    EXPECT_TRUE(byName(expanded, "Central")->childrenFailed);
    EXPECT_FALSE(byName(expanded, "Central")->children.has_value());

    // Ticked in the picker of several: a subtree that fails stays unread
    // with the tick; the retry reads it and ticks it.
    FakeTree ticking;
    ticking.failing << QStringLiteral("subtree:c");
    StockPickerTree::Options m;
    m.loadTopLevel = ticking.top();
    m.loadChildren = ticking.children();
    m.loadSubtree = ticking.subtree();
    m.several = true;
    StockPickerTree several(m);
    runSync(several.load());
    StockTreeNodePtr central = byName(several, "Central");
    runSync(several.toggleTick(central));
    EXPECT_TRUE(several.isTicked(QStringLiteral("c")));
    EXPECT_TRUE(central->childrenFailed);
    EXPECT_FALSE(central->children.has_value());
    ticking.failing.clear();
    runSync(several.loadChildrenAgain(central));
    EXPECT_FALSE(central->childrenFailed);
    // Central, Hall, Shelf and Dock make 4. Shelf lies two levels down, so the retry has to bring
    // in the whole branch; direct children alone would give 3.
    EXPECT_EQ(several.tickedCount(), 4);

    FakeTree other;
    other.failing << QStringLiteral("top");
    StockPickerTree::Options f;
    f.loadTopLevel = other.top();
    StockPickerTree failed(f);
    runSync(failed.load());
    EXPECT_FALSE(failed.loading());
    EXPECT_TRUE(failed.roots().isEmpty());
    EXPECT_TRUE(failed.loadFailed());

    FakeTree top;
    StockPickerTree::Options tl;
    tl.loadTopLevel = top.top();
    tl.loadChildren = top.children();
    tl.topLevelOnly = true;
    StockPickerTree only(tl);
    runSync(only.load());
    // The loader for children is set and Central has children, so it is topLevelOnly that hides
    // the expander and makes the toggle below do nothing.
    EXPECT_FALSE(only.showsExpander());
    runSync(only.toggleNode(byName(only, "Central")));
    EXPECT_EQ(names(only.flatVisible()), (QStringList{"Central", "Shop"}));
}

TEST(StockPickerTreeTest, SeveralTickWholeSubtreesAndReturnTreeOrder)
{
    FakeTree fake;
    StockPickerTree::Options o;
    o.loadTopLevel = fake.top();
    o.loadChildren = fake.children();
    o.loadSubtree = fake.subtree();
    o.several = true;
    StockPickerTree t(o);
    runSync(t.load());
    runSync(t.toggleTick(byName(t, "Shop"))); // no children: no request
    EXPECT_FALSE(fake.calls.contains(QStringLiteral("subtree:p")));
    runSync(t.toggleTick(byName(t, "Central")));
    // Shop was ticked before, and Central adds itself and its three descendants: 1 + 4 = 5. Dock
    // counts although it is blocked, as no canSelect is set here.
    EXPECT_EQ(t.tickedCount(), 5);
    // Ticking leaves the row folded, so the rows below it stay under the pointer.
    EXPECT_EQ(names(t.flatVisible()), (QStringList{"Central", "Shop"}));
    // Comparing the total number of calls, not one key, catches a request through any of the three
    // loaders.
    const qsizetype requests = fake.calls.size();
    runSync(t.toggleNode(byName(t, "Central")));
    EXPECT_EQ(fake.calls.size(), requests) << "the ticked subtree is loaded already";
    EXPECT_EQ(names(t.flatVisible()), (QStringList{"Central", "Hall", "Dock", "Shop"}));

    // Unticking a descendant leaves the parent; collapsed branches still count, in tree order.
    runSync(t.toggleTick(byName(t, "Dock")));
    runSync(t.toggleNode(byName(t, "Central")));
    // Shop was ticked first but is expected last, so the order comes from the tree and not from
    // the order of ticking. Dock is gone, and Hall and Shelf are listed although Central is folded
    // again.
    QStringList out;
    for (const StockWithPath& r : t.tickedInTreeOrder())
        out << r.fullPathName;
    EXPECT_EQ(out, (QStringList{"Central", "Central/Hall", "Central/Hall/Shelf", "Shop"}));

    // Central is still ticked, so this toggle clears it together with Hall and Shelf: 4 - 3 leaves
    // Shop.
    runSync(t.toggleTick(byName(t, "Central")));
    EXPECT_EQ(t.tickedCount(), 1);
    EXPECT_TRUE(t.isTicked(QStringLiteral("p")));
}

TEST(StockPickerDialogTest, ConfirmsTheSelectedStockWithItsPath)
{
    FakeTree fake;
    QWidget host;
    host.resize(900, 700);
    host.show();
    StockPickerTree::Options o;
    o.loadTopLevel = fake.top();
    o.loadChildren = fake.children();
    o.autoExpandTopLevel = true;
    auto* dialog = new StockPickerDialog(&host, QString(), o);
    dialog->show();
    // The dialog starts its own load, so the test runs the event loop until it is done before it
    // looks at the rows.
    QTRY_VERIFY(!dialog->tree()->loading());
    const auto rows = dialog->rowList()->rows();
    // Nothing was toggled, yet all five stocks have rows: opening reaches down through Hall to
    // Shelf. Row 2 is thus Shelf, after Central and Hall.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_FALSE(dialog->buttons()->save()->isEnabled());
    QTest::mouseClick(rows[2], Qt::LeftButton, {}, QPoint(rows[2]->width() - 20, rows[2]->height() / 2));
    ASSERT_TRUE(dialog->tree()->selected());
    EXPECT_EQ(dialog->tree()->selected()->stock.name, QStringLiteral("Shelf"));
    EXPECT_TRUE(dialog->buttons()->save()->isEnabled());
    // Taken before confirm() and read after it, so the picked stock has to be reachable through
    // this handle once the dialog is confirmed.
    const auto result = dialog->result();
    dialog->confirm();
    ASSERT_TRUE(result->one.has_value());
    EXPECT_EQ(result->one->fullPathName, QStringLiteral("Central/Hall/Shelf"));
    delete dialog;
}

// Stocks that could not be loaded are no empty list: the picker says so,
// offers nothing to confirm, and its retry loads them.
TEST(StockPickerDialogTest, StocksThatCannotLoadAreSaidSoAndLoadAgain)
{
    FakeTree fake;
    fake.failing << QStringLiteral("top");
    QWidget host;
    host.resize(900, 700);
    host.show();
    StockPickerTree::Options o;
    o.loadTopLevel = fake.top();
    auto* dialog = new StockPickerDialog(&host, QString(), o);
    dialog->show();
    QTRY_VERIFY(!dialog->tree()->loading());
    EXPECT_TRUE(dialog->failedView()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->rowList()->isVisibleTo(dialog));
    // The empty-list text may exist in the dialog, but it must not be shown. A failure and a true
    // lack of stocks have to read differently.
    for (MyText* text : dialog->findChildren<MyText*>()) {
        EXPECT_FALSE(text->isVisibleTo(dialog) && text->text() == TR_KEY("ws_stock_empty")) << "read as no stocks";
    }
    EXPECT_FALSE(dialog->buttons()->save()->isEnabled());

    fake.failing.clear();
    dialog->retryButton()->click();
    // Waiting on the loading flag alone could pass before the retry has begun. The row count
    // settles it: Central and Shop, as no level is expanded.
    QTRY_VERIFY(!dialog->tree()->loading() && dialog->rowList()->rows().size() == 2);
    EXPECT_FALSE(dialog->failedView()->isVisibleTo(dialog));
    EXPECT_EQ(fake.calls.count(QStringLiteral("top")), 2);
    delete dialog;
}

TEST(EditSupplyPlanDialogTest, SendsExactDecimalsAndKeepsInputOnFailure)
{
    QWidget host;
    host.resize(900, 700);
    host.show();
    QList<std::pair<QString, std::optional<QString>>> sent;
    bool answer = false;
    auto* dialog = new EditSupplyPlanDialog(
        &host, QStringLiteral("old"), QStringLiteral("4.5"),
        [&](QString q, std::optional<QString> n) -> QCoro::Task<bool> {
            sent.append({q, n});
            co_return answer;
        },
        QStringLiteral("Bolt"), QStringLiteral("Central"));
    dialog->show();
    EXPECT_EQ(dialog->quantityEdit()->text(), QStringLiteral("4.5"));

    // Each refused quantity says why under its field; typing clears it.
    const struct {
        const char* typed;
        const char* why;
    } refused[] = {{"", "ws_stock_qty_required"},
                   {".", "ws_stock_qty_not_number"},
                   {"12345678901234567890", "ws_stock_qty_too_long"}};
    for (const auto& r : refused) {
        dialog->quantityEdit()->setText(QString::fromLatin1(r.typed));
        runSync(dialog->save());
        // The callback was not reached, so a quantity is checked before anything is sent.
        EXPECT_TRUE(sent.isEmpty()) << r.typed;
        EXPECT_TRUE(dialog->quantityRefused()) << r.typed;
        EXPECT_TRUE(dialog->quantityError()->isVisibleTo(dialog)) << r.typed;
        EXPECT_EQ(dialog->quantityError()->error(), kitTranslate(QString::fromLatin1(r.why))) << r.typed;
    }
    // The field still holds the 20 digits of the last case, so the reason goes away because of the
    // keystroke and not because the quantity became valid.
    QTest::keyClick(dialog->quantityEdit(), Qt::Key_1);
    EXPECT_FALSE(dialog->quantityError()->isVisibleTo(dialog)) << "typing again clears the reason";

    dialog->quantityEdit()->setText(QStringLiteral("2,50"));
    // A note of blanks counts as no note and is sent as nullopt, not as an empty string.
    dialog->noteEdit()->setText(QStringLiteral("   "));
    runSync(dialog->save());
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].first, QStringLiteral("2.5")); // never sent with a comma
    EXPECT_FALSE(sent[0].second.has_value());
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_TRUE(dialog->isVisible());
    // The callback answered false, so the dialog stays open with the text as typed. The normalised
    // "2.5" goes to the callback and is not written back into the field.
    EXPECT_EQ(dialog->quantityEdit()->text(), QStringLiteral("2,50"));

    answer = true;
    // The quantity is left as it was, so this second save repeats it. The note arrives trimmed,
    // and the true answer closes the dialog.
    dialog->noteEdit()->setText(QStringLiteral(" urgent "));
    runSync(dialog->save());
    EXPECT_EQ(sent.last().second, std::optional<QString>(QStringLiteral("urgent")));
    EXPECT_FALSE(dialog->isVisible());
    delete dialog;
}

} // namespace
