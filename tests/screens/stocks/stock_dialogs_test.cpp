// The three stock dialogs as the stock screen opens them: a top-level stock
// named after its organisation, a child stock with the supplier switch, and
// the rename. Their callbacks stand in for the stock list controller: each
// records what it was given and answers as the test says.
#include "support/coro.h"
#include "support/shown_dialog.h"

#include "screens/shared/directory/org_search_dialog.h"
#include "screens/shared/stocks/stock_dialog_parts.h"
#include "screens/shared/stocks/stock_dialogs.h"
#include "screens/shared/stocks/stock_name_dialog.h"
#include "screens/shared/stocks/top_level_stock_dialog.h"
#include "ui/kit/custom_switch.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"

#include <QAbstractButton>
#include <QCoroTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using morlan::test::shownDialog;

namespace {

Org stockDialogOrg(const char* inn, const char* fullName, std::optional<QString> shortName)
{
    Org o;
    o.inn = QString::fromUtf8(inn);
    o.fullName = QString::fromUtf8(fullName);
    o.shortName = std::move(shortName);
    return o;
}

// Enter where the user presses it: in the dialog's submit scope.
void pressEnterInStockDialog(QWidget* dialog)
{
    QTest::keyClick(dialog->findChild<FormSubmitScope*>(), Qt::Key_Return);
}

class StockNameDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(1000, 800);
        host.show();
    }
    QWidget host;
    QStringList sent;
    bool answer = false;
};

} // namespace

TEST_F(StockNameDialogsTest, TopLevelSavesTheOrganisationsNameOnlyWhileOneIsChosen)
{
    const Org chosen = stockDialogOrg("7701000001", "ООО «Ромашка»", QStringLiteral("Ромашка"));
    const Org noShortName = stockDialogOrg("7702000002", "ИП Петров Пётр", std::nullopt);
    auto onCreate = [&](QString inn, QString name) -> QCoro::Task<bool> {
        sent << inn + QLatin1Char('/') + name;
        co_return answer;
    };
    auto search = [&](QString) -> QCoro::Task<QList<Org>> { co_return QList<Org>{noShortName}; };
    auto shown = showCreateTopLevelStockDialog(&host, chosen, onCreate, search);
    auto* dialog = shownDialog<TopLevelStockDialog>(30000);
    ASSERT_TRUE(dialog);
    QPointer<TopLevelStockDialog> guard(dialog);

    // Pre-chosen: saveable at once; a false answer keeps it open and ready.
    ASSERT_TRUE(dialog->buttons()->save()->isEnabled());
    dialog->buttons()->save()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sent.isEmpty(); }, 30000));
    EXPECT_EQ(sent, QStringList{QStringLiteral("7701000001/Ромашка")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->buttons()->save()->isEnabled(); }, 30000));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->org().has_value());

    // Cleared: neither the button nor Enter saves.
    auto* clear = dialog->findChild<QAbstractButton*>(QStringLiteral("stockOrgClear"));
    ASSERT_TRUE(clear);
    clear->click();
    EXPECT_FALSE(dialog->org().has_value());
    EXPECT_FALSE(dialog->buttons()->save()->isEnabled());
    pressEnterInStockDialog(dialog);
    QTest::qWait(50); // nothing is sent: a wait for what must not happen
    EXPECT_EQ(sent.size(), 1);

    // Picked again through the search: without a short name the stock
    // takes the full name; a true answer closes the dialog.
    auto picking = dialog->pickOrg();
    auto* searchDialog = shownDialog<OrgSearchDialog>(30000);
    ASSERT_TRUE(searchDialog);
    searchDialog->searchEdit()->setText(QStringLiteral("Петров"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return searchDialog->resultList()->count() == 1; }, 30000));
    searchDialog->pickAt(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->org().has_value(); }, 30000));
    EXPECT_EQ(dialog->org()->inn, noShortName.inn);
    answer = true;
    pressEnterInStockDialog(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.isReady(); }, 30000));
    EXPECT_EQ(sent.last(), QStringLiteral("7702000002/ИП Петров Пётр"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(guard && guard->isVisible()); }, 30000));
}

TEST_F(StockNameDialogsTest, ChildStartsFromTheParentsSupplierStateAndNeedsAName)
{
    for (const bool parentIsProvider : {false, true}) {
        SCOPED_TRACE(parentIsProvider ? "supplier parent" : "plain parent");
        sent.clear();
        answer = false;
        auto onCreate = [&](QString name, bool isProvider) -> QCoro::Task<bool> {
            sent << name + (isProvider ? QStringLiteral("/provider") : QStringLiteral("/plain"));
            co_return answer;
        };
        auto shown = showCreateSubStockDialog(&host, parentIsProvider, onCreate, QStringLiteral("Central"));
        auto* dialog = shownDialog<StockNameDialog>(30000);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dialog->providerSwitch());
        EXPECT_EQ(dialog->providerSwitch()->value(), parentIsProvider);

        // Blanks only: no save by button or Enter.
        dialog->nameEdit()->setText(QStringLiteral("   "));
        EXPECT_FALSE(dialog->buttons()->save()->isEnabled());
        pressEnterInStockDialog(dialog);
        QTest::qWait(50); // nothing is sent: a wait for what must not happen
        EXPECT_TRUE(sent.isEmpty());

        // A name and the switch flipped: the trimmed name and the switch's
        // value; false keeps the dialog with the text as typed.
        dialog->nameEdit()->setText(QStringLiteral("  Shelf 3 "));
        QTest::mouseClick(dialog->providerSwitch(), Qt::LeftButton);
        EXPECT_EQ(dialog->providerSwitch()->value(), !parentIsProvider);
        pressEnterInStockDialog(dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sent.isEmpty() && !dialog->isBusy(); }, 30000));
        EXPECT_EQ(sent, QStringList{QStringLiteral("Shelf 3") +
                                    (parentIsProvider ? QStringLiteral("/plain") : QStringLiteral("/provider"))});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->nameEdit()->text(), QStringLiteral("  Shelf 3 "));
        EXPECT_TRUE(dialog->buttons()->save()->isEnabled());

        answer = true;
        dialog->buttons()->save()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.isReady(); }, 30000));
        EXPECT_EQ(sent.size(), 2);
    }
}

TEST_F(StockNameDialogsTest, RenamePassesAnEmptiedNameAndIsInertWhileItsCallbackRuns)
{
    QTimer reply; // the callback's answer comes when this fires
    reply.setSingleShot(true);
    auto onSave = [&](QString name) -> QCoro::Task<bool> {
        sent << name;
        reply.start(60000);
        co_await reply;
        co_return answer;
    };
    auto shown = showEditStockDialog(&host, QStringLiteral("Main hall"), onSave);
    auto* dialog = shownDialog<StockNameDialog>(30000);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->providerSwitch());
    EXPECT_EQ(dialog->nameEdit()->text(), QStringLiteral("Main hall"));

    // The rename checks nothing: an emptied name goes to the callback.
    dialog->nameEdit()->setText(QStringLiteral("  "));
    ASSERT_TRUE(dialog->buttons()->save()->isEnabled());
    dialog->buttons()->save()->click();
    EXPECT_EQ(sent, QStringList{QString()});

    // Busy: both buttons and Enter do nothing until the answer.
    EXPECT_TRUE(dialog->isBusy());
    EXPECT_FALSE(dialog->buttons()->save()->isEnabled());
    EXPECT_FALSE(dialog->buttons()->cancel()->isEnabled());
    pressEnterInStockDialog(dialog);
    dialog->buttons()->save()->click();
    EXPECT_EQ(sent.size(), 1);

    // False: open, ready again, the text kept.
    reply.start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isBusy(); }, 30000));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->nameEdit()->text(), QStringLiteral("  "));
    EXPECT_TRUE(dialog->buttons()->cancel()->isEnabled());

    // True closes it.
    answer = true;
    dialog->nameEdit()->setText(QStringLiteral("Hall A"));
    dialog->buttons()->save()->click();
    reply.start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.isReady(); }, 30000));
    EXPECT_EQ(sent.last(), QStringLiteral("Hall A"));
}
