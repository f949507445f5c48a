// The screens' messages made of the program's texts (with a count, a
// column list or the service's reasons among them) follow a change of
// language while they are shown: each is shown in English, the language is
// switched to Russian, and the message is made again in Russian; the
// service's words and the counts stay as they were.
#include "support/coro.h"
#include "support/languages.h"

#include "app/forms/form_state.h"
#include "app/forms/form_text_controller.h"
#include "app/forms/my_email_validator.h"
#include "app/forms/my_form_validator.h"
#include "app/list/list_bulk_result.h"
#include "core/config/app_assets.h"
#include "core/csv/csv_header_controller.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_catalog.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "screens/billing/tariff_list_controller.h"
#include "screens/journal/journal_messages.h"
#include "screens/shared/catalogue/catalogue_files.h"
#include "screens/shared/directory/manufacturer_contacts.h"
#include "screens/shared/directory/directory_dialog_kit.h"
#include "screens/shared/directory/org_list_controller.h"
#include "screens/shared/directory/org_records_dialog.h"
#include "screens/shared/documents/unsent_documents.h"
#include "screens/shared/stocks/stock_csv.h"
#include "screens/stocks/ws_stock_list_controller.h"
#include "domain/documents/documents_use_cases.h"
#include "screens/supply_plans/ws_supply_plan_list_controller.h"

#include <QWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using morlan::test::runSync;

namespace {

// Keeps each message as resolved, not just its text, because the test asks the same message for
// its wording again once the language has changed. It stands as the notifier's sink for the whole
// test and is emptied before each case, so whatever it then holds was shown by that case.
class LanguageMessages : public AppMessageSink
{
public:
    void showAppMessage(const QString&, const ResolvedAppMessage& m) override { shown << m; }
    QList<ResolvedAppMessage> shown;
};

// The directory's report of a bulk delete, as its list gives it.
class DeletedOrgsReport : public OrgListController
{
public:
    using OrgListController::deletedReport;
};

// A form on screen whose fields all refuse, as the sign-in page's do.
class RefusingForm : public FormState
{
public:
    // Always refusing sends validateForm down its failing path, where the first field's refusal
    // becomes the message on show.
    bool validateFields() override { return false; }
    void resetFields() override {}
};

// The columns a, b and c match neither the stock and plan columns nor the product columns, so one
// file serves all three import cases.
const QByteArray kWrongHeader = QByteArrayLiteral("a;b;c\n1;2;3\n");

} // namespace

TEST(MessagesFollowLanguage, EachIsMadeAgainInTheNewLanguage)
{
    // The program's texts and the message catalogue are loaded separately. Both must be in English
    // before any message is made, here and again after each case.
    morlan::test::ScopedLanguage english(morlan::test::kEn);
    ASSERT_TRUE(english.loaded);
    ASSERT_TRUE(runSync(AppMessageCatalog::instance().changeLanguage(morlan::test::kEn)));
    LanguageMessages sink;
    AppTooltipNotifier::instance().setSink(&sink);
    QWidget host;

    // One message to provoke and its wording in both languages. The show function has to cause
    // exactly one message, since the loop stops at any other number.
    struct Case
    {
        const char* name;
        // Only stored here and run by the loop, after the sink has been emptied.
        std::function<void()> show;
        // Worked out while the list is being built, so a call such as
        // StockCsv::headerMismatchText() gives the English wording only because English is already
        // loaded by then.
        QString english;
        // Empty: what the language's own texts make, only not the English.
        QString russian;
    };
    const QString refusalEn = QStringLiteral("Changing products needs the manager role");
    const QString refusalRu = QStringLiteral("Для изменения товаров нужна роль менеджера");
    const QList<Case> cases = {
        {"a manufacturer change refused on the stock screen",
         [] {
             WsStockListServices services;
             // Only the rights are set, and they say no, so updateOrg must return false and show
             // the refusal. The organisation can be blank because nothing about it is expected to
             // be looked at.
             services.mayWrite = [] { return false; };
             WsStockListController stocks(services);
             EXPECT_FALSE(runSync(stocks.updateOrg(Org{})));
         },
         refusalEn, refusalRu},
        {"a manufacturer change refused on the supply plan screen",
         [] {
             SupplyPlanListServices services;
             services.mayWrite = [] { return false; };
             WsSupplyPlanListController plans(services);
             EXPECT_FALSE(runSync(plans.updateOrg(Org{})));
         },
         refusalEn, refusalRu},
        {"a manufacturer's contact change refused", [] { ManufacturerContacts::showRefusal(); }, refusalEn,
         refusalRu},
        {"a manufacturer's bank account refused in its form",
         [&host] {
             // As the manufacturer's records dialogs are given their calls.
             OrgRecordsDialog::Callbacks cb;
             // The co_return after the throw is never reached, but it makes the lambda a
             // coroutine: the refusal is then raised where the form awaits the task, as a failed
             // service call would be, and not at the call itself.
             cb.onCreate = [](QString, OrgRecord) -> QCoro::Task<void> {
                 throw ManufacturerContacts::refusal();
                 co_return;
             };
             auto* form = new OrgRecordFormDialog(&host, OrgRecordsDialog::Kind::branches, QStringLiteral("7707083893"),
                                                  std::nullopt, cb);
             form->field(QStringLiteral("kpp"))->setText(QStringLiteral("770701001"));
             // The form has to get as far as onCreate and turn what it throws into a message. An
             // exception let through would leave runSync and fail the case.
             runSync(form->doSubmit());
             delete form;
         },
         refusalEn, refusalRu},
        {"a tariff batch with a plan refused",
         [] { TariffListController::showBatchResult(ListBulkResult{2, {QStringLiteral("p3: plan not found")}}); },
         QStringLiteral("Done: 2\np3: plan not found"), QStringLiteral("Выполнено: 2\np3: plan not found")},
        {"the documents of an import not sent that could not be deleted",
         [] {
             // No use cases to delete them with: both are left.
             runSync(UnsentDocuments::discard(nullptr, {QStringLiteral("d-1"), QStringLiteral("d-2")},
                                              FlowBinding::current()));
         },
         QStringLiteral("Documents attached for the import stayed unlinked: 2"),
         QStringLiteral("Документы, прикреплённые для импорта, остались без привязки: 2")},
        {"journal entries deleted", [] { JournalMessages::info(TR_KEY("admin_journal_deleted"), 3); },
         QStringLiteral("Journal entries deleted (3)"), QStringLiteral("Записи журнала удалены (3)")},
        {"organisations deleted, one refused",
         [] {
             // deletedReport() hands back a callable, which is then given the result. The count
             // goes into the first line and each reason follows on its own: 1 and one reason give
             // "Organization deleted (1)", then "7800000002: organisation not found".
             DeletedOrgsReport().deletedReport()(ListBulkResult{1, {QStringLiteral("7800000002: organisation not found")}});
         },
         QStringLiteral("Organization deleted (1)\n7800000002: organisation not found"),
         QStringLiteral("Организация удалена (1)\n7800000002: organisation not found")},
        {"a stock import whose header does not match",
         [] {
             (void)CatalogueFiles::normaliseCsvImport(
                 kWrongHeader,
                 [](const QByteArray& b) { return CsvHeaderController::stockAndPlanColumns().normalizeImportForUpload(b); },
                 &StockCsv::headerMismatchText);
         },
         StockCsv::headerMismatchText(), QString()},
        {"a product import whose header does not match",
         [] {
             (void)CatalogueFiles::normaliseCsvImport(
                 kWrongHeader,
                 [](const QByteArray& b) { return CsvHeaderController::productColumns().normalizeImportForUpload(b); },
                 [] { return Translator::translate(TR_KEY("admin_product_csv_bad_headers")); });
         },
         QStringLiteral("The file's header does not name the product columns"),
         QStringLiteral("Заголовок файла не совпадает со столбцами товаров")},
        {"a supply plan import whose header does not match",
         [] {
             // Nothing is asked of the service before the header is read.
             SupplyPlanListServices services;
             services.stocks = std::make_shared<WsStocksUseCases>(nullptr);
             services.documents = std::make_shared<DocumentsUseCases>(nullptr);
             // The rights are granted here, unlike in the refusal cases above, so that the one
             // message shown is about the header.
             services.mayWrite = [] { return true; };
             WsSupplyPlanListController plans(services);
             EXPECT_FALSE(runSync(plans.importCsv(kWrongHeader, {}, QStringLiteral("p"), QStringLiteral("t"))));
         },
         StockCsv::headerMismatchText(), QString()},
        {"a sign-in form's first refusal",
         [] {
             MyFormValidator validator;
             validator.addField(QStringLiteral("email"), new FormTextController(QStringLiteral("nope")),
                                {std::make_shared<MyEmailValidator>()}, QStringLiteral("E-mail"));
             RefusingForm form;
             validator.attachForm(&form);
             EXPECT_FALSE(validator.validateForm());
             // The form is declared after the validator and so is destroyed before it. Detaching
             // first keeps the validator from being left with a form that is gone.
             validator.detachForm(&form);
         },
         QStringLiteral("Enter a valid e-mail address"), QStringLiteral("Введите корректный адрес электронной почты")},
    };
    // Each case goes from English to Russian and back. The tariff batch, for example, starts as
    // "Done: 2" with "p3: plan not found" below it; in Russian only the first line's words change,
    // while the 2 and the second line stay.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.shown.clear();
        c.show();
        // Stops here on no message, as first() below needs one, and on a second message, which
        // would mean the same event was reported twice.
        ASSERT_EQ(sink.shown.size(), 1);
        const ResolvedAppMessage message = sink.shown.first();
        EXPECT_EQ(message.text, c.english);
        // Both sources of text have to switch before textIn is asked, or a message that draws on
        // the other one would still come out in English.
        ASSERT_TRUE(runSync(Translator::changeLanguage(morlan::test::kRu)));
        ASSERT_TRUE(runSync(AppMessageCatalog::instance().changeLanguage(morlan::test::kRu)));
        const QString russian = message.textIn(QStringLiteral("ru"));
        // The mismatch text names the expected columns, so its Russian form is checked only by its
        // opening and by being different from the English.
        if (c.russian.isEmpty()) {
            EXPECT_NE(russian, c.english);
            EXPECT_TRUE(russian.startsWith(QStringLiteral("Неверный заголовок CSV. Ожидается: "))) << russian.toStdString();
        } else {
            EXPECT_EQ(russian, c.russian);
        }
        // Going back restores English for the next case, and also shows that the message can be
        // made again more than once.
        ASSERT_TRUE(runSync(Translator::changeLanguage(morlan::test::kEn)));
        ASSERT_TRUE(runSync(AppMessageCatalog::instance().changeLanguage(morlan::test::kEn)));
        EXPECT_EQ(message.textIn(QStringLiteral("en")), c.english) << "and back";
    }
    // The sink is a local of this test and the notifier outlives it, so the notifier has to let go
    // of it before the test returns.
    AppTooltipNotifier::instance().clearSink(&sink);
    // The catalogue is one instance for the whole process; clearing it keeps these texts from
    // reaching tests that run later.
    AppMessageCatalog::instance().clear();
}
