// Screenshots of the stock journal page, an entry's view, the reversal
// dialog and the product journal over the test service's demo journal,
// light and dark, by hand under Xvfb:
//   MORLAN_SHOTS=OUTDIR MORLAN_SHOTS_LANG=ru xvfb-run -a build/ci/tests/screens/journal/journal_screenshots
#include "../../data/workspace_fixture.h"

#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/acl/acl.h"
#include "core/config/app_assets.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "screens/journal/journal_storno_dialog.h"
#include "screens/journal/journal_view_dialog.h"
#include "screens/shared/journal/product_journal_window.h"
#include "screens/journal/ws_journal_list_controller.h"
#include "screens/journal/ws_journal_list_screen.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"

#include "stocks_demo_seed.h"
#include "support/wait.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

void settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

// The modal windows are windows of their own: each visible one is drawn
// over the host's picture at its place, parents first.
void shoot(QWidget *host, const QString &name)
{
    settle();
    QPixmap picture = host->grab();
    QPainter painter(&picture);
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != host && w->isVisible() && qobject_cast<QDialog *>(w))
            windows.append(w);
    const auto depth = [](QWidget *w) {
        int d = 0;
        for (QObject *p = w->parent(); p; p = p->parent())
            ++d;
        return d;
    };
    std::stable_sort(windows.begin(), windows.end(), [&](QWidget *a, QWidget *b) { return depth(a) < depth(b); });
    for (QWidget *w : windows)
        painter.drawPixmap(host->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
    painter.end();
    const QString path =
        QDir(qEnvironmentVariable("MORLAN_SHOTS", QStringLiteral("shots"))).filePath(name + QStringLiteral(".png"));
    picture.save(path);
    std::printf("%s\n", qPrintable(path));
}

void closeDialogs()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            d->reject();
    settle();
}

class JournalShots : public WorkspaceFixture {};

} // namespace

TEST_F(JournalShots, Screens)
{
    QDir().mkpath(qEnvironmentVariable("MORLAN_SHOTS", QStringLiteral("shots")));
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    AppFonts::load();
    AppStyle::init();
    AppNotifier notifier; // applies the palette of each theme, as the program does
    const QString lang = qEnvironmentVariable("MORLAN_SHOTS_LANG", QStringLiteral("en"));
    runSync(Translator::changeLanguage(Language::getLanguageFromCode(lang)));
    WorkspaceSessionService::instance().setWorkspaceId(QStringLiteral("ws-1"));
    WorkspaceSessionService::instance().setMemberAcl(Acl::fromBits(WsAclRoleBits::managerOrAbove()));
    connectWorkspace();
    testservice::seedDemoStocks(service.state(), "ws-1", userId);

    WsJournalListServices s;
    s.stocks = stocks;
    s.users = user;
    s.mayManage = [] { return true; };

    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        ThemeCustomizer::setTheme(mode);
        const QString suffix = (mode == ThemeMode::light ? QStringLiteral("_light_") : QStringLiteral("_dark_")) + lang;
        auto &host = *new QWidget; // kept to the end of the run
        host.setAutoFillBackground(true);
        host.resize(1400, 860);
        auto *hostLayout = new QVBoxLayout(&host);
        hostLayout->setContentsMargins(0, 0, 0, 0);
        auto *screen = new WsJournalListScreen(new WsJournalListController(s));
        hostLayout->addWidget(screen);
        host.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->controller()->entries().isEmpty(); }, kWaitMs));
        WsJournalListController *c = screen->controller();
        for (int i = 0; i < 3 && i < c->entries().size(); ++i)
            c->setEntrySelected(c->entries()[i].id, true);
        c->rowsChanged = true; // the grid shows the ticks made here
        c->update({WsJournalListController::kTableView});
        shoot(&host, QStringLiteral("journal") + suffix);

        // The entry with a waybill attached, and the reversal of the newest one.
        StockJournalFull withDocuments = c->entries().last();
        for (const StockJournalFull &e : c->entries())
            if (!e.documents.isEmpty())
                withDocuments = e;
        showJournalViewDialog(screen, withDocuments);
        shoot(&host, QStringLiteral("journal_view") + suffix);
        closeDialogs();

        auto *storno = new JournalStornoDialog(screen, c, c->entries().first());
        storno->show();
        shoot(&host, QStringLiteral("journal_storno") + suffix);
        closeDialogs();

        // A row's delete confirmation: cancel is the default, focused.
        screen->showDeleteEntryDialog(c->entries().first());
        shoot(&host, QStringLiteral("journal_delete") + suffix);
        closeDialogs();

        ProductJournalArgs args;
        args.productId = QStringLiteral("demo-p1");
        args.productName = QStringLiteral("Bolt M8");
        args.stockId = QStringLiteral("demo-site-a");
        args.stockBalance = QStringLiteral("248");
        args.useCases = stocks;
        auto *window = new ProductJournalWindow(screen, args);
        window->show();
        runSync(window->load());
        shoot(&host, QStringLiteral("product_journal") + suffix);
        closeDialogs();
        host.hide();
        delete screen; // the next theme's screen registers its own controller
        settle();
    }

    // A member without manager rights: rows offer the view and documents only.
    ThemeCustomizer::setTheme(ThemeMode::light);
    s.mayManage = [] { return false; };
    auto &readOnlyHost = *new QWidget; // kept to the end of the run
    readOnlyHost.setAutoFillBackground(true);
    readOnlyHost.resize(1400, 860);
    auto *readOnlyLayout = new QVBoxLayout(&readOnlyHost);
    readOnlyLayout->setContentsMargins(0, 0, 0, 0);
    auto *readOnly = new WsJournalListScreen(new WsJournalListController(s));
    readOnlyLayout->addWidget(readOnly);
    readOnlyHost.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !readOnly->controller()->entries().isEmpty(); }, kWaitMs));
    readOnly->controller()->setEntrySelected(readOnly->controller()->entries().first().id, true);
    readOnly->controller()->rowsChanged = true;
    readOnly->controller()->update({WsJournalListController::kTableView});
    shoot(&readOnlyHost, QStringLiteral("journal_read_only_light_") + lang);
    readOnlyHost.hide();
    delete readOnly;
    settle();
}
