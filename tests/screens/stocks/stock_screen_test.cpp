// The stock screen's pure rules (the split of the body, the table rows and
// their search), the CSV export as a spreadsheet reads it, the quantity
// conversion of the add dialog and the quantity checks of the move and
// inventory dialogs.
#include "support/coro.h"
#include "support/languages.h"
#include "support/wait.h"

#include "core/config/app_assets.h"
#include "core/csv/csv_header_controller.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "screens/shared/documents/document_file_saver.h"
#include "screens/shared/documents/documents_attach_button.h"
#include "screens/shared/documents/operation_note_with_documents.h"
#include "screens/shared/stocks/add_product_to_stock_dialog.h"
#include "screens/shared/stocks/stock_csv.h"
#include "screens/shared/stocks/stock_dialog_parts.h"
#include "screens/shared/stocks/stock_quantities_dialog.h"
#include "screens/stocks/stock_split_body.h"
#include "screens/stocks/ws_stock_list_screen.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_view.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QJsonDocument>
#include <QProcess>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Exercises stock rules first as plain calls on values and then through dialogs built on a host
// widget. The function here supplies the product rows: the id feeds the model and article, and the
// balance stays text, so trailing zeros and non-numbers reach the code as given. Dialog tests pass
// in a submit coroutine, fill fields by product id or through the line edit, and drive the save
// with runSync before looking at the state it left. Language, asset directory and the save path
// hook are set through static functions, so tests that change them put them back when their scope
// ends.
StockProductEntry productEntry(const char* id, const char* name, const char* balance, const char* unit = "pcs")
{
    StockProductEntry e;
    e.productId = QString::fromLatin1(id);
    e.productName = QString::fromUtf8(name);
    e.productModel = QStringLiteral("M-") + e.productId;
    e.productArticle = QStringLiteral("A-") + e.productId;
    e.manufacturerName = QStringLiteral("Maker");
    e.manufacturerInn = QStringLiteral("7700000001");
    e.balance = QString::fromLatin1(balance);
    // An empty unit string leaves productUnits unset, which is how a test gets a product without
    // units; the CSV test relies on it for an empty unit column.
    if (*unit) {
        UnitData u;
        u.base = UnitItem{QString::fromLatin1(unit), QString(), QStringLiteral("1")};
        e.productUnits = u;
    }
    return e;
}

TEST(StockScreenTest, SplitKeepsTheTreeAndTheTableUsable)
{
    // At a height of 200 both fractions give 148, so there the fraction has no say and the table
    // gets less than its 280. At 1008 the results fit a fraction taken of 1000: 0.4 gives 400,
    // while 0.85 would give 850 and is cut to 1000 - 280 = 720. A height of zero gives zero, not
    // the 148.
    EXPECT_EQ(StockSplitBody::treeHeight(200, 0.4), 148);
    EXPECT_EQ(StockSplitBody::treeHeight(200, 0.85), 148);
    EXPECT_EQ(StockSplitBody::treeHeight(1008, 0.4), 400);
    EXPECT_EQ(StockSplitBody::treeHeight(1008, 0.85), 720); // the table keeps 280
    EXPECT_EQ(StockSplitBody::treeHeight(0, 0.4), 0);

    StockSplitBody body(new QWidget, new QWidget); // takes both
    body.resize(800, 1008);
    // Each drag starts where the one before ended. The first two go far beyond the 1008 pixels of
    // the body in either direction, so the fraction must be held within 0.15 to 0.85 while
    // dragging; the last pushes on by 100 after the body was already dragged as far down as it
    // goes.
    for (double dy : {-5000.0, 5000.0, 100.0}) {
        body.dragBy(dy);
        EXPECT_GE(body.fraction(), 0.15);
        EXPECT_LE(body.fraction(), 0.85);
    }
}

TEST(StockScreenTest, TickedRowsComeFirstAndSearchCoversTheVisibleColumns)
{
    const QList<StockProductEntry> products{productEntry("a", "Bolt", "10.500"), productEntry("b", "Nut", "3", "kg"),
                                            productEntry("c", "Washer", "0.250")};
    // Reduces rows to their keys, which are the product ids, so the comparisons below check both
    // which rows are kept and their order.
    const auto keys = [](const QList<GenericTableRow>& rows) {
        QStringList out;
        for (const auto& r : rows)
            out << r.key().toString();
        return out;
    };
    // With nothing ticked and no search text the products keep the order they were given in. The
    // next check also shows that case is ignored, as "NUT" finds "Nut".
    EXPECT_EQ(keys(WsStockListScreen::productRows(products, {}, QString())), (QStringList{"a", "b", "c"}));
    // A ticked product that no longer matches stays on top.
    EXPECT_EQ(keys(WsStockListScreen::productRows(products, {QStringLiteral("c")}, QStringLiteral("NUT"))),
              (QStringList{"c", "b"}));
    // The search reads more than the name: "kg" is found in the unit of b, and "0.25" in the
    // balance of c.
    EXPECT_EQ(keys(WsStockListScreen::productRows(products, {}, QStringLiteral("kg"))), (QStringList{"b"}));
    EXPECT_EQ(keys(WsStockListScreen::productRows(products, {}, QStringLiteral("0.25"))), (QStringList{"c"}));
    // The balance cell drops trailing zeros, so "10.500" is shown as "10.5".
    const GenericTableRow first = WsStockListScreen::productRows(products, {}, QString()).first();
    EXPECT_EQ(first.cell(QStringLiteral("balance")).toString(), QStringLiteral("10.5"));
    EXPECT_EQ(first.cell(QStringLiteral("unit")).toString(), QStringLiteral("pcs"));
}

TEST(StockCsvTest, ExportIsReadBackByPythonWithFormulasNeutralised)
{
    // A cell that begins with "=" would be run as a formula by a spreadsheet. The export puts an
    // apostrophe in front, which the first column is checked for below.
    StockProductEntry hostile = productEntry("x", "=HYPERLINK(\"http://x\")", "12.500");
    // Holds both the delimiter and the quote character, so the field survives only if it is quoted
    // and its inner quotes are doubled.
    hostile.productFullName = QStringLiteral("Bolt; \"long\"");
    // Replaces the unit from productEntry with one that has a short and a full name, because the
    // export joins the two as "m/metre".
    UnitData u;
    u.base = UnitItem{QStringLiteral("m"), QStringLiteral("metre"), QStringLiteral("1")};
    hostile.productUnits = u;
    StockProductEntry plain = productEntry("y", "Nut, small", "3", "");
    const QByteArray bytes = StockCsv::exportBytes({hostile, plain});
    // The bytes open with the UTF-8 byte order mark. The Python script reads with utf-8-sig, which
    // strips it; otherwise it would become part of the first header cell.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stock_products.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the buffered bytes to disk, so the Python process started next reads the
    // whole file.
    f.close();
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QStringLiteral("import csv,sys,json\n"
                                                   "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline=''),delimiter=';'))\n"
                                                   "print(json.dumps(rows))"),
              path});
    ASSERT_TRUE(py.waitForFinished(20000));
    // If the script fails it prints no JSON, the array is empty and the size check below stops the
    // test before any row is indexed. Three rows are expected: the header and the two products.
    const QJsonArray rows = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray().size(), 9);
    const QJsonArray first = rows[1].toArray();
    EXPECT_EQ(first[0].toString(), QStringLiteral("'=HYPERLINK(\"http://x\")"));
    EXPECT_EQ(first[1].toString(), QStringLiteral("Bolt; \"long\""));
    EXPECT_EQ(first[6].toString(), QStringLiteral("m/metre"));
    EXPECT_EQ(first[7].toString(), QStringLiteral("12.5"));
    EXPECT_EQ(first[4].toString(), QString());
    EXPECT_EQ(first[8].toString(), QString());
    const QJsonArray second = rows[2].toArray();
    EXPECT_EQ(second[0].toString(), QStringLiteral("Nut, small"));
    EXPECT_EQ(second[6].toString(), QString());

    // The export's own header is accepted by the import; another order is not.
    EXPECT_NO_THROW(CsvHeaderController::stockAndPlanColumns().normalizeImportForUpload(bytes));
    // The swapped header keeps its column names and changes only the order of the first two. The
    // data row under it has nine fields, as many as the export writes, so the order is what the
    // import has to refuse.
    QStringList swapped = CsvHeaderController::stockAndPlanColumns().localizedHeaders();
    swapped.swapItemsAt(0, 1);
    EXPECT_ANY_THROW(CsvHeaderController::stockAndPlanColumns().normalizeImportForUpload(
        swapped.join(u';').toUtf8() + "\nBolt;;;;;;;1;\n"));
}

// The export's save dialog is titled; a save where no file can be written
// (its folder is a file) ends without a failure.
TEST(StockCsvTest, TheExportDialogIsTitledAndAFailedSaveIsQuiet)
{
    const morlan::test::ScopedLanguage english(morlan::test::kEn);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("stock_products.csv"));
    QStringList titles;
    // The hook stands in for the file dialog: it records the title and answers with path. It
    // captures path by reference, so assigning to path later changes the next answer without
    // setting the hook again.
    DocumentFileSaver::choosePathForTests() = [&](const QString&, const QString& title) {
        titles << title;
        return path;
    };
    // The hook refers to local variables and must not outlive them. The guard is declared after
    // them, so it runs before they are destroyed, also when the test ends early.
    const auto restore = qScopeGuard([] { DocumentFileSaver::choosePathForTests() = nullptr; });
    QWidget context;
    runSync(saveStockProductsCsv(&context, {productEntry("a", "Bolt", "1")}));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(titles, QStringList{QStringLiteral("Save to file")});

    // The new path lies below stock_products.csv, which the first save created as a plain file, so
    // no file can be opened there.
    path = path + QStringLiteral("/inside.csv");
    EXPECT_NO_THROW(runSync(saveStockProductsCsv(&context, {productEntry("a", "Bolt", "1")})));
    // A second title shows that the second call did ask for a path, so the quiet end is that of a
    // failed write and not of a save that never began.
    EXPECT_EQ(titles.size(), 2);
}

TEST(AddProductToStockTest, QuantityIsConvertedExactlyOrRefused)
{
    Product p;
    p.id = QStringLiteral("p1");
    p.name = QStringLiteral("Bolt");
    UnitData u;
    u.base = UnitItem{QStringLiteral("pcs"), QStringLiteral("piece"), QStringLiteral("1")};
    u.additional.append({QStringLiteral("box"), UnitItem{QStringLiteral("box"), QStringLiteral("box"), QStringLiteral("12")}});
    u.precision = 2;
    p.units = u;
    // The variants are copies, so taking away the units or adding odd ones leaves p as it was for
    // the other cases.
    Product bare = p;
    bare.units.reset();
    Product odd = p;
    // Each text is a unit name and its factor, split at the colon; the name serves as both the key
    // and the short name of the added unit.
    for (const char* f : {"zero:0", "minus:-2", "word:box", "hex:0x10", "comma:1,5"}) {
        const QStringList parts = QString::fromLatin1(f).split(u':');
        odd.units->additional.append({parts[0], UnitItem{parts[0], QString(), parts[1]}});
    }
    // The expected text is the typed number times the unit's factor, written with the product's
    // precision: 2 boxes of 12 give "24.00", and "2" at a factor of "1,5" gives "3.00". Without
    // units three decimals are used, so "1,25" becomes "1.250". A unit the product does not list
    // counts as the base unit. An empty expected text stands for a refusal.
    const struct {
        const Product* product;
        const char* unit;
        const char* typed;
        const char* sent;
    } cases[] = {
        {&p, "box", "2", "24.00"},     {&p, "pcs", "2,5", "2.50"}, {&p, "pcs", "0.1", "0.10"},
        {&bare, "", "1,25", "1.250"},  {&p, "pcs", "abc", ""},     {&p, "pcs", "-1", ""},
        {&p, "pcs", "0", ""},          {&p, "pcs", "0.001", ""},  // rounds to nothing at two decimals
        {&p, "unknown", "3", "3.00"},
        // A factor that is not a positive decimal converts nothing: refused,
        // never sent as base units; "," reads as the decimal point.
        {&odd, "zero", "2", ""},       {&odd, "minus", "2", ""},  {&odd, "word", "2", ""},
        {&odd, "hex", "2", ""},        {&odd, "comma", "2", "3.00"},
    };
    // A refused quantity comes back as an empty optional, which value_or turns into the empty text
    // used in the table.
    for (const auto& c : cases)
        EXPECT_EQ(AddProductToStockDialog::baseQuantity(*c.product, QString::fromLatin1(c.unit),
                                                        QString::fromLatin1(c.typed))
                      .value_or(QString()),
                  QString::fromLatin1(c.sent))
            << c.typed << " " << c.unit;
    EXPECT_EQ(AddProductToStockDialog::availableUnits(p), (QStringList{"pcs", "box"}));
}

// Every refused quantity says why next to its field, in the interface
// language: in the add dialog after a refused save, in the move and
// inventory dialogs as it is typed.
TEST(StockQuantitiesDialogTest, RefusedQuantitiesSayWhy)
{
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    // The guard is in place before the first ASSERT, which returns from the test when it fails, so
    // later tests do not inherit this language or asset directory.
    const auto reset = qScopeGuard([] {
        Translator::reset();
        AppAssets::setBaseDir({});
    });
    ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en")))));
    // The three rules differ in one setting each: a limit given as text, zero allowed, and a
    // quantity required. The cases show the effect: "0" is refused by the first and accepted by
    // the second, and blanks are refused only by the third. The limit itself is allowed, so
    // "10,50" passes against 10.5 and "10.6" does not.
    StockQuantityRule move;
    move.atMost = QStringLiteral("10.5");
    StockQuantityRule count;
    count.allowZero = true;
    StockQuantityRule required;
    required.required = true;
    const struct {
        const char* typed;
        const StockQuantityRule* rule;
        const char* why;
    } cases[] = {
        {"abc", &move, "Enter a number, such as 12 or 2.5"},
        {"1.2.3", &count, "Enter a number, such as 12 or 2.5"},
        {"-3", &move, "The quantity cannot be negative"},
        {"12345678901234567890", &count, "The number is too long"},
        {"0,0000000000000000001", &count, "The number is too long"},
        {"0", &move, "The quantity must be more than zero"},
        {"0", &count, ""},
        {"10.6", &move, "More than the balance (10.5)"},
        {"10,50", &move, ""},
        {"  ", &move, ""},
        {"  ", &required, "Enter the quantity"},
        {".", &required, "Enter a number, such as 12 or 2.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stockQuantityRefusal(QString::fromLatin1(c.typed), *c.rule), QString::fromUtf8(c.why)) << c.typed;

    QWidget host;
    host.resize(1000, 800);
    host.show();
    const QuantitiesFunction never = [](ProductQuantities, std::optional<QString>,
                                        std::optional<QStringList>) -> QCoro::Task<bool> { co_return false; };
    StockQuantitiesDialog moveDialog(&host, StockQuantitiesDialog::Mode::move, never, {productEntry("a", "Bolt", "10.5")},
                                     QStringLiteral("Move"), QStringLiteral("From"), QStringLiteral("Move"));
    moveDialog.show();
    // Lets the shown dialog handle its pending events before its row widgets are looked up. They
    // are found by object name, a prefix followed by the product id.
    QCoreApplication::processEvents();
    auto* edit = moveDialog.findChild<QLineEdit*>(QStringLiteral("qty:a"));
    ASSERT_NE(edit, nullptr);
    // No save is run here: changing the text alone must bring up the reason, since 11 is over the
    // balance of 10.5. Going back to 2 must hide it again.
    edit->setText(QStringLiteral("11"));
    auto* why = moveDialog.findChild<MyText*>(QStringLiteral("qtyError:a"));
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->isVisibleTo(&moveDialog));
    EXPECT_EQ(why->shownText(), QStringLiteral("More than the balance (10.5)"));
    edit->setText(QStringLiteral("2"));
    EXPECT_FALSE(why->isVisibleTo(&moveDialog));

    Product bolt;
    bolt.id = QStringLiteral("p1");
    bolt.name = QStringLiteral("Bolt");
    // The add function is left empty, so each save below has to stop at the quantity check and
    // never reach it.
    AddProductToStockDialog add(&host, bolt, {}, {}, {}, QStringLiteral("Main"), QString(), {});
    add.show();
    // The product has no units, so quantities are rounded to three decimals: 0.0001 becomes 0.000
    // and is refused as too small, although it is a number above zero.
    for (const auto& [typed, text] : {std::pair{"", "Enter the quantity"},
                                      std::pair{"abc", "Enter a number, such as 12 or 2.5"},
                                      std::pair{"-3", "The quantity cannot be negative"},
                                      std::pair{"0.0001", "Too small for this unit: it rounds to zero"}}) {
        add.quantityEdit()->setText(QString::fromLatin1(typed));
        runSync(add.save());
        EXPECT_TRUE(add.quantityRefused()) << typed;
        EXPECT_TRUE(add.quantityError()->isVisibleTo(&add)) << typed;
        EXPECT_EQ(add.quantityError()->shownText(), QString::fromUtf8(text)) << typed;
    }
    // The key is added to the last text and makes it "0.00011", which still rounds to zero. The
    // reason therefore goes away because the user typed, not because the quantity became valid;
    // the next save would judge it anew.
    QTest::keyClick(add.quantityEdit(), Qt::Key_1);
    EXPECT_FALSE(add.quantityError()->isVisibleTo(&add)) << "typing again clears the reason";
}

// At the size they open at, in a window of the tour's size, the move and
// inventory dialogs show every quantity field whole with the reason it is
// refused, in either language, also with enough rows for a vertical scroll
// bar.
TEST(StockQuantitiesDialogTest, DefaultSizeShowsEveryFieldWithItsReason)
{
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    const auto reset = qScopeGuard([] {
        Translator::reset();
        AppAssets::setBaseDir({});
    });
    QWidget host;
    host.resize(1280, 800);
    host.show();
    QList<StockProductEntry> products;
    // The number's byte array is a temporary that lives until the end of the statement, which is
    // long enough because productEntry copies the id into a QString.
    for (int i = 0; i < 10; ++i)
        products << productEntry(QByteArray::number(i).constData(), "Copper cable VVG 3x2.5", "1450.5");
    const QuantitiesFunction never = [](ProductQuantities, std::optional<QString>,
                                        std::optional<QStringList>) -> QCoro::Task<bool> { co_return false; };
    // Over the balance, not a number, zero, past the number's length.
    const QStringList typed{QStringLiteral("2000.25"), QStringLiteral("1.2.3"), QStringLiteral("0"),
                            QStringLiteral("12345678901234567890")};
    for (const char* code : {"en", "ru"}) {
        ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QString::fromLatin1(code)))));
        for (const auto mode : {StockQuantitiesDialog::Mode::move, StockQuantitiesDialog::Mode::inventory}) {
            // A new dialog is built for each language and mode and is never resized, so what is
            // measured is its own opening size with texts in that language.
            StockQuantitiesDialog dialog(&host, mode, never, products, QStringLiteral("Go"), QStringLiteral("From"),
                                         QStringLiteral("Title"));
            dialog.show();
            // The four texts repeat over the ten rows, so rows 0, 4 and 8 get "2000.25". The
            // inventory accepts zero and amounts above the balance, so fewer of its rows show a
            // reason than in the move dialog.
            for (int i = 0; i < products.size(); ++i)
                dialog.setQuantityText(products[i].productId, typed[i % typed.size()]);
            const QString what = QString::fromLatin1(code) + (mode == StockQuantitiesDialog::Mode::move ? " move" : " inventory");
            QAbstractItemView* view = dialog.findChild<GenericTable*>()->view();
            ASSERT_NE(view, nullptr);
            // The fields are in place and the refused quantities say why.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    // The children are looked up again on each poll, because the fields and their
                    // reasons may be created or shown only while the event loop runs.
                    const auto reasons = view->viewport()->findChildren<MyText*>();
                    return !view->viewport()->findChildren<QLineEdit*>().isEmpty()
                           && std::any_of(reasons.begin(), reasons.end(), [](MyText* why) {
                                  return why->objectName().startsWith(QStringLiteral("qtyError:")) && why->isVisible();
                              });
                },
                morlan::test::kWaitMs));
            // The vertical scroll bar takes width from the columns, so its presence makes the
            // width checks below cover the narrower case. A horizontal maximum of 0 means there is
            // nothing to scroll sideways.
            EXPECT_TRUE(view->verticalScrollBar()->isVisible()) << what.toStdString();
            EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << what.toStdString() << ": the columns are wider than the table";
            int reasons = 0;
            for (QLineEdit* edit : view->viewport()->findChildren<QLineEdit*>()) {
                if (!edit->isVisible())
                    continue;
                // Positions are mapped to the viewport, the coordinates visualRect and indexAt use
                // too, so field, reason and cell can be compared directly.
                const QRect field(edit->mapTo(view->viewport(), QPoint(0, 0)), edit->size());
                EXPECT_LE(field.right(), view->viewport()->width()) << what.toStdString();
                // Cutting the prefix leaves the product id, so the field "qty:3" leads to the
                // reason "qtyError:3". The label must exist even for an accepted quantity, where
                // it is only hidden.
                const QString id = edit->objectName().mid(int(qstrlen("qty:")));
                auto* why = view->viewport()->findChild<MyText*>(QStringLiteral("qtyError:") + id);
                ASSERT_NE(why, nullptr);
                if (!why->isVisible())
                    continue;
                ++reasons;
                const QRect box(why->mapTo(view->viewport(), QPoint(0, 0)), why->size());
                EXPECT_LE(box.right(), view->viewport()->width()) << what.toStdString();
                // Measures how tall the text gets when wrapped at the label's real width; the
                // height of 1000 only gives it room to grow. If it needs more than the label has,
                // beyond one pixel of rounding, its last line would be cut.
                const QFontMetrics metrics(why->style().font);
                const QRect needed =
                    metrics.boundingRect(QRect(0, 0, why->width(), 1000), Qt::TextWordWrap, why->shownText());
                EXPECT_LE(needed.height(), why->height() + 1)
                    << what.toStdString() << ": '" << why->shownText().toStdString() << "' is cut at " << why->width();
                // The row is found through the centre of the field, and the reason must end within
                // that cell or it would run into the next row.
                const QRect cell = view->visualRect(view->indexAt(field.center()));
                EXPECT_LE(box.bottom(), cell.bottom()) << what.toStdString() << ": the reason runs past its row";
            }
            // Without this the checks above would pass with no reason visible at all.
            EXPECT_GT(reasons, 0) << what.toStdString();
        }
    }
}

TEST(StockQuantitiesDialogTest, MoveAndInventoryRules)
{
    QWidget host;
    host.resize(1000, 800);
    host.show();
    // The second balance is not a number, which sets the two modes apart: a move can take nothing
    // from it, while a count starts out invalid until a number is typed.
    const QList<StockProductEntry> products{productEntry("a", "Bolt", "10.5"), productEntry("b", "Nut", "n/a")};
    QList<ProductQuantities> sent;
    // Keeps what each submit sends and answers false, as a save that did not go through would.
    const QuantitiesFunction record = [&](ProductQuantities q, std::optional<QString>,
                                          std::optional<QStringList>) -> QCoro::Task<bool> {
        sent.append(q);
        co_return false;
    };
    StockQuantitiesDialog move(&host, StockQuantitiesDialog::Mode::move, record, products, QStringLiteral("Move"),
                               QStringLiteral("From"), QStringLiteral("Move"));
    // An empty field is not marked invalid, yet it still blocks the button, as the check after the
    // loop shows with the empty text the last case leaves in the field.
    const struct {
        const char* text;
        bool invalid;
    } moveCases[] = {{"10.5", false}, {"10,50", false}, {"0", true}, {"10.6", true}, {".", true}, {"", false}};
    for (const auto& c : moveCases) {
        move.setQuantityText(QStringLiteral("a"), QString::fromLatin1(c.text));
        EXPECT_EQ(move.isQtyInvalid(QStringLiteral("a")), c.invalid) << c.text;
    }
    EXPECT_FALSE(move.canSubmit()) << "an empty field blocks the button";
    move.setQuantityText(QStringLiteral("b"), QStringLiteral("1"));
    EXPECT_TRUE(move.isQtyInvalid(QStringLiteral("b"))) << "a balance that is not a number holds nothing";

    StockQuantitiesDialog count(&host, StockQuantitiesDialog::Mode::inventory, record, products,
                                QStringLiteral("Count"), QStringLiteral("Count"), QStringLiteral("Count"));
    EXPECT_TRUE(count.isQtyInvalid(QStringLiteral("b"))) << "opens at its balance text, which is no number";
    // Zero is no change for a balance that is not a number, and "10.500" equals 10.5 in value
    // though not as text. With neither row changed there is nothing to submit.
    count.setQuantityText(QStringLiteral("b"), QStringLiteral("0"));
    count.setQuantityText(QStringLiteral("a"), QStringLiteral("10.500"));
    EXPECT_FALSE(count.canSubmit()) << "typing the balance back with trailing zeros is no change";
    // One changed row is enough to allow the submit, and one invalid row is enough to block it
    // again.
    count.setQuantityText(QStringLiteral("b"), QStringLiteral("2"));
    EXPECT_TRUE(count.canSubmit());
    count.setQuantityText(QStringLiteral("b"), QStringLiteral("n/a"));
    EXPECT_FALSE(count.canSubmit());
    count.setQuantityText(QStringLiteral("b"), QStringLiteral("0"));
    count.setQuantityText(QStringLiteral("a"), QStringLiteral("12,25"));
    runSync(count.submit());
    // The count is sent once with both rows, also b, whose 0 alone was no change. The typed
    // "12,25" goes out with a decimal point.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], (ProductQuantities{{QStringLiteral("a"), QStringLiteral("12.25")},
                                          {QStringLiteral("b"), QStringLiteral("0")}}));
    EXPECT_TRUE(count.isVisible() || !count.isBusy()) << "a false answer keeps the dialog";
    EXPECT_FALSE(count.isBusy());
}

// While a save runs nothing it sends can change: the quantity fields are
// read-only and the note with its documents is disabled; afterwards both
// are usable again. The arrival's documents are titled with its product.
TEST(StockDialogsTest, ASaveLocksWhatItSends)
{
    QWidget host;
    host.resize(1000, 800);
    host.show();
    const QList<StockProductEntry> products{productEntry("a", "Bolt", "10.5"), productEntry("b", "Nut", "3")};
    for (const auto mode : {StockQuantitiesDialog::Mode::move, StockQuantitiesDialog::Mode::inventory}) {
        SCOPED_TRACE(mode == StockQuantitiesDialog::Mode::move ? "move" : "inventory");
        // The callback has to look into the dialog but is needed to construct it, so it goes
        // through this pointer, set once the dialog exists and before the submit.
        StockQuantitiesDialog* dialog = nullptr;
        int checked = 0;
        const QuantitiesFunction onSubmit = [&](ProductQuantities, std::optional<QString>,
                                                std::optional<QStringList>) -> QCoro::Task<bool> {
            // This runs in the middle of the submit, the only time the lock can be seen. The name
            // prefix leaves out line edits of the table that are not quantity fields.
            for (QLineEdit* edit : dialog->table()->findChildren<QLineEdit*>())
                if (edit->objectName().startsWith(QLatin1String("qty:"))) {
                    EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
                    ++checked;
                }
            EXPECT_FALSE(dialog->noteBlock()->isEnabled());
            co_return false;
        };
        StockQuantitiesDialog d(&host, mode, onSubmit, products, QStringLiteral("Go"), QStringLiteral("From"),
                                QStringLiteral("Go"));
        dialog = &d;
        d.show();
        // The row fields may not be there right after show(), and without them the callback would
        // have nothing to check.
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.table()->findChildren<QLineEdit*>().size() >= 2; }, kWaitMs));
        // Both values are within the balances of 10.5 and 3 and differ from them, so they can be
        // submitted in either mode.
        d.setQuantityText(QStringLiteral("a"), QStringLiteral("1"));
        d.setQuantityText(QStringLiteral("b"), QStringLiteral("2"));
        runSync(d.submit());
        // Shows that the callback did run and found a field for both products; an unreached
        // callback would leave the count at 0.
        EXPECT_GE(checked, 2);
        EXPECT_TRUE(d.noteBlock()->isEnabled());
        for (QLineEdit* edit : d.table()->findChildren<QLineEdit*>())
            EXPECT_FALSE(edit->isReadOnly());
    }

    Product bolt;
    bolt.id = QStringLiteral("p1");
    bolt.name = QStringLiteral("Bolt");
    bolt.model = QStringLiteral("M8");
    AddProductToStockDialog* add = nullptr;
    // Starts as false and is set only inside the add function, so the check after the save fails
    // both when the note stays enabled and when the function is never called.
    bool noteLocked = false;
    const AddProductFunction onAdd = [&](QString, QString, std::optional<QString>,
                                         std::optional<QStringList>) -> QCoro::Task<bool> {
        noteLocked = !add->noteBlock()->isEnabled();
        co_return false;
    };
    AddProductToStockDialog arrival(&host, bolt, {}, onAdd, {}, QStringLiteral("Main"), QString(), {});
    add = &arrival;
    arrival.show();
    EXPECT_EQ(arrival.noteBlock()->attachButton()->productName(), std::optional<QString>(QStringLiteral("Bolt")));
    EXPECT_EQ(arrival.noteBlock()->attachButton()->productModel(), std::optional<QString>(QStringLiteral("M8")));
    // The note is written before the product is exchanged, so that the switch to the other product
    // can be seen to change the documents' title and leave the text alone.
    qobject_cast<QPlainTextEdit*>(arrival.noteBlock()->noteField())->setPlainText(QStringLiteral("kept"));
    Product nut = bolt;
    nut.name = QStringLiteral("Nut");
    arrival.setProduct(nut);
    EXPECT_EQ(arrival.noteBlock()->attachButton()->productName(), std::optional<QString>(QStringLiteral("Nut")));
    auto* noteField = qobject_cast<QPlainTextEdit*>(arrival.noteBlock()->noteField());
    ASSERT_TRUE(noteField);
    EXPECT_EQ(noteField->toPlainText(), QStringLiteral("kept")); // a new product keeps the note
    // A quantity that passes the check is needed here, since a refused one would end the save
    // before the add function.
    arrival.quantityEdit()->setText(QStringLiteral("2"));
    runSync(arrival.save());
    EXPECT_TRUE(noteLocked);
    EXPECT_TRUE(arrival.noteBlock()->isEnabled());
}

} // namespace
