// Every field of the screens' dialogs that takes the focus shows it, in both
// themes, by the measure of the kit's own focus test: Enter acts on the
// focused field's form, and a field styled by its screen (filled, without a
// frame) once showed the focus by its caret alone. Each dialog is opened as
// its screen opens it and each of its line, text and spin fields that Tab
// reaches is measured.
#include "support/coro.h"
#include "fields_focus_check.h"
#include "support/languages.h"
#include "support/shot_by_hand.h"

#include "core/storage/theme_customizer.h"
#include "screens/billing/tariff_edit_dialog.h"
#include "screens/notifications/broadcast_create_dialog.h"
#include "screens/notifications/broadcast_notification_dialog.h"
#include "screens/notifications/broadcast_template_edit_dialog.h"
#include "screens/shared/catalogue/unit_form_dialog.h"
#include "screens/shared/directory/org_card_dialog.h"
#include "screens/shared/directory/org_records_dialog.h"
#include "screens/shared/documents/rename_document_dialog.h"
#include "screens/shared/notifications/broadcast_user_picker_dialog.h"
#include "screens/shared/stocks/add_product_to_stock_dialog.h"
#include "screens/shared/stocks/edit_supply_plan_dialog.h"
#include "screens/shared/stocks/stock_name_dialog.h"
#include "screens/shared/stocks/stock_quantities_dialog.h"
#include "screens/workspaces/workspace_admin_edit_dialog.h"
#include "screens/workspaces/workspace_balance_dialog.h"
#include "screens/workspaces/workspace_create_dialog.h"
#include "screens/workspaces/workspace_invite_create_dialog.h"
#include "screens/workspaces/workspace_member_add_dialog.h"
#include "screens/workspaces/workspace_one_field_dialog.h"
#include "screens/workspaces/workspace_top_up_dialog.h"
#include "screens/workspaces/workspace_transfer_owner_dialog.h"
#include "ui/kit/app_time_picker.h"
#include "ui/kit/form_modal_template.h"
#include "ui/markdown/markdown_editor_dialog.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"

#include <QApplication>
#include <QTest>
#include <QTime>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Measures focus display over a table of dialogs, one entry per dialog state worth opening. The
// test walks the table once per theme: it opens a dialog over a shared host window, waits until it
// is active, passes it to the shared check, saves a picture and deletes the dialog before the next
// one opens. The callbacks given to the dialogs answer false or with empty values and reach no
// service. The theme is state shared by the whole process, so the test resets it before and after
// its work.
struct FocusDialog
{
    // Goes into the failure trace and into the picture's file name, so it should differ from entry
    // to entry: two equal names would write to one picture. It is decoded as Latin-1 there, so
    // keep it to plain ASCII.
    const char* name;
    // Opens the dialog over `host`; it is deleted by the test.
    std::function<QWidget*(QWidget* host)> open;
};

// A stock row for the two entries that open StockQuantitiesDialog, so that neither starts with an
// empty product list. The balance is a decimal text, not a number.
StockProductEntry focusBolt()
{
    StockProductEntry e;
    e.productId = QStringLiteral("bolt");
    e.productName = QStringLiteral("Bolt");
    e.balance = QStringLiteral("10.5");
    return e;
}

// The arrival dialog takes a whole product rather than an id, so the units are filled in here as
// well. They hold a base unit alone, with a precision of 0.
Product focusBoltProduct()
{
    Product bolt;
    bolt.id = QStringLiteral("p1");
    bolt.name = QStringLiteral("Bolt M8x40");
    UnitData pieces;
    pieces.base = UnitItem{QStringLiteral("pcs"), QStringLiteral("piece"), QStringLiteral("1")};
    pieces.precision = 0;
    bolt.units = pieces;
    return bolt;
}

// The common answer of the save callbacks: a coroutine that ends at once with false. The lambdas
// that call it are plain functions handing its task on, so none of their arguments has to live
// until the task ends.
QCoro::Task<bool> focusNoSave()
{
    co_return false;
}

// The entries hold functions, not widgets: nothing is created until the test calls open, and each
// theme gets newly built dialogs. To cover another dialog, add an entry here; the test needs no
// change.
const QList<FocusDialog>& focusDialogs()
{
    // Built on the first call, not at program start, and shared by both passes over the themes.
    static const QList<FocusDialog> dialogs{
        {"workspace top-up (a company pays)",
         [](QWidget* host) -> QWidget* {
             // Kept in a variable because the payer type is set after construction, unlike the
             // entries that return the new dialog directly.
             auto* d = new WorkspaceTopUpDialog(
                 host, [](YooKassaTopUpInput) { return focusNoSave(); },
                 [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
             // Done before the test shows the dialog, so the form measured is the one for a legal
             // entity, as the entry's name says in brackets.
             d->setPayerType(YooKassaPayerType::legalEntity);
             return d;
         }},
        {"workspace balance",
         [](QWidget* host) -> QWidget* {
             return new WorkspaceBalanceDialog(host, QStringLiteral("workspace_top_up_balance"),
                                               [](QString) { return focusNoSave(); });
         }},
        {"workspace invitation",
         [](QWidget* host) -> QWidget* {
             return new WorkspaceInviteCreateDialog(
                 host, [](qint64, std::optional<QString>, std::optional<int>) { return focusNoSave(); }, {});
         }},
        {"workspace member",
         [](QWidget* host) -> QWidget* {
             return new WorkspaceMemberAddDialog(host, [](QString, qint64) { return focusNoSave(); }, {});
         }},
        {"new workspace",
         [](QWidget* host) -> QWidget* {
             return new WorkspaceCreateDialog(host, [](QString, QString) { return focusNoSave(); });
         }},
        {"workspace editor",
         [](QWidget* host) -> QWidget* { return new WorkspaceAdminEditDialog({}, host, WorkspaceDetail{}, {}); }},
        {"workspace owner",
         [](QWidget* host) -> QWidget* {
             return new WorkspaceTransferOwnerDialog(host, QStringLiteral("boss@morlan.test"),
                                                     [](QString) { return focusNoSave(); });
         }},
        {"stock name",
         [](QWidget* host) -> QWidget* {
             return new StockNameDialog(host, QStringLiteral("Main"), QString(), false,
                                        [](QString, bool) { return focusNoSave(); });
         }},
        {"stock move",
         [](QWidget* host) -> QWidget* {
             // One class serves the move and the inventory, so both modes have an entry. The
             // arguments are the same in the two; the mode alone differs.
             return new StockQuantitiesDialog(
                 host, StockQuantitiesDialog::Mode::move,
                 [](ProductQuantities, std::optional<QString>, std::optional<QStringList>) { return focusNoSave(); },
                 {focusBolt()}, QStringLiteral("Go"), QStringLiteral("Main"), QStringLiteral("Go"));
         }},
        {"stock inventory",
         [](QWidget* host) -> QWidget* {
             return new StockQuantitiesDialog(
                 host, StockQuantitiesDialog::Mode::inventory,
                 [](ProductQuantities, std::optional<QString>, std::optional<QStringList>) { return focusNoSave(); },
                 {focusBolt()}, QStringLiteral("Go"), QStringLiteral("Main"), QStringLiteral("Go"));
         }},
        {"stock arrival",
         [](QWidget* host) -> QWidget* {
             // The product is passed in ready, as it is when the stock screen's search has already
             // found or made one.
             return new AddProductToStockDialog(
                 host, focusBoltProduct(), {},
                 [](QString, QString, std::optional<QString>, std::optional<QStringList>) { return focusNoSave(); },
                 {}, QStringLiteral("Main"), QString(), {});
         }},
        {"supply plan position",
         [](QWidget* host) -> QWidget* {
             return new EditSupplyPlanDialog(
                 host, std::nullopt, QStringLiteral("4"),
                 [](QString, std::optional<QString>) { return focusNoSave(); }, QStringLiteral("Bolt"),
                 QStringLiteral("Factory"));
         }},
        {"broadcast",
         [](QWidget* host) -> QWidget* {
             return new BroadcastCreateDialog(
                 host, {}, [](QString) -> QCoro::Task<BroadcastTemplate> { co_return BroadcastTemplate{}; },
                 [](CreateBroadcastInput) { return focusNoSave(); }, std::nullopt, true);
         }},
        {"broadcast read",
         [](QWidget* host) -> QWidget* {
             // The body has a link beside its plain sentences, so the dialog is measured with
             // formatted text in it.
             AppNotification n;
             n.id = QStringLiteral("n-1");
             n.title = QStringLiteral("Maintenance");
             n.body = QStringLiteral("The service stops at night. See [the plan](https://morlan.test/plan).");
             return new BroadcastNotificationDialog(host, n);
         }},
        {"broadcast template",
         [](QWidget* host) -> QWidget* {
             return new BroadcastTemplateEditDialog(host, [](BroadcastTemplateInput) { return focusNoSave(); },
                                                    std::nullopt, true);
         }},
        {"broadcast users",
         [](QWidget* host) -> QWidget* {
             return new BroadcastUserPickerDialog(
                 host, {}, false, [](int, int, std::optional<QString>) -> QCoro::Task<BroadcastUserPickerPage> {
                     // An empty page, so the picker has no users to list and its own fields are
                     // what is left to measure.
                     co_return BroadcastUserPickerPage{};
                 });
         }},
        {"broadcast send time", [](QWidget* host) -> QWidget* { return createAppTimePicker(host, QTime(9, 30)); }},
        {"organisation card",
         [](QWidget* host) -> QWidget* {
             Org org;
             org.inn = QStringLiteral("7707083893");
             org.ogrn = QStringLiteral("1027700132195");
             org.fullName = QStringLiteral("Maker");
             return new OrgCardDialog(host, org, {});
         }},
        {"bank account",
         [](QWidget* host) -> QWidget* {
             // The form for one account. The next entry opens the list of accounts, for the same
             // kind of record and the same organisation number.
             return new OrgRecordFormDialog(host, OrgRecordsDialog::Kind::bankAccounts, QStringLiteral("7707083893"),
                                            std::nullopt, {});
         }},
        {"bank accounts",
         [](QWidget* host) -> QWidget* {
             OrgRecordsDialog::Callbacks cb;
             // A lambda that is itself a coroutine must not rely on captures, which die with the
             // lambda; this one has none.
             cb.onList = [](QString, int, int, std::optional<QString>) -> QCoro::Task<OrgRecordsDialog::Page> {
                 co_return OrgRecordsDialog::Page{};
             };
             return new OrgRecordsDialog(host, OrgRecordsDialog::Kind::bankAccounts, QStringLiteral("7707083893"), 0,
                                         cb);
         }},
        {"document name",
         [](QWidget* host) -> QWidget* { return new RenameDocumentDialog(host, QStringLiteral("report.pdf")); }},
        {"joining a workspace",
         [](QWidget* host) -> QWidget* {
             return new WorkspaceJoinDialog(host, [](QString) { return focusNoSave(); });
         }},
        {"unit set",
         [](QWidget* host) -> QWidget* {
             return new UnitFormDialog(host, UnitCreateDialogOptions{},
                                       [](QWidget*, QString, UnitData) { return focusNoSave(); });
         }},
        // A broadcast's body and a support comment are written here.
        {"markdown editor",
         [](QWidget* host) -> QWidget* {
             return new MarkdownEditorDialog(host, QStringLiteral("Body"), QStringLiteral("**Hello**"), false,
                                             MarkdownEditorMode::split);
         }},
        {"tariff",
         [](QWidget* host) -> QWidget* {
             return new TariffEditDialog(host, [](TariffFormValues) { return focusNoSave(); }, std::nullopt);
         }},
    };
    return dialogs;
}

} // namespace

TEST(ScreenFieldsFocus, EveryFieldOfTheScreensDialogsShowsItsFocusInBothThemes)
{
    // Earlier tests in the same process may have left another theme behind.
    ThemeCustomizer::resetForTesting();
    morlan::test::ScopedLanguage english(morlan::test::kEn);
    ASSERT_TRUE(english.loaded);
    // The style is set up before the host and the dialogs are made, so all of them are built under
    // it.
    AppStyle::init();
    // The theme switches as the program's does: the application's palette
    // and style sheet follow it.
    AppNotifier themeRoot;
    // The parent of the dialogs. It is sized and shown first so that they open over a visible
    // window, and it outlives them, as the loop deletes each one itself.
    QWidget host;
    host.resize(1200, 900);
    host.show();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        // Switched while no dialog is open: a dialog is built in the theme it is measured in, not
        // repainted into it.
        ThemeCustomizer::setTheme(mode);
        const char* theme = mode == ThemeMode::light ? "light" : "dark";
        for (const FocusDialog& d : focusDialogs()) {
            SCOPED_TRACE(std::string(d.name) + ", " + theme);
            QWidget* dialog = d.open(&host);
            ASSERT_TRUE(dialog);
            dialog->show();
            // Qt gives the keyboard focus to a widget of the active window. In an inactive one the
            // fields would not draw their focus and the measure would mean nothing, hence the
            // assertion on the wait below.
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            // The check reports its own failures under the trace set above and returns the fields,
            // which are used here for the picture.
            const QList<QWidget*> fields = morlan::test::expectEveryFieldShowsItsFocus(dialog);
            // Calling first() on an empty list is not allowed, so a dialog that yields no field is
            // left without a picture.
            if (!fields.isEmpty()) {
                // The first field focused, for a look by hand.
                fields.first()->setFocus(Qt::TabFocusReason);
                // Spaces in the name become underscores: "stock move" in the dark theme is saved
                // as focus_stock_move_dark.png.
                morlan::test::saveShotByHand(dialog, QStringLiteral("focus_%1_%2.png")
                                                         .arg(QString::fromLatin1(d.name).replace(u' ', u'_'),
                                                              QString::fromLatin1(theme)));
            }
            // Deleted directly rather than with deleteLater(), so the old dialog is gone before
            // the next one asks to become the active window.
            delete dialog;
            // Handles what the deletion left in the event queue, so that it does not reach the
            // next dialog's turn.
            QApplication::processEvents();
        }
    }
    // Leaves the starting theme to the tests that run after this one.
    ThemeCustomizer::resetForTesting();
}
