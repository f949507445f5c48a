// Renders the organisation list (wide and narrow, light and dark), the
// organisation card, the e-mail dialog and the branches and bank-accounts
// dialogs (more pages to come, a failed first page) to PNG files for a
// visual check.
// The rows come from an in-memory controller. Not a test; run by hand:
//   xvfb-run -a build/ci/tests/screens/directory/directory_screenshots OUTDIR
#include "app/controller_registry.h"
#include "core/config/app_assets.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "screens/shared/directory/org_card_dialog.h"
#include "screens/shared/directory/directory_dialog_kit.h"
#include "screens/shared/directory/org_contacts_dialog.h"
#include "screens/shared/directory/org_list_controller.h"
#include "screens/shared/directory/org_list_screen.h"
#include "screens/shared/directory/org_records_dialog.h"
#include "ui/kit/my_text_style.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"

#include "core/errors/grpc_call_error.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QScrollArea>
#include <QPainter>
#include <QTest>

namespace {

// The whole row follows from its index, so both theme passes show the same data. For i = 1 the INN
// is 7710007919 (10 digits) and the OGRN 1027710000001 (13 digits); the names repeat after six
// rows.
Org sample(int i)
{
    Org o;
    o.inn = QStringLiteral("77%1").arg(10000000 + i * 7919);
    o.ogrn = QStringLiteral("10277%1").arg(10000000 + i);
    o.kpp = QStringLiteral("770101001");
    static const char* names[] = {"Северный склад", "Балтийские поставки", "Уральский металл", "Волга-Деталь",
                                  "Сибирь-Металл", "Торговый дом Восток"};
    o.shortName = QStringLiteral("ООО \"%1\"").arg(QString::fromUtf8(names[i % 6]));
    o.fullName = QStringLiteral("Общество с ограниченной ответственностью \"%1\"").arg(QString::fromUtf8(names[i % 6]));
    o.managementPost = QStringLiteral("Генеральный директор");
    o.managementFullName = QStringLiteral("Иванов Иван Иванович");
    o.addressFull = QStringLiteral("г. Москва, ул. Складская, д. %1").arg(i + 1);
    // Rows 0, 3, 6 and so on have contacts and the others none, so the list shows both cases. Row
    // 0, which the card opens, is one of those with contacts.
    if (i % 3 == 0) {
        o.phones = QStringList{QStringLiteral("84951234567")};
        o.emails = QStringList{QStringLiteral("office@example.ru")};
    }
    o.branchCount = i % 4;
    // Months run 1 to 12 and days 1 to 27, so the date exists even in February: i = 13 gives 14
    // February 2005.
    o.registrationDate = QDateTime(QDate(2005, 1 + i % 12, 1 + i % 27), QTime(12, 0));
    o.createdAt = QDateTime(QDate(2026, 11, 2), QTime(9, 7, 3));
    o.updatedAt = QDateTime(QDate(2026, 12, 1), QTime(15, 30, 0));
    return o;
}

// Overrides the two fetches the pictures need, so that no service has to run. The INN and the
// search text are ignored.
class MemoryOrgs : public OrgListController
{
public:
    QCoro::Task<QStringList> getEmails(QString) override
    {
        co_return QStringList{QStringLiteral("office@example.ru"), QStringLiteral("sales@example.ru")};
    }

protected:
    QCoro::Task<ListFetch<Org>> fetchOrgsPage(int page, QString) override
    {
        QList<Org> items;
        // Pages count from 1 with 20 rows each, 45 in all: page 3 starts at row 40 and has the
        // last five.
        const int from = (page - 1) * 20;
        for (int i = from; i < std::min(from + 20, 45); ++i) {
            items << sample(i);
        }
        co_return ListFetch<Org>{items, page, 45, 3};
    }
};

// Waits with the event loop running, so that loads, timers and painting go on meanwhile; a plain
// sleep would hold them up.
void settle(int ms = 400)
{
    QTest::qWait(ms);
}

// Paints the host and then the dialog into one image, because a dialog is a window of its own and
// host->render() leaves it out. A null or hidden dialog gives the host alone, without the dimming.
QImage compose(QWidget* host, QWidget* dialog)
{
    QImage image(host->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    host->render(&p);
    if (dialog && dialog->isVisible()) {
        p.fillRect(image.rect(), QColor(0, 0, 0, 60));
        // Both positions are global, so their difference is the place inside the host: a dialog at
        // (400, 200) over a host at (100, 50) is painted at (300, 150). The flags leave out the
        // window background, so the dialog's own does not cover the dimmed host.
        dialog->render(&p, dialog->geometry().topLeft() - host->mapToGlobal(QPoint(0, 0)), QRegion(), QWidget::DrawChildren);
    }
    return image;
}

void shoot(const QString& dir, const char* mode)
{
    // Registered before the screen is built, since the screen gets no controller as an argument.
    ControllerRegistry::instance().put<OrgListController>(new MemoryOrgs);
    auto* screen = new OrgListScreen;
    screen->resize(1440, 900);
    screen->show();
    settle(800);
    // value() gives an empty organisation when the row is not there yet, so the longer wait above
    // matters: without a loaded page nothing visible would be selected.
    screen->controller()->setOrgSelected(screen->controller()->orgs().value(1).inn, true);
    screen->controller()->rowsChanged = true;
    settle();
    compose(screen, nullptr).save(dir + QStringLiteral("/orgs_wide_%1.png").arg(QString::fromLatin1(mode)));
    screen->resize(720, 900);
    settle(800);
    compose(screen, nullptr).save(dir + QStringLiteral("/orgs_narrow_%1.png").arg(QString::fromLatin1(mode)));
    screen->resize(1440, 900);
    settle();
    auto* card = new OrgCardDialog(screen, screen->controller()->orgs().value(0), {});
    card->show();
    settle();
    compose(screen, card).save(dir + QStringLiteral("/org_card_%1.png").arg(QString::fromLatin1(mode)));
    // A date that is not one, refused at its field.
    DirStyledField* ogrnDate = card->field(QStringLiteral("ogrnDate"));
    // The text has the form of a date but month 13 and day 45. validateNow() brings out the error
    // without any typing.
    ogrnDate->setText(QStringLiteral("2005-13-45"));
    ogrnDate->validateNow();
    if (auto* scroll = card->findChild<QScrollArea*>())
        scroll->ensureWidgetVisible(ogrnDate, 0, 120);
    settle();
    compose(screen, card).save(dir + QStringLiteral("/org_card_bad_date_%1.png").arg(QString::fromLatin1(mode)));
    OrgContactsDialog::Callbacks cb;
    OrgListController* c = screen->controller();
    // The callback holds a bare controller pointer, so the dialog has to be gone before the
    // controller is removed at the end.
    cb.onGet = [c](QString inn) { return c->getEmails(inn); };
    auto* emails = new OrgContactsDialog(screen, OrgContactsDialog::Kind::emails, screen->controller()->orgs().value(0), cb);
    emails->show();
    settle();
    compose(screen, emails).save(dir + QStringLiteral("/org_emails_%1.png").arg(QString::fromLatin1(mode)));
    delete emails;

    // Branches: the first pages of three, the loader row at the end.
    OrgRecordsDialog::Callbacks branches;
    branches.onList = [](QString, int page, int, std::optional<QString>) -> QCoro::Task<OrgRecordsDialog::Page> {
        OrgRecordsDialog::Page out{{}, page, 45, 3};
        for (int i = 0; i < 20; ++i) {
            OrgBranch b;
            b.kpp = QStringLiteral("7701010%1").arg(i, 2, 10, QLatin1Char('0'));
            // The house number runs on over the pages: the first row of page 2 gets 21. The KPPs
            // start again on each page.
            b.addressFull = QStringLiteral("г. Москва, ул. Складская, д. %1").arg((page - 1) * 20 + i + 1);
            out.items << OrgRecord{{}, b};
        }
        co_return out;
    };
    auto* more = new OrgRecordsDialog(screen, OrgRecordsDialog::Kind::branches, QStringLiteral("7701234567"), 45, branches);
    more->show();
    settle();
    more->findChild<QListWidget*>()->scrollToBottom();
    settle();
    compose(screen, more).save(dir + QStringLiteral("/org_branches_more_%1.png").arg(QString::fromLatin1(mode)));
    delete more;
    // Bank accounts: the first page failed.
    OrgRecordsDialog::Callbacks failing;
    failing.onList = [](QString, int, int, std::optional<QString>) -> QCoro::Task<OrgRecordsDialog::Page> {
        // The co_return below is not reached, but it makes the lambda a coroutine. The exception
        // is then kept in the task and comes out where the dialog awaits it, not at the call
        // itself.
        throw GrpcCallError(14, QStringLiteral("failed to connect to all addresses"));
        co_return OrgRecordsDialog::Page{};
    };
    auto* failed = new OrgRecordsDialog(screen, OrgRecordsDialog::Kind::bankAccounts, QStringLiteral("7701234567"), 2,
                                        failing);
    failed->show();
    settle();
    compose(screen, failed).save(dir + QStringLiteral("/org_bank_accounts_failed_%1.png").arg(QString::fromLatin1(mode)));
    delete failed;
    // The card and the screen go before the controller they work with, and the registry is emptied
    // so that the next theme registers a fresh one.
    delete card;
    delete screen;
    ControllerRegistry::instance().remove<OrgListController>();
    settle(100);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The directory must exist already, as QImage::save does not create it. An optional second
    // argument picks the language.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const QString lang = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("en");
    AppNotifier notifier;
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_DIR));
    // Waits until the language is in place, because the widgets are built right after this and
    // take their texts from it.
    QCoro::waitFor(Translator::changeLanguage(Language(QLocale(lang), lang, 0)));
    AppStyle::init();
    MyTextStyle::resetFontStyles();
    MyTextStyle::setFontFamily(MyTextStyle::kInter);
    ThemeCustomizer::setTheme(ThemeMode::light);
    settle(100);
    shoot(dir, "light");
    // shoot() builds its widgets anew, so the dark pictures do not depend on open widgets
    // following a theme change.
    ThemeCustomizer::setTheme(ThemeMode::dark);
    settle(100);
    shoot(dir, "dark");
    return 0;
}
