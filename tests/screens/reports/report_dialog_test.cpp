// The report window: what it shows, and its save button with a chosen
// file, a cancelled dialog and a file that cannot be written; no exception
// leaves the button and every outcome but a success reaches the notifier.
#include "reports_texts.h"
#include "support/capturing_sink.h"
#include "support/wait.h"

#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/reports/report_dialog.h"
#include "screens/reports/report_file_saver.h"
#include "screens/reports/report_table_builder.h"
#include "screens/reports/report_table_view.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_model.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using morlan::test::CapturingSink;
using morlan::test::kWaitMs;

namespace {

// Fixture with a shown report window for a product card of one entry and a sink that collects its
// messages. Tests replace the file chooser through a static hook, start a save with saveAndWait()
// and then read the sink, which keeps what it got across the saves of one test.
class ReportDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadEnglishTexts(); }
    void SetUp() override
    {
        AppTooltipNotifier::instance().setSink(&sink);
        host.resize(1280, 800);
        host.show();
        // Only the name of the product is filled in, so the table brings a single line of its own,
        // "Product: Bolt M8".
        ProductCardReport card;
        card.product.name = QStringLiteral("Bolt M8");
        card.entries.append({QDateTime(QDate(2024, 3, 5), QTime(9, 0)), "Central", "Site A", "300", true, "300", "", "ann"});
        dialog = new ReportDialog(&host, QStringLiteral("Product card"), {QStringLiteral("Stock: 2 Site A")},
                                  buildReportTable(card));
        dialog->show();
    }
    void TearDown() override
    {
        // The hook is static and the tests give it lambdas that refer to their local variables,
        // which are gone by now, so it must not keep them.
        ReportFileSaver::choosePathForTests() = {};
        // The window goes first, so that a message sent while it closes still finds the sink.
        delete dialog;
        AppTooltipNotifier::instance().clearSink(&sink);
    }
    // Expects the export to be running as soon as save() returns, and then waits for its end. The
    // flag falls after a success, a cancel and a failure alike, so one helper serves all three.
    void saveAndWait()
    {
        dialog->save();
        EXPECT_TRUE(dialog->isExporting());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !dialog->isExporting(); }, kWaitMs));
    }

    CapturingSink sink;
    QWidget host;
    ReportDialog* dialog = nullptr;
};

} // namespace

TEST_F(ReportDialogTest, ShowsTheLinesAndTheTable)
{
    QStringList lines;
    // Looked up by object name, so these are the caller's lines alone; the table's own line is
    // added in exportLines().
    for (MyText* t : dialog->findChildren<MyText*>(QStringLiteral("reportContextLine")))
        lines << t->shownText();
    EXPECT_EQ(lines, QStringList{QStringLiteral("Stock: 2 Site A")});
    // The context lines first, then the table's own.
    EXPECT_EQ(dialog->exportLines(), (QStringList{"Stock: 2 Site A", "Product: Bolt M8"}));
    GenericTable* table = dialog->tableView()->table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->params().tableId, QStringLiteral("rpt_pcard"));
    // The view puts this number column in front. The table builder's own headers do not contain
    // it.
    EXPECT_EQ(table->params().columns.first().title, QStringLiteral("No."));
    EXPECT_EQ(table->params().rows.size(), 1);
    EXPECT_FALSE(table->params().showToolbar);
}

TEST_F(ReportDialogTest, SaveChosenCancelledAndFailing)
{
    QTemporaryDir dir;
    QString offered;
    // Takes the place of the file dialog: it gets the proposed name and returns the chosen path.
    ReportFileSaver::choosePathForTests() = [&](const QString& proposed) {
        offered = proposed;
        return dir.filePath(QStringLiteral("out.xlsx"));
    };
    saveAndWait();
    // Only the start and the end are compared, because the time of saving stands between them.
    EXPECT_TRUE(offered.startsWith(QStringLiteral("Product card_"))) << offered.toStdString();
    EXPECT_TRUE(offered.endsWith(QStringLiteral(".xlsx")));
    QFile out(dir.filePath(QStringLiteral("out.xlsx")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, and those begin with the letters PK.
    EXPECT_TRUE(out.read(2) == "PK");
    EXPECT_TRUE(sink.errors.isEmpty() && sink.infos.isEmpty());
    EXPECT_TRUE(dialog->isVisible()); // the window stays open

    // An empty path means that the dialog was cancelled, which is reported as information and not
    // as an error.
    ReportFileSaver::choosePathForTests() = [](const QString&) { return QString(); };
    saveAndWait();
    EXPECT_EQ(sink.infos, QStringList{QStringLiteral("The report was not saved")});
    EXPECT_TRUE(sink.errors.isEmpty());

    // The parent folders do not exist, so the file cannot be opened for writing even though a path
    // was chosen.
    ReportFileSaver::choosePathForTests() = [&](const QString&) {
        return dir.filePath(QStringLiteral("missing/folder/out.xlsx"));
    };
    saveAndWait();
    EXPECT_EQ(sink.errors.size(), 1);
    // The button must leave its loading state after a failure too, or the user could not try
    // again.
    EXPECT_FALSE(dialog->saveButton()->isLoading());
}
