// The number fields of the forms take what is typed or pasted as it
// stands: a text the field cannot read as the number it asks for is
// refused beside the field with the reason, and nothing is sent; one it
// can read goes out as the value written. No field cuts a paste into
// another number ("1 000,5" into 1, "1e3" into 13, "-100" into 100), none
// reads an unreadable one as none (a limit too large as no limit), and none
// does nothing without a word (an empty amount). The fields of a fixed
// number of digits (the KPP, the BIC, an account, a tax number) keep a
// paste whole too: a 10-digit INN pasted into the 9-digit KPP is refused
// with its reason, not cut to its first 9 digits.
#include "support/coro.h"
#include "support/languages.h"
#include "support/shot_by_hand.h"

#include "app/forms/typed_input.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/billing/tariff_edit_dialog.h"
#include "screens/shared/directory/directory_dialog_kit.h"
#include "screens/shared/directory/org_card_dialog.h"
#include "screens/shared/directory/org_records_dialog.h"
#include "screens/shared/catalogue/unit_form_dialog.h"
#include "screens/shared/stocks/edit_supply_plan_dialog.h"
#include "screens/shared/stocks/stock_quantities_dialog.h"
#include "screens/workspaces/workspace_balance_dialog.h"
#include "screens/workspaces/workspace_invite_create_dialog.h"
#include "screens/workspaces/workspace_top_up_dialog.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/my_text.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

using morlan::test::runSync;

namespace {

// One field of one dialog, opened afresh: the field, how the form is
// submitted, the reason shown beside the field, and what the form sent
// (none: nothing).
struct OpenField
{
    // Widget under test, created with the host as parent. The test deletes it at the end of each
    // case, and `submit` and `reason` hold the same raw pointer, so neither may be called after
    // that.
    QDialog* dialog = nullptr;
    QLineEdit* edit = nullptr;
    // Runs the dialog's own submit coroutine through `runSync`, so `sent` and `reason` can be
    // checked as soon as it returns.
    std::function<void()> submit;
    // Asked anew at each call, because the error is set only by the submit. An empty text means
    // that no reason is shown.
    std::function<QString()> reason;
    // Shared with the callback inside the dialog, which outlives the opener that made this struct.
    // There are three outcomes to tell apart: no value means the callback never ran, "none" means
    // it ran with the number unset, and other text is the value it was given.
    std::shared_ptr<std::optional<QString>> sent = std::make_shared<std::optional<QString>>();
    // The form also tells its outcome above (a refusal, a record saved).
    bool tellsAbove = false;
};

using FieldOpener = std::function<OpenField(QWidget* host)>;

// One of a new tariff's whole-number fields, the others filled in.
OpenField openTariffField(QWidget* host, TariffEditDialog::Field field, std::optional<int> TariffFormValues::*value)
{
    // `field` chooses the edit and the error to look at, and `value` chooses the member of the
    // sent form to record, so the two must name the same number.
    OpenField f;
    // The callback captures this copy of the pointer and not `f`, which is a local of the opener
    // and is returned by value.
    auto sent = f.sent;
    auto* d = new TariffEditDialog(
        host,
        [sent, value](TariffFormValues v) -> QCoro::Task<bool> {
            *sent = v.*value ? QString::number(*(v.*value)) : QStringLiteral("none");
            // Answers that the save did not succeed. The test still reads the reason from the
            // dialog and deletes it itself afterwards.
            co_return false;
        },
        std::nullopt);
    // Name and price hold plain values so that a refusal comes from the field under test. The
    // other whole-number field stays empty, which the form accepts as unset (see the empty "tariff
    // member limit" case).
    d->nameField()->setText(QStringLiteral("Basic"));
    d->priceField()->setText(QStringLiteral("10"));
    f.dialog = d;
    // Any field other than `maxMembers` ends at the period edit, so a further tariff field needs a
    // branch of its own here.
    f.edit = field == TariffEditDialog::Field::maxMembers ? d->maxMembersField() : d->periodField();
    f.submit = [d] { runSync(d->_doSave()); };
    f.reason = [d, field] { return d->fieldError(field)->error(); };
    return f;
}

// The id "bolt" is also the suffix of the object names that `quantityField` searches for, so the
// two change together. The balance of 10.5 leaves room for the accepted 2.5, and also for the 10
// that "1 0" would become if its space were dropped, so the balance would not hide such a
// misreading.
StockProductEntry boltWithBalance()
{
    StockProductEntry e;
    e.productId = QStringLiteral("bolt");
    e.productName = QStringLiteral("Bolt");
    e.balance = QStringLiteral("10.5");
    return e;
}

OpenField quantityField(QWidget* host, StockQuantitiesDialog::Mode mode)
{
    OpenField f;
    // The dialog is given one product, so the callback records only the second part of the first
    // entry, which is the quantity.
    auto sent = f.sent;
    auto* d = new StockQuantitiesDialog(
        host, mode,
        [sent](ProductQuantities q, std::optional<QString>, std::optional<QStringList>) -> QCoro::Task<bool> {
            *sent = q.value(0).second;
            co_return false;
        },
        {boltWithBalance()}, QStringLiteral("Go"), QStringLiteral("Main"), QStringLiteral("Go"));
    f.dialog = d;
    // The field is drawn in the table's cell once the dialog shows.
    d->show();
    // Lets the pending show and layout events run before the search below. If the cell's edit were
    // not there yet, `findChild` would give null and the test would stop at its check of `f.edit`.
    QCoreApplication::processEvents();
    f.edit = d->findChild<QLineEdit*>(QStringLiteral("qty:bolt"));
    f.submit = [d] { runSync(d->submit()); };
    // The label is looked up at each call, and a missing one and a hidden one both count as no
    // reason. `isVisibleTo(d)` asks whether the label is hidden within the dialog, whatever the
    // state of the windows above it.
    f.reason = [d] {
        auto* why = d->findChild<MyText*>(QStringLiteral("qtyError:bolt"));
        return why && why->isVisibleTo(d) ? why->shownText() : QString();
    };
    return f;
}

// One digit field of a new bank account or branch, the required account
// filled in.
OpenField recordField(QWidget* host, OrgRecordsDialog::Kind kind, const char* name)
{
    OpenField f;
    auto sent = f.sent;
    // One name serves twice: as the key of the form's field and as the choice of which value of
    // the record the callback keeps.
    const QString field = QString::fromLatin1(name);
    OrgRecordsDialog::Callbacks cb;
    cb.onCreate = [sent, field](QString, OrgRecord r) -> QCoro::Task<void> {
        // Serves both kinds of record: a KPP is taken from the branch part if it is set there,
        // otherwise from the account part. Any name other than "kpp" and "bik" falls through to
        // the settlement account, so another field needs its own case here.
        const std::optional<QString> value = field == QLatin1String("kpp")
                                                 ? (r.branch.kpp ? r.branch.kpp : r.account.kpp)
                                             : field == QLatin1String("bik") ? r.account.bik
                                                                             : r.account.settlementAccount;
        *sent = value.value_or(QStringLiteral("none"));
        // This callback has no result with which to report a failure, so the form goes on as after
        // a successful create.
        co_return;
    };
    auto* d = new OrgRecordFormDialog(host, kind, QStringLiteral("7707083893"), std::nullopt, cb);
    // A bank account is refused without its settlement account, which would hide the result of the
    // KPP or BIC under test. The value has the 20 digits the form asks for. It is not filled in
    // when the settlement account is itself the field being tested.
    if (kind == OrgRecordsDialog::Kind::bankAccounts && field != QLatin1String("settlementAccount")) {
        d->field(QStringLiteral("settlementAccount"))->setText(QStringLiteral("40702810900000000001"));
    }
    f.dialog = d;
    f.edit = d->field(field)->edit();
    f.submit = [d] { runSync(d->doSubmit()); };
    f.reason = [d, field] { return d->field(field)->shownError(); };
    // Makes the test skip its check that no message was shown, for refused and accepted pastes
    // alike.
    f.tellsAbove = true;
    return f;
}

// Maps the field names used in the case table to the functions that open them. The map is built
// once but holds no widgets: each call of an opener makes a new dialog with its own `sent`. A new
// field needs an entry here and rows in the table under exactly the same name.
const QMap<QString, FieldOpener>& typedFields()
{
    static const QMap<QString, FieldOpener> openers{
        {QStringLiteral("supply plan quantity"),
         [](QWidget* host) {
             OpenField f;
             auto sent = f.sent;
             // The dialog starts with the quantity "4", which the test clears before pasting. A
             // save that fell back on the old quantity after an unreadable paste would show up as
             // a sent "4".
             auto* d = new EditSupplyPlanDialog(
                 host, std::nullopt, QStringLiteral("4"),
                 [sent](QString q, std::optional<QString>) -> QCoro::Task<bool> {
                     *sent = q;
                     co_return false;
                 },
                 QStringLiteral("Bolt"), QStringLiteral("Factory"));
             f.dialog = d;
             f.edit = d->quantityEdit();
             f.submit = [d] { runSync(d->save()); };
             f.reason = [d] { return d->quantityError()->error(); };
             return f;
         }},
        {QStringLiteral("move quantity"),
         [](QWidget* host) { return quantityField(host, StockQuantitiesDialog::Mode::move); }},
        {QStringLiteral("inventory quantity"),
         [](QWidget* host) { return quantityField(host, StockQuantitiesDialog::Mode::inventory); }},
        {QStringLiteral("balance amount"),
         [](QWidget* host) {
             OpenField f;
             auto sent = f.sent;
             // The amount is recorded as the text the callback receives, so a case checks its
             // written form too: "250,75" must arrive as "250.75".
             auto* d = new WorkspaceBalanceDialog(host, QStringLiteral("workspace_top_up_balance"),
                                                  [sent](QString amount) -> QCoro::Task<bool> {
                                                      *sent = amount;
                                                      co_return false;
                                                  });
             f.dialog = d;
             f.edit = d->amountEdit();
             f.submit = [d] { runSync(d->submit()); };
             f.reason = [d] { return d->amountError()->error(); };
             return f;
         }},
        {QStringLiteral("tariff member limit"),
         [](QWidget* host) {
             // The enumerator and the member pointer must name the same value. Otherwise the paste
             // would go into one field while the other is recorded.
             return openTariffField(host, TariffEditDialog::Field::maxMembers, &TariffFormValues::maxMembers);
         }},
        {QStringLiteral("tariff period"),
         [](QWidget* host) {
             return openTariffField(host, TariffEditDialog::Field::period, &TariffFormValues::periodDays);
         }},
        {QStringLiteral("invitation max uses"),
         [](QWidget* host) {
             OpenField f;
             auto sent = f.sent;
             // An unset maximum is recorded as "none", so a text quietly read as no limit is
             // caught: for "-1" the test expects no call at all, and "none" would count as one.
             auto* d = new WorkspaceInviteCreateDialog(
                 host,
                 [sent](qint64, std::optional<QString>, std::optional<int> maxUses) -> QCoro::Task<bool> {
                     *sent = maxUses ? QString::number(*maxUses) : QStringLiteral("none");
                     co_return false;
                 },
                 {});
             f.dialog = d;
             f.edit = d->maxUsesEdit();
             f.submit = [d] { runSync(d->doSave()); };
             f.reason = [d] { return d->maxUsesError()->error(); };
             return f;
         }},
        {QStringLiteral("unit precision"),
         [](QWidget* host) {
             OpenField f;
             auto sent = f.sent;
             UnitCreateDialogOptions options;
             // Both names are filled in, leaving the precision as the field whose text decides the
             // outcome.
             options.initialName = QStringLiteral("Pieces");
             options.initialBaseName = QStringLiteral("pcs");
             auto* d = new UnitFormDialog(host, options, [sent](QWidget*, QString, UnitData data) -> QCoro::Task<bool> {
                 *sent = QString::number(data.precision);
                 co_return false;
             });
             f.dialog = d;
             f.edit = d->precisionEdit();
             f.submit = [d] { runSync(d->save()); };
             f.reason = [d] { return d->precisionError()->error(); };
             return f;
         }},
        {QStringLiteral("top-up amount"),
         [](QWidget* host) {
             OpenField f;
             auto sent = f.sent;
             auto* d = new WorkspaceTopUpDialog(
                 host,
                 [sent](YooKassaTopUpInput input) -> QCoro::Task<bool> {
                     *sent = input.amount;
                     co_return false;
                 },
                 [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
             f.dialog = d;
             f.edit = d->amountEdit();
             f.submit = [d] { runSync(d->doSubmit()); };
             // The dialog keeps its errors as optional texts. An unset one becomes an empty text,
             // which the test reads as no refusal.
             f.reason = [d] { return d->errors().amount.value_or(QString()); };
             return f;
         }},
        {QStringLiteral("top-up INN"),
         [](QWidget* host) {
             OpenField f;
             auto sent = f.sent;
             auto* d = new WorkspaceTopUpDialog(
                 host,
                 [sent](YooKassaTopUpInput input) -> QCoro::Task<bool> {
                     *sent = input.payerInn.value_or(QStringLiteral("none"));
                     co_return false;
                 },
                 [](QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("Romashka"); });
             // The payer is made a legal entity before the INN edit is used, and the amount is a
             // plain 100, so the amount gives no refusal of its own and the INN decides the
             // outcome.
             d->setPayerType(YooKassaPayerType::legalEntity);
             d->amountEdit()->setText(QStringLiteral("100"));
             f.dialog = d;
             f.edit = d->innEdit();
             f.submit = [d] { runSync(d->doSubmit()); };
             f.reason = [d] { return d->errors().inn.value_or(QString()); };
             return f;
         }},
        {QStringLiteral("bank account KPP"),
         [](QWidget* host) { return recordField(host, OrgRecordsDialog::Kind::bankAccounts, "kpp"); }},
        {QStringLiteral("bank account BIC"),
         [](QWidget* host) { return recordField(host, OrgRecordsDialog::Kind::bankAccounts, "bik"); }},
        {QStringLiteral("settlement account"),
         [](QWidget* host) { return recordField(host, OrgRecordsDialog::Kind::bankAccounts, "settlementAccount"); }},
        {QStringLiteral("branch KPP"),
         [](QWidget* host) { return recordField(host, OrgRecordsDialog::Kind::branches, "kpp"); }},
        {QStringLiteral("organisation card KPP"),
         [](QWidget* host) {
             OpenField f;
             auto sent = f.sent;
             // An organisation with its other numbers in place and no KPP, so a KPP that reaches
             // the callback can only come from the paste. Its 10-digit INN is the same number that
             // the refused case pastes into the 9-digit KPP.
             Org org;
             org.inn = QStringLiteral("7707083893");
             org.ogrn = QStringLiteral("1027700132195");
             org.fullName = QStringLiteral("Maker");
             OrgCardDialog::Callbacks cb;
             cb.onSave = [sent](Org saved) -> QCoro::Task<bool> {
                 *sent = saved.kpp.value_or(QStringLiteral("none"));
                 co_return false;
             };
             auto* d = new OrgCardDialog(host, org, cb);
             f.dialog = d;
             f.edit = d->field(QStringLiteral("kpp"))->edit();
             f.submit = [d] { runSync(d->doSave()); };
             f.reason = [d] { return d->field(QStringLiteral("kpp"))->shownError(); };
             f.tellsAbove = true;
             return f;
         }},
    };
    return openers;
}

// The messages a save may show besides (the callbacks here show none).
class QuietSink : public AppMessageSink
{
public:
    // Keeps only the resolved text, which the test prints when a message appears that should not.
    void showAppMessage(const QString&, const ResolvedAppMessage& m) override { shown << m.text; }
    QStringList shown;
};

} // namespace

// Runs one table of pastes through the dialogs. Each row opens a new dialog, clears the field,
// pastes through the clipboard and submits. It then expects either the exact value sent and no
// reason, or nothing sent and a reason beside the field.
TEST(TypedFields, APasteIsReadWholeOrRefusedWithItsReason)
{
    // The reasons in the table are compared as English texts, so the language must be loaded
    // before the first dialog is built and stay in force until the last row is done.
    morlan::test::ScopedLanguage english(morlan::test::kEn);
    ASSERT_TRUE(english.loaded);
    QuietSink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    QWidget host;
    host.resize(1100, 900);
    host.show();
    struct Case
    {
        // Must match a key of `typedFields()` exactly.
        const char* field;
        // A null text stands for submitting the field empty: the test has already cleared it, and
        // the paste then adds nothing.
        QString pasted;
        // None: refused beside the field, nothing sent.
        std::optional<QString> sent;
        // Where it matters which: a part of the reason given.
        QString reason = {};
    };
    // The long numbers test different limits. 99999999999 is above the largest 32-bit int,
    // 2147483647, and 99999999999999999999 does not fit 64 bits either. 2147483647 itself does fit
    // an int, so it must be refused by the limit of 18 decimal places. Spaces around a number are
    // dropped and a decimal comma becomes a point, so " 12,5 " is sent as 12.5, while a space
    // inside, as in "1 0", is refused.
    const Case cases[] = {
        {"supply plan quantity", QStringLiteral("1 000,5"), std::nullopt},
        {"supply plan quantity", QStringLiteral("250,7,5"), std::nullopt},
        {"supply plan quantity", QStringLiteral("1e3"), std::nullopt},
        {"supply plan quantity", QStringLiteral("-3"), std::nullopt},
        {"supply plan quantity", QStringLiteral(" 12,5 "), QStringLiteral("12.5")},
        {"move quantity", QStringLiteral("-100"), std::nullopt},
        {"move quantity", QStringLiteral("1e3"), std::nullopt},
        {"move quantity", QStringLiteral("1 0"), std::nullopt},
        {"move quantity", QStringLiteral("2,5"), QStringLiteral("2.5")},
        {"inventory quantity", QStringLiteral("-100"), std::nullopt},
        {"inventory quantity", QStringLiteral("1e3"), std::nullopt},
        {"inventory quantity", QStringLiteral("7"), QStringLiteral("7")},
        {"balance amount", QString(), std::nullopt, QStringLiteral("Enter the amount")},
        {"balance amount", QStringLiteral("1 000"), std::nullopt, QStringLiteral("Enter a number")},
        {"balance amount", QStringLiteral("abc"), std::nullopt, QStringLiteral("Enter a number")},
        {"balance amount", QStringLiteral("-5"), std::nullopt, QStringLiteral("more than 0")},
        {"balance amount", QStringLiteral("250,75"), QStringLiteral("250.75")},
        {"tariff member limit", QStringLiteral("99999999999"), std::nullopt},
        {"tariff member limit", QStringLiteral("1e3"), std::nullopt},
        {"tariff member limit", QStringLiteral("12"), QStringLiteral("12")},
        {"tariff member limit", QString(), QStringLiteral("none")},
        {"tariff period", QStringLiteral("3a0"), std::nullopt},
        {"tariff period", QStringLiteral("30"), QStringLiteral("30")},
        {"invitation max uses", QStringLiteral("abc-1e9,5"), std::nullopt},
        {"invitation max uses", QStringLiteral("-1"), std::nullopt},
        {"invitation max uses", QStringLiteral(" 7 "), QStringLiteral("7")},
        {"unit precision", QStringLiteral("-2"), std::nullopt},
        {"unit precision", QStringLiteral("1e3"), std::nullopt},
        {"unit precision", QStringLiteral("99999999999999999999"), std::nullopt},
        {"unit precision", QStringLiteral("4"), QStringLiteral("4")},
        // No more decimal places than a quantity carries.
        {"unit precision", QStringLiteral("19"), std::nullopt, QStringLiteral("At most 18")},
        {"unit precision", QStringLiteral("2147483647"), std::nullopt, QStringLiteral("At most 18")},
        {"unit precision", QStringLiteral("18"), QStringLiteral("18")},
        // Read as the balance amount is, with its reasons.
        {"top-up amount", QString(), std::nullopt, QStringLiteral("Enter the amount to top up")},
        {"top-up amount", QStringLiteral("abc"), std::nullopt, QStringLiteral("Enter a number")},
        {"top-up amount", QStringLiteral("1e3"), std::nullopt, QStringLiteral("Enter a number")},
        {"top-up amount", QStringLiteral("1 000,5"), std::nullopt, QStringLiteral("Enter a number")},
        {"top-up amount", QStringLiteral("-5"), std::nullopt, QStringLiteral("more than 0")},
        {"top-up amount", QStringLiteral("250,75"), QStringLiteral("250.75")},
        // Cut to 12 digits it would be a tax number of the right length.
        {"top-up INN", QStringLiteral("1234567890123"), std::nullopt, QStringLiteral("10 or 12 digits")},
        {"top-up INN", QStringLiteral("770708389a"), std::nullopt, QStringLiteral("digits only")},
        {"bank account KPP", QStringLiteral("7707083893"), std::nullopt, QStringLiteral("9 digits")},
        {"bank account KPP", QStringLiteral("77070100a"), std::nullopt, QStringLiteral("digits only")},
        {"bank account KPP", QStringLiteral("770701001"), QStringLiteral("770701001")},
        {"bank account BIC", QStringLiteral("0445252251"), std::nullopt, QStringLiteral("9 digits")},
        {"settlement account", QStringLiteral("407028109000000000012"), std::nullopt, QStringLiteral("20 digits")},
        {"settlement account", QStringLiteral("4070281090000000000a"), std::nullopt, QStringLiteral("digits only")},
        {"branch KPP", QStringLiteral("7707083893"), std::nullopt, QStringLiteral("9 digits")},
        {"branch KPP", QStringLiteral("770701001"), QStringLiteral("770701001")},
        {"organisation card KPP", QStringLiteral("7707083893"), std::nullopt, QStringLiteral("9 digits")},
        {"organisation card KPP", QStringLiteral("770701001"), QStringLiteral("770701001")},
    };
    QSet<QString> shot;
    for (const Case& c : cases) {
        // The rows share the assertions below, so a failure has to name its field and its paste to
        // be found.
        SCOPED_TRACE(std::string(c.field) + " | " + c.pasted.toStdString());
        // For an unknown name `value` gives an empty function, which the next line catches before
        // it is called.
        const FieldOpener open = typedFields().value(QString::fromLatin1(c.field));
        ASSERT_TRUE(open);
        // A new dialog for each row, so no text or error is left over from the row before.
        OpenField f = open(&host);
        ASSERT_TRUE(f.dialog && f.edit);
        // A paste reaches the field (a read-only one takes none from the user).
        EXPECT_FALSE(f.edit->isReadOnly());
        f.dialog->show();
        f.edit->setFocus();
        // `del` removes the selection, but without one it would remove just the character after
        // the cursor, so everything is selected first. This clears values the dialog started with,
        // such as the supply plan's "4".
        f.edit->selectAll();
        f.edit->del();
        QApplication::clipboard()->setText(c.pasted);
        // Goes in as a user's paste does, subject to the edit's maximum length and validator. With
        // a maximum length of 9, for example, the INN 7707083893 would become 770708389 here and
        // pass for a KPP, which the comparison below would catch.
        f.edit->paste();
        // The paste stands as it came: nothing dropped or cut.
        EXPECT_EQ(f.edit->text(), c.pasted);
        f.submit();
        if (c.sent) {
            // "nothing" stands for a callback that never ran and differs from the recorded "none".
            // If an empty member limit were refused, the failure would read "nothing" against the
            // expected "none".
            EXPECT_EQ(f.sent->value_or(QStringLiteral("nothing")), *c.sent);
            EXPECT_TRUE(f.reason().isEmpty()) << f.reason().toStdString();
        } else {
            // Even a recorded "none" fails here: a refused text must not reach the callback as an
            // unset number.
            EXPECT_FALSE(f.sent->has_value()) << f.sent->value_or(QString()).toStdString();
            EXPECT_FALSE(f.reason().isEmpty()) << "refused without a reason";
            // Rows that give no expected reason have an empty one, which any text contains, so for
            // them the check above is the one that counts.
            EXPECT_TRUE(f.reason().contains(c.reason)) << f.reason().toStdString();
            // The first refusal of each field, for a look by hand.
            if (!shot.contains(QString::fromLatin1(c.field))) {
                shot << QString::fromLatin1(c.field);
                // Taken while the dialog still exists and shows its refusal. Spaces in the field's
                // name become underscores, so "balance amount" gives "balance_amount_refused.png".
                morlan::test::saveShotByHand(f.dialog, QString::fromLatin1(c.field).replace(u' ', u'_') +
                                                           QStringLiteral("_refused.png"));
            }
        }
        // These forms are expected to give their reason beside the field alone, so a message here
        // would be a second, unexpected one.
        if (!f.tellsAbove) {
            EXPECT_TRUE(sink.shown.isEmpty()) << sink.shown.join(u'|').toStdString();
        }
        // The forms that tell their outcome above leave messages here. Without clearing them, the
        // next row whose form should show none would fail.
        sink.shown.clear();
        // Comes last in the row, since `submit`, `reason` and `edit` all lead into the dialog.
        // Deleting a child also takes it off the host, so the host does not delete it again.
        delete f.dialog;
    }
    // The notifier is a shared instance that outlives this test, while the sink is a local, so it
    // is detached before it goes out of scope.
    AppTooltipNotifier::instance().clearSink(&sink);
}
